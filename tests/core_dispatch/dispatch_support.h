#pragma once
// The plug-in loaded into the real host model as the host program loads it:
// the library "Ferrolan" with the plug-in's own texts, its four callbacks,
// and an active 3D part document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Ferrolan.h"
#include "core/ed_Ferrolan.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/debug.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host.h"

namespace dispatch_test {

using zkapi::SmartPtr;

class PluginTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Every journal line, formatted as the host prints it.
  std::vector<std::wstring> Journal() const;
  // The texts of the notes.
  std::vector<std::wstring> Notes() const;
  void ClearJournal() { app->GetJournal().Clear(); }
  // A new 3D part document, made the active one.
  SmartPtr<zkhost::HostDocument3D> NewPart();
  // The configuration as the document stores it now.
  FerrolanConfigPtr StoredConfig(const SmartPtr<zkhost::HostDocument3D>& document) const;

  SmartPtr<zkhost::HostApplication> app;
  SmartPtr<zkhost::ProceduresLibrary> library;
  zkhost::LibraryActions actions;
  SmartPtr<zkhost::HostDocument3D> part;
};

}  // namespace dispatch_test

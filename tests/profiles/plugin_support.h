#pragma once
// The plug-in loaded into the host model with an active 3D part, for the
// profile editor and the profile's property sheet.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Ferrolan.h"
#include "core/ed_Ferrolan.h"
#include "mardune/DialogDriver.h"
#include "mardune/MetalStructParam.h"
#include "profiles/MetalStructEditor.h"
#include "plugin_host.h"
#include "profiles_support.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host.h"

namespace profiles_test {

using zkapi::SmartPtr;

class PluginFixture : public test_support::PluginHostFixture {
protected:
  FerrolanConfigPtr Config(const std::shared_ptr<ShapeMng>& manager) const;
  // A profile between two points made and built through a new editor; the
  // manager's configuration gives its section unless a section is given.
  IUserObject3DPtr MakeProfile(const MbCartPoint3D& from, const MbCartPoint3D& to,
                               const mardune::SectionRecord* section = nullptr);
  // The committed parameters of a profile.
  static IMetalStructObject3DParamPtr ParamsOf(const IUserObject3DPtr& object) {
    return IMetalStructObject3DParamPtr(object->GetParameterObject());
  }
};

// A new plate of the given sizes placed at the origin and built (built tells
// whether it was).
IUserObject3DPtr MakePlate(const std::shared_ptr<ShapeMng>& manager, double length, double width, double thickness,
                           bool* built = nullptr);

// Answers the framework's dialogs in place of a person: each dialog gets the
// next queued action (a function of the dialog that gives its result code);
// file choosers get the next queued path.
class ScriptedDialogs : public mardune::DialogDriver {
public:
  ScriptedDialogs() : m_previous(mardune::SetDialogDriver(this)) {}
  ~ScriptedDialogs() override { mardune::SetDialogDriver(m_previous); }

  std::vector<std::function<int(QDialog&)>> dialogs;
  std::vector<QString> files;
  int opened = 0;

  bool EnsureApplication() override;
  int Exec(QDialog& dialog) override;
  QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override;

private:
  mardune::DialogDriver* m_previous;
};

// A dialog action: chooses standard and section in the reference book and
// presses OK (or cancels when standard is empty).
std::function<int(QDialog&)> ChooseSection(const QString& standardTitle, const QString& designation);

}  // namespace profiles_test

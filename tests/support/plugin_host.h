/*
 * Gives each test a new host application with the plug-in loaded and an empty part document
 * active. SetUp goes from application to library, texts, the plug-in's own load and last the
 * document; TearDown closes the documents before it resets the plug-in's globals.
 */
#pragma once
// The plug-in loaded into the host model with an active 3D part: the host's
// journal records the messages the plug-in shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Ferrolan.h"
#include "core/ed_Ferrolan.h"
#include "res/Ferrolan_res.h"
#include "test_paths.h"
#include "zkapi/host.h"

namespace test_support {

class PluginHostFixture : public ::testing::Test {
protected:
  void SetUp() override {
    app = zkapi::MakeObject<zkhost::HostApplication>();
    library = app->AddLibrary(L"Ferrolan", test_paths::Plugin().wstring());
    // A failed assertion here ends SetUp and skips the test body, but TearDown still runs, then
    // with a null document.
    std::string error;
    ASSERT_TRUE(library->GetHostDictionary()->LoadFile(
        (test_paths::PluginDir() / "Texts" / "Ferrolan.tsv").string(), &error))
        << error;
    ASSERT_TRUE(LoadZelkorLibrary(*app, actions));
    document = zkapi::SmartPtr<zkhost::HostDocument3D>(app->NewDocument(zkDocumentPart));
    app->SetActiveDocument(zkapi::SmartPtr<zkhost::HostDocument>(document));
  }
  void TearDown() override {
    // Walks a copy, since closing a document may change the application's own list.
    for (const auto& open : std::vector<zkapi::SmartPtr<zkhost::HostDocument>>(app->Documents()))
      app->CloseDocument(open);
    document.reset();
    ZelkorAppl::ResetZelkor();
    FerrolanResModule.reset();
  }
  // A shape manager of the document, its configuration read from it.
  std::shared_ptr<ShapeMng> Manager() const {
    return CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(document));
  }
  // Counts from the application's creation, so errors raised while loading are included.
  std::size_t ErrorCount() const { return app->GetJournal().OfKind(zkhost::JournalEntry::Error).size(); }
  std::vector<std::wstring> Errors() const {
    std::vector<std::wstring> texts;
    for (const auto& entry : app->GetJournal().OfKind(zkhost::JournalEntry::Error)) texts.push_back(entry.text);
    return texts;
  }

  // Members are destroyed in reverse order, so the fixture lets go of app last.
  zkapi::SmartPtr<zkhost::HostApplication> app;
  zkapi::SmartPtr<zkhost::ProceduresLibrary> library;
  zkhost::LibraryActions actions;
  zkapi::SmartPtr<zkhost::HostDocument3D> document;
};

}  // namespace test_support

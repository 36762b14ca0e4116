/*
 * Sets up and takes down the fixture for tests that run against the loaded plug-in. Set-up goes
 * from the host application to the library with its texts, then to the callbacks and a part
 * document, and each step uses what the one before it made. The helpers read the host's journal or
 * the document's configuration afresh on each call, so a test sees the state at that moment.
 */
#include "dispatch_support.h"

#include <cstdlib>
#include <filesystem>

#include "test_paths.h"

namespace dispatch_test {
namespace {

// The plug-in's text file, staged beside the plug-in the tests run against.
std::string PluginTexts() { return (test_paths::PluginDir() / "Texts" / "Ferrolan.tsv").string(); }

}  // namespace

void PluginTest::SetUp() {
  debug::ResetAsserts();
  app = zkapi::MakeObject<zkhost::HostApplication>();
  library = app->AddLibrary(L"Ferrolan", test_paths::Plugin().wstring());
  std::string error;
  ASSERT_TRUE(library->GetHostDictionary()->LoadFile(PluginTexts(), &error)) << error;
  ASSERT_TRUE(LoadZelkorLibrary(*app, actions));
  library->SetCommandRunner(actions.runCommand);
  part = NewPart();
  // Tests compare whole journals, so lines left by loading must not stay in it.
  ClearJournal();
}

void PluginTest::TearDown() {
  // The loop runs over a copy of the list, since closing a document may change the host's own.
  for (const auto& document : std::vector<SmartPtr<zkhost::HostDocument>>(app->Documents()))
    app->CloseDocument(document);
  part.reset();
  ZelkorAppl::ResetZelkor();
  FerrolanResModule.reset();
  debug::ResetAsserts();
}

std::vector<std::wstring> PluginTest::Journal() const {
  std::vector<std::wstring> lines;
  for (const auto& entry : app->GetJournal().Entries()) lines.push_back(zkhost::FormatJournalEntry(entry));
  return lines;
}

std::vector<std::wstring> PluginTest::Notes() const {
  std::vector<std::wstring> notes;
  for (const auto& entry : app->GetJournal().OfKind(zkhost::JournalEntry::Note)) notes.push_back(entry.text);
  return notes;
}

SmartPtr<zkhost::HostDocument3D> PluginTest::NewPart() {
  SmartPtr<zkhost::HostDocument3D> document(app->NewDocument(zkDocumentPart));
  app->SetActiveDocument(SmartPtr<zkhost::HostDocument>(document));
  return document;
}

FerrolanConfigPtr PluginTest::StoredConfig(const SmartPtr<zkhost::HostDocument3D>& document) const {
  auto manager = CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(document));
  // Null when there is no manager or its configuration is of another type, so callers check it
  // first.
  return manager ? std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig()) : nullptr;
}

}  // namespace dispatch_test

#pragma once
// Helpers of the configuration tests: a storage that records what is stored,
// and a host application whose plug-in dictionary answers every id with a
// text naming it, so that defaults taken from texts can be told apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host.h"
#include "test_paths.h"

namespace config_test {

using zkapi::SmartPtr;
using zkapi::StorageValue;
using Entry = std::pair<std::wstring, StorageValue>;
using Entries = std::vector<Entry>;
using Bytes = std::vector<std::uint8_t>;

// A real storage that also keeps every SetValue call in order.
class RecordingStorage : public zkhost::UserDataStorage {
public:
  RecordingStorage() : UserDataStorage(L"FerrolanCfg") {}
  void SetValue(const std::wstring& key, const StorageValue& value) override {
    writes.emplace_back(key, value);
    UserDataStorage::SetValue(key, value);
  }
  std::vector<std::wstring> WrittenKeys() const {
    std::vector<std::wstring> keys;
    for (const auto& entry : writes) keys.push_back(entry.first);
    return keys;
  }
  Entries writes;
};

inline SmartPtr<RecordingStorage> NewStorage() { return zkapi::MakeObject<RecordingStorage>(); }

// What a record stores under a prefix, in order.
template <class Record>
Entries Stored(Record& record, const std::wstring& prefix = L"") {
  auto storage = NewStorage();
  record.readWriteConfig(prefix, storage, true);
  return storage->writes;
}

// The text the test dictionary gives for an id.
inline std::wstring TextOf(int id) { return L"text " + std::to_wstring(id); }

class EchoDictionary : public zkapi::IZelkorDictionary, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Dictionary"; }
  std::wstring GetString(void*, int id) override { return TextOf(id); }
};

class EchoLibrary : public zkapi::IProceduresLibrary, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Library"; }
  std::wstring GetName() const override { return L"Ferrolan"; }
  std::wstring GetFileName() const override { return L"libFerrolan.so"; }
  SmartPtr<zkapi::IZelkorDictionary> GetDictionary() override { return zkapi::MakeObject<EchoDictionary>(); }
};

class TestApplication : public zkhost::HostApplication {
public:
  SmartPtr<zkapi::IProceduresLibrary> GetLibrary(const std::wstring& name) override {
    return name == L"Ferrolan" ? SmartPtr<zkapi::IProceduresLibrary>(zkapi::MakeObject<EchoLibrary>())
                               : SmartPtr<zkapi::IProceduresLibrary>();
  }
  std::vector<std::wstring> Errors() {
    std::vector<std::wstring> texts;
    for (const auto& entry : GetJournal().OfKind(zkhost::JournalEntry::Error)) texts.push_back(entry.text);
    return texts;
  }
};

// Every test runs with the test application given to the framework.
class ConfigTest : public ::testing::Test {
protected:
  void SetUp() override { ZelkorAppl::SetZelkor(*app); }
  void TearDown() override { ZelkorAppl::ResetZelkor(); }

  SmartPtr<TestApplication> app = zkapi::MakeObject<TestApplication>();
};

// The plug-in's folder, where its data files are staged.
inline std::wstring PluginFolder() { return ZelkorAppl::GetModuleDirectory(GetFerrolanResModule()); }

// A fixture folder under tests/fixtures/insulation, with a trailing separator.
inline std::wstring InsulationFixture(const std::string& name) {
  const std::filesystem::path folder = test_paths::TestData() / "insulation" / name;
  return ZelkorAppl::JoinPath(zkhost::FromUtf8(folder.string()), L"");
}

}  // namespace config_test

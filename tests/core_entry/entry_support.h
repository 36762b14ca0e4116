#pragma once
// A host application for the entry tests: the real host model, with the
// resource module and the library it hands out replaceable, so that tests can
// leave either out or watch how the plug-in uses them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Ferrolan.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host.h"

namespace entry_test {

using zkapi::SmartPtr;

// Records registrations and the closing call in one sequence.
class RecordingModule : public zkapi::IResourcesModule, public zkapi::RefCounted {
public:
  struct Event {
    enum Kind { Command, Resource, Close } kind;
    std::wstring name;
    int id = 0;
  };
  std::wstring GetApiTypeName() const override { return L"ResourcesModule"; }
  bool RegisterResourceID(const std::wstring& name, int id) override {
    events.push_back({Event::Resource, name, id});
    return true;
  }
  bool RegisterCommandID(const std::wstring& name, int id) override {
    events.push_back({Event::Command, name, id});
    return true;
  }
  void EndRegistration() override { events.push_back({Event::Close, L"", 0}); }

  std::vector<Event> events;
};

// Answers every text request from its own table and remembers the handle asked with.
class RecordingDictionary : public zkapi::IZelkorDictionary, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Dictionary"; }
  std::wstring GetString(void* resourceModule, int id) override {
    handles.push_back(resourceModule);
    auto it = texts.find(id);
    return it == texts.end() ? std::wstring() : it->second;
  }
  std::map<int, std::wstring> texts;
  std::vector<void*> handles;
};

// A library whose dictionary may be missing.
class FakeLibrary : public zkapi::IProceduresLibrary, public zkapi::RefCounted {
public:
  explicit FakeLibrary(SmartPtr<zkapi::IZelkorDictionary> dictionary) : m_dictionary(std::move(dictionary)) {}
  std::wstring GetApiTypeName() const override { return L"Library"; }
  std::wstring GetName() const override { return L"Ferrolan"; }
  std::wstring GetFileName() const override { return L"libFerrolan.so"; }
  SmartPtr<zkapi::IZelkorDictionary> GetDictionary() override { return m_dictionary; }

private:
  SmartPtr<zkapi::IZelkorDictionary> m_dictionary;
};

// The host model with the module and library it gives for "Ferrolan" set by the test.
class TestApplication : public zkhost::HostApplication {
public:
  SmartPtr<zkapi::IResourcesModule> GetResourcesModule(const std::wstring& libraryName) override {
    return libraryName == L"Ferrolan" ? module : SmartPtr<zkapi::IResourcesModule>();
  }
  SmartPtr<zkapi::IProceduresLibrary> GetLibrary(const std::wstring& libraryName) override {
    return libraryName == L"Ferrolan" ? library : SmartPtr<zkapi::IProceduresLibrary>();
  }
  SmartPtr<zkapi::IResourcesModule> module;
  SmartPtr<zkapi::IProceduresLibrary> library;
};

// Every test starts without a host application in the framework and without
// a resource module in the plug-in, and leaves it so.
class EntryTest : public ::testing::Test {
protected:
  void SetUp() override { Forget(); }
  void TearDown() override { Forget(); }
  static void Forget() {
    ZelkorAppl::ResetZelkor();
    FerrolanResModule.reset();
  }
};

}  // namespace entry_test

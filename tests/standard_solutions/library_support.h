#pragma once
// Tests on a standard-solution library of their own: a copy of the shipped
// (empty) library in a folder of the test process, removed after the test,
// and a shape manager of the active document.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "std_support.h"

namespace std_test {

class LibraryFixture : public Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("ferrolan_library_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    library = NewLibrary("lib.zla");
    mng = Manager();
  }
  void TearDown() override {
    mng.reset();
    std::filesystem::remove_all(folder);
    Fixture::TearDown();
  }
  // Another empty library in the folder.
  std::wstring NewLibrary(const std::string& name) const {
    std::filesystem::copy_file(test_paths::PluginDir() / "StandartSolutions.zla", folder / name);
    return (folder / name).wstring();
  }

  std::filesystem::path folder;
  std::wstring library;
  ShapeMngPtr mng;  // of the active document
};

}  // namespace std_test

#pragma once
// Tests that work on files: a folder of the test process under the system's
// temporary folder, made before each test and removed after it, and the
// whole content of a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace test_files {

class ScratchFolderTest : public ::testing::Test {
protected:
  // The folder's name starts with prefix; the process id makes it the
  // process's own.
  explicit ScratchFolderTest(std::string prefix) : m_prefix(std::move(prefix)) {}

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / (m_prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;

private:
  std::string m_prefix;
};

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace test_files

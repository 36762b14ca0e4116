#pragma once
// Tests that work on files: a folder of the test process under the system's
// temporary folder, made before each test and removed after it, and the
// whole content of a file.
#include <gtest/gtest.h>
#include <sys/wait.h>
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

// The text of a part document whose one stored value is lists nested that
// many levels deep.
inline std::string DeeplyNestedDocument(std::size_t levels) {
  return R"({"format": "zelkor-document", "fileVersion": 1, "type": 4, "storages": [{"name": "s", "values": [)"
         R"({"key": "k", "type": "int", "value": )" +
         std::string(levels, '[') + std::string(levels, ']') + "}]}]}";
}

// The number of a process that has ended.
inline pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

}  // namespace test_files

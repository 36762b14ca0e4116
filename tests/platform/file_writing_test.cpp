// The one rule every file the program writes follows: through a link to its
// file, never over what is not a regular file, whole or not at all, and the
// system's reason when it cannot.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "scratch_folder.h"
#include "zkapi/file_writing.h"

namespace fs = std::filesystem;
using test_files::FileBytes;

namespace {

class FileWriting : public test_files::ScratchFolderTest {
protected:
  FileWriting() : ScratchFolderTest("zk_writing_") {}
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A file size limit for the time the object lives; the signal it raises is
// ignored so that the write fails with EFBIG instead.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldSignal);
  }

private:
  rlimit m_old{};
  void (*m_oldSignal)(int) = nullptr;
};

TEST_F(FileWriting, ALinkIsWrittenThroughAndKeepsItsFilesPermissions) {
  std::ofstream(Path("real.txt")) << "old";
  ::chmod(Path("real.txt").c_str(), 0640);
  fs::create_symlink("real.txt", Path("link.txt"));
  EXPECT_EQ(zkapi::WriteFileWhole(Path("link.txt"), "new"), "");
  EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
  EXPECT_EQ(FileBytes(Path("real.txt")), "new");
  EXPECT_EQ(fs::status(Path("real.txt")).permissions(), fs::perms(0640));
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST_F(FileWriting, WhatIsNotARegularFileIsRefusedAndLeftAsItIs) {
  fs::create_directory(Path("folder.txt"));
  ASSERT_EQ(::mkfifo(Path("pipe.txt").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", Path("null.txt"));
  fs::create_symlink("missing.txt", Path("dangling.txt"));
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {Path("folder.txt"), "it is a folder; it is left as it is"},
      {Path("pipe.txt"), "it is not a regular file; it is left as it is"},
      {"/dev/null", "it is not a regular file; it is left as it is"},
      {Path("null.txt"), "it is not a regular file; it is left as it is"},
      {Path("dangling.txt"), "the link leads to no file"},
      {"", "no file name given"},
  };
  for (const auto& c : cases) {
    bool called = false;
    EXPECT_EQ(zkapi::WriteFileWhole(c.path, [&](const std::string&) { return called = true, std::string(); }),
              c.reason)
        << c.path;
    EXPECT_FALSE(called) << c.path;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.txt", "folder.txt", "null.txt", "pipe.txt"}));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileWriting, AFailedWriteKeepsTheOldFileAndGivesTheSystemsReason) {
  std::ofstream(Path("old.txt")) << "old";
  // A writer's own reason.
  EXPECT_EQ(zkapi::WriteFileWhole(Path("old.txt"), [](const std::string&) { return std::string("no pages"); }),
            "no pages");
  // A missing folder: the temporary file cannot be made.
  EXPECT_EQ(zkapi::WriteFileWhole(Path("no/such.txt"), "x"),
            "cannot make a temporary file: No such file or directory");
  {
    // A size limit, as a full disk: the bytes written, and a writer that
    // only says it failed.
    FileSizeLimit limit(1000);
    EXPECT_EQ(zkapi::WriteFileWhole(Path("old.txt"), std::string(5000, 'x')), "cannot write: File too large");
    EXPECT_EQ(zkapi::WriteFileWhole(Path("old.txt"),
                                    [](const std::string& file) {
                                      std::ofstream out(file, std::ios::binary);
                                      out << std::string(5000, 'x');
                                      out.flush();
                                      return out ? std::string() : std::string("cannot write the table");
                                    }),
              "cannot write the table: File too large");
  }
  EXPECT_EQ(FileBytes(Path("old.txt")), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"old.txt"});
}

}  // namespace

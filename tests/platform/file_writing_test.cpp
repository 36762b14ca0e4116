// The one rule every file the program writes follows: through a link to its
// file, never over what is not a regular file, whole or not at all, and the
// system's reason when it cannot.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "file_size_limit.h"
#include "scratch_folder.h"
#include "zkapi/file_writing.h"

namespace fs = std::filesystem;
using test_files::FileBytes;
using test_files::FileSizeLimit;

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

// Files of one output are put in place together or not at all: whichever of
// them cannot be written, every older file stays and no temporary is left.
TEST_F(FileWriting, FilesOfOneOutputAreReplacedOnlyWhenAllAreWhole) {
  const std::vector<std::string> names = {"a.svg", "a.pdf", "a.dxf"};
  for (const std::string& name : names) std::ofstream(Path(name)) << "old";
  fs::create_directory(Path("folder.dxf"));
  const std::string small(100, 's'), large(5000, 'x');
  const struct {
    std::vector<std::string> contents;  // of a.svg, a.pdf and the third file
    std::string third;
    std::string reason;
    std::size_t failed;
  } cases[] = {
      {{small, large, small}, "a.dxf", "cannot write: File too large", 1},
      {{small, small, large}, "a.dxf", "cannot write: File too large", 2},
      {{small, small, small}, "folder.dxf", "it is a folder; it is left as it is", 2},
  };
  for (const auto& c : cases) {
    const std::vector<zkapi::FileToWrite> files = {{Path("a.svg"), zkapi::BytesWriter(c.contents[0])},
                                                   {Path("a.pdf"), zkapi::BytesWriter(c.contents[1])},
                                                   {Path(c.third), zkapi::BytesWriter(c.contents[2])}};
    FileSizeLimit limit(1000);
    std::size_t failed = 0;
    EXPECT_EQ(zkapi::WriteFilesWhole(files, &failed), c.reason) << c.third;
    EXPECT_EQ(failed, c.failed) << c.reason;
    for (const std::string& name : names) EXPECT_EQ(FileBytes(Path(name)), "old") << name << ": " << c.reason;
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.dxf", "a.pdf", "a.svg", "folder.dxf"})) << c.reason;
  }
  EXPECT_EQ(zkapi::WriteFilesWhole({{Path("a.svg"), zkapi::BytesWriter(small)},
                                    {Path("a.pdf"), zkapi::BytesWriter(large)}}),
            "");
  EXPECT_EQ(FileBytes(Path("a.svg")), small);
  EXPECT_EQ(FileBytes(Path("a.pdf")), large);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.dxf", "a.pdf", "a.svg", "folder.dxf"}));
}

}  // namespace

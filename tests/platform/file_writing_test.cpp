// The one rule every file the program writes follows: through a link to its
// file, never over what is not a regular file, whole or not at all, and the
// system's reason when it cannot.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "file_size_limit.h"
#include "scratch_folder.h"
#include "zkapi/file_writing.h"
#include "zkapi/framework_texts.h"

namespace fs = std::filesystem;
using test_files::FileBytes;
using test_files::FileSizeLimit;

namespace {

// Sets or clears the flag that keeps a file from being replaced, removed or
// linked (it takes root and a file system that has it); false when it cannot.
bool SetUnchangeable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return set;
}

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

// The reasons' own words are read in the session's language; the system's
// reason stays as the C library words it.
TEST_F(FileWriting, TheReasonsAreWordedInTheSessionsLanguage) {
  fs::create_directory(Path("folder.txt"));
  struct Russian {
    Russian() { zkhost::SetSessionLanguageSource([] { return std::wstring(L"ru"); }); }
    ~Russian() { zkhost::SetSessionLanguageSource(nullptr); }
  } russian;
  EXPECT_EQ(zkapi::WriteFileWhole(Path("no/such.txt"), "x"),
            "не удаётся создать временный файл: No such file or directory");
  EXPECT_EQ(zkapi::WriteFileWhole(Path("folder.txt"), "x"), "это папка; она оставлена как есть");
  EXPECT_EQ(zkapi::WriteFileWhole("", "x"), "не задано имя файла");
  {
    FileSizeLimit limit(1000);
    EXPECT_EQ(zkapi::WriteFileWhole(Path("big.txt"), std::string(5000, 'x')), "не удаётся записать: File too large");
  }
  EXPECT_EQ(zkapi::CannotWrite("/a/b.nc", "why"), "не удаётся записать /a/b.nc: why");
  EXPECT_EQ(zkapi::WriterFailure(), "не удаётся записать");
  EXPECT_EQ(Names(), std::vector<std::string>{"folder.txt"});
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

// A file of an output that cannot be replaced once those before it are (a
// folder holding a file took its place while the set was written, or it may
// not be changed): those replaced get their older files back, one that was
// new goes, and nothing is left beside them.
TEST_F(FileWriting, FilesOfOneOutputReplacedArePutBackWhenALaterOneCannotBe) {
  const bool unchangeable = [&] {
    std::ofstream(Path("probe")) << "";
    const bool can = SetUnchangeable(Path("probe"), true) && SetUnchangeable(Path("probe"), false);
    fs::remove(Path("probe"));
    return can;
  }();
  const struct {
    bool svgIsNew;
    std::string blocked;  // pdf or dxf
    bool intoFolder;      // else made unchangeable
    std::string reason;
    std::size_t failed;
  } cases[] = {
      {false, "dxf", true, "cannot replace the file: Is a directory", 2},
      {true, "dxf", true, "cannot replace the file: Is a directory", 2},
      {false, "pdf", true, "it is a folder; it is left as it is", 1},
      {false, "pdf", false, "cannot replace the file: Operation not permitted", 1},
      {true, "dxf", false, "cannot replace the file: Operation not permitted", 2},
  };
  std::vector<std::string> names;
  for (const auto& c : cases) {
    if (!c.intoFolder && !unchangeable) continue;
    const std::string base = Path(std::to_string(&c - cases) + ".");
    for (const std::string kind : {"svg", "pdf", "dxf"}) {
      if (kind == "svg" && c.svgIsNew) continue;
      std::ofstream(base + kind) << "old";
      names.push_back(fs::path(base + kind).filename().string());
    }
    const std::string blocked = base + c.blocked;
    const zkapi::FileWriter dxf = [&](const std::string& temporary) {
      if (c.intoFolder) {
        fs::remove(blocked);
        fs::create_directory(blocked);
        std::ofstream(blocked + "/kept") << "kept";
      }
      return zkapi::BytesWriter("new")(temporary);
    };
    if (!c.intoFolder) EXPECT_TRUE(SetUnchangeable(blocked, true));
    std::size_t failed = 0;
    EXPECT_EQ(zkapi::WriteFilesWhole({{base + "svg", zkapi::BytesWriter("new")},
                                      {base + "pdf", zkapi::BytesWriter("new")},
                                      {base + "dxf", dxf}},
                                     &failed),
              c.reason)
        << base;
    if (!c.intoFolder) SetUnchangeable(blocked, false);
    EXPECT_EQ(failed, c.failed) << base;
    EXPECT_EQ(fs::exists(base + "svg"), !c.svgIsNew) << base;
    for (const std::string kind : {"svg", "pdf", "dxf"}) {
      const std::string file = base + kind;
      if (c.intoFolder && file == blocked) EXPECT_EQ(FileBytes(file + "/kept"), "kept") << file;
      else if (fs::exists(file)) EXPECT_EQ(FileBytes(file), "old") << file;
    }
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Names(), names);
  if (!unchangeable) GTEST_SKIP() << "files that may not be changed cannot be made here (root on ext4 can)";
}

}  // namespace

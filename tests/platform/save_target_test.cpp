// Where a save writes: through a link to its file, never over something that
// is not a regular file; temporary files of interrupted saves are removed by
// the next save or open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hostile_input.h"
#include "scratch_folder.h"
#include "zkapi/host.h"

using namespace zkhost;
namespace fs = std::filesystem;

namespace {

// Saves small part documents to awkward targets and looks at what the folder holds afterwards.
// Each document carries an integer mark in its storage, so that loading a file tells which save
// wrote it. The tests compare the mark, the file types and the full list of names in the scratch
// folder, which also shows any temporary file left over.
class SaveTarget : public test_files::ScratchFolderTest {
protected:
  SaveTarget() : ScratchFolderTest("zk_save_") {}
  std::string Path(const std::string& name) const { return (folder / name).string(); }

  // A part document whose storage holds the mark.
  SmartPtr<HostDocument> Document(int mark) const {
    auto doc = app->NewDocument(zkDocumentPart);
    doc->GetUserDataStorage(L"s", true)->SetValue(L"mark", std::int32_t{mark});
    return doc;
  }
  // The mark of the document in the file, -1 when it does not open.
  static int MarkIn(const std::string& path) {
    SmartPtr<HostDocument> doc;
    if (!LoadDocument(path, doc).ok) return -1;
    const auto value = doc->GetUserDataStorage(L"s", false)->GetValue(L"mark");
    // A document that opens but holds no mark gives -1 as well, so the tests use positive marks
    // only.
    return value ? std::get<std::int32_t>(*value) : -1;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting lets the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  SmartPtr<HostApplication> app = zkapi::MakeObject<HostApplication>();
};

TEST_F(SaveTarget, ALinkIsFollowedToItsFileAndStaysALink) {
  ASSERT_TRUE(SaveDocument(*Document(1), Path("real.zkd")).ok);
  ::chmod(Path("real.zkd").c_str(), 0640);
  fs::create_symlink("real.zkd", Path("link.zkd"));

  auto doc = Document(2);
  const auto saved = SaveDocument(*doc, Path("link.zkd"));
  ASSERT_TRUE(saved.ok) << saved.error;
  // Renaming a finished file onto the given path would replace the link itself; is_symlink looks
  // at the link and not at its target, so it would show this.
  EXPECT_TRUE(fs::is_symlink(Path("link.zkd")));
  EXPECT_EQ(MarkIn(Path("real.zkd")), 2);
  // A save that puts a new file in the old one's place has to carry the mode over, or 0640 would
  // give way to the mode of the new file.
  EXPECT_EQ(fs::status(Path("real.zkd")).permissions(), fs::perms(0640)) << "the file keeps its permissions";
  // The document remembers the path it was given, not the file the link leads to.
  EXPECT_EQ(doc->GetPathName(), FromUtf8(Path("link.zkd")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.zkd", "real.zkd"}));
}

TEST_F(SaveTarget, WhatIsNotARegularFileIsLeftAsItIs) {
  fs::create_directory(Path("folder.zkd"));
  ASSERT_EQ(::mkfifo(Path("pipe.zkd").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", Path("null.zkd"));
  fs::create_symlink("missing.zkd", Path("dangling.zkd"));
  const struct {
    std::string target;
    const char* reason;
    fs::file_type left;  // what the target is afterwards
  } cases[] = {
      {Path("folder.zkd"), "it is a folder; it is left as it is", fs::file_type::directory},
      {Path("pipe.zkd"), "it is not a regular file; it is left as it is", fs::file_type::fifo},
      {"/dev/null", "it is not a regular file; it is left as it is", fs::file_type::character},
      {Path("null.zkd"), "it is not a regular file; it is left as it is", fs::file_type::character},
      {Path("dangling.zkd"), "the link leads to no file", fs::file_type::not_found},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // The type has to be known before the target is opened for writing: opening a pipe that has no
    // reader would wait without end.
    const auto result = SaveDocument(*Document(1), c.target);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    // fs::status follows links, so "null.zkd" shows the character device behind it and
    // "dangling.zkd" shows not_found although the link is still there.
    EXPECT_EQ(fs::status(c.target).type(), c.left);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.zkd", "folder.zkd", "null.zkd", "pipe.zkd"}));
}

TEST_F(SaveTarget, TemporaryFilesOfEndedSavesGoAtTheNextSaveOrOpen) {
  // The process id at the end of a temporary name tells whether its save may still be going on, so
  // the test needs one id that has ended and one that surely runs, its parent's.
  const std::string ended = std::to_string(test_files::EndedProcess());
  const std::string running = std::to_string(::getppid());
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "save");
    ASSERT_TRUE(SaveDocument(*Document(1), Path("a.zkd")).ok);
    // The names differ from a removable one in one point each: a running process, a suffix that is
    // no number, another target. The file under the test's own id is expected to go too, although
    // this process runs.
    for (const std::string& name : {"a.zkd.tmp" + ended, "a.zkd.tmp" + running, "a.zkd.tmpx" + ended,
                                    "b.zkd.tmp" + ended, "a.zkd.tmp" + std::to_string(::getpid())})
      std::ofstream(Path(name)) << "{\"half";
    // A folder whose name fits the pattern stays, as only files are cleared.
    fs::create_directory(Path("a.zkd.tmp1" + ended));

    if (open) {
      EXPECT_EQ(MarkIn(Path("a.zkd")), 1);
    } else {
      ASSERT_TRUE(SaveDocument(*Document(2), Path("a.zkd")).ok);
    }
    // Only files of this target whose process has ended are removed.
    std::vector<std::string> kept{"a.zkd", "a.zkd.tmp" + running, "a.zkd.tmp1" + ended, "a.zkd.tmpx" + ended,
                                  "b.zkd.tmp" + ended};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(), kept);
    // The second round must start without the files kept in the first, and since remove_all takes
    // the folder too, it is made again.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
}

}  // namespace

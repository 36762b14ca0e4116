// The copies of library entries in the temporary folder, through the host
// program: an entry that cannot be opened is reported by its name and leaves
// no copy, and copies left by killed sessions are cleared when the plug-in
// starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mardune/SolutionLibrary.h"
#include "hostile_input.h"
#include "scratch_folder.h"
#include "zelkor_session.h"

namespace fs = std::filesystem;

namespace {

class LibrarySession : public test_files::ScratchFolderTest {
protected:
  LibrarySession() : ScratchFolderTest("zk_library_session_") {}
  void SetUp() override {
    ScratchFolderTest::SetUp();
    fs::create_directory(temp());
  }
  // The temporary folder of the sessions run.
  fs::path temp() const { return folder / "tmp"; }
  int Run(const std::string& script) {
    return test_files::RunZelkor(folder, script, output, "TMPDIR=\"" + temp().string() + "\"");
  }
  // The names of the plug-in's files in the temporary folder (other
  // libraries keep theirs there too).
  std::vector<std::string> TempNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp()))
      if (entry.path().filename().string().rfind("zk_", 0) == 0) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string output;
};

TEST_F(LibrarySession, AnEntryNestedTooDeepIsReportedByNameAndLeavesNoCopy) {
  std::ofstream(folder / "deep.zkd") << test_files::DeeplyNestedDocument(100000);
  const std::wstring library = (folder / "lib.zla").wstring();
  std::wstring error;
  ASSERT_TRUE(ZelkorAppl::CreateLibrary(library, &error));
  ASSERT_TRUE(ZelkorAppl::AddFragmentToLibrary(library, (folder / "deep.zkd").wstring(), L"Deep", L"zpd",
                                               L"Column base", L"", &error));
  EXPECT_EQ(Run("language en\nnew part\ndialog choose lib.zla\ndialog press pb_standart\ndialog press pb_ok\n"
                "command CONFIGURATION_COMMAND\ndialog set tw_entries \"Deep.zpd\"\ndialog press pb_ok\n"
                "command APPLY_STANDART_SOLUTION\n"
                // a chooser answers with the full path
                "expect journal the entry Column base/Deep.zpd of " + (folder / "lib.zla").string() + ": \n" +
                "expect journal values nested deeper than 512 levels\n"
                "expect no journal zk_document_\n"),
            0)
      << output;
  EXPECT_EQ(TempNames(), std::vector<std::string>{}) << output;
}

TEST_F(LibrarySession, CopiesOfEndedSessionsAreClearedAtStart) {
  const std::string ended = std::to_string(test_files::EndedProcess());
  const std::string running = std::to_string(::getpid());
  const std::vector<std::string> gone{"zk_document_" + ended + "_0.zpd", "zk_document_" + ended + "_1.zpd.tmp" + ended};
  const std::string folderLeft = "zk_document_" + ended + "_2.zpd";  // only files are cleared
  std::vector<std::string> kept{"zk_document_" + running + "_0.zpd", "zk_document_x" + ended + "_0.zpd", folderLeft,
                                "zk_fragment_" + ended + "_0.xml"};
  for (const std::string& name : gone) std::ofstream(temp() / name) << "{\"half";
  for (const std::string& name : kept)
    if (name != folderLeft) std::ofstream(temp() / name) << "{\"half";
  fs::create_directory(temp() / folderLeft);
  EXPECT_EQ(Run("new part\n"), 0) << output;
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(TempNames(), kept);
}

}  // namespace

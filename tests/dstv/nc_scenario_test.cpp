// The export run by the host program from a session script on a saved model
// (a beam and an angle); every file written is parsed back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "DstvFileReader.h"
#include "TempFolder.h"
#include "test_paths.h"

using namespace dstvtest;

namespace {

// Runs the host program on a script in the folder; the log is its output.
void RunScript(const TempFolder& out, const std::filesystem::path& script) {
  const std::string command = "\"" + test_paths::Zelkor().string() + "\" \"" + script.string() + "\" > \"" +
                              (out.Path() / "log.txt").string() + "\" 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(out.Path() / "log.txt");
}

// The NC files the export wrote into a folder, parsed.
std::vector<std::pair<std::string, DstvFile>> WrittenFiles(const std::filesystem::path& folder) {
  std::vector<std::pair<std::string, DstvFile>> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.emplace_back(entry.path().filename().string(), ParseDstvFile(entry.path().string()));
  return files;
}

}  // namespace

TEST(NCExportSession, EveryPartOfTheModelGetsAValidFile) {
  const std::string data = test_paths::TestData().string();
  TempFolder out;
  const std::filesystem::path script = out.Path() / "export.zks";
  std::ofstream(script) << "open " << data << "/dstv/beams.zkd\n"
                        << "command CONVERT_2_NC\n"
                        << "pick object B1\n"
                        << "pick object B2\n"
                        << "dialog choose " << (out.Path() / "nc").string() << "\n"
                        << "press 30376\n"
                        << "enter\n"
                        << "expect journal NC files written: 2\n"
                        << "esc\n";
  std::filesystem::create_directory(out.Path() / "nc");
  RunScript(out, script);

  const auto files = WrittenFiles(out.Path() / "nc");
  ASSERT_EQ(files.size(), 2u);
  for (const auto& [file, parsed] : files) {
    SCOPED_TRACE(file);
    const bool beam = file.rfind("B1", 0) == 0;
    EXPECT_EQ(parsed.header.texts[7], beam ? "I" : "L");
    EXPECT_EQ(parsed.header.length, beam ? 3000 : 1500);
    EXPECT_EQ(parsed.Blocks("AK").size(), beam ? 3u : 2u);
  }
}

// The demo session builds a frame and writes the NC files of its eight
// straight members into its working folder: one valid file per part.
TEST(NCExportSession, TheDemoFrameGetsOneValidFilePerMember) {
  const std::string zelkor = test_paths::Zelkor().string();
  const std::string data = test_paths::TestData().string();
  const std::filesystem::path demo = std::filesystem::path(data) / ".." / ".." / "examples" / "demo.zks";
  TempFolder out;
  const std::string command = "cd \"" + out.Path().string() + "\" && \"" + zelkor + "\" \"" + demo.string() +
                              "\" > log.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(out.Path() / "log.txt");

  // Four 4 m columns, two 6 m and two 4 m beams.
  std::map<double, int> lengths;
  for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
    if (entry.path().extension() != ".nc") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const DstvFile parsed = ParseDstvFile(entry.path().string());
    EXPECT_EQ(parsed.header.texts[7], "I");
    EXPECT_EQ(parsed.Blocks("AK").size(), 3u);  // web and both flanges
    ++lengths[parsed.header.length];
  }
  EXPECT_EQ(lengths, (std::map<double, int>{{4000, 6}, {6000, 2}}));
}

// The marking typed on the properties tab of the profile command reaches the
// profile's body, and from there the marking text of its NC file when the
// export takes the marking property; a re-edit shows it again.
TEST(NCExportSession, TheMarkingOfTheProfileCommandIsTheMarkingText) {
  TempFolder out;
  const std::filesystem::path script = out.Path() / "marking.zks";
  std::ofstream(script) << "new part\n"
                        << "command METALL_BY_TWO_POINTS_COMMAND\n"
                        << "set 30402 B-12\n"
                        << "pick point 0 0 0\n"
                        << "pick point 2000 0 0\n"
                        << "enter\n"
                        << "esc\n"
                        << "edit 1\n"
                        << "expect control 30402 value B-12\n"
                        << "esc\n"
                        << "command CONVERT_2_NC\n"
                        << "pick object 1\n"
                        << "dialog choose " << (out.Path() / "nc").string() << "\n"
                        << "press 30376\n"
                        << "set IDP_DSTV_USE_MARKING on\n"
                        << "check 13785 7 on\n"
                        << "enter\n"
                        << "expect journal NC files written: 1\n"
                        << "esc\n";
  std::filesystem::create_directory(out.Path() / "nc");
  RunScript(out, script);

  const auto files = WrittenFiles(out.Path() / "nc");
  ASSERT_EQ(files.size(), 1u);
  const auto marking = files.front().second.Blocks("SI");
  ASSERT_EQ(marking.size(), 1u);
  ASSERT_EQ(marking.front()->texts.size(), 1u);
  EXPECT_EQ(marking.front()->texts.front().text, "B-12");
}

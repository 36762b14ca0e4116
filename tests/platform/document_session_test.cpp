// Documents through the host program as a user meets them: files whose
// numbers reach their limits, damaged files, saves over links and devices,
// and numbers too large for a script line. Each run's exit status and message
// are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "file_size_limit.h"
#include "scratch_folder.h"
#include "test_paths.h"
#include "zelkor_session.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test_files::FileBytes;

class DocumentSession : public test_files::ScratchFolderTest {
protected:
  DocumentSession() : ScratchFolderTest("zk_docsession_") {}
  void SetUp() override {
    ScratchFolderTest::SetUp();
    // base.zkd: a part with one point, object 1.
    ASSERT_EQ(Run("new part\nadd point 0 0 0\nsave base.zkd\n"), 0) << output;
  }

  // Runs a script in the folder; the output is kept in `output`.
  int Run(const std::string& script) { return test_files::RunZelkor(folder, script, output); }
  // Writes name: base.zkd with a change made to its JSON text.
  void Edited(const std::string& name, const std::function<void(json&)>& change) const {
    json j = json::parse(FileBytes(folder / "base.zkd"));
    change(j);
    std::ofstream(folder / name) << j.dump();
  }

  std::string output;
};

TEST_F(DocumentSession, ObjectNumbersEndWithoutWrappingAndTheFileOpensAgain) {
  Edited("last.zkd", [](json& j) {
    j["model"]["objects"][0]["id"] = 4294967293u;
    j["model"]["nextObjectId"] = 0;
  });
  EXPECT_EQ(Run("open last.zkd\nadd point 1 1 1\nsave again.zkd\nopen again.zkd\nexpect objects 2\n"), 0) << output;
  EXPECT_EQ(Run("open again.zkd\nadd point 2 2 2\n"), 1);
  EXPECT_NE(output.find("run.zks:2: cannot add the object: the part cannot take new objects"), std::string::npos) << output;
  // A plug-in command that would make an object says why it does not start.
  EXPECT_EQ(Run("open again.zkd\ncommand METALL_BY_TWO_POINTS_COMMAND\nexpect running none\n"
                "expect journal The document can take no new object.\n"),
            0)
      << output;
}

TEST_F(DocumentSession, DamagedFilesAreRefusedNamingWhatIsWrong) {
  const struct {
    const char* name;
    std::function<void(json&)> change;
    const char* message;
  } cases[] = {
      {"the largest layer number",
       [](json& j) { j["model"]["layers"].push_back({{"id", 2147483647}, {"name", "top"}, {"color", 0}}); },
       "layer at place 2: \"id\": 2147483647 is out of range (0 to 2147483646)"},
      {"a version below zero", [](json& j) { j["fileVersion"] = -1; }, "\"fileVersion\": -1 is not a file version"},
      {"a version that wraps", [](json& j) { j["fileVersion"] = 4294967297LL; },
       "\"fileVersion\": 4294967297 is out of range"},
      {"a type that wraps", [](json& j) { j["type"] = 4294967300LL; }, "\"type\": 4294967300 is out of range"},
      {"object number 0", [](json& j) { j["model"]["objects"][0]["id"] = 0; },
       "object at place 1: \"id\": 0 is out of range (1 to 4294967294)"},
      {"a point that is no list", [](json& j) { j["model"]["objects"][0]["params"][0]["value"] = "here"; },
       "object 1: parameter \"point\": expected a list [...], found \"here\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Edited("bad.zkd", c.change);
    EXPECT_EQ(Run("open bad.zkd\n"), 1);
    EXPECT_NE(output.find("run.zks:1: bad.zkd: "), std::string::npos) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

// Values nested far deeper than any document nests them are refused at the
// place the nesting passes the bound, before anything walks them; a value
// nested up to the bound is shown by its start.
TEST_F(DocumentSession, DeeplyNestedValuesAreRefusedAtTheirPlace) {
  const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // base.zkd with the point's value replaced by text.
  const auto pointValue = [&](const std::string& text) {
    json j = json::parse(FileBytes(folder / "base.zkd"));
    j["model"]["objects"][0]["params"][0]["value"] = "@value@";
    std::string document = j.dump();
    document.replace(document.find("\"@value@\""), 9, text);
    return document;
  };
  const struct {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"a whole file 100000 levels deep", nested(100000),
       "bad.zkd: parse error at line 1, column 513: values nested deeper than 512 levels"},
      {"a value 100000 levels deep", pointValue(nested(100000)), "values nested deeper than 512 levels"},
      {"a value nested to the bound", pointValue(nested(506)),
       "object 1: parameter \"point\": expected a number, found [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder / "bad.zkd") << c.text;
    EXPECT_EQ(Run("open bad.zkd\n"), 1) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
  }
}

TEST_F(DocumentSession, SavingKeepsLinksAndLeavesDevices) {
  fs::create_symlink("base.zkd", folder / "link.zkd");
  EXPECT_EQ(Run("open link.zkd\nadd point 5 5 5\nsave link.zkd\nopen base.zkd\nexpect objects 2\n"), 0) << output;
  EXPECT_TRUE(fs::is_symlink(folder / "link.zkd"));

  EXPECT_EQ(Run("new part\nsave /dev/null\n"), 1);
  EXPECT_NE(output.find("run.zks:2: cannot save over /dev/null: it is not a regular file; it is left as it is"),
            std::string::npos)
      << output;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Exports and libraries write by the rule a save writes by: through a link to
// its file, never over a device.
TEST_F(DocumentSession, ExportsAndLibrariesKeepLinksAndLeaveDevices) {
  for (const char* name : {"real.step", "real.glb", "real.zla"}) std::ofstream(folder / name) << "old";
  fs::create_symlink("real.step", folder / "link.step");
  fs::create_symlink("real.glb", folder / "link.glb");
  fs::create_symlink("real.zla", folder / "link.zla");
  EXPECT_EQ(Run("new part\nadd box 0 0 0 100 100 100 as BOX\nexport step link.step\nexport gltf link.glb\n"
                "library new link.zla\nexpect library link.zla entries 0\n"),
            0)
      << output;
  for (const char* name : {"link.step", "link.glb", "link.zla"}) EXPECT_TRUE(fs::is_symlink(folder / name)) << name;
  EXPECT_EQ(FileBytes(folder / "real.step").rfind("ISO-10303-21;", 0), 0u);
  // The header names the file written, not the temporary one renamed over it.
  EXPECT_NE(FileBytes(folder / "real.step").find("FILE_NAME('real.step',"), std::string::npos)
      << FileBytes(folder / "real.step").substr(0, 400);
  EXPECT_EQ(FileBytes(folder / "real.glb").rfind("glTF", 0), 0u);
  EXPECT_EQ(FileBytes(folder / "real.zla").rfind("PK", 0), 0u);

  for (const char* line : {"export step /dev/null", "export gltf /dev/null", "library new /dev/null"}) {
    EXPECT_EQ(Run(std::string("new part\nadd box 0 0 0 100 100 100 as BOX\n") + line + "\n"), 1) << line;
    EXPECT_NE(output.find("it is not a regular file; it is left as it is"), std::string::npos) << output;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// An export the disk has no room for (stood for by a limit on a file's size)
// says why, in the system's words, and leaves the older file as it was.
TEST_F(DocumentSession, ExportsThatCannotBeWrittenGiveTheSystemsReason) {
  for (const char* format : {"step", "gltf"}) {
    const std::string file = std::string("model.") + format;
    std::ofstream(folder / file) << "older";
    {
      test_files::FileSizeLimit limit(500);
      EXPECT_EQ(Run(std::string("new part\nadd box 0 0 0 100 100 100 as BOX\nexport ") + format + " " + file + "\n"),
                1);
    }
    EXPECT_NE(output.find("run.zks:3: cannot write " + file + ": "), std::string::npos) << output;
    EXPECT_NE(output.find("File too large"), std::string::npos) << output;
    EXPECT_EQ(FileBytes(folder / file), "older");
  }
}

TEST_F(DocumentSession, AScriptThatIsAFolderIsNotRun) {
  const std::string command = "\"" + test_paths::Zelkor().string() + "\" \"" + folder.string() + "\" > \"" +
                              (folder / "log.txt").string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_NE(FileBytes(folder / "log.txt").find("cannot open " + folder.string() + ": it is a folder, not a file"),
            std::string::npos)
      << FileBytes(folder / "log.txt");
}

TEST_F(DocumentSession, NumbersTooLargeForAScriptLineAreNamed) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"expect object 99999999999999999999 name Object1", "the model tree has no object 99999999999999999999 (it has 1)"},
      {"expect layer 0 colour 99999999999", "expected a colour from 0 to 0xFFFFFFFF (0xBBGGRR), got '99999999999'"},
      {"expect layer 0 colour -1", "expected a colour from 0 to 0xFFFFFFFF (0xBBGGRR), got '-1'"},
      {"expect body 1/b99999999999 visible", "the number 99999999999 is outside the whole numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Run(std::string("open base.zkd\n") + c.line + "\n"), 1);
    EXPECT_NE(output.find(std::string("run.zks:2: ") + c.message), std::string::npos) << output;
  }
}

}  // namespace

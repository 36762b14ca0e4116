// Reading files from outside the program: only regular files within a size
// limit, with a reason for every refusal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "scratch_folder.h"
#include "zkapi/files.h"
#include "zkapi/text_number.h"

namespace fs = std::filesystem;

namespace {

// Drives the reading of outside files and the conversion of text to numbers against tables of
// inputs with their expected results. The fixture turns bare names into paths in the scratch
// folder and writes files there in binary, so that a size in a test is the size on disk. The file
// tests hand these paths and a byte limit to zkapi and compare result, content and reason. The
// number test touches no file and stands outside the fixture.
class OutsideFile : public test_files::ScratchFolderTest {
protected:
  OutsideFile() : ScratchFolderTest("zk_outside_") {}
  std::string Path(const char* name) const { return (folder / name).string(); }
  void Write(const char* name, const std::string& text) const { std::ofstream(Path(name), std::ios::binary) << text; }

};

// The limit of 10 bytes is inclusive: "ten" holds exactly 10 and is read, "eleven" holds 11 and is
// refused.
TEST_F(OutsideFile, OnlyRegularFilesWithinTheLimitAreRead) {
  Write("ten", "0123456789");
  Write("eleven", "0123456789A");
  Write("empty", "");
  fs::create_directory(Path("folder.xml"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  // A relative link target is resolved from the link's own folder, so "ten" is found whatever the
  // working directory is.
  fs::create_symlink("ten", Path("link-to-file"));
  fs::create_symlink("/dev/zero", Path("link-to-zero"));
  fs::create_symlink("missing", Path("dangling"));

  const struct {
    const char* name;
    const char* content;  // null: refused
    const char* reason;
  } cases[] = {
      {"ten", "0123456789", ""},
      {"empty", "", ""},
      {"link-to-file", "0123456789", ""},
      {"eleven", nullptr, "it is larger than 10 bytes"},
      {"folder.xml", nullptr, "it is a folder, not a file"},
      {"pipe", nullptr, "it is not a regular file"},  // must not wait for a writer
      {"link-to-zero", nullptr, "it is not a regular file"},
      {"dangling", nullptr, "no such file"},
      {"missing", nullptr, "no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zkapi::CheckOutsideFile(Path(c.name), 10), c.reason);
    // Both outputs start with stale text, so a case passes only if the call resets them: the
    // content on a refusal, the error on a success.
    std::string content = "left over", error = "left over";
    EXPECT_EQ(zkapi::ReadOutsideFile(Path(c.name), 10, content, error), c.content != nullptr);
    EXPECT_EQ(content, c.content ? c.content : "");
    EXPECT_EQ(error, c.reason);
  }
}

TEST_F(OutsideFile, LimitsAreToldInMegabytes) {
  // The file is 1048577 bytes, one more than the first limit of 1048576, and fits the second limit
  // of 2097152.
  Write("big", std::string((1u << 20) + 1, 'x'));
  std::string content, error;
  EXPECT_FALSE(zkapi::ReadOutsideFile(Path("big"), 1u << 20, content, error));
  EXPECT_EQ(error, "it is larger than 1 MB");
  EXPECT_TRUE(zkapi::ReadOutsideFile(Path("big"), 2u << 20, content, error)) << error;
  EXPECT_EQ(content.size(), (1u << 20) + 1);
}

// A number in a file is the whole text or none: a unit, a decimal comma, a
// hexadecimal prefix or a blank was cut off and the rest taken ("13mm" as 13,
// "0x1A4" as 420, "297,5" as 297, colour "1e2" as 1).
TEST(TextNumber, TheWholeTextIsTheNumberOrNone) {
  struct Case {
    const char* text;
    std::optional<double> number;
    std::optional<long> whole;
  };
  // The two conversions differ on purpose: "1e2" is 100 as a number but no whole number, and
  // twenty nines round to 1e20 as a double while no long can hold them.
  const Case cases[] = {
      {"50", 50.0, 50},        {"-2", -2.0, -2},        {"+3", 3.0, 3},           {"5.5", 5.5, std::nullopt},
      {"1e2", 100.0, std::nullopt}, {".5", 0.5, std::nullopt}, {"", std::nullopt, std::nullopt},
      {"13mm", std::nullopt, std::nullopt}, {"297,5", std::nullopt, std::nullopt},
      {"0x1A4", std::nullopt, std::nullopt}, {" 7", std::nullopt, std::nullopt}, {"7 ", std::nullopt, std::nullopt},
      {"+-2", std::nullopt, std::nullopt},  {"++2", std::nullopt, std::nullopt}, {"-", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},  {"inf", std::nullopt, std::nullopt}, {"1e400", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},   {"99999999999999999999", 1e20, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zkapi::TextNumber(c.text), c.number) << '"' << c.text << '"';
    EXPECT_EQ(zkapi::TextWholeNumber(c.text), c.whole) << '"' << c.text << '"';
  }
}

}  // namespace

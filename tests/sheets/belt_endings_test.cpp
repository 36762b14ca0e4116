// Belt ending files: what the reader takes and refuses, the expressions of
// an outline, the typesize an automatic ending takes, the files a folder
// lists, and the ending files the program ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mardune/BeltEndings.h"
#include "mardune/Converters.h"
#include "scratch_folder.h"
#include "test_paths.h"

namespace {

// Shared by the tests below, which rely on its numbers. The outline is as wide as B at x = 0 and
// as wide as the belt, W, at x = S, so the first typesize gives (0, -30), (100, -50), (100, 50),
// (0, 30). W isn't on the "variables" line, yet each typesize gives it: it is the belt width the
// typesize is made for.
const std::string kTapered =
    "# a comment\n"
    "name Tapered end\n"
    "variables S B\n"
    "size 100x60 W=100 S=100 B=60\n"
    "size 200x100 W=200 S=150 B=100\n"
    "zone S\n"
    "point 0 -B/2\n"
    "point S -W/2\n"
    "point S W/2\n"
    "point 0 B/2\n";

TEST(BeltEndingFile, ReadsNameVariablesTypesizesAndOutline) {
  std::wstring error;
  const auto file = BeltEndings::Parse(kTapered, error);
  ASSERT_TRUE(file) << Converters::ToUtf8(error);
  EXPECT_EQ(file->name, L"Tapered end");
  EXPECT_EQ(file->variables, (std::vector<std::wstring>{L"S", L"B"}));
  // Checked with ASSERT because the next lines index the second typesize. Typesizes keep the order
  // of their lines.
  ASSERT_EQ(file->sizes.size(), 2u);
  EXPECT_EQ(file->sizes[1].name, L"200x100");
  EXPECT_EQ(file->sizes[1].values.at(L"B"), 100.0);
  EXPECT_EQ(file->outline.size(), 4u);
}

TEST(BeltEndingFile, RefusesAFaultyFileNamingTheLine) {
  const std::string head = "variables S\nsize a S=1\nzone S\npoint 0 0\npoint S 1\npoint S -1\n";
  // The reason is a part of the message, not the whole of it. When something the ending needs is
  // absent, the expected text names no line. The value after "=" is worked out as an expression:
  // "x" fails as an unknown name and "1/0" as a division by zero.
  const struct {
    std::string text;
    const char* reason;
  } cases[] = {
      {"", "an ending needs"},
      {"variables S\nzone S\npoint 0 0\npoint S 1\npoint S -1\n", "an ending needs"},
      {head + "point 1\n", "line 7: a point is"},
      {head + "colour red\n", "line 7: unknown line"},
      {head + "zone S\n", "line 7: one \"zone\" line"},
      {"variables S S\n", "line 1: \"S\" is not a name of its own"},
      {"variables 9x\n", "line 1: \"9x\" is not a name"},
      {"variables S B\nsize a S=1\n", "line 2: typesize \"a\" gives no \"B\""},
      {"variables S\nsize a S=1 S=2\n", "line 2: \"S\" is given twice"},
      {"variables S\nsize a S\n", "line 2: \"S\" is not NAME=VALUE"},
      {"variables S\nsize a S=x\n", "line 2: \"x\": no value of \"x\""},
      {"variables S\nsize a S=1/0\n", "division by zero"},
  };
  for (const auto& c : cases) {
    std::wstring error;
    EXPECT_FALSE(BeltEndings::Parse(c.text, error)) << c.text;
    EXPECT_NE(Converters::ToUtf8(error).find(c.reason), std::string::npos) << Converters::ToUtf8(error);
  }
}

TEST(BeltEndingFile, WorksOutExpressions) {
  // Angles are in degrees: tan(alpha) is 1 at 45, so the first expression is -50 + 20 * 1 = -30,
  // and cos(60) * W is 0.5 * 100 = 50.
  const VariableMap values{{L"W", 100.0}, {L"s", 20.0}, {L"alpha", 45.0}};
  const struct {
    const wchar_t* expression;
    double value;
  } good[] = {{L"-W/2+s*tan(alpha)", -30.0}, {L"(W-s)*2", 160.0},   {L"--s", 20.0},
              {L"sqrt(W)", 10.0},            {L"cos(60)*W", 50.0}, {L"1.5", 1.5}};
  for (const auto& c : good) {
    std::wstring error;
    const auto value = BeltEndings::Evaluate(c.expression, values, error);
    ASSERT_TRUE(value) << Converters::ToUtf8(error);
    EXPECT_NEAR(*value, c.value, 1e-9) << Converters::ToUtf8(c.expression);
  }
  // With s = 20 the divisor in W/(s-20) is zero, so that expression is well formed and fails only
  // for these values.
  for (const wchar_t* bad : {L"", L"W+", L"(W", L"W)", L"q", L"sqrt(-1)", L"log(W)", L"W/(s-20)", L"1..2"}) {
    std::wstring error;
    EXPECT_FALSE(BeltEndings::Evaluate(bad, values, error)) << Converters::ToUtf8(bad);
    EXPECT_FALSE(error.empty());
  }
  std::wstring error;
  // The brackets balance around a plain 1, but nesting 500 deep is refused.
  EXPECT_FALSE(BeltEndings::Evaluate(std::wstring(500, L'(') + L"1" + std::wstring(500, L')'), values, error));
}

TEST(BeltEndingFile, OutlineStaysInTheEndOfTheBelt) {
  std::wstring error;
  const auto file = BeltEndings::Parse(kTapered, error);
  ASSERT_TRUE(file);
  // The values come from the caller, not from a typesize of the file, so W has to be among them.
  const auto outline = BeltEndings::Outline(*file, {{L"W", 100.0}, {L"S", 100.0}, {L"B", 60.0}}, error);
  ASSERT_TRUE(outline) << Converters::ToUtf8(error);
  EXPECT_EQ(outline->zone, 100.0);
  EXPECT_EQ(outline->points[1].y, -50.0);
  // Each row breaks one rule: S = 0 leaves no zone, B = 160 puts points at y = -80 and 80 on a
  // belt that reaches only from -50 to 50, and the last row leaves out B.
  const struct {
    VariableMap values;
    const char* reason;
  } bad[] = {
      {{{L"W", 100.0}, {L"S", 0.0}, {L"B", 60.0}}, "zone of the ending is not above zero"},
      {{{L"W", 100.0}, {L"S", 100.0}, {L"B", 160.0}}, "outside the end of the belt"},
      {{{L"W", 100.0}, {L"S", 100.0}}, "no value of \"B\""},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(BeltEndings::Outline(*file, c.values, error));
    EXPECT_NE(Converters::ToUtf8(error).find(c.reason), std::string::npos) << Converters::ToUtf8(error);
  }
  // The points become (0, 0), (100, 0) and (50, 0): inside the zone and the belt's width, but on
  // one straight line.
  BeltEndingFile flat = *file;
  flat.outline = {{L"0", L"0"}, {L"S", L"0"}, {L"S/2", L"0"}};
  EXPECT_FALSE(BeltEndings::Outline(flat, {{L"W", 100.0}, {L"S", 100.0}, {L"B", 60.0}}, error));
  EXPECT_NE(Converters::ToUtf8(error).find("encloses no area"), std::string::npos);
}

TEST(BeltEndingFile, AutomaticEndingTakesTheTypesizeNearestTheBeltWidth) {
  std::wstring error;
  const auto file = BeltEndings::Parse(kTapered, error);
  ASSERT_TRUE(file);
  EXPECT_EQ(BeltEndings::AutoSize(*file, 80.0).name, L"100x60");
  // 160 is 60 away from the first typesize's W and 40 from the second's, so the second is taken.
  EXPECT_EQ(BeltEndings::AutoSize(*file, 160.0).name, L"200x100");
  // Without any W there is no width to compare, and the first typesize is taken.
  BeltEndingFile noWidths = *file;
  for (BeltEndingSize& size : noWidths.sizes)
    size.values.erase(L"W");
  EXPECT_EQ(BeltEndings::AutoSize(noWidths, 160.0).name, L"100x60");
}

class EndingFolderTest : public test_files::ScratchFolderTest {
protected:
  EndingFolderTest() : ScratchFolderTest("ferrolan_endings_") {}
};

TEST_F(EndingFolderTest, ListsTheEndingFilesByNameAndReadsOnlyRegularFiles) {
  // Written in reverse order so that the listing has to sort them. Each temporary stream closes at
  // the end of its statement, so the files are complete before they are read.
  std::ofstream(folder / "b.ending") << kTapered;
  std::ofstream(folder / "a.ending") << kTapered;
  std::ofstream(folder / "notes.txt") << "x";
  // Has the right extension but is a folder, so the list must leave it out.
  std::filesystem::create_directory(folder / "dir.ending");
  const auto files = BeltEndings::ListFiles(Converters::FromUtf8(folder.string()));
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], Converters::FromUtf8((folder / "a.ending").string()));
  // A missing folder gives an empty list, not an exception.
  EXPECT_TRUE(BeltEndings::ListFiles(Converters::FromUtf8((folder / "missing").string())).empty());

  std::string text;
  std::wstring error;
  // Reading also parses: the result tells whether the ending is valid, and the text receives the
  // file's content unchanged, comment line included.
  EXPECT_TRUE(BeltEndings::ReadFile(files[0], text, error));
  EXPECT_EQ(text, kTapered);
  EXPECT_FALSE(BeltEndings::ReadFile(Converters::FromUtf8((folder / "dir.ending").string()), text, error));
  EXPECT_NE(Converters::ToUtf8(error).find("folder"), std::string::npos);
  // One byte more than the limit.
  std::ofstream(folder / "big.ending") << std::string(BeltEndings::kMaxFileBytes + 1, '#');
  EXPECT_FALSE(BeltEndings::ReadFile(Converters::FromUtf8((folder / "big.ending").string()), text, error));
}

// Every shipped ending reads and gives an outline for each of its typesizes
// on the belt width the typesize is made for.
TEST(ShippedEndings, EveryTypesizeMakesAnOutline) {
  const auto files = BeltEndings::ListFiles(Converters::FromUtf8((test_paths::PluginDir() / "BeltEndings").string()));
  // A missing folder lists as empty, and the loop below would then pass without checking anything.
  ASSERT_GE(files.size(), 3u);
  for (const std::wstring& path : files) {
    std::string text;
    std::wstring error;
    const auto file = BeltEndings::ReadFile(path, text, error);
    ASSERT_TRUE(file) << Converters::ToUtf8(path) << ": " << Converters::ToUtf8(error);
    for (const BeltEndingSize& size : file->sizes) {
      // The typesize's values are handed to the outline as they are, so its own W serves as the
      // belt width.
      ASSERT_TRUE(size.values.count(L"W")) << Converters::ToUtf8(size.name);
      EXPECT_TRUE(BeltEndings::Outline(*file, size.values, error))
          << Converters::ToUtf8(path) << " " << Converters::ToUtf8(size.name) << ": " << Converters::ToUtf8(error);
    }
  }
}

}  // namespace

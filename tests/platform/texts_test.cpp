// Texts files as the host reads them, the interface language, and the
// framework's formatting of loaded texts and of numbers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "zkapi/host.h"
#include "zkapi/texts.h"

using namespace zkhost;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed afterwards.
class TextsFolder : public testing::Test {
protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name keeps tests of one run apart. A
    // parameterized test's name holds a slash ("GoodLinesAreKept.../good"), so the path can be two
    // levels deep and needs create_directories rather than create_directory.
    m_folder = fs::temp_directory_path() / ("zk_texts_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    // A crashed run may have left a folder under the same name. Its Texts.tsv would make
    // create_symlink fail or mix old content into the new test.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }
  // The name may hold a subfolder, as in "ru/Lib.tsv", which is made on the way. Binary mode keeps
  // "\r\n" and the UTF-8 bytes as the case spells them. The stream is a temporary, so the file is
  // closed before the path is returned and a reader sees all of it.
  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = m_folder / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  fs::path m_folder;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// ---- reading a texts file

struct FileCase {
  // Also becomes the test's name once each character other than a letter or digit is turned into
  // '_', so two cases must still differ after that.
  const char* what;
  std::string content;  // written as the file unless prepare makes it
  enum Kind { File, Folder, LinkToZero, Huge } kind = File;
  // An empty map also means that LoadFile has to return false.
  std::map<int, std::wstring> texts;     // what it gives
  // One entry for each line of the error text: the number of entries is compared with the number
  // of lines, so a report left out here fails the case just as a missing one does.
  std::vector<std::string> problems;     // each one reported (a part of the line)
};

class TextFileTest : public TextsFolder, public testing::WithParamInterface<FileCase> {};

// Loads the case's file into a dictionary that already holds a text, then compares the return
// value, the texts and the reports. A file with both good and bad lines must do both things: give
// its good texts and return true, and still fill the error.
TEST_P(TextFileTest, GoodLinesAreKeptAndEveryProblemIsReported) {
  const FileCase& c = GetParam();
  const std::string path = (m_folder / "Texts.tsv").string();
  switch (c.kind) {
    case FileCase::File: Write("Texts.tsv", c.content); break;
    case FileCase::Folder: fs::create_directory(path); break;
    // A reader that followed the link and read to the end would never finish, so the kind of file
    // has to be settled before reading.
    case FileCase::LinkToZero: fs::create_symlink("/dev/zero", path); break;
    case FileCase::Huge:
      Write("Texts.tsv", c.content);
      // Growing the file keeps its valid first line and puts it one byte over the limit. As the
      // case expects no texts at all, that good line must not be taken from a file that is too
      // large.
      fs::resize_file(path, kMaxTextsFile + 1);
      break;
  }
  auto dictionary = zkapi::MakeObject<Dictionary>();
  // Id 1 is used by none of the cases, so it shows whether loading clears or spoils what was
  // there.
  dictionary->SetString(1, L"held before");
  std::string error;
  const bool gaveTexts = dictionary->LoadFile(path, &error);

  EXPECT_EQ(gaveTexts, !c.texts.empty());
  // With the "good" case this is 3 + 1 = 4. If a case ever gave id 1 itself, the loaded text would
  // take the place of the held one and nothing would be added.
  EXPECT_EQ(dictionary->Size(), c.texts.size() + (c.texts.count(1) ? 0 : 1)) << "texts held before stay";
  for (const auto& [id, text] : c.texts) EXPECT_EQ(dictionary->GetString(nullptr, id), text) << id;
  std::size_t reported = 0;
  for (const auto& problem : c.problems) {
    EXPECT_NE(error.find(problem), std::string::npos) << "missing '" << problem << "' in\n" << error;
    ++reported;
  }
  // Reports are separated by '\n' with none after the last, so a non-empty error has one line more
  // than it has breaks, and the bool adds that one. Two reports give 1 + 1 = 2, an empty error
  // gives 0 + 0. Together with the search above this rules out reports that the case does not
  // name.
  EXPECT_EQ(static_cast<std::size_t>(std::count(error.begin(), error.end(), '\n')) + !error.empty(), reported)
      << error;
}

// One byte over the limit even before the id and the tab are counted. The overlong case expects
// the report to spell the limit as 8192 bytes, so a change of the constant has to be carried into
// that text.
const std::string kLong(kMaxTextLine + 1, 'x');

// "\\n" in these literals is a backslash and an n in the file, which the loader turns into a line
// break, while "\n" ends the line itself. A file without a single good line gets a report of its
// own on top of those for its lines, so "1323" gives two. Among the bad ids, 99999999999 does not
// fit a 32-bit int and "12 " fails for its trailing space, but -5 is a valid id.
INSTANTIATE_TEST_SUITE_P(
    Files, TextFileTest,
    testing::Values(
        FileCase{"good", "# comment\n\n10\tOne\n11\tTwo\\nlines\\ttab\r\n12\t\n", FileCase::File,
                 {{10, L"One"}, {11, L"Two\nlines\ttab"}, {12, L""}}, {}},
        FileCase{"Cyrillic", "10\tПрофиль\n", FileCase::File, {{10, L"Профиль"}}, {}},
        FileCase{"backslashes", "10\tA \\\\ B\n11\tC \\ / D\\q\n12\tE\\\n", FileCase::File,
                 {{10, L"A \\ B"}, {11, L"C \\ / D\\q"}, {12, L"E\\"}},
                 {"Texts.tsv:2: \"\\\" is no escape", "Texts.tsv:3: \"\\\" is no escape"}},
        FileCase{"empty", "", FileCase::File, {}, {"Texts.tsv: the file gives no texts"}},
        FileCase{"only comments", "# nothing\n\n", FileCase::File, {}, {"the file gives no texts"}},
        FileCase{"cut in its first line", "1323", FileCase::File, {},
                 {"Texts.tsv:1: expected <id><TAB><text>", "the file gives no texts"}},
        FileCase{"cut in a later line", "10\tOne\n11\tTwo\n12", FileCase::File, {{10, L"One"}, {11, L"Two"}},
                 {"Texts.tsv:3: expected <id><TAB><text>"}},
        FileCase{"one bad line among good ones", "10\tOne\nnot a text\n11\tTwo\n", FileCase::File,
                 {{10, L"One"}, {11, L"Two"}}, {"Texts.tsv:2: expected"}},
        FileCase{"bad ids", "x1\tA\n\tB\n99999999999\tC\n12 \tD\n-5\tE\n", FileCase::File, {{-5, L"E"}},
                 {"Texts.tsv:1:", "Texts.tsv:2:", "Texts.tsv:3:", "Texts.tsv:4:"}},
        FileCase{"an id given twice keeps its first text", "10\tFirst\n10\tSecond\n", FileCase::File,
                 {{10, L"First"}}, {"Texts.tsv:2: id 10 is given again (first at line 1)"}},
        // A placeholder the program fills none of is reported; the text is
        // kept as written (a base text has nothing to stand in for it).
        FileCase{"placeholders", "10\t%ls of %i at 50%%\n11\tMade: %ls %n\n12\t%x\n", FileCase::File,
                 {{10, L"%ls of %i at 50%%"}, {11, L"Made: %ls %n"}, {12, L"%x"}},
                 {"Texts.tsv:2: text 11: \"%n\" is no placeholder (%ls, %s, %i, %d, %u or %%)",
                  "Texts.tsv:3: text 12: \"%x\" is no placeholder"}},
        FileCase{"overlong line", "10\tOne\n11\t" + kLong + "\n12\tThree\n", FileCase::File,
                 {{10, L"One"}, {12, L"Three"}}, {"Texts.tsv:2: line longer than 8192 bytes"}},
        FileCase{"folder", "", FileCase::Folder, {}, {"Texts.tsv: not a regular file"}},
        FileCase{"link to an endless device", "", FileCase::LinkToZero, {}, {"Texts.tsv: not a regular file"}},
        FileCase{"too large", "10\tOne\n", FileCase::Huge, {}, {"Texts.tsv: larger than"}}),
    [](const testing::TestParamInfo<FileCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name. The cast
      // matters because isalnum is undefined for a negative char.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(TextsFolder, AMissingFileIsReportedAndChangesNothing) {
  auto dictionary = zkapi::MakeObject<Dictionary>();
  dictionary->SetString(10, L"kept");
  std::string error;
  EXPECT_FALSE(dictionary->LoadFile((m_folder / "none.tsv").string(), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  EXPECT_EQ(dictionary->GetString(nullptr, 10), L"kept");
}

// A library's texts in a language: the translation over the English texts.
TEST_F(TextsFolder, ALibrarysTranslationLiesOverItsEnglishTexts) {
  Write("Lib.tsv", "10\tProfile\n11\tPlate\n");
  Write("ru/Lib.tsv", "10\tПрофиль\n");
  auto library = zkapi::MakeObject<ProceduresLibrary>(L"Lib", L"lib.so");
  std::vector<std::string> problems;

  library->LoadTexts(m_folder.string(), L"ru", problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 10), L"Профиль");
  EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 11), L"Plate");

  // The same library is loaded again on purpose: text 10 must go back from Russian to English, so
  // a load may not leave the previous language's texts in place.
  library->LoadTexts(m_folder.string(), L"en", problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
  EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 10), L"Profile");

  fs::remove(m_folder / "ru" / "Lib.tsv");
  library->LoadTexts(m_folder.string(), L"ru", problems);
  // The two loads before this one left the list empty, so the single entry belongs to the missing
  // translation.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("ru/Lib.tsv"), std::string::npos);
  EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 10), L"Profile") << "English stands in";
}

// A translated text with other placeholders than its English text would
// lose the values the program gives: the line is reported and the English
// text stands.
TEST_F(TextsFolder, ATranslationWithOtherPlaceholdersIsReportedAndLeftOut) {
  // Placeholders are compared by the kind of value they take and by their order, not by spelling.
  // Text 10 swaps a number for two texts and is refused, text 11 has %s for %ls and passes, and
  // text 12 is refused for %n. That makes two reports, in the order of the file's lines.
  Write("Lib.tsv", "10\tObjects made: %i\n11\tPlate %ls\n12\tProfile %ls\n");
  Write("ru/Lib.tsv", "10\tСоздано объектов: %ls %ls\n11\tЛист %s\n12\tПрофиль %n\n");
  auto library = zkapi::MakeObject<ProceduresLibrary>(L"Lib", L"lib.so");
  std::vector<std::string> problems;
  library->LoadTexts(m_folder.string(), L"ru", problems);
  ASSERT_EQ(problems.size(), 2u) << Joined(problems);
  EXPECT_NE(problems[0].find("ru/Lib.tsv:1: text 10: the placeholders %ls %ls are not those of the base text "
                             "(%i); the base text is used"),
            std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("ru/Lib.tsv:3: text 12: \"%n\" is no placeholder"), std::string::npos) << problems[1];
  EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 10), L"Objects made: %i");
  EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 11), L"Лист %s");  // %s and %ls both take a text
  EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 12), L"Profile %ls");
}

// ---- the English texts against the wording shipped with the library

struct ShippedCase {
  // Printed with a failure, since all cases run in one loop of a single test.
  const char* what;
  std::string english;  // text 10 of Lib.tsv, none when empty
  std::string russian;  // text 10 of ru/Lib.tsv, none when empty
  std::wstring held;    // what the dictionary holds for 10
  // Has to match from the start of the report, after the folder and a slash; the rest of the
  // report may be left off.
  std::string problem;  // the one report, none when empty
};

// Text 10 ships as "Objects made: %i of %ls"; text 11 ships with no
// placeholder (so the shipped table lacks it) and is reworded in every case.
TEST_F(TextsFolder, TheEnglishTextsAreCheckedAgainstTheShippedOnes) {
  const std::map<int, std::wstring> shipped = {{10, L"Objects made: %i of %ls"}};
  const std::wstring kShipped = shipped.at(10);
  const std::string kNotThose = ": text 10: the placeholders ";
  // Each file is checked against what stands below it: English against the shipped text, Russian
  // against whatever English text came through. In "translated over a changed English text", "Made
  // %ls" is refused, the shipped "%i of %ls" becomes the base again, and the Russian text with %i
  // and %ls fits it, so there is one report and the translation is held.
  const ShippedCase cases[] = {
      {"reworded", "Made %i objects of %ls", "", L"Made %i objects of %ls", ""},
      {"%s for %ls", "Objects made: %i of %s", "", L"Objects made: %i of %s", ""},
      {"changed", "Objects made: %ls of %ls", "", kShipped,
       "Lib.tsv:2" + kNotThose + "%ls %ls are not those of the base text (%i %ls); the base text is used"},
      {"one missing", "Objects made: %i", "", kShipped, "Lib.tsv:2" + kNotThose + "%i are not those"},
      {"one extra", "Objects made: %i of %ls, %i", "", kShipped, "Lib.tsv:2" + kNotThose + "%i %ls %i are not"},
      {"none left", "Objects made", "", kShipped, "Lib.tsv:2" + kNotThose + "none are not those"},
      {"no such placeholder", "Objects made: %n", "", kShipped, "Lib.tsv:2: text 10: \"%n\" is no placeholder"},
      {"translated", "Made %i of %ls", "Создано %i из %ls", L"Создано %i из %ls", ""},
      {"translated over a changed English text", "Made %ls", "Создано %i из %ls", L"Создано %i из %ls",
       "Lib.tsv:2" + kNotThose + "%ls are not those"},
      {"translation against the English text", "Made %i of %ls", "Создано %ls", L"Made %i of %ls",
       "ru/Lib.tsv:2" + kNotThose + "%ls are not those of the base text (%i %ls)"},
      {"translation without English text", "", "Создано %ls", kShipped,
       "ru/Lib.tsv:2" + kNotThose + "%ls are not those of the base text (%i %ls)"},
      {"in neither file", "", "", L"", ""},
  };
  for (const ShippedCase& c : cases) {
    // Russian is asked for only when the case has a Russian text 10. The ru file is written either
    // way, and text 11 below shows that it has no effect on an English load.
    const bool russian = !c.russian.empty();
    Write("Lib.tsv", "11\tPlate, reworded\n" + (c.english.empty() ? "" : "10\t" + c.english + "\n"));
    Write("ru/Lib.tsv", "11\tЛист\n" + (c.russian.empty() ? "" : "10\t" + c.russian + "\n"));
    auto library = zkapi::MakeObject<ProceduresLibrary>(L"Lib", L"lib.so");
    std::vector<std::string> problems;
    LoadLibraryTexts(*library, m_folder.string(), russian ? L"ru" : L"en", shipped, problems);

    EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 10), c.held) << c.what;
    EXPECT_EQ(library->GetHostDictionary()->GetString(nullptr, 11), russian ? L"Лист" : L"Plate, reworded") << c.what;
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty()) << c.what << "\n" << Joined(problems);
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.what << "\n" << Joined(problems);
      // The full path is compared from position 0 because a plain search for "Lib.tsv:2" would
      // also be satisfied by a report about "ru/Lib.tsv:2".
      const std::string where = m_folder.string() + "/" + c.problem;
      EXPECT_EQ(problems[0].compare(0, where.size(), where), 0) << c.what << "\n" << problems[0];
    }
  }
}

// ---- the interface language

class Environment {
public:
  // Each old value is saved before the new one is set, with nullopt for a variable that did not
  // exist, so that the destructor can tell "restore" from "remove".
  explicit Environment(std::map<std::string, std::optional<std::string>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
      Set(name, value);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : m_saved) Set(name, value);
  }

private:
  // No value removes the variable; the 1 passed to setenv makes it overwrite one that exists.
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> m_saved;
};

struct LocaleCase {
  std::optional<std::string> all, messages, lang;
  const wchar_t* language;
};

// LC_ALL goes before LC_MESSAGES, and that before LANG. The first one set decides even if its
// language is not Russian: LC_ALL "C" gives English with both others Russian. Only the whole
// language part counts, so "ru_UA@euro" is Russian and "rue_UA" is not.
TEST(InterfaceLanguage, TheFirstLocaleVariableSetDecides) {
  const std::optional<std::string> unset;
  const LocaleCase cases[] = {
      {unset, unset, unset, L"en"},
      {unset, unset, "ru_RU.UTF-8", L"ru"},
      {unset, unset, "ru", L"ru"},
      {unset, unset, "ru_UA@euro", L"ru"},
      {unset, unset, "rue_UA", L"en"},
      {unset, unset, "de_DE.UTF-8", L"en"},
      {unset, unset, "C.UTF-8", L"en"},
      {unset, "ru_RU.UTF-8", "en_GB.UTF-8", L"ru"},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", L"en"},
      {"ru_RU.UTF-8", "en_US.UTF-8", unset, L"ru"},
      {"", "", "ru_RU.UTF-8", L"ru"},
  };
  for (const LocaleCase& c : cases) {
    // Lives for one pass of the loop, so the variables are put back before the next case saves
    // them.
    Environment env({{"LC_ALL", c.all}, {"LC_MESSAGES", c.messages}, {"LANG", c.lang}});
    EXPECT_EQ(LanguageFromLocale(), c.language)
        << c.all.value_or("-") << " " << c.messages.value_or("-") << " " << c.lang.value_or("-");
    // The application has to be made while the variables are set, since no language is given to it
    // here.
    EXPECT_EQ(zkapi::MakeObject<HostApplication>()->GetLanguage(), c.language) << "the host starts in it";
  }
}

TEST(InterfaceLanguage, TheFrameworkSpeaksTheHostsLanguage) {
  auto app = zkapi::MakeObject<HostApplication>();
  ZelkorAppl::SetZelkor(*app);
  app->SetLanguage(L"ru");
  EXPECT_EQ(ZelkorAppl::LoadMarduneStr(30316), L"Для этой команды нужен активный документ трёхмерной детали.");
  // The framework was linked to the host once, before either language was set, so the text must be
  // looked up in the host's current language at each call.
  app->SetLanguage(L"en");
  EXPECT_EQ(ZelkorAppl::LoadMarduneStr(30316), L"This command needs an active 3D part document.");
  // The link is shared by the whole process and would otherwise outlast this test's application.
  ZelkorAppl::ResetZelkor();
}

// ---- loaded texts with placeholders

struct FormatCase {
  const wchar_t* text;
  std::vector<ZelkorAppl::TextValue> values;
  const wchar_t* expected;
};

TEST(FormatText, PlaceholdersAreReplacedOnlyWhenTheyMatchTheValues) {
  using V = std::vector<ZelkorAppl::TextValue>;
  // Filling is all or nothing: "%i and %i" with one value comes back untouched, not half filled. A
  // value put in is not scanned again, so "%n%s" inside a text survives. A width, as in "%5i",
  // makes a placeholder unknown, and "%%" turns into "%" when the text fits.
  const FormatCase cases[] = {
      // Matching placeholders.
      {L" (point %i)", V{3LL}, L" (point 3)"},
      {L"%d of %u", V{-2LL, 7LL}, L"-2 of 7"},
      {L"NC file not written: %ls", V{std::wstring(L"B1.nc")}, L"NC file not written: B1.nc"},
      {L"Kit %s", V{std::wstring(L"M20")}, L"Kit M20"},
      {L"100%% of %i", V{5LL}, L"100% of 5"},
      {L"No placeholder", V{}, L"No placeholder"},
      {L"A value with a %i inside: %ls", V{1LL, std::wstring(L"%n%s")}, L"A value with a 1 inside: %n%s"},
      // A text whose placeholders do not fit comes back as it is.
      {L" (point %s)", V{3LL}, L" (point %s)"},
      {L"Written: %i", V{std::wstring(L"x")}, L"Written: %i"},
      {L"%i and %i", V{1LL}, L"%i and %i"},
      {L"Only %i", V{1LL, 2LL}, L"Only %i"},
      {L"No placeholder", V{1LL}, L"No placeholder"},
      {L"Count %n", V{1LL}, L"Count %n"},
      {L"%x %p %f", V{1LL, 2LL, 3LL}, L"%x %p %f"},
      {L"Width %5i", V{1LL}, L"Width %5i"},
      {L"Ends in %", V{}, L"Ends in %"},
      {L"%", V{1LL}, L"%"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(ZelkorAppl::FormatText(c.text, c.values), c.expected) << c.text;
}

// ---- numbers for the panel

TEST(FormatValue, ModelSizedValuesAreWrittenWhole) {
  for (double value : {123456789012345.678, -999999999999999.0, 0.125, -2.5}) {
    for (int digits : {0, 3, 12}) {
      // The longest result here has 29 characters: a sign, 15 digits, the point and 12 decimals,
      // or one less without the sign.
      char reference[512];
      std::snprintf(reference, sizeof reference, "%.*f", digits, value);
      std::string expected = reference;
      // Zeros are stripped only behind a point. With 0 digits 0.125 prints as "0", and stripping
      // that would empty the string.
      if (expected.find('.') != std::string::npos) {
        while (expected.back() == '0') expected.pop_back();
        // For -999999999999999.0 with 3 digits the zeros go first and leave "-999999999999999.",
        // so the point has to go too.
        if (expected.back() == '.') expected.pop_back();
      }
      if (expected == "-0") expected = "0";
      EXPECT_EQ(ZelkorAppl::FormatValue(value, digits), std::wstring(expected.begin(), expected.end()))
          << value << " " << digits;
    }
  }
  // Printed with 40 decimals, 0.1 would show the digits of its binary approximation.
  EXPECT_EQ(ZelkorAppl::FormatValue(0.1, 40), L"0.1") << "at most 12 decimals";
}

// Any finite value may be typed into a panel: one far beyond a model is
// written short (never hundreds of digits, never wrapped through an integer).
TEST(FormatValue, HugeValuesAreWrittenShort) {
  const struct {
    double value;
    const wchar_t* expected;
  } cases[] = {
      {1e15, L"1e+15"},          {1e19, L"1e+19"},          {1.5e20, L"1.5e+20"},
      {1e300, L"1e+300"},        {-1e300, L"-1e+300"},      {DBL_MAX, L"1.79769e+308"},
      {-DBL_MAX, L"-1.79769e+308"},
  };
  // The number of digits asked for must make no difference here. The switch to the short form lies
  // between 999999999999999, written whole in the test above, and 1e15.
  for (const auto& c : cases)
    for (int digits : {0, 3, 12}) EXPECT_EQ(ZelkorAppl::FormatValue(c.value, digits), c.expected) << c.value;
}

}  // namespace

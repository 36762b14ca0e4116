// The host program with the plug-in's texts as a user's machine has them:
// the language of the user's locale, and texts files that are damaged.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class TextsSession : public testing::Test {
protected:
  void SetUp() override {
    const char* zelkor = std::getenv("FERROLAN_ZELKOR");
    const char* plugin = std::getenv("FERROLAN_PLUGIN");
    ASSERT_TRUE(zelkor && plugin) << "run through ctest";
    m_zelkor = zelkor;
    m_plugin = plugin;
    m_folder = fs::temp_directory_path() / ("zk_texts_session_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  void TearDown() override { fs::remove_all(m_folder); }

  // Runs the host program on a script with the environment settings before
  // it; the exit status, and standard output and error together in output.
  int Run(const std::string& environment, const std::string& plugin, const std::string& script,
          std::string& output) {
    const fs::path scriptFile = m_folder / "script.zks";
    const fs::path log = m_folder / "log.txt";
    std::ofstream(scriptFile) << script;
    const std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANG " + environment + " \"" + m_zelkor +
                                "\" --plugin \"" + plugin + "\" \"" + scriptFile.string() + "\" > \"" +
                                log.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A copy of the built plug-in in a folder of its own, whose Texts folder the
  // test writes.
  std::string PluginWithTexts() {
    fs::copy_file(m_plugin, m_folder / "libFerrolan.so");
    fs::create_directories(m_folder / "Texts" / "ru");
    return (m_folder / "libFerrolan.so").string();
  }

  std::string m_zelkor, m_plugin;
  fs::path m_folder;
};

TEST_F(TextsSession, TheLocaleChoosesTheLanguageOfEveryText) {
  // The prompt is the plug-in's text, the phantom link's label the framework's.
  const struct {
    const char* environment;
    const char* prompt;
    const char* frameworkText;
  } cases[] = {
      {"LANG=ru_RU.UTF-8", "Укажите базовую точку", "Фантомы"},
      {"LC_ALL=ru_RU.UTF-8 LANG=en_GB.UTF-8", "Укажите базовую точку", "Фантомы"},
      {"LC_MESSAGES=ru_RU.UTF-8", "Укажите базовую точку", "Фантомы"},
      {"LANG=en_GB.UTF-8", "Specify the base point", "Phantoms"},
      {"LC_ALL=C LANG=ru_RU.UTF-8", "Specify the base point", "Phantoms"},
      {"", "Specify the base point", "Phantoms"},
  };
  for (const auto& c : cases) {
    std::string output;
    const std::string script = std::string("new part\ncommand METALL_BY_TWO_POINTS_COMMAND\nexpect prompt ") + c.prompt +
                               "\nexpect control 30436 label " + c.frameworkText + "\n";
    EXPECT_EQ(Run(c.environment, m_plugin, script, output), 0) << c.environment << "\n" << output;
  }
}

TEST_F(TextsSession, DamagedTextsAreReportedAndTheGoodOnesKept) {
  const std::string plugin = PluginWithTexts();
  // English: one good line, one bad one, one too long, one with another
  // placeholder than the program fills. Russian: a folder.
  std::ofstream(m_folder / "Texts" / "Ferrolan.tsv")
      << "13075\tSpecify the base point\nbroken line\n13043\t" << std::string(9000, 'x')
      << "\n13754\tNC files written: %ls\n";
  fs::create_directory(m_folder / "Texts" / "ru" / "Ferrolan.tsv");

  std::string output;
  EXPECT_EQ(Run("LANG=ru_RU.UTF-8", plugin,
                "new part\ncommand METALL_BY_TWO_POINTS_COMMAND\nexpect prompt Specify the base point\n", output),
            0)
      << output;
  EXPECT_NE(output.find("Ferrolan.tsv:2: expected <id><TAB><text>"), std::string::npos) << output;
  EXPECT_NE(output.find("Ferrolan.tsv:3: line longer than"), std::string::npos) << output;
  EXPECT_NE(output.find("Ferrolan.tsv:4: text 13754: the placeholders %ls are not those of the base text (%i); "
                        "the base text is used"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("ru/Ferrolan.tsv: not a regular file"), std::string::npos) << output;
}

TEST_F(TextsSession, ATextsFileThatGivesNoTextsIsReported) {
  const std::string plugin = PluginWithTexts();
  std::ofstream(m_folder / "Texts" / "Ferrolan.tsv");
  fs::create_symlink("/dev/zero", m_folder / "Texts" / "ru" / "Ferrolan.tsv");

  std::string output;
  EXPECT_EQ(Run("LANG=ru_RU.UTF-8", plugin, "new part\n", output), 0) << output;
  EXPECT_NE(output.find("Texts/Ferrolan.tsv: the file gives no texts"), std::string::npos) << output;
  EXPECT_NE(output.find("ru/Ferrolan.tsv: not a regular file"), std::string::npos) << output;
}

}  // namespace

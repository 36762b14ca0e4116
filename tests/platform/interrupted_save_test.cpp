// The host program killed at random moments while it saves a large model
// over a file, again and again: the file always holds the old document or the
// new one, whole, and the next open removes what the killed save left; the
// next export into a folder removes what killed exports left there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "scratch_folder.h"
#include "test_paths.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

extern char** environ;

namespace {

using test_files::FileBytes;

// A polyline of many points: a record of some megabytes that builds fast.
std::string Polyline(int points, int z) {
  std::string line = "add polyline";
  for (int i = 0; i < points; ++i)
    line += " " + std::to_string(i) + " " + std::to_string(i * 7 % 13) + " " + std::to_string(z);
  return line + "\n";
}

class InterruptedSave : public test_files::ScratchFolderTest {
protected:
  InterruptedSave() : ScratchFolderTest("zk_killed_") {}
  void SetUp() override {
    ScratchFolderTest::SetUp();
    zelkor = test_paths::Zelkor().string();
  }

  fs::path Script(const std::string& name, const std::string& text) const {
    const fs::path path = folder / name;
    std::ofstream(path) << text;
    return path;
  }
  // Starts the host program on a script, its output thrown away.
  pid_t Start(const fs::path& script) const {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = zelkor, path = script.string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
  }
  // The exit status of a run to its end.
  int Run(const fs::path& script) const {
    int status = -1;
    const pid_t pid = Start(script);
    if (pid > 0) ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<fs::path> Temporaries(const fs::path& target) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind(target.filename().string() + ".tmp", 0) == 0)
        found.push_back(entry.path());
    return found;
  }

  std::string zelkor;
};

TEST_F(InterruptedSave, TheFileIsAlwaysTheOldOrTheNewDocumentWhole) {
  const fs::path small = folder / "small.zkd", large = folder / "large.zkd", target = folder / "target.zkd";
  ASSERT_EQ(Run(Script("make.zks", "new part\n" + Polyline(8000, 0) + "save " + small.string() + "\n" +
                                       Polyline(8000, 1) + "save " + large.string() + "\n")),
            0);
  const std::string smallBytes = FileBytes(small), largeBytes = FileBytes(large);
  ASSERT_NE(smallBytes, largeBytes);

  // Each round opens one document and saves it over a file holding the
  // other, three times, and is killed: in even rounds at a random moment of
  // the time a whole round takes, in odd ones at a random moment while a save
  // writes its temporary file (as the host is seen to write it).
  auto saves = [&](const fs::path& from) {
    std::string text = "open " + from.string() + "\n";
    for (int i = 0; i < 3; ++i) text += "save " + target.string() + "\n";
    return text;
  };
  const fs::path intoSmall = Script("into-small.zks", saves(large)), intoLarge = Script("into-large.zks", saves(small));
  fs::copy_file(small, target);
  const auto begun = Clock::now();
  ASSERT_EQ(Run(intoSmall), 0);
  const long whole = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begun).count();
  ASSERT_EQ(FileBytes(target), largeBytes);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> anyMoment(0, whole), withinWriting(0, 20);
  int interrupted = 0;
  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    const bool growing = round % 4 < 2;
    const std::string& before = growing ? smallBytes : largeBytes;
    const std::string& after = growing ? largeBytes : smallBytes;
    fs::copy_file(growing ? small : large, target, fs::copy_options::overwrite_existing);
    const pid_t pid = Start(growing ? intoSmall : intoLarge);
    ASSERT_GT(pid, 0);
    if (round % 2 == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(anyMoment(random)));
    } else {
      while (Temporaries(target).empty() && ::waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::this_thread::sleep_for(std::chrono::milliseconds(withinWriting(random)));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    const std::string now = FileBytes(target);
    ASSERT_TRUE(now == before || now == after) << "round " << round << ": the file holds " << now.size()
                                               << " bytes, neither document";
    if (!Temporaries(target).empty()) ++interrupted;
  }
  RecordProperty("killsWithinASave", interrupted);
  EXPECT_GE(interrupted, 1) << "no kill of " << kRounds << " fell within a save";

  // Opening the file removes what a killed save left beside it.
  const std::string expected = std::to_string(FileBytes(target) == largeBytes ? 2 : 1);
  ASSERT_EQ(Run(Script("open.zks", "open " + target.string() + "\nexpect objects " + expected + "\n")), 0);
  EXPECT_TRUE(Temporaries(target).empty());
}

// An export into a folder first removes the temporary files that killed
// exports left there, whatever file they were writing; those of a process
// that still runs stay.
TEST_F(InterruptedSave, AnExportClearsWhatKilledExportsLeftInItsFolder) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const fs::path left = folder / ("zk_export_" + std::to_string(ended) + "_large.step");
  const fs::path running = folder / ("zk_export_" + std::to_string(::getpid()) + "_other.step");
  std::ofstream(left) << "ISO-10303-21;";
  std::ofstream(running) << "ISO-10303-21;";
  ASSERT_EQ(Run(Script("export.zks", "new part\nadd box 0 0 0 10 20 30 as B\nexport step " +
                                         (folder / "model.step").string() + "\n")),
            0);
  EXPECT_TRUE(fs::exists(folder / "model.step"));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(running));
}

}  // namespace

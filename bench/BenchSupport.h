#pragma once
// What every benchmark here shares: the work and its floor timed in turn in
// each iteration, and the counters that report them per item.
//
// A benchmark runs with UseManualTime(): the time Google Benchmark shows is
// the work alone. The floor (the bare cost of the same data in the layer
// below) runs in the same iteration right after the work, so both see the
// same machine state; the "ratio" counter (work / floor) is what compares
// across machines. The CPU column covers work and floor together.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace bench {

// What a benchmark's times are read from: the wall clock, or the CPU time
// of the calling thread (which a loaded machine disturbs much less: other
// processes' work and the waits for a core stay out).
enum class Clock { Wall, ThreadCpu };

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds that f takes on the clock.
template <class F>
double Seconds(F&& f, Clock clock = Clock::Wall) {
  if (clock == Clock::ThreadCpu) {
    const double start = ThreadCpuSeconds();
    f();
    return ThreadCpuSeconds() - start;
  }
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sums the work and floor times of the iterations of one benchmark and
// reports, per item:
//   item_us   work time of one item, microseconds
//   floor_us  floor time of one item, microseconds
//   ratio     work / floor
//   items/s   items of work per second of work time (the counter
//             "items_per_second" of Google Benchmark, from CPU time, is
//             not used: the CPU time holds the floor too)
class FloorComparison {
public:
  FloorComparison(benchmark::State& state, std::int64_t itemsPerIteration, Clock clock = Clock::Wall)
      : m_state(state), m_items(itemsPerIteration), m_clock(clock) {}

  // One iteration: work first, then its floor.
  template <class Work, class Floor>
  void Iterate(Work&& work, Floor&& floor) {
    IterateInParts(
        1, [&](int) { work(); }, [&](int) { floor(); });
  }

  // One iteration in parts: the work of part p, then its floor, part after
  // part, so that a long iteration's work and floor still see the same
  // machine state.
  template <class Work, class Floor>
  void IterateInParts(int parts, Work&& work, Floor&& floor) {
    double workSeconds = 0.0;
    double floorSeconds = 0.0;
    for (int p = 0; p < parts; ++p) {
      workSeconds += Seconds([&] { work(p); }, m_clock);
      floorSeconds += Seconds([&] { floor(p); }, m_clock);
    }
    Add(workSeconds, floorSeconds);
  }

  // One iteration whose work and floor were timed by the caller (e.g. the
  // CPU time of a process each).
  void Add(double workSeconds, double floorSeconds) {
    m_work += workSeconds;
    m_floor += floorSeconds;
    ++m_iterations;
    m_state.SetIterationTime(workSeconds);
  }

  void Report() const {
    if (m_iterations == 0 || m_items <= 0) return;
    const double items = static_cast<double>(m_iterations) * static_cast<double>(m_items);
    m_state.counters["item_us"] = m_work / items * 1e6;
    m_state.counters["floor_us"] = m_floor / items * 1e6;
    m_state.counters["ratio"] = m_floor > 0 ? m_work / m_floor : 0.0;
    m_state.counters["items/s"] = m_work > 0 ? items / m_work : 0.0;
  }

private:
  benchmark::State& m_state;
  std::int64_t m_items;
  Clock m_clock;
  std::int64_t m_iterations = 0;
  double m_work = 0;
  double m_floor = 0;
};

// What a program run to its end cost: its CPU time (user and system) and
// its peak resident memory, as the system accounts them when it ends.
struct ProcessCost {
  bool succeeded = false;  // started and ended with exit code 0
  double cpuSeconds = 0.0;
  double peakMegabytes = 0.0;
};

// Runs the program (arguments[0], a path or a name on the PATH) with the arguments, its output
// and errors into `log`, and waits for it to end.
inline ProcessCost RunProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // Only calls that are safe between fork and exec.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ProcessCost cost;
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return cost;
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  cost.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  cost.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return cost;
}

// Where the benchmarks write their files: a memory-backed folder when the
// system has one, so that the disk's speed and load stay out of the results;
// else the system's temporary folder.
inline std::filesystem::path ScratchRoot() {
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  if (std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0) return memory;
  return std::filesystem::temp_directory_path();
}

// A fresh folder under ScratchRoot(), removed with its contents when the
// object goes.
class TempFolder {
public:
  explicit TempFolder(const std::string& name)
      : m_path(ScratchRoot() / ("ferrolan_bench_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

private:
  std::filesystem::path m_path;
};

}  // namespace bench

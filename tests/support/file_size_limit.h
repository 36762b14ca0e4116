#pragma once
// A full disk stood for by a limit on the size of a file, for the time the
// object lives: writes beyond it fail with EFBIG ("File too large"), the
// signal they raise ignored. Programs the test starts meanwhile inherit both.
#include <sys/resource.h>

#include <csignal>

namespace test_files {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldSignal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_old{};
  void (*m_oldSignal)(int) = nullptr;
};

}  // namespace test_files

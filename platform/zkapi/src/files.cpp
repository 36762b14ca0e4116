// Reading files from outside the program.
#include "zkapi/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zkapi {
namespace {

std::string SizeText(std::uintmax_t bytes) {
  constexpr std::uintmax_t kMB = 1u << 20;
  if (bytes >= kMB && bytes % kMB == 0) return std::to_string(bytes / kMB) + " MB";
  return std::to_string(bytes) + " bytes";
}

std::string TooLarge(std::uintmax_t maxBytes) { return "it is larger than " + SizeText(maxBytes); }

// The reason a file of this status is not read; empty for a regular file
// within the limit.
std::string Refusal(const struct stat& st, std::uintmax_t maxBytes) {
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
  if (!S_ISREG(st.st_mode)) return "it is not a regular file";
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return TooLarge(maxBytes);
  return {};
}

std::string Failure(const char* what) { return what + std::string(": ") + std::strerror(errno); }

// A descriptor that closes itself.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string CheckOutsideFile(const std::string& path, std::uintmax_t maxBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "no such file" : Failure("cannot be read");
  return Refusal(st, maxBytes);
}

bool ReadOutsideFile(const std::string& path, std::uintmax_t maxBytes, std::string& content, std::string& error) {
  content.clear();
  // Opened without waiting, so that a pipe or a device does not block before
  // the status below refuses it.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) {
    error = errno == ENOENT ? "no such file" : Failure("cannot be opened");
    return false;
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    error = Failure("cannot be read");
    return false;
  }
  if (error = Refusal(st, maxBytes); !error.empty()) return false;
  // The file may grow while it is read: one byte more than the limit is
  // asked for to see that.
  const std::uintmax_t wanted = std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), maxBytes) + 1;
  content.resize(static_cast<std::size_t>(wanted));
  std::size_t used = 0;
  while (used < content.size()) {
    const ssize_t n = ::read(file.fd, content.data() + used, content.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Failure("cannot be read");
      content.clear();
      return false;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (used == content.size() && used <= maxBytes) content.resize(std::min<std::uintmax_t>(used * 2, maxBytes + 1));
  }
  if (used > maxBytes) {
    error = TooLarge(maxBytes);
    content.clear();
    return false;
  }
  content.resize(used);
  error.clear();
  return true;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace zkapi

// Writing the program's files, whole or not at all.
#include "zkapi/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "zkapi/leftovers.h"

namespace fs = std::filesystem;

namespace zkapi {
namespace {

std::string WriteFailure(const char* what) { return what + std::string(": ") + std::strerror(errno); }

// A writer that reports only that it failed leaves the system's reason in
// errno; those of a full disk, a size limit or a broken device are given
// (the reasons of a path that cannot be written came when the temporary
// file was made).
std::string WithSystemReason(std::string why, int error) {
  if (error != ENOSPC && error != EDQUOT && error != EFBIG && error != EIO) return why;
  const std::string reason = std::strerror(error);
  if (why.find(reason) == std::string::npos) why += ": " + reason;
  return why;
}

// Flushes the file to the disk, with the permissions given (none: as made).
std::string MakeLasting(const std::string& file, const struct stat* replaced) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
  std::string why;
  if (fd < 0 || (replaced && ::fchmod(fd, replaced->st_mode & 07777) != 0) || ::fsync(fd) != 0)
    why = WriteFailure("cannot write");
  if (fd >= 0) ::close(fd);
  return why;
}

// The rename itself is made lasting with the folder.
void FlushFolder(const std::string& target) {
  const fs::path folder = fs::path(target).has_parent_path() ? fs::path(target).parent_path() : fs::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

std::string WriteTarget(const std::string& path, std::string& why) {
  if (path.empty()) return why = "no file name given", std::string();
  std::error_code ec;
  std::string target = path;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    target = fs::canonical(path, ec).string();
    if (ec) return why = "the link leads to no file", std::string();
  }
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    why = std::string("it is ") + (S_ISDIR(existing.st_mode) ? "a folder" : "not a regular file") +
          "; it is left as it is";
    return {};
  }
  return target;
}

void RemoveLeftWriteTemporaries(const std::string& target) {
  const fs::path file(target);
  RemoveLeftovers(file.has_parent_path() ? file.parent_path() : fs::path("."),
                  {file.filename().string() + kWriteTemporaryMark, '\0', false, true});
}

std::string WriteFileWhole(const std::string& path, const FileWriter& write) {
  std::string why;
  const std::string target = WriteTarget(path, why);
  if (target.empty()) return why;
  struct stat existing {};
  const bool replaces = ::stat(target.c_str(), &existing) == 0;
  RemoveLeftWriteTemporaries(target);
  const std::string temp = target + kWriteTemporaryMark + std::to_string(::getpid());
  const int made = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (made < 0) return WriteFailure("cannot make a temporary file");
  ::close(made);
  errno = 0;
  why = write(temp);
  if (!why.empty()) why = WithSystemReason(why, errno);
  if (why.empty()) why = MakeLasting(temp, replaces ? &existing : nullptr);
  if (why.empty() && std::rename(temp.c_str(), target.c_str()) != 0) why = WriteFailure("cannot replace the file");
  if (!why.empty()) {
    std::remove(temp.c_str());
    return why;
  }
  FlushFolder(target);
  return {};
}

std::string WriteFileWhole(const std::string& path, const std::string& bytes) {
  return WriteFileWhole(path, [&](const std::string& temporary) -> std::string {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return WriteFailure("cannot write");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string why = WriteFailure("cannot write");
        ::close(fd);
        return why;
      }
      done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 ? std::string() : WriteFailure("cannot write");
  });
}

}  // namespace zkapi

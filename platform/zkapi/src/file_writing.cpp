// Writing the program's files, whole or not at all.
#include "zkapi/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "zkapi/framework_texts.h"
#include "zkapi/leftovers.h"

namespace fs = std::filesystem;

namespace zkapi {
namespace {

// The file layer's own words, framework texts read in the session's
// language; the system's reason stays as the C library words it.
constexpr int kCannotWriteText = 31541;
constexpr int kNoTemporaryText = 31542;
constexpr int kCannotReplaceText = 31543;
constexpr int kNoNameText = 31544;
constexpr int kDanglingLinkText = 31545;
constexpr int kFolderLeftText = 31546;
constexpr int kNotRegularLeftText = 31547;
constexpr int kNewNotRemovedText = 31548;  // the file, the system's reason
constexpr int kOlderNotBackText = 31549;  // the file, the system's reason, the file kept
constexpr int kCannotWriteFileText = 31550;  // the file, why

// The words of text with the system's reason errno holds.
std::string WriteFailure(int text) {
  const std::string reason = std::strerror(errno);
  return zkhost::SessionText(text) + ": " + reason;
}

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
    why = WriteFailure(kCannotWriteText);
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
  if (path.empty()) return why = zkhost::SessionText(kNoNameText), std::string();
  std::error_code ec;
  std::string target = path;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    target = fs::canonical(path, ec).string();
    if (ec) return why = zkhost::SessionText(kDanglingLinkText), std::string();
  }
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    why = zkhost::SessionText(S_ISDIR(existing.st_mode) ? kFolderLeftText : kNotRegularLeftText);
    return {};
  }
  return target;
}

void RemoveLeftWriteTemporaries(const std::string& target) {
  const fs::path file(target);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  for (const char* mark : {kWriteTemporaryMark, kWriteKeptMark})
    RemoveLeftovers(folder, {file.filename().string() + mark, '\0', false, true});
}

namespace {

// A file of a write on its way: the file it replaces, its temporary file
// (empty once renamed or removed) and the replaced file kept aside until the
// whole set is in place (empty: none kept).
struct PendingFile {
  std::string target;
  std::string temporary;
  std::string kept;
  bool replaces = false;
  struct stat replaced {};
};

// Writes the temporary file of path, flushed and with the permissions of the
// file it replaces; answers why it could not (and leaves no temporary file).
std::string WriteTemporary(const std::string& path, const FileWriter& write, PendingFile& file) {
  std::string why;
  file.target = WriteTarget(path, why);
  if (file.target.empty()) return why;
  file.replaces = ::stat(file.target.c_str(), &file.replaced) == 0;
  RemoveLeftWriteTemporaries(file.target);
  const std::string temporary = file.target + kWriteTemporaryMark + std::to_string(::getpid());
  const int made = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (made < 0) return WriteFailure(kNoTemporaryText);
  ::close(made);
  file.temporary = temporary;
  errno = 0;
  why = write(temporary);
  if (!why.empty()) why = WithSystemReason(why, errno);
  if (why.empty()) why = MakeLasting(temporary, file.replaces ? &file.replaced : nullptr);
  return why;
}

// Keeps the file the target holds beside it, as TARGET.oldPID: a second link
// to it, or a copy where the file cannot be linked (a file system without
// links, a file that may not be changed). False, with errno, when neither
// can be made.
bool KeepAside(PendingFile& file) {
  const std::string kept = file.target + kWriteKeptMark + std::to_string(::getpid());
  if (::link(file.target.c_str(), kept.c_str()) != 0) {
    const int linkError = errno;
    std::error_code ec;
    if (!fs::copy_file(file.target, kept, ec)) {
      fs::remove(kept, ec);
      errno = linkError;
      return false;
    }
  }
  file.kept = kept;
  return true;
}

// Renames the temporary file over the target; the file it replaces is first
// kept aside when it may have to be put back.
std::string Replace(PendingFile& file, bool keep) {
  if (keep && file.replaces && !KeepAside(file)) {
    // A folder may have taken the file's place since the write began.
    const std::string failure = WriteFailure(kCannotReplaceText);
    std::string why;
    return WriteTarget(file.target, why).empty() ? why : failure;
  }
  if (std::rename(file.temporary.c_str(), file.target.c_str()) != 0) return WriteFailure(kCannotReplaceText);
  file.temporary.clear();
  FlushFolder(file.target);
  return {};
}

// Undoes the replacement of a file of a set that could not be written whole:
// the kept file goes back in place, a file that was new goes. Answers what
// could not be undone (empty: all).
std::string PutBack(const PendingFile& file) {
  if (!file.temporary.empty()) {
    if (!file.kept.empty()) std::remove(file.kept.c_str());
    return {};
  }
  const bool undone = file.kept.empty() ? std::remove(file.target.c_str()) == 0
                                        : std::rename(file.kept.c_str(), file.target.c_str()) == 0;
  if (!undone)
    return "; " + (file.kept.empty()
                       ? zkhost::SessionText(kNewNotRemovedText, {file.target, std::strerror(errno)})
                       : zkhost::SessionText(kOlderNotBackText, {file.target, std::strerror(errno), file.kept}));
  FlushFolder(file.target);
  return {};
}

}  // namespace

std::string WriteFilesWhole(const std::vector<FileToWrite>& files, std::size_t* failed) {
  std::vector<PendingFile> pending(files.size());
  std::string why;
  std::size_t at = 0;
  for (; at < files.size() && why.empty(); ++at) why = WriteTemporary(files[at].path, files[at].write, pending[at]);
  for (std::size_t i = 0; i < files.size() && why.empty(); ++i) {
    // The last file needs nothing kept: once it is in place, all are.
    if (why = Replace(pending[i], i + 1 < files.size()); why.empty()) continue;
    at = i + 1;
    for (std::size_t done = 0; done <= i; ++done) why += PutBack(pending[done]);
  }
  if (why.empty()) {
    for (const PendingFile& file : pending)
      if (!file.kept.empty()) std::remove(file.kept.c_str());
    return why;
  }
  for (const PendingFile& file : pending)
    if (!file.temporary.empty()) std::remove(file.temporary.c_str());
  if (failed) *failed = at - 1;
  return why;
}

std::string WriterFailure() { return zkhost::SessionText(kCannotWriteText); }

std::string CannotWrite(const std::string& path, const std::string& why) {
  return zkhost::SessionText(kCannotWriteFileText, {path, why});
}

std::string WriteFileWhole(const std::string& path, const FileWriter& write) {
  return WriteFilesWhole({{path, write}});
}

FileWriter BytesWriter(const std::string& bytes) {
  return [&bytes](const std::string& temporary) -> std::string {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return WriteFailure(kCannotWriteText);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string why = WriteFailure(kCannotWriteText);
        ::close(fd);
        return why;
      }
      done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 ? std::string() : WriteFailure(kCannotWriteText);
  };
}

std::string WriteFileWhole(const std::string& path, const std::string& bytes) {
  return WriteFileWhole(path, BytesWriter(bytes));
}

}  // namespace zkapi

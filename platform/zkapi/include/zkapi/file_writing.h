#pragma once
// Every file the program writes (documents, pictures, exports, NC files,
// drawings, specifications, libraries) is written by one rule:
// - a path that is a link is followed to its file: the file is replaced and
//   the link stays a link; a link that leads to no file is refused;
// - anything at the path that is not a regular file (a folder, a device
//   such as /dev/null, a pipe) is refused and left as it is;
// - the new file is written beside the one it replaces as TARGET.tmpPID
//   (the process number in the name), flushed to the disk, given the
//   permissions of the file it replaces and renamed over it, and the folder
//   is flushed: whatever stops the program, the path holds the old file or
//   the new one, whole. Such files of ended processes beside the target go
//   first.
// Files that make one output together (a drawing's SVG, PDF and DXF) are
// written as one: all are written and flushed first, and only then renamed,
// each file replaced first kept aside as TARGET.oldPID (a second link to it,
// a copy where it cannot be linked) until the last is in place; when one
// cannot be replaced, those replaced get their older files back.
// Reasons carry the system's own ("No space left on device"); their own words
// are the framework's texts in the session's language.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zkapi {

// The file a write of path replaces: path itself, or the file the link at
// path leads to. Empty, with the reason in why, when the path cannot be
// written ("no file name given", "the link leads to no file", "it is a
// folder; it is left as it is", "it is not a regular file; it is left as it
// is").
std::string WriteTarget(const std::string& path, std::string& why);

// Writes the temporary file at the path it is given; answers why it could
// not (empty: written).
using FileWriter = std::function<std::string(const std::string& temporary)>;

// Writes the file at path by the rule above; answers why it could not
// (empty: written). Nothing at the path changes when it could not.
std::string WriteFileWhole(const std::string& path, const FileWriter& write);
// The bytes as the whole file.
std::string WriteFileWhole(const std::string& path, const std::string& bytes);

// The reason of a writer that failed without giving one ("cannot write").
std::string WriterFailure();
// Why the file at path was not written, as shown: "cannot write PATH: WHY".
std::string CannotWrite(const std::string& path, const std::string& why);

// A writer of the bytes into the temporary file (the bytes must outlive it).
FileWriter BytesWriter(const std::string& bytes);

// One file of a set written as one output.
struct FileToWrite {
  std::string path;
  FileWriter write;
};
// Writes the files by the rule above as one output: every temporary file is
// written and flushed before the first is renamed into place. Answers why
// one could not be written (empty: all written) and which, in 'failed'; then
// no path has changed: a file that cannot be replaced after others were
// (one that may not be changed) has them put back as they were. Only what
// cannot be put back (the folder changed under the write) is named in the
// reason, its older file left as TARGET.oldPID.
std::string WriteFilesWhole(const std::vector<FileToWrite>& files, std::size_t* failed = nullptr);

// The temporary-file mark of the rule ("NAME.tmpPID"), that of a replaced
// file kept aside ("NAME.oldPID"), and the removal of such files beside
// target whose process has ended.
inline constexpr const char* kWriteTemporaryMark = ".tmp";
inline constexpr const char* kWriteKeptMark = ".old";
void RemoveLeftWriteTemporaries(const std::string& target);

}  // namespace zkapi

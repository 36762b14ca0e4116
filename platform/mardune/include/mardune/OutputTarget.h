#pragma once
// What a command that writes output files finds at a file's path before it
// writes: each such file starts with a head naming the path it was written
// to, so that a later run replaces a file of its own and leaves any other
// file of the name alone (the user's own, or one copied from elsewhere).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace output {

enum class Target {
  Free,     // nothing there
  OwnFile,  // a regular file that starts with the head the writer gives it at that path
  Other,    // any other file, a folder, a link or a device: left alone
  TooLong,  // a name the file system takes no file by
};

// The path as its bytes (UTF-8 as the program makes its paths).
Target InspectTarget(const std::filesystem::path& path, const std::string& head);

// A file to write and the head it will start with.
using HeadedFile = std::pair<std::filesystem::path, std::string>;

// Whether the files of one output may be written: false when a path holds
// anything but a file written there before with that head (error names the
// first such path); 'replaced' gets the paths of the files that will be
// replaced.
bool MayReplace(const std::vector<HeadedFile>& files, std::vector<std::filesystem::path>& replaced,
                std::string& error);

}  // namespace output

#pragma once
// What every fuzz harness shares: a host application given to the framework
// once per process, and a private folder where an input becomes the file a
// reader opens.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"
#include "zkapi/leftovers.h"

namespace fuzz {

// The host application the readers report their errors to. Its journal is
// cleared for every input so that it does not grow over a long run.
inline zkhost::HostApplication& Host() {
  static zkapi::SmartPtr<zkhost::HostApplication> app = [] {
    auto made = zkapi::MakeObject<zkhost::HostApplication>();
    ZelkorAppl::SetZelkor(*made);
    return made;
  }();
  app->GetJournal().Clear();
  return *app;
}

// Removes the work folder when the run ends; a run stopped by a finding or
// a kill leaves it to the next run's start.
inline void RemoveWorkFolder();

// A folder of this process under the system's temporary folder. Folders of
// runs that have ended are cleared first.
inline const std::filesystem::path& WorkFolder() {
  static const std::filesystem::path folder = [] {
    constexpr const char* kPrefix = "ferrolan-fuzz-";
    const auto temp = std::filesystem::temp_directory_path();
    zkapi::RemoveLeftovers(temp, {kPrefix, '\0', true, true});
    auto path = temp / (kPrefix + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  // Registered after the folder's path is made, so that it runs before the
  // path is destroyed.
  [[maybe_unused]] static const bool removedAtExit = std::atexit(RemoveWorkFolder) == 0;
  return folder;
}

inline void RemoveWorkFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(WorkFolder(), ignored);
}

// Writes the input as the file name in the work folder and gives its path.
inline std::filesystem::path WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const auto path = WorkFolder() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops the run: a property every input must keep was broken.
[[noreturn]] inline void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace fuzz

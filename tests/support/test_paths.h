#pragma once
// Where the tests find what they run against: the plug-in, the host program
// and the fixtures. CTest names them in the environment; a test program run
// by hand from the build folder falls back to the places of its own build.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_paths {

inline std::string FromEnvironment(const char* name, const char* built) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string(built);
}

// The built plug-in, libFerrolan.so, with its data staged beside it.
inline std::filesystem::path Plugin() { return FromEnvironment("FERROLAN_PLUGIN", FERROLAN_BUILT_PLUGIN); }
inline std::filesystem::path PluginDir() { return Plugin().parent_path(); }
// The host program zelkor.
inline std::filesystem::path Zelkor() { return FromEnvironment("FERROLAN_ZELKOR", FERROLAN_BUILT_ZELKOR); }
// tests/fixtures of the sources.
inline std::filesystem::path TestData() { return FromEnvironment("FERROLAN_TEST_DATA", FERROLAN_SOURCE_TEST_DATA); }

}  // namespace test_paths

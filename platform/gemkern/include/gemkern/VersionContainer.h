#pragma once
// Version numbers that travel with kernel data streams.
//
// Index 0 is the math (format) version of the kernel, index 1 the version of
// the application that writes; further indices are free for applications.
// The process has one default container that new buffers and streams copy.

#include <gemkern/Tolerance.h>

#include <cstddef>
#include <cstdint>
#include <vector>

using VERSION = std::uint32_t;

// A math version of the old format with 16-bit counts and flags.
inline bool IsVersion16bit(VERSION mathVersion) { return mathVersion < Math::FirstVersion32bit; }

class VersionContainer {
public:
  static constexpr std::size_t MathIndex = 0;
  static constexpr std::size_t AppIndex = 1;
  // More versions than this are refused (and are not read from a stream).
  static constexpr std::size_t MaxCount = 64;
  // The application version of a container made here.
  static constexpr VERSION CurrentAppVersion = 30;

  // Math version Math::DefaultMathVersion, application version CurrentAppVersion.
  VersionContainer() : m_versions{Math::DefaultMathVersion, CurrentAppVersion} {}
  VersionContainer(VERSION mathVersion, VERSION appVersion) : m_versions{mathVersion, appVersion} {}

  // A copy of the process default; changed with SetDefaultVersion.
  static VersionContainer defaultVersionContainer();
  static void SetDefaultVersion(const VersionContainer& versions);

  std::size_t Count() const { return m_versions.size(); }
  // 0 for an index the container does not hold.
  VERSION GetVersion(std::size_t index) const { return index < m_versions.size() ? m_versions[index] : 0; }
  // Grows the container up to the index (new entries 0); false at MaxCount and above.
  bool SetVersion(std::size_t index, VERSION value);

  VERSION MathVersion() const { return GetVersion(MathIndex); }
  VERSION AppVersion() const { return GetVersion(AppIndex); }
  const std::vector<VERSION>& GetVersions() const { return m_versions; }

  bool operator==(const VersionContainer&) const = default;

private:
  std::vector<VERSION> m_versions;
};

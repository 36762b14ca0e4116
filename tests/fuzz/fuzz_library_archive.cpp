// Standard-solution libraries from other users, read whole: any file given
// as a library is listed, and its first entries are read out and opened as
// solutions, or refused with a reason. A parameter table written back into
// an entry leaves a library that lists the same entries. No copy of an
// entry is left in the temporary folder.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "mardune/SolutionLibrary.h"
#include "standard_solutions/StdSolutionLibrary.h"

namespace {

constexpr std::size_t kMaxEntriesRead = 8;

// Whether a copy of an entry is in the work folder, the temporary folder of
// this harness.
bool CopyLeft() {
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::WorkFolder()))
    if (entry.path().filename().string().rfind("zk_document_", 0) == 0) return true;
  return false;
}

std::vector<std::wstring> Names(const std::wstring& library) {
  std::vector<ZelkorAppl::LibraryEntry> entries;
  std::vector<std::wstring> names;
  if (ZelkorAppl::ListLibrary(library, entries))
    for (const auto& entry : entries) names.push_back(entry.path);
  return names;
}

// Reads the entry out as the apply command does; its table when it opens.
std::optional<KnotParamTable> ReadEntry(const std::wstring& library, const std::wstring& entry) {
  ExtractedSolution solution;
  std::wstring error;
  if (!solution.Extract(library, entry, &error)) {
    if (error.empty()) fuzz::Broken("a refused entry gives no reason");
    return std::nullopt;
  }
  if (ReadSolutionType(solution.Document()) && UnknownSolutionType(solution.Document()))
    fuzz::Broken("an entry holds a solution type and a damaged one");
  KnotParamTable table;
  ReadKnotParamsData(solution.Document(), table);
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  // Copies of entries are made in the work folder, where they can be seen.
  static const bool ownTemp = ::setenv("TMPDIR", fuzz::WorkFolder().c_str(), 1) == 0;
  if (!ownTemp) fuzz::Broken("the temporary folder cannot be set");
  const std::wstring library = fuzz::WriteInput("input.zla", data, size).wstring();
  std::vector<ZelkorAppl::LibraryEntry> entries;
  std::wstring error;
  if (!ZelkorAppl::ListLibrary(library, entries, &error)) {
    if (error.empty()) fuzz::Broken("a refused library gives no reason");
    return 0;
  }
  IsSolutionNameUnique(library, L"name");
  bool rewritten = false;
  for (std::size_t i = 0; i < entries.size() && i < kMaxEntriesRead; ++i) {
    const std::optional<KnotParamTable> table = ReadEntry(library, entries[i].path);
    if (!table || rewritten) continue;
    const std::vector<std::wstring> before = Names(library);
    rewritten = RewriteStandartSolutionParamTable(library, entries[i].path, *table);
    if (Names(library) != before) fuzz::Broken("a table written back changed the entries");
  }
  if (CopyLeft()) fuzz::Broken("a copy of an entry was left");
  return 0;
}

// Session verbs of the standard-solution library as the host's library
// manager shows it: a new empty library, its entries, and checks of them.
#include <filesystem>
#include <string>
#include <vector>

#include "mardune/SolutionLibrary.h"
#include "session.h"

namespace zkhost {
namespace {

const VerbGroup group(47, "Standard-solution libraries");

std::vector<ZelkorAppl::LibraryEntry> EntriesOf(const std::string& file) {
  std::vector<ZelkorAppl::LibraryEntry> entries;
  std::wstring error;
  if (!ZelkorAppl::ListLibrary(FromUtf8(file), entries, &error)) throw ScriptError(ToUtf8(error));
  return entries;
}

// A file of that name is replaced, as a save replaces one; anything else
// there (a folder, a device) is refused.
const VerbRegistrar libraryNew("library new", "library new FILE", [](Session&, const Words& args) {
  if (args.size() != 1) throw ScriptError("usage: library new FILE");
  std::wstring error;
  if (!ZelkorAppl::CreateLibrary(FromUtf8(args[0]), &error, true)) throw ScriptError(ToUtf8(error));
});

// One line per entry: its full name, then its description in quotes.
const VerbRegistrar libraryList("library list", "library list FILE", [](Session& s, const Words& args) {
  if (args.size() != 1) throw ScriptError("usage: library list FILE");
  for (const auto& entry : EntriesOf(args[0]))
    s.Out() << ToUtf8(entry.path) << " \"" << ToUtf8(entry.description) << "\"\n";
});

const VerbRegistrar expectLibrary(
    "expect library", "expect library FILE entries N | expect library FILE entry NAME [DESCRIPTION]",
    [](Session&, const Words& args) {
      if (args.size() == 3 && args[1] == "entries") {
        const auto count = EntriesOf(args[0]).size();
        if (count != static_cast<std::size_t>(ParseInt(args[2])))
          throw ScriptError("the library holds " + std::to_string(count) + " entries");
        return;
      }
      if ((args.size() != 3 && args.size() != 4) || args[1] != "entry")
        throw ScriptError("usage: expect library FILE entries N | expect library FILE entry NAME [DESCRIPTION]");
      // An entry is named by its full name or by its file name alone.
      const std::wstring name = FromUtf8(args[2]);
      for (const auto& entry : EntriesOf(args[0])) {
        if (entry.path != name && entry.fileName != name) continue;
        if (args.size() == 4 && entry.description != FromUtf8(args[3]))
          throw ScriptError("the description of " + args[2] + " is \"" + ToUtf8(entry.description) + "\"");
        return;
      }
      throw ScriptError("the library holds no entry " + args[2]);
    });

}  // namespace
}  // namespace zkhost

// Session verbs of the host itself: documents, commands, the journal.
#include <algorithm>
#include <iostream>

#include "session.h"

namespace zkhost {
namespace {

// Each constant below is a static object whose constructor adds its verb to VerbTable during
// static initialization, so defining one is all it takes to register a verb. The group and the
// verbs are matched by source file: __builtin_FILE() as a default argument gives the path of the
// file that makes the call, here this one. The handlers run later, when a script line starts with
// the verb's name, and refuse a line by throwing ScriptError.
const VerbGroup group(10, "Documents, commands and the journal");

// Counts only the words after the verb's name, and the count must match exactly: "save" alone
// gives 0 where 1 is wanted, so the line fails with the usage text.
void NeedArgs(const Words& args, size_t count, const char* usage) {
  if (args.size() != count) throw ScriptError(std::string("usage: ") + usage);
}

const VerbRegistrar newPart("new part", "new part", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "new part");
  s.App().NewDocument(zkDocumentPart);
});

const VerbRegistrar newDrawing("new drawing", "new drawing", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "new drawing");
  s.App().NewDocument(zkDocumentDrawing);
});

const VerbRegistrar closeDoc("close", "close", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "close");
  auto doc = s.App().GetActiveHostDocument();
  if (!doc) throw ScriptError("no active document");
  s.App().CloseDocument(doc);
});

const VerbRegistrar save("save", "save FILE", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "save FILE");
  auto doc = s.App().GetActiveHostDocument();
  if (!doc) throw ScriptError("no active document to save");
  auto result = SaveDocument(*doc, args[0]);
  // A failed save comes back as a result, not as an exception; without this throw the script would
  // go on as if the file had been written.
  if (!result.ok) throw ScriptError(result.error);
});

const VerbRegistrar open("open", "open FILE", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "open FILE");
  auto result = s.App().OpenDocument(args[0]);
  if (!result.ok) throw ScriptError(result.error);
});

const VerbRegistrar language("language", "language en|ru", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "language en|ru");
  // Checked before SetLanguage, so a refused language leaves the current one and the plug-in's
  // texts as they were.
  if (args[0] != "en" && args[0] != "ru") throw ScriptError("the host has no texts in language '" + args[0] + "'");
  s.SetLanguage(FromUtf8(args[0]));
});

const VerbRegistrar command("command", "command NAME|ID", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "command NAME|ID");
  s.RunCommand(args[0]);
});

// The command is given by number only, through ParseInt, while "command" also takes a registered
// name.
const VerbRegistrar libraryCommand("library command", "library command LIBRARY ID", [](Session& s, const Words& args) {
  NeedArgs(args, 2, "library command LIBRARY ID");
  s.RunOtherLibraryCommand(args[0], ParseInt(args[1]));
});

const VerbRegistrar journal("journal", "journal", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "journal");
  for (const auto& e : s.App().GetJournal().Entries()) s.Out() << ToUtf8(FormatJournalEntry(e)) << "\n";
});

// Shares its first word with "journal"; the table picks the longest matching name, so "journal
// clear" comes here and not to "journal" with an argument.
const VerbRegistrar clearJournal("journal clear", "journal clear", [](Session& s, const Words&) {
  s.App().GetJournal().Clear();
});

const VerbRegistrar expectJournal("expect journal", "expect journal TEXT", [](Session& s, const Words& args) {
  // An empty text would be found in any entry, so the check would pass on whatever the journal
  // holds.
  if (args.empty()) throw ScriptError("usage: expect journal TEXT");
  // The words are joined and sought as one piece, letter case included, within a single formatted
  // entry; a text spread over two entries does not match.
  const std::wstring wanted = FromUtf8(JoinWords(args));
  for (const auto& e : s.App().GetJournal().Entries())
    if (FormatJournalEntry(e).find(wanted) != std::wstring::npos) return;
  throw ScriptError("the journal has no entry with '" + JoinWords(args) + "'");
});

// The reverse of "expect journal": an empty journal passes, and the first entry that holds the
// text fails the line and is quoted whole.
const VerbRegistrar expectNoJournal("expect no journal", "expect no journal TEXT", [](Session& s, const Words& args) {
  if (args.empty()) throw ScriptError("usage: expect no journal TEXT");
  const std::wstring unwanted = FromUtf8(JoinWords(args));
  for (const auto& e : s.App().GetJournal().Entries())
    if (FormatJournalEntry(e).find(unwanted) != std::wstring::npos)
      throw ScriptError("the journal has '" + ToUtf8(FormatJournalEntry(e)) + "'");
});

// An empty kind counts every registration, "command" the commands, and any other word the
// resources, so callers must check the word first.
size_t CountRegistrations(Session& s, const std::string& kind) {
  // Must come before the lookup, whose result is dereferenced at once.
  if (!s.Plugin().loaded) throw ScriptError("no plug-in is loaded");
  const auto& regs = s.App().FindLibrary(s.Plugin().name)->GetModule()->Registrations();
  if (kind.empty()) return regs.size();
  const auto want = kind == "command" ? Registration::Command : Registration::Resource;
  return static_cast<size_t>(std::count_if(regs.begin(), regs.end(), [&](const auto& r) { return r.kind == want; }));
}

const VerbRegistrar expectRegistered(
    "expect registered", "expect registered [command|resource] N", [](Session& s, const Words& args) {
      // With two words the first must be a kind; a single word is taken as the number. "expect
      // registered command 12" compares 12 with the commands alone, "expect registered 12" with
      // all registrations.
      if (args.empty() || args.size() > 2 || (args.size() == 2 && args[0] != "command" && args[0] != "resource"))
        throw ScriptError("usage: expect registered [command|resource] N");
      const size_t want = static_cast<size_t>(ParseInt(args.back()));
      const size_t got = CountRegistrations(s, args.size() == 2 ? args[0] : "");
      if (got != want)
        throw ScriptError("expected " + std::to_string(want) + " registrations, the plug-in made " + std::to_string(got));
    });

const VerbRegistrar registrations("registrations", "registrations", [](Session& s, const Words&) {
  // The values go into the host's text by position: total, commands, resources.
  s.Out() << s.Say(HostText::Registrations,
                   {std::to_string(CountRegistrations(s, "")), std::to_string(CountRegistrations(s, "command")),
                    std::to_string(CountRegistrations(s, "resource"))})
          << "\n";
});

const VerbRegistrar echo("echo", "echo TEXT", [](Session& s, const Words& args) { s.Out() << JoinWords(args) << "\n"; });

const VerbRegistrar help("help", "help", [](Session& s, const Words&) {
  for (const auto& lines : VerbTable::Instance().Groups()) {
    s.Out() << lines.title << ":\n";
    for (const Verb* verb : lines.verbs) s.Out() << "  " << verb->usage << "\n";
  }
});

// Ends the session: no line after it runs, in this script or the next.
void Quit(Session& s, const Words& args, const char* usage) {
  NeedArgs(args, 0, usage);
  // Only sets a flag, so the handler returns normally and the quitting line itself does not count
  // as failed.
  s.Quit();
}

const VerbRegistrar quit("quit", "quit", [](Session& s, const Words& args) { Quit(s, args, "quit"); });
const VerbRegistrar exitLine("exit", "exit", [](Session& s, const Words& args) { Quit(s, args, "exit"); });

const VerbRegistrar strict("strict", "strict on|off", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "strict on|off");
  if (args[0] != "on" && args[0] != "off") throw ScriptError("usage: strict on|off");
  // Only "on" and "off" get this far, so a false comparison means "off".
  s.SetStrict(args[0] == "on");
});

}  // namespace
}  // namespace zkhost

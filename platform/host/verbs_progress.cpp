// Session verbs of the progress bar: whether its line is shown, and what it
// showed last.
#include "session.h"
#include "zkapi/progress.h"

namespace zkhost {
namespace {

const VerbGroup group(40, "The progress line");

const VerbRegistrar progress("progress", "progress on|off", [](Session& s, const Words& args) {
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) throw ScriptError("usage: progress on|off");
  s.Progress().SetShown(args[0] == "on");
});

// "expect progress STEP/STEPS": the last report of the bar (running or ended).
const VerbRegistrar expectProgress(
    "expect progress", "expect progress STEP/STEPS", [](Session&, const Words& args) {
      const std::size_t slash = args.size() == 1 ? args[0].find('/') : std::string::npos;
      if (slash == std::string::npos) throw ScriptError("usage: expect progress STEP/STEPS");
      const int step = ParseInt(args[0].substr(0, slash)), steps = ParseInt(args[0].substr(slash + 1));
      const zkapi::ProgressReport& last = zkProgressBar::Instance().LastReport();
      if (last.step != step || last.steps != steps)
        throw ScriptError("expected progress " + args[0] + ", the bar showed " + std::to_string(last.step) + "/" +
                          std::to_string(last.steps));
    });

}  // namespace
}  // namespace zkhost

// Session verbs of the host's sketch sub-process: a running command asks the
// host to let the user draw a sketch (closed loops of lines and arcs on a
// plane); the user draws its segments in the plane's own coordinates and
// confirms or cancels it.
//
//   sketch line X1 Y1 X2 Y2
//   sketch arc X1 Y1 X2 Y2 X3 Y3    (from the first point through the second to the third)
//   sketch circle X Y R             (a whole circle: a loop of its own)
//   sketch ok | sketch cancel
//   expect sketch running|none
//   expect sketch refused line|arc|circle|ok ...   (the host refuses that step)
#include "session.h"

namespace zkhost {
namespace {

const VerbGroup group(35, "Drawing a sketch for a running command");

constexpr const char* kUsage =
    "sketch line X1 Y1 X2 Y2 | sketch arc X1 Y1 X2 Y2 X3 Y3 | sketch circle X Y R | sketch ok | sketch cancel";

MbCartPoint PointAt(const Words& args, size_t from) {
  return MbCartPoint(ParseDouble(args[from]), ParseDouble(args[from + 1]));
}

// One step of the sketch: the kind of step first, then its numbers.
ActionResult SketchStep(Session& s, const Words& args) {
  const std::string kind = args.empty() ? std::string() : args[0];
  zkapi::SketchSegment segment;
  if (kind == "line" && args.size() == 5) {
    segment.p1 = PointAt(args, 1);
    segment.p2 = PointAt(args, 3);
  } else if (kind == "arc" && args.size() == 7) {
    segment.kind = zkapi::SketchSegment::Arc;
    segment.p1 = PointAt(args, 1);
    segment.p2 = PointAt(args, 3);
    segment.p3 = PointAt(args, 5);
  } else if (kind == "circle" && args.size() == 4) {
    segment.kind = zkapi::SketchSegment::Circle;
    segment.p1 = PointAt(args, 1);
    segment.radius = ParseDouble(args[3]);
  } else if (kind == "ok" && args.size() == 1) {
    return s.Actions().SketchConfirm();
  } else if (kind == "cancel" && args.size() == 1) {
    return s.Actions().SketchCancel();
  } else {
    throw ScriptError(std::string("usage: ") + kUsage);
  }
  return s.Actions().SketchSegment(segment);
}

const VerbRegistrar sketch("sketch", kUsage, [](Session& s, const Words& args) { Session::Check(SketchStep(s, args)); });

const VerbRegistrar expectSketch(
    "expect sketch", "expect sketch running|none | expect sketch refused STEP...", [](Session& s, const Words& args) {
      if (!args.empty() && args[0] == "refused") {
        const ActionResult step = SketchStep(s, Words(args.begin() + 1, args.end()));
        if (step.ok) throw ScriptError("the host took the sketch step");
        return;
      }
      if (args.size() != 1 || (args[0] != "running" && args[0] != "none"))
        throw ScriptError("usage: expect sketch running|none | expect sketch refused STEP...");
      auto process = s.Actions().Running();
      const bool running = process && process->IsSketchRunning();
      if (running != (args[0] == "running"))
        throw ScriptError(running ? "a sketch is being drawn" : "no sketch is being drawn");
    });

}  // namespace
}  // namespace zkhost

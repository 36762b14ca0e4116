// Session verbs that look at what the running command shows in the view:
// the objects, bodies and faces it highlights, its picture buttons under
// the cursor, and the phantoms it draws.
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>

#include "gemkern/MbMatrix3D.h"
#include "mardune/GridPatternPointsControl.h"
#include "mardune/PointsControl.h"
#include "session.h"

namespace zkhost {
namespace {

// These verbs read or touch what the active 3D document shows, and keep no state of their own
// between calls. The list verbs print it, the expect verbs compare it with the script's words and
// throw a ScriptError that names what was found, and the hover verbs pass a place or object to the
// session's actions and hand the result to Session::Check. List and expect verbs share their
// helpers for names, numbers and colours, so a word read in a listing can be used in an
// expectation. Grid points and phantoms count from 1 in scripts and from 0 in the code.
const VerbGroup group(32, "Highlighting and the view's buttons");

using Level = std::optional<zkChooseManagerTypeEnum>;

// A highlight level as scripts write it; "none" is no highlight.
std::string LevelName(const Level& level) {
  if (!level) return "none";
  switch (*level) {
    case zkChMLevel1ColorBase: return "base";
    case zkChMLevel1Color1: return "colour1";
    case zkChMLevel1Color2: return "colour2";
    // A level without a word of its own is printed by its number, so it matches none of the words
    // a script can expect but still shows in the error.
    default: return "level " + std::to_string(static_cast<int>(*level));
  }
}

// An object of the model as a script names it: "NAME", "NAME/bN", and
// "NAME/fN" or "NAME/eN" on its first body ("NAME/bN face M" on another).
std::string RefOf(const SmartPtr<zkapi::IZelkorAPIObject>& object) {
  // The casts go from the whole object to its parts: user object, then body, then face or edge.
  // The first two return at once because they have names of their own.
  if (SmartPtr<HostUserObject> user{object}) return ToUtf8(user->GetName());
  if (SmartPtr<HostBody> body{object}) {
    const HostUserObject* owner = body->Owner();
    // A body without an owner still gets a printable name, such as ?/b0.
    return (owner ? ToUtf8(owner->GetName()) : "?") + "/b" + std::to_string(body->GetResultNumber());
  }
  SmartPtr<zkapi::IModelObject> model{object};
  SmartPtr<zkapi::IFace> face{object};
  SmartPtr<zkapi::IEdge> edge{object};
  SmartPtr<HostBody> body{face ? face->GetBody() : edge ? edge->GetBody() : SmartPtr<zkapi::IBody>()};
  // This return also guards the lines below. A body is found only through a face or an edge, so
  // past this point edge is set whenever face is null.
  if (!body || !body->Owner()) return model ? ToUtf8(model->GetName()) : "(an object outside the model)";
  const HostUserObject* owner = body->Owner();
  // The first body is the first entry of the owner's Bodies(), the same one HighlightOf looks at.
  // Face 3 of it on an object Box is Box/f3; on the body with result number 1 it is Box/b1 face 3.
  const bool first = !owner->Bodies().empty() && owner->Bodies().begin()->second.get() == body.get();
  const int index = face ? face->GetIndex() : edge->GetIndex();
  const std::string kind = face ? "f" : "e";
  if (first) return ToUtf8(owner->GetName()) + "/" + kind + std::to_string(index);
  // The inner call is given the body, so it supplies the NAME/bN part and goes no deeper.
  return RefOf(SmartPtr<zkapi::IZelkorAPIObject>(body)) + (face ? " face " : " edge ") + std::to_string(index);
}

// How an object is highlighted: its own level; an object that is not
// highlighted itself shows the level of its first body.
Level HighlightOf(Session& s, const SmartPtr<zkapi::IModelObject>& object) {
  // Only the first body is asked, so a highlight on a later body does not count for the object. An
  // object without bodies returns before begin() is read.
  const auto choose = s.Active3D()->Choose();
  if (const Level own = choose->LevelOf(SmartPtr<zkapi::IZelkorAPIObject>(object))) return own;
  SmartPtr<HostUserObject> user{object};
  if (!user || user->Bodies().empty()) return std::nullopt;
  return choose->LevelOf(SmartPtr<zkapi::IZelkorAPIObject>(user->Bodies().begin()->second));
}

const VerbRegistrar expectHighlighted(
    "expect highlighted", "expect highlighted REF [base|colour1|colour2|none]", [](Session& s, const Words& args) {
      const char* usage = "usage: expect highlighted REF [base|colour1|colour2|none]";
      if (args.empty() || args.size() > 2) throw ScriptError(usage);
      // The word is checked before the model is looked at, so a misspelt level reports the usage
      // and not a mismatch.
      if (args.size() == 2 && args[1] != "base" && args[1] != "colour1" && args[1] != "colour2" && args[1] != "none")
        throw ScriptError(usage);
      const Level level = HighlightOf(s, s.FindObject(args[0]));
      const std::string found = LevelName(level);
      // Without a level word, any highlight will do and only its absence fails. With one, the
      // words must be equal: an object in colour1 fails for base, and an object without a
      // highlight passes for none.
      if (args.size() == 1 ? !level : found != args[1])
        throw ScriptError(args[0] + (level ? " is highlighted in " + found : " is not highlighted"));
    });

// The label a command writes beside an object, as a script quotes it.
std::string LabelText(const std::wstring& label) { return label.empty() ? std::string() : " \"" + ToUtf8(label) + "\""; }

const VerbRegistrar listHighlighted("list highlighted", "list highlighted", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: list highlighted");
  const auto choose = s.Active3D()->Choose();
  // Highlighted objects print here with their labels; the IsChosen test in the second loop keeps
  // them from being printed twice.
  for (const auto& [object, level] : choose->Chosen())
    s.Out() << RefOf(object) << " " << LevelName(level) << LabelText(choose->LabelOf(object)) << "\n";
  // A label beside an object that is not highlighted.
  for (const auto& [object, label] : choose->Labels())
    if (!choose->IsChosen(object)) s.Out() << RefOf(object) << " none" << LabelText(label) << "\n";
});

const VerbRegistrar expectLabel("expect label", "expect label REF TEXT|none", [](Session& s, const Words& args) {
  if (args.size() != 2) throw ScriptError("usage: expect label REF TEXT|none");
  const auto object = s.FindObject(args[0]);
  const std::wstring label = s.Active3D()->Choose()->LabelOf(SmartPtr<zkapi::IZelkorAPIObject>(object));
  // An empty label stands for no label, so both sides of the comparison can use the word none.
  const std::string found = label.empty() ? "none" : ToUtf8(label);
  if (found != args[1])
    throw ScriptError(args[0] + (label.empty() ? " has no label" : " has the label \"" + found + "\""));
});

const VerbRegistrar hoverViewButton(
    "hover view button", "hover view button ID|none", [](Session& s, const Words& args) {
      if (args.size() != 1) throw ScriptError("usage: hover view button ID|none");
      // The word none becomes the number 0 without going through ResolveId, which is asked only
      // for real button names or numbers.
      Session::Check(s.Actions().HoverViewButton(args[0] == "none" ? 0 : s.ResolveId(args[0])));
    });

// Declared ahead because the point listings use it before its definition, which stands with the
// phantoms.
std::string ColourText(COLORREF colour);

// ---- the grid points a command shows

const VerbRegistrar hoverPoint("hover point", "hover point X Y Z", [](Session& s, const Words& args) {
  if (args.size() != 3) throw ScriptError("usage: hover point X Y Z");
  Session::Check(s.Actions().HoverPoint(MbCartPoint3D(ParseDouble(args[0]), ParseDouble(args[1]), ParseDouble(args[2]))));
});

const VerbRegistrar hoverObject("hover object", "hover object REF", [](Session& s, const Words& args) {
  if (args.size() != 1) throw ScriptError("usage: hover object REF");
  // The command's filter decides whether it takes the object; resting there
  // is open to the user either way.
  bool accepted = false;
  Session::Check(s.Actions().HoverObject(s.FindObject(args[0]), accepted));
});

const VerbRegistrar hoverFace("hover face", "hover face REF N", [](Session& s, const Words& args) {
  if (args.size() != 2) throw ScriptError("usage: hover face REF N");
  bool accepted = false;
  // The face is found through the ordinary reference syntax: hover face Box 3 looks up Box/f3.
  Session::Check(s.Actions().HoverObject(s.FindObject(args[0] + "/f" + args[1]), accepted));
});

// ---- the specific points a command shows (of a body's end or reference
// point): the number of each point as geometry.md gives it, 10 the weight
// centre

const char* PointsEndName(ConstructionRelativePos position) {
  // Both the listing and the search take their words from here, so they agree; a position other
  // than the two butt ends reads as reference.
  switch (position) {
    case crp_buttBegin: return "begin";
    case crp_buttEnd: return "end";
    default: return "reference";
  }
}

// Where a command shows a point of that end and number, and whether it is
// lit; nullopt when it shows none.
struct ShownPoint {
  MbCartPoint3D place;
  // The control has one lit point at a time, and this is set when that point is the one looked
  // for.
  bool lit = false;
  bool checked = false;
};

// Several controls may show points of the same end. The search goes on past one that lacks the
// number, and the first that has it wins. A number that no control shows ends as nullopt, which
// the expectation reports as hidden.
std::optional<ShownPoint> FindShownPoint(Session& s, const std::string& end, int number) {
  for (const PointsControl* control : PointsControl::ShownIn(s.Active3D().get())) {
    if (end != PointsEndName(control->GetRelativePosition())) continue;
    const auto type = static_cast<SpecificPointType>(number);
    const auto found = control->GetShownPoints().find(type);
    if (found != control->GetShownPoints().end())
      return ShownPoint{found->second, control->GetLitPoint() == type, control->IsCheckedPoint(type)};
  }
  return std::nullopt;
}

const VerbRegistrar listSpecificPoints("list specific points", "list specific points", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: list specific points");
  for (const PointsControl* control : PointsControl::ShownIn(s.Active3D().get()))
    for (const auto& [type, p] : control->GetShownPoints()) {
      // The number printed is the point type's value, the same N that the expect verb converts
      // back.
      s.Out() << PointsEndName(control->GetRelativePosition()) << " " << static_cast<int>(type) << " " << p.x << " "
              << p.y << " " << p.z << (control->IsCheckedPoint(type) ? " checked" : "") << " colour "
              << ColourText(control->GetPointColour(type)) << "\n";
    }
});

const VerbRegistrar expectSpecificPoint(
    "expect specific point", "expect specific point begin|end|reference N shown|hidden|lit|unlit",
    [](Session& s, const Words& args) {
      const char* usage = "usage: expect specific point begin|end|reference N shown|hidden|lit|unlit";
      if (args.size() != 3 || (args[0] != "begin" && args[0] != "end" && args[0] != "reference")) throw ScriptError(usage);
      const std::string& wanted = args[2];
      if (wanted != "shown" && wanted != "hidden" && wanted != "lit" && wanted != "unlit") throw ScriptError(usage);
      const std::optional<ShownPoint> point = FindShownPoint(s, args[0], ParseInt(args[1]));
      // The order matters: the point is tested for presence before its lit flag is read.
      const std::string found = !point ? "hidden" : point->lit ? "lit" : "unlit";
      // The word shown is no value of found, so it has its own test and covers both lit and unlit.
      // A missing point fails for unlit too, because it is found as hidden.
      const bool ok = wanted == "shown" ? point.has_value() : found == wanted;
      if (!ok) throw ScriptError("the " + args[0] + " point " + args[1] + " is " + found);
    });

const char* GridPointStateName(GridPatternPointsControl::PointState state) {
  switch (state) {
    case GridPatternPointsControl::gp_active: return "active";
    case GridPatternPointsControl::gp_excluded: return "excluded";
    default: return "normal";
  }
}

const VerbRegistrar listGridPoints("list grid points", "list grid points", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: list grid points");
  const auto* control = GridPatternPointsControl::ShownIn(s.Active3D().get());
  // A command without grid points gives an empty listing and no error.
  if (!control) return;
  for (std::size_t k = 0; k < control->GetCount(); ++k) {
    const MbCartPoint3D& p = control->GetPoint(k);
    const auto state = control->GetState(k);
    // The colour belongs to the state and not to the single point, so points in the same state
    // print the same colour.
    s.Out() << k + 1 << " " << p.x << " " << p.y << " " << p.z << " " << GridPointStateName(state) << " colour "
            << ColourText(control->GetColor(state)) << "\n";
  }
});

const VerbRegistrar expectGridPoint(
    "expect grid point", "expect grid point N active|excluded|normal|hidden", [](Session& s, const Words& args) {
      const char* usage = "usage: expect grid point N active|excluded|normal|hidden";
      if (args.size() != 2 || (args[1] != "active" && args[1] != "excluded" && args[1] != "normal" && args[1] != "hidden"))
        throw ScriptError(usage);
      const int number = ParseInt(args[0]);
      const auto* control = GridPatternPointsControl::ShownIn(s.Active3D().get());
      std::string found = "hidden";
      if (control) {
        // Only a missing control counts as hidden; with a control, a number outside 1 to its count
        // is an error even when hidden is expected. The test for less than 1 is needed for 0,
        // which would pass the second test and then become index -1.
        if (number < 1 || static_cast<std::size_t>(number) > control->GetCount())
          throw ScriptError("the command shows " + std::to_string(control->GetCount()) + " grid points, no point " + args[0]);
        found = GridPointStateName(control->GetState(static_cast<std::size_t>(number - 1)));
      }
      if (found != args[1]) throw ScriptError("grid point " + args[0] + " is " + found);
    });

// ---- phantoms: what a command draws into the view's tessellation objects

// The shown phantoms in the order they were made.
std::vector<SmartPtr<HostTessellationObject>> ShownPhantoms(Session& s) {
  // Hidden objects are left out before counting, so a phantom's number is its place among the
  // visible ones. If the first of three is hidden, the second is phantom 1, and numbers shift when
  // visibility changes.
  std::vector<SmartPtr<HostTessellationObject>> shown;
  for (const auto& object : s.Active3D()->Tessellation()->Objects())
    if (object->IsVisible()) shown.push_back(object);
  return shown;
}

// The result is a smart pointer, not a reference, because the list it is taken from ends with this
// call.
SmartPtr<HostTessellationObject> ShownPhantom(Session& s, const std::string& number) {
  const auto shown = ShownPhantoms(s);
  const int index = ParseInt(number);
  if (index < 1 || index > static_cast<int>(shown.size()))
    throw ScriptError("the document shows " + std::to_string(shown.size()) + " phantoms, no phantom " + number);
  return shown[static_cast<std::size_t>(index - 1)];
}

// The box round a phantom's triangles and lines where the view draws them:
// at its first placement (16 values by rows), as given without one. Six
// numbers, the low corner first; none for a phantom without points.
std::vector<double> PhantomBox(const HostTessellationObject& phantom) {
  MbMatrix3D matrix;
  const std::vector<double>& placement = phantom.Placements();
  // Only the first 16 values are read, so further placements do not widen the box. The value for
  // row 3, column 1 is at index 13.
  if (placement.size() >= 16)
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) matrix.SetEl(row, col, placement[static_cast<std::size_t>(row * 4 + col)]);
  // The box starts inside out, low corner at the largest double and high corner at the lowest, so
  // the first point sets all six numbers. lowest() is needed because min() of a double is a tiny
  // positive number.
  std::vector<double> box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  bool any = false;
  // Triangle points and line points go into the same box. The loop condition skips an incomplete
  // triple at the end: of 7 values it reads those starting at 0 and 3, but not at 6.
  for (const std::vector<float>* points : {&phantom.Points(), &phantom.LinePoints()})
    for (std::size_t i = 0; i + 2 < points->size(); i += 3) {
      // Each point is moved before it is compared; the box of a turned phantom cannot be had by
      // turning the two corners of its unturned box.
      const MbCartPoint3D p = matrix.Apply(MbCartPoint3D((*points)[i], (*points)[i + 1], (*points)[i + 2]));
      const double xyz[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) box[k] = std::min(box[k], xyz[k]), box[k + 3] = std::max(box[k + 3], xyz[k]);
      any = true;
    }
  // Without this test a phantom without points would return the inside-out starting values.
  return any ? box : std::vector<double>();
}

// The order must stay that of the letters A D S H T E in the usage of expect phantom, since the
// numbers are compared by position.
std::vector<double> OpticalOf(const HostTessellationObject& phantom) {
  const zkapi::OpticalCoefficients& o = phantom.Optical();
  return {o.ambient, o.diffuse, o.specularity, o.shininess, o.transparency, o.emission};
}

std::string Numbers(const std::vector<double>& values) {
  std::ostringstream text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Values this small would round to zero at three decimals anyway; setting them to 0.0 also
    // drops the sign.
    const double shown = std::fabs(values[i]) < 5e-4 ? 0.0 : values[i];  // no "-0"
    // Whole numbers print without decimals and others with three: 2 gives 2, 12.5 gives 12.500 and
    // 1.9999 gives 2.000.
    text << (i ? " " : "") << std::fixed << std::setprecision(shown == std::round(shown) ? 0 : 3) << shown;
  }
  return text.str();
}

// A COLORREF has red in its lowest byte, so pure red prints as 0x0000FF. The width applies to the
// number alone, as the prefix is written before it is set.
std::string ColourText(COLORREF colour) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << std::setw(6) << std::setfill('0') << colour;
  return text.str();
}

const VerbRegistrar listPhantoms("list phantoms", "list phantoms", [](Session& s, const Words& args) {
  if (!args.empty()) throw ScriptError("usage: list phantoms");
  const auto shown = ShownPhantoms(s);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const HostTessellationObject& phantom = *shown[i];
    // Three indices make a triangle and two segment entries make a line, so 12 indices count as 4
    // triangles. The expect verb divides in the same way.
    s.Out() << i + 1 << " " << phantom.Indices().size() / 3 << " triangles " << phantom.Segments().size() / 2
            << " lines colour " << ColourText(phantom.Color()) << " optical " << Numbers(OpticalOf(phantom));
    const std::vector<double> box = PhantomBox(phantom);
    // A phantom without points has an empty box, and its line then ends after the optical
    // coefficients.
    if (!box.empty()) s.Out() << " box " << Numbers(box);
    s.Out() << "\n";
  }
});

// Numbers compared with a tolerance (the box's coordinates come through
// floats: 0.01 mm).
void ExpectNumbers(const std::vector<double>& shown, const Words& args, std::size_t from, double tolerance,
                   const std::string& what) {
  // The subtraction is unsigned, so callers must pass at least from words; expectPhantom has
  // checked for three and passes 2. Equal counts also keep args[from + i] in range below.
  if (args.size() - from != shown.size())
    throw ScriptError("the phantom's " + what + " is " + std::to_string(shown.size()) + " numbers");
  bool same = true;
  // A difference equal to the tolerance still passes. After the first mismatch the remaining words
  // are no longer parsed.
  for (std::size_t i = 0; i < shown.size(); ++i) same = same && std::fabs(shown[i] - ParseDouble(args[from + i])) <= tolerance;
  if (!same) throw ScriptError("the phantom's " + what + " is " + Numbers(shown));
}

const VerbRegistrar expectPhantom(
    "expect phantom", "expect phantom N triangles|lines COUNT | colour C | optical A D S H T E | box X1 Y1 Z1 X2 Y2 Z2",
    [](Session& s, const Words& args) {
      const char* usage =
          "usage: expect phantom N triangles|lines COUNT | colour C | optical A D S H T E | box X1 Y1 Z1 X2 Y2 Z2";
      // Each form needs the phantom's number, a keyword and at least one value. The phantom is
      // looked up before the keyword is examined, so a wrong number is reported first.
      if (args.size() < 3) throw ScriptError(usage);
      const SmartPtr<HostTessellationObject> phantom = ShownPhantom(s, args[0]);
      const std::string& what = args[1];
      if (what == "triangles" || what == "lines") {
        if (args.size() != 3) throw ScriptError(usage);
        const std::size_t count = what == "triangles" ? phantom->Indices().size() / 3 : phantom->Segments().size() / 2;
        // A negative count turns into a huge unsigned number and so ends as a mismatch.
        if (count != static_cast<std::size_t>(ParseInt(args[2])))
          throw ScriptError("the phantom has " + std::to_string(count) + " " + what);
      } else if (what == "colour") {
        // The words from the third on are joined first, so a colour may be written in more than
        // one word.
        if (phantom->Color() != ParseColor(JoinWords(args, 2)))
          throw ScriptError("the phantom's colour is " + ColourText(phantom->Color()));
      } else if (what == "optical") {
        // The tolerance here is far tighter than for the box: 0.5 and 0.5001 differ as
        // coefficients, while 10 and 10.005 agree as box coordinates.
        ExpectNumbers(OpticalOf(*phantom), args, 2, 1e-9, "optical coefficients");
      } else if (what == "box") {
        // A phantom without points gives no numbers, so this form fails for it whatever the script
        // expects.
        ExpectNumbers(PhantomBox(*phantom), args, 2, 0.01, "box");
      } else {
        throw ScriptError(usage);
      }
    });

}  // namespace
}  // namespace zkhost

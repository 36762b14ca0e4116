// A user's actions turned into the host's events.
#include "zkapi/host_actions.h"

#include <algorithm>
#include <cwctype>
#include <limits>

#include "gemkern/ModelExtent.h"
#include "zkapi/construction.h"

namespace zkhost {

namespace {

// The primitive of a manipulator that types its turn (the turn in its XY plane).
constexpr int kTurnPrimitive = 7;

// Whether a manipulator offers a turn now (about any of its axes).
bool OffersTurn(const zkapi::IManipulator3D& manipulator) {
  // A list that does not hold exactly nine flags counts as offering no turn, and the size test
  // also keeps the indexes 3 to 5 within bounds. One set flag of those three is enough.
  const std::vector<bool> flags = manipulator.GetPrimitives();
  return flags.size() == 9 && (flags[3] || flags[4] || flags[5]);
}

// The cursor looks down the model's Z axis from above the point it picks.
const MbVector3D kViewDirection(0.0, 0.0, -1.0);
constexpr double kViewDistance = 1000.0;

// Used together with kViewDirection, so that the ray runs straight down through the target: a
// target at z = 25 gives an origin at z = 1025. Changing one of the two without the other makes
// the ray miss the point.
MbCartPoint3D RayOrigin(const MbCartPoint3D& target) {
  return MbCartPoint3D(target.x, target.y, target.z + kViewDistance);
}

// A point of an object for the cursor to rest on: the middle of its face or
// edge, or the centre of its first body; the origin without geometry.
MbCartPoint3D PickPointOf(const SmartPtr<zkapi::IModelObject>& object) {
  // A SmartPtr built from an object of another type comes out empty, so these conditions serve as
  // type tests. They run from the most specific kind to the most general, and the first that
  // yields a point wins.
  if (SmartPtr<HostEdge> edge{object}) return edge->GetMiddle();
  if (SmartPtr<HostFace> face{object}) {
    if (const auto& math = face->GetMathFace()) {
      double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      math->GetSurfaceRange(u0, u1, v0, v1);
      // The middle is taken in the surface's parameters, not as a centre of area: u from 0 to 10
      // and v from 2 to 4 give the point at u = 5, v = 3. CursorRayTo computes its normal at the
      // same parameters, so the two places have to change together.
      return math->PointOn(0.5 * (u0 + u1), 0.5 * (v0 + v1));
    }
  }
  // A face without a mathematical face also falls through to here, finds neither a body nor a user
  // object, and ends at the origin. A user object is represented by the first body in the order of
  // its Bodies() container.
  SmartPtr<HostBody> body{object};
  if (!body) {
    if (SmartPtr<HostUserObject> user{object}; user && !user->Bodies().empty()) body = user->Bodies().begin()->second;
  }
  if (body && body->GetSolid()) return body->GetSolid()->GetBoundingBox().GetCentre();
  return MbCartPoint3D();
}

// The ray of the cursor that rests on an object: a face is looked at from
// outside, along its outward normal at the point (as a user turns the view
// to click it); anything else from above.
struct CursorRay {
  MbCartPoint3D origin;
  // Has unit length and points from the origin towards the object.
  MbVector3D direction;
};

// Gives HoverObject the ray it sets on the document before the command's filter is asked. The
// target comes from PickPointOf, and for a face the normal is taken at the same parameter middle,
// so the ray meets the face squarely at that very point.
CursorRay CursorRayTo(const SmartPtr<zkapi::IModelObject>& object) {
  const MbCartPoint3D target = PickPointOf(object);
  if (SmartPtr<HostFace> face{object})
    if (const auto& math = face->GetMathFace()) {
      double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      math->GetSurfaceRange(u0, u1, v0, v1);
      MbVector3D outward = math->Normal(0.5 * (u0 + u1), 0.5 * (v0 + v1));
      // A face may run against the sense of its surface; the surface normal then points into the
      // material and has to be turned round to face outward.
      if (!math->IsSameSense()) outward = -outward;
      // Where the surface has no usable normal at this point, its length is near zero and
      // normalizing would divide by it. Such a face is looked at from above instead, like an
      // object that is no face.
      if (outward.Length() > 1e-9) {
        outward.Normalize();
        // For a target at (50, 0, 0) with the outward normal (1, 0, 0), the ray starts at (1050,
        // 0, 0) and runs along (-1, 0, 0).
        return {target + outward * kViewDistance, -outward};
      }
    }
  return {RayOrigin(target), kViewDirection};
}

std::string Describe(int id) { return std::to_string(id); }

// The numbers a number edit or a row takes, as " (it takes MIN to MAX)"; ""
// when it takes any.
std::string RangeText(double minimum, double maximum) {
  // Bounds at or beyond 1e299 in size count as no bound at all. A minimum of 0 with a maximum of
  // 1e300 therefore gives the "or more" form, and two such open bounds give an empty text.
  const bool low = minimum > -1.0e299, high = maximum < 1.0e299;
  auto number = [](double v) { return ToUtf8(FormatParamValue(zkapi::ParamValue(v))); };
  if (low && high) return " (it takes " + number(minimum) + " to " + number(maximum) + ")";
  if (low) return " (it takes " + number(minimum) + " or more)";
  if (high) return " (it takes up to " + number(maximum) + ")";
  return {};
}

// Why a control refused a value, where it can tell: the range of a number
// edit, the number of a list's items.
std::string WhyRefused(const HostControl& control) {
  // The kind is needed besides the class, because an edit with text and an edit with a check box
  // share HostEditControl with the number edits, yet have no range worth naming. The result is
  // appended directly to an error message, hence its leading space and the empty text when nothing
  // can be told.
  const zkControlTypeEnum kind = control.GetKind();
  if (const auto* edit = dynamic_cast<const HostEditControl*>(&control))
    return kind == zkControlEdit || kind == zkControlEditCheckBox ? std::string()
                                                                  : RangeText(edit->GetMinimum(), edit->GetMaximum());
  if (const auto* list = dynamic_cast<const HostListControl*>(&control))
    return " (it has " + std::to_string(list->GetItemCount()) + " items, #0 to #" +
           std::to_string(list->GetItemCount() - 1) + ")";
  if (kind == zkControlBasePoint)
    return " (it takes the table's points 1 to 9)";
  return {};
}

// The pictures of a row of pictures, by number: "13019, 13020".
std::string PicturesText(const std::vector<std::int32_t>& pictures) {
  std::string text;
  for (const std::int32_t picture : pictures) text += (text.empty() ? "" : ", ") + std::to_string(picture);
  return text;
}

// A place in a list written as digits; past any list otherwise.
std::size_t ParseIndex(const std::wstring& digits) {
  // Nine digits are at most 999999999, which fits an unsigned long even where that has 32 bits, so
  // stoul below cannot throw. Signs, blanks and letters are refused too. The largest size_t stands
  // for bad text, so a caller needs just one comparison with its list's size: "12" gives 12, while
  // "" and "1x" lie past the end.
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return std::iswdigit(c) != 0; }))
    return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(std::stoul(digits));
}

// A toolbar button as a user knows it.
std::string ButtonName(int button) {
  switch (button) {
    case pbEnter: return "Enter";
    case pbEsc: return "Esc";
    case pbHelp: return "help";
    case pbCopyProps: return "copy-properties";
    default: return "the button " + Describe(button);
  }
}

// An edit with a check box or a list of objects: a field that picks fill.
bool IsSelectionField(const zkapi::IPropertyControl& control) {
  return control.GetKind() == zkControlEditCheckBox || control.GetKind() == zkControlEditList;
}

}  // namespace

// ---- property list

void PropertyList::Show(zkapi::ILibraryPropertiesObject* sheet) {
  // Takes over the caller's reference to the sheet, which Clear later releases. The old sheet and
  // its rows go first, and a null sheet leaves the list empty.
  Clear();
  m_sheet = sheet;
  if (!m_sheet) return;
  m_group = m_sheet->GetGroupName();
  Refresh();
}

void PropertyList::Clear() {
  m_rows.clear();
  m_group.clear();
  // The member is set to null before Release runs, so code reached from Release finds no sheet,
  // and a second Clear releases nothing.
  if (auto* sheet = std::exchange(m_sheet, nullptr)) sheet->Release();
}

// The host asks the sheet for the id at each index until it gets 0, has the
// sheet describe the property of that index, then asks for its value.
void PropertyList::Refresh() {
  // The rows are new objects after this call. A row fetched with Find before it stays alive
  // through its SmartPtr but no longer belongs to the list.
  m_rows.clear();
  if (!m_sheet) return;
  // The upper bound stops the loop for a sheet that does not answer 0. An id of -1 skips one index
  // without ending the list: the answers 5, -1, 7, 0 give rows for 5 and 7.
  for (int index = 0; index < kMaxPropertyIndex; ++index) {
    const int id = m_sheet->GetPropertyID(index);
    if (id == 0) break;
    if (id == -1) continue;
    auto row = zkapi::MakeObject<HostPropertyParam>();
    row->SetId(id);
    // The row carries its id before the sheet describes it. A property the sheet declines to
    // describe gets no row, so Apply and Choose will report it as missing.
    if (!m_sheet->GetProperty(index, row)) continue;
    m_sheet->UpdateProperty(row);
    m_rows.push_back(row);
  }
}

// With duplicate ids the first row wins; an unknown id gives an empty pointer, which callers have
// to test.
SmartPtr<HostPropertyParam> PropertyList::Find(int id) const {
  for (const auto& r : m_rows)
    if (r->GetId() == id) return r;
  return {};
}

// The check for a running command is made just when a callback has been set for it. A default
// ActionResult means success.
ActionResult PropertyList::CanChange() const {
  if (!m_sheet) return ActionResult::Fail("no object with properties is selected");
  if (m_commandRunning && m_commandRunning()) return ActionResult::Fail("a command is running: end it first");
  return {};
}

// Reports two things apart: the ActionResult says whether the change could be delivered to the
// sheet, and result carries what the sheet's ApplyProperty answered. result is left untouched when
// the change is refused before that call.
ActionResult PropertyList::Apply(int id, const std::wstring& text, int& result) {
  if (auto r = CanChange(); !r.ok) return r;
  auto row = Find(id);
  if (!row) return ActionResult::Fail("the property list has no property " + Describe(id));
  if (!row->GetEditable()) return ActionResult::Fail("the property " + Describe(id) + " cannot be changed");
  // The text of an external string edit is what its choice button chose:
  // it takes none typed.
  if (row->GetControlType() == zkPropertyExternalStringEdit && row->GetChoiceButton())
    return ActionResult::Fail("'" + ToUtf8(text) + "' is no value of the property " + Describe(id) +
                              " (it is chosen with its button: property choose " + Describe(id) + ")");
  zkapi::PropertyValue value;
  if (!ParsePropertyValue(*row, text, value)) {
    // The reason follows what the row can hold: the number of its items, the picture numbers it
    // takes, nothing for a text, or else the numeric range. The row still has its old value here,
    // which is what tells a text property from a number.
    const auto items = row->GetListItems();
    const auto pictures = row->GetImageListPictures();
    const std::string why = !items.empty() ? " (it has " + std::to_string(items.size()) + " items)"
                            : !pictures.empty() ? " (it takes " + PicturesText(pictures) + ")"
                            : std::holds_alternative<std::wstring>(row->GetValue())
                                ? std::string()
                                : RangeText(row->GetMinimum(), row->GetMaximum());
    return ActionResult::Fail("'" + ToUtf8(text) + "' is no value of the property " + Describe(id) + why);
  }
  // The sheet receives the row itself, so the value has to be in it before ApplyProperty. All rows
  // are then read again, because one property may change the values of others or which of them
  // exist.
  row->SetValue(value);
  result = m_sheet->ApplyProperty(row);
  Refresh();
  return {};
}

// Differs from Apply in not asking whether the property is editable: the choice button is the way
// to its value. result becomes 0 when the sheet reports that no choice was made, and the sheet is
// then not told to apply anything.
ActionResult PropertyList::Choose(int id, int& result) {
  if (auto r = CanChange(); !r.ok) return r;
  auto row = Find(id);
  if (!row) return ActionResult::Fail("the property list has no property " + Describe(id));
  if (!row->GetChoiceButton()) return ActionResult::Fail("the property " + Describe(id) + " has no choice button");
  // A choice that was made is applied as a changed value.
  result = m_sheet->OnChoiceProperty(row) ? m_sheet->ApplyProperty(row) : 0;
  Refresh();
  return {};
}

// ---- the user's actions

SmartPtr<HostDocument3D> UserActions::Document() const { return SmartPtr<HostDocument3D>(m_app.GetActiveHostDocument()); }

// An empty pointer stands for both a missing document and a missing command; NeedRunning tells the
// two apart for the messages.
SmartPtr<HostProcess> UserActions::Running() const {
  auto document = Document();
  return document ? document->RunningProcess() : SmartPtr<HostProcess>();
}

// The gate most actions pass first. On success process is set and a document is active, which
// later calls such as Document()->GetWorkPart() rely on. Esc, Drag and ReleaseManipulator pass
// inDrag as true, since they have to work while a manipulator is held; other callers are refused
// then.
ActionResult UserActions::NeedRunning(SmartPtr<HostProcess>& process, bool inDrag) const {
  if (!Document()) return ActionResult::Fail("no active 3D document");
  process = Running();
  if (!process) return ActionResult::Fail("no command is running");
  // While the mouse button is held down on a manipulator, nothing else can
  // be reached.
  if (const auto& held = process->HeldDrag(); held && !inDrag)
    return ActionResult::Fail("the manipulator " + Describe(held->manipulator) +
                              " is held in a drag: release it first (manipulator " + Describe(held->manipulator) +
                              " release)");
  return {};
}

// The events carry 0, 0 as their place, so callers set the document's cursor ray beforehand; it
// tells where the cursor is. The move comes before the press and release, as with a real mouse,
// and a hover ends after the move.
void UserActions::SendFrameMouse(HostDocument3D& document, bool click) {
  document.FrameEvents().All([](zkapi::IDocumentFrameEvents& s) { return s.MouseMove(0, 0, 0); });
  if (!click) return;
  document.FrameEvents().All([](zkapi::IDocumentFrameEvents& s) { return s.MouseDown(1, 0, 0); });
  document.FrameEvents().All([](zkapi::IDocumentFrameEvents& s) { return s.MouseUp(1, 0, 0); });
}

// ---- take-object sub-processes

ActionResult UserActions::HandOver(HostProcess& process, const SmartPtr<zkapi::IModelObject>& object) {
  SmartPtr<zkapi::IZelkorAPIObject> asObject(object);
  // The command is asked while the take is still open. If it refuses, the return below leaves the
  // take in place, so the user can pick something else; EndTakeObject is reached just after it has
  // agreed.
  const bool taken = process.Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.CreateTakeObject(asObject); });
  if (!taken) return ActionResult::Fail("the command does not take " + ToUtf8(object->GetName()));
  process.EndTakeObject();
  m_app.RunPendingCommands();
  return {};
}

// A point of a take: an axis collects two before it is made; a point is made
// at once. The objects made are the host's own construction objects.
ActionResult UserActions::TakePoint(HostProcess& process, const MbCartPoint3D& point) {
  // Callers have already found a running process, so there is a document here. For the takes that
  // want a plane or another object, a bare point is refused without changing anything.
  auto part = Document()->GetWorkPart();
  std::string error;
  SmartPtr<zkapi::IUserObject3D> made;
  if (process.GetTakeObject() == zkTakePoint3D) {
    made = zkapi::CreatePointObject(*part, point, &error);
  } else if (process.GetTakeObject() == zkTakeAxis2Points) {
    // A reference into the process, so the first point outlasts this call. The first call stores,
    // say, (0, 0, 0) and reports success without telling the command anything; the second, with
    // (10, 0, 0), makes the line between them and hands it over.
    auto& points = process.TakePoints();
    if (points.empty()) {
      points.push_back(point);
      return {};
    }
    made = zkapi::CreateCurveObject(*part, zkapi::ConstructionCurve::Line, {points.front(), point}, &error);
    // If no line can be made, for example between unsuitable points, the first point is dropped as
    // well, and the next pick starts the axis afresh.
    if (!made) points.clear();
  } else if (process.GetTakeObject() == zkTakeCPlaneOffset) {
    return ActionResult::Fail("the command waits for a flat face or a plane to be picked");
  } else {
    return ActionResult::Fail("the command waits for an object to be picked");
  }
  // Short-circuiting keeps a missing object from being added. A refusal by AddObject leaves error
  // empty, and the general text is used instead.
  if (!made || !part->AddObject(made)) return ActionResult::Fail(error.empty() ? "no object can be made there" : error);
  return HandOver(process, SmartPtr<zkapi::IModelObject>(made));
}

// A construction plane parallel to a flat face or plane at the take's offset
// along its normal, in the work part's coordinates (a face of another part of
// an assembly is carried by the parts' placements).
ActionResult UserActions::TakeOffsetPlane(HostProcess& process, const SmartPtr<zkapi::IModelObject>& object) {
  auto plane = zkapi::PlaneOfObject(object);
  if (!plane) return ActionResult::Fail(ToUtf8(object->GetName()) + " is no flat face or plane");
  auto part = Document()->GetWorkPart();
  if (const auto from = object->GetPart(); from && !zkapi::SameObject(from, part))
    plane->Transform(zkapi::MatrixFromPartToPart(*from, *part));
  // Read after the transformation above, so that the normal and the offset are both measured in
  // the work part.
  const MbVector3D normal = plane->GetAxisZ();
  std::string error;
  // An origin at (0, 0, 5), a normal of (0, 0, 1) and an offset of 10 put the new plane at z = 15;
  // an offset of -10 puts it on the other side, at z = -5.
  auto made = zkapi::CreatePlaneObject(*part, plane->GetOrigin() + normal * process.TakeOffset(), normal, &error);
  if (!made || !part->AddObject(made)) return ActionResult::Fail(error.empty() ? "no plane can be made there" : error);
  return HandOver(process, SmartPtr<zkapi::IModelObject>(made));
}

// Stores the offset and makes nothing yet: TakeOffsetPlane reads it when a face or plane is
// picked, so it has to be set before that pick. A refused offset leaves the earlier one in force.
ActionResult UserActions::SetPlaneOffset(double offset) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  if (process->GetTakeObject() != zkTakeCPlaneOffset) return ActionResult::Fail("no plane by offset is being made");
  if (!Math::InModelExtent(offset)) return ActionResult::Fail("the offset lies outside the model extent (+/-10000000 mm)");
  process->SetTakeOffset(offset);
  return {};
}

ActionResult UserActions::TakeObject(HostProcess& process, const SmartPtr<zkapi::IModelObject>& object) {
  if (!object) return ActionResult::Fail("no such object");
  // Here the command itself decides which objects suit it, so none is tested beforehand.
  // HandOver's general refusal is replaced by one that says what the pick was for.
  if (process.GetTakeObject() == zkTakeBrushSource) {
    const ActionResult taken = HandOver(process, object);
    return taken.ok ? taken : ActionResult::Fail("the command copies no parameters from " + ToUtf8(object->GetName()));
  }
  if (process.GetTakeObject() == zkTakeCPlaneOffset) return TakeOffsetPlane(process, object);
  // The point and the axis take points: a point object stands for its point.
  const auto point = zkapi::PointOfObject(object);
  if (!point) return ActionResult::Fail(ToUtf8(object->GetName()) + " is no point");
  // An existing point object is handed over as it is, so no second point is created at the same
  // place. For an axis just its coordinates count, and they go through TakePoint like a point
  // picked in space.
  if (process.GetTakeObject() == zkTakePoint3D) return HandOver(process, object);
  return TakePoint(process, *point);
}

// ---- the sketch sub-process

ActionResult UserActions::NeedSketch(SmartPtr<HostProcess>& process) const {
  if (auto r = NeedRunning(process); !r.ok) return r;
  if (!process->IsSketchRunning()) return ActionResult::Fail("no sketch is being drawn");
  return {};
}

// The shared end of SketchConfirm and SketchCancel: the command tells them apart by the sketch it
// receives, which is empty after a cancel. The process leaves the sketch before the command hears
// of it, so the segments held in the process are to be used before this call.
ActionResult UserActions::EndSketch(HostProcess& process, const SmartPtr<zkapi::IModelObject>& sketch) {
  process.EndSketch();
  process.Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.ReturnFromSketch(sketch); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::SketchSegment(const zkapi::SketchSegment& segment) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedSketch(process); !r.ok) return r;
  // A reference to the process's own list, so the push_back at the end is what keeps the segment.
  // A refused segment leaves the list as it was.
  auto& segments = process->SketchSegments();
  std::string error;
  if (!zkapi::CheckSketchSegment(segment, &error)) return ActionResult::Fail(error);
  // A segment goes on from the end of the one before it, unless that one
  // closed its loop.
  if (!segments.empty()) {
    // No result means that the last loop is still open. A circle cannot continue it, being closed
    // in itself, and another segment has to start within 1e-6 of the last end: after a line from
    // (0, 0) to (10, 0), a start at (10, 0.001) is refused. Once the loops are closed, the next
    // segment may start elsewhere.
    const auto loops = zkapi::SketchLoops(segments, nullptr);
    if (!loops && (segment.kind == zkapi::SketchSegment::Circle ||
                   segment.Start().DistanceToPoint(segments.back().End()) >= 1e-6))
      return ActionResult::Fail("the segment does not start where the one before it ends");
  }
  segments.push_back(segment);
  return {};
}

// Writes the drawn segments either into the sketch being edited or into a new one. Each failure
// returns before EndSketch, so the sketch goes on with its segments intact and can be corrected or
// cancelled.
ActionResult UserActions::SketchConfirm() {
  SmartPtr<HostProcess> process;
  if (auto r = NeedSketch(process); !r.ok) return r;
  std::string error;
  const auto& segments = process->SketchSegments();
  auto part = Document()->GetWorkPart();
  // A pointer of its own, so the edited sketch is still at hand when EndSketch passes it to the
  // command after the process has ended its sketch.
  SmartPtr<zkapi::IModelObject> sketch = process->EditedSketch();
  if (SmartPtr<zkapi::IUserObject3D> edited{sketch}) {
    // The record is written into a cloned set of parameters and put into the object after it has
    // succeeded, so segments that cannot be written leave the edited sketch unchanged.
    auto record = edited->CloneParameters();
    if (!zkapi::WriteSketchRecord(*record, process->SketchPlane(), segments, &error)) return ActionResult::Fail(error);
    edited->SetParameters(record);
  } else {
    auto made = zkapi::CreateSketchObject(*part, process->SketchPlane(), segments, &error);
    if (!made || !part->AddObject(made)) return ActionResult::Fail(error.empty() ? "the sketch cannot be kept" : error);
    sketch = SmartPtr<zkapi::IModelObject>(made);
  }
  return EndSketch(*process, sketch);
}

ActionResult UserActions::SketchCancel() {
  SmartPtr<HostProcess> process;
  if (auto r = NeedSketch(process); !r.ok) return r;
  return EndSketch(*process, {});
}

ActionResult UserActions::PickPoint(const MbCartPoint3D& point, HeldKeys held) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  // During a take the point goes straight to the take. The command then sees no placement change
  // and no mouse events, and the held keys play no part.
  if (process->GetTakeObject() != zkTakeNone) return TakePoint(*process, point);
  auto document = Document();
  // Paired with the release below: the keys have to be down while the command handles the
  // placement and the click, since it may ask for them there. A return added between the two calls
  // would leave them pressed.
  HoldKeys(held, true);
  // The ray is set before the command hears anything, so a handler that asks for the cursor during
  // PlacementChange or the mouse events gets this point and not the previous one.
  document->SetCursorRay(RayOrigin(point), kViewDirection);
  // Over empty space no object is offered to the command's filter.
  process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.PlacementChange(MbPlacement3D(point)); });
  SendFrameMouse(*document, true);
  HoldKeys(held, false);
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::HoverPoint(const MbCartPoint3D& point) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto document = Document();
  document->SetCursorRay(RayOrigin(point), kViewDirection);
  process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.PlacementChange(MbPlacement3D(point)); });
  SendFrameMouse(*document, false);
  m_app.RunPendingCommands();
  return {};
}

// Being refused by the command's filter is no failure: the result stays successful and accepted is
// false. When the result itself is a failure, accepted has not been written, so callers initialize
// it.
ActionResult UserActions::HoverObject(const SmartPtr<zkapi::IModelObject>& object, bool& accepted) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  if (!object) return ActionResult::Fail("no such object");
  // With picking switched off, nothing is sent to the command at all. The comma expression sets
  // accepted to false and returns a success.
  if (!process->IsPickEnabled()) return accepted = false, ActionResult{};
  auto document = Document();
  const CursorRay ray = CursorRayTo(object);
  document->SetCursorRay(ray.origin, ray.direction);
  SmartPtr<zkapi::IZelkorAPIObject> asObject(object);
  // The filter is asked before the mouse move, with the ray already in place, so the command knows
  // the object under the cursor when the move arrives.
  accepted = process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.FilterObject(asObject); });
  SendFrameMouse(*document, false);
  return {};
}

ActionResult UserActions::PickObject(const SmartPtr<zkapi::IModelObject>& object, HeldKeys held) {
  if (auto process = Running(); process && process->GetTakeObject() != zkTakeNone) return TakeObject(*process, object);
  SmartPtr<HostProcess> running;
  if (auto r = NeedRunning(running); !r.ok) return r;
  if (!object) return ActionResult::Fail("no such object");
  HoldKeys(held, true);
  bool accepted = false;
  // The click goes through the same hover a user would make, so the command's filter has judged
  // the object before the button goes down. An object offered while picking is disabled also comes
  // back as not accepted, and no click follows.
  auto result = HoverObject(object, accepted);
  if (result.ok && !accepted) result = ActionResult::Fail("the command does not take " + ToUtf8(object->GetName()));
  if (result.ok) {
    auto document = Document();
    document->FrameEvents().All([](zkapi::IDocumentFrameEvents& s) { return s.MouseDown(1, 0, 0); });
    document->FrameEvents().All([](zkapi::IDocumentFrameEvents& s) { return s.MouseUp(1, 0, 0); });
  }
  // Reached after a refusal as well as after a click, which is why the failures above are kept in
  // result and not returned at once: an early return would leave Shift or Control down.
  HoldKeys(held, false);
  m_app.RunPendingCommands();
  return result;
}

// The objects go to the command together in one event. Unlike PickObject, this neither asks the
// filter nor reports what the command made of them, and an empty list is delivered too.
ActionResult UserActions::PickGroup(const std::vector<SmartPtr<zkapi::IModelObject>>& objects) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  std::vector<SmartPtr<zkapi::IZelkorAPIObject>> list(objects.begin(), objects.end());
  process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.ProcessingGroupObjects(list, 0); });
  m_app.RunPendingCommands();
  return {};
}

// Empty when no command runs, when it has no panel, or when the panel lacks the id. UsableControl
// turns the three cases into one message, so its null test has to come first.
SmartPtr<HostControl> UserActions::FindControl(int id) const {
  auto process = Running();
  auto panel = process ? process->Panel() : SmartPtr<HostPropertyManager>();
  return panel ? panel->FindHostControl(id) : SmartPtr<HostControl>();
}

namespace {

// A read-only control takes no value; `buttonOnly` asks for the field's own
// button, which a read-only field keeps (it is how its value is chosen).
ActionResult UsableControl(const SmartPtr<HostControl>& control, int id, bool buttonOnly = false) {
  if (!control) return ActionResult::Fail("the panel has no control " + Describe(id));
  if (!control->GetVisible()) return ActionResult::Fail("the control " + Describe(id) + " is hidden");
  if (!control->GetEnabled()) return ActionResult::Fail("the control " + Describe(id) + " is disabled");
  if (control->GetReadOnly() && !buttonOnly)
    return ActionResult::Fail("the control " + Describe(id) + " is read-only");
  return {};
}

}  // namespace

ActionResult UserActions::SetControl(int id, const std::wstring& value) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto control = FindControl(id);
  if (auto r = UsableControl(control, id); !r.ok) return r;
  // The command and its panel exist here, because FindControl has just found a control through
  // them.
  auto panel = Running()->Panel();
  SmartPtr<zkapi::IPropertyControl> asControl(control);
  if (SmartPtr<HostButtonsControl> buttons{control}) {
    // Choosing a button of a row of buttons presses it.
    long long buttonId = 0;
    // stoll throws when the text does not begin with a number and when the number is too large for
    // a long long; both become an ordinary refusal that quotes the text.
    try {
      buttonId = std::stoll(ToUtf8(value));
    } catch (const std::exception&) {
      return ActionResult::Fail("'" + ToUtf8(value) + "' is no button of the control " + Describe(id));
    }
    return PressControl(id, static_cast<int>(buttonId));
  }
  const auto* edit = dynamic_cast<const HostEditControl*>(control.get());
  // -1 means that the control is no edit. A list number of 0 or more therefore also proves that
  // edit is not null, which the use of edit further down depends on.
  const int predefined = edit ? edit->OfferedValueList() : -1;
  std::wstring text = value;
  if (predefined >= 0 && value.starts_with(L"#")) {
    // One of the predefined values the edit offers, by its place.
    const auto& values = m_app.PredefinedValues(predefined);
    // ParseIndex gives the largest size_t for bad text, so the one comparison below covers both
    // cases. With five values offered, "#2" picks the third, while "#7" and "#x" are refused. The
    // chosen number then becomes text and takes the same way as a typed value.
    const std::size_t index = ParseIndex(value.substr(1));
    if (index >= values.size())
      return ActionResult::Fail("'" + ToUtf8(value) + "' is no predefined value of the control " + Describe(id) +
                                " (it offers " + std::to_string(values.size()) + ")");
    text = FormatParamValue(zkapi::ParamValue(values[index]));
  }
  if (!control->SetValueText(text))
    return ActionResult::Fail("'" + ToUtf8(value) + "' is no value of the control " + Describe(id) +
                              WhyRefused(*control));
  // The value is read back from the edit after it has accepted the text, so what is remembered is
  // what the control really holds. A refused text has returned by now and is not remembered.
  if (predefined >= 0) m_app.RememberPredefinedValue(predefined, edit->GetValue());
  // A list of objects reports a selected item with its index, while other controls report a
  // changed value; the panel gets one of the two events, not both. The control already holds its
  // new state when its handler runs.
  if (SmartPtr<HostEditListControl> list{control}) {
    const int index = list->GetCurrentIndex();
    panel->Sinks().All([&](zkapi::IPropertyManagerEvents& s) { return s.OnSelectItem(asControl, index, true); });
  } else {
    panel->Sinks().All([&](zkapi::IPropertyManagerEvents& s) { return s.OnChangeControlValue(asControl); });
  }
  m_app.RunPendingCommands();
  return {};
}

// Settles which button is meant, checks that it can be pressed, and sends one OnControlCommand.
// What 0 means depends on the control: the first button of a row of buttons, activation of a
// selection field, or the control itself.
ActionResult UserActions::PressControl(int id, int buttonId) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto control = FindControl(id);
  // A row of buttons is refused when read-only, since pressing one changes its value. For other
  // controls the third argument is true, and read-only does not stop the press.
  if (auto r = UsableControl(control, id, !SmartPtr<HostButtonsControl>(control)); !r.ok) return r;
  auto panel = Running()->Panel();
  SmartPtr<zkapi::IPropertyControl> asControl(control);
  int pressed = buttonId;
  if (SmartPtr<HostButtonsControl> buttons{control}) {
    const auto entries = buttons->GetButtons();
    // In a row with the buttons 11 and 12, pressing 0 presses 11. An empty row keeps 0, which is
    // then looked up among the additional buttons.
    if (pressed == 0 && !entries.empty()) pressed = entries.front().id;
    zkapi::PropertyButtonEntry entry;
    if (buttons->FindButton(pressed, entry)) {
      if (!entry.enabled) return ActionResult::Fail("the button " + Describe(pressed) + " is disabled");
      // The mark is set before the command hears of the press, so a handler that reads the row
      // finds the new choice. Buttons of a row that is not a radio group keep their checked state.
      if (buttons->IsRadio()) buttons->SetButtonChecked(pressed, true);
    } else if (!control->GetAdditionalButtonVisible(pressed) || !control->GetAdditionalButtonEnabled(pressed)) {
      return ActionResult::Fail("the control " + Describe(id) + " has no enabled button " + Describe(pressed));
    }
  } else if (IsSelectionField(*control) && (pressed == zkListItemActivate || pressed == zkListItemDelete ||
                                            pressed == zkListItemEdit)) {
    // A selection field takes the list commands as they are: 0 makes it the
    // field the next pick fills, 2 clears it.
  } else if (pressed != 0) {
    // Being in the list is not enough: a hidden additional button is reported as absent, and a
    // visible but disabled one gets its own message.
    const auto extra = control->GetAdditionalButtons();
    if (std::find(extra.begin(), extra.end(), pressed) == extra.end() || !control->GetAdditionalButtonVisible(pressed))
      return ActionResult::Fail("the control " + Describe(id) + " has no button " + Describe(pressed));
    if (!control->GetAdditionalButtonEnabled(pressed))
      return ActionResult::Fail("the button " + Describe(pressed) + " is disabled");
  } else {
    // A plain press of the control is reported under the control's own id: pressing 0 on control
    // 40 sends the command 40.
    pressed = id;
  }
  panel->Sinks().All([&](zkapi::IPropertyManagerEvents& s) { return s.OnControlCommand(asControl, pressed); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::CheckItem(int id, int index, bool checked) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto control = FindControl(id);
  if (auto r = UsableControl(control, id); !r.ok) return r;
  SmartPtr<HostListControl> list(control);
  // The control changes its own state first and can refuse the index; the command is told just of
  // a change that took place. A control that is no list gets the same refusal.
  if (!list || !list->SetItemChecked(index, checked))
    return ActionResult::Fail("the control " + Describe(id) + " has no item " + Describe(index) + WhyRefused(*control));
  SmartPtr<zkapi::IPropertyControl> asControl(control);
  Running()->Panel()->Sinks().All(
      [&](zkapi::IPropertyManagerEvents& s) { return s.OnCheckItem(asControl, index, checked); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::PressButton(int button) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto panel = process->Panel();
  // Absence and disablement are kept apart, since a disabled button may become usable once the
  // command has what it asks for.
  if (!panel || !panel->HasButton(button))
    return ActionResult::Fail("the command's panel has no button " + Describe(button));
  if (!panel->GetButtonEnabled(button)) {
    // The prompt says what the command still waits for.
    const std::wstring prompt = process->GetPrompt();
    return ActionResult::Fail(ButtonName(button) + " is disabled" +
                              (prompt.empty() ? std::string() : "; the command asks: " + ToUtf8(prompt)));
  }
  panel->Sinks().All([&](zkapi::IPropertyManagerEvents& s) { return s.OnButtonClick(button); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::Enter() { return PressButton(pbEnter); }

// Undoes one level at a time: a running sketch, then a held drag, then a take, and last the
// command itself. With a take open inside a command, the first Esc ends the take and a second one
// ends the command.
ActionResult UserActions::Esc() {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process, true); !r.ok) return r;
  if (process->IsSketchRunning()) return SketchCancel();
  if (process->HeldDrag()) {
    // Esc first lets go of a manipulator held in a drag.
    EndDrag(*process);
    m_app.RunPendingCommands();
    return {};
  }
  if (process->GetTakeObject() != zkTakeNone) {
    // Esc first ends a take sub-process: the process hears of it with no object.
    process->EndTakeObject();
    process->Sinks().All([](zkapi::IProcess3DEvents& s) { return s.CreateTakeObject({}); });
    m_app.RunPendingCommands();
    return {};
  }
  auto panel = process->Panel();
  // The panel hears of Esc while the command still runs, so its handler can clean up. That handler
  // may stop the command itself, which is why the running state is tested again afterwards;
  // process keeps the object alive for that test.
  if (panel && panel->HasButton(pbEsc) && panel->GetButtonEnabled(pbEsc))
    panel->Sinks().All([](zkapi::IPropertyManagerEvents& s) { return s.OnButtonClick(pbEsc); });
  // Esc always ends the command, whatever its panel did with the button.
  if (process->IsRunning()) process->Stop();
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::Menu(int itemId) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto menu = process->GetContextMenu();
  const auto items = menu ? menu->GetItems() : std::vector<zkapi::MenuItem>();
  // The id 0 is refused even if an item of the menu carries it. The remaining ids are looked up in
  // the menu first, and the process is asked for the item's state just for one that exists.
  if (itemId == 0 || std::none_of(items.begin(), items.end(), [&](const auto& i) { return i.id == itemId; }))
    return ActionResult::Fail("the command's context menu has no item " + Describe(itemId));
  if (!process->ContextMenuItemState(itemId).enabled) return ActionResult::Fail("the menu item " + Describe(itemId) + " is disabled");
  process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.ContextMenuClick(itemId); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::ControlMenu(int controlId, int itemId) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto control = FindControl(controlId);
  if (auto r = UsableControl(control, controlId); !r.ok) return r;
  SmartPtr<zkapi::IPropertyPreviewText> preview(control);
  // A control that is no preview text, or has no menu, yields an empty list of items, so every id
  // is then refused with the same message.
  auto menu = preview ? preview->GetUserMenu() : SmartPtr<zkapi::IMenu>();
  const auto items = menu ? menu->GetItems() : std::vector<zkapi::MenuItem>();
  if (std::none_of(items.begin(), items.end(), [&](const auto& i) { return i.id == itemId; }))
    return ActionResult::Fail("the control " + Describe(controlId) + " has no menu item " + Describe(itemId));
  SmartPtr<zkapi::IPropertyControl> asControl(control);
  Running()->Panel()->Sinks().All(
      [&](zkapi::IPropertyManagerEvents& s) { return s.OnUserMenuCommand(asControl, itemId); });
  m_app.RunPendingCommands();
  return {};
}

// Offers one key event to the application's sinks in turn. Each gets the code by reference and may
// change it: 0 consumes the key and stops the delivery, and another code is what later sinks see.
// The code left at the end is returned. The loop runs over a snapshot, so a sink that subscribes
// or unsubscribes meanwhile does not disturb it.
int UserActions::DeliverKey(bool (zkapi::IApplicationEvents::*event)(int&, int, SmartPtr<zkapi::IPressedKeys>),
                            int keyCode, int flags) {
  SmartPtr<zkapi::IPressedKeys> keys(zkapi::MakeObject<HostPressedKeys>());
  int code = keyCode;
  for (const auto& sink : m_app.ApplicationEvents().Snapshot()) {
    if (code == 0) break;  // consumed
    (sink.get()->*event)(code, flags, keys);
  }
  return code;
}

void UserActions::HoldKeys(HeldKeys held, bool down) {
  const auto event = down ? &zkapi::IApplicationEvents::KeyDown : &zkapi::IApplicationEvents::KeyUp;
  for (const auto& [key, on] : {std::pair{zelkor::Shift, held.shift}, std::pair{zelkor::Control, held.control}}) {
    if (!on) continue;
    // The key state changes before the flags are built, so a key counts in its own press but not
    // in its own release. With both keys held, the presses carry the flags 1 and 3, and the
    // releases 2 and 0.
    SetKeyDown(key, down);
    const int flags = (zelkor::IsKeyDown(zelkor::Shift) ? 1 : 0) | (zelkor::IsKeyDown(zelkor::Control) ? 2 : 0);
    DeliverKey(event, key, flags);
  }
}

// Plays a full keystroke: down, press, up, and then what Enter or Esc does by default. The events
// go out without a running command as well, since the application's sinks may act on keys by
// themselves.
ActionResult UserActions::Key(int keyCode, bool shift, bool control) {
  // While a manipulator is held in a drag only Esc reaches the command (it
  // lets go of the drag): a key would change the command under the drag.
  if (SmartPtr<HostProcess> process; keyCode != zelkor::Escape && Running())
    if (auto r = NeedRunning(process); !r.ok) return r;
  // The key state is set before the first event, because handlers may query it directly and not
  // through the flags.
  SetKeyDown(zelkor::Shift, shift);
  SetKeyDown(zelkor::Control, control);
  SetKeyDown(static_cast<zelkor::VirtualKeys>(keyCode), true);
  const int flags = (shift ? 1 : 0) | (control ? 2 : 0);
  const int afterDown = DeliverKey(&zkapi::IApplicationEvents::KeyDown, keyCode, flags);
  // A key consumed on its way down produces no press, but its release is still sent, so sinks that
  // track keys see it come up.
  if (afterDown != 0) DeliverKey(&zkapi::IApplicationEvents::KeyPress, keyCode, flags);
  SetKeyDown(static_cast<zelkor::VirtualKeys>(keyCode), false);
  DeliverKey(&zkapi::IApplicationEvents::KeyUp, keyCode, flags);
  ReleaseAllKeys();
  // Enter and Esc that nobody consumed act on the running command.
  ActionResult result;
  // Decided by the code KeyDown left behind, so a sink that turns another key into Enter gets
  // Enter's effect. Running() is asked again here and for Esc, because the key's handlers may have
  // ended the command. The keys have been released by then.
  if (afterDown == zelkor::Enter && Running()) result = Enter();
  if (afterDown == zelkor::Escape && Running()) result = Esc();
  m_app.RunPendingCommands();
  return result;
}

ActionResult UserActions::SetHotPoint(int type, double value) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto hotPoint = process->FindHotPoint(type);
  if (!hotPoint || !hotPoint->IsVisible()) return ActionResult::Fail("the command shows no hot point " + Describe(type));
  SmartPtr<zkapi::IHotPoint> asHotPoint(hotPoint);
  // The value is offered to the command and not written into the hot point here; the command
  // decides what follows from it.
  process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.HotPointChanged(asHotPoint, value); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::PressViewButton(int id) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  const auto buttons = process->GetViewButtons();
  const bool shown = std::any_of(buttons.begin(), buttons.end(), [&](const auto& b) { return b.id == id && b.visible; });
  if (!shown) return ActionResult::Fail("the command shows no view button " + Describe(id));
  process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.ClickViewButton(id); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::HoverViewButton(int id) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  const auto buttons = process->GetViewButtons();
  const bool shown = std::any_of(buttons.begin(), buttons.end(), [&](const auto& b) { return b.id == id && b.visible; });
  // 0 goes through to the command although no button has to be shown for it, whereas
  // PressViewButton needs a visible button.
  if (id != 0 && !shown) return ActionResult::Fail("the command shows no view button " + Describe(id));
  process->Sinks().All([&](zkapi::IProcess3DEvents& s) { return s.HoverViewButton(id); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::DragHotPoint(int type, const MbVector3D& drag) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto hotPoint = process->FindHotPoint(type);
  if (!hotPoint || !hotPoint->IsVisible()) return ActionResult::Fail("the command shows no hot point " + Describe(type));
  const MbVector3D direction = hotPoint->GetDirection();
  // The direction's length is divided by below, so a hot point without a direction is refused
  // first.
  if (direction.Length() < 1e-12) return ActionResult::Fail("the hot point " + Describe(type) + " cannot be dragged");
  // The dot product over the length projects the drag onto the hot point's direction. A drag of
  // (3, 0, 4) along (0, 0, 2) gives 8 / 2 = 4, so the value grows by 4; motion sideways adds
  // nothing, and motion against the direction lowers it.
  const double along = drag * direction * (1.0 / direction.Length());
  return SetHotPoint(type, hotPoint->GetValue() + along);
}

ActionResult UserActions::ClickManipulator(int id, int primitive) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto manipulator = process->GetManipulator(id);
  if (!manipulator || !manipulator->IsVisible()) return ActionResult::Fail("the command shows no manipulator " + Describe(id));
  process->ManipulatorSinks().All([&](zkapi::IManipulatorEvents& s) { return s.ClickManipulatorPrimitive(id, primitive); });
  m_app.RunPendingCommands();
  return {};
}

// The frame around moves and turns: it begins a drag unless one is held, lets events send the
// motion, and ends the drag unless hold is set. Two moves with hold followed by a release reach
// the command as begin, move, move, end, so it can treat them as one drag.
ActionResult UserActions::Drag(int id, bool rotation, bool hold,
                               const std::function<void(SinkList<zkapi::IManipulatorEvents>&)>& events) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process, true); !r.ok) return r;
  auto manipulator = process->GetManipulator(id);
  if (!manipulator || !manipulator->IsVisible()) return ActionResult::Fail("the command shows no manipulator " + Describe(id));
  // A turn the manipulator does not offer now has nothing in the view to
  // drag: the command hears nothing of it.
  if (rotation && !OffersTurn(*manipulator)) return {};
  // A copy on purpose: it keeps saying whether a drag was held on entry, even after BeginDrag
  // changes the process. A held drag can be continued just by the same manipulator and the same
  // kind of motion.
  const auto held = process->HeldDrag();
  if (held && (held->manipulator != id || held->rotation != rotation))
    return ActionResult::Fail("the manipulator " + Describe(held->manipulator) + " is held in a drag " +
                              (held->rotation ? "turning" : "moving") + " it: release it first");
  auto& sinks = process->ManipulatorSinks();
  if (!held) {
    process->BeginDrag({id, rotation});
    sinks.All([&](zkapi::IManipulatorEvents& s) { return s.BeginDragManipulator(id, rotation ? 1 : 0); });
  }
  events(sinks);
  // The held drag is looked up again, because a handler may have ended it during the events, and
  // EndDrag needs one to be there.
  if (!hold && process->HeldDrag()) EndDrag(*process);
  m_app.RunPendingCommands();
  return {};
}

void UserActions::EndDrag(HostProcess& process) {
  // Callers make sure that a drag is held, since the optional is dereferenced here. It is copied
  // so that its values stay valid whatever the handlers do, and the process forgets the drag after
  // they have heard of its end.
  const HostProcess::Drag drag = *process.HeldDrag();
  process.ManipulatorSinks().All(
      [&](zkapi::IManipulatorEvents& s) { return s.EndDragManipulator(drag.manipulator, drag.rotation ? 1 : 0); });
  process.EndDrag();
}

ActionResult UserActions::ReleaseManipulator(int id) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process, true); !r.ok) return r;
  const auto& held = process->HeldDrag();
  if (!held || held->manipulator != id) return ActionResult::Fail("no drag of the manipulator " + Describe(id) + " is held");
  EndDrag(*process);
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::MoveManipulator(int id, const MbVector3D& move, bool hold) {
  const double length = move.Length();
  if (length <= 0) return ActionResult::Fail("a manipulator moves by a vector that is not zero");
  // The command receives the direction and the distance apart: a move of (3, 0, 4) goes out as the
  // unit vector (0.6, 0, 0.8) and the length 5. The zero vector was refused above because it has
  // no direction to divide out.
  const MbVector3D unit(move.x / length, move.y / length, move.z / length);
  return Drag(id, false, hold, [&](SinkList<zkapi::IManipulatorEvents>& sinks) {
    sinks.All([&](zkapi::IManipulatorEvents& s) { return s.MoveManipulator(id, unit.x, unit.y, unit.z, length, false); });
  });
}

ActionResult UserActions::RotateManipulator(int id, const MbCartPoint3D& origin, const MbVector3D& axis, double angle) {
  return RotateManipulator(id, origin, axis, std::vector<double>{angle}, false);
}

ActionResult UserActions::RotateManipulator(int id, const MbCartPoint3D& origin, const MbVector3D& axis,
                                            const std::vector<double>& steps, bool control, bool hold) {
  return Drag(id, true, hold, [&](SinkList<zkapi::IManipulatorEvents>& sinks) {
    // Sets the key's state for the length of the steps without sending key events. It happens
    // inside the callback, so a drag that is refused leaves the key state alone. Each step is a
    // separate event with its angle passed on unchanged.
    SetKeyDown(zelkor::Control, control);
    for (const double angle : steps)
      sinks.All([&](zkapi::IManipulatorEvents& s) {
        return s.RotateManipulator(id, origin.x, origin.y, origin.z, axis.x, axis.y, axis.z, angle, false);
      });
    SetKeyDown(zelkor::Control, false);
  });
}

ActionResult UserActions::TypeManipulatorValue(int id, int primitive, double value) {
  SmartPtr<HostProcess> process;
  if (auto r = NeedRunning(process); !r.ok) return r;
  auto manipulator = process->GetManipulator(id);
  if (!manipulator || !manipulator->IsVisible()) return ActionResult::Fail("the command shows no manipulator " + Describe(id));
  // Typing into a turn that is not offered is an error here, while Drag lets the same case pass as
  // a success without events.
  if (primitive == kTurnPrimitive && !OffersTurn(*manipulator))
    return ActionResult::Fail("the manipulator " + Describe(id) + " offers no turn now: it has no turn to type into");
  auto& sinks = process->ManipulatorSinks();
  // The three events follow an edit field that opens, takes a value and closes. The order matters:
  // the primitive is named just when the field is created, and the change that follows carries no
  // more than the manipulator's id and the value.
  sinks.All([&](zkapi::IManipulatorEvents& s) { return s.CreateManipulatorEdit(id, primitive); });
  sinks.All([&](zkapi::IManipulatorEvents& s) { return s.ChangeManipulatorValue(id, value); });
  sinks.All([&](zkapi::IManipulatorEvents& s) { return s.DestroyManipulatorEdit(id); });
  m_app.RunPendingCommands();
  return {};
}

ActionResult UserActions::Select(const SmartPtr<zkapi::IModelObject>& object, const LibraryPropertiesCallback& sheets) {
  auto document = Document();
  if (!document) return ActionResult::Fail("no active 3D document");
  // The old sheet is released before the selection changes, and m_shownId goes back to 0. It stays
  // 0 for an object that is neither a user object nor an owned body.
  ForgetShown();
  document->Selection()->UnselectAll();
  if (!object) return {};
  SmartPtr<zkapi::IZelkorAPIObject> asObject(object);
  document->Selection()->Select(asObject);
  if (sheets) m_properties.Show(sheets(asObject));
  if (!m_properties.HasSheet()) return {};
  m_shownDocument = document;
  m_sheets = sheets;
  // The mark tells Properties() whether the model has changed since this sheet was made. The
  // fields from here on are filled just when there is a sheet.
  m_shownMark = document->ModelMark();
  m_shownWhole = false;
  // For a user object the whole object is shown, and Properties() may rebuild its sheet after a
  // change. For a body the id of its owner is kept, and m_shownWhole stays false, so a change of
  // the model does not swap the selected body for its owner there.
  if (const SmartPtr<HostUserObject> shown{object}) m_shownId = shown->GetId(), m_shownWhole = true;
  if (const SmartPtr<HostBody> body(object); body && body->Owner()) m_shownId = body->Owner()->GetId();
  return {};
}

// m_sheets is left in place on purpose: StepOver passes it to Select by reference, and Select
// calls this before it uses the callback.
void UserActions::ForgetShown() {
  m_properties.Clear();
  m_shownDocument = {};
  m_shownId = 0;
}

// Checks the shown sheet against the model each time the list is asked for, so callers should
// fetch the list here anew and not keep working on an old sheet.
PropertyList& UserActions::Properties() {
  const auto document = Document();
  const bool worked = document && m_shownDocument.get() == document.get() &&
                      (m_shownId == 0 || (document->WorkPart() && document->WorkPart()->FindObject(m_shownId)));
  // This also protects the next condition: without an active document worked is false, the sheet
  // is dropped, and HasSheet() then stops the test before document is dereferenced.
  if (m_properties.HasSheet() && !worked) ForgetShown();
  if (m_properties.HasSheet() && m_shownWhole && document->ModelMark() != m_shownMark && !Running()) {
    // A sheet reads the object it was made for, which the change may have
    // replaced (and a command may have unselected): the object now there is
    // selected again with a new sheet, as after an undo.
    const LibraryPropertiesCallback sheets = m_sheets;
    // The object is known to exist, since worked has just found its id. Select stores the current
    // mark, so the next call does not rebuild the list again. While a command runs this step
    // waits, and the old sheet stays until a later call.
    Select(SmartPtr<zkapi::IModelObject>(document->WorkPart()->FindObject(m_shownId)), sheets);
  }
  return m_properties;
}

namespace {

// The object is in its document's model: a user object of the tree, or a
// body of one (which goes with it).
bool StillInModel(const SmartPtr<zkapi::IZelkorAPIObject>& object) {
  if (const SmartPtr<HostUserObject> user{object}) return user->IsInModel();
  if (const SmartPtr<HostBody> body{object}) return body->Owner() && body->Owner()->IsInModel();
  return true;
}

}  // namespace

void UserActions::ObjectsRemoved() {
  const auto document = Document();
  if (!document) return;
  // The list is needed after UnselectAll, so it is held here for the rebuilding below, which keeps
  // the order of the objects that remain.
  const auto selected = document->Selection()->GetSelected();
  // With nothing lost, or nothing selected, the selection is left untouched, which spares it a
  // needless clearing and refilling.
  if (std::all_of(selected.begin(), selected.end(), StillInModel)) return;
  document->Selection()->UnselectAll();
  for (const auto& object : selected)
    if (StillInModel(object)) document->Selection()->Select(object);
  if (m_shownDocument.get() == document.get() && m_shownId != 0 && !document->FindUserObject(m_shownId))
    ForgetShown();
}

// After a successful step the shown object is looked up by its id. If the step removed it, Select
// gets an empty object and merely clears the selection and the list. For a sheet shown for a body
// the id is its owner's, so the owner becomes the selected object.
ActionResult UserActions::StepOver(bool undo) {
  const auto document = Document();
  if (!document) return ActionResult::Fail("no active 3D document");
  std::string why;
  if (!(undo ? document->Undo(why) : document->Redo(why))) return ActionResult::Fail(why);
  // A sheet reads and changes the object it was made for, which the step
  // may have replaced: the list is made again from the object now there.
  if (m_properties.HasSheet() && m_shownDocument.get() == document.get() && m_shownId != 0)
    return Select(SmartPtr<zkapi::IModelObject>(document->FindUserObject(m_shownId)), m_sheets);
  return {};
}

}  // namespace zkhost

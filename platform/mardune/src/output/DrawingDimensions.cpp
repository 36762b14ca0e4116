#include "mardune/DrawingDimensions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "gemkern/MbFace.h"
#include "gemkern/MbStepData.h"
#include "gemkern/SheetFrame.h"
#include "gemkern/SolidMaker.h"
#include "mardune/Converters.h"
#include "mardune/EndOperations.h"
#include "mardune/OperationParams.h"
#include "mardune/PlateOperations.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"

namespace drawing {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Lengths closer than this are one (mm); directions whose cosine to an
// axis is closer to 1 than this run along it.
constexpr double kSame = 1e-3, kAlong = 1e-6;
// Sheet millimetres: the first row of linear dimensions from the view, the
// step between rows, the first row of diameter callouts above the view and
// the radius of an angle's arc.
constexpr double kFirstRow = 8.0, kRowStep = 7.0, kCalloutRow = 5.0, kArcRadius = 10.0;

using output::DimensionKind;

ViewDimension Linear(const MbCartPoint& a, const MbCartPoint& b, const MbVector& along, Side side, double value) {
  ViewDimension d;
  d.shape.kind = DimensionKind::Linear;
  d.shape.a = a;
  d.shape.b = b;
  d.shape.along = along;
  d.shape.text = LengthText(value);
  d.side = side;
  return d;
}

ViewDimension Horizontal(const MbCartPoint& a, const MbCartPoint& b, Side side) {
  return Linear(a, b, {1.0, 0.0}, side, std::fabs(b.x - a.x));
}

ViewDimension Vertical(const MbCartPoint& a, const MbCartPoint& b, Side side) {
  return Linear(a, b, {0.0, 1.0}, side, std::fabs(b.y - a.y));
}

// The point of the view's lines farthest along the direction; among
// equals the one farthest along 'tie'.
MbCartPoint Extreme(const View& view, const MbVector& direction, const MbVector& tie) {
  const auto along = [](const MbCartPoint& p, const MbVector& d) { return (p - MbCartPoint()) * d; };
  double most = -std::numeric_limits<double>::max();
  for (const auto* group : {&view.lines.visible, &view.lines.hidden})
    for (const MbPolyline2D& line : *group)
      for (const MbCartPoint& p : line) most = std::max(most, along(p, direction));
  MbCartPoint best;
  double bestTie = -std::numeric_limits<double>::max();
  for (const auto* group : {&view.lines.visible, &view.lines.hidden})
    for (const MbPolyline2D& line : *group)
      for (const MbCartPoint& p : line)
        if (along(p, direction) > most - kSame && along(p, tie) > bestTie) best = p, bestTie = along(p, tie);
  return best;
}

const MbVector kLeft(-1, 0), kRight(1, 0), kDown(0, -1), kUp(0, 1);

// The overall width and height, given as the solid measures them when its
// box is known: the lines of a curved outline fall short of its extremes.
void AddOverall(const View& view, bool withHeight, std::vector<ViewDimension>& out) {
  const bool measured = !view.solidBox.IsEmpty();
  const MbCartPoint left = Extreme(view, kLeft, kDown), right = Extreme(view, kRight, kDown);
  out.push_back(Linear(left, right, {1.0, 0.0}, Side::Below,
                       measured ? view.solidBox.GetLengthX() : std::fabs(right.x - left.x)));
  if (!withHeight) return;
  const MbCartPoint low = Extreme(view, kDown, kLeft), high = Extreme(view, kUp, kLeft);
  out.push_back(
      Linear(low, high, {0.0, 1.0}, Side::Left, measured ? view.solidBox.GetLengthY() : std::fabs(high.y - low.y)));
}

// ---- holes

// A round hole in the part, in the view's coordinates: a point of its axis,
// the axis, its radius and how far it reaches along the axis.
struct Hole {
  MbCartPoint3D origin;
  MbVector3D axis;
  double radius = 0.0;
  double turn = 0.0;  // the angle its faces go round, summed
  double from = std::numeric_limits<double>::max(), to = -std::numeric_limits<double>::max();
  bool floored = false;  // a blind hole: a floor ends it within the part
  bool SameLine(const MbCartPoint3D& point, const MbVector3D& direction, double r) const {
    return std::fabs(r - radius) < kSame && std::fabs(std::fabs(direction * axis) - 1.0) < kAlong &&
           ((point - origin) | axis).Length() < kSame;
  }
};

// A face of a hole: a cylinder the material lies outside of (its outward
// normal points at the axis).
bool HoleFace(const MbFace& face, MbAxis3D& axis, double& radius, double& u0, double& u1, double& v0, double& v1) {
  if (!face.GetCylinderAxis(axis, radius)) return false;
  face.GetSurfaceRange(u0, u1, v0, v1);
  const double u = (u0 + u1) / 2, v = (v0 + v1) / 2;
  const MbCartPoint3D point = face.PointOn(u, v);
  const MbVector3D normal = face.Normal(u, v) * (face.IsSameSense() ? 1.0 : -1.0);
  const MbVector3D fromAxis = point - axis.GetOrigin();
  const MbVector3D radial = fromAxis - axis.GetAxisZ() * (fromAxis * axis.GetAxisZ());
  return normal * radial < 0;
}

// Whether a face beside the hole's face is its floor: a plane square to its
// axis all of whose edges it shares with faces of that hole.
bool HasFloor(const MbFace& face, const MbAxis3D& axis, double radius) {
  const MbVector3D along = axis.GetAxisZ().Normalized();
  const auto ofHole = [&](const MbFace& other) {
    MbAxis3D otherAxis;
    double otherRadius = 0;
    if (!other.GetCylinderAxis(otherAxis, otherRadius) || std::fabs(otherRadius - radius) >= kSame) return false;
    const MbVector3D off = otherAxis.GetOrigin() - axis.GetOrigin();
    return std::fabs(std::fabs(otherAxis.GetAxisZ().Normalized() * along) - 1.0) < kAlong &&
           (off - along * (off * along)).Length() < kSame;
  };
  for (std::size_t i = 0; i < face.GetLoopsCount(); ++i)
    for (const MbOrientedEdge& edge : face.GetLoop(i).GetEdges()) {
      const SPtr<MbFace> floor = edge.GetNeighbourFace();
      MbPlacement3D plane;
      if (!floor || floor->IsSame(face) || !floor->GetPlacement(plane) ||
          std::fabs(std::fabs(plane.GetAxisZ().Normalized() * along) - 1.0) >= kAlong)
        continue;
      bool closed = floor->GetLoopsCount() > 0;
      for (std::size_t l = 0; closed && l < floor->GetLoopsCount(); ++l)
        for (const MbOrientedEdge& rim : floor->GetLoop(l).GetEdges()) {
          const SPtr<MbFace> wall = rim.GetNeighbourFace();
          closed = closed && wall && ofHole(*wall);
        }
      if (closed) return true;
    }
  return false;
}

std::vector<Hole> HolesOf(const MbSolid& solid, const MbPlacement3D& place) {
  std::vector<Hole> holes;
  std::vector<SPtr<MbFace>> faces;
  solid.GetFaces(faces);
  for (const SPtr<MbFace>& face : faces) {
    MbAxis3D axis;
    double radius = 0, u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    if (!face || !HoleFace(*face, axis, radius, u0, u1, v0, v1)) continue;
    const MbCartPoint3D origin = place.PointInto(axis.GetOrigin());
    const MbVector3D direction = place.VectorInto(axis.GetAxisZ());
    auto hole = std::find_if(holes.begin(), holes.end(),
                             [&](const Hole& h) { return h.SameLine(origin, direction, radius); });
    if (hole == holes.end()) hole = holes.insert(holes.end(), Hole{origin, direction, radius});
    hole->turn += u1 - u0;
    hole->floored = hole->floored || HasFloor(*face, axis, radius);
    for (double v : {v0, v1}) {
      const double along = (place.PointInto(face->PointOn((u0 + u1) / 2, v)) - hole->origin) * hole->axis;
      hole->from = std::min(hole->from, along), hole->to = std::max(hole->to, along);
    }
  }
  // Only whole circles are holes (a rounded notch corner is not).
  std::erase_if(holes, [](const Hole& h) { return h.turn < 2 * kPi - 1e-3; });
  return holes;
}

// A hole as the view shows it: seen end-on (a circle about its centre) or
// from the side (an axis running up the view, 'centre' at its upper end).
struct SeenHole {
  MbCartPoint centre;
  double radius = 0.0;
  bool endOn = true;
  double depth = 0.0;  // a blind hole's, from where it opens to its floor; 0 through the part
};

std::vector<SeenHole> SeenHoles(const MbSolid& solid, const MbPlacement3D& place) {
  std::vector<SeenHole> seen;
  for (const Hole& hole : HolesOf(solid, place)) {
    if (std::fabs(std::fabs(hole.axis.z) - 1.0) < kAlong) {
      seen.push_back({{hole.origin.x, hole.origin.y}, hole.radius, true, hole.floored ? hole.to - hole.from : 0.0});
    } else if (std::fabs(std::fabs(hole.axis.y) - 1.0) < kAlong) {
      const double top = hole.origin.y + std::max(hole.axis.y * hole.from, hole.axis.y * hole.to);
      seen.push_back({{hole.origin.x, top}, hole.radius, false, hole.floored ? hole.to - hole.from : 0.0});
    }
  }
  std::sort(seen.begin(), seen.end(), [](const SeenHole& a, const SeenHole& b) {
    return a.centre.x < b.centre.x - kSame || (a.centre.x < b.centre.x + kSame && a.centre.y < b.centre.y);
  });
  return seen;
}

// Each distinct value once, in rising order.
std::vector<double> Distinct(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end(), [](double a, double b) { return b - a < kSame; }),
               values.end());
  return values;
}

void AddHoles(const MbSolid& solid, const MbPlacement3D& place, const View& view, HolesShown shown,
              std::vector<ViewDimension>& out) {
  std::vector<SeenHole> holes = SeenHoles(solid, place);
  if (shown == HolesShown::EndOn) std::erase_if(holes, [](const SeenHole& hole) { return !hole.endOn; });
  if (holes.empty()) return;
  // Positions from the part's left end along the length, below the view.
  const MbCartPoint left = Extreme(view, kLeft, kDown), bottom = Extreme(view, kDown, kRight);
  std::vector<double> xs, ys;
  for (const SeenHole& hole : holes) {
    xs.push_back(hole.centre.x);
    if (hole.endOn) ys.push_back(hole.centre.y);
  }
  for (double x : Distinct(xs)) {
    const auto hole =
        std::find_if(holes.begin(), holes.end(), [&](const SeenHole& h) { return std::fabs(h.centre.x - x) < kSame; });
    out.push_back(Horizontal(left, hole->centre, Side::Below));
  }
  // Heights of the holes seen as circles from the part's lower edge, at the
  // right of the view.
  for (double y : Distinct(ys)) {
    const auto hole = std::find_if(holes.begin(), holes.end(),
                                   [&](const SeenHole& h) { return h.endOn && std::fabs(h.centre.y - y) < kSame; });
    out.push_back(Vertical(bottom, hole->centre, Side::Right));
  }
  // One callout per diameter (and depth of a blind hole), at its leftmost
  // hole, with the count of holes.
  std::map<std::pair<long long, long long>, std::vector<const SeenHole*>> byDiameter;
  for (const SeenHole& hole : holes)
    byDiameter[{std::llround(hole.radius * 2 / kSame), std::llround(hole.depth / kSame)}].push_back(&hole);
  for (const auto& [key, group] : byDiameter) {
    const SeenHole& hole = *group.front();
    ViewDimension d;
    d.shape.kind = DimensionKind::Diameter;
    const MbVector across = hole.endOn ? MbVector(1, 1).Normalized() * hole.radius : MbVector(hole.radius, 0);
    d.shape.a = hole.centre - across;
    d.shape.b = hole.centre + across;
    const std::wstring diameter = L"\u00D8" + LengthText(hole.radius * 2) +
                                  (hole.depth > 0.0 ? L", " + LengthText(hole.depth) + L" deep" : L"");
    d.shape.text = group.size() > 1 ? std::to_wstring(group.size()) + L" \u00D7 " + diameter : diameter;
    d.side = Side::Above;
    out.push_back(d);
  }
}

// ---- cut ends

// A plane face the view sees edge-on, oblique to the length axis: the line
// it makes in the view, from its lower end up.
struct CutTrace {
  MbVector normal;
  MbCartPoint low, high;
};

// Points along a face's edges: their ends, and the curved ones split to the
// sag (a tube's cut end is an ellipse of one edge, whose ends are one point).
std::vector<MbCartPoint3D> EdgePoints(const MbFace& face) {
  std::vector<MbCartPoint3D> points, along;
  for (std::size_t l = 0; l < face.GetLoopsCount(); ++l)
    for (const MbOrientedEdge& edge : face.GetLoop(l).GetEdges()) {
      points.push_back(edge.GetBegPoint());
      if (!edge.GetCurve() || edge.GetCurve()->IsStraight()) continue;
      edge.GetCurve()->CalculatePolygon(MbStepData(), along);
      points.insert(points.end(), along.begin(), along.end());
    }
  return points;
}

// The line a plane face makes in the view when the view sees it edge-on and
// oblique to both its axes; none otherwise.
std::optional<CutTrace> TraceOf(const SPtr<MbFace>& face, const MbPlacement3D& place) {
  MbPlacement3D plane;
  if (!face || !face->GetPlacement(plane)) return std::nullopt;
  const MbVector3D n = place.VectorInto(plane.GetAxisZ());
  if (std::fabs(n.z) > kAlong || std::fabs(n.x) < kSame || std::fabs(n.y) < kSame) return std::nullopt;
  const MbVector normal = MbVector(n.x, n.y).Normalized();
  MbVector along(-normal.y, normal.x);
  if (along.y < 0) along = -along;
  CutTrace trace{normal, {}, {}};
  double low = std::numeric_limits<double>::max(), high = -low;
  for (const MbCartPoint3D& point : EdgePoints(*face)) {
    const MbCartPoint p = place.PointProjection(point);
    const double t = (p - MbCartPoint()) * along;
    if (t < low) low = t, trace.low = p;
    if (t > high) high = t, trace.high = p;
  }
  if (!(high > low)) return std::nullopt;
  return trace;
}

// Adds the trace; the faces of one plane (a flange's and the web's of one
// cut) make one line.
void AddTrace(const CutTrace& trace, std::vector<CutTrace>& traces) {
  const auto same = std::find_if(traces.begin(), traces.end(), [&](const CutTrace& c) {
    return std::fabs(std::fabs(c.normal * trace.normal) - 1.0) < kAlong &&
           std::fabs((trace.low - c.low) * c.normal) < kSame;
  });
  if (same == traces.end()) {
    traces.push_back(trace);
  } else {
    if (trace.low.y < same->low.y) same->low = trace.low;
    if (trace.high.y > same->high.y) same->high = trace.high;
  }
}

std::vector<CutTrace> CutTraces(const zkapi::SmartPtr<zkapi::IBody>& body, const MbSolid& solid,
                                const MbPlacement3D& place) {
  std::vector<CutTrace> traces;
  for (const zkapi::OperationFaces& made : zkapi::OperationFacesOfBody(body))
    for (int index : made.faces)
      if (const auto trace = TraceOf(index >= 0 ? solid.GetFace(static_cast<std::size_t>(index)) : SPtr<MbFace>(), place))
        AddTrace(*trace, traces);
  return traces;
}

// The end of a cut where it lies outside the part (towards the end of the
// part it is at), and its other end.
std::pair<MbCartPoint, MbCartPoint> OuterEnd(const CutTrace& trace, double middle) {
  const bool atLow = (trace.low.x >= middle) == (trace.high.x - trace.low.x > 0);
  return atLow ? std::pair(trace.low, trace.high) : std::pair(trace.high, trace.low);
}

// The cuts whose angles are given: at each end of the part one of the cuts
// parallel to each other (the legs or flanges of a member its joint cut ends
// at two faces of one slope: their angle once, at the outermost), every cut
// of another slope.
std::vector<CutTrace> CutsToAngle(std::vector<CutTrace> traces, double middle) {
  const auto outwards = [&](const CutTrace& trace) { return std::fabs(OuterEnd(trace, middle).first.x - middle); };
  std::stable_sort(traces.begin(), traces.end(),
                   [&](const CutTrace& a, const CutTrace& b) { return outwards(a) > outwards(b); });
  std::vector<CutTrace> angled;
  for (const CutTrace& trace : traces) {
    const bool atRight = OuterEnd(trace, middle).first.x >= middle;
    const bool repeated = std::any_of(angled.begin(), angled.end(), [&](const CutTrace& other) {
      return (OuterEnd(other, middle).first.x >= middle) == atRight &&
             std::fabs(std::fabs(other.normal * trace.normal) - 1.0) < kAlong;
    });
    if (!repeated) angled.push_back(trace);
  }
  return angled;
}

// The acute angle between each cut and the length axis, at the end of the
// cut where it lies outside the part: between the cut and the part's edge
// carried on beyond it.
void AddCutAngles(const zkapi::SmartPtr<zkapi::IBody>& body, const MbSolid& solid, const MbPlacement3D& place,
                  const View& view, std::vector<ViewDimension>& out) {
  const double middle = (view.box.xmin + view.box.xmax) / 2;
  for (const CutTrace& trace : CutsToAngle(CutTraces(body, solid, place), middle)) {
    const MbVector up = trace.high - trace.low;
    const auto [vertex, other] = OuterEnd(trace, middle);
    const MbVector outward(vertex.x >= middle ? 1.0 : -1.0, 0.0);
    ViewDimension d;
    d.shape.kind = DimensionKind::Angle;
    d.shape.centre = vertex;
    d.shape.a = vertex + outward * up.Length();
    d.shape.b = other;
    d.shape.text = AngleText(std::atan2(std::fabs(up.y), std::fabs(up.x)) * 180.0 / kPi);
    d.side = Side::AtVertex;
    out.push_back(d);
  }
}

// ---- corner cuts

// A flat part's oblique edges (a corner cut, a chamfer): each one's run
// along the part and across it, at the sides of the view it lies nearest.
void AddCornerCuts(const MbSolid& solid, const MbPlacement3D& place, const View& view,
                   std::vector<ViewDimension>& out) {
  std::vector<CutTrace> traces;
  for (std::size_t i = 0; i < solid.GetFacesCount(); ++i)
    if (const auto trace = TraceOf(solid.GetFace(i), place)) AddTrace(*trace, traces);
  const double middleX = (view.box.xmin + view.box.xmax) / 2, middleY = (view.box.ymin + view.box.ymax) / 2;
  for (const CutTrace& trace : traces) {
    const MbCartPoint centre((trace.low.x + trace.high.x) / 2, (trace.low.y + trace.high.y) / 2);
    out.push_back(Horizontal(trace.low, trace.high, centre.y >= middleY ? Side::Above : Side::Below));
    out.push_back(Vertical(trace.low, trace.high, centre.x >= middleX ? Side::Right : Side::Left));
  }
}

// ---- notches

// Whether an operation cuts notches, slots or openings into the body's
// outline: a groove, a joint cut (which copes a member round the one it
// meets), a puncture (a plate's slots for the profiles passing through it,
// its lightening holes and cut-outs as an import gave them).
bool CutsNotches(const IUserParametersPtr& record) {
  return record && (zkhost::SameGuid(record->GetGUID(), mardune::kGrooveKind) ||
                    zkhost::SameGuid(record->GetGUID(), mardune::kJointCutKind) ||
                    zkhost::SameGuid(record->GetGUID(), mardune::kPunctureKind));
}

Box BoxOf(const MbCube& cube) {
  Box box;
  box.Add({cube.pmin.x, cube.pmin.y});
  box.Add({cube.pmax.x, cube.pmax.y});
  return box;
}

bool Overlap(const Box& a, const Box& b) {
  return a.xmin < b.xmax - kSame && b.xmin < a.xmax - kSame && a.ymin < b.ymax - kSame && b.ymin < a.ymax - kSame;
}

// The boxes of the pieces one operation took, those that overlap in the view
// made one (a groove through a flange and down the web is one notch seen from
// above); pieces the view sees apart stay notches of their own.
std::vector<Box> SeenApart(std::vector<Box> pieces) {
  std::vector<Box> apart;
  while (!pieces.empty()) {
    Box box = pieces.back();
    pieces.pop_back();
    for (bool grown = true; grown;) {
      grown = false;
      for (auto other = pieces.begin(); other != pieces.end();)
        if (Overlap(box, *other)) {
          box.Add({other->xmin, other->ymin});
          box.Add({other->xmax, other->ymax});
          other = pieces.erase(other);
          grown = true;
        } else {
          ++other;
        }
    }
    apart.push_back(box);
  }
  std::sort(apart.begin(), apart.end(), [](const Box& a, const Box& b) { return a.xmin < b.xmin; });
  return apart;
}

// A notch, slot or opening: its box in the view's coordinates and what was
// taken off the body there (with whatever else the same cut took).
struct Notch {
  Box box;
  SPtr<MbSolid> taken;
};

// The box given in the view's coordinates as a solid of the model.
SPtr<MbSolid> SolidOfBox(const MbCube& cube, const MbPlacement3D& place) {
  const SPtr<MbSolid> box =
      BoxSolid(MbPlacement3D(cube.pmin), cube.GetLengthX(), cube.GetLengthY(), cube.GetLengthZ());
  return box && box->Transform(place.GetMatrixFrom()) ? box : SPtr<MbSolid>();
}

// The pieces of the solid, each as a box in the view's coordinates (those
// too thin to be seen left out).
std::vector<Box> BoxesOfParts(const MbSolid& solid, const MbPlacement3D& place) {
  std::vector<Box> boxes;
  for (const SPtr<MbSolid>& piece : SolidParts(solid)) {
    const MbCube cube = mathFuncs::SolidBoxIn(*piece, place);
    if (!cube.IsEmpty() && cube.GetLengthX() >= kSame && cube.GetLengthY() >= kSame) boxes.push_back(BoxOf(cube));
  }
  return boxes;
}

// The part of what a joint cut took that lies within the length the part
// keeps: where the cut trims the end and copes a flange in one piece, the
// cope without the end cut off.
SPtr<MbSolid> WithinLength(const MbSolid& taken, const MbPlacement3D& place, const Box& outline) {
  MbCube cube = mathFuncs::SolidBoxIn(taken, place);
  if (cube.IsEmpty() || outline.xmin >= outline.xmax) return SPtr<MbSolid>();
  cube.pmin.x = outline.xmin, cube.pmax.x = outline.xmax;
  const SPtr<MbSolid> length = SolidOfBox(cube, place);
  return length ? BooleanSolid(taken, *length, MbeBooleanType::Common) : SPtr<MbSolid>();
}

// The boxes, in the view's coordinates, of the pieces each groove, joint
// cut and puncture took off the body (its solid before the operation less
// its solid before the next one), but for a joint cut's piece across the whole
// outline (an end cut, measured by its angle and the length); where that
// piece also copes a flange, the cope (what the cut took within the length
// the part keeps). 'outline' is the box of the body in the view.
std::vector<Notch> NotchesOf(const zkapi::SmartPtr<zkapi::IBody>& body, const MbPlacement3D& place,
                             const Box& outline) {
  std::vector<Notch> notches;
  const std::vector<IModelObjectPtr> operations =
      ZelkorAppl::SubFeatureCollection(ZelkorAppl::GetFeatureObject(IModelObjectPtr(body)));
  const auto across = [&](const Box& box) {
    return box.ymin <= outline.ymin + kSame && box.ymax >= outline.ymax - kSame;
  };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const IUserParametersPtr record(operations[i]);
    if (!CutsNotches(record)) continue;
    const bool groove = zkhost::SameGuid(record->GetGUID(), mardune::kGrooveKind);
    const SPtr<MbSolid> before = zkapi::GetBodySolidBefore(body, operations[i]->GetRef().object);
    const SPtr<MbSolid> after = i + 1 < operations.size()
                                    ? zkapi::GetBodySolidBefore(body, operations[i + 1]->GetRef().object)
                                    : zkapi::GetBodySolid(body);
    const SPtr<MbSolid> taken = before && after ? BooleanSolid(*before, *after, MbeBooleanType::Cut) : SPtr<MbSolid>();
    if (!taken) continue;
    for (const Box& box : SeenApart(BoxesOfParts(*taken, place))) {
      if (groove || !across(box)) {
        notches.push_back({box, taken});
        continue;
      }
      const SPtr<MbSolid> within = WithinLength(*taken, place, outline);
      if (!within) continue;
      for (const Box& cope : SeenApart(BoxesOfParts(*within, place)))
        if (!across(cope) && box.xmin < cope.xmax && cope.xmin < box.xmax) notches.push_back({cope, within});
    }
  }
  return notches;
}

// The cut-outs and notches of a flat part's own outline (its box less its
// solid), but those an operation's notch lies in (dimensioned as that
// operation's) and those whose sides are oblique or curved (the corner cuts
// and round holes give them): an opening inside the outline of any shape,
// a notch in an edge when it is rectangular.
std::vector<Notch> OutlineCutOuts(const MbSolid& solid, const MbPlacement3D& place,
                                  const std::vector<Notch>& notches) {
  const MbCube cube = mathFuncs::SolidBoxIn(solid, place);
  const SPtr<MbSolid> whole = cube.IsEmpty() ? SPtr<MbSolid>() : SolidOfBox(cube, place);
  const SPtr<MbSolid> taken = whole ? BooleanSolid(*whole, solid, MbeBooleanType::Cut) : SPtr<MbSolid>();
  if (!taken) return {};
  const Box outline = BoxOf(cube);
  std::vector<Notch> cutOuts;
  for (const SPtr<MbSolid>& piece : SolidParts(*taken)) {
    const MbCube pieceCube = mathFuncs::SolidBoxIn(*piece, place);
    if (pieceCube.IsEmpty() || pieceCube.GetLengthX() < kSame || pieceCube.GetLengthY() < kSame) continue;
    const Box box = BoxOf(pieceCube);
    if (std::any_of(notches.begin(), notches.end(), [&](const Notch& notch) { return Overlap(box, notch.box); }))
      continue;
    const bool inside = box.xmin > outline.xmin + kSame && box.xmax < outline.xmax - kSame &&
                        box.ymin > outline.ymin + kSame && box.ymax < outline.ymax - kSame;
    const double boxVolume = pieceCube.GetLengthX() * pieceCube.GetLengthY() * pieceCube.GetLengthZ();
    const bool rectangular = piece->CalculateMassProperties().volume > boxVolume * (1.0 - 1e-6);
    if (inside || rectangular) cutOuts.push_back({box, piece});
  }
  return cutOuts;
}

// Whether the part keeps steel beside the notch along this view's Y, where
// the view across it (looking along that Y) sees the notch: that view then
// shows its length and depth but not its width (a notch 40 into a flange
// 100 wide from its edge; a cope taking the flange whole is seen through).
bool PartlyAcross(const Notch& notch, const MbSolid& solid, const MbPlacement3D& place, const Box& outline) {
  constexpr double kInside = 0.01;
  if (!notch.taken) return false;
  for (const SPtr<MbSolid>& piece : SolidParts(*notch.taken)) {
    const MbCube cube = mathFuncs::SolidBoxIn(*piece, place);
    if (cube.IsEmpty() || cube.GetLengthX() < 3 * kInside || cube.GetLengthZ() < 3 * kInside) continue;
    if (cube.pmax.x < notch.box.xmin + kSame || cube.pmin.x > notch.box.xmax - kSame ||
        cube.pmax.y < notch.box.ymin + kSame || cube.pmin.y > notch.box.ymax - kSame)
      continue;
    // The piece's place, a little within it (the steel it was cut from
    // touches it there), across the whole part.
    MbCube line = cube;
    line.pmin.x += kInside, line.pmax.x -= kInside, line.pmin.z += kInside, line.pmax.z -= kInside;
    line.pmin.y = outline.ymin - 1.0, line.pmax.y = outline.ymax + 1.0;
    const SPtr<MbSolid> prism = SolidOfBox(line, place);
    const SPtr<MbSolid> kept = prism ? BooleanSolid(solid, *prism, MbeBooleanType::Common) : SPtr<MbSolid>();
    const MbCube beside = kept ? mathFuncs::SolidBoxIn(*kept, place) : MbCube();
    if (!beside.IsEmpty() && (beside.pmin.y < cube.pmin.y - kSame || beside.pmax.y > cube.pmax.y + kSame)) return true;
  }
  return false;
}

// Whether the box is that of a round hole seen end-on (a puncture's round
// opening): the holes' dimensions give its diameter and place.
bool IsSeenHole(const Box& box, const std::vector<SeenHole>& holes) {
  constexpr double kNear = 0.1;
  return std::any_of(holes.begin(), holes.end(), [&](const SeenHole& hole) {
    return hole.endOn && std::fabs(box.xmin - (hole.centre.x - hole.radius)) < kNear &&
           std::fabs(box.xmax - (hole.centre.x + hole.radius)) < kNear &&
           std::fabs(box.ymin - (hole.centre.y - hole.radius)) < kNear &&
           std::fabs(box.ymax - (hole.centre.y + hole.radius)) < kNear;
  });
}

// How far from the edge it opens to (its upper edge when 'fromTop') a notch
// reaches across the middle of its length: its floor, not the deeper round
// a cope has where the fillet of the member it is coped round reaches at
// the part's end. The depth of its box when what it took cannot be cut there.
double FloorDepth(const Notch& notch, const MbPlacement3D& place, bool fromTop) {
  const Box& box = notch.box;
  MbCube middle = notch.taken ? mathFuncs::SolidBoxIn(*notch.taken, place) : MbCube();
  const SPtr<MbSolid> across = [&] {
    if (middle.IsEmpty()) return SPtr<MbSolid>();
    const double x = (box.xmin + box.xmax) / 2, half = std::min(0.5, box.Width() / 4);
    middle.pmin.x = x - half, middle.pmax.x = x + half, middle.pmin.y = box.ymin, middle.pmax.y = box.ymax;
    const SPtr<MbSolid> slab = SolidOfBox(middle, place);
    return slab ? BooleanSolid(*notch.taken, *slab, MbeBooleanType::Common) : SPtr<MbSolid>();
  }();
  const MbCube floor = across ? mathFuncs::SolidBoxIn(*across, place) : MbCube();
  if (floor.IsEmpty()) return box.Height();
  return fromTop ? box.ymax - floor.pmin.y : floor.pmax.y - box.ymin;
}

// A notch's length along the part at the edge it opens to (above or below
// the view) and its depth at its inner end (at the end of the part it lies
// at), the depth of its floor; a slot that opens to neither edge, its width and its place from the
// lower edge there; a notch away from both ends, its place from the left
// end.
void AddNotches(const zkapi::SmartPtr<zkapi::IBody>& body, const MbSolid& solid, const MbPlacement3D& place,
                const View& view, bool flat, std::vector<ViewDimension>& out) {
  const Box& outline = view.box;
  const std::vector<SeenHole> holes = SeenHoles(solid, place);
  std::vector<Notch> notches = NotchesOf(body, place, outline);
  if (flat) {
    const std::vector<Notch> own = OutlineCutOuts(solid, place, notches);
    notches.insert(notches.end(), own.begin(), own.end());
  }
  for (const Notch& cut : notches) {
    const Box& notch = cut.box;
    if (IsSeenHole(notch, holes)) continue;
    const bool top = notch.ymax >= outline.ymax - kSame, bottom = notch.ymin <= outline.ymin + kSame;
    const bool nearTop = top || (!bottom && outline.ymax - notch.ymax < notch.ymin - outline.ymin);
    const double edge = nearTop ? notch.ymax : notch.ymin;
    const Side along = nearTop ? Side::Above : Side::Below;
    out.push_back(Horizontal({notch.xmin, edge}, {notch.xmax, edge}, along));
    const bool atLeft = notch.xmin <= outline.xmin + kSame, atRight = notch.xmax >= outline.xmax - kSame;
    const bool leftHalf = atLeft || (!atRight && notch.xmin - outline.xmin < outline.xmax - notch.xmax);
    const double inner = leftHalf ? notch.xmax : notch.xmin;
    const Side end = leftHalf ? Side::Left : Side::Right;
    if (top != bottom) {
      const double depth = FloorDepth(cut, place, top);
      out.push_back(top ? Vertical({inner, notch.ymax - depth}, {inner, notch.ymax}, end)
                        : Vertical({inner, notch.ymin}, {inner, notch.ymin + depth}, end));
    } else {
      out.push_back(Vertical({inner, notch.ymin}, {inner, notch.ymax}, end));
    }
    if (!top && !bottom) out.push_back(Vertical({inner, outline.ymin}, {inner, notch.ymin}, end));
    if (!atLeft && !atRight) out.push_back(Horizontal({outline.xmin, edge}, {notch.xmin, edge}, along));
  }
}

// ---- placing

// How far beyond each side of the box [low, high] the picture of a
// dimension reaches.
void Reach(const output::SheetDimension& d, const MbCartPoint& low, const MbCartPoint& high,
           std::map<Side, double>& reach) {
  const output::DimensionPicture picture = output::PictureOf(d);
  const double half = output::TextWidth(picture.text.text, picture.text.height) / 2;
  std::vector<MbCartPoint> points = {picture.text.at + MbVector(-half, 0),
                                     picture.text.at + MbVector(half, picture.text.height)};
  for (const output::SheetLine& line : picture.lines) points.insert(points.end(), line.points.begin(), line.points.end());
  for (const MbCartPoint& p : points) {
    reach[Side::Below] = std::max(reach[Side::Below], low.y - p.y);
    reach[Side::Above] = std::max(reach[Side::Above], p.y - high.y);
    reach[Side::Left] = std::max(reach[Side::Left], low.x - p.x);
    reach[Side::Right] = std::max(reach[Side::Right], p.x - high.x);
  }
}

// The angle's arc between its legs, at most a share of the shorter leg.
MbCartPoint ArcPoint(const output::SheetDimension& d) {
  const MbVector legA = d.a - d.centre, legB = d.b - d.centre;
  const double radius = std::min(kArcRadius, 0.6 * std::min(legA.Length(), legB.Length()));
  return d.centre + (legA.Normalized() + legB.Normalized()).Normalized() * radius;
}

// The text's span of a callout whose leader leaves b up at 45 degrees to
// the height y.
std::pair<double, double> CalloutSpan(const output::SheetDimension& d, double y) {
  const double x = d.b.x + (y - d.b.y);
  return {x, x + output::TextWidth(d.text, output::kDimensionTextHeight) + 1.0};
}

using Span = std::pair<double, double>;

// Whether a stretch comes within a millimetre of any of the others.
bool Meets(const std::vector<Span>& spans, const Span& span) {
  return std::any_of(spans.begin(), spans.end(), [&](const Span& other) {
    return span.first < other.second + 1.0 && other.first < span.second + 1.0;
  });
}

// The stretch along its side of the sheet a linear dimension's line, arrows
// and text take (a short one's arrows point in from outside).
Span SpanAlong(const output::SheetDimension& d, Side side) {
  const bool upright = side == Side::Left || side == Side::Right;
  const auto along = [&](const MbCartPoint& p) { return upright ? p.y : p.x; };
  double low = std::min(along(d.a), along(d.b)), high = std::max(along(d.a), along(d.b));
  const double middle = (low + high) / 2, half = output::TextWidth(d.text, output::kDimensionTextHeight) / 2;
  if (high - low < 2 * output::kArrowLength) low -= output::kArrowLength + 1.0, high += output::kArrowLength + 1.0;
  return {std::min(low, middle - half), std::max(high, middle + half)};
}

// The rows of linear dimensions on each side, the nearest first. A
// dimension stands in the row beyond the farthest one holding a dimension
// placed before it that it meets, so that dimensions apart share a row (the
// sizes of a web frame's slots side by side) while those that meet keep
// their order outwards.
class SideRows {
public:
  std::size_t Place(Side side, const Span& span) {
    std::vector<std::vector<Span>>& rows = m_rows[side];
    std::size_t row = rows.size();
    while (row > 0 && !Meets(rows[row - 1], span)) --row;
    if (row == rows.size()) rows.emplace_back();
    rows[row].push_back(span);
    return row;
  }
  std::size_t Count(Side side) { return m_rows[side].size(); }

private:
  std::map<Side, std::vector<std::vector<Span>>> m_rows;
};

// Diameter callouts above the view, each in the first row (from 'base' up)
// where its text overlaps no other.
class CalloutRows {
public:
  explicit CalloutRows(double base) : m_base(base) {}
  MbCartPoint Place(const output::SheetDimension& d) {
    std::size_t row = 0;
    while (row < m_spans.size() && Meets(m_spans[row], CalloutSpan(d, Height(row)))) ++row;
    if (row == m_spans.size()) m_spans.emplace_back();
    const auto span = CalloutSpan(d, Height(row));
    m_spans[row].push_back(span);
    return {span.first, Height(row)};
  }

private:
  double Height(std::size_t row) const { return m_base + kRowStep * static_cast<double>(row); }
  double m_base;
  std::vector<std::vector<Span>> m_spans;
};

}  // namespace

void Box::Add(const MbCartPoint& p) {
  xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
  ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
}

std::wstring LengthText(double mm) {
  std::string text = output::FormatNumber(std::round(mm * 10) / 10, 1);
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  if (text == "-0") text = "0";
  return Converters::FromUtf8(text);
}

std::wstring AngleText(double degrees) { return LengthText(degrees) + L"\u00B0"; }

std::vector<ViewDimension> MainViewDimensions(const zkapi::SmartPtr<zkapi::IBody>& body, const MbSolid& solid,
                                              const MbPlacement3D& place, const View& view, bool withHeight,
                                              bool cornerCuts, HolesShown holes) {
  // Nearest the view first: notches, holes, then the overall sizes.
  std::vector<ViewDimension> dimensions;
  AddNotches(body, solid, place, view, withHeight, dimensions);
  // A flat part's corner cuts (a profile's oblique ends get their angles).
  if (withHeight && cornerCuts) AddCornerCuts(solid, place, view, dimensions);
  AddHoles(solid, place, view, holes, dimensions);
  AddOverall(view, withHeight, dimensions);
  AddCutAngles(body, solid, place, view, dimensions);
  return dimensions;
}

bool SeesHolesOrCuts(const zkapi::SmartPtr<zkapi::IBody>& body, const MbSolid& solid, const MbPlacement3D& place) {
  const std::vector<SeenHole> holes = SeenHoles(solid, place);
  if (std::any_of(holes.begin(), holes.end(), [](const SeenHole& hole) { return hole.endOn; }) ||
      !CutTraces(body, solid, place).empty())
    return true;
  // A slot that opens to neither edge of this view (through a flange), or a
  // notch the view across this one does not see through (in a flange's
  // edge: its width across the flange is seen from here only).
  const Box outline = BoxOf(mathFuncs::SolidBoxIn(solid, place));
  const std::vector<Notch> notches = NotchesOf(body, place, outline);
  return std::any_of(notches.begin(), notches.end(), [&](const Notch& notch) {
    return (notch.box.ymin > outline.ymin + kSame && notch.box.ymax < outline.ymax - kSame) ||
           PartlyAcross(notch, solid, place, outline);
  });
}

std::vector<ViewDimension> SectionDimensions(const View& view) {
  std::vector<ViewDimension> dimensions;
  AddOverall(view, true, dimensions);
  return dimensions;
}

void PlaceDimensions(const std::vector<ViewDimension>& dimensions, const View& view, const ViewOnSheet& onSheet,
                     output::Sheet& sheet) {
  const MbCartPoint low = onSheet.ToSheet({view.box.xmin, view.box.ymin});
  const MbCartPoint high = onSheet.ToSheet({view.box.xmax, view.box.ymax});
  std::vector<output::SheetDimension> placed;
  for (const ViewDimension& measured : dimensions) {
    output::SheetDimension d = measured.shape;
    d.a = onSheet.ToSheet(d.a);
    d.b = onSheet.ToSheet(d.b);
    d.centre = onSheet.ToSheet(d.centre);
    d.lengthFactor = 1.0 / onSheet.scale;
    placed.push_back(d);
  }
  // The angles first: the rows of each side start beyond their arcs and
  // texts, so that no dimension line runs through them.
  std::map<Side, double> reach;
  for (output::SheetDimension& d : placed)
    if (d.kind == DimensionKind::Angle) {
      d.at = ArcPoint(d);
      Reach(d, low, high, reach);
    }
  SideRows rows;
  const auto offset = [&](Side side, std::size_t row) {
    return std::max(kFirstRow, reach[side] + kFirstRow / 2) + kRowStep * static_cast<double>(row);
  };
  for (std::size_t i = 0; i < placed.size(); ++i) {
    output::SheetDimension& d = placed[i];
    const Side side = dimensions[i].side;
    if (d.kind != DimensionKind::Linear) continue;
    const double distance = offset(side, rows.Place(side, SpanAlong(d, side)));
    d.at = side == Side::Below   ? MbCartPoint(d.a.x, low.y - distance)
           : side == Side::Above ? MbCartPoint(d.a.x, high.y + distance)
           : side == Side::Left  ? MbCartPoint(low.x - distance, d.a.y)
                                 : MbCartPoint(high.x + distance, d.a.y);
  }
  // The callouts beyond the linear dimensions above.
  CalloutRows callouts(high.y + offset(Side::Above, rows.Count(Side::Above)) - kFirstRow + kCalloutRow);
  for (output::SheetDimension& d : placed)
    if (d.kind == DimensionKind::Diameter) d.at = callouts.Place(d);
  sheet.dimensions.insert(sheet.dimensions.end(), placed.begin(), placed.end());
}

}  // namespace drawing

// Through openings made directly: each opening's outline added to the two
// faces it passes through and its walls added to the shell. The general
// boolean classifies every part of every tool against a face that holds all
// the holes made so far, and the full check classifies every wire of a face
// against every other one: a plate of thousands of holes took minutes.
// Here each opening is looked at against the faces near it alone (found by
// their boxes), so the cost grows with the openings.

#include "ThroughHoles.h"

#include "BoxIndex.h"
#include "SolidAccess.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <NCollection_DataMap.hxx>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <cmath>
#include <vector>

namespace gemkern::detail {
namespace {

// Below this many such holes the boolean is quick enough (30 holes take a
// fifth of a second) and makes the same solid.
constexpr int kFewestHoles = 50;
// The least gap, in millimetres, between a hole and what it must miss, past
// the tolerances of both; a hole nearer than that to another face or hole is
// left to the boolean.
constexpr double kGap = 1e-3;
// Directions this close are taken as parallel (sine of the angle).
constexpr double kParallel = 1e-9;
// The most an end face may stray from the plane of the hole's outline on it
// (a face square to the tool within kParallel, not exactly): a tenth of the
// tolerance of the outline's edges (Precision::Confusion()).
constexpr double kOffPlane = 1e-8;

// A tool that is a prism: a planar outline of one loop moved square to its
// plane, between two planes square to the direction it was moved along.
struct PrismTool {
  TopoDS_Shape shape;
  TopoDS_Face cap;    // its end at `from`, as the tool holds it
  gp_Ax1 axis;        // a point of a cap's plane and the direction
  double from = 0;    // its ends, along the direction from that point
  double to = 0;
  std::optional<gp_Cylinder> round;  // the walls' one cylinder, for a round tool
  gp_Pnt rim;                        // a point of its outline
  double reach = 0;                  // how far its outline reaches from the axis, at most
  double tolerance = 0;              // the greatest of its faces, edges and vertices
  Bnd_Box box;
};

// The greatest tolerance of the shape's faces, edges and vertices.
double ToleranceOf(const TopoDS_Shape& shape) {
  return std::max({BRep_Tool::MaxTolerance(shape, TopAbs_FACE), BRep_Tool::MaxTolerance(shape, TopAbs_EDGE),
                   BRep_Tool::MaxTolerance(shape, TopAbs_VERTEX)});
}

// How far the cap's outline reaches from the tool's axis, at most: from the
// middle of its box to the axis, and half the box's diagonal.
double ReachOf(const PrismTool& tool) {
  Bnd_Box box;
  BRepBndLib::Add(tool.cap, box, false);
  const gp_Pnt middle((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
  return gp_Lin(tool.axis).Distance(middle) + std::sqrt(box.SquareExtent()) / 2;
}

double Along(const PrismTool& tool, const gp_Pnt& point) {
  return gp_Vec(tool.axis.Location(), point).Dot(gp_Vec(tool.axis.Direction()));
}

bool Parallel(const gp_Dir& a, const gp_Dir& b) { return gp_Vec(a).Crossed(gp_Vec(b)).Magnitude() < kParallel; }

int CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  int count = 0;
  for (TopExp_Explorer e(shape, type); e.More(); e.Next())
    ++count;
  return count;
}

// Whether a face runs along the direction (a wall of a prism along it).
bool RunsAlong(const BRepAdaptor_Surface& surface, const gp_Dir& d) {
  switch (surface.GetType()) {
  case GeomAbs_Plane: return std::fabs(surface.Plane().Axis().Direction().Dot(d)) < kParallel;
  case GeomAbs_Cylinder: return Parallel(surface.Cylinder().Axis().Direction(), d);
  case GeomAbs_SurfaceOfExtrusion: return Parallel(surface.Direction(), d);
  default: return false;
  }
}

bool SquareTo(const BRepAdaptor_Surface& surface, const gp_Dir& d) {
  return surface.GetType() == GeomAbs_Plane && Parallel(surface.Plane().Axis().Direction(), d);
}

// The cylinder every wall lies on, when they all lie on one.
std::optional<gp_Cylinder> OneCylinder(const std::vector<TopoDS_Face>& walls) {
  std::optional<gp_Cylinder> one;
  for (const TopoDS_Face& wall : walls) {
    const BRepAdaptor_Surface surface(wall, false);
    if (surface.GetType() != GeomAbs_Cylinder)
      return std::nullopt;
    const gp_Cylinder cylinder = surface.Cylinder();
    if (!one)
      one = cylinder;
    else if (std::fabs(one->Radius() - cylinder.Radius()) > 1e-9 ||
             gp_Lin(one->Axis()).Distance(cylinder.Location()) > 1e-9)
      return std::nullopt;
  }
  return one;
}

// The tool as a prism along each direction it is one along (a box is one
// along each of its three).
std::vector<PrismTool> AsPrismTools(const TopoDS_Shape& tool) {
  constexpr std::size_t kMostFaces = 256;  // a cut-out of a finely drawn outline is left to the boolean
  std::vector<PrismTool> found;
  std::vector<TopoDS_Face> faces;
  for (TopExp_Explorer e(tool, TopAbs_FACE); e.More() && faces.size() <= kMostFaces; e.Next())
    faces.push_back(TopoDS::Face(e.Current()));
  if (CountOf(tool, TopAbs_SOLID) != 1 || CountOf(tool, TopAbs_SHELL) != 1 || faces.size() < 3 ||
      faces.size() > kMostFaces)
    return found;
  for (const TopoDS_Face& first : faces) {
    const BRepAdaptor_Surface firstSurface(first, false);
    if (firstSurface.GetType() != GeomAbs_Plane)
      continue;
    const gp_Dir d = firstSurface.Plane().Axis().Direction();
    if (std::any_of(found.begin(), found.end(), [&](const PrismTool& t) { return Parallel(t.axis.Direction(), d); }))
      continue;
    std::vector<TopoDS_Face> caps, walls;
    bool prism = true;
    for (const TopoDS_Face& face : faces) {
      const BRepAdaptor_Surface surface(face, false);
      if (SquareTo(surface, d))
        caps.push_back(face);
      else if (RunsAlong(surface, d))
        walls.push_back(face);
      else
        prism = false;
    }
    if (!prism || caps.size() != 2 || CountOf(caps[0], TopAbs_WIRE) != 1 || CountOf(caps[1], TopAbs_WIRE) != 1)
      continue;
    PrismTool made;
    made.shape = tool;
    made.axis = gp_Ax1(firstSurface.Plane().Location(), d);
    const double a = Along(made, BRepAdaptor_Surface(caps[0], false).Plane().Location());
    const double b = Along(made, BRepAdaptor_Surface(caps[1], false).Plane().Location());
    made.cap = a < b ? caps[0] : caps[1];
    made.from = std::min(a, b);
    made.to = std::max(a, b);
    TopExp_Explorer vertex(made.cap, TopAbs_VERTEX);
    if (!(made.to - made.from > 2 * kGap) || !vertex.More())
      continue;
    made.rim = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    made.round = OneCylinder(walls);
    made.reach = ReachOf(made);
    made.tolerance = ToleranceOf(tool);
    BRepBndLib::Add(tool, made.box, false);
    made.box.Enlarge(kGap);
    found.push_back(made);
  }
  return found;
}

// Whether the point lies outside the tool.
bool Outside(const PrismTool& tool, const gp_Pnt& point) {
  return BRepClass3d_SolidClassifier(tool.shape, point, 1e-7).State() == TopAbs_OUT;
}

// Whether every corner of the box passes the test.
template <class Test>
bool Corners(const Bnd_Box& box, Test test) {
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  for (const double x : {x0, x1})
    for (const double y : {y0, y1})
      for (const double z : {z0, z1})
        if (!test(gp_Pnt(x, y, z)))
          return false;
  return true;
}

// Whether a face keeps clear of the tool, at least `gap` away. A plane
// the tool's box lies wholly on one side of, or a cylinder far enough from
// a round tool along it, answer at once; any other face is measured.
bool KeepsClear(const TopoDS_Face& face, const PrismTool& tool, double gap) {
  const BRepAdaptor_Surface surface(face, false);
  if (surface.GetType() == GeomAbs_Plane) {
    const gp_Pln plane = surface.Plane();
    const auto side = [&](const gp_Pnt& corner) {
      return gp_Vec(plane.Location(), corner).Dot(gp_Vec(plane.Axis().Direction()));
    };
    if (Corners(tool.box, [&](const gp_Pnt& corner) { return side(corner) > gap; }) ||
        Corners(tool.box, [&](const gp_Pnt& corner) { return side(corner) < -gap; }))
      return true;
  } else if (surface.GetType() == GeomAbs_Cylinder &&
             Parallel(surface.Cylinder().Axis().Direction(), tool.axis.Direction())) {
    // A cylinder along the tool (an older hole, a plate's rounded outline):
    // clear when the tool lies wholly outside it or wholly within it.
    const gp_Cylinder other = surface.Cylinder();
    const gp_Lin axis(other.Axis());
    if (tool.round) {
      const double apart = axis.Distance(tool.round->Location());
      if (apart > tool.round->Radius() + other.Radius() + gap || apart + tool.round->Radius() < other.Radius() - gap)
        return true;
    } else if (Corners(tool.box, [&](const gp_Pnt& corner) { return axis.Distance(corner) < other.Radius() - gap; })) {
      return true;
    }
  }
  BRepExtrema_DistShapeShape distance(face, tool.shape, Extrema_ExtFlag_MIN);
  if (!distance.IsDone() || distance.InnerSolution() || !(distance.Value() > gap))
    return false;
  // Clear of the tool's boundary: clear of the tool unless it lies wholly
  // within it, which one point of it tells.
  TopExp_Explorer vertex(face, TopAbs_VERTEX);
  return vertex.More() && Outside(tool, BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())));
}

// A face the hole enters or leaves the solid through, with the place of
// its plane along the hole's axis.
struct EndFace {
  int face = 0;  // index among the solid's faces
  double along = 0;
};

// The solid's faces as its shells hold them (orientation included), each
// with its shell, its tolerance (the greatest of it, its edges and its
// vertices) and its box.
struct SolidFaces {
  std::vector<TopoDS_Face> faces;
  std::vector<int> shellOf;
  std::vector<double> tolerance;
  mutable std::optional<BoxIndex> boxes;  // a search keeps its marks in it
  NCollection_DataMap<TopoDS_Shape, int, TopTools_ShapeMapHasher> index;

  explicit SolidFaces(const TopoDS_Shape& solid) {
    int shell = 0;
    for (TopoDS_Iterator s(solid); s.More(); s.Next(), ++shell)
      for (TopoDS_Iterator f(s.Value()); f.More(); f.Next()) {
        if (f.Value().ShapeType() != TopAbs_FACE)
          continue;
        index.Bind(f.Value(), static_cast<int>(faces.size()));
        faces.push_back(TopoDS::Face(f.Value()));
        shellOf.push_back(shell);
        tolerance.push_back(ToleranceOf(f.Value()));
      }
    std::vector<Bnd_Box> found(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
      BRepBndLib::Add(faces[i], found[i], false);
      found[i].Enlarge(kGap);
    }
    boxes.emplace(std::move(found));
  }
};

// The outward normal of a planar face as the solid holds it. The plane's
// normal is its frame's direction only where the frame is right-handed (a
// mirrored solid's planes are left-handed).
gp_Dir Outward(const TopoDS_Face& face) {
  const gp_Ax3 frame = BRepAdaptor_Surface(face, false).Plane().Position();
  const gp_Dir normal = frame.Direct() ? frame.Direction() : frame.Direction().Reversed();
  return face.Orientation() == TopAbs_REVERSED ? normal.Reversed() : normal;
}

// The gap the tool must keep from the face: past both their tolerances.
double GapTo(const SolidFaces& solid, int face, const PrismTool& tool) {
  return kGap + solid.tolerance[static_cast<std::size_t>(face)] + tool.tolerance;
}

// The place along the tool's axis where the axis meets the plane; none where
// the plane strays from square to the axis by more than kOffPlane across the
// tool's outline.
std::optional<double> Meeting(const PrismTool& tool, const gp_Pln& plane) {
  const gp_Dir& normal = plane.Axis().Direction();
  const double cosine = std::fabs(normal.Dot(tool.axis.Direction()));
  const double sine = gp_Vec(normal).Crossed(gp_Vec(tool.axis.Direction())).Magnitude();
  if (!(tool.reach * sine <= kOffPlane * cosine))
    return std::nullopt;
  return gp_Vec(tool.axis.Location(), plane.Location()).Dot(gp_Vec(normal)) / normal.Dot(tool.axis.Direction());
}

// The two faces the tool passes through, lower along its axis first; none
// when it is no through hole of the solid.
std::optional<std::pair<EndFace, EndFace>> EndsOf(const SolidFaces& solid, const PrismTool& tool) {
  std::vector<EndFace> ends;
  const gp_Dir& d = tool.axis.Direction();
  for (const std::size_t found : solid.boxes->Meeting(tool.box)) {
    const int i = static_cast<int>(found);
    const TopoDS_Face& face = solid.faces[static_cast<std::size_t>(i)];
    const BRepAdaptor_Surface surface(face, false);
    const double gap = GapTo(solid, i, tool);
    if (SquareTo(surface, d)) {
      const std::optional<double> meeting = Meeting(tool, surface.Plane());
      if (!meeting)
        return std::nullopt;
      const double along = *meeting;
      if (along < tool.from - gap || along > tool.to + gap)
        continue;  // beyond the tool
      if (along < tool.from + gap || along > tool.to - gap)
        return std::nullopt;  // the tool ends on it
      // Its outline lies in the face when a point of it does: the face's
      // edges near it are those of faces found here too, which keep clear
      // of it (a face of the same plane beside it included, measured).
      const gp_Pnt rim = tool.rim.Translated(gp_Vec(d) * (along - Along(tool, tool.rim)));
      BRepClass_FaceClassifier classifier(face, rim, 1e-7);
      if (classifier.State() == TopAbs_IN)
        ends.push_back({i, along});
      else if (classifier.State() != TopAbs_OUT || !KeepsClear(face, tool, gap))
        return std::nullopt;
    } else if (!KeepsClear(face, tool, gap)) {
      return std::nullopt;
    }
  }
  if (ends.size() != 2)
    return std::nullopt;
  std::sort(ends.begin(), ends.end(), [](const EndFace& a, const EndFace& b) { return a.along < b.along; });
  const auto [low, high] = std::pair{ends[0], ends[1]};
  const auto& faceAt = [&](const EndFace& end) { return solid.faces[static_cast<std::size_t>(end.face)]; };
  // Solid between the two: the lower face looks down the axis, the upper up.
  if (solid.shellOf[static_cast<std::size_t>(low.face)] != solid.shellOf[static_cast<std::size_t>(high.face)] ||
      !(Outward(faceAt(low)).Dot(d) < -0.5) || !(Outward(faceAt(high)).Dot(d) > 0.5) ||
      !(high.along - low.along > 2 * kGap))
    return std::nullopt;
  return std::pair{low, high};
}

// A hole to make: the tool, its end faces, its index among the tools.
struct Hole {
  PrismTool tool;
  EndFace low, high;
  int index = 0;
  bool clear = true;  // of every other hole
};

// Whether two tools keep the gap between them, past their tolerances: round
// ones along one direction by their axes, any others measured.
bool Apart(const PrismTool& a, const PrismTool& b) {
  const double gap = kGap + a.tolerance + b.tolerance;
  if (a.round && b.round && Parallel(a.axis.Direction(), b.axis.Direction()))
    return gp_Lin(a.round->Axis()).Distance(b.round->Location()) > a.round->Radius() + b.round->Radius() + gap;
  BRepExtrema_DistShapeShape distance(a.shape, b.shape, Extrema_ExtFlag_MIN);
  return distance.IsDone() && !distance.InnerSolution() && distance.Value() > gap && Outside(a, b.rim) &&
         Outside(b, a.rim);
}

// Marks the holes that come within the gap of another one (each pair found
// by their boxes): those are left to the boolean.
void MarkCrossingHoles(std::vector<Hole>& holes) {
  std::vector<Bnd_Box> found;
  for (const Hole& hole : holes)
    found.push_back(hole.tool.box);
  BoxIndex boxes(std::move(found));
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const PrismTool& a = holes[i].tool;
    for (const std::size_t j : boxes.Meeting(a.box)) {
      if (j <= i)
        continue;  // each pair once
      if (!Apart(a, holes[j].tool))
        holes[i].clear = holes[j].clear = false;
    }
  }
}

// What making the holes adds to the solid: the outlines of each face and the
// walls of each shell.
struct HoleParts {
  NCollection_DataMap<int, std::vector<TopoDS_Wire>> outlines;  // by face
  std::vector<std::pair<int, TopoDS_Face>> walls;               // shell, wall
};

// The hole's prism between its end faces, as the solid holds it: its
// outlines turned to bound holes in the faces, its walls facing inward.
void AddHole(const SolidFaces& solid, const Hole& hole, HoleParts& parts) {
  const PrismTool& tool = hole.tool;
  const gp_Dir& d = tool.axis.Direction();
  gp_Trsf move;
  move.SetTranslation(gp_Vec(d) * (hole.low.along - tool.from));
  const TopoDS_Shape base = BRepBuilderAPI_Transform(tool.cap, move, true).Shape();
  TopoDS_Shape prism = BRepPrimAPI_MakePrism(base, gp_Vec(d) * (hole.high.along - hole.low.along), true).Shape();
  GProp_GProps volume;
  BRepGProp::VolumeProperties(prism, volume);
  if (volume.Mass() < 0)
    prism.Reverse();
  const double middle = (hole.low.along + hole.high.along) / 2;
  for (TopExp_Explorer e(prism, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    const BRepAdaptor_Surface surface(face, false);
    if (!SquareTo(surface, d)) {
      parts.walls.emplace_back(solid.shellOf[static_cast<std::size_t>(hole.low.face)], TopoDS::Face(face.Reversed()));
      continue;
    }
    const int end = Along(tool, surface.Plane().Location()) < middle ? hole.low.face : hole.high.face;
    const TopoDS_Wire outline = TopoDS::Wire(TopExp_Explorer(face, TopAbs_WIRE).Current());
    if (!parts.outlines.IsBound(end))
      parts.outlines.Bind(end, {});
    parts.outlines.ChangeFind(end).push_back(TopoDS::Wire(outline.Reversed()));
  }
}

// The face with the outlines added to its wires.
TopoDS_Face WithCircles(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& outlines) {
  BRep_Builder builder;
  TopoDS_Face made = TopoDS::Face(face.EmptyCopied());
  for (TopoDS_Iterator w(face); w.More(); w.Next())
    builder.Add(made, w.Value());
  for (const TopoDS_Wire& circle : outlines)
    builder.Add(made, circle);
  return made;
}

TopoDS_Shape Rebuilt(const TopoDS_Shape& solid, const SolidFaces& faces, const HoleParts& parts) {
  BRep_Builder builder;
  TopoDS_Solid made;
  builder.MakeSolid(made);
  int shell = 0;
  for (TopoDS_Iterator s(solid); s.More(); s.Next(), ++shell) {
    TopoDS_Shell rebuilt;
    builder.MakeShell(rebuilt);
    for (TopoDS_Iterator f(s.Value()); f.More(); f.Next()) {
      const int* i = faces.index.Seek(f.Value());
      const std::vector<TopoDS_Wire>* outlines = i ? parts.outlines.Seek(*i) : nullptr;
      builder.Add(rebuilt, outlines ? WithCircles(TopoDS::Face(f.Value()), *outlines) : f.Value());
    }
    for (const auto& [wallShell, wall] : parts.walls)
      if (wallShell == shell)
        builder.Add(rebuilt, wall);
    rebuilt.Closed(s.Value().Closed());
    builder.Add(made, rebuilt);
  }
  return made;
}

} // namespace

std::optional<ThroughHoleCut> CutThroughHoles(const TopoDS_Shape& shape, const TopTools_ListOfShape& tools) {
  if (tools.Extent() < kFewestHoles || CountOf(shape, TopAbs_SOLID) != 1)
    return std::nullopt;
  // A copy of its own, as the boolean's: the faces it keeps are the result's.
  const TopoDS_Shape solid = TopExp_Explorer(OperandCopy(shape), TopAbs_SOLID).Current();
  const SolidFaces faces(solid);
  std::vector<Hole> holes;
  int index = 0;
  for (const TopoDS_Shape& tool : tools) {
    for (const PrismTool& prism : AsPrismTools(tool))
      if (const auto ends = EndsOf(faces, prism)) {
        holes.push_back({prism, ends->first, ends->second, index});
        break;
      }
    ++index;
  }
  if (static_cast<int>(holes.size()) < kFewestHoles)
    return std::nullopt;
  MarkCrossingHoles(holes);
  if (std::count_if(holes.begin(), holes.end(), [](const Hole& hole) { return hole.clear; }) < kFewestHoles)
    return std::nullopt;
  std::vector<bool> made(static_cast<std::size_t>(tools.Extent()), false);
  HoleParts parts;
  for (const Hole& hole : holes)
    if (hole.clear) {
      AddHole(faces, hole, parts);
      made[static_cast<std::size_t>(hole.index)] = true;
    }
  ThroughHoleCut cut;
  index = 0;
  for (const TopoDS_Shape& tool : tools)
    (made[static_cast<std::size_t>(index++)] ? cut.made : cut.rest).Append(tool);
  cut.shape = Rebuilt(solid, faces, parts);
  return cut;
}

} // namespace gemkern::detail

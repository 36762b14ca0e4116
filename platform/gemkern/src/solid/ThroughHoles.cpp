// Through openings made directly: each opening's outline added to the two
// faces it passes through and its walls added to the shell. The general
// boolean classifies every part of every tool against a face that holds all
// the holes made so far, and the full check classifies every wire of a face
// against every other one: a plate of thousands of holes took minutes.
// Here each opening is looked at against the faces near it alone (found by
// their boxes), so the cost grows with the openings. Tools that meet one
// another (a countersunk hole's cylinder and cone) are cut as a group by a
// boolean of their own on a box of the solid round them.

#include "ThroughHoles.h"

#include "BoxIndex.h"
#include "SolidAccess.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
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
#include <gp_Ax3.hxx>
#include <gp_Pln.hxx>

#include <NCollection_DataMap.hxx>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <cmath>
#include <limits>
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
bool Outside(const TopoDS_Shape& tool, const gp_Pnt& point) {
  return BRepClass3d_SolidClassifier(tool, point, 1e-7).State() == TopAbs_OUT;
}

bool Outside(const PrismTool& tool, const gp_Pnt& point) { return Outside(tool.shape, point); }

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

// Whether the box lies wholly on one side of the plane, `gap` away.
bool OneSide(const gp_Pln& plane, const Bnd_Box& box, double gap) {
  const auto side = [&](const gp_Pnt& corner) {
    return gp_Vec(plane.Location(), corner).Dot(gp_Vec(plane.Axis().Direction()));
  };
  return Corners(box, [&](const gp_Pnt& corner) { return side(corner) > gap; }) ||
         Corners(box, [&](const gp_Pnt& corner) { return side(corner) < -gap; });
}

// Whether a face keeps clear of the tool (its box given), at least `gap`
// away. A plane the tool's box lies wholly on one side of answers at once;
// any other face is measured.
bool KeepsClear(const TopoDS_Face& face, const TopoDS_Shape& tool, const Bnd_Box& box, double gap) {
  const BRepAdaptor_Surface surface(face, false);
  if (surface.GetType() == GeomAbs_Plane && OneSide(surface.Plane(), box, gap))
    return true;
  BRepExtrema_DistShapeShape distance(face, tool, Extrema_ExtFlag_MIN);
  if (!distance.IsDone() || distance.InnerSolution() || !(distance.Value() > gap))
    return false;
  // Clear of the tool's boundary: clear of the tool unless it lies wholly
  // within it, which one point of it tells.
  TopExp_Explorer vertex(face, TopAbs_VERTEX);
  return vertex.More() && Outside(tool, BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())));
}

// The same for a prism tool, where a cylinder far enough from a round tool
// along it answers at once too.
bool KeepsClear(const TopoDS_Face& face, const PrismTool& tool, double gap) {
  const BRepAdaptor_Surface surface(face, false);
  if (surface.GetType() == GeomAbs_Cylinder && Parallel(surface.Cylinder().Axis().Direction(), tool.axis.Direction())) {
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
  return KeepsClear(face, tool.shape, tool.box, gap);
}

// A face the hole enters or leaves the solid through, with the place of
// its plane along the hole's axis.
struct EndFace {
  int face = 0;  // index among the solid's faces
  double along = 0;
};

bool Imprinted(const TopoDS_Face& face) {
  for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next())
    if (e.Current().Orientation() == TopAbs_INTERNAL || e.Current().Orientation() == TopAbs_EXTERNAL)
      return true;
  return false;
}

// The solid's faces as its shells hold them (orientation included), each
// with its shell, its tolerance (the greatest of it, its edges and its
// vertices) and its box.
struct SolidFaces {
  std::vector<TopoDS_Face> faces;
  std::vector<int> shellOf;
  std::vector<double> tolerance;
  // Whether the face holds an edge that bounds it on neither side (a line
  // imprinted on it): an outline crossing it would cross a wire of the face
  // and nothing here measures against it, so a tool ending on such a face
  // is left to the boolean.
  std::vector<bool> imprinted;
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
        imprinted.push_back(Imprinted(faces.back()));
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
      if (classifier.State() == TopAbs_IN && solid.imprinted[static_cast<std::size_t>(i)])
        return std::nullopt;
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

// A hole to make: the tool and its end faces.
struct Hole {
  PrismTool tool;
  EndFace low, high;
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

// The tools in groups, each in the order of the tools: two tools whose boxes
// meet are of one group, unless both are through holes that keep the gap
// between them (a countersink's cone and its hole, holes that overlap).
std::vector<std::vector<int>> Groups(const std::vector<Bnd_Box>& boxes, const std::vector<std::optional<Hole>>& holes) {
  std::vector<int> parent(boxes.size());
  for (std::size_t i = 0; i < parent.size(); ++i)
    parent[i] = static_cast<int>(i);
  const auto root = [&](int i) {
    while (parent[static_cast<std::size_t>(i)] != i)
      i = parent[static_cast<std::size_t>(i)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
    return i;
  };
  BoxIndex index(boxes);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (const std::size_t j : index.Meeting(boxes[i])) {
      if (j <= i)
        continue;  // each pair once
      if (holes[i] && holes[j] && Apart(holes[i]->tool, holes[j]->tool))
        continue;
      parent[static_cast<std::size_t>(root(static_cast<int>(i)))] = root(static_cast<int>(j));
    }
  std::vector<std::vector<int>> groups;
  std::unordered_map<int, std::size_t> groupOf;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto [at, added] = groupOf.try_emplace(root(static_cast<int>(i)), groups.size());
    if (added)
      groups.emplace_back();
    groups[at->second].push_back(static_cast<int>(i));
  }
  return groups;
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

// A group of tools that is no single through hole is made by a boolean of
// its own where the solid near it is a slab between one or two parallel
// planar faces (its other faces keep clear of the tools: a countersunk or
// counterbored hole, holes that overlap, a blind hole): the group cut from a
// box of the slab round it makes the walls the boolean of the whole makes,
// and their outlines on those faces, at the cost of a boolean of a few tools.

// The slab of a group: a frame on its lower plane, Z along the direction
// from it to the higher, the higher's place along it, and the solid's faces
// on the two planes (-1 where the group ends within the solid on that side
// and the slab's plane is no face of it).
struct Slab {
  gp_Ax3 frame;
  double height = 0;
  int low = -1, high = -1;
};

// The least and greatest place of the box's corners along the direction
// from the point.
std::pair<double, double> Along(const Bnd_Box& box, const gp_Pnt& from, const gp_Dir& d) {
  double low = std::numeric_limits<double>::max(), high = -low;
  Corners(box, [&](const gp_Pnt& corner) {
    const double along = gp_Vec(from, corner).Dot(gp_Vec(d));
    low = std::min(low, along);
    high = std::max(high, along);
    return true;
  });
  return {low, high};
}

// A tool of a group: its shape, box and tolerance.
struct GroupTool {
  const TopoDS_Shape* shape;
  const Bnd_Box* box;
  double tolerance = 0;
};

// The gap the group's tools must keep from the face: past the tolerances
// of the face and of the tools.
double GapTo(const SolidFaces& solid, int face, const std::vector<GroupTool>& tools) {
  double most = 0;
  for (const GroupTool& tool : tools)
    most = std::max(most, tool.tolerance);
  return kGap + solid.tolerance[static_cast<std::size_t>(face)] + most;
}

// The group's slab along the direction: the faces near the group (`near`)
// of a plane square to it that the group's box reaches across are its ends,
// at most one on each side, and every other one keeps clear of every tool.
std::optional<Slab> SlabAlong(const SolidFaces& solid, const std::vector<int>& near,
                              const std::vector<GroupTool>& tools, const Bnd_Box& box, const gp_Dir& d) {
  Slab slab;
  for (const int i : near) {
    const TopoDS_Face& face = solid.faces[static_cast<std::size_t>(i)];
    const BRepAdaptor_Surface surface(face, false);
    const double gap = GapTo(solid, i, tools);
    if (SquareTo(surface, d) && !OneSide(surface.Plane(), box, gap)) {
      if (solid.imprinted[static_cast<std::size_t>(i)])
        return std::nullopt;
      int& end = Outward(face).Dot(d) < 0 ? slab.low : slab.high;
      if (end >= 0)
        return std::nullopt;  // two faces on one side
      end = i;
      continue;
    }
    for (const GroupTool& tool : tools)
      if (!KeepsClear(face, *tool.shape, *tool.box, gap))
        return std::nullopt;
  }
  if (slab.low < 0 && slab.high < 0)
    return std::nullopt;
  if (slab.low >= 0 && slab.high >= 0 &&
      solid.shellOf[static_cast<std::size_t>(slab.low)] != solid.shellOf[static_cast<std::size_t>(slab.high)])
    return std::nullopt;
  // Places along the direction from the middle of the group's box, an end's
  // where the line through it meets the end's plane (left to the boolean
  // where that plane strays from square to the direction by more than
  // kOffPlane across the group); a side the group ends within the solid on
  // is bounded a millimetre past it.
  constexpr double kBeyond = 1.0;
  const gp_Pnt middle((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
  const double reach = std::sqrt(box.SquareExtent()) / 2;
  const auto planeOf = [&](int i) { return BRepAdaptor_Surface(solid.faces[static_cast<std::size_t>(i)], false).Plane(); };
  const auto meeting = [&](int i) -> std::optional<double> {
    const gp_Pln plane = planeOf(i);
    const gp_Dir& normal = plane.Axis().Direction();
    const double cosine = std::fabs(normal.Dot(d)), sine = gp_Vec(normal).Crossed(gp_Vec(d)).Magnitude();
    if (!(reach * sine <= kOffPlane * cosine))
      return std::nullopt;
    return gp_Vec(middle, plane.Location()).Dot(gp_Vec(normal)) / normal.Dot(d);
  };
  const auto [least, most] = Along(box, middle, d);
  const std::optional<double> low = slab.low >= 0 ? meeting(slab.low) : least - kBeyond;
  const std::optional<double> high = slab.high >= 0 ? meeting(slab.high) : most + kBeyond;
  if (!low || !high)
    return std::nullopt;
  const gp_Pln plane = planeOf(slab.low >= 0 ? slab.low : slab.high);
  slab.frame = gp_Ax3(middle.Translated(gp_Vec(d) * *low), d, plane.XAxis().Direction());
  slab.height = *high - *low;
  if (!(slab.height > 2 * kGap))
    return std::nullopt;
  // A tool that ends on an end face, or within the gap of it, is left to
  // the boolean (within the face's tolerance it takes the tool as touching).
  for (const int end : {slab.low, slab.high}) {
    if (end < 0)
      continue;
    const double gap = 2 * GapTo(solid, end, tools);
    const double place = (end == slab.low ? *low : *high) - *low;
    for (const GroupTool& tool : tools) {
      const auto [from, to] = Along(*tool.box, slab.frame.Location(), d);
      if (std::fabs(from - place) < gap || std::fabs(to - place) < gap)
        return std::nullopt;
    }
  }
  return slab;
}

// The group's slab along the first direction that makes one: those of the
// planes near the group its box reaches across.
std::optional<Slab> SlabOf(const SolidFaces& solid, const std::vector<GroupTool>& tools, const Bnd_Box& box) {
  const std::vector<std::size_t> found = solid.boxes->Meeting(box);
  const std::vector<int> near(found.begin(), found.end());
  std::vector<gp_Dir> tried;
  for (const int i : near) {
    const BRepAdaptor_Surface surface(solid.faces[static_cast<std::size_t>(i)], false);
    if (surface.GetType() != GeomAbs_Plane || OneSide(surface.Plane(), box, GapTo(solid, i, tools)))
      continue;
    const gp_Dir d = surface.Plane().Axis().Direction();
    if (std::any_of(tried.begin(), tried.end(), [&](const gp_Dir& t) { return Parallel(t, d); }))
      continue;
    tried.push_back(d);
    if (auto slab = SlabAlong(solid, near, tools, box, d))
      return slab;
  }
  return std::nullopt;
}

// The holes of the slab's face on one of its planes (its wires within its
// outline), each checked to lie within the solid's face there; false when
// they do not, or the plane is no face of the solid (`end` -1) and holds
// any.
bool HolesOn(const SolidFaces& solid, const TopoDS_Face& slabFace, int end, std::vector<TopoDS_Wire>& holes) {
  const TopoDS_Wire outline = BRepTools::OuterWire(slabFace);
  for (TopExp_Explorer w(slabFace, TopAbs_WIRE); w.More(); w.Next()) {
    if (w.Current().IsSame(outline))
      continue;
    if (end < 0)
      return false;
    const TopoDS_Wire wire = TopoDS::Wire(w.Current());
    const BRepAdaptor_Curve edge(TopoDS::Edge(TopExp_Explorer(wire, TopAbs_EDGE).Current()));
    const gp_Pnt point = edge.Value((edge.FirstParameter() + edge.LastParameter()) / 2);
    if (BRepClass_FaceClassifier(solid.faces[static_cast<std::size_t>(end)], point, 1e-7).State() != TopAbs_IN)
      return false;
    holes.push_back(wire);
  }
  return true;
}

// A group's tools as points from an anchor (the first vertex): each face's
// and edge's kind, each vertex, three points of each edge and the middle of
// each face. Two groups of planes, cylinders and cones, lines and circles
// that give the same points are the same tools moved. Empty for a tool of
// any other surface or curve.
std::vector<double> ShapeFrom(const std::vector<GroupTool>& tools, gp_Pnt& anchor) {
  std::vector<double> shape;
  const auto add = [&](const gp_Pnt& point) {
    shape.insert(shape.end(), {point.X() - anchor.X(), point.Y() - anchor.Y(), point.Z() - anchor.Z()});
  };
  anchor = BRep_Tool::Pnt(TopoDS::Vertex(TopExp_Explorer(*tools.front().shape, TopAbs_VERTEX).Current()));
  for (const GroupTool& tool : tools) {
    shape.push_back(-1);  // a tool's start
    for (TopExp_Explorer f(*tool.shape, TopAbs_FACE); f.More(); f.Next()) {
      const TopoDS_Face& face = TopoDS::Face(f.Current());
      const BRepAdaptor_Surface surface(face, true);
      const GeomAbs_SurfaceType type = surface.GetType();
      if (type != GeomAbs_Plane && type != GeomAbs_Cylinder && type != GeomAbs_Cone)
        return {};
      shape.insert(shape.end(), {static_cast<double>(type), static_cast<double>(face.Orientation())});
      add(surface.Value((surface.FirstUParameter() + surface.LastUParameter()) / 2,
                        (surface.FirstVParameter() + surface.LastVParameter()) / 2));
    }
    for (TopExp_Explorer e(*tool.shape, TopAbs_EDGE); e.More(); e.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
      if (BRep_Tool::Degenerated(edge))
        continue;
      const BRepAdaptor_Curve curve(edge);
      if (curve.GetType() != GeomAbs_Line && curve.GetType() != GeomAbs_Circle)
        return {};
      shape.push_back(static_cast<double>(curve.GetType()));
      for (const double at : {0.25, 0.5, 0.75})
        add(curve.Value(curve.FirstParameter() + at * (curve.LastParameter() - curve.FirstParameter())));
    }
    for (TopExp_Explorer v(*tool.shape, TopAbs_VERTEX); v.More(); v.Next())
      add(BRep_Tool::Pnt(TopoDS::Vertex(v.Current())));
  }
  return shape;
}

// The slab's box round a group: a millimetre wider than the group's box
// each way, from the slab's lower plane to its higher.
struct SlabBox {
  gp_Ax2 corner;
  double dx = 0, dy = 0, dz = 0;
};

SlabBox BoxOf(const Slab& slab, const Bnd_Box& box) {
  constexpr double kBeyond = 1.0;
  const gp_Pnt origin = slab.frame.Location();
  const gp_Dir x = slab.frame.XDirection(), y = slab.frame.YDirection();
  const auto [x0, x1] = Along(box, origin, x);
  const auto [y0, y1] = Along(box, origin, y);
  return {gp_Ax2(origin.Translated(gp_Vec(x) * (x0 - kBeyond) + gp_Vec(y) * (y0 - kBeyond)), slab.frame.Direction(), x),
          x1 - x0 + 2 * kBeyond, y1 - y0 + 2 * kBeyond, slab.height};
}

// Groups cut from their slab's box: a group of the same tools moved along
// its slab's planes takes the result made before, moved (a grid of
// countersunk holes costs one boolean, not one a hole).
class SlabCuts {
public:
  // The group cut from its slab's box by the boolean, or one made before
  // moved; null where the result is no one valid solid, with `split` set
  // where it is several (the group cuts pieces out of the solid).
  TopoDS_Shape Cut(const std::vector<GroupTool>& tools, const Slab& slab, const SlabBox& box, bool& split) {
    gp_Pnt anchor;
    std::vector<double> shape = ShapeFrom(tools, anchor);
    const std::size_t key = Key(shape);
    if (!shape.empty())
      for (const Made& made : m_made[key])
        if (const std::optional<gp_Vec> move = Moved(made, shape, anchor, slab, box)) {
          gp_Trsf trsf;
          trsf.SetTranslation(*move);
          return BRepBuilderAPI_Transform(made.result, trsf, true).Shape();
        }
    TopoDS_Shape result = Boolean(tools, box, split);
    if (!result.IsNull() && !shape.empty())
      m_made[key].push_back({std::move(shape), anchor, slab, box, result});
    return result;
  }

private:
  struct Made {
    std::vector<double> shape;
    gp_Pnt anchor;
    Slab slab;
    SlabBox box;
    TopoDS_Shape result;
  };

  static std::size_t Key(const std::vector<double>& shape) {
    std::size_t key = shape.size();
    for (const double value : shape)
      key = key * 1000003u ^ std::hash<long long>()(std::llround(value * 1e6));
    return key;
  }

  // The move from the group made before to this one, when it is the same
  // group in the same slab, moved along its planes.
  static std::optional<gp_Vec> Moved(const Made& made, const std::vector<double>& shape, const gp_Pnt& anchor,
                                     const Slab& slab, const SlabBox& box) {
    constexpr double kSame = 1e-9;
    const auto same = [&](double a, double b) { return std::fabs(a - b) < kSame; };
    if (made.shape.size() != shape.size() || !std::equal(shape.begin(), shape.end(), made.shape.begin(), same))
      return std::nullopt;
    const gp_Vec move(made.anchor, anchor);
    const gp_Dir& d = slab.frame.Direction();
    const gp_Vec corner(anchor, box.corner.Location()), madeCorner(made.anchor, made.box.corner.Location());
    if (!Parallel(d, made.slab.frame.Direction()) || d.Dot(made.slab.frame.Direction()) < 0 ||
        !Parallel(box.corner.XDirection(), made.box.corner.XDirection()) ||
        box.corner.XDirection().Dot(made.box.corner.XDirection()) < 0 || (slab.low < 0) != (made.slab.low < 0) ||
        (slab.high < 0) != (made.slab.high < 0) || !same(move.Dot(gp_Vec(d)), 0) || !same(box.dx, made.box.dx) ||
        !same(box.dy, made.box.dy) || !same(box.dz, made.box.dz) || !(corner - madeCorner).IsEqual(gp_Vec(), kSame, 0))
      return std::nullopt;
    return move;
  }

  static TopoDS_Shape Boolean(const std::vector<GroupTool>& tools, const SlabBox& box, bool& split) {
    Bnd_Box work;
    for (const GroupTool& tool : tools)
      work.Add(*tool.box);
    const NearOrigin near(work);
    BRepAlgoAPI_Cut cut;
    TopTools_ListOfShape arguments, ownTools;
    arguments.Append(near.Operand(BRepPrimAPI_MakeBox(box.corner, box.dx, box.dy, box.dz).Shape()));
    for (const GroupTool& tool : tools)
      ownTools.Append(near.Operand(*tool.shape));
    cut.SetArguments(arguments);
    cut.SetTools(ownTools);
    cut.SetRunParallel(false);
    cut.Build();
    if (!cut.IsDone() || cut.HasErrors())
      return {};
    const TopoDS_Shape& made = cut.Shape();
    split = CountOf(made, TopAbs_SOLID) > 1;
    if (CountOf(made, TopAbs_SOLID) != 1 || CountOf(made, TopAbs_SHELL) != 1 || !BRepCheck_Analyzer(made).IsValid())
      return {};
    return near.Result(made);
  }

  std::unordered_map<std::size_t, std::vector<Made>> m_made;
};

// What became of a group cut on its slab: added to the parts, left to the
// boolean, or found to cut pieces out of the solid.
enum class GroupCut { Added, Left, Split };

// The group cut from a box of its slab round it: the result's walls (its
// faces neither on the slab's planes nor on its sides) added to the parts,
// and its holes on the planes added to the solid's faces there. Nothing is
// added where the result is no one valid solid made so: the group is left,
// or, where that result is in pieces (islands between the tools, cut free
// of the solid), the solid is split.
GroupCut AddGroup(const SolidFaces& solid, const std::vector<GroupTool>& tools, const Bnd_Box& box, SlabCuts& cuts,
                  HoleParts& parts) {
  const std::optional<Slab> slab = SlabOf(solid, tools, box);
  if (!slab)
    return GroupCut::Left;
  const SlabBox slabBox = BoxOf(*slab, box);
  bool split = false;
  const TopoDS_Shape made = cuts.Cut(tools, *slab, slabBox, split);
  if (made.IsNull())
    return split ? GroupCut::Split : GroupCut::Left;
  const gp_Pnt origin = slab->frame.Location();
  const gp_Dir d = slab->frame.Direction(), x = slab->frame.XDirection(), y = slab->frame.YDirection();
  const double x0 = gp_Vec(origin, slabBox.corner.Location()).Dot(gp_Vec(x)), x1 = x0 + slabBox.dx;
  const double y0 = gp_Vec(origin, slabBox.corner.Location()).Dot(gp_Vec(y)), y1 = y0 + slabBox.dy;
  // Where a plane of the result lies: on a plane of the slab, on a side of
  // its box, or neither (a wall).
  constexpr double kOn = 1e-7;
  const auto on = [&](const gp_Pln& plane, const gp_Dir& along, double low, double high) {
    const double at = gp_Vec(origin, plane.Location()).Dot(gp_Vec(along));
    return Parallel(plane.Axis().Direction(), along) && (std::fabs(at - low) < kOn || std::fabs(at - high) < kOn);
  };
  std::vector<TopoDS_Face> low, high, walls;
  for (TopExp_Explorer e(made, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    const BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() == GeomAbs_Plane) {
      const gp_Pln plane = surface.Plane();
      if (on(plane, d, 0.0, 0.0)) {
        low.push_back(face);
        continue;
      }
      if (on(plane, d, slab->height, slab->height)) {
        high.push_back(face);
        continue;
      }
      if (on(plane, x, x0, x1) || on(plane, y, y0, y1))
        continue;
    }
    walls.push_back(face);
  }
  std::vector<TopoDS_Wire> lowHoles, highHoles;
  if (low.size() != 1 || high.size() != 1 || !HolesOn(solid, low.front(), slab->low, lowHoles) ||
      !HolesOn(solid, high.front(), slab->high, highHoles))
    return GroupCut::Left;
  const auto addHoles = [&](int end, const std::vector<TopoDS_Wire>& holes) {
    if (holes.empty())
      return;
    if (!parts.outlines.IsBound(end))
      parts.outlines.Bind(end, {});
    std::vector<TopoDS_Wire>& outlines = parts.outlines.ChangeFind(end);
    outlines.insert(outlines.end(), holes.begin(), holes.end());
  };
  addHoles(slab->low, lowHoles);
  addHoles(slab->high, highHoles);
  const int shell = solid.shellOf[static_cast<std::size_t>(slab->low >= 0 ? slab->low : slab->high)];
  for (const TopoDS_Face& wall : walls)
    parts.walls.emplace_back(shell, wall);
  return GroupCut::Added;
}

// Whether the group lies wholly outside the solid (it cuts nothing): no
// face comes near it, and a point of it lies outside.
bool Away(const TopoDS_Shape& shape, const SolidFaces& solid, const std::vector<GroupTool>& tools, const Bnd_Box& box) {
  if (!solid.boxes->Meeting(box).empty())
    return false;
  TopExp_Explorer vertex(*tools.front().shape, TopAbs_VERTEX);
  return vertex.More() &&
         BRepClass3d_SolidClassifier(shape, BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())), 1e-7).State() == TopAbs_OUT;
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
  std::vector<TopoDS_Shape> all;
  std::vector<Bnd_Box> boxes;
  std::vector<std::optional<Hole>> holes;
  for (const TopoDS_Shape& tool : tools) {
    all.push_back(tool);
    Bnd_Box box;
    BRepBndLib::Add(tool, box, false);
    box.Enlarge(kGap);
    boxes.push_back(box);
    holes.emplace_back();
    for (const PrismTool& prism : AsPrismTools(tool))
      if (const auto ends = EndsOf(faces, prism)) {
        holes.back() = Hole{prism, ends->first, ends->second};
        break;
      }
  }
  std::vector<bool> made(all.size(), false);
  int count = 0;
  HoleParts parts;
  SlabCuts cuts;
  for (const std::vector<int>& group : Groups(boxes, holes)) {
    const auto first = static_cast<std::size_t>(group.front());
    if (group.size() == 1 && holes[first]) {
      AddHole(faces, *holes[first], parts);
    } else if (2 * group.size() > all.size()) {
      // Most of the tools meet one another (a grid of holes that overlap):
      // their boolean on a slab would cost what the boolean of the solid
      // does, so they are left to it.
      continue;
    } else {
      std::vector<GroupTool> members;
      Bnd_Box box;
      for (const int i : group) {
        members.push_back({&all[static_cast<std::size_t>(i)], &boxes[static_cast<std::size_t>(i)],
                           ToleranceOf(all[static_cast<std::size_t>(i)])});
        box.Add(boxes[static_cast<std::size_t>(i)]);
      }
      if (!Away(solid, faces, members, box)) {
        const GroupCut groupCut = AddGroup(faces, members, box, cuts, parts);
        if (groupCut == GroupCut::Split)
          return std::nullopt;  // the solid falls in pieces: the boolean of the whole makes them
        if (groupCut == GroupCut::Left)
          continue;
      }
    }
    for (const int i : group)
      made[static_cast<std::size_t>(i)] = true;
    count += static_cast<int>(group.size());
  }
  if (count < kFewestHoles)
    return std::nullopt;
  ThroughHoleCut cut;
  for (std::size_t i = 0; i < all.size(); ++i)
    (made[i] ? cut.made : cut.rest).Append(all[i]);
  cut.shape = Rebuilt(solid, faces, parts);
  return cut;
}

} // namespace gemkern::detail

// Round through holes made directly: each hole's circle added to the two
// faces it passes through and its wall added to the shell. The general
// boolean classifies every part of every tool against a face that holds all
// the holes made so far, and the full check classifies every wire of a face
// against every other one: a plate of thousands of holes took minutes.
// Here each hole is looked at against the faces near it alone (found by
// their boxes), so the cost grows with the holes.

#include "ThroughHoles.h"

#include "SolidAccess.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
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
// The least gap, in millimetres, between a hole and what it must miss; a
// hole nearer than that to another face or hole is left to the boolean.
constexpr double kGap = 1e-3;
// Directions this close are taken as parallel (sine of the angle).
constexpr double kParallel = 1e-9;

// A tool that is a full cylinder between two planes square to its axis.
struct RoundTool {
  gp_Ax3 axis;        // the cylinder's own: its seam lies along the X direction
  double radius = 0;  // of the cylinder
  double from = 0;    // its ends, along the axis from the axis' location
  double to = 0;
  Bnd_Box box;
};

gp_Pnt OnAxis(const RoundTool& tool, double along) {
  return tool.axis.Location().Translated(gp_Vec(tool.axis.Direction()) * along);
}

double Along(const RoundTool& tool, const gp_Pnt& point) {
  return gp_Vec(tool.axis.Location(), point).Dot(gp_Vec(tool.axis.Direction()));
}

bool Parallel(const gp_Dir& a, const gp_Dir& b) { return gp_Vec(a).Crossed(gp_Vec(b)).Magnitude() < kParallel; }

int CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  int count = 0;
  for (TopExp_Explorer e(shape, type); e.More(); e.Next())
    ++count;
  return count;
}

// Boxes found by the boxes they meet, through a grid of cells about the
// size of the small ones; a box over many cells (a plate's face) is met by
// every search. A search costs the boxes near it, not all of them.
class BoxIndex {
public:
  explicit BoxIndex(std::vector<Bnd_Box> boxes) : m_boxes(std::move(boxes)), m_seen(m_boxes.size(), 0) {
    std::vector<double> sizes;
    for (const Bnd_Box& box : m_boxes)
      if (!box.IsVoid())
        sizes.push_back(std::sqrt(box.SquareExtent()));
    if (sizes.empty())
      return;
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<long>(sizes.size() / 2), sizes.end());
    m_cell = std::max(2 * sizes[sizes.size() / 2], 1e-3);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
      if (m_boxes[i].IsVoid())
        continue;
      const auto [low, high] = Cells(m_boxes[i]);
      if (Count(low, high) > kMostCells) {
        m_large.push_back(i);
        continue;
      }
      ForCells(low, high, [&](std::int64_t key) { m_cells[key].push_back(i); });
    }
  }

  // The boxes (their indices) that meet the box.
  std::vector<std::size_t> Meeting(const Bnd_Box& box) {
    std::vector<std::size_t> found;
    if (box.IsVoid())
      return found;
    ++m_search;
    const auto take = [&](std::size_t i) {
      if (m_seen[i] != m_search && !m_boxes[i].IsOut(box))
        found.push_back(i);
      m_seen[i] = m_search;
    };
    for (const std::size_t i : m_large)
      take(i);
    const auto [low, high] = Cells(box);
    if (Count(low, high) > kMostCells) {
      for (std::size_t i = 0; i < m_boxes.size(); ++i)
        take(i);
    } else {
      ForCells(low, high, [&](std::int64_t key) {
        if (const auto cell = m_cells.find(key); cell != m_cells.end())
          for (const std::size_t i : cell->second)
            take(i);
      });
    }
    return found;
  }

private:
  static constexpr double kMostCells = 64;
  using Cell = std::array<std::int64_t, 3>;

  std::pair<Cell, Cell> Cells(const Bnd_Box& box) const {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const auto at = [&](double v) { return static_cast<std::int64_t>(std::floor(std::clamp(v / m_cell, -1e6, 1e6))); };
    return {{at(x0), at(y0), at(z0)}, {at(x1), at(y1), at(z1)}};
  }
  static double Count(const Cell& low, const Cell& high) {
    double count = 1;
    for (int k = 0; k < 3; ++k)
      count *= static_cast<double>(high[static_cast<std::size_t>(k)] - low[static_cast<std::size_t>(k)] + 1);
    return count;
  }
  template <class Visit>
  static void ForCells(const Cell& low, const Cell& high, Visit visit) {
    for (std::int64_t x = low[0]; x <= high[0]; ++x)
      for (std::int64_t y = low[1]; y <= high[1]; ++y)
        for (std::int64_t z = low[2]; z <= high[2]; ++z)
          visit(((x & 0x1FFFFF) << 42) | ((y & 0x1FFFFF) << 21) | (z & 0x1FFFFF));
  }

  std::vector<Bnd_Box> m_boxes;
  std::vector<std::uint64_t> m_seen;  // the search that last met each box
  std::uint64_t m_search = 0;
  double m_cell = 1;
  std::vector<std::size_t> m_large;
  std::unordered_map<std::int64_t, std::vector<std::size_t>> m_cells;
};

std::optional<RoundTool> AsRoundTool(const TopoDS_Shape& tool) {
  if (CountOf(tool, TopAbs_SOLID) != 1 || CountOf(tool, TopAbs_FACE) != 3)
    return std::nullopt;
  std::optional<gp_Cylinder> cylinder;
  std::vector<gp_Pln> caps;
  for (TopExp_Explorer e(tool, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    const BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() == GeomAbs_Plane) {
      caps.push_back(surface.Plane());
    } else if (surface.GetType() == GeomAbs_Cylinder && !cylinder) {
      double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
      BRepTools::UVBounds(face, u0, u1, v0, v1);
      if (u1 - u0 < 2 * M_PI - 1e-9)
        return std::nullopt;  // a part of a turn
      cylinder = surface.Cylinder();
    } else {
      return std::nullopt;
    }
  }
  if (!cylinder || caps.size() != 2 || !(cylinder->Radius() > 0))
    return std::nullopt;
  RoundTool made;
  made.axis = cylinder->Position();
  made.radius = cylinder->Radius();
  const double a = Along(made, caps[0].Location()), b = Along(made, caps[1].Location());
  for (const gp_Pln& cap : caps)
    if (!Parallel(cap.Axis().Direction(), made.axis.Direction()))
      return std::nullopt;
  made.from = std::min(a, b);
  made.to = std::max(a, b);
  if (!(made.to - made.from > 2 * kGap))
    return std::nullopt;
  BRepBndLib::Add(tool, made.box, false);
  made.box.Enlarge(kGap);
  return made;
}

// The distance of a point from the tool's axis line.
double FromAxis(const RoundTool& tool, const gp_Pnt& point) {
  return gp_Lin(tool.axis.Axis()).Distance(point);
}

// Whether a face (no end face of the hole) keeps clear of the tool's
// cylinder, at least the gap away. A plane the whole cylinder lies on one
// side of, or a cylinder of a parallel axis far enough, answer at once;
// any other face is measured.
bool KeepsClear(const TopoDS_Face& face, const RoundTool& tool, const TopoDS_Shape& toolShape) {
  const BRepAdaptor_Surface surface(face, false);
  const gp_Dir& d = tool.axis.Direction();
  if (surface.GetType() == GeomAbs_Plane) {
    const gp_Pln plane = surface.Plane();
    const gp_Dir& n = plane.Axis().Direction();
    const double sine = std::sqrt(std::max(0.0, 1.0 - std::pow(n.Dot(d), 2)));
    const double reach = tool.radius * sine + kGap;
    const auto side = [&](double along) { return gp_Vec(plane.Location(), OnAxis(tool, along)).Dot(gp_Vec(n)); };
    const double s0 = side(tool.from), s1 = side(tool.to);
    if (std::min(s0, s1) > reach || std::max(s0, s1) < -reach)
      return true;
  } else if (surface.GetType() == GeomAbs_Cylinder) {
    const gp_Cylinder other = surface.Cylinder();
    if (Parallel(other.Axis().Direction(), d) && FromAxis(tool, other.Location()) > tool.radius + other.Radius() + kGap)
      return true;
  }
  BRepExtrema_DistShapeShape distance(face, toolShape, Extrema_ExtFlag_MIN);
  if (!distance.IsDone() || distance.InnerSolution() || !(distance.Value() > kGap))
    return false;
  // Clear of the cylinder's boundary: clear of the cylinder unless it lies
  // wholly within it, which one point of it tells.
  TopExp_Explorer vertex(face, TopAbs_VERTEX);
  if (!vertex.More())
    return false;
  const gp_Pnt point = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
  const double along = Along(tool, point);
  return FromAxis(tool, point) > tool.radius || along < tool.from || along > tool.to;
}

// A face the hole enters or leaves the solid through, with the place of
// its plane along the hole's axis.
struct EndFace {
  int face = 0;  // index among the solid's faces
  double along = 0;
};

// The solid's faces as its shells hold them (orientation included), each
// with its shell and its box.
struct SolidFaces {
  std::vector<TopoDS_Face> faces;
  std::vector<int> shellOf;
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
      }
    std::vector<Bnd_Box> found(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
      BRepBndLib::Add(faces[i], found[i], false);
      found[i].Enlarge(kGap);
    }
    boxes.emplace(std::move(found));
  }
};

// The outward normal of a planar face as the solid holds it.
gp_Dir Outward(const TopoDS_Face& face) {
  const gp_Dir normal = BRepAdaptor_Surface(face, false).Plane().Axis().Direction();
  return face.Orientation() == TopAbs_REVERSED ? normal.Reversed() : normal;
}

// The two faces the tool passes through, lower along its axis first; none
// when it is no round through hole of the solid.
std::optional<std::pair<EndFace, EndFace>> EndsOf(const SolidFaces& solid, const RoundTool& tool,
                                                  const TopoDS_Shape& toolShape) {
  std::vector<EndFace> ends;
  const gp_Dir& d = tool.axis.Direction();
  for (const std::size_t found : solid.boxes->Meeting(tool.box)) {
    const int i = static_cast<int>(found);
    const TopoDS_Face& face = solid.faces[static_cast<std::size_t>(i)];
    const BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() == GeomAbs_Plane && Parallel(surface.Plane().Axis().Direction(), d)) {
      const double along = Along(tool, surface.Plane().Location());
      if (along < tool.from - kGap || along > tool.to + kGap)
        continue;  // beyond the tool
      if (along < tool.from + kGap || along > tool.to - kGap)
        return std::nullopt;  // the tool ends on it
      // Its circle lies in the face when its centre does: the face's edges
      // near it are those of faces found here too, which keep clear of it
      // (a face of the same plane beside it included, measured).
      BRepClass_FaceClassifier classifier(face, OnAxis(tool, along), 1e-7);
      if (classifier.State() == TopAbs_IN)
        ends.push_back({i, along});
      else if (classifier.State() != TopAbs_OUT || !KeepsClear(face, tool, toolShape))
        return std::nullopt;
    } else if (!KeepsClear(face, tool, toolShape)) {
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
  RoundTool tool;
  EndFace low, high;
  int index = 0;
  bool clear = true;  // of every other hole
};

// Marks the holes that come within the gap of another one (each pair found
// by their boxes): those are left to the boolean.
void MarkCrossingHoles(std::vector<Hole>& holes) {
  std::vector<Bnd_Box> found;
  for (const Hole& hole : holes)
    found.push_back(hole.tool.box);
  BoxIndex boxes(std::move(found));
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const RoundTool& a = holes[i].tool;
    for (const std::size_t j : boxes.Meeting(a.box)) {
      if (j == i)
        continue;
      const RoundTool& b = holes[j].tool;
      const bool apart = Parallel(a.axis.Direction(), b.axis.Direction()) &&
                         FromAxis(a, b.axis.Location()) > a.radius + b.radius + kGap;
      if (!apart)
        holes[i].clear = holes[j].clear = false;
    }
  }
}

// What making the holes adds to the solid: the circles of each face and the
// walls of each shell.
struct HoleParts {
  NCollection_DataMap<int, std::vector<TopoDS_Wire>> circles;  // by face
  std::vector<std::pair<int, TopoDS_Face>> walls;               // shell, wall
};

// The hole's cylinder between its end faces, as the solid holds it: its
// circles turned to bound holes in the faces, its wall facing the axis.
void AddHole(const SolidFaces& solid, const Hole& hole, HoleParts& parts) {
  const RoundTool& tool = hole.tool;
  const gp_Ax2 base(OnAxis(tool, hole.low.along), tool.axis.Direction(), tool.axis.XDirection());
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(base, tool.radius, hole.high.along - hole.low.along).Shape();
  for (TopExp_Explorer e(cylinder, TopAbs_FACE); e.More(); e.Next()) {
    const TopoDS_Face& face = TopoDS::Face(e.Current());
    const BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() != GeomAbs_Plane) {
      parts.walls.emplace_back(solid.shellOf[static_cast<std::size_t>(hole.low.face)], TopoDS::Face(face.Reversed()));
      continue;
    }
    const bool atLow = Along(tool, surface.Plane().Location()) < (hole.low.along + hole.high.along) / 2;
    const int end = atLow ? hole.low.face : hole.high.face;
    const TopoDS_Wire circle = TopoDS::Wire(TopExp_Explorer(face, TopAbs_WIRE).Current());
    if (!parts.circles.IsBound(end))
      parts.circles.Bind(end, {});
    parts.circles.ChangeFind(end).push_back(TopoDS::Wire(circle.Reversed()));
  }
}

// The face with the circles added to its wires.
TopoDS_Face WithCircles(const TopoDS_Face& face, const std::vector<TopoDS_Wire>& circles) {
  BRep_Builder builder;
  TopoDS_Face made = TopoDS::Face(face.EmptyCopied());
  for (TopoDS_Iterator w(face); w.More(); w.Next())
    builder.Add(made, w.Value());
  for (const TopoDS_Wire& circle : circles)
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
      const std::vector<TopoDS_Wire>* circles = i ? parts.circles.Seek(*i) : nullptr;
      builder.Add(rebuilt, circles ? WithCircles(TopoDS::Face(f.Value()), *circles) : f.Value());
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
    if (const std::optional<RoundTool> round = AsRoundTool(tool))
      if (const auto ends = EndsOf(faces, *round, tool))
        holes.push_back({*round, ends->first, ends->second, index});
    ++index;
  }
  if (static_cast<int>(holes.size()) < kFewestHoles)
    return std::nullopt;
  MarkCrossingHoles(holes);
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
    if (!made[static_cast<std::size_t>(index++)])
      cut.rest.Append(tool);
  cut.shape = Rebuilt(solid, faces, parts);
  return cut;
}

} // namespace gemkern::detail

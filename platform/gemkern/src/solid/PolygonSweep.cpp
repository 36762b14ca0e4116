#include "PolygonSweep.h"
#include "SolidAccess.h"

#include <gemkern/Tolerance.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <optional>

namespace gemkern::detail {

namespace {

using Loop = std::vector<gp_Pnt>;
using Ring = std::vector<Loop>;  // the loops where they cross one plane

// The loop's normal, as long as twice its area (Newell's sum).
gp_Vec AreaNormal(const Loop& loop) {
  gp_XYZ sum;
  for (std::size_t i = 0; i < loop.size(); ++i)
    sum += loop[i].XYZ() ^ loop[(i + 1) % loop.size()].XYZ();
  return gp_Vec(sum);
}

// The loops turned, where needed, so that the outer one runs counter-
// clockwise about the direction and the holes clockwise.
void Orient(Ring& loops, const gp_Dir& along) {
  for (std::size_t l = 0; l < loops.size(); ++l)
    if ((AreaNormal(loops[l]).Dot(gp_Vec(along)) > 0.0) != (l == 0))
      std::reverse(loops[l].begin(), loops[l].end());
}

// The planes the pieces end on: the section's own plane at the start (square
// to the first piece within the angle the caller allows, so the section's
// corners lie on it exactly), bisecting each corner between, square to the
// path at its end; none when the path turns straight back.
std::optional<std::vector<gp_Pln>> EndPlanes(const Loop& section, const std::vector<gp_Pnt>& vertices,
                                             const std::vector<gp_Dir>& along) {
  gp_Vec normal = AreaNormal(section);
  if (normal.Dot(gp_Vec(along.front())) < 0.0)
    normal.Reverse();
  std::vector<gp_Pln> planes{gp_Pln(section.front(), gp_Dir(normal))};
  for (std::size_t k = 1; k < along.size(); ++k) {
    const gp_Vec bisector = gp_Vec(along[k - 1]) + gp_Vec(along[k]);
    if (bisector.Magnitude() < Math::angleRegion)
      return std::nullopt;
    planes.emplace_back(vertices[k], gp_Dir(bisector));
  }
  planes.emplace_back(vertices.back(), along.back());
  return planes;
}

// The ring carried along a piece (direction `along`) onto the plane it ends
// on; none when a corner would not move forward, folding a wall.
std::optional<Ring> CarryRing(const Ring& ring, const gp_Dir& along, const gp_Pln& end) {
  const gp_Vec normal(end.Axis().Direction());
  const double pace = gp_Vec(along).Dot(normal);  // positive: the plane bisects a turn of less than a half round
  Ring carried;
  for (const Loop& loop : ring) {
    Loop& next = carried.emplace_back();
    next.reserve(loop.size());
    for (const gp_Pnt& p : loop) {
      const double distance = gp_Vec(p, end.Location()).Dot(normal) / pace;
      if (!(distance > Math::region))
        return std::nullopt;
      next.push_back(p.Translated(gp_Vec(along) * distance));
    }
  }
  return carried;
}

// The shapes of the solid, built with shared vertices and edges.
class Builder {
public:
  // The vertices of a ring, loop by loop.
  std::vector<std::vector<TopoDS_Vertex>> Vertices(const Ring& ring) {
    std::vector<std::vector<TopoDS_Vertex>> vertices;
    for (const Loop& loop : ring) {
      std::vector<TopoDS_Vertex>& made = vertices.emplace_back();
      made.reserve(loop.size());
      for (const gp_Pnt& p : loop) {
        TopoDS_Vertex vertex;
        m_builder.MakeVertex(vertex, p, Precision::Confusion());
        made.push_back(vertex);
      }
    }
    return vertices;
  }

  static TopoDS_Edge Line(const TopoDS_Vertex& from, const TopoDS_Vertex& to) {
    return BRepBuilderAPI_MakeEdge(from, to).Edge();
  }

  // The sides of each loop: from each corner to the next.
  static std::vector<std::vector<TopoDS_Edge>> Sides(const std::vector<std::vector<TopoDS_Vertex>>& vertices) {
    std::vector<std::vector<TopoDS_Edge>> sides;
    for (const std::vector<TopoDS_Vertex>& loop : vertices) {
      std::vector<TopoDS_Edge>& made = sides.emplace_back();
      made.reserve(loop.size());
      for (std::size_t i = 0; i < loop.size(); ++i)
        made.push_back(Line(loop[i], loop[(i + 1) % loop.size()]));
    }
    return sides;
  }

  TopoDS_Wire Wire(const std::vector<TopoDS_Edge>& edges) {
    TopoDS_Wire wire;
    m_builder.MakeWire(wire);
    for (const TopoDS_Edge& edge : edges)
      m_builder.Add(wire, edge);
    wire.Closed(true);
    return wire;
  }

  // A face of the plane bounded by the wires (the outer one counter-
  // clockwise about the plane's normal, the holes clockwise), added to the
  // shell.
  void AddFace(const gp_Pln& plane, const std::vector<TopoDS_Wire>& wires) {
    TopoDS_Face face;
    m_builder.MakeFace(face, new Geom_Plane(plane), Precision::Confusion());
    for (const TopoDS_Wire& wire : wires) {
      m_builder.Add(face, wire);
      for (TopoDS_Iterator e(wire); e.More(); e.Next())
        BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(e.Value()), face);
    }
    m_builder.Add(m_shell, face);
  }

  // The face of a ring's loops on the plane, turned against the plane's
  // normal when `reversed`.
  void AddEndFace(const gp_Pln& plane, const std::vector<std::vector<TopoDS_Edge>>& sides, bool reversed) {
    std::vector<TopoDS_Wire> wires;
    for (const std::vector<TopoDS_Edge>& loop : sides) {
      std::vector<TopoDS_Edge> edges = loop;
      if (reversed) {
        std::reverse(edges.begin(), edges.end());
        for (TopoDS_Edge& edge : edges)
          edge.Reverse();
      }
      wires.push_back(Wire(edges));
    }
    AddFace(reversed ? gp_Pln(plane.Location(), plane.Axis().Direction().Reversed()) : plane, wires);
  }

  TopoDS_Shape Solid() {
    m_shell.Closed(true);
    TopoDS_Solid solid;
    m_builder.MakeSolid(solid);
    m_builder.Add(solid, m_shell);
    return solid;
  }

  Builder() { m_builder.MakeShell(m_shell); }

private:
  BRep_Builder m_builder;
  TopoDS_Shell m_shell;
};

// The solid of the pieces from `first` to `last` (exclusive): ring k lies on
// plane k and is carried along piece k (direction along[k]) to ring k + 1.
TopoDS_Shape PiecesSolid(const std::vector<Ring>& rings, const std::vector<gp_Pln>& planes,
                         const std::vector<gp_Dir>& along, std::size_t first, std::size_t last) {
  Builder builder;
  std::vector<std::vector<TopoDS_Vertex>> from = builder.Vertices(rings[first]);
  std::vector<std::vector<TopoDS_Edge>> fromSides = Builder::Sides(from);
  builder.AddEndFace(planes[first], fromSides, true);
  for (std::size_t k = first; k < last; ++k) {
    std::vector<std::vector<TopoDS_Vertex>> to = builder.Vertices(rings[k + 1]);
    std::vector<std::vector<TopoDS_Edge>> toSides = Builder::Sides(to);
    for (std::size_t l = 0; l < from.size(); ++l) {
      std::vector<TopoDS_Edge> lengthwise;
      for (std::size_t i = 0; i < from[l].size(); ++i)
        lengthwise.push_back(Builder::Line(from[l][i], to[l][i]));
      // A wall runs along its side, then the piece, then back: counter-
      // clockwise about its outward normal, the side crossed with the piece
      // (the loops run counter-clockwise about the piece, holes clockwise).
      const Loop& corners = rings[k][l];
      for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::size_t j = (i + 1) % corners.size();
        const gp_Dir outward(gp_Vec(corners[i], corners[j]) ^ gp_Vec(along[k]));
        builder.AddFace(gp_Pln(corners[i], outward),
                        {builder.Wire({fromSides[l][i], lengthwise[j], TopoDS::Edge(toSides[l][i].Reversed()),
                                       TopoDS::Edge(lengthwise[i].Reversed())})});
      }
    }
    from = std::move(to);
    fromSides = std::move(toSides);
  }
  builder.AddEndFace(planes[last], fromSides, false);
  return builder.Solid();
}

// The box of the corners of piece k: its body lies within their hull.
struct CornerBox {
  gp_XYZ low{Precision::Infinite(), Precision::Infinite(), Precision::Infinite()};
  gp_XYZ high = low.Reversed();

  void Add(const Ring& ring) {
    for (const Loop& loop : ring)
      for (const gp_Pnt& p : loop)
        for (int c = 1; c <= 3; ++c) {
          low.SetCoord(c, std::min(low.Coord(c), p.Coord(c)));
          high.SetCoord(c, std::max(high.Coord(c), p.Coord(c)));
        }
  }

  bool Meets(const CornerBox& other) const {
    for (int c = 1; c <= 3; ++c)
      if (low.Coord(c) > other.high.Coord(c) + Math::region || other.low.Coord(c) > high.Coord(c) + Math::region)
        return false;
    return true;
  }
};

// Whether every corner of the rings lies on the plane's side `side` (+1
// ahead of it, -1 behind it), or on it.
bool OnSide(const Ring& first, const Ring& second, const gp_Pln& plane, double side) {
  const gp_Dir& normal = plane.Axis().Direction();
  for (const Ring* ring : {&first, &second})
    for (const Loop& loop : *ring)
      for (const gp_Pnt& p : loop)
        if (side * gp_Vec(plane.Location(), p).Dot(gp_Vec(normal)) < -Math::region)
          return false;
  return true;
}

double Volume(const TopoDS_Shape& shape) { return gemkern::detail::MeasureVolume(shape).Mass(); }

// Whether the body along one piece overlaps the body along a later piece
// that does not adjoin it (a path that comes back through itself). Two
// adjoining pieces meet only on their mitre: each lies ahead of the plane it
// starts on and behind the plane it ends on, as every corner moves forward.
// Pieces whose corners' boxes meet and which no such plane parts are
// measured: a common part with volume is an overlap; touching is not.
bool RunsThroughItself(const std::vector<Ring>& rings, const std::vector<gp_Pln>& planes,
                       const std::vector<gp_Dir>& along) {
  const std::size_t pieces = along.size();
  std::vector<CornerBox> boxes(pieces);
  for (std::size_t k = 0; k < pieces; ++k) {
    boxes[k].Add(rings[k]);
    boxes[k].Add(rings[k + 1]);
  }
  for (std::size_t k = 0; k + 2 < pieces; ++k)
    for (std::size_t m = k + 2; m < pieces; ++m) {
      if (!boxes[k].Meets(boxes[m]) || OnSide(rings[k], rings[k + 1], planes[m], -1.0) ||
          OnSide(rings[m], rings[m + 1], planes[k + 1], 1.0))
        continue;
      const TopoDS_Shape one = PiecesSolid(rings, planes, along, k, k + 1);
      const TopoDS_Shape other = PiecesSolid(rings, planes, along, m, m + 1);
      // A part of a millionth of the smaller body is the boolean's noise on
      // bodies that touch; a boolean that fails leaves the sweep as it was.
      BRepAlgoAPI_Common common(one, other);
      if (common.IsDone() && Volume(common.Shape()) > std::min(Volume(one), Volume(other)) * 1e-6)
        return true;
    }
  return false;
}

} // namespace

bool StraightWireCorners(const std::vector<TopoDS_Wire>& wires, std::vector<std::vector<gp_Pnt>>& loops) {
  loops.clear();
  for (const TopoDS_Wire& wire : wires) {
    Loop& corners = loops.emplace_back();
    for (BRepTools_WireExplorer e(wire); e.More(); e.Next()) {
      if (BRepAdaptor_Curve(e.Current()).GetType() != GeomAbs_Line)
        return false;
      corners.push_back(BRep_Tool::Pnt(e.CurrentVertex()));
    }
    if (corners.size() < 3)
      return false;
  }
  return !loops.empty();
}

TopoDS_Shape MitredPolygonSweep(std::vector<std::vector<gp_Pnt>> loops, const std::vector<gp_Pnt>& vertices,
                                std::string& failure) {
  failure = "the region cannot follow the path";
  std::vector<gp_Dir> along;
  for (std::size_t k = 1; k < vertices.size(); ++k)
    along.emplace_back(gp_Vec(vertices[k - 1], vertices[k]));
  if (along.empty())
    return {};
  Orient(loops, along.front());
  const std::optional<std::vector<gp_Pln>> planes = EndPlanes(loops.front(), vertices, along);
  if (!planes)
    return {};
  std::vector<Ring> rings{loops};
  for (std::size_t k = 0; k < along.size(); ++k) {
    std::optional<Ring> next = CarryRing(rings.back(), along[k], (*planes)[k + 1]);
    if (!next)
      return {};
    rings.push_back(std::move(*next));
  }
  if (RunsThroughItself(rings, *planes, along)) {
    failure = "the path comes back through the solid";
    return {};
  }
  failure.clear();
  return PiecesSolid(rings, *planes, along, 0, along.size());
}

} // namespace gemkern::detail

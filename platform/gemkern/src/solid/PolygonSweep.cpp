#include "PolygonSweep.h"

#include <gemkern/Tolerance.h>

#include <BRepAdaptor_Curve.hxx>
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

// The planes the pieces end on: square to the path at its ends, bisecting
// each corner between; none when the path turns straight back.
std::optional<std::vector<gp_Pln>> EndPlanes(const std::vector<gp_Pnt>& vertices, const std::vector<gp_Dir>& along) {
  std::vector<gp_Pln> planes{gp_Pln(vertices.front(), along.front())};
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
  const std::optional<std::vector<gp_Pln>> planes = EndPlanes(vertices, along);
  if (along.empty() || !planes)
    return {};
  Orient(loops, along.front());
  std::vector<Ring> rings{loops};
  for (std::size_t k = 0; k < along.size(); ++k) {
    std::optional<Ring> next = CarryRing(rings.back(), along[k], (*planes)[k + 1]);
    if (!next)
      return {};
    rings.push_back(std::move(*next));
  }

  Builder builder;
  std::vector<std::vector<TopoDS_Vertex>> from = builder.Vertices(rings.front());
  std::vector<std::vector<TopoDS_Edge>> fromSides = Builder::Sides(from);
  builder.AddEndFace(planes->front(), fromSides, true);
  for (std::size_t k = 0; k < along.size(); ++k) {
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
  builder.AddEndFace(planes->back(), fromSides, false);
  failure.clear();
  return builder.Solid();
}

} // namespace gemkern::detail

// Hidden-line views and flat contours of solids (OpenCASCADE HLR and
// topology walks).
#include <gemkern/SolidProjection.h>

#include "Occt.h"
#include "SolidAccess.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GProp_GProps.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Geom2d_Curve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Circ.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

using namespace gemkern::occt;

namespace {

// The edge's points from start to end (its own direction, or reversed for a
// reversed edge when 'oriented'), each mapped by 'toPlane'.
MbPolyline2D EdgePoints(const TopoDS_Edge& edge, const gp_Trsf& toPlane, double sag, bool oriented) {
  MbPolyline2D points;
  if (!BRep_Tool::IsGeometric(edge)) return points;
  BRepAdaptor_Curve curve(edge);
  GCPnts_QuasiUniformDeflection sampler(curve, sag);
  if (!sampler.IsDone() || sampler.NbPoints() < 2) return points;
  for (int i = 1; i <= sampler.NbPoints(); ++i) {
    const gp_Pnt p = sampler.Value(i).Transformed(toPlane);
    points.emplace_back(p.X(), p.Y());
  }
  if (oriented && edge.Orientation() == TopAbs_REVERSED) std::reverse(points.begin(), points.end());
  return points;
}

// The edges of the solid whose curves the hidden-line algorithm draws as a
// fixed number of chords (14, whatever the curve's size), not as the curve
// seen: an ellipse seen at a slant (a mitre's edge seen along the member),
// and any curve that is no line, circle or spline.
std::vector<TopoDS_Edge> ChordDrawnEdges(const TopoDS_Shape& shape) {
  std::vector<TopoDS_Edge> edges;
  TopTools_IndexedMapOfShape all;
  TopExp::MapShapes(shape, TopAbs_EDGE, all);
  for (int i = 1; i <= all.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(all(i));
    if (!BRep_Tool::IsGeometric(edge)) continue;
    switch (BRepAdaptor_Curve(edge).GetType()) {
      case GeomAbs_Line:
      case GeomAbs_Circle:
      case GeomAbs_BezierCurve:
      case GeomAbs_BSplineCurve:
        break;
      default:
        edges.push_back(edge);
    }
  }
  return edges;
}

// A line of the picture that the algorithm drew as such chords, split to the
// sag along the edge of the solid it stands for: the chords join points of
// that edge at even steps of its parameter, from the line's first parameter
// to its last (the edge's own). Empty when it is no such line.
MbPolyline2D ChordsSplitAgain(const TopoDS_Edge& drawn, const std::vector<TopoDS_Edge>& sources,
                              const gp_Trsf& toView, double sag) {
  constexpr double kSameEps = 1e-6;  // mm: the algorithm's points are the edge's, projected
  if (sources.empty() || !BRep_Tool::IsGeometric(drawn)) return {};
  const BRepAdaptor_Curve line(drawn);
  if (line.GetType() != GeomAbs_BSplineCurve || line.Degree() != 1) return {};
  const double first = line.FirstParameter(), last = line.LastParameter();
  const auto seen = [&](const BRepAdaptor_Curve& curve, double t) {
    const gp_Pnt p = curve.Value(t).Transformed(toView);
    return gp_Pnt(p.X(), p.Y(), 0.0);
  };
  for (const TopoDS_Edge& source : sources) {
    const BRepAdaptor_Curve curve(source);
    if (first < curve.FirstParameter() - kSameEps || last > curve.LastParameter() + kSameEps) continue;
    bool same = true;
    for (const double t : {first, 0.5 * (first + last), last}) {
      const gp_Pnt drawnPoint = line.Value(t);
      same = same && seen(curve, t).Distance(gp_Pnt(drawnPoint.X(), drawnPoint.Y(), 0.0)) <= kSameEps;
    }
    if (!same) continue;
    GCPnts_QuasiUniformDeflection sampler(curve, sag, first, last);
    if (!sampler.IsDone() || sampler.NbPoints() < 2) return {};
    MbPolyline2D points;
    for (int i = 1; i <= sampler.NbPoints(); ++i) {
      const gp_Pnt p = seen(curve, sampler.Parameter(i));
      points.emplace_back(p.X(), p.Y());
    }
    return points;
  }
  return {};
}

// The lines of one kind of the picture. A curve of the solid seen from the
// view lies within the sag of its chords once projected, as a projection
// brings no two points further apart.
void AddEdges(const TopoDS_Shape& compound, const std::vector<TopoDS_Edge>& chordDrawn, const gp_Trsf& toView,
              double sag, std::vector<MbPolyline2D>& out) {
  if (compound.IsNull()) return;
  BRepLib::BuildCurves3d(compound);
  const gp_Trsf identity;
  for (TopExp_Explorer it(compound, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    MbPolyline2D points = ChordsSplitAgain(edge, chordDrawn, toView, sag);
    if (points.empty()) points = EdgePoints(edge, identity, sag, false);
    if (points.size() >= 2) out.push_back(std::move(points));
  }
}

// A wire that is a whole circle: one closed circular edge, or arcs of one
// circle going round it once (a cut may leave a hole's edge in halves).
bool WholeCircle(const TopoDS_Wire& wire, gp_Circ& circle) {
  bool first = true;
  double turn = 0.0;
  for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge edge = TopoDS::Edge(it.Current());
    if (!BRep_Tool::IsGeometric(edge)) return false;
    BRepAdaptor_Curve curve(edge);
    if (curve.GetType() != GeomAbs_Circle) return false;
    const gp_Circ arc = curve.Circle();
    const double tolerance = 1e-7 * std::max(1.0, arc.Radius());
    if (first) {
      circle = arc;
      first = false;
    } else if (arc.Location().Distance(circle.Location()) > tolerance ||
               std::fabs(arc.Radius() - circle.Radius()) > tolerance) {
      return false;
    }
    turn += curve.LastParameter() - curve.FirstParameter();
  }
  return !first && std::fabs(turn - 2 * M_PI) < 1e-7;
}

// The radius of the narrowest wall of the hole a circle of a face opens: the
// least of the solid's cylinders along the circle's axis that are narrower
// than it (the bore behind a countersink's mouth); the circle's own radius
// without one.
double BoreRadius(const TopoDS_Shape& shape, const gp_Circ& circle) {
  double radius = circle.Radius();
  const gp_Ax1& axis = circle.Axis();
  const double tolerance = 1e-7 * std::max(1.0, radius);
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    BRepAdaptor_Surface surface(TopoDS::Face(it.Current()), false);
    if (surface.GetType() != GeomAbs_Cylinder) continue;
    const gp_Cylinder wall = surface.Cylinder();
    const gp_Ax1& wallAxis = wall.Axis();
    if (wallAxis.Direction().IsParallel(axis.Direction(), 1e-9) &&
        gp_Lin(wallAxis).Distance(axis.Location()) <= tolerance)
      radius = std::min(radius, wall.Radius());
  }
  return radius;
}

// The loop of a face's wire laid flat; a whole circle stays a circle, and
// one round a hole (an inner wire) is its bore's.
MbFlatLoop LoopOfWire(const TopoDS_Shape& shape, const TopoDS_Wire& wire, const TopoDS_Face& face,
                      const gp_Trsf& toPlane, double sag) {
  MbFlatLoop loop;
  gp_Circ circle;
  if (WholeCircle(wire, circle)) {
    const gp_Pnt centre = circle.Location().Transformed(toPlane);
    loop.circle = true;
    loop.centre = MbCartPoint(centre.X(), centre.Y());
    loop.radius = wire.IsSame(BRepTools::OuterWire(face)) ? circle.Radius() : BoreRadius(shape, circle);
    return loop;
  }
  for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next()) {
    MbPolyline2D points = EdgePoints(it.Current(), toPlane, sag, true);
    if (points.empty()) continue;
    // Each edge starts where the one before ended: keep that point once.
    if (!loop.points.empty()) points.erase(points.begin());
    loop.points.insert(loop.points.end(), points.begin(), points.end());
  }
  if (loop.points.size() >= 2) loop.points.back() = loop.points.front();
  return loop;
}

// A face's outward normal at the middle of one of its edges.
bool NormalAtEdge(const TopoDS_Face& face, const TopoDS_Edge& edge, gp_Dir& normal) {
  double first = 0, last = 0;
  const Handle(Geom2d_Curve) onFace = BRep_Tool::CurveOnSurface(edge, face, first, last);
  if (onFace.IsNull()) return false;
  const gp_Pnt2d uv = onFace->Value((first + last) / 2);
  BRepGProp_Face surface(face);
  gp_Pnt point;
  gp_Vec vector;
  surface.Normal(uv.X(), uv.Y(), point, vector);
  if (vector.Magnitude() < gp::Resolution()) return false;
  normal = gp_Dir(vector);
  return true;
}

// The view of a plane face from outside the solid: Z along the outward
// normal, X along the plane's X axis (turned over with the normal, so that
// the picture is not mirrored).
gp_Ax3 ViewOfFace(const TopoDS_Face& face, const gp_Pln& plane) {
  const gp_Ax3& ax = plane.Position();
  const gp_Dir normal = OutwardNormal(face, plane);
  gp_Dir axisX = ax.XDirection();
  if (normal.Dot(ax.Direction()) < 0) axisX.Reverse();
  return gp_Ax3(ax.Location(), normal, axisX);
}

double FaceArea(const TopoDS_Face& face) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  return props.Mass();
}

// The plane face of the largest area (of those whose plane passes through
// 'onPlane', when given); among faces of one area, the one that looks most
// upward (then towards +Y, +X), so that a plate lying in the model is seen
// from above.
bool LargestPlaneFace(const TopoDS_Shape& shape, const MbCartPoint3D* onPlane, TopoDS_Face& best) {
  double bestArea = 0.0, bestLook = -2.0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face face = TopoDS::Face(it.Current());
    BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() != GeomAbs_Plane) continue;
    if (onPlane && surface.Plane().Distance(ToGp(*onPlane)) > 1e-3) continue;
    const double area = FaceArea(face);
    const double look = OutwardNormal(face, surface.Plane()).Dot(gp_Dir(0.001, 0.01, 1.0));
    const bool larger = area > bestArea * (1 + 1e-9);
    const bool same = !larger && area >= bestArea * (1 - 1e-9);
    if (!larger && !(same && look > bestLook)) continue;
    best = face;
    bestArea = area;
    bestLook = look;
  }
  return bestArea > 0.0;
}

// ---- laying a sheet flat

// Plane faces of one side of a sheet meet at folds; the faces across its
// thickness (its rim) stand at about a right angle to them. A face meeting
// another at less than this angle is of its side; one at a larger angle
// only when it reaches farther from the edge than the rim would.
const double kFoldLimit = std::cos(M_PI / 4);
constexpr double kRimReach = 1.5;  // thicknesses
// How far apart (mm) the two pictures of a fold's ends may lie when its two
// facets are laid flat by different paths, and the ends of the outline's
// pieces that join.
constexpr double kJoinTolerance = 0.1;

// One side of a sheet: its plane faces, each with the turn that lays it
// into the view's plane (model -> flat coordinates).
class SheetSide {
public:
  SheetSide(const TopoDS_Shape& shape, const TopoDS_Face& seed, const gp_Ax3& view, double thickness)
      : m_thickness(thickness) {
    TopExp::MapShapes(shape, TopAbs_FACE, m_faces);
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, m_edgeFaces);
    m_flat.resize(static_cast<std::size_t>(m_faces.Extent()) + 1);
    m_in.assign(m_flat.size(), false);
    gp_Trsf toView;
    toView.SetTransformation(view);
    Place(m_faces.FindIndex(seed), toView);
  }

  // Walks from the seed across folds to every face of the side; false and
  // the reason when the side is no set of plane facets that lie flat.
  bool Unfold(std::string& reason) {
    for (std::size_t next = 0; next < m_order.size(); ++next)
      if (!Spread(m_order[next], reason)) return false;
    return Consistent(reason);
  }

  const std::vector<int>& Faces() const { return m_order; }
  const TopoDS_Face& Face(int index) const { return TopoDS::Face(m_faces(index)); }
  const gp_Trsf& Flat(int index) const { return m_flat[static_cast<std::size_t>(index)]; }
  // Whether the edge joins two faces of the side (a fold or a seam between
  // facets of one plane): no edge of the outline.
  bool Inner(const TopoDS_Edge& edge) const {
    int count = 0;
    for (const TopoDS_Shape& face : m_edgeFaces.FindFromKey(edge)) count += m_in[Index(face)] ? 1 : 0;
    return count > 1;
  }
  // The fold lines (inner edges between faces at an angle) laid flat.
  const std::vector<std::pair<gp_Pnt, gp_Pnt>>& Folds() const { return m_folds; }

private:
  std::size_t Index(const TopoDS_Shape& face) const { return static_cast<std::size_t>(m_faces.FindIndex(face)); }

  void Place(int index, const gp_Trsf& flat) {
    m_flat[static_cast<std::size_t>(index)] = flat;
    m_in[static_cast<std::size_t>(index)] = true;
    m_order.push_back(index);
  }

  bool Spread(int index, std::string& reason) {
    const TopoDS_Face& face = Face(index);
    TopTools_IndexedMapOfShape outline;
    TopExp::MapShapes(BRepTools::OuterWire(face), TopAbs_EDGE, outline);
    for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
      if (BRep_Tool::Degenerated(edge)) continue;
      gp_Dir here;
      if (!NormalAtEdge(face, edge, here)) continue;
      for (const TopoDS_Shape& other : m_edgeFaces.FindFromKey(edge)) {
        const TopoDS_Face& next = TopoDS::Face(other);
        gp_Dir there;
        if (next.IsSame(face) || m_in[Index(next)] || !NormalAtEdge(next, edge, there)) continue;
        const bool plane = BRepAdaptor_Surface(next, false).GetType() == GeomAbs_Plane;
        if (here.Dot(there) < kFoldLimit && !(plane && BeyondRim(next, edge, there))) continue;
        // A steep wall round a hole in the face is the sheet's rim all the
        // same (a hole for a member passing through at a slant).
        if (!outline.Contains(edge) && HoleWall(face, next)) continue;
        if (!plane) {
          reason = "it is bent round a curved face; only a plate of plane facets is laid flat";
          return false;
        }
        Place(m_faces.FindIndex(next), Flat(index) * Turn(edge, there, here));
      }
    }
    return true;
  }

  // Whether the wall, met on a hole's edge in the plane face, goes through
  // the sheet: the faces it leads on to, crossing none parallel to the face,
  // end at the face and at the sheet's other side (plane faces facing the
  // other way a thickness behind it) and nowhere else. A raised or sunk
  // facet's walls end at the facet, a pocket's at its floor.
  bool HoleWall(const TopoDS_Face& face, const TopoDS_Face& wall) const {
    constexpr double kParallel = 1e-6;  // rad
    const gp_Pln side = BRepAdaptor_Surface(face, false).Plane();
    const gp_Dir normal = OutwardNormal(face, side);
    std::vector<bool> met(m_flat.size(), false);
    met[Index(face)] = met[Index(wall)] = true;
    std::vector<TopoDS_Face> walls{wall};
    bool through = false;
    for (std::size_t next = 0; next < walls.size(); ++next)
      for (TopExp_Explorer it(walls[next], TopAbs_EDGE); it.More(); it.Next())
        for (const TopoDS_Shape& other : m_edgeFaces.FindFromKey(it.Current())) {
          const std::size_t index = Index(other);
          if (met[index]) continue;
          met[index] = true;
          const TopoDS_Face& beyond = TopoDS::Face(other);
          BRepAdaptor_Surface surface(beyond, false);
          if (surface.GetType() != GeomAbs_Plane || !surface.Plane().Axis().IsParallel(side.Axis(), kParallel)) {
            if (m_in[index]) return false;  // another face of the side
            walls.push_back(beyond);
            continue;
          }
          const double depth = -gp_Vec(side.Location(), surface.Plane().Location()).Dot(gp_Vec(normal));
          if (OutwardNormal(beyond, surface.Plane()).Dot(normal) > 0 || std::fabs(depth - m_thickness) > kJoinTolerance)
            return false;
          through = true;
        }
    return through;
  }

  // Whether the face reaches farther from the edge, square to it in the
  // face's plane, than a rim face of the sheet's thickness would.
  bool BeyondRim(const TopoDS_Face& face, const TopoDS_Edge& edge, const gp_Dir& normal) const {
    const gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(edge)), end = BRep_Tool::Pnt(TopExp::LastVertex(edge));
    if (start.Distance(end) < Precision::Confusion()) return false;
    const gp_Vec across = gp_Vec(normal).Crossed(gp_Vec(start, end)).Normalized() * (kRimReach * m_thickness);
    const gp_Pnt middle((start.XYZ() + end.XYZ()) / 2);
    for (const gp_Vec& step : {across, -across})
      if (BRepClass_FaceClassifier(face, middle.Translated(step), Precision::Confusion()).State() == TopAbs_IN)
        return true;
    return false;
  }

  // The turn about the edge that brings the normal 'from' onto 'to'.
  gp_Trsf Turn(const TopoDS_Edge& edge, const gp_Dir& from, const gp_Dir& to) {
    gp_Trsf turn;
    const gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(edge)), end = BRep_Tool::Pnt(TopExp::LastVertex(edge));
    if (start.Distance(end) < Precision::Confusion()) return turn;
    const gp_Dir axis(gp_Vec(start, end));
    const double angle = std::atan2(gp_Vec(from).Crossed(gp_Vec(to)).Dot(gp_Vec(axis)), from.Dot(to));
    if (std::fabs(angle) < 1e-9) return turn;
    turn.SetRotation(gp_Ax1(start, axis), angle);
    return turn;
  }

  // Every edge between two faces of the side lies in one place whichever
  // face lays it flat (no facets around a point of a doubly curved shell).
  bool Consistent(std::string& reason) {
    for (int index : m_order)
      for (TopExp_Explorer it(Face(index), TopAbs_EDGE); it.More(); it.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
        if (BRep_Tool::Degenerated(edge)) continue;
        for (const TopoDS_Shape& other : m_edgeFaces.FindFromKey(edge)) {
          const std::size_t j = Index(other);
          if (!m_in[j] || other.IsSame(Face(index)) || static_cast<int>(j) < index) continue;
          const gp_Pnt ends[] = {BRep_Tool::Pnt(TopExp::FirstVertex(edge)), BRep_Tool::Pnt(TopExp::LastVertex(edge))};
          for (const gp_Pnt& end : ends)
            if (end.Transformed(Flat(index)).Distance(end.Transformed(m_flat[j])) > kJoinTolerance) {
              reason = "its facets do not lie flat round the point (" + Coordinates(end) +
                       "): the plate is curved two ways";
              return false;
            }
          if (Fold(Face(index), TopoDS::Face(other), edge))
            m_folds.emplace_back(ends[0].Transformed(Flat(index)), ends[1].Transformed(Flat(index)));
        }
      }
    return true;
  }

  static bool Fold(const TopoDS_Face& a, const TopoDS_Face& b, const TopoDS_Edge& edge) {
    gp_Dir na, nb;
    return NormalAtEdge(a, edge, na) && NormalAtEdge(b, edge, nb) && na.Dot(nb) < 1 - 1e-12;
  }

  static std::string Coordinates(const gp_Pnt& p) {
    const auto number = [](double v) { return std::to_string(std::lround(v)); };
    return number(p.X()) + ", " + number(p.Y()) + ", " + number(p.Z());
  }

  double m_thickness;
  TopTools_IndexedMapOfShape m_faces;
  TopTools_IndexedDataMapOfShapeListOfShape m_edgeFaces;
  std::vector<gp_Trsf> m_flat;  // by face index (from 1)
  std::vector<bool> m_in;
  std::vector<int> m_order;  // the side's faces, the seed first
  std::vector<std::pair<gp_Pnt, gp_Pnt>> m_folds;
};

double SignedArea(const MbPolyline2D& points) {
  double area = 0.0;
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    area += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
  return area / 2;
}

double LoopArea(const MbFlatLoop& loop) {
  return loop.circle ? M_PI * loop.radius * loop.radius : std::fabs(SignedArea(loop.points));
}

// Joins pieces of outline, each running on from where another ends, into
// closed loops; false when a piece finds no continuation.
bool JoinPieces(std::vector<MbPolyline2D> pieces, std::vector<MbFlatLoop>& loops) {
  std::vector<bool> used(pieces.size(), false);
  for (std::size_t start = 0; start < pieces.size(); ++start) {
    if (used[start]) continue;
    used[start] = true;
    MbFlatLoop loop;
    loop.points = pieces[start];
    while (loop.points.back().DistanceToPoint(loop.points.front()) > kJoinTolerance || loop.points.size() < 3) {
      std::size_t next = pieces.size();
      for (std::size_t i = 0; i < pieces.size() && next == pieces.size(); ++i)
        if (!used[i] && pieces[i].front().DistanceToPoint(loop.points.back()) <= kJoinTolerance) next = i;
      if (next == pieces.size()) return false;
      used[next] = true;
      loop.points.insert(loop.points.end(), pieces[next].begin() + 1, pieces[next].end());
    }
    loop.points.back() = loop.points.front();
    loops.push_back(std::move(loop));
  }
  return true;
}

// The loops of the side laid flat: a loop that lies on one face whole is
// taken as that face's wire (a round hole stays a circle); the rest of the
// outline is joined from the edges the side's faces do not share.
bool FlatLoops(const TopoDS_Shape& shape, const SheetSide& side, double sag, std::vector<MbFlatLoop>& loops) {
  std::vector<MbPolyline2D> pieces;
  for (int index : side.Faces()) {
    const TopoDS_Face& face = side.Face(index);
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
      const TopoDS_Wire wire = TopoDS::Wire(wires.Current());
      bool whole = true;
      for (TopExp_Explorer it(wire, TopAbs_EDGE); it.More() && whole; it.Next())
        whole = !side.Inner(TopoDS::Edge(it.Current()));
      if (whole) {
        loops.push_back(LoopOfWire(shape, wire, face, side.Flat(index), sag));
        continue;
      }
      for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next())
        if (!side.Inner(it.Current()))
          if (MbPolyline2D points = EdgePoints(it.Current(), side.Flat(index), sag, true); points.size() >= 2)
            pieces.push_back(std::move(points));
    }
  }
  return JoinPieces(std::move(pieces), loops);
}

// Turns the picture in its plane so that the longest fold runs along X
// (the bending lines of a bent plate lie along the sheet).
void AlongFolds(const SheetSide& side, std::vector<MbFlatLoop>& loops) {
  double longest = 0.0, angle = 0.0;
  for (const auto& [a, b] : side.Folds())
    if (a.Distance(b) > longest) longest = a.Distance(b), angle = std::atan2(b.Y() - a.Y(), b.X() - a.X());
  if (longest == 0.0) return;
  const double c = std::cos(-angle), s = std::sin(-angle);
  const auto turn = [&](MbCartPoint& p) { p = MbCartPoint(c * p.x - s * p.y, s * p.x + c * p.y); };
  for (MbFlatLoop& loop : loops) {
    turn(loop.centre);
    for (MbCartPoint& p : loop.points) turn(p);
  }
}

// The thickness behind a face: the distance to the nearest plane face
// facing the other way behind it; without one, the solid's extent across it.
double ThicknessBehind(const TopoDS_Shape& shape, const TopoDS_Face& face, const gp_Ax3& view) {
  double nearest = HUGE_VAL;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face other = TopoDS::Face(it.Current());
    BRepAdaptor_Surface surface(other, false);
    if (other.IsSame(face) || surface.GetType() != GeomAbs_Plane) continue;
    if (OutwardNormal(other, surface.Plane()).Dot(view.Direction()) > -1 + 1e-9) continue;
    const double depth = -gp_Vec(view.Location(), surface.Plane().Location()).Dot(gp_Vec(view.Direction()));
    if (depth > Precision::Confusion()) nearest = std::min(nearest, depth);
  }
  if (nearest < HUGE_VAL) return nearest;
  gp_Trsf toPlane;
  toPlane.SetTransformation(view);
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape.Moved(TopLoc_Location(toPlane)), box, false, false);
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  return zmax - zmin;
}

}  // namespace

bool ProjectSolid(const MbSolid& solid, const MbPlacement3D& view, MbProjectionLines& lines, double sag,
                  std::string* error) {
  lines = MbProjectionLines();
  if (!IsUsable(view) || !(sag > 0.0)) {
    SetError(error, "hidden-line view: the view or the sag is not usable");
    return false;
  }
  return Guarded(error, "hidden-line view", false, [&] {
    const TopoDS_Shape& shape = gemkern::detail::SolidAccess::Shape(solid);
    if (shape.IsNull()) return false;
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(shape);
    const gp_Ax3 ax = ToGp(view);
    const gp_Ax2 viewAxes(ax.Location(), ax.Direction(), ax.XDirection());
    algo->Projector(HLRAlgo_Projector(viewAxes));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape result(algo);
    const std::vector<TopoDS_Edge> chordDrawn = ChordDrawnEdges(shape);
    gp_Trsf toView;
    toView.SetTransformation(gp_Ax3(viewAxes));
    const auto add = [&](const TopoDS_Shape& compound, std::vector<MbPolyline2D>& out) {
      AddEdges(compound, chordDrawn, toView, sag, out);
    };
    add(result.VCompound(), lines.visible);
    add(result.OutLineVCompound(), lines.visible);
    add(result.Rg1LineVCompound(), lines.visible);
    add(result.HCompound(), lines.hidden);
    add(result.OutLineHCompound(), lines.hidden);
    return !lines.visible.empty();
  });
}

bool FlatContourOfSolid(const MbSolid& solid, MbFlatContour& contour, double sag, std::string* error,
                        const MbCartPoint3D* onSide) {
  contour = MbFlatContour();
  if (!(sag > 0.0)) {
    SetError(error, "flat contour: the sag must be above zero");
    return false;
  }
  return Guarded(error, "flat contour", false, [&] {
    const TopoDS_Shape& shape = gemkern::detail::SolidAccess::Shape(solid);
    TopoDS_Face seed;
    if (shape.IsNull() || (!LargestPlaneFace(shape, onSide, seed) && !LargestPlaneFace(shape, nullptr, seed))) {
      SetError(error, "flat contour: the solid has no plane face");
      return false;
    }
    const gp_Ax3 view = ViewOfFace(seed, BRepAdaptor_Surface(seed, false).Plane());
    contour.thickness = ThicknessBehind(shape, seed, view);
    SheetSide side(shape, seed, view, contour.thickness);
    std::string reason;
    std::vector<MbFlatLoop> loops;
    if (!side.Unfold(reason) || !FlatLoops(shape, side, sag, loops) || loops.empty()) {
      SetError(error, "the plate cannot be laid flat: " + (reason.empty() ? "its outline does not close" : reason));
      return false;
    }
    AlongFolds(side, loops);
    // The largest loop is the outline; the others are holes and cut-outs.
    const auto outer = std::max_element(loops.begin(), loops.end(), [](const MbFlatLoop& a, const MbFlatLoop& b) {
      return LoopArea(a) < LoopArea(b);
    });
    contour.plane = FromGp(view);
    contour.outer = std::move(*outer);
    loops.erase(outer);
    contour.inner = std::move(loops);
    contour.facets = side.Faces().size();
    return contour.outer.circle || contour.outer.points.size() >= 4;
  });
}

// Kernel curves to OpenCASCADE edges and back.

#include "Curves.h"

#include "Occt.h"
#include "SolidAccess.h"

#include <gemkern/MbArc.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbLineSegment.h>
#include <gemkern/MbPlaneCurve.h>
#include <gemkern/ModelExtent.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <algorithm>
#include <optional>

namespace gemkern::detail {

namespace {

// Sag used where a curve has no exact counterpart and becomes a polyline.
constexpr double fineSag = 1.0e-3;

gp_Ax2 CircleFrame(const MbPlacement3D& place) {
  // A left-handed placement has the same X and Y as the right-handed one
  // with Z reversed, so the circle keeps its parametrisation.
  const MbVector3D z = place.IsRight() ? place.GetAxisZ() : -place.GetAxisZ();
  // gp_Ax2 works out Y itself as Z cross X, which is why the sign of Z alone decides whether Y
  // matches the placement.
  return gp_Ax2(occt::ToGp(place.GetOrigin()), gp_Dir(occt::ToGp(z)), gp_Dir(occt::ToGp(place.GetAxisX())));
}

// Makes one straight edge per pair of neighbouring points. Coinciding neighbours are skipped,
// since no line edge can be built between them, so a true result may come with nothing added.
// After a failure the edges already added stay in the list.
bool AppendPolygon(const std::vector<MbCartPoint3D>& points, std::vector<TopoDS_Edge>& edges) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i - 1].IsSame(points[i], Math::region))
      continue;
    BRepBuilderAPI_MakeEdge edge(occt::ToGp(points[i - 1]), occt::ToGp(points[i]));
    if (!edge.IsDone())
      return false;
    edges.push_back(edge.Edge());
  }
  return true;
}

// The edge of an elliptic or circular plane arc laid on a placement.
bool AppendArc(const MbPlacement3D& place, const MbArc& arc, std::vector<TopoDS_Edge>& edges) {
  const double a = arc.GetRadiusA(), b = arc.GetRadiusB();
  if (a < Math::region || b < Math::region)
    return false;
  const MbCartPoint3D centre = place.PointOn(arc.GetCentre());
  const MbVector3D x = place.VectorOn(arc.GetPlacement().GetAxisX());
  const MbVector3D y = place.VectorOn(arc.GetPlacement().GetAxisY());
  // The normal comes from the placed axes, not from the placement's Z, so angles still grow from x
  // towards y when the arc or the placement is mirrored.
  const gp_Dir normal(occt::ToGp(x | y));
  // The limits are angles from x towards y. When b is the larger radius, the frame's second axis
  // is normal cross y, which is -x. With a = 1 and b = 2, the point at 0 is then asked for at
  // -pi/2 and still lies at +x.
  double t1 = arc.GetTMin(), t2 = arc.GetTMax();
  std::optional<BRepBuilderAPI_MakeEdge> edge;
  if (arc.IsCircle()) {
    edge.emplace(gp_Circ(gp_Ax2(occt::ToGp(centre), normal, gp_Dir(occt::ToGp(x))), a), t1, t2);
  } else if (a >= b) {
    edge.emplace(gp_Elips(gp_Ax2(occt::ToGp(centre), normal, gp_Dir(occt::ToGp(x))), a, b), t1, t2);
  } else {
    // OpenCASCADE wants the major axis first: take Y as the major axis, which
    // shifts the parameter by a quarter turn.
    edge.emplace(gp_Elips(gp_Ax2(occt::ToGp(centre), normal, gp_Dir(occt::ToGp(y))), b, a), t1 - Math::HALF_PI,
                 t2 - Math::HALF_PI);
  }
  if (!edge->IsDone())
    return false;
  edges.push_back(edge->Edge());
  return true;
}

SPtr<MbCurve3D> ArcOfEdge(const BRepAdaptor_Curve& curve, bool reversed) {
  const gp_Circ circle = curve.Circle();
  const gp_Ax2& frame = circle.Position();
  const MbVector3D z = occt::FromGp(frame.Direction());
  MbPlacement3D place;
  place.Init(occt::FromGp(frame.Location()), reversed ? -z : z, occt::FromGp(frame.XDirection()));
  // A reversed edge over 0 to pi/2 becomes an arc over -pi/2 to 0. It starts at the old end point,
  // and its limits are already in rising order, so the constructor does not swap them.
  const double f = curve.FirstParameter(), l = curve.LastParameter();
  // Reversing Z reverses Y, so the parameter s of the circle becomes -s.
  return SPtr<MbCurve3D>(reversed ? new MbArc3D(place, circle.Radius(), -l, -f)
                                  : new MbArc3D(place, circle.Radius(), f, l));
}

SPtr<MbCurve3D> PolylineOfEdge(const BRepAdaptor_Curve& curve, bool reversed) {
  // The points follow the curve's own parameter, whatever the edge's orientation, so a reversed
  // edge needs them turned round below. Failed sampling gives a null pointer.
  GCPnts_QuasiUniformDeflection sampler(curve, fineSag);
  if (!sampler.IsDone() || sampler.NbPoints() < 2)
    return {};
  std::vector<MbCartPoint3D> points;
  for (int i = 1; i <= sampler.NbPoints(); ++i)
    points.push_back(occt::FromGp(sampler.Value(i)));
  if (reversed)
    std::reverse(points.begin(), points.end());
  return SPtr<MbCurve3D>(new MbPolyline3D(std::move(points), false));
}

// Two pieces of a path meeting at less than this angle (radians) are joined
// tangent: the sweep follows such a joint as a smooth one.
constexpr double cornerAngle = 1.0e-4;

// The piece's edges added to the last run when the path goes on from that
// tangent, else as a run of their own.
void AddToRuns(std::vector<TopoDS_Edge>&& piece, std::vector<std::vector<TopoDS_Edge>>& runs) {
  // An empty piece has no first edge to take a direction from.
  if (piece.empty())
    return;
  // Compares directions alone, not positions, so pieces must arrive in path order. A path that
  // doubles back has an angle of pi and starts a new run.
  if (!runs.empty() &&
      EdgeDirection(runs.back().back(), true).Angle(EdgeDirection(piece.front(), false)) < cornerAngle)
    runs.back().insert(runs.back().end(), piece.begin(), piece.end());
  else
    runs.push_back(std::move(piece));
}

} // namespace

// Lines, arcs and plane arcs keep their exact form, contours are walked segment by segment, and
// the rest falls through to a polygon. If a later segment fails, the edges of earlier ones remain
// in the list, so callers should drop it on false.
bool AppendEdges(const MbCurve3D& curve, std::vector<TopoDS_Edge>& edges) {
  switch (curve.IsA()) {
  case MbeSpaceType::LineSegment3D: {
    const auto& line = static_cast<const MbLineSegment3D&>(curve);
    return AppendPolygon({line.GetPoint1(), line.GetPoint2()}, edges);
  }
  case MbeSpaceType::Arc3D: {
    const auto& arc = static_cast<const MbArc3D&>(curve);
    if (arc.GetRadius() < Math::region)
      return false;
    BRepBuilderAPI_MakeEdge edge(gp_Circ(CircleFrame(arc.GetPlacement()), arc.GetRadius()), arc.GetTMin(),
                                 arc.GetTMax());
    if (!edge.IsDone())
      return false;
    edges.push_back(edge.Edge());
    return true;
  }
  case MbeSpaceType::Contour3D: {
    const auto& contour = static_cast<const MbContour3D&>(curve);
    for (std::size_t i = 0; i < contour.GetSegmentsCount(); ++i)
      if (!AppendEdges(*contour.GetSegment(i), edges))
        return false;
    return true;
  }
  case MbeSpaceType::PlaneCurve: {
    const auto& planeCurve = static_cast<const MbPlaneCurve&>(curve);
    return AppendPlaneEdges(planeCurve.GetPlacement(), planeCurve.GetCurve(), edges);
  }
  case MbeSpaceType::Polyline3D:
    break;
  }
  std::vector<MbCartPoint3D> points;
  curve.CalculatePolygon(MbStepData(ist_SpaceStep, fineSag), points);
  return AppendPolygon(points, edges);
}

// Cuts a path into runs at its corners. Nested contours share the same runs, so a tangent joint
// between two segments continues the run across them.
bool AppendSmoothRuns(const MbCurve3D& curve, std::vector<std::vector<TopoDS_Edge>>& runs) {
  std::vector<TopoDS_Edge> edges;
  switch (curve.IsA()) {
  case MbeSpaceType::Contour3D: {
    const auto& contour = static_cast<const MbContour3D&>(curve);
    for (std::size_t i = 0; i < contour.GetSegmentsCount(); ++i)
      if (!AppendSmoothRuns(*contour.GetSegment(i), runs))
        return false;
    return true;
  }
  case MbeSpaceType::PlaneCurve: {
    const auto& planeCurve = static_cast<const MbPlaneCurve&>(curve);
    // A plane curve that is not a contour is a single piece and is handled after the switch.
    if (planeCurve.GetCurve().IsA() != MbePlaneType::Contour)
      break;
    for (const SPtr<MbCurve>& segment : static_cast<const MbContour&>(planeCurve.GetCurve()).GetSegments()) {
      if (!AppendPlaneEdges(planeCurve.GetPlacement(), *segment, edges))
        return false;
      AddToRuns(std::move(edges), runs);
      // AddToRuns moves the vector only when it opens a new run and copies the edges otherwise, so
      // without this the next segment would be added behind the old ones.
      edges.clear();
    }
    return true;
  }
  case MbeSpaceType::Polyline3D:
    if (!AppendEdges(curve, edges))
      return false;
    // Each leg is offered on its own, so a polyline is cut at its corners and only legs in line
    // with each other share a run.
    for (TopoDS_Edge& leg : edges)
      AddToRuns({leg}, runs);
    return true;
  default:
    break;
  }
  // What arrives here goes in as one piece, with no corner test between its own edges.
  if (!AppendEdges(curve, edges))
    return false;
  AddToRuns(std::move(edges), runs);
  return true;
}

// Direction of travel along the edge as oriented, at its start or end. gp_Dir cannot be built from
// a zero vector, so the curve's derivative must not vanish there.
gp_Dir EdgeDirection(const TopoDS_Edge& edge, bool atEnd) {
  const BRepAdaptor_Curve curve(edge);
  const bool reversed = edge.Orientation() == TopAbs_REVERSED;
  gp_Pnt point;
  gp_Vec along;
  // A reversed edge starts at its last parameter. Start of a reversed edge: false != true picks
  // the last parameter, and the tangent is then negated.
  curve.D1(atEnd != reversed ? curve.LastParameter() : curve.FirstParameter(), point, along);
  return gp_Dir(reversed ? -along : along);
}

bool AppendPlaneEdges(const MbPlacement3D& place, const MbCurve& curve, std::vector<TopoDS_Edge>& edges) {
  switch (curve.IsA()) {
  case MbePlaneType::LineSegment: {
    const auto& line = static_cast<const MbLineSegment&>(curve);
    return AppendPolygon({place.PointOn(line.GetPoint1()), place.PointOn(line.GetPoint2())}, edges);
  }
  case MbePlaneType::Arc:
    return AppendArc(place, static_cast<const MbArc&>(curve), edges);
  case MbePlaneType::Contour: {
    for (const SPtr<MbCurve>& segment : static_cast<const MbContour&>(curve).GetSegments())
      if (!AppendPlaneEdges(place, *segment, edges))
        return false;
    return true;
  }
  case MbePlaneType::Polyline:
    break;
  }
  // Flattened in plane coordinates first, then each point is placed in space.
  std::vector<MbCartPoint> flat;
  curve.CalculatePolygon(fineSag, flat);
  std::vector<MbCartPoint3D> points;
  for (const MbCartPoint& p : flat)
    points.push_back(place.PointOn(p));
  return AppendPolygon(points, edges);
}

bool RectInModelExtent(const MbPlacement3D& place, const MbRect& rect) {
  // An empty rectangle is refused, not taken as inside for want of points. The corners are then
  // tested both in the plane and once placed, so both sets of coordinates stay in range.
  if (rect.IsEmpty() || !Math::InModelExtent(place.GetOrigin()))
    return false;
  // The placed rectangle is the hull of its placed corners.
  for (const MbCartPoint& corner : {MbCartPoint(rect.left, rect.bottom), MbCartPoint(rect.right, rect.bottom),
                                    MbCartPoint(rect.right, rect.top), MbCartPoint(rect.left, rect.top)})
    if (!Math::InModelExtent(corner) || !Math::InModelExtent(place.PointOn(corner)))
      return false;
  return true;
}

bool CurveInModelExtent(const MbCurve3D& curve) {
  switch (curve.IsA()) {
  case MbeSpaceType::Arc3D: {
    const auto& arc = static_cast<const MbArc3D&>(curve);
    const double r = arc.GetRadius();
    // A box of half-size r round the centre holds the whole circle at any tilt. With centre (10,
    // 0, 0) and radius 5, the corners (15, 5, 5) and (5, -5, -5) are tested. A short arc is judged
    // by its full circle too.
    const MbVector3D reach(r, r, r);
    return Math::InModelExtent(r) && Math::InModelExtent(arc.GetCentre() + reach) &&
           Math::InModelExtent(arc.GetCentre() - reach);
  }
  case MbeSpaceType::Contour3D: {
    const auto& contour = static_cast<const MbContour3D&>(curve);
    for (std::size_t i = 0; i < contour.GetSegmentsCount(); ++i)
      if (!CurveInModelExtent(*contour.GetSegment(i)))
        return false;
    return true;
  }
  case MbeSpaceType::PlaneCurve: {
    const auto& planeCurve = static_cast<const MbPlaneCurve&>(curve);
    MbRect rect;
    planeCurve.GetCurve().AddYourGabaritTo(rect);
    return RectInModelExtent(planeCurve.GetPlacement(), rect);
  }
  case MbeSpaceType::LineSegment3D:
  case MbeSpaceType::Polyline3D:
    break;
  }
  // Straight pieces: their vertices.
  std::vector<MbCartPoint3D> points;
  // Segments and polylines ignore the step and return their own vertices, so fineSag plays no part
  // here.
  curve.CalculatePolygon(MbStepData(ist_SpaceStep, fineSag), points);
  return std::all_of(points.begin(), points.end(), [](const MbCartPoint3D& p) { return Math::InModelExtent(p); });
}

bool MakeWire(const std::vector<TopoDS_Edge>& edges, TopoDS_Wire& wire) {
  if (edges.empty())
    return false;
  BRepBuilderAPI_MakeWire maker;
  for (const TopoDS_Edge& edge : edges) {
    // Each edge must touch the wire built so far, so the order of the list matters and the state
    // is checked after every Add. On failure the caller's wire is left as it was.
    maker.Add(edge);
    if (!maker.IsDone())
      return false;
  }
  wire = maker.Wire();
  return true;
}

SPtr<MbCurve3D> CurveOfEdge(const TopoDS_Edge& edge) {
  const BRepAdaptor_Curve curve(edge);
  // The adaptor gives the bare curve without the edge's orientation, so each branch has to apply
  // the reversal itself.
  const bool reversed = edge.Orientation() == TopAbs_REVERSED;
  switch (curve.GetType()) {
  case GeomAbs_Line: {
    MbCartPoint3D a = occt::FromGp(curve.Value(curve.FirstParameter()));
    MbCartPoint3D b = occt::FromGp(curve.Value(curve.LastParameter()));
    if (reversed)
      std::swap(a, b);
    return SPtr<MbCurve3D>(new MbLineSegment3D(a, b));
  }
  case GeomAbs_Circle:
    return ArcOfEdge(curve, reversed);
  default:
    // Ellipses come back this way too, so an elliptic edge made by AppendArc returns as a
    // polyline, not as an arc.
    return PolylineOfEdge(curve, reversed);
  }
}

} // namespace gemkern::detail

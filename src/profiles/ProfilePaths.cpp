/*
 * Turns the curves of picked model objects into line and three-point arc pieces and strings them
 * into one directed path. WritePath takes a curve from each object, PiecesOfCurve cuts it up, and
 * ChainPieces turns the items end to start before the result goes into the profile. Joints are
 * judged by distance against kJoinTolerance, and the functions share no state.
 */
#include "profiles/ProfilePaths.h"

#include "mardune/PathsMaker.h"
#include "mardune/ZelkorApplGeometry.h"

namespace profile_paths {
namespace {

using Pieces = std::vector<MetalStructPathPiece>;

MetalStructPathPiece Line(const MbCartPoint3D& from, const MbCartPoint3D& to) {
  return {MetalStructPathPiece::Line, from, to, MbCartPoint3D()};
}

// The middle point is taken at the mean parameter: a range of 0 to 2 gives the points at 0, 1 and
// 2.
MetalStructPathPiece Arc(const MbCurve3D& curve, double t1, double t2) {
  return {MetalStructPathPiece::Arc, curve.PointOn(t1), curve.PointOn(0.5 * (t1 + t2)), curve.PointOn(t2)};
}

MbCartPoint3D Start(const MetalStructPathPiece& piece) { return piece.p1; }
MbCartPoint3D End(const MetalStructPathPiece& piece) { return piece.kind == MetalStructPathPiece::Arc ? piece.p3 : piece.p2; }

bool Near(const MbCartPoint3D& a, const MbCartPoint3D& b) { return a.DistanceToPoint(b) < kJoinTolerance; }

void AppendPolyline(const std::vector<MbCartPoint3D>& points, Pieces& pieces) {
  for (size_t i = 1; i < points.size(); ++i)
    if (!Near(points[i - 1], points[i])) pieces.push_back(Line(points[i - 1], points[i]));
}

}  // namespace

Pieces PiecesOfCurve(const MbCurve3D& curve) {
  Pieces pieces;
  switch (curve.IsA()) {
    case MbeSpaceType::LineSegment3D:
      pieces.push_back(Line(curve.GetLimitPoint(1), curve.GetLimitPoint(2)));
      break;
    case MbeSpaceType::Arc3D: {
      const double t1 = curve.GetTMin(), t2 = curve.GetTMax();
      // A closed arc starts and ends at the same point, so three points over its whole range could
      // not fix the circle. With a range of 0 to 2π the halves run 0 to π and π to 2π.
      if (curve.IsClosed()) {
        pieces.push_back(Arc(curve, t1, 0.5 * (t1 + t2)));
        pieces.push_back(Arc(curve, 0.5 * (t1 + t2), t2));
      } else {
        pieces.push_back(Arc(curve, t1, t2));
      }
      break;
    }
    case MbeSpaceType::Polyline3D: {
      const auto& polyline = static_cast<const MbPolyline3D&>(curve);
      std::vector<MbCartPoint3D> points = polyline.GetPoints();
      // Repeating the first point adds the closing side: four corners become five points and four
      // lines.
      if (polyline.IsClosedFlag() && !points.empty()) points.push_back(points.front());
      AppendPolyline(points, pieces);
      break;
    }
    case MbeSpaceType::Contour3D: {
      const auto& contour = static_cast<const MbContour3D&>(curve);
      for (size_t i = 0; i < contour.GetSegmentsCount(); ++i) {
        const Pieces segment = PiecesOfCurve(*contour.GetSegment(i));
        pieces.insert(pieces.end(), segment.begin(), segment.end());
      }
      break;
    }
    default: {
      std::vector<MbCartPoint3D> points;
      curve.CalculatePolygon(MbStepData(), points);
      AppendPolyline(points, pieces);
    }
  }
  return pieces;
}

// Both the order of the pieces and the ends of each are swapped; an arc's middle point p2 stays in
// place.
Pieces Reversed(const Pieces& pieces) {
  Pieces reversed(pieces.rbegin(), pieces.rend());
  for (auto& piece : reversed) {
    if (piece.kind == MetalStructPathPiece::Arc)
      std::swap(piece.p1, piece.p3);
    else
      std::swap(piece.p1, piece.p2);
  }
  return reversed;
}

std::optional<Pieces> ChainPieces(const std::vector<Pieces>& items) {
  Pieces path;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].empty()) return std::nullopt;
    Pieces item = items[i];
    if (i == 0) {
      // The first item runs towards the second.
      if (items.size() > 1 && !items[1].empty()) {
        // For a first item (0,0) to (5,0) and a second (0,0) to (0,5), the end (5,0) meets neither
        // end of the second, so the first is turned to finish at (0,0).
        const MbCartPoint3D a = Start(items[1].front()), b = End(items[1].back());
        const MbCartPoint3D end = End(item.back());
        if (!Near(end, a) && !Near(end, b)) item = Reversed(item);
      }
    } else {
      const MbCartPoint3D reached = End(path.back());
      if (!Near(Start(item.front()), reached)) item = Reversed(item);
      // Tested again after the turn: if neither end of the item meets the path, the whole chain is
      // refused.
      if (!Near(Start(item.front()), reached)) return std::nullopt;
    }
    path.insert(path.end(), item.begin(), item.end());
  }
  return path;
}

// The references are stored even when chaining fails. An object without a curve still takes a slot
// in both lists, and its empty item makes ChainPieces refuse the path.
void WritePath(const IMetalStructObject3DParamPtr& params, const std::vector<IModelObjectPtr>& objects) {
  if (!params) return;
  std::vector<zkapi::ObjectRef> refs;
  std::vector<Pieces> items;
  for (const auto& object : objects) {
    refs.push_back(object ? object->GetRef() : zkapi::ObjectRef());
    const auto curve = ZelkorAppl::GetCurve3DFromObj(object, false);
    items.push_back(curve ? PiecesOfCurve(*curve) : Pieces());
  }
  params->SetPathObjects(refs);
  params->SetPathPieces(ChainPieces(items).value_or(Pieces()));
}

}  // namespace profile_paths

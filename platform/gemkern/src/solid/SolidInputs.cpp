/*
 * Turns the inputs of a sweep or a prism into a key by which an equal or merely moved operation
 * can be recognised. One writer per key sends plain values to a byte buffer and collects points
 * and directions of space in two lists in the order they are met. The operation's name and its
 * placement go first, then the region, then the path or the prism's vector. Any failure on the way
 * ends in an empty key.
 */
#include "SolidInputs.h"

#include <gemkern/CurveStream.h>
#include <gemkern/MbPlaneCurve.h>
#include <gemkern/Stream.h>

#include <memory>

using gemkern::detail::OperationKey;

namespace {

gp_XYZ XyzOf(const MbCartPoint3D& p) { return {p.x, p.y, p.z}; }
gp_XYZ XyzOf(const MbVector3D& v) { return {v.x, v.y, v.z}; }

// Writes the inputs into the key: the values to the writer, the points and
// directions to the key's lists.
class InputWriter {
public:
  InputWriter() : m_out(writer::CreateMemWriter(m_buffer, io::out)) {}

  bool Usable() const { return m_out && m_out->good(); }
  writer& Out() { return *m_out; }

  void Values(const void* data, std::size_t length) { m_out->WriteBytes(data, length); }
  void Count(std::size_t count) { m_out->WriteCOUNT(count); }
  void Point(const MbCartPoint3D& p) { m_key.points.push_back(XyzOf(p)); }
  void Direction(const MbVector3D& v) { m_key.directions.push_back(XyzOf(v)); }

  // A placement: its origin, its axes and its hand.
  void Placement(const MbPlacement3D& place) {
    Point(place.GetOrigin());
    Direction(place.GetAxisX());
    Direction(place.GetAxisY());
    Direction(place.GetAxisZ());
    const bool right = place.IsRight();
    Values(&right, sizeof right);
  }

  void Polygons(const MbPolygonRegion& region) {
    // The counts keep groupings apart: two loops of three points and one loop of six would
    // otherwise write the same coordinates.
    Count(region.size());
    for (const std::vector<MbCartPoint>& loop : region) {
      Count(loop.size());
      for (const MbCartPoint& p : loop) {
        const double xy[2] = {p.x, p.y};
        Values(xy, sizeof xy);
      }
    }
  }

  // A curve of space by its kind and data; false for a kind not written
  // here or nesting too deep.
  bool Curve(const MbCurve3D& curve, int depth = 0) {
    // The kind goes first, so that a segment and an open polyline through the same two points get
    // different keys.
    const auto kind = static_cast<unsigned char>(curve.IsA());
    Values(&kind, sizeof kind);
    switch (curve.IsA()) {
    case MbeSpaceType::LineSegment3D: {
      const auto& segment = static_cast<const MbLineSegment3D&>(curve);
      Point(segment.GetPoint1());
      Point(segment.GetPoint2());
      return true;
    }
    case MbeSpaceType::Arc3D: {
      const auto& arc = static_cast<const MbArc3D&>(curve);
      Placement(arc.GetPlacement());
      const double values[3] = {arc.GetRadius(), arc.GetTMin(), arc.GetTMax()};
      Values(values, sizeof values);
      return true;
    }
    case MbeSpaceType::Polyline3D: {
      const auto& polyline = static_cast<const MbPolyline3D&>(curve);
      const bool closed = polyline.IsClosedFlag();
      Values(&closed, sizeof closed);
      // Points of all the pieces share one list, so the count among the values tells where this
      // polyline's points end.
      Count(polyline.GetPointsCount());
      for (const MbCartPoint3D& p : polyline.GetPoints())
        Point(p);
      return true;
    }
    case MbeSpaceType::Contour3D: {
      const auto& contour = static_cast<const MbContour3D&>(curve);
      Count(contour.GetSegmentsCount());
      // A missing segment or one nested too deep fails the whole curve; what was already written
      // is dropped in Key.
      for (std::size_t i = 0; i < contour.GetSegmentsCount(); ++i)
        if (depth >= MaxCurveNesting || !contour.GetSegment(i) || !Curve(*contour.GetSegment(i), depth + 1))
          return false;
      return true;
    }
    case MbeSpaceType::PlaneCurve: {
      const auto& onPlane = static_cast<const MbPlaneCurve&>(curve);
      // The placement moves in space, while the curve is in the plane's own axes and stays the
      // same bytes wherever the plane lies.
      Placement(onPlane.GetPlacement());
      Out() << onPlane.GetCurve();
      return true;
    }
    }
    return false;
  }

  // The key written; empty values when anything failed.
  OperationKey Key(bool written) {
    // The lists are cleared along with the values, so a half-written key never leaves here. The
    // key is moved out: call this once, last.
    if (written && Usable())
      m_key.values.assign(m_buffer.GetData().begin(), m_buffer.GetData().end());
    else
      m_key = OperationKey{};
    return std::move(m_key);
  }

private:
  // Must stay declared before the writer, which is opened on it in the constructor and destroyed
  // before it.
  membuf m_buffer;
  std::unique_ptr<writer> m_out;
  OperationKey m_key;
};

template <class WriteRegion>
OperationKey SweepKey(const char* what, const MbPlacement3D& place, const MbCurve3D& path, WriteRegion region) {
  InputWriter in;
  if (!in.Usable())
    return {};
  // The closing zero is written too, 18 bytes for "sweep of a region", so the name cannot run into
  // what follows.
  in.Values(what, std::char_traits<char>::length(what) + 1);
  // Has to precede the path, whose points and directions join the same lists, for the placement to
  // come first in them.
  in.Placement(place);
  region(in);
  return in.Key(in.Curve(path));
}

} // namespace

OperationKey gemkern::detail::SweepInputs(const MbPlacement3D& place, const MbRegion& region, const MbCurve3D& path) {
  return SweepKey("sweep of a region", place, path, [&](InputWriter& in) { in.Out() << region; });
}

OperationKey gemkern::detail::SweepInputs(const MbPlacement3D& place, const MbPolygonRegion& region,
                                          const MbCurve3D& path) {
  return SweepKey("sweep of polygons", place, path, [&](InputWriter& in) { in.Polygons(region); });
}

OperationKey gemkern::detail::PrismInputs(const MbPlacement3D& place, const MbPolygonRegion& region,
                                          const MbVector3D& direction) {
  InputWriter in;
  if (!in.Usable())
    return {};
  const char what[] = "prism of polygons";
  in.Values(what, sizeof what);
  in.Placement(place);
  in.Polygons(region);
  // From the origin (10, 0, 0), the direction (0, 0, 5) is kept as the point (10, 0, 5).
  in.Point(place.GetOrigin() + direction);  // the vector's tip moves with the placement
  return in.Key(true);
}

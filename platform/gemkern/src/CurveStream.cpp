// Plane curves and regions on the kernel's streams.

#include <gemkern/CurveStream.h>

#include <gemkern/MbArc.h>
#include <gemkern/MbLineSegment.h>
#include <gemkern/MbPolyline.h>

#include <cmath>

namespace {

// Stores curves as tagged records and rebuilds them: a kind byte, then the fields of that kind in
// the order its reader takes them. A contour holds a count and then whole curve records, so
// reading recurses through ReadCurve with a growing depth. Failures travel in the stream state,
// and the curve readers then give null. The kind values belong to the stored format, so changing
// one makes existing data unreadable.
enum CurveKind : std::uint8_t { kLineSegment = 1, kArc = 2, kPolyline = 3, kContour = 4 };

SPtr<MbCurve> ReadCurve(reader& in, int depth);

SPtr<MbCurve> ReadLineSegment(reader& in) {
  MbCartPoint p1, p2;
  in >> p1 >> p2;
  return in.good() ? SPtr<MbCurve>(new MbLineSegment(p1, p2)) : nullptr;
}

SPtr<MbCurve> ReadArc(reader& in) {
  MbPlacement place;
  double a = 0, b = 0, t1 = 0, t2 = 0;
  in >> place >> a >> b >> t1 >> t2;
  if (!in.good())
    return nullptr;
  // Checked before the arc is built: the radii may be zero but not negative, and the parameters
  // must run forward over at most one full turn, with a small allowance for rounding.
  const bool valid = std::isfinite(a) && std::isfinite(b) && a >= 0 && b >= 0 && std::isfinite(t1) &&
                     std::isfinite(t2) && t1 <= t2 && t2 - t1 <= Math::PI2 + Math::paramAccuracy;
  if (!valid) {
    in.setState(io::fail);
    return nullptr;
  }
  return SPtr<MbCurve>(new MbArc(place, a, b, t1, t2));
}

SPtr<MbCurve> ReadPolyline(reader& in) {
  bool closed = false;
  in >> closed;
  const std::size_t count = in.ReadCOUNT();  // bounded by the bytes left
  std::vector<MbCartPoint> points(count);
  for (MbCartPoint& p : points)
    in >> p;
  return in.good() ? SPtr<MbCurve>(new MbPolyline(std::move(points), closed)) : nullptr;
}

SPtr<MbCurve> ReadContour(reader& in, int depth) {
  bool closed = false;
  in >> closed;
  const std::size_t count = in.ReadCOUNT();
  SPtr<MbContour> contour(new MbContour());
  // The loop stops at the first failed segment, and the partly filled contour is then dropped.
  for (std::size_t i = 0; i < count && in.good(); ++i)
    contour->AddSegment(ReadCurve(in, depth + 1));
  if (!in.good())
    return nullptr;
  contour->SetClosed(closed);
  return contour;
}

SPtr<MbCurve> ReadCurve(reader& in, int depth) {
  std::uint8_t kind = 0;
  in >> kind;
  if (!in.good())
    return nullptr;
  switch (kind) {
  case kLineSegment:
    return ReadLineSegment(in);
  case kArc:
    return ReadArc(in);
  case kPolyline:
    return ReadPolyline(in);
  case kContour:
    // The top-level curve has depth 0, so contours are accepted at depths 0 to MaxCurveNesting -
    // 1. This bounds the recursion whatever the data says; a deeper contour falls through to the
    // failure below.
    if (depth < MaxCurveNesting)
      return ReadContour(in, depth);
    break;
  default:
    break;
  }
  in.setState(io::fail);
  return nullptr;
}

} // namespace

writer& operator<<(writer& out, const MbCurve& curve) {
  switch (curve.IsA()) {
  case MbePlaneType::LineSegment: {
    const auto& line = static_cast<const MbLineSegment&>(curve);
    return out << std::uint8_t(kLineSegment) << line.GetPoint1() << line.GetPoint2();
  }
  case MbePlaneType::Arc: {
    const auto& arc = static_cast<const MbArc&>(curve);
    return out << std::uint8_t(kArc) << arc.GetPlacement() << arc.GetRadiusA() << arc.GetRadiusB()
               << arc.GetTMin() << arc.GetTMax();
  }
  case MbePlaneType::Polyline: {
    const auto& polyline = static_cast<const MbPolyline&>(curve);
    out << std::uint8_t(kPolyline) << polyline.IsClosed();
    out.WriteCOUNT(polyline.GetPointsCount());
    for (const MbCartPoint& p : polyline.GetPoints())
      out << p;
    return out;
  }
  case MbePlaneType::Contour: {
    const auto& contour = static_cast<const MbContour&>(curve);
    out << std::uint8_t(kContour) << contour.IsClosed();
    out.WriteCOUNT(contour.GetSegmentsCount());
    for (const SPtr<MbCurve>& segment : contour.GetSegments())
      out << *segment;
    return out;
  }
  }
  // Reached for a type with no kind value. Nothing is written for that curve, but an enclosing
  // contour has already written its count, so the output is incomplete.
  out.setState(io::bad);
  return out;
}

// Each contour goes out as a full curve record with its kind byte, which the contour reader
// expects.
writer& operator<<(writer& out, const MbRegion& region) {
  out.WriteCOUNT(region.GetContoursCount());
  for (const SPtr<MbContour>& contour : region.GetContours())
    out << *contour;
  return out;
}

reader& operator>>(reader& in, SPtr<MbCurve>& curve) {
  curve = ReadCurve(in, 0);
  return in;
}

reader& operator>>(reader& in, SPtr<MbContour>& contour) {
  const SPtr<MbCurve> curve = ReadCurve(in, 0);
  contour = dynamic_pointer_cast<MbContour>(curve);
  // A readable curve of another kind fails the stream; for a null curve ReadCurve has already done
  // so.
  if (curve && !contour)
    in.setState(io::fail);
  return in;
}

reader& operator>>(reader& in, SPtr<MbRegion>& region) {
  // Cleared first, so a failed read leaves null rather than the caller's former region.
  region = nullptr;
  const std::size_t count = in.ReadCOUNT();
  std::vector<SPtr<MbContour>> contours;
  for (std::size_t i = 0; i < count && in.good(); ++i) {
    SPtr<MbContour> contour;
    in >> contour;
    contours.push_back(contour);
  }
  if (in.good())
    region = SPtr<MbRegion>(new MbRegion(contours, true));
  return in;
}

// The framework's geometry of grooves, chamfers and roundings: the tool
// solids cut from a body at a corner point of one of its ends.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "KindSupport.h"
#include "gemkern/MbArc.h"
#include "gemkern/MbContour.h"
#include "gemkern/MbLineSegment.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbRegion.h"
#include "gemkern/SheetFrame.h"
#include "gemkern/SolidMaker.h"
#include "mardune/Converters.h"
#include "mardune/EndOperations.h"
#include "mardune/ZelkorAppl.h"

namespace mardune {


namespace {

// How far a tool reaches beyond the body's faces, so that no face of a tool
// lies on a face of the body.
constexpr double kMargin = 1.0;
constexpr double kFlat = 1e-6;

double Sign(double value) { return value > kFlat ? 1.0 : value < -kFlat ? -1.0 : 0.0; }

// The two axes across the end, each pointing from the corner towards the
// centre (or along the side at the middle of a side), and the depth from
// the corner to the middle line along the second.
struct Across {
  MbVector3D along;   // the notch runs across the end along this one
  MbVector3D depth;   // and goes into the body along this one
  double depthLength = 0.0;
  bool middleOfSide = false;
};

Across AcrossOf(const CornerFrame& frame, bool direction) {
  const MbVector3D toCentre = frame.centre - frame.corner;
  const double sx = Sign(toCentre * frame.axisX);
  const double sy = Sign(toCentre * frame.axisY);
  Across across;
  if (sx == 0.0 || sy == 0.0) {
    // The middle of a side: along the side, into the body across it.
    across.middleOfSide = true;
    across.along = sx == 0.0 ? frame.axisX : frame.axisY;
    across.depth = sx == 0.0 ? frame.axisY * sy : frame.axisX * sx;
  } else {
    across.along = direction ? frame.axisY * sy : frame.axisX * sx;
    across.depth = direction ? frame.axisX * sx : frame.axisY * sy;
  }
  across.depthLength = std::fabs(toCentre * across.depth);
  return across;
}

// A closed loop of lines and exact circular arcs, drawn from a start point.
class Loop {
public:
  explicit Loop(MbCartPoint start) : m_first(start), m_last(start) {}
  void LineTo(MbCartPoint p) {
    m_contour->AddSegment(SPtr<MbCurve>(new MbLineSegment(m_last, p)));
    m_last = p;
  }
  // An arc about (cu, cw) of radius r from the angle a0 to a1 (radians),
  // joined to the loop by a line when it does not start at its end.
  void ArcTo(double cu, double cw, double r, double a0, double a1) {
    const MbCartPoint centre(cu, cw);
    const MbCartPoint from(cu + r * std::cos(a0), cw + r * std::sin(a0));
    const MbCartPoint to(cu + r * std::cos(a1), cw + r * std::sin(a1));
    if (std::hypot(from.x - m_last.x, from.y - m_last.y) > kFlat) LineTo(from);
    m_contour->AddSegment(SPtr<MbCurve>(new MbArc(centre, r, from, to, a1 > a0 ? 1 : -1)));
    m_last = to;
  }
  MbRegion Close() {
    LineTo(m_first);
    m_contour->SetClosed(true);
    return MbRegion(*m_contour);
  }

private:
  SPtr<MbContour> m_contour{new MbContour()};
  MbCartPoint m_first;
  MbCartPoint m_last;
};

MbRegion Circle(double cu, double cw, double r) { return MbRegion(MbContour(MbArc(MbCartPoint(cu, cw), r), true)); }

// A region in the plane of (xAxis, yAxis) at origin, moved along a vector.
SPtr<MbSolid> Prism(const MbCartPoint3D& origin, const MbVector3D& xAxis, const MbVector3D& yAxis,
                    const MbRegion& region, const MbVector3D& along, std::wstring& error) {
  MbPlacement3D place;
  if (!place.InitXY(origin, xAxis, yAxis, true)) {
    error = BuildReason(31840);
    return nullptr;
  }
  std::string reason;
  SPtr<MbSolid> solid = ExtrudeSolid(place, region, along, &reason);
  if (!solid) error = Converters::FromUtf8(reason);
  return solid;
}

bool Positive(double value) { return std::isfinite(value) && value > kFlat; }

// The plane a groove's notch or a chamfer's triangle is drawn in (u across
// the end from the corner, w its length 1) and how far it is carried. At a
// profile's end w runs along the body's axis and the plane is carried from
// the corner to the middle line; on a plate w runs along the section's x
// (y with the direction flag), u along the other, and the plane is carried
// through the thickness.
struct NotchPlace {
  NotchPlace(const CornerFrame& frame, bool direction)
      : across(AcrossOf(frame, frame.throughBody ? !direction : direction)) {
    u = across.along;
    if (frame.throughBody) {
      w = across.depth;
      origin = frame.corner - frame.inward * kMargin;
      carry = frame.inward * (frame.bodyLength + 2 * kMargin);
    } else {
      w = frame.inward;
      origin = frame.corner - across.depth * kMargin;
      carry = across.depth * (across.depthLength + kMargin);
      outside += frame.beyond;
    }
  }
  SPtr<MbSolid> Tool(const MbRegion& region, std::wstring& error) const {
    return Prism(origin, u, w, region, carry, error);
  }

  Across across;
  MbVector3D u, w, carry;
  MbCartPoint3D origin;
  double outside = kMargin;  // how far the tool reaches out of the end along w
};

}  // namespace

std::optional<CornerFrame> CornerFrameOf(const ISpecificPoints3DParam& points, SpecificPointType point, bool begin) {
  if (point < sp_Fisrt || point > sp_Ninth || point == sp_Fifth) return std::nullopt;
  const ConstructionRelativePos end = begin ? crp_buttBegin : crp_buttEnd;
  const ConstructionRelativePos other = begin ? crp_buttEnd : crp_buttBegin;
  CornerFrame frame;
  MbCartPoint3D left, right, bottom, top, otherCentre;
  if (!points.GetSpecificPoint(end, point, frame.corner) || !points.GetSpecificPoint(end, sp_Fifth, frame.centre) ||
      !points.GetSpecificPoint(end, sp_Sixth, left) || !points.GetSpecificPoint(end, sp_Fourth, right) ||
      !points.GetSpecificPoint(end, sp_Second, bottom) || !points.GetSpecificPoint(end, sp_Eighth, top) ||
      !points.GetSpecificPoint(other, sp_Fifth, otherCentre))
    return std::nullopt;
  frame.axisX = right - left;
  frame.axisY = top - bottom;
  frame.inward = otherCentre - frame.centre;
  frame.bodyLength = frame.inward.Length();
  if (!frame.axisX.Normalize() || !frame.axisY.Normalize() || !frame.inward.Normalize()) return std::nullopt;
  return frame;
}

std::optional<double> SteelAlong(const MbSolid& solid, const MbCartPoint3D& through, const MbVector3D& inward) {
  MbPlacement3D into;
  into.Init(through, inward);
  const MbCube box = mathFuncs::SolidBoxIn(solid, into);
  if (box.IsEmpty()) return std::nullopt;
  const double start = box.pmin.z - kMargin;
  MbSolidHit hit;
  if (!solid.Pick(MbAxis3D(through + inward * start, inward), hit)) return std::nullopt;
  return start + hit.distance;
}

CornerFrame AtOwnEnd(const MbSolid& solid, const CornerFrame& frame) {
  // Just within the side: clear of a corner's edge, well within any steel.
  constexpr double kInset = 0.001;
  const MbVector3D toCentre = frame.centre - frame.corner;
  const double sx = Sign(toCentre * frame.axisX);
  const double sy = Sign(toCentre * frame.axisY);
  if (sx == 0.0 && sy == 0.0) return frame;
  // Along x towards the centre (a corner, the middle of an upright side), or
  // down from the middle of the top or up from that of the bottom.
  const MbVector3D towards = sx != 0.0 ? frame.axisX * sx : frame.axisY * sy;
  const MbVector3D within = sx != 0.0 && sy != 0.0 ? frame.axisY * (sy * kInset) : MbVector3D();
  const MbVector3D toMiddle = frame.inward * (frame.bodyLength / 2);
  MbSolidHit hit;
  if (!solid.Pick(MbAxis3D(frame.corner + toMiddle + within - towards * kMargin, towards), hit)) return frame;
  const MbCartPoint3D steel = hit.point + towards * kInset - toMiddle;
  const std::optional<double> begins = SteelAlong(solid, steel, frame.inward);
  if (!begins) return frame;
  CornerFrame moved = frame;
  moved.corner = frame.corner + frame.inward * (*begins + (steel - frame.corner) * frame.inward);
  MbPlacement3D end;
  end.Init(moved.corner, frame.inward);
  const MbCube box = mathFuncs::SolidBoxIn(solid, end);
  if (!box.IsEmpty()) moved.beyond = std::max(0.0, -box.pmin.z);
  return moved;
}

std::vector<SPtr<MbSolid>> GrooveTools(const CornerFrame& frame, const GrooveSizes& sizes, std::wstring& error) {
  if (!Positive(sizes.length1) || !Positive(sizes.length2)) {
    error = BuildReason(31841);
    return {};
  }
  const NotchPlace place(frame, sizes.direction);
  const Across& across = place.across;
  if (!Positive(across.depthLength)) return {};
  // The notch in its plane: u across the end, w its length 1.
  const double u0 = across.middleOfSide ? -sizes.length2 / 2 : -kMargin;
  const double u1 = across.middleOfSide ? sizes.length2 / 2 : sizes.length2;
  const double w0 = -place.outside;
  const double w1 = sizes.length1;
  const double r = sizes.type == gt_Radius ? std::min(sizes.radius, std::min(u1 - u0, w1) / 2) : 0.0;
  Loop loop(MbCartPoint(u0, w0));
  loop.LineTo(MbCartPoint(u1, w0));
  if (Positive(r)) {
    loop.ArcTo(u1 - r, w1 - r, r, 0.0, std::numbers::pi / 2);
    if (across.middleOfSide)
      loop.ArcTo(u0 + r, w1 - r, r, std::numbers::pi / 2, std::numbers::pi);
    else
      loop.LineTo(MbCartPoint(u0, w1));
  } else {
    loop.LineTo(MbCartPoint(u1, w1));
    loop.LineTo(MbCartPoint(u0, w1));
  }
  std::vector<SPtr<MbSolid>> tools;
  if (auto notch = place.Tool(loop.Close(), error))
    tools.push_back(notch);
  else
    return {};
  if (sizes.type == gt_Diameter && Positive(sizes.diameter)) {
    // A relief hole at the inner corner of the notch (at both of them in
    // the middle of a side).
    for (double u : across.middleOfSide ? std::vector<double>{u0, u1} : std::vector<double>{u1}) {
      if (auto tool = place.Tool(Circle(u, w1, sizes.diameter / 2), error))
        tools.push_back(tool);
      else
        return {};
    }
  }
  return tools;
}

double ChamferLength2(ChamferType type, double length1, double length2, double angleDegrees) {
  if (type != ct_byLengthAndAngle) return length2;
  return length1 * std::tan(angleDegrees * std::numbers::pi / 180.0);
}

std::vector<SPtr<MbSolid>> ChamferTools(const CornerFrame& frame, double length1, double length2, bool direction,
                                        std::wstring& error) {
  if (!Positive(length1) || !Positive(length2)) {
    error = BuildReason(31842);
    return {};
  }
  const NotchPlace place(frame, direction);
  if (place.across.middleOfSide || !Positive(place.across.depthLength)) return {};
  // The triangle cut off the corner, its long side carried on past both
  // legs so that it reaches beyond the body (out of the end as far as the
  // body reaches past the corner's end). A leg longer than the body reaches
  // from the corner (a steep angle gives one of millions of millimetres)
  // is cut off there: beyond it the triangle takes nothing.
  constexpr double e = 0.1;
  const double out = std::max(e * length1, place.outside);
  const double reach = 2 * (frame.centre - frame.corner).Length() + frame.bodyLength + kMargin;
  const double before = std::min(e * length2, reach);
  const double far = std::min(length2 * (1 + out / length1), reach);
  // Where the long side (u / length2 + w / length1 = 1) crosses u.
  const auto sideAt = [&](double u) { return length1 * (1 - u / length2); };
  Loop cut(MbCartPoint(far, -out));
  if (sideAt(far) > -out + kFlat) cut.LineTo(MbCartPoint(far, sideAt(far)));
  cut.LineTo(MbCartPoint(-before, sideAt(-before)));
  cut.LineTo(MbCartPoint(-before, -out));
  if (auto tool = place.Tool(cut.Close(), error)) return {tool};
  return {};
}

std::vector<SPtr<MbSolid>> RoundingTools(const CornerFrame& frame, double radius, std::wstring& error) {
  if (!Positive(radius)) {
    error = BuildReason(31843);
    return {};
  }
  const Across across = AcrossOf(frame, false);
  if (across.middleOfSide) return {};
  // The square at the corner less the quarter of a circle that rounds it,
  // along the whole body.
  Loop loop(MbCartPoint(-kMargin, -kMargin));
  loop.LineTo(MbCartPoint(radius, -kMargin));
  loop.ArcTo(radius, radius, radius, -std::numbers::pi / 2, -std::numbers::pi);
  loop.LineTo(MbCartPoint(-kMargin, radius));
  const MbCartPoint3D origin = frame.corner - frame.inward * kMargin;
  const MbVector3D along = frame.inward * (frame.bodyLength + 2 * kMargin);
  if (auto tool = Prism(origin, across.along, across.depth, loop.Close(), along, error)) return {tool};
  return {};
}

SPtr<MbSolid> CutTools(SPtr<MbSolid> solid, const std::vector<SPtr<MbSolid>>& tools, std::wstring& error) {
  SPtr<MbSolid> result = std::move(solid);
  for (const auto& tool : tools) {
    std::string reason;
    SPtr<MbSolid> cut = BooleanSolid(*result, *tool, MbeBooleanType::Cut, &reason);
    if (!cut) {
      error = Converters::FromUtf8(reason);
      return nullptr;
    }
    result = cut;
  }
  return result;
}

}  // namespace mardune

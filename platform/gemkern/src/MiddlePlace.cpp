/*
 * Builds a placement midway between two space curves where they come closest. Each curve is turned
 * into straight pieces, every pair of pieces is measured, and the nearest pair supplies the
 * origin, the X axis and the normal. The first and last pieces are open outwards, so curves that
 * would only meet when extended are still measured there.
 */
#include "gemkern/MiddlePlace.h"

#include <cmath>
#include <limits>
#include <vector>

namespace mathFuncs {
namespace {

struct Piece {
  MbCartPoint3D from;
  MbVector3D along;  // from the piece's start to its end
  double lo = 0.0, hi = 1.0;  // the parameter range (open at a curve's ends)
};

std::vector<Piece> PiecesOf(const MbCurve3D& curve) {
  std::vector<MbCartPoint3D> points;
  curve.CalculatePolygon(MbStepData(), points);
  std::vector<Piece> pieces;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const MbVector3D along = points[i] - points[i - 1];
    // Dropping very short steps keeps the direction vectors long enough to be normalised and
    // divided by in ClosestOf.
    if (along.Length() > Math::metricRegion)
      pieces.push_back({points[i - 1], along});
  }
  if (!pieces.empty()) {
    pieces.front().lo = -std::numeric_limits<double>::infinity();
    pieces.back().hi = std::numeric_limits<double>::infinity();
  }
  return pieces;
}

// The infinite initial distance lets the first measured pair win any comparison.
struct Closest {
  MbCartPoint3D p, q;
  double distance = std::numeric_limits<double>::infinity();
  MbVector3D dirP, dirQ;
};

double Clamp(double v, double lo, double hi) { return std::fmin(std::fmax(v, lo), hi); }

// Closest points of two pieces (their lines within their parameter ranges).
Closest ClosestOf(const Piece& a, const Piece& b) {
  // Minimises the distance between a.from + s * a.along and b.from + t * b.along. With a from
  // (0,0,0) along (2,0,0) and b from (1,-1,1) along (0,2,0), s and t are both 0.5, the points are
  // (1,0,0) and (1,0,1), and the distance is 1.
  const MbVector3D w = a.from - b.from;
  const double aa = a.along * a.along, bb = b.along * b.along, ab = a.along * b.along;
  const double aw = a.along * w, bw = b.along * w;
  const double den = aa * bb - ab * ab;
  Closest c;
  c.dirP = a.along.Normalized();
  c.dirQ = b.along.Normalized();
  // den is aa * bb times the squared sine of the angle, so the test is relative and does not
  // depend on the piece lengths.
  if (den <= 1e-12 * aa * bb) {
    // Parallel pieces (a splice): the nearest pair of their end points.
    for (double s : {0.0, 1.0})
      for (double t : {0.0, 1.0}) {
        const MbCartPoint3D p = a.from + a.along * s, q = b.from + b.along * t;
        if ((p - q).Length() < c.distance)
          c.p = p, c.q = q, c.distance = (p - q).Length();
      }
    return c;
  }
  double s = Clamp((ab * bw - bb * aw) / den, a.lo, a.hi);
  // t is solved again from the clamped s, since clamping s moves the best point on the second
  // piece.
  const double t = Clamp((bw + s * ab) / bb, b.lo, b.hi);
  s = Clamp((t * ab - aw) / aa, a.lo, a.hi);  // back onto the first piece's range
  c.p = a.from + a.along * s;
  c.q = b.from + b.along * t;
  c.distance = (c.p - c.q).Length();
  return c;
}

MbVector3D UpAcross(const MbVector3D& x) {
  const MbVector3D globalZ(0, 0, 1);
  // Removes the part of global Z along the unit vector x. When x is nearly vertical almost nothing
  // remains, and global X is used in the same way.
  MbVector3D z = globalZ - x * (globalZ * x);
  if (z.Length() < Math::angleRegion)
    z = MbVector3D(1, 0, 0) - x * x.x;
  return z.Normalized();
}

}  // namespace

bool GetMiddlePlace(const MbCurve3D& first, const MbCurve3D& second, MbPlacement3D& place, bool upwards) {
  const std::vector<Piece> a = PiecesOf(first), b = PiecesOf(second);
  if (a.empty() || b.empty())
    return false;
  Closest best;
  for (const Piece& pa : a)
    for (const Piece& pb : b) {
      const Closest c = ClosestOf(pa, pb);
      // A later pair must be nearer by more than the tolerance, so among near ties the earlier
      // pair along the curves is kept.
      if (c.distance < best.distance - Math::metricRegion)
        best = c;
    }
  const MbCartPoint3D origin((best.p.x + best.q.x) / 2, (best.p.y + best.q.y) / 2, (best.p.z + best.q.z) / 2);
  const MbVector3D x = best.dirP;
  MbVector3D z = x | best.dirQ;
  // The cross product of two unit vectors has the sine of their angle as its length; near zero it
  // has no reliable direction, so the normal is taken from UpAcross.
  z = z.Length() < Math::angleRegion ? UpAcross(x) : z.Normalized();
  if (upwards && z.z < 0.0)
    z.Invert();  // a half turn about X
  return place.Init(origin, z, x, false);
}

}  // namespace mathFuncs

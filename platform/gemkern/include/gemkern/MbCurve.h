#pragma once
// Curves of the plane: the base MbCurve. The kinds are the line segment
// (MbLineSegment.h), the circular or elliptic arc (MbArc.h), the polyline
// (MbPolyline.h) and the contour, a chain of such segments (MbContour.h).
//
// A curve runs from GetTMin() to GetTMax() in its own direction. PointOn and
// FirstDer take parameters inside that range (a closed curve wraps, an open
// one is clamped). Lengths are millimetres, angles radians.

#include <gemkern/MbMatrix.h>
#include <gemkern/MbRect.h>
#include <gemkern/SPtr.h>

#include <vector>

enum class MbePlaneType { LineSegment, Arc, Polyline, Contour };

class MbCurve : public RefItem {
public:
  virtual MbePlaneType IsA() const = 0;
  virtual double GetTMin() const = 0;
  virtual double GetTMax() const = 0;
  // A curve that comes back to its start by its nature (a full ellipse, a
  // closed polyline or contour).
  virtual bool IsClosed() const = 0;
  virtual MbCartPoint PointOn(double t) const = 0;
  // Derivative of the point by the parameter (not normalised).
  virtual MbVector FirstDer(double t) const = 0;
  virtual double GetLength() const = 0;
  virtual bool IsStraight() const { return false; }

  virtual void Transform(const MbMatrix& matrix) = 0;
  void Move(const MbVector& shift) { Transform(MbMatrix::Translation(shift)); }
  void Rotate(const MbCartPoint& centre, double angle) { Transform(MbMatrix::Rotation(centre, angle)); }
  // Reverses the direction; the parameter range may change.
  virtual void Inverse() = 0;
  virtual SPtr<MbCurve> Duplicate() const = 0;

  virtual void AddYourGabaritTo(MbRect& rect) const = 0;
  MbRect GetGabarit() const { MbRect r; AddYourGabaritTo(r); return r; }

  // Points along the curve, both ends included (a closed curve repeats its
  // start), with no chord farther from the curve than 'sag'. Points are
  // appended; the first point is left out when it equals the last point
  // already in the list.
  virtual void CalculatePolygon(double sag, std::vector<MbCartPoint>& points) const = 0;

  // The piece from PointOn(t1) to PointOn(t2), moving along the curve when
  // sense > 0 and against it otherwise. A closed curve passes its seam when
  // needed; an open one gives null unless t1 < t2 (sense > 0) or t1 > t2
  // (sense < 0). Null for a piece shorter than Math::lengthEpsilon.
  virtual SPtr<MbCurve> Trimmed(double t1, double t2, int sense) const = 0;

  // The nearest point of the curve to p, found from the parameter t given (a
  // start guess) and written back to t. With 'ext' lines and arcs count as
  // extended (infinite line, full ellipse). False when there is no answer.
  virtual bool NearPointProjection(const MbCartPoint& p, double& t, bool ext) const;

  // Contributions of the curve to the area integrals of a closed outline,
  // with x and y measured from 'origin' (a point near the outline keeps the
  // sums accurate): area += 1/2 (x dy - y dx), mx += 1/2 x^2 dy,
  // my += -1/2 y^2 dx. The centroid is origin + (mx, my) / area.
  virtual void AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const;
  // The first of them alone (what an outline's area and turning need).
  virtual void AddArea(const MbCartPoint& origin, double& area) const;

  // Number 1 is the start, number 2 the end.
  MbCartPoint GetLimitPoint(int number) const { return PointOn(number == 1 ? GetTMin() : GetTMax()); }
  // Unit tangent along the curve at the start (1) or the end (2).
  MbVector GetLimitTangent(int number) const;
  MbCartPoint GetStartPoint() const { return GetLimitPoint(1); }
  MbCartPoint GetEndPoint() const { return GetLimitPoint(2); }
  // Start and end of an open curve coincide within eps.
  bool IsTouch(double eps = Math::lengthEpsilon) const {
    return GetStartPoint().DistanceToPoint(GetEndPoint()) < eps;
  }
  // Shorter than eps.
  bool IsDegenerate(double eps = Math::lengthEpsilon) const { return GetLength() < eps; }

protected:
  // Sub-ranges for numeric integration and projection: where the curve bends,
  // each span turns by a small angle.
  virtual int GetSpanCount() const { return 1; }
};

using MbCurvePtr = SPtr<MbCurve>;

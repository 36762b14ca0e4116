#pragma once
// Curves of space: the base MbCurve3D and the line segment, circular arc,
// polyline and composite contour. A 2D curve laid on a placement is
// MbPlaneCurve (MbPlaneCurve.h).
//
// Every curve runs from GetTMin() to GetTMax(); PointOn and FirstDer clamp
// the parameter to that range.

#include <gemkern/MbMatrix3D.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbStepData.h>
#include <gemkern/SPtr.h>

#include <cstddef>
#include <vector>

enum class MbeSpaceType { LineSegment3D, Arc3D, Polyline3D, Contour3D, PlaneCurve };

class MbCurve3D : public RefItem {
public:
  virtual MbeSpaceType IsA() const = 0;
  virtual double GetTMin() const = 0;
  virtual double GetTMax() const = 0;
  virtual MbCartPoint3D PointOn(double t) const = 0;
  // Derivative of the point by the parameter (not normalised).
  virtual MbVector3D FirstDer(double t) const = 0;
  virtual double GetLength() const = 0;
  // Start and end coincide within Math::region.
  virtual bool IsClosed() const;
  // All points lie on one straight line within Math::region.
  virtual bool IsStraight() const = 0;
  // Points along the curve, both ends included, with no chord farther from
  // the curve than the step's sag; corners of composite curves are kept.
  virtual void CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const = 0;
  virtual void Transform(const MbMatrix3D& matrix) = 0;
  virtual SPtr<MbCurve3D> Duplicate() const = 0;

  // Number 1 is the start, number 2 the end.
  MbCartPoint3D GetLimitPoint(int number) const;
  // Unit tangent in the direction of the curve at the start (1) or end (2).
  MbVector3D GetLimitTangent(int number) const;
};

// The straight piece from one point to another, t from 0 to 1.
class MbLineSegment3D : public MbCurve3D {
public:
  MbLineSegment3D(const MbCartPoint3D& start, const MbCartPoint3D& end) : m_start(start), m_end(end) {}

  const MbCartPoint3D& GetPoint1() const { return m_start; }
  const MbCartPoint3D& GetPoint2() const { return m_end; }

  MbeSpaceType IsA() const override { return MbeSpaceType::LineSegment3D; }
  double GetTMin() const override { return 0.0; }
  double GetTMax() const override { return 1.0; }
  MbCartPoint3D PointOn(double t) const override;
  MbVector3D FirstDer(double t) const override;
  double GetLength() const override { return m_start.DistanceToPoint(m_end); }
  bool IsClosed() const override { return false; }
  bool IsStraight() const override { return true; }
  void CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const override;
  void Transform(const MbMatrix3D& matrix) override;
  SPtr<MbCurve3D> Duplicate() const override;

private:
  MbCartPoint3D m_start;
  MbCartPoint3D m_end;
};

// A circular arc in the XY plane of a placement: the point at angle t is
// origin + radius * (cos t * X + sin t * Y). The arc runs from t1 to t2
// (t1 < t2, at most one full turn); a left-handed placement makes it run
// clockwise seen from the tip of X x Y.
class MbArc3D : public MbCurve3D {
public:
  MbArc3D(const MbPlacement3D& place, double radius, double t1, double t2);
  // The arc from p1 through p2 to p3; empty when the points are (nearly)
  // collinear or two of them coincide.
  static SPtr<MbArc3D> Create(const MbCartPoint3D& p1, const MbCartPoint3D& p2, const MbCartPoint3D& p3);

  const MbPlacement3D& GetPlacement() const { return m_place; }
  const MbCartPoint3D& GetCentre() const { return m_place.GetOrigin(); }
  double GetRadius() const { return m_radius; }
  bool IsFullCircle() const;

  MbeSpaceType IsA() const override { return MbeSpaceType::Arc3D; }
  double GetTMin() const override { return m_t1; }
  double GetTMax() const override { return m_t2; }
  MbCartPoint3D PointOn(double t) const override;
  MbVector3D FirstDer(double t) const override;
  double GetLength() const override { return m_radius * (m_t2 - m_t1); }
  bool IsClosed() const override { return IsFullCircle(); }
  bool IsStraight() const override { return false; }
  void CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const override;
  void Transform(const MbMatrix3D& matrix) override;
  SPtr<MbCurve3D> Duplicate() const override;

private:
  MbPlacement3D m_place;
  double m_radius;
  double m_t1;
  double m_t2;
};

// Straight pieces through a list of points (at least two), t from 0 at the
// first point to 1 at the second and so on. A closed polyline also runs from
// the last point back to the first.
class MbPolyline3D : public MbCurve3D {
public:
  MbPolyline3D(std::vector<MbCartPoint3D> points, bool closed);

  const std::vector<MbCartPoint3D>& GetPoints() const { return m_points; }
  std::size_t GetPointsCount() const { return m_points.size(); }
  bool IsClosedFlag() const { return m_closed; }

  MbeSpaceType IsA() const override { return MbeSpaceType::Polyline3D; }
  double GetTMin() const override { return 0.0; }
  double GetTMax() const override;
  MbCartPoint3D PointOn(double t) const override;
  MbVector3D FirstDer(double t) const override;
  double GetLength() const override;
  bool IsClosed() const override;
  bool IsStraight() const override;
  void CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const override;
  void Transform(const MbMatrix3D& matrix) override;
  SPtr<MbCurve3D> Duplicate() const override;

private:
  // Index of the piece holding t, and t made local to that piece (0..1).
  std::size_t Piece(double& t) const;
  MbCartPoint3D Vertex(std::size_t i) const { return m_points[i % m_points.size()]; }

  std::vector<MbCartPoint3D> m_points;
  bool m_closed;
};

// A chain of curves, each starting where the one before ends. The parameter
// runs through the segments in turn: segment i covers [i, i+1], mapped
// linearly onto its own range, so t goes from 0 to the number of segments.
class MbContour3D : public MbCurve3D {
public:
  MbContour3D() = default;

  // Appends a segment (held, not copied). False, and nothing added, when the
  // segment does not start within Math::region of the current end.
  bool AddSegment(const SPtr<MbCurve3D>& segment);
  std::size_t GetSegmentsCount() const { return m_segments.size(); }
  const SPtr<MbCurve3D>& GetSegment(std::size_t i) const { return m_segments[i]; }

  MbeSpaceType IsA() const override { return MbeSpaceType::Contour3D; }
  double GetTMin() const override { return 0.0; }
  double GetTMax() const override { return static_cast<double>(m_segments.size()); }
  MbCartPoint3D PointOn(double t) const override;
  MbVector3D FirstDer(double t) const override;
  double GetLength() const override;
  bool IsStraight() const override;
  void CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const override;
  void Transform(const MbMatrix3D& matrix) override;
  SPtr<MbCurve3D> Duplicate() const override;

private:
  // The segment holding t, with t turned into that segment's own parameter;
  // 'scale' receives the segment's parameter range (d own t / d contour t).
  const MbCurve3D& Segment(double& t, double& scale) const;

  std::vector<SPtr<MbCurve3D>> m_segments;
};

/*
 * Implements the curve interface on two stored end points and nothing else. The parameter is the
 * fraction of the way from the first point to the second, so the derivative is the same everywhere
 * and its length equals the segment's length. Nothing is cached, so moving an end takes effect at
 * once in the derivative and the length.
 */
#pragma once
// A straight segment from one point to another, t from 0 to 1.

#include <gemkern/MbCurve.h>

class MbLineSegment : public MbCurve {
public:
  MbLineSegment(const MbCartPoint& p1, const MbCartPoint& p2) : m_p1(p1), m_p2(p2) {}

  const MbCartPoint& GetPoint1() const { return m_p1; }
  const MbCartPoint& GetPoint2() const { return m_p2; }
  void SetPoint1(const MbCartPoint& p) { m_p1 = p; }
  void SetPoint2(const MbCartPoint& p) { m_p2 = p; }

  MbePlaneType IsA() const override { return MbePlaneType::LineSegment; }
  double GetTMin() const override { return 0.0; }
  double GetTMax() const override { return 1.0; }
  bool IsClosed() const override { return false; }
  MbCartPoint PointOn(double t) const override;
  // Zero when both ends coincide, so a caller that normalises it must allow for that.
  MbVector FirstDer(double) const override { return m_p2 - m_p1; }
  double GetLength() const override { return m_p1.DistanceToPoint(m_p2); }
  bool IsStraight() const override { return true; }
  void Transform(const MbMatrix& matrix) override;
  // The range stays 0 to 1, but the point that was at t = 0.25 is now at 0.75.
  void Inverse() override { std::swap(m_p1, m_p2); }
  SPtr<MbCurve> Duplicate() const override { return SPtr<MbCurve>(new MbLineSegment(*this)); }
  void AddYourGabaritTo(MbRect& rect) const override;
  void CalculatePolygon(double sag, std::vector<MbCartPoint>& points) const override;
  SPtr<MbCurve> Trimmed(double t1, double t2, int sense) const override;
  bool NearPointProjection(const MbCartPoint& p, double& t, bool ext) const override;
  void AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const override;
  void AddArea(const MbCartPoint& origin, double& area) const override;

private:
  MbCartPoint m_p1;
  MbCartPoint m_p2;
};

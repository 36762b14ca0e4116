#pragma once
// An arc of an ellipse (a circle when both half axes are equal) on a 2D
// placement: the point at t is  origin + a cos(t) X + b sin(t) Y,  t from
// t1 to t2 (t1 < t2, at most one full turn). The arc runs counter-clockwise
// on a right-handed placement and clockwise on a left-handed one.

#include <gemkern/MbCurve.h>
#include <gemkern/MbPlacement.h>

class MbArc : public MbCurve {
public:
  // Full circle, counter-clockwise from the +X direction.
  MbArc(const MbCartPoint& centre, double radius);
  // Full ellipse with half axes a (along X) and b (along Y) of the placement.
  MbArc(const MbPlacement& place, double a, double b);
  // Piece of an ellipse; t2 below t1 is taken one turn later, and a range
  // longer than a turn is cut to one turn.
  MbArc(const MbPlacement& place, double a, double b, double t1, double t2);
  // Circular arc about a centre from the direction of p1 to the direction of
  // p2 (the points need not lie on the circle), counter-clockwise when
  // sense > 0, clockwise otherwise. Equal directions give a full circle.
  MbArc(const MbCartPoint& centre, double radius, const MbCartPoint& p1, const MbCartPoint& p2, int sense);
  // The circular arc from p1 through p2 to p3; null when the points are
  // (nearly) collinear or two of them coincide.
  static SPtr<MbArc> Create(const MbCartPoint& p1, const MbCartPoint& p2, const MbCartPoint& p3);

  const MbPlacement& GetPlacement() const { return m_place; }
  const MbCartPoint& GetCentre() const { return m_place.GetOrigin(); }
  double GetRadiusA() const { return m_a; }
  double GetRadiusB() const { return m_b; }
  // The radius of a circle (the first half axis of an ellipse).
  double GetRadius() const { return m_a; }
  bool IsCircle(double eps = Math::lengthEpsilon) const { return std::fabs(m_a - m_b) < eps; }
  bool IsClockwise() const { return m_place.IsLeft(); }
  // t2 - t1: the parametric sweep (the angle swept, for a circle).
  double GetSweep() const { return m_t2 - m_t1; }

  MbePlaneType IsA() const override { return MbePlaneType::Arc; }
  double GetTMin() const override { return m_t1; }
  double GetTMax() const override { return m_t2; }
  bool IsClosed() const override { return GetSweep() >= Math::PI2 - Math::paramAccuracy; }
  MbCartPoint PointOn(double t) const override;
  MbVector FirstDer(double t) const override;
  double GetLength() const override;
  void Transform(const MbMatrix& matrix) override;
  void Inverse() override;
  SPtr<MbCurve> Duplicate() const override { return SPtr<MbCurve>(new MbArc(*this)); }
  void AddYourGabaritTo(MbRect& rect) const override;
  void CalculatePolygon(double sag, std::vector<MbCartPoint>& points) const override;
  SPtr<MbCurve> Trimmed(double t1, double t2, int sense) const override;
  bool NearPointProjection(const MbCartPoint& p, double& t, bool ext) const override;

protected:
  int GetSpanCount() const override;

private:
  // The parameter of t moved into [t1, t1 + 2 pi) for a closed arc, clamped otherwise.
  double Fit(double t) const;
  void SetRange(double t1, double t2);

  MbPlacement m_place;
  double m_a;
  double m_b;
  double m_t1 = 0.0;
  double m_t2 = Math::PI2;
};

#pragma once
// A curve of the plane laid on the XY plane of a placement in space: the
// point at t is the placement's point of the plane curve's point at t.

#include <gemkern/MbCurve.h>
#include <gemkern/MbCurve3D.h>

class MbPlaneCurve : public MbCurve3D {
public:
  // With 'same' the plane curve is shared with its other holders when it is
  // held by an SPtr already; otherwise (and without 'same') it is copied.
  MbPlaneCurve(const MbPlacement3D& place, const MbCurve& curve, bool same);

  const MbPlacement3D& GetPlacement() const { return m_place; }
  const MbCurve& GetCurve() const { return *m_curve; }

  MbeSpaceType IsA() const override { return MbeSpaceType::PlaneCurve; }
  double GetTMin() const override { return m_curve->GetTMin(); }
  double GetTMax() const override { return m_curve->GetTMax(); }
  MbCartPoint3D PointOn(double t) const override { return m_place.PointOn(m_curve->PointOn(t)); }
  MbVector3D FirstDer(double t) const override { return m_place.VectorOn(m_curve->FirstDer(t)); }
  double GetLength() const override { return m_curve->GetLength(); }
  bool IsClosed() const override { return m_curve->IsClosed() || MbCurve3D::IsClosed(); }
  bool IsStraight() const override { return m_curve->IsStraight(); }
  void CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const override;
  // The placement is moved; a uniform scale also scales a private copy of
  // the plane curve.
  void Transform(const MbMatrix3D& matrix) override;
  SPtr<MbCurve3D> Duplicate() const override;

private:
  MbPlacement3D m_place;
  SPtr<MbCurve> m_curve;
};

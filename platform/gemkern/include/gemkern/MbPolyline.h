#pragma once
// Straight pieces through a list of points, t from 0 at the first point to 1
// at the second and so on; a closed polyline also runs from the last point
// back to the first (t up to the number of points).

#include <gemkern/MbCurve.h>

class MbPolyline : public MbCurve {
public:
  MbPolyline(std::vector<MbCartPoint> points, bool closed);

  const std::vector<MbCartPoint>& GetPoints() const { return m_points; }
  std::size_t GetPointsCount() const { return m_points.size(); }
  // Number of straight pieces.
  std::size_t GetPiecesCount() const;

  MbePlaneType IsA() const override { return MbePlaneType::Polyline; }
  double GetTMin() const override { return 0.0; }
  double GetTMax() const override { return static_cast<double>(GetPiecesCount()); }
  bool IsClosed() const override { return m_closed; }
  MbCartPoint PointOn(double t) const override;
  MbVector FirstDer(double t) const override;
  double GetLength() const override;
  bool IsStraight() const override;
  void Transform(const MbMatrix& matrix) override;
  void Inverse() override;
  SPtr<MbCurve> Duplicate() const override { return SPtr<MbCurve>(new MbPolyline(*this)); }
  void AddYourGabaritTo(MbRect& rect) const override;
  void CalculatePolygon(double sag, std::vector<MbCartPoint>& points) const override;
  SPtr<MbCurve> Trimmed(double t1, double t2, int sense) const override;
  bool NearPointProjection(const MbCartPoint& p, double& t, bool ext) const override;
  void AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const override;
  void AddArea(const MbCartPoint& origin, double& area) const override;

private:
  // Index of the piece holding t; t becomes local to it (0..1).
  std::size_t Piece(double& t) const;
  const MbCartPoint& Vertex(std::size_t i) const { return m_points[i % m_points.size()]; }

  std::vector<MbCartPoint> m_points;
  bool m_closed;
};

#pragma once
// A region of the plane: an outer closed contour and the closed contours of
// its holes. A correct region has its outer contour first and running
// counter-clockwise, and every hole running clockwise inside it.

#include <gemkern/MbContour.h>

class MbRegion : public RefItem {
public:
  MbRegion() = default;
  // The contours in the given order (outer first); with sameContours they
  // are shared with the caller, otherwise copied. Null entries are skipped.
  MbRegion(const std::vector<SPtr<MbContour>>& contours, bool sameContours);
  // A region of one outer contour (copied).
  explicit MbRegion(const MbContour& outer);
  MbRegion(const MbRegion& other);
  MbRegion& operator=(const MbRegion&) = delete;

  std::size_t GetContoursCount() const { return m_contours.size(); }
  const SPtr<MbContour>& GetContour(std::size_t i) const { return m_contours[i]; }
  const std::vector<SPtr<MbContour>>& GetContours() const { return m_contours; }
  // The first contour; null for an empty region.
  SPtr<MbContour> GetOutContour() const { return m_contours.empty() ? nullptr : m_contours.front(); }
  void AddContour(const SPtr<MbContour>& contour) {
    if (contour)
      m_contours.push_back(contour);
  }

  // Puts the contour of largest area first, turns it counter-clockwise and
  // turns the others clockwise; drops empty contours. Gives IsCorrect().
  bool SetCorrect();
  // Outer first and counter-clockwise, holes clockwise and inside it, all
  // contours closed, of non-zero area and free of self-intersection.
  bool IsCorrect() const;

  // Area of the outer contour less the areas of the holes (orientation aside).
  double GetArea() const;
  MbCartPoint GetCentroid() const;
  MbRect GetGabarit() const;

  void Transform(const MbMatrix& matrix);
  void Move(const MbVector& shift) { Transform(MbMatrix::Translation(shift)); }
  void Rotate(const MbCartPoint& centre, double angle) { Transform(MbMatrix::Rotation(centre, angle)); }

private:
  std::vector<SPtr<MbContour>> m_contours;
};

using MbRegionPtr = SPtr<MbRegion>;

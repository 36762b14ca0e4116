// Regions of the plane: an outer contour with holes.

#include <gemkern/MbRegion.h>

#include <algorithm>
#include <cmath>

MbRegion::MbRegion(const std::vector<SPtr<MbContour>>& contours, bool sameContours) {
  // Null entries are skipped, which the other methods rely on when they dereference the contours.
  // With sameContours the region shares the caller's objects instead of copying them.
  for (const SPtr<MbContour>& c : contours)
    if (c)
      m_contours.push_back(sameContours ? c : SPtr<MbContour>(new MbContour(*c, true)));
}

MbRegion::MbRegion(const MbContour& outer) : m_contours{SPtr<MbContour>(new MbContour(outer, true))} {}

MbRegion::MbRegion(const MbRegion& other) : RefItem(other) {
  for (const SPtr<MbContour>& c : other.m_contours)
    m_contours.push_back(SPtr<MbContour>(new MbContour(*c, true)));
}

// Puts the contours in the form the other methods expect: the outer one first and
// counter-clockwise, holes after it and clockwise. The changes stay even when the final check
// returns false.
bool MbRegion::SetCorrect() {
  std::erase_if(m_contours, [](const SPtr<MbContour>& c) { return c->GetSegmentsCount() == 0; });
  if (m_contours.empty())
    return false;
  // The outer contour is taken to be the one with the largest area, whichever way it runs.
  const auto outer = std::max_element(m_contours.begin(), m_contours.end(), [](const auto& a, const auto& b) {
    return std::fabs(a->GetArea()) < std::fabs(b->GetArea());
  });
  // Moves just that contour to the front and keeps the order of the others: h1, h2, outer, h3
  // becomes outer, h1, h2, h3.
  std::rotate(m_contours.begin(), outer, outer + 1);
  for (std::size_t i = 0; i < m_contours.size(); ++i) {
    const bool counterClockwise = m_contours[i]->GetArea() > 0.0;
    if (counterClockwise != (i == 0)) {
      // Contours may be shared with the caller: turn a copy.
      SPtr<MbContour> turned(new MbContour(*m_contours[i], false));
      turned->Inverse();
      m_contours[i] = turned;
    }
  }
  return IsCorrect();
}

bool MbRegion::IsCorrect() const {
  if (m_contours.empty())
    return false;
  for (std::size_t i = 0; i < m_contours.size(); ++i) {
    const MbContour& c = *m_contours[i];
    const double area = c.GetArea();
    if (!c.IsClosed() || std::fabs(area) < Math::NULL_LENGTH || (area > 0.0) != (i == 0) || c.IsSelfIntersect())
      return false;
    // A hole is tested by its start point alone, against the outer contour.
    if (i > 0 && !m_contours[0]->IsPointInside(c.GetStartPoint()))
      return false;
  }
  return true;
}

double MbRegion::GetArea() const {
  double area = 0.0;
  // Absolute areas make the result independent of direction: an outer 10 with a hole of 3 gives 7.
  for (std::size_t i = 0; i < m_contours.size(); ++i)
    area += (i == 0 ? 1.0 : -1.0) * std::fabs(m_contours[i]->GetArea());
  return area;
}

MbCartPoint MbRegion::GetCentroid() const {
  double area = 0.0, mx = 0.0, my = 0.0;
  for (std::size_t i = 0; i < m_contours.size(); ++i) {
    const MbContour& c = *m_contours[i];
    const double a = c.GetArea();
    // Each contour counts as if the outer ran counter-clockwise and holes clockwise.
    const double sign = (i == 0 ? 1.0 : -1.0) * (a < 0.0 ? -1.0 : 1.0);
    const MbCartPoint centre = c.GetCentroid();
    area += sign * a;
    mx += sign * a * centre.x;
    my += sign * a * centre.y;
  }
  // Without a net area there is nothing to divide by, so the outer contour's start point stands
  // in.
  if (std::fabs(area) < Math::NULL_LENGTH)
    return m_contours.empty() ? MbCartPoint() : m_contours.front()->GetStartPoint();
  return {mx / area, my / area};
}

MbRect MbRegion::GetGabarit() const {
  MbRect rect;
  for (const SPtr<MbContour>& c : m_contours)
    c->AddYourGabaritTo(rect);
  return rect;
}

void MbRegion::Transform(const MbMatrix& matrix) {
  for (SPtr<MbContour>& c : m_contours) {
    // The contour may be shared with another owner, so a copy is moved and put in its place. A
    // mirroring matrix reverses the directions; SetCorrect sets them again.
    SPtr<MbContour> moved(new MbContour(*c, false));
    moved->Transform(matrix);
    c = moved;
  }
}

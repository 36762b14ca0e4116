#include "mardune/PointsControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "mardune/BaseProcess.h"
#include "mardune/ZelkorAppl.h"

namespace {

bool Shows(WhatPointIsVisible which, SpecificPointType type) {
  switch (which) {
    case pv_weight_centre_only: return type == sp_WeightCentre;
    case pv_eight_external_with_weight_centre: return type != sp_Fifth && type != sp_Unknown;
    default: return type >= sp_Fisrt && type <= sp_Ninth;
  }
}

// Distance of a point from a ray (infinite behind the ray's origin).
double RayDistance(const MbCartPoint3D& p, const MbCartPoint3D& origin, const MbVector3D& direction) {
  const double length = direction.Length();
  if (length <= 0) return std::numeric_limits<double>::infinity();
  const MbVector3D d(direction.x / length, direction.y / length, direction.z / length);
  const MbVector3D v = p - origin;
  const double along = v.x * d.x + v.y * d.y + v.z * d.z;
  if (along < 0) return std::numeric_limits<double>::infinity();
  const MbVector3D cross(v.y * d.z - v.z * d.y, v.z * d.x - v.x * d.z, v.x * d.y - v.y * d.x);
  return cross.Length();
}

// Whether two points cover each other seen along a direction: the line
// through them runs along it, within a slope of kCoverSlope (a member sloped
// a hundredth of a degree still shows the corners of its end's side as one;
// the points of an end lie a metre apart at most, so the tolerance stays
// well below the pick distance), or they are one point.
bool CoverEachOther(const MbCartPoint3D& a, const MbCartPoint3D& b, const MbVector3D& direction) {
  constexpr double kSamePoint = 1.0e-6;
  constexpr double kCoverSlope = 1.0e-3;  // about 0.06 degrees
  const double length = direction.Length();
  if (length <= 0) return false;
  const MbVector3D d(direction.x / length, direction.y / length, direction.z / length);
  const MbVector3D v = a - b;
  const double along = std::fabs(v.x * d.x + v.y * d.y + v.z * d.z);
  const MbVector3D across(v.y * d.z - v.z * d.y, v.z * d.x - v.x * d.z, v.x * d.y - v.y * d.x);
  return across.Length() <= kSamePoint + kCoverSlope * along;
}

// How far along the ray a point lies from its origin.
double AlongRay(const MbCartPoint3D& p, const MbCartPoint3D& origin, const MbVector3D& direction) {
  const double length = direction.Length();
  const MbVector3D v = p - origin;
  return length > 0 ? (v.x * direction.x + v.y * direction.y + v.z * direction.z) / length : 0.0;
}

// How near the ray passes the points of one end of a set, and how far along
// the ray the nearest of them lies.
std::pair<double, double> EndDistance(const ISpecificPoints3DParamPtr& points, ConstructionRelativePos end,
                                      const ProcPickData& pick) {
  std::pair<double, double> best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  for (auto type : points->GetPointTypes()) {
    MbCartPoint3D p;
    if (!points->GetSpecificPoint(end, type, p)) continue;
    const std::pair<double, double> distance{RayDistance(p, pick.m_point, pick.m_dir), AlongRay(p, pick.m_point, pick.m_dir)};
    if (distance.first < best.first) best = distance;
  }
  return best;
}

// Whether the ray passes the end's points nearer than the other's; when it
// passes both as near (a member seen along its length), the end in front.
bool IsNearerEnd(const std::pair<double, double>& end, const std::pair<double, double>& other) {
  constexpr double kSame = 1e-6;
  if (std::fabs(end.first - other.first) > kSame) return end.first < other.first;
  return end.second < other.second;
}

// The controls showing points now (for the host to draw and list).
std::vector<const PointsControl*>& ShownPointsControls() {
  static std::vector<const PointsControl*> shown;
  return shown;
}

}  // namespace

PointsControl::PointsControl(IZelkorDocument3DPtr document, ConstructionRelativePos position)
    : m_document(std::move(document)), m_position(position) {}

PointsControl::~PointsControl() { std::erase(ShownPointsControls(), this); }

std::vector<const PointsControl*> PointsControl::ShownIn(const zkapi::IZelkorDocument3D* document) {
  std::vector<const PointsControl*> controls;
  for (const auto* control : ShownPointsControls())
    if (control->m_document.get() == document && !control->m_points.empty()) controls.push_back(control);
  return controls;
}

bool PointsControl::Create() {
  m_created = true;
  m_visible = false;
  m_points.clear();
  return static_cast<bool>(m_document);
}

void PointsControl::FillPoints(const ISpecificPoints3DParamPtr& points, WhatPointIsVisible which) {
  m_which = which;
  m_points.clear();
  if (!points) return;
  for (auto type : points->GetPointTypes()) {
    if (!Shows(which, type)) continue;
    MbCartPoint3D p;
    if (m_places) {
      if (const auto place = m_places->find(type); place != m_places->end()) m_points[type] = place->second;
    } else if (points->GetSpecificPoint(m_position, type, p)) {
      m_points[type] = p;
    }
  }
}

void PointsControl::SetVisible(const ISpecificPoints3DParamPtr& points, bool visible, WhatPointIsVisible which) {
  m_visible = visible;
  auto& shown = ShownPointsControls();
  std::erase(shown, this);
  if (visible) {
    shown.push_back(this);
    FillPoints(points, which);
  } else {
    m_points.clear();
  }
}

void PointsControl::Update(const ISpecificPoints3DParamPtr& points) {
  if (m_visible) FillPoints(points, m_which);
}

void PointsControl::SetPlaces(const ISpecificPoints3DParamPtr& points,
                              const std::map<SpecificPointType, MbCartPoint3D>* places) {
  if (places)
    m_places = *places;
  else
    m_places.reset();
  Update(points);
}

void PointsControl::SetCheckedHotPoint(const ISpecificPoints3DParamPtr& points) {
  m_checked.clear();
  if (points) m_checked.push_back(points->GetPositioningPoint());
}

SpecificPointType PointsControl::Pick(const MbCartPoint3D& point, const MbVector3D& direction,
                                      const std::optional<MbCartPoint3D>& landed) const {
  if (!m_visible) return sp_Unknown;
  // The shown point the ray passes nearest, within the pick distance.
  const std::pair<const SpecificPointType, MbCartPoint3D>* nearest = nullptr;
  double nearestDistance = kPickDistance;
  for (const auto& shown : m_points) {
    const double d = RayDistance(shown.second, point, direction);
    if (d <= nearestDistance) {
      nearest = &shown;
      nearestDistance = d;
    }
  }
  if (!nearest) return sp_Unknown;
  // Of the points covering it, the one nearest the point the click landed
  // on (the first of equals), else the last of them.
  SpecificPointType best = sp_Unknown;
  MbCartPoint3D bestPoint;
  for (const auto& [type, p] : m_points) {
    if (!CoverEachOther(p, nearest->second, direction) || !std::isfinite(RayDistance(p, point, direction))) continue;
    if (best != sp_Unknown && landed && p.DistanceToPoint(*landed) >= bestPoint.DistanceToPoint(*landed)) continue;
    best = type;
    bestPoint = p;
  }
  return best;
}

bool PointsControl::PickInOtherspecificStructSpecificPoint(const ISpecificPoints3DParamPtr& points,
                                                           const ProcPickData& pick, const IPartPtr& /*part*/,
                                                           WhatPointIsVisible which) {
  if (!points || points->GetPointTypes().empty()) {
    SetVisible(points, false, which);
    return false;
  }
  // An unpinned control of a profile's end follows the end nearer the cursor.
  if (!m_const && m_position != crp_referencePoint)
    m_position = IsNearerEnd(EndDistance(points, crp_buttEnd, pick), EndDistance(points, crp_buttBegin, pick))
                     ? crp_buttEnd
                     : crp_buttBegin;
  SetVisible(points, true, which);
  return Pick(pick.m_point, pick.m_dir) != sp_Unknown;
}

void PointsControl::SetVisibleCheckPoints(bool visible) {
  m_checked.clear();
  if (!visible) return;
  for (const auto& shown : m_points) m_checked.push_back(shown.first);
}

void PointsControl::SetVisibleCheckPoint(const ISpecificPoints3DParamPtr& /*points*/, SpecificPointType type,
                                         bool checked) {
  auto it = std::find(m_checked.begin(), m_checked.end(), type);
  if (checked && it == m_checked.end()) m_checked.push_back(type);
  if (!checked && it != m_checked.end()) m_checked.erase(it);
}

bool PointsControl::IsCheckedPoint(SpecificPointType type) const {
  return std::find(m_checked.begin(), m_checked.end(), type) != m_checked.end();
}

void PointsControl::SetColor(SpecificPointType type, COLORREF colour) {
  m_hovered = type;
  m_hoverColour = colour;
}

void PointsControl::UpdateColors() {
  ++m_colorUpdates;
  m_lit = m_points.count(m_hovered) ? m_hovered : sp_Unknown;
  m_litColour = m_hoverColour;
}

void PointsControl::RefreshWindow() { ZelkorAppl::RefreshWindow(m_document); }

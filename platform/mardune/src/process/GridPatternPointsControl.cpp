#include "mardune/GridPatternPointsControl.h"

#include <algorithm>
#include <utility>

#include "mardune/ZelkorApplGeometry.h"

namespace {

// The controls that show their points now.
std::vector<const GridPatternPointsControl*>& ShownControls() {
  static std::vector<const GridPatternPointsControl*> shown;
  return shown;
}

constexpr double kMarkerSize = 2.0;

}  // namespace

GridPatternPointsControl::GridPatternPointsControl(IZelkorDocument3DPtr document, IExternalTessellationManagerPtr manager)
    : m_document(std::move(document)), m_manager(std::move(manager)) {}

GridPatternPointsControl::~GridPatternPointsControl() {
  Show(false);
  if (m_manager)
    for (const auto& marker : m_markers) m_manager->RemoveObject(marker);
}

void GridPatternPointsControl::SetPoints(std::vector<MbCartPoint3D> points, std::vector<bool> excluded,
                                         double pickDistance) {
  m_points = std::move(points);
  m_excluded = std::move(excluded);
  m_excluded.resize(m_points.size(), false);
  m_pickDistance = pickDistance;
  if (m_active && *m_active >= m_points.size()) m_active.reset();
  UpdateColors();
}

std::optional<std::size_t> GridPatternPointsControl::Pick(const MbCartPoint3D& origin, const MbVector3D& direction) const {
  const double length = direction.Length();
  if (!m_visible || length < 1e-12) return std::nullopt;
  const MbVector3D ray = direction / length;
  std::optional<std::size_t> nearest;
  double best = m_pickDistance;
  for (std::size_t k = 0; k < m_points.size(); ++k) {
    const MbVector3D to = m_points[k] - origin;
    const double along = to * ray;
    if (along < 0) continue;
    const double distance = (to - ray * along).Length();
    if (distance <= best) best = distance, nearest = k;
  }
  return nearest;
}

GridPatternPointsControl::PointState GridPatternPointsControl::GetState(std::size_t index) const {
  if (m_excluded.at(index)) return gp_excluded;
  return m_active == index ? gp_active : gp_normal;
}

COLORREF GridPatternPointsControl::GetColor(PointState state) const {
  switch (state) {
    case gp_active: return m_colors.active;
    case gp_excluded: return m_colors.excluded;
    default: return m_colors.normal;
  }
}

void GridPatternPointsControl::UpdateColors() {
  if (!m_manager) return;
  while (m_markers.size() > m_points.size()) {
    m_manager->RemoveObject(m_markers.back());
    m_markers.pop_back();
  }
  while (m_markers.size() < m_points.size()) m_markers.push_back(m_manager->CreateObject());
  for (std::size_t k = 0; k < m_points.size(); ++k) {
    if (!m_markers[k]) continue;
    ZelkorAppl::DrawPoint(m_document, m_points[k], m_markers[k], zkCS3DSolid, GetColor(GetState(k)), kMarkerSize);
    m_markers[k]->Show(m_visible);
  }
}

void GridPatternPointsControl::Show(bool visible) {
  auto& shown = ShownControls();
  std::erase(shown, this);
  if (visible) shown.push_back(this);
  m_visible = visible;
  for (const auto& marker : m_markers)
    if (marker) marker->Show(visible);
}

const GridPatternPointsControl* GridPatternPointsControl::ShownIn(const zkapi::IZelkorDocument3D* document) {
  for (const auto* control : ShownControls())
    if (control->m_document.get() == document) return control;
  return nullptr;
}

#pragma once
// The points of a grid shown in the view: each a small marker in the colour
// of its state (normal, the active one under the cursor, left out). A ray
// picks the point it passes nearest. While shown, the host finds the
// control by its document (what it lists and checks).
#include <cstddef>
#include <optional>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbVector3D.h"
#include "zkapi/zkapi.h"

class GridPatternPointsControl {
public:
  enum PointState { gp_normal, gp_active, gp_excluded };
  struct Colors {
    COLORREF normal = 0x00FF00;    // green
    COLORREF active = 0x00FFFF;    // yellow
    COLORREF excluded = 0x0000FF;  // red
  };

  GridPatternPointsControl(IZelkorDocument3DPtr document, IExternalTessellationManagerPtr manager);
  ~GridPatternPointsControl();
  GridPatternPointsControl(const GridPatternPointsControl&) = delete;
  GridPatternPointsControl& operator=(const GridPatternPointsControl&) = delete;

  // The grid's points, which of them are left out, and how near a ray must
  // pass a point to pick it. The active point stays while it is still a point.
  void SetPoints(std::vector<MbCartPoint3D> points, std::vector<bool> excluded, double pickDistance);
  void SetColors(const Colors& colors) { m_colors = colors; }
  // The point the ray passes nearest, within the pick distance, in front of
  // the ray's origin; none when hidden.
  std::optional<std::size_t> Pick(const MbCartPoint3D& origin, const MbVector3D& direction) const;
  std::optional<std::size_t> GetActivePoint() const { return m_active; }
  void SetActivePoint(std::optional<std::size_t> index) { m_active = index; }
  // Draws each marker in the colour of its state.
  void UpdateColors();
  void Show(bool visible);
  bool IsVisible() const { return m_visible; }

  std::size_t GetCount() const { return m_points.size(); }
  const MbCartPoint3D& GetPoint(std::size_t index) const { return m_points.at(index); }
  PointState GetState(std::size_t index) const;
  COLORREF GetColor(PointState state) const;

  // The control showing its points in the document; none.
  static const GridPatternPointsControl* ShownIn(const zkapi::IZelkorDocument3D* document);

private:
  IZelkorDocument3DPtr m_document;
  IExternalTessellationManagerPtr m_manager;
  Colors m_colors;
  std::vector<MbCartPoint3D> m_points;
  std::vector<bool> m_excluded;
  double m_pickDistance = 5.0;
  std::optional<std::size_t> m_active;
  bool m_visible = false;
  std::vector<IExternalTessellationObjectPtr> m_markers;
};

#pragma once
// A points control: shows the specific points of one end of a body (as hot
// markers in the document), tells which point a ray hits, and can be pinned
// so that it keeps showing one body while the cursor moves elsewhere.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbVector3D.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/ProcessEnums.h"
#include "mardune/ShapeBodyParam.h"
#include "zkapi/zkapi.h"

struct ProcPickData;

class PointsControl {
public:
  PointsControl(IZelkorDocument3DPtr document, ConstructionRelativePos position);
  ~PointsControl();
  PointsControl(const PointsControl&) = delete;
  PointsControl& operator=(const PointsControl&) = delete;

  // Makes the control (hidden, no points).
  bool Create();
  // Shows (visible) or hides the points of a set at the control's end: all
  // nine with the centre, or with the weight centre, or the weight centre only.
  void SetVisible(const ISpecificPoints3DParamPtr& points, bool visible, WhatPointIsVisible which);
  bool IsVisible() const { return m_visible; }
  // Takes the shown points of the set again (its body changed), the same
  // kind of points as shown.
  void Update(const ISpecificPoints3DParamPtr& points);
  // Shows the points at places of the caller's (by type) instead of where
  // the set has them; none: where the set has them.
  void SetPlaces(const ISpecificPoints3DParamPtr& points, const std::map<SpecificPointType, MbCartPoint3D>* places);
  // Checks the set's positioning point, the only point checked then.
  void SetCheckedHotPoint(const ISpecificPoints3DParamPtr& points);
  // The shown point the ray passes nearest to, within the pick distance;
  // sp_Unknown when none. Of points that cover each other along the ray,
  // the one nearest the point the click landed on, when it is known (a
  // point clicked in space), else the last of them.
  SpecificPointType Pick(const MbCartPoint3D& point, const MbVector3D& direction,
                         const std::optional<MbCartPoint3D>& landed = std::nullopt) const;
  // Follows the cursor: shows the set's points for the end of the body that
  // is nearer the ray (the part given owns the body) and answers whether the
  // ray hits one of them.
  bool PickInOtherspecificStructSpecificPoint(const ISpecificPoints3DParamPtr& points, const ProcPickData& pick,
                                              const IPartPtr& part, WhatPointIsVisible which);
  // Marks of the points an operation acts on.
  void SetVisibleCheckPoints(bool visible);
  void SetVisibleCheckPoint(const ISpecificPoints3DParamPtr& points, SpecificPointType type, bool checked);
  bool IsCheckedPoint(SpecificPointType type) const;
  // The point under the cursor drawn in a colour (sp_Unknown: none); the
  // markers take it at the next UpdateColors.
  void SetColor(SpecificPointType type, COLORREF colour);
  // The colour of the point under the cursor, and the markers' own.
  static constexpr COLORREF kHoverColour = 0x00FFFF;   // yellow
  static constexpr COLORREF kMarkerColour = 0x00FF00;  // green
  COLORREF GetHoverColor() const { return kHoverColour; }
  // The point drawn lit and its colour (sp_Unknown when none is).
  SpecificPointType GetLitPoint() const { return m_lit; }
  COLORREF GetPointColour(SpecificPointType type) const { return type == m_lit ? m_litColour : kMarkerColour; }
  void UpdateColors();
  void RefreshWindow();
  // The controls that show points in a document now, in the order shown.
  static std::vector<const PointsControl*> ShownIn(const zkapi::IZelkorDocument3D* document);
  bool isConst() const { return m_const; }
  void SetConstant(bool pinned) { m_const = pinned; }
  ConstructionRelativePos GetRelativePosition() const { return m_position; }
  void SetRelativePosition(ConstructionRelativePos position) { m_position = position; }
  // The points shown now, by type.
  const std::map<SpecificPointType, MbCartPoint3D>& GetShownPoints() const { return m_points; }
  // Colour updates asked for (the host repaints the markers).
  int GetColorUpdates() const { return m_colorUpdates; }

  // Distance within which a ray picks a point.
  static constexpr double kPickDistance = 5.0;

private:
  void FillPoints(const ISpecificPoints3DParamPtr& points, WhatPointIsVisible which);

  IZelkorDocument3DPtr m_document;
  ConstructionRelativePos m_position;
  bool m_created = false;
  bool m_visible = false;
  bool m_const = false;
  int m_colorUpdates = 0;
  WhatPointIsVisible m_which = pv_eight_external_with_centre;
  std::map<SpecificPointType, MbCartPoint3D> m_points;
  std::optional<std::map<SpecificPointType, MbCartPoint3D>> m_places;  // the caller's, when given
  std::vector<SpecificPointType> m_checked;
  SpecificPointType m_hovered = sp_Unknown;  // set by SetColor
  COLORREF m_hoverColour = kHoverColour;
  SpecificPointType m_lit = sp_Unknown;  // as drawn since UpdateColors
  COLORREF m_litColour = kHoverColour;
};

using PointsControlPtr = std::shared_ptr<PointsControl>;

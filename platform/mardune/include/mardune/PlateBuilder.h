#pragma once
// The geometry of a flat plate: its contour on its frame, extruded by its
// thickness, trimmed by its borders. The conventions (frame, positioning
// point, angle, thickness direction, sketch, borders) are in
// docs/geometry.md, "Plates".
//
// The builder of the plate kind (mardune::kPlateStructKind) is registered in
// the host's builder table when the framework is loaded.
#include <optional>
#include <string>

#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbRegion.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SolidMaker.h"
#include "mardune/PlateParam.h"
#include "zkapi/builders.h"

namespace mardune {

class PlateGeometry {
public:
  // What the record gives, or nullopt with a reason: a thickness not above
  // zero, a length or width not above zero (a plate without a sketch), a
  // size held as no number, a stored point or direction that places the
  // plate nowhere, a sketch whose loops make no region (open, crossing,
  // holes outside).
  static std::optional<PlateGeometry> Make(const IUserParameters& record, std::wstring* error = nullptr);

  // Origin on the plate's reference face, Z its normal, X along its length.
  const MbPlacement3D& Frame() const { return m_frame; }
  // The contour (outer loop and cut-outs) in the frame's XY plane.
  const MbRegion& Region() const { return *m_region; }
  double Thickness() const { return m_thickness; }
  // The point of the contour's box that stands at the frame's origin: the
  // rectangle's positioning point or weight centre; none for a sketch or an
  // imported outline, which keep their own place on the frame.
  std::optional<SpecificPointType> Anchor() const { return m_anchor; }
  // The face the plate is extruded from (the frame moved against its
  // normal by the thickness, or by half of it for a symmetric plate).
  MbPlacement3D LowerFace() const;
  // A specific point of the contour's box on the frame (1 to 9, or the
  // weight centre), at the frame's height.
  MbCartPoint3D SpecificPoint(SpecificPointType type) const;
  // The same point on the lower face or on the upper one.
  MbCartPoint3D FacePoint(SpecificPointType type, bool upper) const;
  // The plate without its borders.
  SPtr<MbSolid> MakeSolid(std::wstring* error = nullptr, MbeSolidCheck check = MbeSolidCheck::Full) const;

private:
  PlateGeometry(MbPlacement3D frame, SPtr<MbRegion> region, double thickness, PlateThickDirection direction,
                std::optional<SpecificPointType> anchor);

  MbPlacement3D m_frame;
  SPtr<MbRegion> m_region;
  double m_thickness = 0.0;
  PlateThickDirection m_direction = spbd_direct;
  std::optional<SpecificPointType> m_anchor;
};

// The builder of the plate kind: one result body (number 1), the plate less
// what its borders cut off.
bool BuildPlateStruct(zkapi::IBuildContext& context);

}  // namespace mardune

#pragma once
// The frame of a flat part read from its solid alone: the face it lies on,
// the tightest box round its outline and its thickness.
#include <gemkern/MbCube.h>
#include <gemkern/MbFace.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SPtr.h>

#include <optional>

namespace mathFuncs {

// The outward normal of a planar face at the middle of its surface's
// parameter ranges.
MbVector3D MiddleNormal(const MbFace& face);

// The solid's box in the placement's coordinates; empty when the solid cannot
// be moved there.
MbCube SolidBoxIn(const MbSolid& solid, const MbPlacement3D& place);

// The placement of the flat part's upper face and the sizes of the tightest
// box round it with the box's sides along an edge of that face. The face is
// the planar one across which the solid is thinnest; X runs along the box's
// longer side (length >= width), Z is the face's outward normal, and the
// origin is the box's corner where X and Y start. None for a solid without
// planar faces.
struct SheetFrame {
  MbPlacement3D place;
  double length = 0.0;
  double width = 0.0;
  double thickness = 0.0;
};
std::optional<SheetFrame> SheetFrameOfSolid(const SPtr<MbSolid>& solid);

}  // namespace mathFuncs

#include <gemkern/SheetFrame.h>

#include <gemkern/Tolerance.h>

#include <cmath>
#include <vector>

namespace mathFuncs {

namespace {

constexpr double kPlanarEps = 1e-8;  // a face is planar

// The planar face across which the solid is thinnest (the first of equals).
SPtr<MbFace> ThinnestFace(const MbSolid& solid, const std::vector<SPtr<MbFace>>& faces) {
  SPtr<MbFace> thinnest;
  double least = HUGE_VAL;
  for (const SPtr<MbFace>& face : faces) {
    if (!face || !face->IsPlanar(kPlanarEps)) continue;
    MbPlacement3D plane;
    if (!face->GetPlacement(plane)) continue;
    const MbCube box = SolidBoxIn(solid, MbPlacement3D(plane.GetOrigin(), MiddleNormal(*face), plane.GetAxisX()));
    if (!box.IsEmpty() && box.GetLengthZ() < least - Math::lengthEpsilon) {
      least = box.GetLengthZ();
      thinnest = face;
    }
  }
  return thinnest;
}

}  // namespace

// SolidBoxIn lies beside the solid's own box (solid/Solid.cpp): it reads the
// shape where it is.

MbVector3D MiddleNormal(const MbFace& face) {
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  face.GetSurfaceRange(umin, umax, vmin, vmax);
  MbVector3D normal = face.Normal(0.5 * (umin + umax), 0.5 * (vmin + vmax));
  if (!face.IsSameSense()) normal.Invert();
  return normal;
}

std::optional<SheetFrame> SheetFrameOfSolid(const SPtr<MbSolid>& solid) {
  if (!solid) return std::nullopt;
  std::vector<SPtr<MbFace>> faces;
  solid->GetFaces(faces);
  const SPtr<MbFace> face = ThinnestFace(*solid, faces);
  if (!face) return std::nullopt;
  const MbVector3D normal = MiddleNormal(*face);
  // The tightest box round a flat outline has a side along one of its edges.
  std::optional<SheetFrame> best;
  double leastArea = HUGE_VAL;
  for (std::size_t i = 0; i < face->GetLoopsCount(); ++i) {
    for (const MbOrientedEdge& edge : face->GetLoop(i).GetEdges()) {
      const MbVector3D along = edge.GetEndPoint() - edge.GetBegPoint();
      if (!edge.GetCurve() || !edge.GetCurve()->IsStraight() || along.Length() < Math::lengthEpsilon) continue;
      MbPlacement3D place(edge.GetBegPoint(), normal, along);
      MbCube box = SolidBoxIn(*solid, place);
      if (box.IsEmpty() || box.GetLengthX() * box.GetLengthY() >= leastArea - Math::lengthEpsilon) continue;
      if (box.GetLengthY() > box.GetLengthX()) {
        place = MbPlacement3D(edge.GetBegPoint(), normal, place.GetAxisY());
        box = SolidBoxIn(*solid, place);
      }
      leastArea = box.GetLengthX() * box.GetLengthY();
      const MbCartPoint3D corner =
          place.PointOn(MbCartPoint(box.pmin.x, box.pmin.y)) + place.GetAxisZ() * box.pmax.z;
      best = SheetFrame{MbPlacement3D(corner, place.GetAxisZ(), place.GetAxisX()), box.GetLengthX(),
                        box.GetLengthY(), box.GetLengthZ()};
    }
  }
  return best;
}

}  // namespace mathFuncs

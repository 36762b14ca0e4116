/*
 * Builds the sample solids by extrusion, pairs them with the sizes and machine planes a reader
 * needs, and cuts holes and ends into them. Drill and CutOff return a new solid or a null one and
 * pass null on, so calls can be chained and the result tested once.
 */
#include "TestSolids.h"

#include <utility>

#include "gemkern/SolidMaker.h"

using namespace DSTV;

namespace dstvtest {

SPtr<MbSolid> IBeam() {
  const MbPlacement3D section(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));  // 2D x = Y, y = Z
  const double w = B / 2, h = H / 2, t = TW / 2;
  const MbPolygonRegion outline = {{{-w, -h}, {w, -h}, {w, -h + TF}, {t, -h + TF}, {t, h - TF}, {w, h - TF},
                                    {w, h}, {-w, h}, {-w, h - TF}, {-t, h - TF}, {-t, -h + TF}, {-w, -h + TF}}};
  return ExtrudeSolid(section, outline, MbVector3D(L, 0, 0));
}

PartGeometry IBeamGeometry(SPtr<MbSolid> solid) {
  PartGeometry geometry;
  geometry.solid = std::move(solid);
  geometry.kind = ncpt_I;
  geometry.dimensions = {H, B, TF, TW, 0};
  // The origin lies on the flange's edge, not its middle, so y from -100 to 100 reads as 0 to 200
  // on the plane.
  geometry.planes[ncmp_o].InitXY(MbCartPoint3D(0, -B / 2, H / 2), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  geometry.planes[ncmp_v].InitXY(MbCartPoint3D(0, 0, -H / 2), MbVector3D(1, 0, 0), MbVector3D(0, 0, 1));
  geometry.planes[ncmp_u].InitXY(MbCartPoint3D(0, -B / 2, -H / 2), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  return geometry;
}

SPtr<MbSolid> Plate(bool withCutOut) {
  MbPolygonRegion region = {{{0, 0}, {PL, 0}, {PL, PW}, {0, PW}}};
  // A second loop inside the first is the opening.
  if (withCutOut) region.push_back({{150, 100}, {250, 100}, {250, 150}, {150, 150}});
  return ExtrudeSolid(MbPlacement3D(), region, MbVector3D(0, 0, PT));
}

PartGeometry PlateGeometry(SPtr<MbSolid> solid) {
  PartGeometry geometry;
  geometry.solid = std::move(solid);
  geometry.kind = ncpt_B;
  // The thickness goes into the web's place, the fourth; flange and radius stay 0.
  geometry.dimensions = {PW, 0, 0, PT, 0};
  geometry.planes[ncmp_v] = MbPlacement3D(MbCartPoint3D(0, 0, PT));
  return geometry;
}

SPtr<MbSolid> Drill(const SPtr<MbSolid>& solid, const MbCartPoint3D& centre, const MbVector3D& axis, double d) {
  if (!solid) return {};
  // For a unit axis the cylinder reaches 50 to either side of the centre, so a hole centred on one
  // flange of the 190 high beam leaves the other whole.
  const MbPlacement3D place(centre - axis * 50.0, axis, MbVector3D(1, 0, 0));
  const SPtr<MbSolid> cylinder = CylinderSolid(place, d / 2, 100);
  return cylinder ? BooleanSolid(*solid, *cylinder, MbeBooleanType::Cut) : SPtr<MbSolid>();
}

SPtr<MbSolid> CutOff(const SPtr<MbSolid>& solid, const MbCartPoint3D& point, const MbVector3D& normal) {
  if (!solid) return {};
  MbPlacement3D plane;
  plane.Init(point, normal);
  return CutSolidByPlane(*solid, plane, false);
}

}  // namespace dstvtest

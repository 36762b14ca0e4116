// The framework's geometry of punctures, patches and unstitching.
#include <algorithm>
#include <cmath>
#include <limits>

#include "KindSupport.h"
#include "gemkern/MbContour.h"
#include "gemkern/MbFace.h"
#include "gemkern/MbStepData.h"
#include "gemkern/SolidMaker.h"
#include "gemkern/Tolerance.h"
#include "mardune/Converters.h"
#include "mardune/PlateOperations.h"
#include "mardune/ZelkorAppl.h"

namespace mardune {

namespace {

// How far a tool reaches beyond the plate.
constexpr double kMargin = 1.0;

// The extent of a solid along a direction from a point: the projections of
// its bounding box's corners.
void Extent(const MbSolid& solid, const MbCartPoint3D& from, const MbVector3D& direction, double& low, double& high) {
  const MbCube box = solid.GetBoundingBox();
  low = 1e300, high = -1e300;
  for (int i = 0; i < 8; ++i) {
    const MbCartPoint3D corner(i & 1 ? box.pmax.x : box.pmin.x, i & 2 ? box.pmax.y : box.pmin.y,
                               i & 4 ? box.pmax.z : box.pmin.z);
    const double t = (corner - from) * direction;
    low = std::min(low, t), high = std::max(high, t);
  }
}

SPtr<MbSolid> Prism(const MbPlacement3D& sectionPlace, const MbVector3D& axis, const MbRegion& region, double from,
                    double to, std::wstring& error) {
  MbPlacement3D place(sectionPlace);
  place.Move(axis * from);
  std::string reason;
  SPtr<MbSolid> prism = ExtrudeSolid(place, region, axis * (to - from), &reason);
  if (!prism) error = Converters::FromUtf8(reason);
  return prism;
}

// The normal of the plate's planar faces most square to the axis, turned
// along it; false when the plate has no planar face crossed by the axis.
bool PlateNormal(const MbSolid& plate, const MbVector3D& axis, MbVector3D& normal) {
  std::vector<SPtr<MbFace>> faces;
  plate.GetFaces(faces);
  double best = Math::angleRegion;
  for (const auto& face : faces) {
    MbPlacement3D place;
    if (!face || !face->IsPlanar() || !face->GetPlacement(place)) continue;
    const double along = place.GetAxisZ() * axis;
    if (std::fabs(along) > best) best = std::fabs(along), normal = place.GetAxisZ() * (along < 0 ? -1.0 : 1.0);
  }
  return best > Math::angleRegion;
}

// The region grown outwards by a distance (its outer contour).
SPtr<MbRegion> Grown(const MbRegion& region, double distance, std::wstring& error) {
  const SPtr<MbContour> outer = region.GetOutContour();
  // A counter-clockwise outer contour grows with a negative distance.
  const SPtr<MbContour> grown =
      outer ? OffsetContour(*outer, -distance, Math::metricRegion, Math::metricRegion, true) : nullptr;
  if (!grown) {
    error = BuildReason(31870);
    return nullptr;
  }
  return SPtr<MbRegion>(new MbRegion(*grown));
}

// The part of a solid between two planes square to a normal (at distances
// low and high from the origin).
SPtr<MbSolid> Between(const MbSolid& solid, const MbVector3D& normal, double low, double high, std::wstring& error) {
  MbPlacement3D lower, upper;
  lower.Init(MbCartPoint3D() + normal * low, normal);
  upper.Init(MbCartPoint3D() + normal * high, normal);
  std::string reason;
  SPtr<MbSolid> above = CutSolidByPlane(solid, lower, true, &reason);
  SPtr<MbSolid> result = above ? CutSolidByPlane(*above, upper, false, &reason) : nullptr;
  if (!result) error = Converters::FromUtf8(reason);
  return result;
}

// What of a solid lies within the outline of a plate moved by a vector
// (square to the plate: a lap plate on its face keeps to its outline too).
SPtr<MbSolid> WithinOutline(const MbSolid& solid, const MbSolid& plate, const MbVector3D& shift, std::wstring& error) {
  std::string reason;
  const SPtr<MbSolid> outline = PlacedSolid(plate, MbPlacement3D(MbCartPoint3D() + shift), &reason);
  SPtr<MbSolid> result = outline ? BooleanSolid(solid, *outline, MbeBooleanType::Common, &reason) : nullptr;
  if (!result) error = BuildReason(31888, {Converters::FromUtf8(reason)});
  return result;
}

// The points a contour is drawn with (a sag of 0.1 mm).
std::vector<MbCartPoint> DrawnPoints(const MbContour& contour) {
  std::vector<MbCartPoint> points;
  contour.CalculatePolygon(MbStepData().GetSag(), points);
  return points;
}

// How far a point lies from a contour.
double DistanceTo(const MbContour& contour, const MbCartPoint& p) {
  double t = 0;
  return contour.NearPointProjection(p, t, false) ? contour.PointOn(t).DistanceToPoint(p) : 0.0;
}

// Inside the area of contours (the first the outer one, the others holes):
// a point within |tolerance| of a boundary counts as inside when the
// tolerance is positive, as outside when it is negative.
bool InArea(const MbContourPtrList& contours, const MbCartPoint& p, double tolerance) {
  if (contours.empty() || !contours.front()) return false;
  enum Side { outside, inside, onBoundary };
  const auto side = [&](const MbContour& contour) {
    if (DistanceTo(contour, p) <= std::fabs(tolerance)) return onBoundary;
    return contour.IsPointInside(p, 0.0) ? inside : outside;
  };
  const bool boundaryIn = tolerance > 0;
  const Side outer = side(*contours.front());
  if (outer == outside || (outer == onBoundary && !boundaryIn)) return false;
  for (std::size_t i = 1; i < contours.size(); ++i) {
    const Side hole = contours[i] ? side(*contours[i]) : outside;
    if (hole == inside || (hole == onBoundary && !boundaryIn)) return false;
  }
  return true;
}

}  // namespace

bool OpeningClearsSection(const MbRegion& opening, const MbContourPtrList& section) {
  constexpr double kTolerance = 0.01;
  const MbContourPtrList& hole = opening.GetContours();
  for (const SPtr<MbContour>& contour : section) {
    if (!contour) continue;
    for (const MbCartPoint& p : DrawnPoints(*contour))
      if (!InArea(hole, p, kTolerance)) return false;
  }
  for (const SPtr<MbContour>& contour : hole) {
    if (!contour) continue;
    for (const MbCartPoint& p : DrawnPoints(*contour))
      if (InArea(section, p, -kTolerance)) return false;
  }
  return true;
}

SPtr<MbSolid> OpeningPrism(const MbPlacement3D& sectionPlace, const MbVector3D& axis, const MbRegion& opening,
                           const MbSolid& plate, std::wstring& error) {
  double low = 0, high = 0;
  Extent(plate, sectionPlace.GetOrigin(), axis, low, high);
  return Prism(sectionPlace, axis, opening, low - kMargin, high + kMargin, error);
}

std::vector<SPtr<MbSolid>> ContourOpeningTools(const MbSolid& solid, const MbPlacement3D& plane,
                                               const MbContourPtrList& contours, std::wstring& error) {
  std::vector<SPtr<MbSolid>> prisms;
  for (std::size_t i = 0; i < contours.size(); ++i) {
    MbRegion opening(*contours[i]);
    // A closed outline that still makes no region crosses itself or holds
    // no area (two arcs bulging the same way over one chord).
    if (!contours[i]->IsClosed() || !opening.SetCorrect()) {
      error = BuildReason(contours[i]->IsClosed() ? 31970 : 31871, {std::to_wstring(i + 1)});
      return {};
    }
    const SPtr<MbSolid> prism = OpeningPrism(plane, plane.GetAxisZ(), opening, solid, error);
    if (!prism) return {};
    prisms.push_back(prism);
  }
  return prisms;
}

SPtr<MbSolid> CutContourOpenings(const SPtr<MbSolid>& solid, const MbPlacement3D& plane,
                                 const MbContourPtrList& contours, std::wstring& error) {
  const std::vector<SPtr<MbSolid>> prisms = ContourOpeningTools(*solid, plane, contours, error);
  if (prisms.size() != contours.size()) return nullptr;
  // One cut of all the openings: a cut per opening would work through every
  // opening cut before it again.
  std::string reason;
  const SPtr<MbSolid> result = BooleanSolid(*solid, prisms, MbeBooleanType::Cut, &reason);
  if (!result) error = BuildReason(31872, {Converters::FromUtf8(reason)});
  return result;
}

SPtr<MbSolid> PatchSolid(const MbPlacement3D& sectionPlace, const MbVector3D& axis, const MbRegion& opening,
                         double margin, const MbSolid& plate, std::wstring& error) {
  MbVector3D normal;
  if (!PlateNormal(plate, axis, normal)) {
    error = BuildReason(31873);
    return nullptr;
  }
  double low = 0, high = 0;
  Extent(plate, MbCartPoint3D(), normal, low, high);
  SPtr<MbRegion> region(new MbRegion(opening));
  double lift = 0.0;  // how far the patch stands off the plate along the normal
  if (margin > 0.0) {
    region = Grown(opening, margin, error);
    if (!region) return nullptr;
    // A lap plate as thick as the plate on its far face.
    lift = high - low;
    low = high, high += lift;
  }
  double from = 0, to = 0;
  Extent(plate, sectionPlace.GetOrigin(), axis, from, to);
  const double reach = std::max(std::fabs(from), std::fabs(to)) + (high - low) / std::max(normal * axis, 1e-3);
  const SPtr<MbSolid> prism = Prism(sectionPlace, axis, *region, -reach - kMargin, reach + kMargin, error);
  const SPtr<MbSolid> slab = prism ? Between(*prism, normal, low, high, error) : nullptr;
  // An opening reaching past the plate's edge is closed up to the edge only.
  return slab ? WithinOutline(*slab, plate, normal * lift, error) : nullptr;
}

namespace {

// The planes of a slab's two faces square to its normal, at distances low
// and high from the origin along it; false when it has no such face.
bool SlabSides(const MbSolid& slab, const MbVector3D& normal, double& low, double& high) {
  std::vector<SPtr<MbFace>> faces;
  slab.GetFaces(faces);
  low = std::numeric_limits<double>::infinity(), high = -low;
  for (const auto& face : faces) {
    MbPlacement3D place;
    if (!face || !face->IsPlanar() || !face->GetPlacement(place)) continue;
    if (std::fabs(place.GetAxisZ() * normal) < 1.0 - Math::angleRegion) continue;
    const double at = (place.GetOrigin() - MbCartPoint3D()) * normal;
    low = std::min(low, at), high = std::max(high, at);
  }
  return low < high;
}

// What lies round a patch beside it, between its two faces: a piece of the
// patch that touches it reaches the opening's outline (or the plate's edge).
SPtr<MbSolid> Surroundings(const MbSolid& patch, const MbVector3D& axis) {
  MbVector3D normal;
  double low = 0, high = 0;
  if (!PlateNormal(patch, axis, normal) || !SlabSides(patch, normal, low, high)) return nullptr;
  const MbCube box = patch.GetBoundingBox();
  const MbVector3D size = box.pmax - box.pmin;
  const SPtr<MbSolid> around = BoxSolid(MbPlacement3D(box.pmin - MbVector3D(kMargin, kMargin, kMargin)),
                                        size.x + 2 * kMargin, size.y + 2 * kMargin, size.z + 2 * kMargin);
  std::wstring error;
  const SPtr<MbSolid> layer = around ? Between(*around, normal, low, high, error) : nullptr;
  return layer ? BooleanSolid(*layer, patch, MbeBooleanType::Cut) : nullptr;
}

}  // namespace

SPtr<MbSolid> OpenPieces(const SPtr<MbSolid>& cut, const MbSolid& patch, const MbVector3D& axis) {
  std::vector<SPtr<MbSolid>> pieces = SolidParts(*cut);
  if (pieces.size() < 2) return cut;
  const SPtr<MbSolid> surroundings = Surroundings(patch, axis);
  if (!surroundings) return cut;
  std::vector<SPtr<MbSolid>> open;
  for (const auto& piece : pieces)
    if (IsSolidsIntersection(*piece, *surroundings)) open.push_back(piece);
  if (open.empty() || open.size() == pieces.size()) return cut;
  const SPtr<MbSolid> first = open.front();
  open.erase(open.begin());
  const SPtr<MbSolid> joined = BooleanSolid(*first, open, MbeBooleanType::Union);
  return joined ? joined : cut;
}

std::vector<SPtr<MbSolid>> SplitByPlanes(const SPtr<MbSolid>& solid, const std::vector<MbPlacement3D>& planes) {
  std::vector<SPtr<MbSolid>> pieces{solid};
  for (const MbPlacement3D& plane : planes) {
    std::vector<SPtr<MbSolid>> next;
    for (const auto& piece : pieces) {
      std::string reason;
      SPtr<MbSolid> positive = CutSolidByPlane(*piece, plane, true, &reason);
      SPtr<MbSolid> negative = CutSolidByPlane(*piece, plane, false, &reason);
      // A plane that misses the piece leaves it whole.
      if (!positive || !negative) {
        next.push_back(piece);
        continue;
      }
      next.push_back(positive);
      next.push_back(negative);
    }
    pieces = std::move(next);
  }
  return pieces;
}

double ThinnestPiece(const std::vector<SPtr<MbSolid>>& pieces, const std::vector<MbPlacement3D>& planes) {
  double thinnest = std::numeric_limits<double>::infinity();
  for (const MbPlacement3D& plane : planes) {
    const MbMatrix3D into = plane.GetMatrixInto();
    for (const auto& piece : pieces) {
      // The piece turned into the plane's axes: its box's height is its
      // extent along the normal, whatever way the plane lies.
      const SPtr<MbSolid> turned = piece->Duplicate();
      if (!turned || !turned->Transform(into)) continue;
      const MbCube box = turned->GetBoundingBox();
      thinnest = std::min(thinnest, box.pmax.z - box.pmin.z);
    }
  }
  return thinnest;
}

}  // namespace mardune

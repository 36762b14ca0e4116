// The faces a plane cut leaves on its plane, read without the cut solid,
// compared with the faces of the cut solid itself: the same faces, loops,
// edges in the same order from the same starting points, and beside each
// edge a face of the same surface as the cut solid's neighbour.

#include <gemkern/MbFace.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

#include "face_comparison.h"

#include <cmath>
#include <functional>
#include <string>

using face_comparison::ExpectSameFaces;

namespace {

// The faces of the cut solid lying on the plane, in the cut solid's order.
std::vector<SPtr<MbFace>> CutSolidFacesOnPlane(const MbSolid& solid, const MbPlacement3D& plane, bool keepPositive) {
  std::vector<SPtr<MbFace>> onPlane;
  const SPtr<MbSolid> cut = CutSolidByPlane(solid, plane, keepPositive);
  if (!cut)
    return onPlane;
  std::vector<SPtr<MbFace>> faces;
  cut->GetFaces(faces);
  for (const SPtr<MbFace>& face : faces) {
    MbPlacement3D place;
    if (face->GetPlacement(place) && place.GetAxisZ().Colinear(plane.GetAxisZ()) &&
        std::fabs((place.GetOrigin() - plane.GetOrigin()) * plane.GetAxisZ()) < 1e-7)
      onPlane.push_back(face);
  }
  return onPlane;
}

SPtr<MbSolid> Drill(const SPtr<MbSolid>& solid, const MbCartPoint3D& start, const MbVector3D& axis, double radius) {
  MbPlacement3D place;
  place.Init(start, axis);
  const SPtr<MbSolid> cylinder = CylinderSolid(place, radius, 1000);
  return solid && cylinder ? BooleanSolid(*solid, *cylinder, MbeBooleanType::Cut) : SPtr<MbSolid>();
}

// The solid less what lies in front of the plane through the point.
SPtr<MbSolid> CutOff(const SPtr<MbSolid>& solid, const MbCartPoint3D& point, const MbVector3D& normal) {
  MbPlacement3D plane;
  plane.Init(point, normal);
  return solid ? CutSolidByPlane(*solid, plane, false) : SPtr<MbSolid>();
}

MbPlacement3D PlaneXY(const MbCartPoint3D& origin, const MbVector3D& x, const MbVector3D& y) {
  MbPlacement3D place;
  place.InitXY(origin, x, y);
  return place;
}

// The region on the XZ plane, 60 deep along Y.
SPtr<MbSolid> Prism(const MbPolygonRegion& region) {
  return ExtrudeSolid(PlaneXY({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), region, MbVector3D(0, 60, 0));
}

SPtr<MbSolid> Block() { return BoxSolid(MbPlacement3D(), 100, 60, 40); }

// The plane y = 30, its Z along -Y (as a beam's web plane is read).
const MbPlacement3D middleY = PlaneXY({0, 30, 0}, {1, 0, 0}, {0, 0, 1});

MbPlacement3D PlaneThrough(const MbCartPoint3D& point, const MbVector3D& normal) {
  MbPlacement3D plane;
  plane.Init(point, normal);
  return plane;
}

// An I section (flanges 100 x 10, web 8, 120 high) 300 long along X, centred
// on the X axis: two holes through the web, one through the bottom flange
// off the web's middle, and the end cut on the skew.
SPtr<MbSolid> IBeam() {
  const MbPolygonRegion section = {{{-50, -60}, {50, -60}, {50, -50}, {4, -50}, {4, 50}, {50, 50}, {50, 60},
                                    {-50, 60}, {-50, 50}, {-4, 50}, {-4, -50}, {-50, -50}}};
  SPtr<MbSolid> beam = ExtrudeSolid(PlaneXY({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), section, MbVector3D(300, 0, 0));
  beam = Drill(beam, {50, -500, 0}, {0, 1, 0}, 8);
  beam = Drill(beam, {200, -500, 10}, {0, 1, 0}, 6);
  beam = Drill(beam, {100, 30, -500}, {0, 0, 1}, 5);
  return CutOff(beam, {300, 0, 0}, {1, 0, 1});
}

// The section is simple (the plane crosses straight edges, planar faces and
// round holes square to it) where `simple` is set: it is then made without
// the general intersection.
struct PlaneCutCase {
  const char* name;
  std::function<SPtr<MbSolid>()> solid;
  MbPlacement3D plane;
  bool simple;
};

class PlaneCutFacesCase : public ::testing::TestWithParam<std::tuple<PlaneCutCase, bool>> {};

} // namespace

TEST_P(PlaneCutFacesCase, AreTheCutSolidsFacesOnThePlane) {
  const auto& [c, keepPositive] = GetParam();
  const SPtr<MbSolid> solid = c.solid();
  ASSERT_TRUE(solid);
  std::string error;
  const std::vector<SPtr<MbFace>> read = PlaneCutFaces(*solid, c.plane, keepPositive, &error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_FALSE(read.empty());
  ExpectSameFaces(read, CutSolidFacesOnPlane(*solid, c.plane, keepPositive));
}

// The section made directly gives the faces the general intersection gives;
// where the solid does not allow it, nothing.
TEST_P(PlaneCutFacesCase, DirectSectionIsTheGeneralOne) {
  const auto& [c, keepPositive] = GetParam();
  const SPtr<MbSolid> solid = c.solid();
  ASSERT_TRUE(solid);
  std::string error;
  const std::vector<SPtr<MbFace>> direct = PlaneCutFaces(*solid, c.plane, keepPositive, &error, MbePlaneSection::Direct);
  EXPECT_TRUE(error.empty()) << error;
  if (!c.simple) {
    EXPECT_TRUE(direct.empty());
    return;
  }
  const std::vector<SPtr<MbFace>> general =
      PlaneCutFaces(*solid, c.plane, keepPositive, &error, MbePlaneSection::General);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_FALSE(direct.empty());
  ExpectSameFaces(direct, general);
}

const PlaneCutCase kPlaneCuts[] = {
    {"holes_through_the_plane",
     [] {
       SPtr<MbSolid> block = Drill(Block(), {30, -500, 20}, {0, 1, 0}, 6);
       return Drill(block, {70, -500, 15}, {0, 1, 0}, 4);
     },
     middleY, true},
    {"beam_web_with_holes_and_skewed_end", IBeam, PlaneXY({0, 0, -60}, {1, 0, 0}, {0, 0, 1}), true},
    // The top face's line runs out of the face across the pocket's mouth and
    // in again: two pieces of one line.
    {"pocket_across_the_plane",
     [] { return BooleanSolid(*Block(), *BoxSolid(MbPlacement3D(MbCartPoint3D(40, 20, 20)), 20, 20, 30),
                              MbeBooleanType::Cut); },
     middleY, true},
    {"inclined_plane_square_to_a_hole",
     [] {
       const MbVector3D normal = MbVector3D(0.2, 1, 0.3) / MbVector3D(0.2, 1, 0.3).Length();
       return Drill(Block(), MbCartPoint3D(50, 30, 20) - normal * 500, normal, 6);
     },
     PlaneThrough({50, 30, 20}, {0.2, 1, 0.3}), true},
    // Two pieces: the cut solid's faces are taken.
    {"two_pieces",
     [] { return Prism({{{0, 0}, {100, 0}, {100, 40}, {80, 40}, {80, 10}, {20, 10}, {20, 40}, {0, 40}}}); },
     MbPlacement3D(MbCartPoint3D(0, 0, 30)), true},
    // Not simple: the general intersection.
    // The plane runs along an edge of the solid where the square end and a
    // skewed end meet: each side keeps the face on its own side.
    {"skewed_end_meeting_the_plane", [] { return CutOff(Block(), {0, 30, 0}, {-1, 0.3, 0}); }, middleY, false},
    // The hole's wall is cut along an ellipse.
    {"inclined_plane_across_a_hole", [] { return Drill(Block(), {-500, 30, 20}, {1, 0, 0}, 8); },
     MbPlacement3D(MbCartPoint3D(50, 30, 20), MbVector3D(1, 0.2, 0.1), MbVector3D(0, 0, 1)), false},
    // A round notch in the end: the plane crosses a part of a cylinder.
    {"notch_across_the_plane", [] { return Drill(Block(), {0, -500, 20}, {0, 1, 0}, 6); }, middleY, false},
    // The plane cuts the hole's wall along its length and crosses its rims.
    {"hole_wall_cut_lengthwise", [] { return Drill(Block(), {50, 32, -500}, {0, 0, 1}, 5); }, middleY, false},
    // The plane runs along the hole's rims and its wall.
    {"hole_along_the_plane", [] { return Drill(Block(), {50, 30, -500}, {0, 0, 1}, 5); }, middleY, false},
    // A face of the solid on the plane: the cut solid's faces are taken.
    {"plane_along_a_face", [] { return Prism({{{0, 0}, {100, 0}, {100, 20}, {50, 20}, {50, 40}, {0, 40}}}); },
     MbPlacement3D(MbCartPoint3D(0, 0, 20)), false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PlaneCutFacesCase,
                         ::testing::Combine(::testing::ValuesIn(kPlaneCuts), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_keep_positive" : "_keep_negative");
                         });

TEST(PlaneCutFaces, PlaneBesideTheSolidGivesNone) {
  const SPtr<MbSolid> block = Block();
  std::string error;
  EXPECT_TRUE(PlaneCutFaces(*block, MbPlacement3D(MbCartPoint3D(0, 0, 50)), true, &error).empty());
  EXPECT_FALSE(error.empty());
}

// The tools of grooves, chamfers and roundings cut from a block 100 wide,
// 200 high and 1000 long (x across, y up, the body along +z from z = 0),
// checked against the volumes worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gemkern/SolidMaker.h"
#include "mardune/EndOperations.h"

namespace {

constexpr double kWidth = 100, kHeight = 200, kLength = 1000;

SPtr<MbSolid> Block() {
  MbPlacement3D place(MbCartPoint3D(-kWidth / 2, -kHeight / 2, 0));
  return BoxSolid(place, kWidth, kHeight, kLength);
}

// The frame at the beginning of the block of a corner (sx, sy: -1 left or
// bottom, 0 middle, +1 right or top).
mardune::CornerFrame Frame(double sx, double sy) {
  mardune::CornerFrame frame;
  frame.corner = MbCartPoint3D(sx * kWidth / 2, sy * kHeight / 2, 0);
  frame.centre = MbCartPoint3D(0, 0, 0);
  frame.axisX = MbVector3D(1, 0, 0);
  frame.axisY = MbVector3D(0, 1, 0);
  frame.inward = MbVector3D(0, 0, 1);
  frame.bodyLength = kLength;
  return frame;
}

double Removed(const std::vector<SPtr<MbSolid>>& tools) {
  std::wstring error;
  const SPtr<MbSolid> block = Block();
  const SPtr<MbSolid> cut = mardune::CutTools(block, tools, error);
  EXPECT_TRUE(cut) << std::string(error.begin(), error.end());
  return cut ? block->CalculateMassProperties(1).volume - cut->CalculateMassProperties(1).volume : -1;
}

struct GrooveCase {
  const char* name;
  double sx, sy;
  mardune::GrooveSizes sizes;
  double removed;
};

TEST(EndOperationTools, GroovesRemoveTheirNotches) {
  const double r = 5, d = 8;
  const GrooveCase cases[] = {
      // Across the end along x, down to the middle line: 20 x 30 x 100.
      {"simple at a corner", -1, 1, {gt_Simple, 20, 30, 0, 0, false}, 20 * 30 * 100},
      // The direction flag turns the notch: 30 along y, 50 deep along x.
      {"simple, other direction", -1, 1, {gt_Simple, 20, 30, 0, 0, true}, 20 * 30 * 50},
      // At the middle of a side the notch is centred on it.
      {"middle of the top", 0, 1, {gt_Simple, 20, 30, 0, 0, false}, 20 * 30 * 100},
      {"rounded inner corner", 1, -1, {gt_Radius, 20, 30, r, 0, false},
       (20 * 30 - (1 - std::numbers::pi / 4) * r * r) * 100},
      // A relief hole at the inner corner: three quarters of it lie outside
      // the notch.
      {"relief hole", 1, 1, {gt_Diameter, 20, 30, 0, d, false},
       (20 * 30 + 0.75 * std::numbers::pi * d * d / 4) * 100},
  };
  for (const GrooveCase& c : cases) {
    std::wstring error;
    EXPECT_NEAR(Removed(mardune::GrooveTools(Frame(c.sx, c.sy), c.sizes, error)), c.removed, 1e-3) << c.name;
  }
}

TEST(EndOperationTools, ChamferRemovesItsTriangularPrism) {
  std::wstring error;
  EXPECT_NEAR(Removed(mardune::ChamferTools(Frame(-1, 1), 30, 20, false, error)), 0.5 * 30 * 20 * 100, 1e-3);
  // By a length and an angle to the axis: 30 along, 30 tan 30° across.
  const double across = mardune::ChamferLength2(ct_byLengthAndAngle, 30, 99, 30);
  EXPECT_NEAR(across, 30 * std::tan(std::numbers::pi / 6), 1e-12);
  EXPECT_EQ(mardune::ChamferLength2(ct_byTwoLengths, 30, 99, 30), 99);
  // At the steepest angle taken the second leg runs millions of millimetres
  // past the block: the chamfer takes a 30 mm strip across it all the same,
  // less the sliver its long side leaves over the 100 mm width.
  const double steep = mardune::ChamferLength2(ct_byLengthAndAngle, 30, 0, 89.9999);
  ASSERT_GT(steep, 1e7);
  EXPECT_NEAR(Removed(mardune::ChamferTools(Frame(-1, 1), 30, steep, false, error)),
              (30 * kWidth - 0.5 * kWidth * (30 * kWidth / steep)) * 100, 1e-3);
  // No chamfer at the middle of a side.
  EXPECT_TRUE(mardune::ChamferTools(Frame(0, 1), 30, 20, false, error).empty());
}

TEST(EndOperationTools, RoundingRemovesTheCornerAlongTheBody) {
  std::wstring error;
  const double r = 10;
  EXPECT_NEAR(Removed(mardune::RoundingTools(Frame(1, 1), r, error)), (1 - std::numbers::pi / 4) * r * r * kLength,
              1e-2);
}

// A plate 400 along x, 200 along y and 10 thick from z = 0: its corner
// points lie on its lower face and its axis is its normal, so that the tools
// go through it.
constexpr double kPlateLength = 400, kPlateWidth = 200, kPlateThickness = 10;

mardune::CornerFrame PlateFrame(double sx, double sy) {
  mardune::CornerFrame frame;
  frame.corner = MbCartPoint3D(sx * kPlateLength / 2, sy * kPlateWidth / 2, 0);
  frame.axisX = MbVector3D(1, 0, 0);
  frame.axisY = MbVector3D(0, 1, 0);
  frame.inward = MbVector3D(0, 0, 1);
  frame.bodyLength = kPlateThickness;
  frame.throughBody = true;
  return frame;
}

// What the tools leave of the plate: its volume, and what is left in the
// probe (x0, y0, x1, y1) through its thickness.
struct PlateLeft {
  double removed = -1;
  double inProbe = -1;
};

PlateLeft CutPlate(const std::vector<SPtr<MbSolid>>& tools, const double (&probe)[4]) {
  std::wstring error;
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(MbCartPoint3D(-kPlateLength / 2, -kPlateWidth / 2, 0)),
                                       kPlateLength, kPlateWidth, kPlateThickness);
  const SPtr<MbSolid> cut = mardune::CutTools(plate, tools, error);
  EXPECT_TRUE(cut) << std::string(error.begin(), error.end());
  if (!cut) return {};
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(MbCartPoint3D(probe[0], probe[1], -1)), probe[2] - probe[0],
                                     probe[3] - probe[1], kPlateThickness + 2);
  const SPtr<MbSolid> common = BooleanSolid(*cut, *box, MbeBooleanType::Common);
  return {plate->CalculateMassProperties(1).volume - cut->CalculateMassProperties(1).volume,
          common ? common->CalculateMassProperties(1).volume : 0.0};
}

struct PlateCase {
  const char* name;
  double sx, sy;
  mardune::GrooveSizes sizes;  // the chamfer's legs as lengths 1 and 2 when chamfer is set
  bool chamfer;
  double removed;
  double probe[4];  // a region the tool must empty
};

TEST(EndOperationTools, OnAPlateTheToolsGoThroughItsThickness) {
  const double t = kPlateThickness, r = 5, d = 8;
  const PlateCase cases[] = {
      // Length 1 along the plate's length, length 2 across it.
      {"groove at a corner", -1, -1, {gt_Simple, 30, 20, 0, 0, false}, false, 30 * 20 * t, {-200, -100, -170, -80}},
      // The direction flag turns it: length 1 across, length 2 along.
      {"groove, other direction", -1, -1, {gt_Simple, 30, 20, 0, 0, true}, false, 30 * 20 * t,
       {-200, -100, -180, -70}},
      // At the middle of a side: length 1 deep into the plate, length 2 along the side.
      {"groove at the middle of a side", 0, 1, {gt_Simple, 30, 40, 0, 0, false}, false, 30 * 40 * t,
       {-20, 70, 20, 100}},
      {"groove with a rounded inner corner", 1, 1, {gt_Radius, 30, 20, r, 0, false}, false,
       (30 * 20 - (1 - std::numbers::pi / 4) * r * r) * t, {175, 80, 200, 100}},
      {"groove with a relief hole", 1, -1, {gt_Diameter, 30, 20, 0, d, false}, false,
       (30 * 20 + 0.75 * std::numbers::pi * d * d / 4) * t, {170, -100, 200, -80}},
      // A chamfer: half the rectangle of its legs; the corner itself goes.
      {"chamfer", -1, 1, {gt_Simple, 40, 20, 0, 0, false}, true, 0.5 * 40 * 20 * t, {-200, 95, -195, 100}},
  };
  for (const PlateCase& c : cases) {
    std::wstring error;
    const auto tools = c.chamfer ? mardune::ChamferTools(PlateFrame(c.sx, c.sy), c.sizes.length1, c.sizes.length2,
                                                         c.sizes.direction, error)
                                 : mardune::GrooveTools(PlateFrame(c.sx, c.sy), c.sizes, error);
    const PlateLeft left = CutPlate(tools, c.probe);
    EXPECT_NEAR(left.removed, c.removed, 1e-3) << c.name;
    EXPECT_NEAR(left.inProbe, 0, 1e-6) << c.name;
  }
  // The rounding rounds the corner through the thickness.
  std::wstring error;
  const PlateLeft rounded = CutPlate(mardune::RoundingTools(PlateFrame(1, -1), 20, error), {199, -100, 200, -99});
  EXPECT_NEAR(rounded.removed, (1 - std::numbers::pi / 4) * 20 * 20 * t, 1e-2);
  EXPECT_NEAR(rounded.inProbe, 0, 1e-6);
}

TEST(EndOperationTools, SizesThatMakeNoToolAreRefused) {
  std::wstring error;
  EXPECT_TRUE(mardune::GrooveTools(Frame(1, 1), {gt_Simple, 0, 30, 0, 0, false}, error).empty());
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_TRUE(mardune::ChamferTools(Frame(1, 1), 10, -1, false, error).empty());
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_TRUE(mardune::RoundingTools(Frame(1, 1), NAN, error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace

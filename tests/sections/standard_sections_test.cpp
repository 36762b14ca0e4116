// The section contours built from the sizes of standard rolled sections have
// the areas (and, for angles and channels, the centroids) the standards give.
// Areas are tabulated in cm2 and centroid distances in cm; the contours are
// in mm.
#include <gtest/gtest.h>

#include <cmath>

#include "IFC/ProfileContours.h"

using namespace aecmath;

namespace {

constexpr double kAreaTolerance = 0.015;  // relative
constexpr double kCentroidTolerance = 1.0;  // mm

struct Measured {
  double area = 0;  // mm2
  MbCartPoint centroid;
  bool correct = false;
  std::size_t segments = 0;  // of all contours: tells whether every corner got its arc
};

Measured Measure(const MbRegion& region) {
  std::size_t segments = 0;
  for (const auto& contour : region.GetContours())
    segments += contour->GetSegmentsCount();
  return {region.GetArea(), region.GetCentroid(), region.IsCorrect(), segments};
}

Measured Measure(MbContour* contour) {
  EXPECT_NE(contour, nullptr);
  if (!contour)
    return {};
  const SPtr<MbContour> held(contour);
  return Measure(MbRegion({held}, true));
}

Measured Measure(MbRegion* region) {
  EXPECT_NE(region, nullptr);
  if (!region)
    return {};
  const SPtr<MbRegion> held(region);
  return Measure(*held);
}

void ExpectArea(const Measured& section, double tabulatedCm2) {
  EXPECT_TRUE(section.correct);
  EXPECT_NEAR(section.area / 100.0, tabulatedCm2, tabulatedCm2 * kAreaTolerance);
}

void ExpectCentredAtOrigin(const Measured& section) {
  EXPECT_NEAR(section.centroid.x, 0.0, 1e-6);
  EXPECT_NEAR(section.centroid.y, 0.0, 1e-6);
}

// Angles: legs, thickness, root radius R and toe radius r (mm), area (cm2)
// and the distances of the centroid from the backs of the legs (cm): x0 from
// the back of the long (vertical) leg, y0 from the back of the short one.
struct AngleRow {
  const char* name;
  double longLeg, shortLeg, t, R, r;
  double area, x0, y0;
};

const AngleRow kAngles[] = {
    // GOST 8509-93, equal legs
    {"25x25x3", 25, 25, 3, 3.5, 1.2, 1.43, 0.73, 0.73},
    {"50x50x5", 50, 50, 5, 5.5, 1.8, 4.80, 1.42, 1.42},
    {"63x63x6", 63, 63, 6, 7, 2.3, 7.28, 1.78, 1.78},
    {"75x75x8", 75, 75, 8, 9, 3, 11.50, 2.15, 2.15},
    {"100x100x10", 100, 100, 10, 12, 4, 19.24, 2.83, 2.83},
    {"160x160x12", 160, 160, 12, 16, 5.3, 37.39, 4.39, 4.39},
    // GOST 8510-86, unequal legs
    {"63x40x5", 63, 40, 5, 7, 2.3, 4.98, 0.95, 2.08},
    {"75x50x6", 75, 50, 6, 8, 2.7, 7.25, 1.21, 2.44},
    {"100x63x8", 100, 63, 8, 10, 3.3, 12.57, 1.50, 3.32},
    {"125x80x10", 125, 80, 10, 11, 3.7, 19.70, 1.92, 4.14},
    {"160x100x10", 160, 100, 10, 13, 4.3, 25.28, 2.28, 5.23},
};

// Channels of GOST 8240-97: height, flange width, web s, flange t, root
// radius R, toe radius r (mm), inner flange slope (per cent, 0 for parallel
// flanges), area (cm2), centroid distance z0 from the back of the web (cm).
// The standard measures a sloped flange's thickness half way along its free
// part; the descriptor gives it above the middle of the section's width.
struct ChannelRow {
  const char* name;
  double h, b, s, t, R, r, slopePercent;
  double area, z0;
};

const ChannelRow kChannels[] = {
    {"10U", 100, 46, 4.5, 7.6, 7, 3, 10, 10.9, 1.44},
    {"16U", 160, 64, 5, 8.4, 8.5, 3.5, 10, 18.1, 1.80},
    {"20U", 200, 76, 5.2, 9, 9.5, 4, 10, 23.4, 2.07},
    {"30U", 300, 100, 6.5, 11, 12, 5, 10, 40.5, 2.52},
    {"40U", 400, 115, 8, 13.5, 15, 6, 10, 61.5, 2.75},
    {"10P", 100, 46, 4.5, 7.6, 7, 4, 0, 10.9, 1.53},
    {"20P", 200, 76, 5.2, 9, 9.5, 5.5, 0, 23.4, 2.28},
};

ProfileUShapeDesc ChannelDesc(const ChannelRow& row) {
  const double slope = row.slopePercent / 100.0;
  return ProfileUShapeDesc(row.h, row.b, row.s, row.t + slope * row.s / 2, row.R, row.r, std::atan(slope));
}

// I-beams with parallel flanges, GOST 26020-83: h, b, s, t, root radius r
// (mm), area (cm2).
struct IBeamRow {
  const char* name;
  double h, b, s, t, r;
  double area;
};

const IBeamRow kIBeams[] = {
    {"20B1", 200, 100, 5.6, 8.5, 12, 28.48},  {"30B1", 296, 140, 5.8, 8.5, 15, 41.91},
    {"40B1", 392, 165, 7, 9.5, 21, 61.25},    {"50B1", 492, 200, 8.8, 12, 21, 92.97},
    {"30Sh1", 291, 200, 8, 11, 18, 68.30},    {"35K1", 343, 350, 10, 15, 20, 139.73},
};

// Hollow sections of GOST 30245-2003: h, b, wall t and outer corner radius R
// (the inner radius is R - t), area (cm2).
struct HollowRow {
  const char* name;
  double h, b, t, R;
  double area;
};

const HollowRow kHollows[] = {
    {"40x40x3", 40, 40, 3, 6, 4.21},     {"100x100x4", 100, 100, 4, 8, 14.95},
    {"160x160x8", 160, 160, 8, 16, 46.44}, {"80x40x4", 80, 40, 4, 8, 8.55},
    {"100x50x3", 100, 50, 3, 6, 8.41},
};

// Seamless pipes of GOST 8732-78: outer diameter D, wall t (mm), area (cm2).
struct PipeRow {
  double D, t;
  double area;
};

const PipeRow kPipes[] = {{57, 3, 5.09}, {76, 6, 13.19}, {89, 4, 10.68}};

}  // namespace

TEST(StandardSections, AnglesHaveTheTabulatedAreaAndCentroid) {
  for (const AngleRow& row : kAngles) {
    SCOPED_TRACE(row.name);
    const ProfileLShapeDesc desc(row.longLeg, row.shortLeg, row.t, row.R, row.r, 0);
    const Measured section = Measure(createLShapeContour(desc));
    ExpectArea(section, row.area);
    EXPECT_EQ(section.segments, 6u + 3u);
    EXPECT_NEAR(section.centroid.x + row.shortLeg / 2, row.x0 * 10, kCentroidTolerance);
    EXPECT_NEAR(section.centroid.y + row.longLeg / 2, row.y0 * 10, kCentroidTolerance);
  }
}

TEST(StandardSections, ChannelsHaveTheTabulatedAreaAndCentroid) {
  for (const ChannelRow& row : kChannels) {
    SCOPED_TRACE(row.name);
    const Measured section = Measure(createUShapeContour(ChannelDesc(row)));
    ExpectArea(section, row.area);
    EXPECT_EQ(section.segments, 8u + 4u);
    EXPECT_NEAR(section.centroid.x + row.b / 2, row.z0 * 10, kCentroidTolerance);
    EXPECT_NEAR(section.centroid.y, 0.0, 1e-6);
  }
}

TEST(StandardSections, IBeamsHaveTheTabulatedArea) {
  for (const IBeamRow& row : kIBeams) {
    SCOPED_TRACE(row.name);
    const Measured section = Measure(createIShapeContour(ProfileIShapeDesc(row.b, row.h, row.s, row.t, row.r)));
    ExpectArea(section, row.area);
    EXPECT_EQ(section.segments, 12u + 4u);
    ExpectCentredAtOrigin(section);
  }
}

// A tee split along the middle of the web of an I-beam has half its area.
TEST(StandardSections, TeesCutFromIBeamsHaveHalfTheirArea) {
  for (const IBeamRow& row : kIBeams) {
    SCOPED_TRACE(row.name);
    const ProfileTShapeDesc desc(row.h / 2, row.b, row.s, row.t, row.r, 0, 0, 0, 0);
    const Measured section = Measure(createTShapeContour(desc));
    ExpectArea(section, row.area / 2);
    EXPECT_EQ(section.segments, 8u + 2u);
    EXPECT_NEAR(section.centroid.x, 0.0, 1e-6);
  }
}

TEST(StandardSections, HollowSectionsHaveTheTabulatedArea) {
  for (const HollowRow& row : kHollows) {
    SCOPED_TRACE(row.name);
    const ProfileHollowRectangleDesc desc(row.b, row.h, row.t, row.R - row.t, row.R);
    const Measured section = Measure(createHollowRectangleShapeContour(desc));
    ExpectArea(section, row.area);
    EXPECT_EQ(section.segments, 8u + 8u);
    ExpectCentredAtOrigin(section);
  }
  for (const PipeRow& row : kPipes) {
    SCOPED_TRACE(row.D);
    const Measured section = Measure(createHollowCircleShapeContour(ProfileHollowCircleDesc(row.D / 2, row.t)));
    ExpectArea(section, row.area);
    ExpectCentredAtOrigin(section);
  }
}

// Round bars of GOST 2590-2006.
TEST(StandardSections, RoundBarsHaveTheTabulatedArea) {
  const struct {
    double d, area;
  } bars[] = {{20, 3.142}, {40, 12.57}, {100, 78.54}};
  for (const auto& bar : bars) {
    SCOPED_TRACE(bar.d);
    const Measured section = Measure(createEllipseShapeContour(ProfileEllipseDesc(bar.d, bar.d)));
    ExpectArea(section, bar.area);
    ExpectCentredAtOrigin(section);
  }
}

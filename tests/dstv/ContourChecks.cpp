/*
 * Checks a contour against expected corners whichever point it starts from: ExpectCycle tries each
 * rotation until one matches in full, then checks the fields that must be equal on all points.
 */
#include "ContourChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace dstvtest {

namespace {

bool Matches(const DSTV::ContourParam& p, const Corner& c) {
  return std::fabs(p.x - c.x) <= 1e-6 && std::fabs(p.q - c.q) <= 1e-6 && std::fabs(p.w1 - c.w1) <= 1e-6 &&
         std::fabs(p.y1 - c.y1) <= 1e-6 && p.w2 == 0 && p.y2 == 0;
}

// The index wraps round the end: with four points and start 3 the corners meet points 3, 0, 1 and
// 2. A contour turning the other way fails.
bool MatchesFrom(const DSTV::ContourParams& contour, const std::vector<Corner>& corners, std::size_t start) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (!Matches(contour[(start + i) % contour.size()], corners[i])) return false;
  }
  return true;
}

}  // namespace

void ExpectCycle(const DSTV::ContourParams& contour, const std::vector<Corner>& corners, const wchar_t* plane) {
  std::string got;
  for (const DSTV::ContourParam& p : contour) {
    got += "(" + std::to_string(p.x) + "," + std::to_string(p.q) + " w" + std::to_string(p.w1) + ") ";
  }
  // Two empty lists match here, since the loop below has no start to try.
  bool found = contour.size() == corners.size() && contour.empty();
  for (std::size_t start = 0; contour.size() == corners.size() && start < contour.size() && !found; ++start) {
    found = MatchesFrom(contour, corners, start);
  }
  EXPECT_TRUE(found) << "got " << got;
  for (const DSTV::ContourParam& p : contour) {
    EXPECT_EQ(p.referencePlane, plane);
    EXPECT_EQ(p.dimensionReference, L"u");
    EXPECT_EQ(p.notcheTool, L" ");
    EXPECT_EQ(p.r, 0);
  }
}

}  // namespace dstvtest

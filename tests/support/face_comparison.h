#pragma once
// Two lists of faces alike: the same faces, loops, edges in the same order
// from the same starting points, and beside each edge a face of the same
// surface, turned the same way.
#include <gemkern/MbFace.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace face_comparison {

constexpr double kEps = 1e-9;

inline MbVector3D MiddleOutwardNormal(const MbFace& face) {
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  face.GetSurfaceRange(umin, umax, vmin, vmax);
  MbVector3D normal = face.Normal(0.5 * (umin + umax), 0.5 * (vmin + vmax));
  if (!face.IsSameSense())
    normal.Invert();
  return normal;
}

inline void ExpectSamePoint(const MbCartPoint3D& a, const MbCartPoint3D& b) { EXPECT_LT(a.DistanceToPoint(b), kEps); }

inline void ExpectSameVector(const MbVector3D& a, const MbVector3D& b) { EXPECT_LT((a - b).Length(), kEps); }

// The same surface, turned the same way: a plane's outward normal, or a
// cylinder's axis and radius.
inline void ExpectSameSurface(const MbFace& a, const MbFace& b) {
  ASSERT_EQ(a.IsPlanar(), b.IsPlanar());
  if (a.IsPlanar()) {
    ExpectSameVector(MiddleOutwardNormal(a), MiddleOutwardNormal(b));
    return;
  }
  MbAxis3D axisA, axisB;
  double radiusA = 0, radiusB = 0;
  ASSERT_TRUE(a.GetCylinderAxis(axisA, radiusA));
  ASSERT_TRUE(b.GetCylinderAxis(axisB, radiusB));
  EXPECT_NEAR(radiusA, radiusB, kEps);
  EXPECT_TRUE(axisA.GetAxisZ().Colinear(axisB.GetAxisZ()));
}

inline void ExpectSameFaces(const std::vector<SPtr<MbFace>>& read, const std::vector<SPtr<MbFace>>& cut) {
  ASSERT_EQ(read.size(), cut.size());
  for (std::size_t f = 0; f < read.size(); ++f) {
    const MbFace& a = *read[f];
    const MbFace& b = *cut[f];
    ExpectSameVector(MiddleOutwardNormal(a), MiddleOutwardNormal(b));
    ASSERT_EQ(a.GetLoopsCount(), b.GetLoopsCount()) << "face " << f;
    for (std::size_t l = 0; l < a.GetLoopsCount(); ++l) {
      const MbLoop& loopA = a.GetLoop(l);
      const MbLoop& loopB = b.GetLoop(l);
      ASSERT_EQ(loopA.GetEdgesCount(), loopB.GetEdgesCount()) << "face " << f << " loop " << l;
      for (std::size_t e = 0; e < loopA.GetEdgesCount(); ++e) {
        SCOPED_TRACE("face " + std::to_string(f) + " loop " + std::to_string(l) + " edge " + std::to_string(e));
        const MbOrientedEdge& edgeA = loopA.GetOrientedEdge(e);
        const MbOrientedEdge& edgeB = loopB.GetOrientedEdge(e);
        ExpectSamePoint(edgeA.GetBegPoint(), edgeB.GetBegPoint());
        ExpectSamePoint(edgeA.GetEndPoint(), edgeB.GetEndPoint());
        const SPtr<MbFace> neighbourA = edgeA.GetNeighbourFace();
        const SPtr<MbFace> neighbourB = edgeB.GetNeighbourFace();
        ASSERT_TRUE(neighbourA && neighbourB);
        ExpectSameSurface(*neighbourA, *neighbourB);
      }
    }
  }
}

}  // namespace face_comparison

#include "gemkern/SolidHand.h"

#include <gemkern/MbMesh.h>
#include <gemkern/MbStepData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace mathFuncs {

namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The mesh's sag, mm: no finer than the coarsest mesh the program asks for
// (the previews'), so that the triangulation the kernel keeps with a solid
// is made no finer for the other callers by this one. The moments' faults
// are alike for a part and its copy or its mirror image.
constexpr double kSag = 1.0;

// What an odd moment of the mesh of a solid that is its own mirror image may
// come to, against the solid's spread (Clear): the facets of rounded faces
// cut at a slant leave a few parts in a million.
constexpr double kNoise = 1e-5;

// A triangle of the mesh with the point it is measured from: the tetrahedron
// they span, whose signed volumes sum to the solid's.
struct Tetrahedron {
  std::array<MbVector3D, 3> p;  // corners less the reference point
  double volume = 0.0;
};

template <typename Visit>
void ForEachTetrahedron(const MbMesh& mesh, const MbCartPoint3D& reference, Visit visit) {
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    Tetrahedron tet;
    for (int k = 0; k < 3; ++k) tet.p[k] = mesh.points[mesh.triangles[t + k]] - reference;
    tet.volume = (tet.p[0] * (tet.p[1] | tet.p[2])) / 6.0;
    visit(tet);
  }
}

// Eigenvalues (ascending) and unit eigenvectors (as columns) of a symmetric
// matrix, by Jacobi's turns.
std::pair<std::array<double, 3>, Matrix3> Eigen(Matrix3 a) {
  Matrix3 v{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    if (off <= 1e-15 * (std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]))) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < 3; ++k) {  // a = J^T a J
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  std::array<int, 3> order{0, 1, 2};
  std::sort(order.begin(), order.end(), [&](int i, int j) { return a[i][i] < a[j][j]; });
  std::array<double, 3> values{};
  Matrix3 vectors{};
  for (int i = 0; i < 3; ++i) {
    values[i] = a[order[i]][order[i]];
    for (int k = 0; k < 3; ++k) vectors[k][i] = v[k][order[i]];
  }
  return {values, vectors};
}

// The integral over the tetrahedron of the product of the linear forms
// x -> u_k . x (the corner at the origin is nought in each): with
// x = l1 p1 + l2 p2 + l3 p3, every product of the corners' values expands to
// terms l1^a l2^b l3^c, whose integral is 6V a! b! c! / (a + b + c + 3)!.
double ProductIntegral(const Tetrahedron& tet, const std::vector<MbVector3D>& forms) {
  const std::size_t n = forms.size();
  std::vector<std::array<double, 3>> values(n);
  for (std::size_t k = 0; k < n; ++k)
    for (int i = 0; i < 3; ++i) values[k][i] = forms[k] * tet.p[i];
  const auto factorial = [](int m) {
    double f = 1.0;
    for (int i = 2; i <= m; ++i) f *= i;
    return f;
  };
  double sum = 0.0;
  std::array<int, 3> counts{};
  // Every choice of a corner for each form, depth first.
  const auto expand = [&](const auto& self, std::size_t k, double product) -> void {
    if (k == n) {
      sum += product * factorial(counts[0]) * factorial(counts[1]) * factorial(counts[2]);
      return;
    }
    for (int i = 0; i < 3; ++i) {
      ++counts[i];
      self(self, k + 1, product * values[k][i]);
      --counts[i];
    }
  };
  expand(expand, 0, 1.0);
  return 6.0 * tet.volume * sum / factorial(static_cast<int>(n) + 3);
}

double MeshIntegral(const MbMesh& mesh, const MbCartPoint3D& centre, const std::vector<MbVector3D>& forms) {
  double sum = 0.0;
  ForEachTetrahedron(mesh, centre, [&](const Tetrahedron& tet) { sum += ProductIntegral(tet, forms); });
  return sum;
}

// The hand of a solid with an axis a whose moment stands apart and a plane
// across it in which every direction has the same second moment (a bar of
// square or round section, however its ends are cut). The plane's own axes
// are not fixed by the second moments, so a direction d in it is taken from
// the third: the pull of the solid's far parts along a, the integral of
// (a.x)^2 x in the plane, which turning a round keeps. With e = a x d, the
// integrals of (a.x)(d.x)^2(e.x) and then of (a.x)(d.x)(e.x) are kept by a
// turn and by taking -a for a (e turns with it) and change sign under a
// mirror: the first that is clear of the mesh's noise gives the hand.
// alongAxis and inPlane are the solid's radii of gyration along a and in
// the plane, the scale of what the mesh's noise may be.
int HandAboutAxis(const MbMesh& mesh, const MbCartPoint3D& centre, double volume, const MbVector3D& a,
                  double alongAxis, double inPlane) {
  const MbVector3D basis[3] = {MbVector3D(1, 0, 0), MbVector3D(0, 1, 0), MbVector3D(0, 0, 1)};
  MbVector3D pull(MeshIntegral(mesh, centre, {a, a, basis[0]}), MeshIntegral(mesh, centre, {a, a, basis[1]}),
                    MeshIntegral(mesh, centre, {a, a, basis[2]}));
  pull = pull - a * (pull * a);
  const double pullLength = std::sqrt(pull * pull);
  if (!(pullLength > kNoise * volume * alongAxis * alongAxis * inPlane)) return 0;
  const MbVector3D d = pull * (1.0 / pullLength);
  const MbVector3D e = a | d;
  const double fourth = MeshIntegral(mesh, centre, {a, d, d, e});
  if (std::fabs(fourth) > kNoise * volume * alongAxis * inPlane * inPlane * inPlane) return fourth > 0.0 ? 1 : -1;
  const double third = MeshIntegral(mesh, centre, {a, d, e});
  if (std::fabs(third) > kNoise * volume * alongAxis * inPlane * inPlane) return third > 0.0 ? 1 : -1;
  return 0;
}

// Whether an odd moment of the third order is clear of what the mesh makes
// of a solid that is its own mirror image, measured against the solid's
// spread along the same axes (its volume times the radii of gyration).
bool Clear(double moment, double scale) { return std::fabs(moment) > kNoise * scale; }

// +1 or -1 by the way the solid leans along frame[axis] (its skew, the
// first of the integrals of (a.x)^3, (a.x)(b.x)^2 and (a.x)(c.x)^2 clear of
// the noise, b and c the other axes); 0 where it leans neither way.
int LeanAlong(const MbMesh& mesh, const MbCartPoint3D& centre, double volume, const std::array<MbVector3D, 3>& frame,
              const std::array<double, 3>& spread, int axis) {
  const MbVector3D& a = frame[axis];
  for (int other : {axis, (axis + 1) % 3, (axis + 2) % 3}) {
    const MbVector3D& b = frame[other];
    const double lean = MeshIntegral(mesh, centre, {a, b, b});
    if (Clear(lean, volume * spread[axis] * spread[other] * spread[other])) return lean > 0.0 ? 1 : -1;
  }
  return 0;
}

}  // namespace

int SolidHand(const MbSolid& solid) {
  MbMesh mesh;
  if (!solid.CalculateMesh(MbStepData(ist_SpaceStep, kSag), mesh)) return 0;
  const MbCube box = solid.GetBoundingBox();
  const MbCartPoint3D middle((box.pmin.x + box.pmax.x) / 2, (box.pmin.y + box.pmax.y) / 2,
                             (box.pmin.z + box.pmax.z) / 2);
  // Volume and centre.
  double volume = 0.0;
  MbVector3D first(0, 0, 0);
  ForEachTetrahedron(mesh, middle, [&](const Tetrahedron& tet) {
    volume += tet.volume;
    first = first + (tet.p[0] + tet.p[1] + tet.p[2]) * (tet.volume / 4.0);
  });
  if (!(volume > 0.0)) return 0;
  const MbCartPoint3D centre = middle + first * (1.0 / volume);
  // Second moments about the centre: the integral of x x^T over a
  // tetrahedron with a corner at the origin is V/20 (sum p p^T + s s^T).
  Matrix3 second{};
  ForEachTetrahedron(mesh, centre, [&](const Tetrahedron& tet) {
    const MbVector3D s = tet.p[0] + tet.p[1] + tet.p[2];
    const double ps[4][3] = {{tet.p[0].x, tet.p[0].y, tet.p[0].z},
                             {tet.p[1].x, tet.p[1].y, tet.p[1].z},
                             {tet.p[2].x, tet.p[2].y, tet.p[2].z},
                             {s.x, s.y, s.z}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double sum = 0.0;
        for (const auto& p : ps) sum += p[i] * p[j];
        second[i][j] += tet.volume / 20.0 * sum;
      }
  });
  const auto [moments, axes] = Eigen(second);
  if (!(moments[0] > 0.0)) return 0;
  // Axes whose moments (nearly) agree are not fixed by the solid: where two
  // do, the third is; where all three do, nothing is.
  bool near[2];
  for (int i = 0; i < 2; ++i) near[i] = moments[i + 1] - moments[i] <= 1e-3 * moments[i + 1];
  if (near[0] && near[1]) return 0;
  if (near[0] || near[1]) {
    const int single = near[0] ? 2 : 0;
    const MbVector3D axis(axes[0][single], axes[1][single], axes[2][single]);
    return HandAboutAxis(mesh, centre, volume, axis, std::sqrt(moments[single] / volume),
                         std::sqrt(moments[1] / volume));
  }
  const MbVector3D e1(axes[0][0], axes[1][0], axes[2][0]);
  const MbVector3D e2(axes[0][1], axes[1][1], axes[2][1]);
  const MbVector3D e3 = e1 | e2;
  std::array<double, 3> spread{};
  for (int i = 0; i < 3; ++i) spread[i] = std::sqrt(moments[i] / volume);
  const double third = MeshIntegral(mesh, centre, {e1, e2, e3});
  if (Clear(third, volume * spread[0] * spread[1] * spread[2])) return third > 0.0 ? 1 : -1;
  // The third moment is nought for many a part that has a hand: a bolt hole
  // in a plane of two of the axes (a leg of an angle drilled on its
  // principal axis) adds nothing to it. Then each axis is turned the way
  // the solid leans along it, and the hand is whether the axes so turned
  // make a right-handed frame (e3 is e1 x e2). 0 when the solid leans
  // neither way along one of them: a plane of symmetry lies across it.
  const std::array<MbVector3D, 3> frame{e1, e2, e3};
  int hand = 1;
  for (int i = 0; i < 3 && hand != 0; ++i) hand *= LeanAlong(mesh, centre, volume, frame, spread, i);
  return hand;
}

}  // namespace mathFuncs

// What the kernel's operations leave in OpenCASCADE's shapes: the operands
// as they were, and results that hold the curves of their edges on planar
// faces. Read through the kernel's own access to a solid's shape.

#include "SolidAccess.h"

#include <gemkern/MbContour.h>
#include <gemkern/MbRegion.h>
#include <gemkern/PlaneCut.h>
#include <gemkern/SolidMaker.h>

#include <BRep_ListOfCurveRepresentation.hxx>
#include <BRep_TEdge.hxx>
#include <BRep_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using gemkern::detail::SolidAccess;

namespace {

// An I-section, 200 high and 100 wide, as a region.
MbRegion ISection() {
  const double x = 50, y = 100, w = 4, f = 90;
  const std::vector<MbCartPoint> points = {{-x, -y}, {x, -y}, {x, -f}, {w, -f}, {w, f},   {x, f},
                                           {x, y},   {-x, y}, {-x, f}, {-w, f}, {-w, -f}, {-x, -f}};
  SPtr<MbContour> contour(new MbContour);
  contour->InitByPoints(points, true);
  return MbRegion({contour}, true);
}

// What an operation could change in a shape it works on: the tolerances of
// its edges and vertices and the curves its edges hold.
struct ShapeState {
  std::vector<double> tolerances;
  std::vector<int> curves;

  explicit ShapeState(const TopoDS_Shape& shape) {
    TopTools_IndexedMapOfShape edges, vertices;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
      tolerances.push_back(BRep_Tool::Tolerance(edge));
      curves.push_back(static_cast<const BRep_TEdge*>(edge.TShape().get())->Curves().Extent());
    }
    for (int i = 1; i <= vertices.Extent(); ++i)
      tolerances.push_back(BRep_Tool::Tolerance(TopoDS::Vertex(vertices(i))));
  }

  bool operator==(const ShapeState& other) const { return tolerances == other.tolerances && curves == other.curves; }
};

// The edges of the shape's planar faces that hold no curve on the face.
int EdgesWithoutCurveOnPlane(const TopoDS_Shape& shape) {
  int missing = 0;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    const TopoDS_Face& face = TopoDS::Face(faces.Current());
    if (GeomAdaptor_Surface(BRep_Tool::Surface(face)).GetType() != GeomAbs_Plane)
      continue;
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
      double first = 0, last = 0;
      bool stored = false;
      BRep_Tool::CurveOnSurface(TopoDS::Edge(edges.Current()), face, first, last, &stored);
      missing += stored ? 0 : 1;
    }
  }
  return missing;
}

}  // namespace

// Equal members share one prism: on the world's axes as it was made, and
// placed elsewhere. An operation on one member works on its own copy of the
// prism and leaves the shared shape as it was for the others, while its
// result holds the curves of its edges on its planar faces.
TEST(OperandCopy, OperationsLeaveSharedPrismsAsTheyWereAndTheirResultsHoldTheirCurves) {
  const MbRegion region = ISection();
  const MbVector3D length(0, 0, 1000);
  const SPtr<MbSolid> atOrigin = ExtrudeSolid(MbPlacement3D(), region, length);
  const MbPlacement3D elsewhere(MbCartPoint3D(3000, 500, 0), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  const SPtr<MbSolid> placed = ExtrudeSolid(elsewhere, region, length);
  ASSERT_TRUE(atOrigin && placed);
  const TopoDS_Shape& shared = SolidAccess::Shape(*atOrigin);
  ASSERT_TRUE(shared.Location().IsIdentity());
  ASSERT_EQ(SolidAccess::Shape(*placed).TShape(), shared.TShape());  // one prism
  const ShapeState before(shared);

  // Drills through the web, a box across a flange's end and a slanted plane
  // across the member.
  const auto drillAt = [](double z) {
    return CylinderSolid(MbPlacement3D(MbCartPoint3D(-60, 0, z), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0)), 30, 120);
  };
  const SPtr<MbSolid> drill = drillAt(300), drillAgain = drillAt(450);
  const SPtr<MbSolid> cross = BoxSolid(MbPlacement3D(MbCartPoint3D(-200, 80, 900)), 400, 100, 400);
  const MbPlacement3D slant(MbCartPoint3D(0, 0, 600), MbVector3D(0.3, 0, 1), MbVector3D(1, 0, -0.3));
  ASSERT_TRUE(drill && drillAgain && cross);
  const struct {
    const char* name;
    std::function<SPtr<MbSolid>(const MbSolid&)> operation;
  } cases[] = {
      {"cut", [&](const MbSolid& member) { return BooleanSolid(member, *drill, MbeBooleanType::Cut); }},
      {"union", [&](const MbSolid& member) { return BooleanSolid(member, *cross, MbeBooleanType::Union); }},
      {"common", [&](const MbSolid& member) { return BooleanSolid(member, *cross, MbeBooleanType::Common); }},
      {"plane cut", [&](const MbSolid& member) { return CutSolidByPlane(member, slant, true); }},
      {"larger side", [&](const MbSolid& member) {
         bool positive = false;
         return CutSolidByPlaneLarger(member, slant, positive);
       }},
  };
  for (const auto& c : cases) {
    for (const SPtr<MbSolid>& member : {atOrigin, placed}) {
      SCOPED_TRACE(std::string(c.name) + (member == atOrigin ? " at the origin" : " placed"));
      const SPtr<MbSolid> result = c.operation(*member);
      ASSERT_TRUE(result);
      EXPECT_TRUE(ShapeState(shared) == before);
      EXPECT_EQ(EdgesWithoutCurveOnPlane(SolidAccess::Shape(*result)), 0);
      // The result is an operand as well: an operation on it leaves it as it was.
      const ShapeState resultBefore(SolidAccess::Shape(*result));
      ASSERT_TRUE(BooleanSolid(*result, *drillAgain, MbeBooleanType::Cut));
      EXPECT_TRUE(ShapeState(SolidAccess::Shape(*result)) == resultBefore);
    }
  }
}

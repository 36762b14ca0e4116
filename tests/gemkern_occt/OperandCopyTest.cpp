// What the kernel's operations leave in OpenCASCADE's shapes: the operands
// as they were, and results that hold the curves of their edges on planar
// faces. Read through the kernel's own access to a solid's shape.

#include "SolidAccess.h"

#include <gemkern/MbContour.h>
#include <gemkern/MbMesh.h>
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
#include <utility>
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

// A box of the sizes from the origin as a closed mesh of 12 triangles, turned outward.
MbMesh BoxMesh(double x, double y, double z) {
  MbMesh mesh;
  for (int i = 0; i < 8; ++i)
    mesh.points.emplace_back(i & 1 ? x : 0, i & 2 ? y : 0, i & 4 ? z : 0);
  mesh.triangles = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                    2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  return mesh;
}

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

// Operands shared with other solids: a prism placed for two equal members
// (one shape, each placed on its own) and a solid in the world's axes that
// holds no curves on its planes (a closed mesh's). An operation on either
// works on its own copy and leaves the shared shape as it was, while its
// result holds the curves of its edges on its planar faces; the result, an
// operand in turn, stays as it was too.
TEST(OperandCopy, OperationsLeaveSharedOperandsAsTheyWereAndTheirResultsHoldTheirCurves) {
  const MbRegion region = ISection();
  const MbVector3D length(0, 0, 1000);
  const SPtr<MbSolid> member = ExtrudeSolid(MbPlacement3D(), region, length);
  // Turned half about its axis: the same section in the same place, so that
  // the same tools reach it.
  const MbPlacement3D turned(MbCartPoint3D(), MbVector3D(0, 0, 1), MbVector3D(-1, 0, 0));
  const SPtr<MbSolid> equal = ExtrudeSolid(turned, region, length);
  const SPtr<MbSolid> block = MeshSolid(BoxMesh(100, 200, 1000));
  ASSERT_TRUE(member && equal && block);
  ASSERT_EQ(SolidAccess::Shape(*member).TShape(), SolidAccess::Shape(*equal).TShape());  // one prism
  ASSERT_TRUE(SolidAccess::Shape(*block).Location().IsIdentity());
  ASSERT_GT(EdgesWithoutCurveOnPlane(SolidAccess::Shape(*block)), 0);

  // Drills through the web, a box across a flange's end (cut from the solid
  // and the solid cut from it) and a slanted plane across the member.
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
      {"cut", [&](const MbSolid& solid) { return BooleanSolid(solid, *drill, MbeBooleanType::Cut); }},
      {"union", [&](const MbSolid& solid) { return BooleanSolid(solid, *cross, MbeBooleanType::Union); }},
      {"tool", [&](const MbSolid& solid) { return BooleanSolid(*cross, solid, MbeBooleanType::Cut); }},
      {"plane cut", [&](const MbSolid& solid) { return CutSolidByPlane(solid, slant, true); }},
      {"larger side", [&](const MbSolid& solid) {
         bool positive = false;
         return CutSolidByPlaneLarger(solid, slant, positive);
       }},
  };
  const ShapeState prismBefore(SolidAccess::Shape(*member)), blockBefore(SolidAccess::Shape(*block));
  for (const auto& c : cases) {
    for (const auto& [name, operand] : {std::pair("member", member), std::pair("equal member", equal),
                                        std::pair("block", block)}) {
      SCOPED_TRACE(std::string(c.name) + " of the " + name);
      const SPtr<MbSolid> result = c.operation(*operand);
      ASSERT_TRUE(result);
      EXPECT_TRUE(ShapeState(SolidAccess::Shape(*member)) == prismBefore);
      EXPECT_TRUE(ShapeState(SolidAccess::Shape(*block)) == blockBefore);
      EXPECT_EQ(EdgesWithoutCurveOnPlane(SolidAccess::Shape(*result)), 0);
      if (operand != member)
        continue;
      const ShapeState resultBefore(SolidAccess::Shape(*result));
      ASSERT_TRUE(BooleanSolid(*result, *drillAgain, MbeBooleanType::Cut));
      EXPECT_TRUE(ShapeState(SolidAccess::Shape(*result)) == resultBefore);
    }
  }
}

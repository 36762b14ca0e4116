// A cut of many through holes and openings made without the general boolean,
// and of groups of tools (countersunk, counterbored, overlapping holes) each
// cut by a boolean of its own on a slab of the solid: the same solid as the
// boolean's (valid, the same volume and faces), and every tool that lies
// otherwise (past an edge, across more than a slab) left to the boolean.

#include "SolidAccess.h"
#include "SolidCheck.h"
#include "ThroughHoles.h"

#include <gemkern/PlaneCut.h>
#include <gemkern/SolidMaker.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <gemkern/MbPlacement3D.h>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Circ.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using gemkern::detail::SolidAccess;

namespace {

// A tool of radius r along the direction through (x, y, 0), from z = -1 to
// z = top + 1 measured along the direction.
TopoDS_Shape Tool(double x, double y, double r, double top = 10, gp_Dir direction = gp::DZ()) {
  const gp_Pnt start = gp_Pnt(x, y, 0).Translated(gp_Vec(direction) * -1.0);
  return BRepPrimAPI_MakeCylinder(gp_Ax2(start, direction), r, top + 2).Shape();
}

// A rectangular cut-out w x h at (x, y), from z = -1 to 11.
TopoDS_Shape CutOut(double x, double y, double w, double h) {
  return BRepPrimAPI_MakeBox(gp_Pnt(x, y, -1), w, h, 12).Shape();
}

// A round opening of radius r at (x, y), its outline two half circles.
TopoDS_Shape HalfArcs(double x, double y, double r) {
  const gp_Ax2 axis(gp_Pnt(x, y, -1), gp::DZ());
  const gp_Circ circle(axis, r);
  const gp_Pnt a(x + r, y, -1), b(x - r, y, -1);
  BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(circle, a, b).Edge(), BRepBuilderAPI_MakeEdge(circle, b, a).Edge());
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(wire.Wire()).Face(), gp_Vec(0, 0, 12)).Shape();
}

// A countersink at (x, y): a cone from radius r at the depth below the face
// at z = face, widening outwards (up for `up`) at the angle to the axis (in
// degrees), a millimetre past the face.
TopoDS_Shape Sink(double x, double y, double r, double depth, double angle = 45, double face = 10, bool up = true) {
  const double height = depth + 1;
  const gp_Ax2 axis(gp_Pnt(x, y, up ? face - depth : face + depth), up ? gp::DZ() : -gp::DZ());
  return BRepPrimAPI_MakeCone(axis, r, r + height * std::tan(angle * M_PI / 180), height).Shape();
}

// A hole of radius r at (x, y) through the plate, countersunk 2 deep on the
// top face (and on the bottom one).
std::vector<TopoDS_Shape> Countersunk(double x, double y, double r = 5, bool bothSides = false) {
  std::vector<TopoDS_Shape> tools{Tool(x, y, r), Sink(x, y, r, 2)};
  if (bothSides)
    tools.push_back(Sink(x, y, r, 2, 45, 0, false));
  return tools;
}

// The grid's holes, each countersunk.
std::vector<TopoDS_Shape> CountersunkGrid(bool bothSides = false) {
  std::vector<TopoDS_Shape> tools;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 6; ++j)
      for (const TopoDS_Shape& tool : Countersunk(50 + 40 * i, 50 + 40 * j, 5, bothSides))
        tools.push_back(tool);
  return tools;
}

TopoDS_Shape Plate(double thickness = 10) { return BRepPrimAPI_MakeBox(1000, 600, thickness).Shape(); }

// A grid of 60 holes of radius 5, 40 apart, in x 50..410, y 50..250.
std::vector<TopoDS_Shape> Grid(double top = 10, gp_Dir direction = gp::DZ()) {
  std::vector<TopoDS_Shape> tools;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 6; ++j)
      tools.push_back(Tool(50 + 40 * i, 50 + 40 * j, 5, top, direction));
  return tools;
}

TopoDS_Shape Cut(const TopoDS_Shape& solid, const TopoDS_Shape& tool) {
  return BRepAlgoAPI_Cut(solid, tool).Shape();
}

double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

int Faces(const TopoDS_Shape& shape) {
  int count = 0;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    ++count;
  return count;
}

struct HolesCase {
  const char* name;
  std::function<TopoDS_Shape()> solid;
  std::function<std::vector<TopoDS_Shape>()> tools;  // the grid's and more
  int left;                                          // to the boolean; kNone: nothing made directly
  // The tools whose plain boolean the cut must equal, where not the tools.
  std::function<std::vector<TopoDS_Shape>()> reference = nullptr;
};

constexpr int kNone = -1;

class ThroughHoles : public ::testing::TestWithParam<HolesCase> {};

TEST_P(ThroughHoles, SameSolidAsTheBoolean) {
  const HolesCase& c = GetParam();
  const TopoDS_Shape solid = c.solid();
  const std::vector<TopoDS_Shape> tools = c.tools();
  TopTools_ListOfShape list;
  std::vector<SPtr<MbSolid>> solids;
  for (const TopoDS_Shape& tool : tools) {
    list.Append(tool);
    solids.push_back(SolidAccess::Make(tool));
  }

  const auto direct = gemkern::detail::CutThroughHoles(solid, list);
  if (c.left == kNone) {
    EXPECT_FALSE(direct);
  } else {
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->rest.Extent(), c.left);
  }

  BRepAlgoAPI_Cut reference;
  TopTools_ListOfShape arguments, referenceTools;
  arguments.Append(solid);
  for (const TopoDS_Shape& tool : c.reference ? c.reference() : tools)
    referenceTools.Append(tool);
  reference.SetArguments(arguments);
  reference.SetTools(referenceTools);
  reference.Build();
  ASSERT_TRUE(reference.IsDone());

  std::string error;
  const SPtr<MbSolid> made = BooleanSolid(*SolidAccess::Make(solid), solids, MbeBooleanType::Cut, &error);
  ASSERT_TRUE(made) << error;
  const TopoDS_Shape& shape = SolidAccess::Shape(*made);
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_NEAR(Volume(shape), Volume(reference.Shape()), 1e-9 * Volume(solid));
  EXPECT_NEAR(made->CalculateMassProperties().volume, Volume(reference.Shape()), 1e-9 * Volume(solid));
  EXPECT_EQ(Faces(shape), Faces(reference.Shape()));
}

std::vector<TopoDS_Shape> GridAnd(std::vector<TopoDS_Shape> more, double top = 10) {
  std::vector<TopoDS_Shape> tools = Grid(top);
  tools.insert(tools.end(), more.begin(), more.end());
  return tools;
}

std::vector<TopoDS_Shape> Joined(std::initializer_list<std::vector<TopoDS_Shape>> lists) {
  std::vector<TopoDS_Shape> tools;
  for (const std::vector<TopoDS_Shape>& list : lists)
    tools.insert(tools.end(), list.begin(), list.end());
  return tools;
}

// A cylinder of radius r at (x, y) from z0 to z1.
TopoDS_Shape Between(double x, double y, double r, double z0, double z1) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z0), gp::DZ()), r, z1 - z0).Shape();
}

gp_Trsf Turn() {
  gp_Trsf turn;
  turn.SetRotation(gp_Ax1(gp_Pnt(10, 20, 30), gp_Dir(1, 2, 3)), 0.7);
  return turn;
}

// The plate and its tools placed by one location (as equal members share a
// solid placed each in its own place).
std::vector<TopoDS_Shape> Placed(std::vector<TopoDS_Shape> tools) {
  for (TopoDS_Shape& tool : tools)
    tool = tool.Moved(TopLoc_Location(Turn()));
  return tools;
}

// The shape mirrored in the plane x = 500 (as MbSolid::Transform mirrors a
// solid): its planes left-handed, its faces turned to stay outward.
TopoDS_Shape Mirrored(const TopoDS_Shape& shape) {
  gp_Trsf mirror;
  mirror.SetMirror(gp_Ax2(gp_Pnt(500, 0, 0), gp::DX()));
  return BRepBuilderAPI_Transform(shape, mirror, true).Shape();
}

std::vector<TopoDS_Shape> Mirrored(std::vector<TopoDS_Shape> tools) {
  for (TopoDS_Shape& tool : tools)
    tool = Mirrored(tool);
  return tools;
}

// The plate with a void within it from z = 3 to 7 over most of it, and 60
// tools from z = 2 to 9 across it: each ends within the plate, no opening.
// The plate with a line from (600, 300) to (800, 300) imprinted on its top
// face: an edge of the face that bounds no other.
TopoDS_Shape Imprinted() {
  BRepAlgoAPI_Splitter splitter;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(Plate());
  tools.Append(BRepBuilderAPI_MakeEdge(gp_Pnt(600, 300, 10), gp_Pnt(800, 300, 10)).Edge());
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.Build();
  return TopExp_Explorer(splitter.Shape(), TopAbs_SOLID).Current();
}

TopoDS_Shape Hollow() { return Cut(Plate(), BRepPrimAPI_MakeBox(gp_Pnt(20, 20, 3), gp_Pnt(980, 580, 7)).Shape()); }

std::vector<TopoDS_Shape> AcrossTheVoid() {
  std::vector<TopoDS_Shape> tools;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 6; ++j)
      tools.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(50 + 40 * i, 50 + 40 * j, 2), gp::DZ()), 5, 7).Shape());
  return tools;
}

// A 5 x 5 grid of holes of radius 3, 50 apart, centred on the plate's
// corner (1000, 600): halves on its edges x = 1000 and y = 600, a quarter
// at the corner; each leaning by `lean` (rad) in x and in y, or square to
// the plate, its axis meeting the plane z = `through` at the grid's point.
// A hole from z = -1 to 11 measured along the direction, its axis
// meeting the plane z = `through` at (x, y).
TopoDS_Shape Leaning(double x, double y, double r, const gp_Dir& d, double through = 5) {
  return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, through).Translated(gp_Vec(d) * (-1 - through)), d), r, 12).Shape();
}

std::vector<TopoDS_Shape> OnTheEdges(double lean = 0, double through = 5) {
  std::vector<TopoDS_Shape> tools;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      tools.push_back(Leaning(800 + 50 * i, 400 + 50 * j, 3, gp_Dir(lean, lean, 1), through));
  return tools;
}

// The same countersunk on both sides (the countersinks leaning with the
// holes), beside the grid.
std::vector<TopoDS_Shape> CountersunkOnTheEdges(double lean = 0) {
  std::vector<TopoDS_Shape> tools = Grid();
  const gp_Dir d(lean, lean, 1);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      const gp_Pnt at(800 + 50 * i, 400 + 50 * j, 5);
      const auto sink = [&](double face, const gp_Dir& up) {
        const gp_Pnt foot = at.Translated(gp_Vec(d) * (face - 5 - (up.Z() > 0 ? 2 : -2)));
        return BRepPrimAPI_MakeCone(gp_Ax2(foot, up), 3, 6, 3).Shape();
      };
      tools.push_back(Leaning(at.X(), at.Y(), 3, d));
      tools.push_back(sink(10, d));
      tools.push_back(sink(0, d.Reversed()));
    }
  return tools;
}

// 60 holes of radius 5 in a row, 8 apart: each meets the next.
std::vector<TopoDS_Shape> Slot() {
  std::vector<TopoDS_Shape> tools;
  for (int i = 0; i < 60; ++i)
    tools.push_back(Tool(50 + 8 * i, 300, 5));
  return tools;
}

// A 3 x 3 cluster of holes of radius 5, 8 apart: the four islands between
// them fall out of the plate.
std::vector<TopoDS_Shape> Cluster() {
  std::vector<TopoDS_Shape> tools;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      tools.push_back(Tool(700 + 8 * i, 450 + 8 * j, 5));
  return tools;
}

// A plate `length` long whose top rises by `rise` along it: square to the
// tools within the parallel test, not exactly.
TopoDS_Shape TiltedTop(double length, double rise) {
  BRepBuilderAPI_MakePolygon side(gp_Pnt(0, 0, 0), gp_Pnt(length, 0, 0), gp_Pnt(length, 0, 10 + rise), gp_Pnt(0, 0, 10),
                                  true);
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(side.Wire(), true).Face(), gp_Vec(0, 600, 0)).Shape();
}

// The shape with its edges and vertices (and its faces, with `faces`) of
// the tolerance, as an import or an earlier operation may leave them.
TopoDS_Shape WithTolerance(const TopoDS_Shape& shape, double tolerance, bool faces = false) {
  BRep_Builder builder;
  for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next())
    builder.UpdateEdge(TopoDS::Edge(e.Current()), tolerance);
  for (TopExp_Explorer v(shape, TopAbs_VERTEX); v.More(); v.Next())
    builder.UpdateVertex(TopoDS::Vertex(v.Current()), tolerance);
  for (TopExp_Explorer f(shape, TopAbs_FACE); f.More() && faces; f.Next())
    builder.UpdateFace(TopoDS::Face(f.Current()), tolerance);
  return shape;
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ThroughHoles,
    ::testing::Values(
        HolesCase{"AllThrough", [] { return Plate(); }, [] { return Grid(); }, 0},
        HolesCase{"PastTheEdge", [] { return Plate(); }, [] { return GridAnd({Tool(998, 300, 5)}); }, 1},
        HolesCase{"Overlapping", [] { return Plate(); },
                  [] { return GridAnd({Tool(600, 500, 5), Tool(606, 500, 5)}); }, 0},
        HolesCase{"TouchingAGridHole", [] { return Plate(); }, [] { return GridAnd({Tool(59.9995, 50, 5)}); }, 0},
        HolesCase{"Blind", [] { return Plate(); },
                  [] { return GridAnd({BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(700, 300, -1), gp::DZ()), 5, 6).Shape()}); },
                  0},
        HolesCase{"Inclined", [] { return Plate(); },
                  [] { return GridAnd({Tool(800, 300, 5, 10, gp_Dir(0.3, 0, 1))}); }, 0},
        HolesCase{"WithinAnOlderHole", [] { return Cut(Plate(), Tool(700, 450, 50)); },
                  [] { return GridAnd({Tool(700, 450, 5), Tool(745, 450, 5)}); }, 2},
        HolesCase{"ThroughTwoWalls",
                  [] { return Cut(Plate(30), BRepPrimAPI_MakeBox(gp_Pnt(-1, 300, 10), 1002, 301, 10).Shape()); },
                  [] { return GridAnd({Tool(700, 450, 5, 30)}, 30); }, 1},
        HolesCase{"CutOutsAndHalfArcs", [] { return Plate(); },
                  [] {
                    return GridAnd({CutOut(600, 100, 80, 40), CutOut(700, 100, 40, 80), HalfArcs(600, 300, 30),
                                    HalfArcs(700, 300, 7.5), CutOut(900, 500, 100, 20)});
                  },
                  1},
        HolesCase{"CutOutsCrossing", [] { return Plate(); },
                  [] { return GridAnd({CutOut(600, 100, 80, 40), CutOut(670, 130, 40, 80), HalfArcs(640, 300, 30),
                                       HalfArcs(640, 300, 10)}); },
                  0},
        HolesCase{"Placed", [] { return Plate().Moved(TopLoc_Location(Turn())); }, [] { return Placed(Grid()); }, 0},
        // Mirrored: the faces' outward normals against their planes' frames.
        HolesCase{"Mirrored", [] { return Mirrored(Plate()); }, [] { return Mirrored(Grid()); }, 0},
        HolesCase{"AcrossAVoid", [] { return Hollow(); }, [] { return AcrossTheVoid(); }, kNone},
        HolesCase{"MirroredAcrossAVoid", [] { return Mirrored(Hollow()); }, [] { return AcrossTheVoid(); }, kNone},
        // A hole across a line imprinted on the top face.
        HolesCase{"AcrossAnImprint", [] { return Imprinted(); }, [] { return GridAnd({Tool(700, 300, 5)}); }, kNone},
        // Square within the parallel test, 9 m from the plane's origin: the
        // top tilted, the tools tilted; a cut-out too wide for the top's tilt.
        HolesCase{"TopTilted", [] { return TiltedTop(10000, 9e-6); }, [] { return GridAnd({Tool(9000, 300, 5)}); }, 0},
        HolesCase{"ToolsTilted", [] { return BRepPrimAPI_MakeBox(10000, 600, 10).Shape(); },
                  [] {
                    const gp_Dir tilt(5e-10, 0, 1);
                    std::vector<TopoDS_Shape> tools = Grid(10, tilt);
                    tools.push_back(Tool(9000, 300, 5, 10, tilt));
                    return tools;
                  },
                  0},
        HolesCase{"WideOnATiltedTop", [] { return TiltedTop(1000, 9e-7); },
                  [] { return GridAnd({CutOut(500, 100, 400, 400)}); }, 1},
        // Within the tolerance of the plate's edges, vertices or faces, beyond
        // the gap.
        HolesCase{"WithinTheEdgesTolerance", [] { return WithTolerance(Plate(), 0.01); },
                  [] { return GridAnd({Tool(1000 - 5 - 0.005, 300, 5)}); }, 1},
        HolesCase{"WithinAVertexTolerance", [] { return WithTolerance(Plate(), 0.01); },
                  [] { return GridAnd({Tool(1000 - 5 - 0.005, 600 - 5 - 0.005, 5)}); }, 1},
        HolesCase{"EndWithinTheFacesTolerance", [] { return WithTolerance(Plate(), 0.01, true); },
                  [] {
                    return GridAnd({BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(700, 300, -0.005), gp::DZ()), 5, 11).Shape()});
                  },
                  1},
        // A hole and its countersinks are cut together on a slab of the plate.
        HolesCase{"Countersunk", [] { return Plate(); }, [] { return CountersunkGrid(); }, 0},
        HolesCase{"CountersunkBothSides", [] { return Plate(); }, [] { return CountersunkGrid(true); }, 0},
        HolesCase{"CountersunkPlaced", [] { return Plate().Moved(TopLoc_Location(Turn())); },
                  [] { return Placed(CountersunkGrid()); }, 0},
        HolesCase{"CountersinksOverlapping", [] { return Plate(); },
                  [] { return GridAnd(Joined({Countersunk(600, 500), Countersunk(612, 500, 5, true)})); }, 0},
        HolesCase{"CountersinksTouching", [] { return Plate(); },
                  [] { return GridAnd(Joined({Countersunk(600, 500), Countersunk(614, 500)})); }, 0},
        HolesCase{"CountersinkPastTheEdge", [] { return Plate(); }, [] { return GridAnd(Countersunk(994, 300)); }, 2},
        HolesCase{"CountersinkWithinAnOlderHole", [] { return Cut(Plate(), Tool(700, 450, 50)); },
                  [] { return GridAnd(Joined({Countersunk(700, 450), Countersunk(745, 450)})); }, 4},
        HolesCase{"CountersunkOneDeeper", [] { return Plate(); },
                  [] { return Joined({CountersunkGrid(), {Tool(700, 300, 5), Sink(700, 300, 5, 3)}}); }, 0},
        HolesCase{"CountersinkAlone", [] { return Plate(); }, [] { return GridAnd({Sink(700, 300, 5, 2)}); }, 0},
        HolesCase{"BlindCountersunk", [] { return Plate(); },
                  [] { return GridAnd({Between(700, 300, 5, 4, 11), Sink(700, 300, 5, 2)}); }, 0},
        HolesCase{"Counterbored", [] { return Plate(); },
                  [] { return GridAnd({Tool(700, 300, 5), Between(700, 300, 9, 6, 11), Tool(800, 300, 5),
                                       Between(800, 300, 9, -1, 3)}); },
                  0},
        // Tools that all but lie in a plane of the plate (holes centred on
        // its edges, leaning) are turned to lie in it: the plate as the
        // holes square to it make it.
        HolesCase{"LeaningOnTheEdges", [] { return Plate(); }, [] { return OnTheEdges(1e-7); }, kNone,
                  [] { return OnTheEdges(); }},
        HolesCase{"LeaningLessFromTheBottom", [] { return Plate(); }, [] { return OnTheEdges(7e-8, 0); }, kNone,
                  [] { return OnTheEdges(); }},
        HolesCase{"LeaningMoreOnTheEdges", [] { return Plate(); }, [] { return OnTheEdges(3e-6); }, kNone,
                  [] { return OnTheEdges(); }},
        HolesCase{"CountersunkLeaningOnTheEdges", [] { return Plate(); }, [] { return CountersunkOnTheEdges(1e-7); },
                  27, [] { return CountersunkOnTheEdges(); }},
        // Most of the tools in one group, and a group whose islands fall out
        // of the plate: left to the boolean of the whole.
        HolesCase{"MostMeetingOneAnother", [] { return Plate(); }, [] { return Slot(); }, kNone},
        HolesCase{"IslandsCutFree", [] { return Plate(); }, [] { return GridAnd(Cluster()); }, kNone}),
    [](const ::testing::TestParamInfo<HolesCase>& info) { return info.param.name; });

// A solid whose openings were made so is cut again as the solid before
// them by them and the new tools: the same solid as one boolean of all.
TEST(ThroughHolesAgain, ACutAfterTheOpenings) {
  std::vector<SPtr<MbSolid>> grid;
  for (const TopoDS_Shape& tool : Grid())
    grid.push_back(SolidAccess::Make(tool));
  std::string error;
  const SPtr<MbSolid> drilled = BooleanSolid(*SolidAccess::Make(Plate()), grid, MbeBooleanType::Cut, &error);
  ASSERT_TRUE(drilled) << error;
  // Across the edge, apart from the openings, around one of them.
  for (const TopoDS_Shape& more : {Tool(998, 300, 5), Tool(700, 300, 5), Tool(50, 50, 8)}) {
    const SPtr<MbSolid> cut = BooleanSolid(*drilled, *SolidAccess::Make(more), MbeBooleanType::Cut, &error);
    ASSERT_TRUE(cut) << error;
    BRepAlgoAPI_Cut reference;
    TopTools_ListOfShape arguments;
    arguments.Append(Plate());
    reference.SetArguments(arguments);
    TopTools_ListOfShape tools;
    for (const TopoDS_Shape& t : Grid())
      tools.Append(t);
    tools.Append(more);
    reference.SetTools(tools);
    reference.Build();
    EXPECT_NEAR(Volume(SolidAccess::Shape(*cut)), Volume(reference.Shape()), 1e-6);
    EXPECT_EQ(Faces(SolidAccess::Shape(*cut)), Faces(reference.Shape()));
    EXPECT_TRUE(BRepCheck_Analyzer(SolidAccess::Shape(*cut)).IsValid());
  }
}

// A chamfer's tool along the plate's edge at y = 0 on its top: the corner
// cut off the legs long, from x = -1 to 1001.
TopoDS_Shape ChamferTool(double legs) {
  BRepBuilderAPI_MakePolygon triangle(gp_Pnt(-1, -1, 9 - legs), gp_Pnt(-1, legs + 1, 11), gp_Pnt(-1, -1, 11), true);
  return BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(triangle.Wire()).Face(), gp_Vec(1002, 0, 0)).Shape();
}

// An operation on the drilled plate, and the same on the plate drilled by
// one boolean.
struct AfterCase {
  const char* name;
  std::function<std::vector<TopoDS_Shape>()> tools;
  std::function<SPtr<MbSolid>(const MbSolid&, std::string&)> operation;
};

class AfterTheOpenings : public ::testing::TestWithParam<AfterCase> {};

// Later operations on a solid whose openings were made so give the solid
// the same operation gives on the plate drilled by one boolean.
TEST_P(AfterTheOpenings, SameSolidAsOnTheBooleans) {
  const AfterCase& c = GetParam();
  std::vector<SPtr<MbSolid>> tools;
  TopTools_ListOfShape list;
  for (const TopoDS_Shape& tool : c.tools()) {
    tools.push_back(SolidAccess::Make(tool));
    list.Append(tool);
  }
  std::string error;
  const SPtr<MbSolid> drilled = BooleanSolid(*SolidAccess::Make(Plate()), tools, MbeBooleanType::Cut, &error);
  ASSERT_TRUE(drilled) << error;
  BRepAlgoAPI_Cut reference;
  TopTools_ListOfShape arguments;
  arguments.Append(Plate());
  reference.SetArguments(arguments);
  reference.SetTools(list);
  reference.Build();
  ASSERT_TRUE(reference.IsDone());
  const SPtr<MbSolid> made = c.operation(*drilled, error);
  ASSERT_TRUE(made) << error;
  const SPtr<MbSolid> expected = c.operation(*SolidAccess::Make(reference.Shape()), error);
  ASSERT_TRUE(expected) << error;
  const TopoDS_Shape& shape = SolidAccess::Shape(*made);
  EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
  EXPECT_NEAR(Volume(shape), Volume(SolidAccess::Shape(*expected)), 1e-9 * Volume(Plate()));
  EXPECT_EQ(Faces(shape), Faces(SolidAccess::Shape(*expected)));
}

std::function<SPtr<MbSolid>(const MbSolid&, std::string&)> PlaneCut(gp_Pnt origin, gp_Dir normal, bool positive) {
  return [=](const MbSolid& solid, std::string& error) {
    MbPlacement3D plane;
    plane.Init(MbCartPoint3D(origin.X(), origin.Y(), origin.Z()), MbVector3D(normal.X(), normal.Y(), normal.Z()));
    return CutSolidByPlane(solid, plane, positive, &error);
  };
}

std::function<SPtr<MbSolid>(const MbSolid&, std::string&)> LargerSide(gp_Pnt origin, gp_Dir normal) {
  return [=](const MbSolid& solid, std::string& error) {
    MbPlacement3D plane;
    plane.Init(MbCartPoint3D(origin.X(), origin.Y(), origin.Z()), MbVector3D(normal.X(), normal.Y(), normal.Z()));
    bool positive = true;
    return CutSolidByPlaneLarger(solid, plane, positive, &error);
  };
}

std::function<SPtr<MbSolid>(const MbSolid&, std::string&)> Chamfer(double legs) {
  return [=](const MbSolid& solid, std::string& error) {
    return BooleanSolid(solid, *SolidAccess::Make(ChamferTool(legs)), MbeBooleanType::Cut, &error);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Operations, AfterTheOpenings,
    ::testing::Values(
        AfterCase{"PlaneThroughARow", [] { return Grid(); }, PlaneCut({0, 50, 0}, gp::DY(), true)},
        AfterCase{"PlaneClearOfTheHoles", [] { return Grid(); }, PlaneCut({500, 0, 0}, gp::DX(), false)},
        AfterCase{"PlaneKeepingNoHole", [] { return Grid(); }, PlaneCut({500, 0, 0}, gp::DX(), true)},
        AfterCase{"PlaneAcrossHoles", [] { return Grid(); }, PlaneCut({200, 150, 0}, gp_Dir(1, 1, 0.2), false)},
        AfterCase{"LargerSideThroughARow", [] { return Grid(); }, LargerSide({0, 250, 0}, gp::DY())},
        AfterCase{"LargerSideBehindThePlane", [] { return Grid(); }, LargerSide({700, 0, 0}, gp::DX())},
        AfterCase{"PlaneThroughCountersunkHoles", [] { return CountersunkGrid(true); },
                  PlaneCut({0, 50, 0}, gp::DY(), true)},
        AfterCase{"PlaneThroughCountersinks", [] { return CountersunkGrid(); }, PlaneCut({0, 0, 9}, gp::DZ(), false)},
        AfterCase{"ChamferClearOfTheHoles", [] { return Grid(); }, Chamfer(20)},
        AfterCase{"ChamferThroughARow", [] { return Grid(); }, Chamfer(50)},
        AfterCase{"ChamferThroughCountersinks", [] { return CountersunkGrid(true); }, Chamfer(46)}),
    [](const ::testing::TestParamInfo<AfterCase>& info) { return info.param.name; });

// What of a solid lies within a plate whose openings were made so (placed
// or not) is what lies within the plate before them less the openings:
// the same solid as the boolean of the drilled plate gives.
TEST(ThroughHolesAgain, WhatLiesWithin) {
  std::vector<SPtr<MbSolid>> grid;
  TopTools_ListOfShape tools;
  for (const TopoDS_Shape& tool : Grid()) {
    grid.push_back(SolidAccess::Make(tool));
    tools.Append(tool);
  }
  std::string error;
  const SPtr<MbSolid> drilled = BooleanSolid(*SolidAccess::Make(Plate()), grid, MbeBooleanType::Cut, &error);
  ASSERT_TRUE(drilled) << error;
  const SPtr<MbSolid> placed = PlacedSolid(*drilled, MbPlacement3D(MbCartPoint3D(0, 0, 5)), &error);
  ASSERT_TRUE(placed) << error;
  // A slab over a corner of the grid and past the plate's edge, and one
  // beside the holes.
  for (const TopoDS_Shape& slab : {BRepPrimAPI_MakeBox(gp_Pnt(-50, -50, 2), 175, 140, 20).Shape(),
                                   BRepPrimAPI_MakeBox(gp_Pnt(600, 300, 2), 100, 100, 20).Shape()}) {
    const SPtr<MbSolid> within = BooleanSolid(*SolidAccess::Make(slab), *placed, MbeBooleanType::Common, &error);
    ASSERT_TRUE(within) << error;
    TopTools_ListOfShape arguments;
    arguments.Append(Plate());
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(arguments);
    cut.SetTools(tools);
    cut.Build();
    gp_Trsf lift;
    lift.SetTranslation(gp_Vec(0, 0, 5));
    const TopoDS_Shape moved = cut.Shape().Moved(TopLoc_Location(lift));
    const double expected = Volume(BRepAlgoAPI_Common(slab, moved).Shape());
    EXPECT_NEAR(Volume(SolidAccess::Shape(*within)), expected, 1e-6);
    EXPECT_TRUE(BRepCheck_Analyzer(SolidAccess::Shape(*within)).IsValid());
  }
}

// A few holes are left to the boolean whole: it is quick for them.
TEST(ThroughHolesFew, LeftToTheBoolean) {
  TopTools_ListOfShape tools;
  for (int i = 0; i < 10; ++i)
    tools.Append(Tool(50 + 40 * i, 50, 5));
  EXPECT_FALSE(gemkern::detail::CutThroughHoles(Plate(), tools));
}

} // namespace

namespace {

// The plate's top face with a round hole of radius 4 at each of 100 points
// 20 apart, and one more wire: the check of its holes a group at a time
// finds what the whole analysis finds.
struct FaceCase {
  const char* name;
  std::function<TopoDS_Wire()> more;  // none when null
  bool valid;
};

TopoDS_Wire Circle(double x, double y, double r, bool hole = true) {
  const gp_Circ circle(gp_Ax2(gp_Pnt(x, y, 10), gp::DZ()), r);
  TopoDS_Wire wire = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
  return hole ? TopoDS::Wire(wire.Reversed()) : wire;
}

// The top face of one plate.
const TopoDS_Face& PlateTop() {
  static const TopoDS_Face top = [] {
    for (TopExp_Explorer f(Plate(), TopAbs_FACE); f.More(); f.Next()) {
      GProp_GProps props;
      BRepGProp::SurfaceProperties(f.Current(), props);
      if (std::fabs(props.CentreOfMass().Z() - 10) < 1e-9)
        return TopoDS::Face(f.Current());
    }
    return TopoDS_Face();
  }();
  return top;
}

TopoDS_Face TopWithHoles(const std::function<TopoDS_Wire()>& more) {
  const TopoDS_Face& top = PlateTop();
  TopoDS_Face made = TopoDS::Face(top.EmptyCopied());
  BRep_Builder builder;
  for (TopoDS_Iterator w(top); w.More(); w.Next())
    builder.Add(made, w.Value());
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      builder.Add(made, Circle(20 + 20 * i, 20 + 20 * j, 4));
  if (more)
    builder.Add(made, more());
  return made;
}

class ManyWires : public ::testing::TestWithParam<FaceCase> {};

TEST_P(ManyWires, CheckedAsWhole) {
  const TopoDS_Face face = TopWithHoles(GetParam().more);
  EXPECT_EQ(BRepCheck_Analyzer(face).IsValid(), GetParam().valid);
  EXPECT_EQ(gemkern::detail::ShapeIsValid(face), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, ManyWires,
    ::testing::Values(FaceCase{"Holes", nullptr, true}, FaceCase{"OneMoreApart", [] { return Circle(500, 500, 4); }, true},
                      FaceCase{"CrossingAnother", [] { return Circle(26, 20, 4); }, false},
                      FaceCase{"WithinAnother", [] { return Circle(20, 20, 2); }, false},
                      FaceCase{"HoldingOthers", [] { return Circle(50, 50, 35); }, false},
                      FaceCase{"PastTheOutline", [] { return Circle(1000, 300, 10); }, false},
                      FaceCase{"TurnedTheWrongWay", [] { return Circle(700, 300, 10, false); }, false},
                      FaceCase{"OuterWireTwice", [] { return BRepTools::OuterWire(PlateTop()); }, false}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return info.param.name; });

// A solid whose faces hold many holes is checked whole too: its shells
// closed, its faces' holes each bounded by the walls of its hole.
TEST(ManyWiresSolid, ValidAsTheWholeAnalysisFindsIt) {
  TopTools_ListOfShape tools;
  for (const TopoDS_Shape& tool : Grid())
    tools.Append(tool);
  for (int i = 0; i < 10; ++i)
    tools.Append(Tool(600 + 30 * i, 400, 5));
  const auto cut = gemkern::detail::CutThroughHoles(Plate(), tools);
  ASSERT_TRUE(cut);
  EXPECT_TRUE(gemkern::detail::ShapeIsValid(cut->shape));
  EXPECT_TRUE(BRepCheck_Analyzer(cut->shape).IsValid());
}

} // namespace

// The IFC geometry helpers, curve importers and section importer on small
// entities made here: the cases where a wrong reading would give a wrong
// placement, a wrong outline or no section at all.
#include <gtest/gtest.h>

#include <cmath>

#include <ifcpp/IFC4/include/IfcArbitraryClosedProfileDef.h>
#include <ifcpp/IFC4/include/IfcArbitraryProfileDefWithVoids.h>
#include <ifcpp/IFC4/include/IfcAxis2Placement2D.h>
#include <ifcpp/IFC4/include/IfcBoolean.h>
#include <ifcpp/IFC4/include/IfcCartesianPoint.h>
#include <ifcpp/IFC4/include/IfcCartesianPointList2D.h>
#include <ifcpp/IFC4/include/IfcCartesianTransformationOperator2D.h>
#include <ifcpp/IFC4/include/IfcCartesianTransformationOperator3D.h>
#include <ifcpp/IFC4/include/IfcCircle.h>
#include <ifcpp/IFC4/include/IfcCircleHollowProfileDef.h>
#include <ifcpp/IFC4/include/IfcCompositeCurve.h>
#include <ifcpp/IFC4/include/IfcCompositeCurveSegment.h>
#include <ifcpp/IFC4/include/IfcDirection.h>
#include <ifcpp/IFC4/include/IfcIShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcIndexedPolyCurve.h>
#include <ifcpp/IFC4/include/IfcLShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcLineIndex.h>
#include <ifcpp/IFC4/include/IfcParameterValue.h>
#include <ifcpp/IFC4/include/IfcPlaneAngleMeasure.h>
#include <ifcpp/IFC4/include/IfcPolyline.h>
#include <ifcpp/IFC4/include/IfcPositiveLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcReal.h>
#include <ifcpp/IFC4/include/IfcRectangleProfileDef.h>
#include <ifcpp/IFC4/include/IfcTShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcTransitionCode.h>
#include <ifcpp/IFC4/include/IfcTrimmedCurve.h>
#include <ifcpp/IFC4/include/IfcTrimmingPreference.h>

#include "IFC/CurveMath.h"
#include "IFC/IfcCommonAlgo.h"
#include "IFC/IfcCurveImporter/IfcCurveImporter.h"
#include "IFC/IfcProfileDefImporter.h"

using namespace ifc::import4;

namespace {

int nextId = 1;

template <class Entity>
std::shared_ptr<Entity> Make() {
  return std::make_shared<Entity>(nextId++);
}

std::shared_ptr<IfcCartesianPoint> Point(const std::vector<double>& xyz) {
  auto point = Make<IfcCartesianPoint>();
  for (const double v : xyz)
    point->m_Coordinates.push_back(std::make_shared<IfcLengthMeasure>(v));
  return point;
}

std::shared_ptr<IfcDirection> Direction(const std::vector<double>& ratios) {
  auto direction = Make<IfcDirection>();
  for (const double v : ratios)
    direction->m_DirectionRatios.push_back(std::make_shared<IfcReal>(v));
  return direction;
}

std::shared_ptr<IfcPolyline> Polyline(std::initializer_list<std::shared_ptr<IfcCartesianPoint>> points) {
  auto polyline = Make<IfcPolyline>();
  polyline->m_Points = points;
  return polyline;
}

std::shared_ptr<IfcCircle> Circle(double radius) {
  auto circle = Make<IfcCircle>();
  circle->m_Radius = std::make_shared<IfcPositiveLengthMeasure>(radius);
  return circle;
}

std::shared_ptr<IfcIndexedPolyCurve> Indexed(const std::vector<std::vector<double>>& coords,
                                             const std::vector<std::vector<int>>& lines) {
  auto list = Make<IfcCartesianPointList2D>();
  for (const auto& entry : coords) {
    list->m_CoordList.emplace_back();
    for (const double v : entry)
      list->m_CoordList.back().push_back(std::make_shared<IfcLengthMeasure>(v));
  }
  auto curve = Make<IfcIndexedPolyCurve>();
  curve->m_Points = list;
  for (const auto& indices : lines) {
    auto line = std::make_shared<IfcLineIndex>();
    for (const int i : indices)
      line->m_vec.emplace_back(i);
    curve->m_Segments.push_back(line);
  }
  return curve;
}

std::shared_ptr<IfcCompositeCurveSegment> Segment(const std::shared_ptr<IfcCurve>& curve,
                                                  IfcTransitionCode::IfcTransitionCodeEnum transition) {
  auto segment = Make<IfcCompositeCurveSegment>();
  segment->m_ParentCurve = curve;
  segment->m_SameSense = std::make_shared<IfcBoolean>(true);
  segment->m_Transition = std::make_shared<IfcTransitionCode>(transition);
  return segment;
}

std::shared_ptr<IfcTrimmedCurve> TrimmedCircle(double from, double to, bool sense) {
  auto trimmed = Make<IfcTrimmedCurve>();
  trimmed->m_BasisCurve = Circle(10);
  trimmed->m_Trim1 = {std::make_shared<IfcParameterValue>(from)};
  trimmed->m_Trim2 = {std::make_shared<IfcParameterValue>(to)};
  trimmed->m_SenseAgreement = std::make_shared<IfcBoolean>(sense);
  trimmed->m_MasterRepresentation = std::make_shared<IfcTrimmingPreference>(IfcTrimmingPreference::ENUM_PARAMETER);
  return trimmed;
}

std::size_t SegmentsOf(const SPtr<MbCurve>& curve) {
  const auto* contour = dynamic_cast<const MbContour*>(curve.get());
  return contour ? contour->GetSegmentsCount() : 1;
}

}  // namespace

TEST(IfcPlacements, TwoDimensionalPlacementsTakeOnlyWholeValues) {
  auto axis = Make<IfcAxis2Placement2D>();
  axis->m_Location = Point({5, 6});
  axis->m_RefDirection = Direction({0, 0});
  MbPlacement place;
  makePlacement2D(*axis, place);
  EXPECT_EQ(place.GetOrigin(), MbCartPoint(5, 6));

  axis->m_RefDirection = Direction({0, 3});
  axis->m_Location = Point({1, 2, 3});  // three coordinates: not a 2D placement, refused
  MbPlacement unchanged;
  EXPECT_THROW(makePlacement2D(*axis, unchanged), BadIfcData);
  EXPECT_EQ(unchanged.GetOrigin(), MbCartPoint(0, 0));
  EXPECT_EQ(unchanged.GetAxisX(), MbVector(1, 0));

  // Without RefDirection the location still counts and X is the system's.
  axis->m_Location = Point({10, 20});
  axis->m_RefDirection = nullptr;
  MbPlacement located;
  located.Init(MbCartPoint(0, 0), MbVector(0, 1));
  makePlacement2D(*axis, located);
  EXPECT_EQ(located.GetOrigin(), MbCartPoint(10, 20));
  EXPECT_TRUE(located.GetAxisX().IsSame(MbVector(1, 0), 1e-12));

  // An operator takes IFC's base axes: Y square to Axis1, on Axis2's side
  // (a mirror when Axis2 lies clockwise of Axis1); one whose origin has a
  // single coordinate takes 0 for the other.
  const struct {
    const char* what;
    std::vector<double> origin, axis1, axis2;  // empty: not given
    MbVector x, y;
  } operators[] = {
      {"Axis1 only: Y a quarter turn from it", {7, 8}, {0, 2}, {}, {0, 1}, {-1, 0}},
      {"Axis2 only: X the system's", {7, 8}, {}, {0, -1}, {1, 0}, {0, -1}},
      {"both, mirrored about y", {7, 8}, {-1, 0}, {0, 1}, {-1, 0}, {0, 1}},
      {"one coordinate of origin", {4}, {0, 1}, {-1, 0}, {0, 1}, {-1, 0}},
  };
  for (const auto& c : operators) {
    SCOPED_TRACE(c.what);
    auto op = Make<IfcCartesianTransformationOperator2D>();
    op->m_LocalOrigin = Point(c.origin);
    op->m_Axis1 = c.axis1.empty() ? nullptr : Direction(c.axis1);
    op->m_Axis2 = c.axis2.empty() ? nullptr : Direction(c.axis2);
    MbPlacement place;
    makePlacement2D(*op, place);
    EXPECT_EQ(place.GetOrigin(), MbCartPoint(c.origin[0], c.origin.size() > 1 ? c.origin[1] : 0.0));
    EXPECT_TRUE(place.GetAxisX().IsSame(c.x, 1e-12));
    EXPECT_TRUE(place.GetAxisY().IsSame(c.y, 1e-12));
  }
}

// A 3D operator (a mapping target) takes IFC's base axes: Y is Axis2, or
// the system's Y, made square to Z and X, so that it may mirror; where that
// leaves no direction, Y is Z x X.
TEST(IfcPlacements, ThreeDimensionalOperatorsTakeIfcsBaseAxes) {
  const struct {
    const char* what;
    std::vector<double> axis1, axis2, axis3;  // empty: not given
    MbVector3D x, y, z;
  } operators[] = {
      {"none: the system's axes", {}, {}, {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"Axis1 against X: mirrored across YZ", {-1, 0, 0}, {}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"Axis1 against X without Axis3: mirrored", {-1, 0, 0}, {}, {}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"Axis1 and Axis2 turned half round", {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {"Axis1 a quarter turn: right-handed", {0, 1, 0}, {}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"Axis2 against Y: mirrored across XZ", {}, {0, -2, 0}, {}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {"Axis3 along Y: Y square to it", {}, {}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
  };
  for (const auto& c : operators) {
    SCOPED_TRACE(c.what);
    auto op = Make<IfcCartesianTransformationOperator3D>();
    op->m_LocalOrigin = Point({7, 8, 9});
    op->m_Axis1 = c.axis1.empty() ? nullptr : Direction(c.axis1);
    op->m_Axis2 = c.axis2.empty() ? nullptr : Direction(c.axis2);
    op->m_Axis3 = c.axis3.empty() ? nullptr : Direction(c.axis3);
    MbPlacement3D place;
    getPlace(*op, place);
    EXPECT_TRUE(place.GetOrigin().IsSame(MbCartPoint3D(7, 8, 9), 1e-12));
    EXPECT_TRUE(place.GetAxisX().IsSame(c.x, 1e-12));
    EXPECT_TRUE(place.GetAxisY().IsSame(c.y, 1e-12));
    EXPECT_TRUE(place.GetAxisZ().IsSame(c.z, 1e-12));
  }
}

TEST(IfcPlacements, SumPlacesInsideTheFirst) {
  // A parent turned a quarter about Z at (100, 0, 0); the child 10 along
  // the parent's X ends at (100, 10, 0).
  const MbPlacement3D parent(MbCartPoint3D(100, 0, 0), MbVector3D(0, 0, 1), MbVector3D(0, 1, 0));
  MbPlacement3D child(MbCartPoint3D(10, 0, 0));
  calcSummMatrix(parent, child);
  EXPECT_TRUE(child.GetOrigin().IsSame(MbCartPoint3D(100, 10, 0), 1e-9));
  EXPECT_TRUE(child.GetAxisX().IsSame(MbVector3D(0, 1, 0), 1e-12));
}

TEST(IfcCurves, TrimmingClampsAndRefusesEmptyPieces) {
  const MbLineSegment line(MbCartPoint(0, 0), MbCartPoint(10, 0));
  EXPECT_FALSE(aecmath::trimCurve(line, 0.5, 0.5, true));
  const SPtr<MbCurve> clamped = aecmath::trimCurve(line, -5, 0.5, true);
  ASSERT_TRUE(clamped);
  EXPECT_NEAR(clamped->GetLength(), 5, 1e-9);
  const SPtr<MbCurve> reversed = aecmath::trimCurve(line, 0.2, 0.8, false);
  ASSERT_TRUE(reversed);
  EXPECT_TRUE(reversed->GetStartPoint().IsSame(MbCartPoint(8, 0), 1e-9));
}

TEST(IfcCurves, PolylinesAndIndexedCurves) {
  CIfcCurveImporter importer;
  // Three entries, one absent: one segment between the two present points.
  const auto gap = Polyline({Point({0, 0}), nullptr, Point({10, 0})});
  const SPtr<MbCurve> segment = importer.import2D(*gap);
  ASSERT_TRUE(segment);
  EXPECT_EQ(segment->IsA(), MbePlaneType::LineSegment);
  const SPtr<MbCurve> two = importer.import2D(*Polyline({Point({0, 0}), Point({10, 0}), Point({10, 5})}));
  ASSERT_TRUE(two);
  EXPECT_EQ(SegmentsOf(two), 2u);

  const struct {
    const char* what;
    std::vector<std::vector<double>> coords;
    std::vector<std::vector<int>> lines;
    bool made;
    std::size_t segments;
  } cases[] = {
      {"one line index of two points: a segment", {{0, 0}, {10, 0}}, {{1, 2}}, true, 1},
      {"a closed square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{1, 2, 3, 4, 1}}, true, 4},
      {"a point of three values", {{0, 0, 0}, {10, 0}}, {{1, 2}}, false, 0},
      {"index 0", {{0, 0}, {10, 0}}, {{0, 2}}, false, 0},
      {"index beyond the points", {{0, 0}, {10, 0}}, {{1, 3}}, false, 0},
      {"an open chain", {{0, 0}, {10, 0}, {10, 10}}, {{1, 2}, {2, 3}}, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SPtr<MbCurve> curve = CIfcCurveImporter().import2D(*Indexed(c.coords, c.lines));
    ASSERT_EQ(static_cast<bool>(curve), c.made);
    if (curve) {
      EXPECT_EQ(SegmentsOf(curve), c.segments);
    }
  }
}

TEST(IfcCurves, EachUseOfACachedCurveIsItsOwnCopy) {
  CIfcCurveImporter importer;
  const auto polyline = Polyline({Point({0, 0}), Point({10, 0}), Point({10, 5})});
  const SPtr<MbCurve> first = importer.import2D(*polyline);
  const SPtr<MbCurve> second = importer.import2D(*polyline);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  first->Inverse();
  EXPECT_TRUE(importer.import2D(*polyline)->GetStartPoint().IsSame(MbCartPoint(0, 0)));
}

TEST(IfcCurves, CompositeCurvesCloseOnlyWhenTheirEndContinues) {
  for (const auto transition : {IfcTransitionCode::ENUM_CONTINUOUS, IfcTransitionCode::ENUM_DISCONTINUOUS}) {
    SCOPED_TRACE(transition);
    // Three sides of a square in two pieces with a gap of 0.5 at the joint.
    auto composite = Make<IfcCompositeCurve>();
    composite->m_Segments = {
        Segment(Polyline({Point({0, 0}), Point({10, 0}), Point({10, 10})}), IfcTransitionCode::ENUM_CONTINUOUS),
        Segment(Polyline({Point({10, 10.5}), Point({0, 10})}), transition)};
    const SPtr<MbCurve> curve = CIfcCurveImporter().import2D(*composite);
    ASSERT_TRUE(curve);
    const auto* contour = dynamic_cast<const MbContour*>(curve.get());
    ASSERT_TRUE(contour);
    EXPECT_EQ(contour->IsClosed(), transition == IfcTransitionCode::ENUM_CONTINUOUS);
    EXPECT_LT(contour->GetJunctionGap(1), 1e-6);  // the gap is closed
    // Closed, the missing fourth side is added: the whole square, not its
    // corners cut off to meet half way.
    if (contour->IsClosed())
      EXPECT_NEAR(std::fabs(contour->GetArea()), 100, 2);
  }
}

TEST(IfcCurves, EveryOutlineThatStopsShortIsClosedByAStraightSide) {
  // Each kind of curve an outline may be, drawn as three sides of a 10 x 10
  // square (the fourth is added) or as given closed (nothing is added).
  const auto composite = [](IfcTransitionCode::IfcTransitionCodeEnum transition) {
    auto curve = Make<IfcCompositeCurve>();
    curve->m_Segments = {Segment(Polyline({Point({0, 0}), Point({10, 0}), Point({10, 10}), Point({0, 10})}), transition)};
    return curve;
  };
  const std::vector<std::vector<double>> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const struct {
    const char* what;
    std::shared_ptr<IfcCurve> curve;
    double area;
    bool sideAdded;
  } cases[] = {
      {"an open polyline", Polyline({Point({0, 0}), Point({10, 0}), Point({10, 10}), Point({0, 10})}), 100, true},
      {"a closed polyline", Polyline({Point({0, 0}), Point({10, 0}), Point({10, 10}), Point({0, 10}), Point({0, 0})}),
       100, false},
      {"a composite whose end continues", composite(IfcTransitionCode::ENUM_CONTINUOUS), 100, true},
      {"a composite whose end is discontinuous", composite(IfcTransitionCode::ENUM_DISCONTINUOUS), 100, true},
      {"an indexed curve without segments", Indexed(corners, {}), 100, true},
      {"an indexed curve of one open line index", Indexed(corners, {{1, 2, 3, 4}}), 100, true},
      {"an indexed curve closed by its indices", Indexed(corners, {{1, 2, 3, 4, 1}}), 100, false},
      {"a half circle: a half disc", TrimmedCircle(0, 180, true), M_PI * 100 / 2, true},
      {"a whole circle", Circle(10), M_PI * 100, false},
      {"a single line: closed, it encloses nothing", Polyline({Point({0, 0}), Point({10, 0})}), 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CIfcCurveImporter importer;
    const SPtr<MbContour> outline = importer.importAsClosedContour2D(*c.curve);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->IsClosed());
    EXPECT_LT(outline->GetStartPoint().DistanceToPoint(outline->GetEndPoint()), Math::lengthEpsilon);
    EXPECT_NEAR(std::fabs(outline->GetArea()), c.area, 1e-6);
    EXPECT_EQ(importer.closedByStraightSide(), c.sideAdded);
  }
}

TEST(IfcSections, OpenOutlinesAndVoidsAreClosedAndSaySo) {
  const CIfcProfileDefImporter importer;
  IProfileDescPtr desc;
  auto profile = Make<IfcArbitraryClosedProfileDef>();
  profile->m_OuterCurve = Polyline({Point({0, 0}), Point({1000, 0}), Point({1000, 600}), Point({0, 600})});
  const SPtr<MbContour> plate = importer.importIfcProfileAsCurve2D(*profile, desc);
  ASSERT_TRUE(plate);
  EXPECT_NEAR(std::fabs(plate->GetArea()), 600000, 1e-6);
  EXPECT_TRUE(importer.closedOutlineBySide());

  // An open void is closed the same way as the outline it lies in.
  auto voids = Make<IfcArbitraryProfileDefWithVoids>();
  voids->m_OuterCurve = Polyline({Point({0, 0}), Point({1000, 0}), Point({1000, 600}), Point({0, 600}), Point({0, 0})});
  voids->m_InnerCurves = {Polyline({Point({400, 200}), Point({600, 200}), Point({600, 400}), Point({400, 400})})};
  const SPtr<MbRegion> holed = importer.importIfcProfileWithVoiding(*voids);
  ASSERT_TRUE(holed);
  EXPECT_NEAR(holed->GetArea(), 600000 - 200 * 200, 1e-6);
  EXPECT_TRUE(importer.closedOutlineBySide());
}

TEST(IfcCurves, TrimmedCirclesFollowTheirSense) {
  const SPtr<MbCurve> along = CIfcCurveImporter().import2D(*TrimmedCircle(0, 90, true));
  const SPtr<MbCurve> against = CIfcCurveImporter().import2D(*TrimmedCircle(0, 90, false));
  ASSERT_TRUE(along && against);
  EXPECT_NEAR(along->GetLength(), M_PI * 10 / 2, 1e-6);
  EXPECT_NEAR(against->GetLength(), M_PI * 10 * 3 / 2, 1e-6);  // the other way round from 0 to 90 degrees
  EXPECT_TRUE(along->GetStartPoint().IsSame(MbCartPoint(10, 0), 1e-9));
  EXPECT_TRUE(against->GetStartPoint().IsSame(MbCartPoint(10, 0), 1e-9));
}

TEST(IfcCurves, CurvesMadeOfThemselvesGiveNothing) {
  auto composite = Make<IfcCompositeCurve>();
  composite->m_Segments = {Segment(composite, IfcTransitionCode::ENUM_CONTINUOUS)};
  CIfcCurveImporter importer;
  EXPECT_FALSE(importer.import2D(*composite));
  EXPECT_TRUE(importer.foundCycle());
  composite->m_Segments.clear();  // frees the loop

  auto trimmed = Make<IfcTrimmedCurve>();
  trimmed->m_BasisCurve = trimmed;
  CIfcCurveImporter other;
  EXPECT_FALSE(other.import2D(*trimmed));
  EXPECT_TRUE(other.foundCycle());
  trimmed->m_BasisCurve.reset();
}

TEST(IfcSections, MissingRequiredSizesGiveTheDefaults) {
  auto i = Make<IfcIShapeProfileDef>();
  i->m_OverallWidth = std::make_shared<IfcPositiveLengthMeasure>(150);
  i->m_OverallDepth = std::make_shared<IfcPositiveLengthMeasure>(250);
  i->m_WebThickness = std::make_shared<IfcPositiveLengthMeasure>(8);
  const aecmath::ProfileIShapeDesc defaults = CIfcProfileDefImporter::convertIfcIShapeProfile(*i);
  EXPECT_EQ(defaults.width, 300);
  EXPECT_EQ(defaults.depth, 400);
  EXPECT_EQ(defaults.webThickness, 100);
  EXPECT_EQ(defaults.flangeThickness, 100);
  EXPECT_EQ(CIfcProfileDefImporter::missingDimension(*i), "FlangeThickness");

  auto l = Make<IfcLShapeProfileDef>();
  l->m_Depth = std::make_shared<IfcPositiveLengthMeasure>(80);
  l->m_Thickness = std::make_shared<IfcPositiveLengthMeasure>(8);
  const aecmath::ProfileLShapeDesc angle = CIfcProfileDefImporter::convertIfcLShapeProfile(*l);
  EXPECT_EQ(angle.depth, 80);
  EXPECT_EQ(angle.width, 80);
  EXPECT_EQ(angle.thickness, 8);
  EXPECT_EQ(CIfcProfileDefImporter::missingDimension(*l), "");  // the width is optional

  auto t = Make<IfcTShapeProfileDef>();
  t->m_Depth = std::make_shared<IfcPositiveLengthMeasure>(100);
  t->m_FlangeWidth = std::make_shared<IfcPositiveLengthMeasure>(100);
  t->m_WebThickness = std::make_shared<IfcPositiveLengthMeasure>(10);
  t->m_FlangeThickness = std::make_shared<IfcPositiveLengthMeasure>(10);
  t->m_WebSlope = std::make_shared<IfcPlaneAngleMeasure>(2);
  EXPECT_DOUBLE_EQ(CIfcProfileDefImporter::convertIfcTShapeProfile(*t).webSlope, 2 * M_PI / 180);
}

TEST(IfcSections, HollowAndVoidedSectionsAsRegions) {
  auto chs = Make<IfcCircleHollowProfileDef>();
  chs->m_Radius = std::make_shared<IfcPositiveLengthMeasure>(50);
  chs->m_WallThickness = std::make_shared<IfcPositiveLengthMeasure>(5);
  const CIfcProfileDefImporter importer;
  IProfileDescPtr desc;
  EXPECT_TRUE(importer.importIfcParameterizedProfileAsContour_internal(*chs, desc));
  EXPECT_TRUE(std::dynamic_pointer_cast<aecmath::ProfileEllipseDesc>(desc));  // as a solid circle
  const auto regions = importer.importIfcProfileRegions(*chs, desc);
  ASSERT_EQ(regions.size(), 1u);
  ASSERT_TRUE(regions[0]);
  EXPECT_EQ(regions[0]->GetContoursCount(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<aecmath::ProfileHollowCircleDesc>(desc));

  auto rect = Make<IfcRectangleProfileDef>();
  IProfileDescPtr untouched;
  const auto none = importer.importIfcProfileRegions(*rect, untouched);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_FALSE(none[0]);
  EXPECT_FALSE(untouched);

  // A void whose outline crosses itself makes no region.
  auto voids = Make<IfcArbitraryProfileDefWithVoids>();
  voids->m_OuterCurve = Polyline({Point({0, 0}), Point({100, 0}), Point({100, 100}), Point({0, 100}), Point({0, 0})});
  voids->m_InnerCurves = {
      Polyline({Point({10, 10}), Point({50, 50}), Point({50, 10}), Point({10, 50}), Point({10, 10})})};
  EXPECT_FALSE(importer.importIfcProfileWithVoiding(*voids));
  voids->m_InnerCurves = {Polyline({Point({10, 10}), Point({50, 10}), Point({50, 50}), Point({10, 50}), Point({10, 10})})};
  const SPtr<MbRegion> holed = importer.importIfcProfileWithVoiding(*voids);
  ASSERT_TRUE(holed);
  EXPECT_NEAR(holed->GetArea(), 100 * 100 - 40 * 40, 1e-6);
}

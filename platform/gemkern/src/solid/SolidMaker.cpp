#include "Curves.h"
#include "GrazingTools.h"
#include "KeptResults.h"
#include "SolidInputs.h"
#include "Occt.h"
#include "PolygonSweep.h"
#include "Profile.h"
#include "RegionCheck.h"
#include "SolidAccess.h"
#include "SolidCheck.h"
#include "ThroughHoles.h"

#include <gemkern/LightBooleans.h>
#include <gemkern/ModelExtent.h>
#include <gemkern/PlaneCut.h>
#include <gemkern/PlanePolygon.h>
#include <gemkern/SolidMaker.h>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Defeaturing.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRepLib.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Message_Report.hxx>
#include <Precision.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>
#include <TopLoc_Location.hxx>
#include <gemkern/CurveStream.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

using gemkern::detail::KeptSolids;
using gemkern::detail::MeasuredSolids;
using gemkern::detail::MeasureVolume;
using gemkern::detail::TurnedProperties;
using gemkern::detail::MovedResults;
using gemkern::detail::OperationKey;
using gemkern::detail::PreviewResults;
using gemkern::detail::ProfileLoops;
using gemkern::detail::SharedShape;
using gemkern::detail::SolidAccess;
namespace occt = gemkern::occt;

namespace {

// Volumes smaller than this (mm^3) count as nothing.
constexpr double emptyVolume = 1.0e-9;

bool Positive(double value) { return value > Math::lengthEpsilon && std::isfinite(value); }

// A positive size within the model extent.
bool Size(double value) { return Positive(value) && Math::InModelExtent(value); }

MbRect RegionBox(const MbRegion& region) { return region.GetGabarit(); }

MbRect RegionBox(const MbPolygonRegion& region) {
  MbRect box;
  for (const std::vector<MbCartPoint>& loop : region)
    for (const MbCartPoint& p : loop)
      box.Include(p);
  return box;
}

// Refuses, with "<what>: the region lies outside the model extent", a region
// whose placed box leaves the extent (an empty box is left to the loops'
// own checks).
template <class Region>
bool RegionInExtent(const MbPlacement3D& place, const Region& region, const char* what, std::string* error) {
  const MbRect box = RegionBox(region);
  if (box.IsEmpty() || gemkern::detail::RectInModelExtent(place, box))
    return true;
  occt::SetError(error, std::string(what) + ": the region lies outside " + Math::ModelExtentText());
  return false;
}

bool IsValid(const TopoDS_Shape& shape) { return gemkern::detail::ShapeIsValid(shape); }

// The solids of an operation's result as one solid: checked, mended when
// OpenCASCADE can (a full check only), turned outward, and without stray
// faces or shells. With `measured`, the volumes it holds are taken, or,
// when it holds none, the volumes measured are left in it. The solid keeps
// the volumes of its solids (see SolidAccess::KeepPartProperties).
SPtr<MbSolid> FinishSolid(TopoDS_Shape shape, const char* what, std::string* error,
                          MbeSolidCheck check = MbeSolidCheck::Full, MeasuredSolids* measured = nullptr) {
  if (shape.IsNull()) {
    occt::SetError(error, std::string(what) + ": no result");
    return {};
  }
  if (check == MbeSolidCheck::Full && !IsValid(shape)) {
    ShapeFix_Shape fix(shape);
    fix.Perform();
    shape = fix.Shape();
    measured = nullptr;  // another shape now
    if (!IsValid(shape)) {
      occt::SetError(error, std::string(what) + ": the result is not a valid solid");
      return {};
    }
  }
  const bool known = measured && !measured->empty();
  std::size_t index = 0;
  std::vector<TopoDS_Solid> solids;
  MeasuredSolids outward;  // of the solids kept, as turned
  for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next(), ++index) {
    TopoDS_Solid solid = TopoDS::Solid(e.Current());
    const GProp_GProps props =
        known && index < measured->size() ? (*measured)[index] : MeasureVolume(solid);
    if (measured && !known)
      measured->push_back(props);
    const double volume = props.Mass();
    if (std::fabs(volume) < emptyVolume)
      continue;
    if (volume < 0.0)
      solid.Reverse();
    outward.push_back(volume < 0.0 ? TurnedProperties(props) : props);
    solids.push_back(solid);
  }
  if (solids.empty()) {
    occt::SetError(error, std::string(what) + ": the result is empty");
    return {};
  }
  TopoDS_Shape made = solids.front();
  if (solids.size() > 1) {
    TopoDS_Compound compound;
    BRep_Builder builder;
    builder.MakeCompound(compound);
    for (const TopoDS_Solid& solid : solids)
      builder.Add(compound, solid);
    made = compound;
  }
  SPtr<MbSolid> solid = SolidAccess::Make(made);
  if (solid)
    SolidAccess::KeepPartProperties(*solid, std::move(outward));  // measured once
  return solid;
}

std::string Errors(const BRepAlgoAPI_Algo& operation) {
  std::ostringstream text;
  operation.DumpErrors(text);
  std::string message = text.str();
  while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
    message.pop_back();
  return message.empty() ? "the operation failed" : message;
}

std::atomic<std::uint64_t> booleanCount{0};
thread_local int lightBooleans = 0;  // MbLightBooleans living on this thread
thread_local int resultsForKeeping = 0;  // MbResultsForKeeping living on this thread

// One boolean operation of the first shape with all the tools at once.
TopoDS_Shape RunBoolean(const TopoDS_Shape& first, const TopTools_ListOfShape& tools, MbeBooleanType operation,
                        std::string& failure) {
  ++booleanCount;
  std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
  switch (operation) {
  case MbeBooleanType::Union: algo = std::make_unique<BRepAlgoAPI_Fuse>(); break;
  case MbeBooleanType::Common: algo = std::make_unique<BRepAlgoAPI_Common>(); break;
  case MbeBooleanType::Cut: algo = std::make_unique<BRepAlgoAPI_Cut>(); break;
  }
  Bnd_Box work;  // where the tools reach
  for (const TopoDS_Shape& tool : tools)
    BRepBndLib::Add(tool, work, false);
  const gemkern::detail::NearOrigin near(work);
  TopTools_ListOfShape arguments, ownTools;
  arguments.Append(near.Operand(first));
  for (const TopoDS_Shape& tool : tools)
    ownTools.Append(near.Operand(tool));
  algo->SetArguments(arguments);
  algo->SetTools(ownTools);
  algo->SetRunParallel(false);
  algo->Build();
  if (!algo->IsDone() || algo->HasErrors()) {
    failure = Errors(*algo);
    return {};
  }
  return near.Result(algo->Shape());  // made of its own copies
}

TopoDS_Shape RunBoolean(const TopoDS_Shape& first, const TopoDS_Shape& second, MbeBooleanType operation,
                        std::string& failure) {
  TopTools_ListOfShape tools;
  tools.Append(second);
  return RunBoolean(first, tools, operation, failure);
}

// The operation, a cut of many tools making its through openings directly
// (valid as made) and the rest with the boolean. The rest go first, on the
// solid without the openings, where the boolean and its full check are
// quick (on a face holding thousands of holes the check grows with their
// square); the openings are then made in what that leaves, or, where they
// no longer can be, cut from it by the boolean. A cut's round tools that
// all but lie along a plane of the solid are turned to lie along it first.
TopoDS_Shape CutOrBoolean(const TopoDS_Shape& first, const TopTools_ListOfShape& given, MbeBooleanType operation,
                          PreviewResults::Result& made, std::string& failure) {
  using gemkern::detail::CutThroughHoles;
  if (operation != MbeBooleanType::Cut)
    return RunBoolean(first, given, operation, failure);
  const TopTools_ListOfShape tools = gemkern::detail::StraightenGrazingTools(first, given);
  std::optional<gemkern::detail::ThroughHoleCut> direct = CutThroughHoles(first, tools);
  if (!direct)
    return RunBoolean(first, tools, operation, failure);
  auto openings = std::make_shared<gemkern::detail::Openings>();
  openings->before = first;
  openings->tools = direct->made;
  if (direct->rest.IsEmpty()) {
    ++booleanCount;  // one operation, as the boolean's
  } else {
    openings->before = RunBoolean(first, direct->rest, operation, failure);
    if (openings->before.IsNull() || !IsValid(openings->before))
      return RunBoolean(first, tools, operation, failure);
    direct = CutThroughHoles(openings->before, openings->tools);
    if (!direct || !direct->rest.IsEmpty())
      return RunBoolean(openings->before, openings->tools, operation, failure);
  }
  gemkern::detail::KeepCurvesOnPlanes(direct->shape);
  made.validAsMade = true;
  made.openings = std::move(openings);
  return direct->shape;
}

// What of the solid lies within the box (a plane cut's kept side). A solid
// cut by openings made directly is cut as the solid before them, then by
// the openings again (those the cut leaves whole made directly), so that the
// boolean meets the solid without them.
TopoDS_Shape KeptWithinBox(const MbSolid& solid, const TopoDS_Shape& box, PreviewResults::Result& made,
                           std::string& failure) {
  const std::shared_ptr<const gemkern::detail::Openings>& openings = SolidAccess::OpeningsOf(solid);
  if (!openings)
    return RunBoolean(SolidAccess::Shape(solid), box, MbeBooleanType::Common, failure);
  const TopoDS_Shape before = RunBoolean(openings->before, box, MbeBooleanType::Common, failure);
  if (before.IsNull() || !IsValid(before))
    return RunBoolean(SolidAccess::Shape(solid), box, MbeBooleanType::Common, failure);
  return CutOrBoolean(before, openings->tools, MbeBooleanType::Cut, made, failure);
}

OperationKey KeyOf(const TopoDS_Shape& first, const TopTools_ListOfShape& tools, MbeBooleanType operation) {
  OperationKey key{{first}, "boolean " + std::to_string(static_cast<int>(operation)), {}, {}};
  for (const TopoDS_Shape& tool : tools)
    key.shapes.push_back(tool);
  return key;
}

MbeSolidCheck CheckNow(MbeSolidCheck check) { return lightBooleans > 0 ? MbeSolidCheck::Light : check; }

// The operation's result made by `make` (false with `failure` when it fails),
// or the one a preview made of the same operands.
template <class Make>
std::optional<PreviewResults::Result> Result(const OperationKey& key, MbeSolidCheck check, Make make,
                                             std::string& failure) {
  if (std::optional<PreviewResults::Result> kept = PreviewResults::OfThread().Find(key, check))
    return kept;
  PreviewResults::Result made;
  if (!make(made, failure))
    return std::nullopt;
  PreviewResults::OfThread().Keep(key, made, check);
  return made;
}

// The result finished into the operation's solid; a solid checked fully is
// kept for the same operation of operands moved together.
SPtr<MbSolid> FinishResult(const OperationKey& key, const PreviewResults::Result& result, const char* what,
                           std::string* error, MbeSolidCheck check) {
  SPtr<MbSolid> solid =
      FinishSolid(result.shape, what, error, result.validAsMade ? MbeSolidCheck::Light : check, result.measured.get());
  if (solid && result.validAsMade)
    SolidAccess::KeepValidAsMade(*solid);
  if (solid && result.openings)
    SolidAccess::KeepOpenings(*solid, result.openings);
  if (solid)
    MovedResults::OfThread().Keep(key, *solid, result.flag, check, resultsForKeeping > 0);
  return solid;
}

SPtr<MbSolid> Boolean(const TopoDS_Shape& first, const TopTools_ListOfShape& tools, MbeBooleanType operation,
                      const char* what, std::string* error, MbeSolidCheck check = MbeSolidCheck::Full) {
  check = CheckNow(check);
  const OperationKey key = KeyOf(first, tools, operation);
  if (std::optional<MovedResults::Taken> moved = MovedResults::OfThread().Find(key, check, resultsForKeeping == 0))
    return moved->solid;
  std::string failure;
  const auto result = Result(key, check,
                             [&](PreviewResults::Result& made, std::string& reason) {
                               made.shape = CutOrBoolean(first, tools, operation, made, reason);
                               return !made.shape.IsNull();
                             },
                             failure);
  if (!result) {
    occt::SetError(error, std::string(what) + ": " + failure);
    return {};
  }
  return FinishResult(key, *result, what, error, check);
}

// A solid of the kernel's primitives (box, cylinder, cone): one closed solid,
// valid and turned outward as made, so neither checked nor measured to turn it.
SPtr<MbSolid> PrimitiveSolid(const TopoDS_Shape& solid) { return SolidAccess::Make(solid); }

// A box spanning the placement's axes from its origin; left-handed
// placements included.
TopoDS_Shape BoxShape(const MbPlacement3D& place, double dx, double dy, double dz) {
  // A left-handed Y is the reversed right-handed one: start the box dy
  // farther along it.
  const MbCartPoint3D corner = place.IsRight() ? place.GetOrigin() : place.GetOrigin() + place.GetAxisY() * dy;
  const gp_Ax2 frame(occt::ToGp(corner), gp_Dir(occt::ToGp(place.GetAxisZ())), gp_Dir(occt::ToGp(place.GetAxisX())));
  return BRepPrimAPI_MakeBox(frame, dx, dy, dz).Shape();
}

// One loop swept along a path wire of edges joined tangent into a closed
// solid; `last` gets the loop as carried to the path's end.
TopoDS_Shape SweepLoop(const TopoDS_Wire& path, const TopoDS_Wire& loop, TopoDS_Wire& last) {
  BRepOffsetAPI_MakePipeShell pipe(path);
  pipe.SetMode(false);
  pipe.SetTransitionMode(BRepBuilderAPI_RightCorner);
  pipe.Add(loop, false, false);
  pipe.Build();
  if (!pipe.IsDone() || pipe.LastShape().ShapeType() != TopAbs_WIRE)
    return {};
  last = TopoDS::Wire(pipe.LastShape());
  if (!pipe.MakeSolid())
    return {};
  return pipe.Shape();
}

// The loops (the outer one first, then its holes) swept along a path wire
// of edges joined tangent, the holes cut out of the outer one's solid;
// `last` gets the loops as carried to the path's end. Null, with the
// failure, when one cannot follow the path.
TopoDS_Shape SweepLoops(const TopoDS_Wire& path, const std::vector<TopoDS_Wire>& loops,
                        std::vector<TopoDS_Wire>& last, std::string& failure) {
  last.assign(loops.size(), TopoDS_Wire());
  TopoDS_Shape body = SweepLoop(path, loops.front(), last.front());
  if (body.IsNull()) {
    failure = "the outer boundary cannot follow the path";
    return {};
  }
  for (std::size_t i = 1; i < loops.size(); ++i) {
    const TopoDS_Shape hole = SweepLoop(path, loops[i], last[i]);
    failure = "the hole cannot follow the path";
    if (hole.IsNull())
      return {};
    body = RunBoolean(body, hole, MbeBooleanType::Cut, failure);
    if (body.IsNull())
      return {};
  }
  return body;
}

// The vertices of a path made of straight pieces only, in order, without
// repeats; false for a path with a curved piece or a closed one.
bool StraightPathVertices(const MbCurve3D& path, std::vector<MbCartPoint3D>& vertices) {
  std::vector<MbCartPoint3D> points;
  switch (path.IsA()) {
  case MbeSpaceType::LineSegment3D:
  case MbeSpaceType::Polyline3D:
    if (path.IsClosed())
      return false;
    path.CalculatePolygon(MbStepData(), points);
    break;
  case MbeSpaceType::Contour3D: {
    const auto& contour = static_cast<const MbContour3D&>(path);
    for (std::size_t i = 0; i < contour.GetSegmentsCount(); ++i)
      if (!StraightPathVertices(*contour.GetSegment(i), points))
        return false;
    break;
  }
  default:
    return false;
  }
  for (const MbCartPoint3D& p : points)
    if (vertices.empty() || !vertices.back().IsSame(p, Math::region))
      vertices.push_back(p);
  return true;
}

// A plane a piece of a mitred sweep ends on: where the leg meets it, and its
// normal turned along the leg.
struct MitrePlane {
  gp_Pnt point;
  gp_Dir normal;
};

// The radius of a ball about the point holding the box.
double BallHolding(const Bnd_Box& box, const gp_Pnt& point) {
  const gp_Pnt low = box.CornerMin(), high = box.CornerMax();
  double radius = 0.0;
  for (int i = 0; i < 8; ++i)
    radius = std::max(radius, point.Distance(gp_Pnt(i & 1 ? low.X() : high.X(), i & 2 ? low.Y() : high.Y(),
                                                    i & 4 ? low.Z() : high.Z())));
  return radius;
}

// How far along the leg (direction 'along') a plane through the leg's axis
// reaches within 'radius' of the axis, plus a millimetre.
double MitreReach(const MitrePlane& plane, const gp_Dir& along, double radius) {
  const double cosine = plane.normal.Dot(along);
  return radius * std::sqrt(std::max(0.0, 1.0 - cosine * cosine)) / cosine + 1.0;
}

// Whether every vertex of the shape lies on the side of the plane its normal
// points to (or on it).
bool OnPositiveSide(const TopoDS_Shape& shape, const MitrePlane& plane) {
  for (TopExp_Explorer e(shape, TopAbs_VERTEX); e.More(); e.Next()) {
    const TopoDS_Vertex& vertex = TopoDS::Vertex(e.Current());
    const double side = gp_Vec(plane.point, BRep_Tool::Pnt(vertex)).Dot(gp_Vec(plane.normal));
    if (side < -BRep_Tool::Tolerance(vertex) - Math::region)
      return false;
  }
  return true;
}

// The walls of one straight piece of a mitred sweep: the loops of the
// region's face on the leg (square to it at the leg's start) made prisms
// reaching past the planes at the piece's ends, their faces split by those
// planes, and the pieces between them. Walls of straight edges stay planes,
// of arcs cylinders, and their edges lines and ellipses.
bool MitredWalls(const TopoDS_Face& onLeg, const gp_Vec& leg, double radius, const std::optional<MitrePlane>& start,
                 const std::optional<MitrePlane>& end, BRepBuilderAPI_Sewing& sewing) {
  const gp_Dir along(leg);
  const double before = start ? MitreReach(*start, along, radius) : 0.0;
  const double after = end ? MitreReach(*end, along, radius) : 0.0;
  gp_Trsf back;
  back.SetTranslation(gp_Vec(along) * -before);
  const gp_Vec length = gp_Vec(along) * (leg.Magnitude() + before + after);
  TopTools_ListOfShape arguments, tools;
  for (TopExp_Explorer e(onLeg, TopAbs_WIRE); e.More(); e.Next())
    arguments.Append(BRepPrimAPI_MakePrism(BRepBuilderAPI_Transform(e.Current(), back, true).Shape(), length).Shape());
  std::vector<MitrePlane> planes;
  if (start)
    planes.push_back(*start);
  if (end)
    planes.push_back({end->point, end->normal.Reversed()});  // the piece lies behind its end
  for (const MitrePlane& plane : planes) {
    const double reach = radius / std::fabs(plane.normal.Dot(along)) + 1.0;
    tools.Append(BRepBuilderAPI_MakeFace(gp_Pln(plane.point, plane.normal), -reach, reach, -reach, reach).Face());
  }
  BRepAlgoAPI_Splitter splitter;
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.SetRunParallel(false);
  splitter.Build();
  if (!splitter.IsDone() || splitter.HasErrors())
    return false;
  for (TopExp_Explorer e(splitter.Shape(), TopAbs_FACE); e.More(); e.Next())
    if (std::all_of(planes.begin(), planes.end(),
                    [&](const MitrePlane& plane) { return OnPositiveSide(e.Current(), plane); }))
      sewing.Add(e.Current());
  return true;
}

// The region (its face) carried along a path of straight pieces (its
// vertices) into a closed solid, mitred at every corner: the walls of each
// piece are prisms of the region's loops cut by the planes that bisect the
// corners at its ends; they, the face at the start and the face carried to
// the end are sewn into one shell. The region travels as the pipe shell carries
// it, turning at each corner by the smallest rotation. Null for a path that
// turns straight back.
TopoDS_Shape MitredSweep(const std::vector<MbCartPoint3D>& vertices, const TopoDS_Face& face) {
  Bnd_Box box;
  BRepBndLib::Add(face, box);
  const double radius = BallHolding(box, occt::ToGp(vertices.front()));  // about the path's start
  BRepBuilderAPI_Sewing sewing(Math::region);
  sewing.Add(face);
  gp_Trsf carried;  // the region's motion onto the current leg
  std::optional<MitrePlane> start;
  for (std::size_t k = 1; k < vertices.size(); ++k) {
    const gp_Pnt from = occt::ToGp(vertices[k - 1]), corner = occt::ToGp(vertices[k]);
    const gp_Dir along(gp_Vec(from, corner));
    const bool last = k + 1 == vertices.size();
    const gp_Dir next = last ? along : gp_Dir(gp_Vec(corner, occt::ToGp(vertices[k + 1])));
    const gp_Vec bisector = gp_Vec(along) + gp_Vec(next);
    if (bisector.Magnitude() < Math::angleRegion)
      return {};
    const std::optional<MitrePlane> end =
        last ? std::nullopt : std::optional<MitrePlane>(MitrePlane{corner, gp_Dir(bisector)});
    const TopoDS_Face onLeg = TopoDS::Face(BRepBuilderAPI_Transform(face, carried, true).Shape());
    if (!MitredWalls(onLeg, gp_Vec(from, corner), radius, start, end, sewing))
      return {};
    gp_Trsf move;
    move.SetTranslation(gp_Vec(from, corner));
    carried = move * carried;
    if (!along.IsParallel(next, Math::angleRegion)) {
      gp_Trsf turn;
      turn.SetRotation(gp_Ax1(corner, gp_Dir(gp_Vec(along) ^ gp_Vec(next))), along.Angle(next));
      carried = turn * carried;
    }
    start = end;
  }
  sewing.Add(BRepBuilderAPI_Transform(face, carried, true).Shape());
  sewing.Perform();
  TopExp_Explorer shells(sewing.SewedShape(), TopAbs_SHELL);
  if (!shells.More())
    return {};
  BRepBuilderAPI_MakeSolid solid(TopoDS::Shell(shells.Current()));
  return solid.IsDone() ? solid.Shape() : TopoDS_Shape();
}

// The block on the side of a mitre plane its normal points to, reaching
// `size` from where the plane meets the path every way.
TopoDS_Shape BeyondMitre(const MitrePlane& plane, double size) {
  const gp_Ax2 frame(plane.point, plane.normal);
  const gp_Pnt corner =
      plane.point.Translated(gp_Vec(frame.XDirection()) * -size + gp_Vec(frame.YDirection()) * -size);
  return BRepPrimAPI_MakeBox(gp_Ax2(corner, plane.normal, frame.XDirection()), 2 * size, 2 * size, size).Shape();
}

// A corner of a path between two runs joined tangent: its mitre plane
// (normal along the bisector of the turn, towards the run after it), the
// directions the path comes in and goes on, and how far the loops carried
// straight on past it reach beyond the plane.
struct RunCorner {
  MitrePlane plane;
  gp_Dir in, out;
  double reach;
};

std::optional<RunCorner> CornerAfter(const std::vector<TopoDS_Edge>& run, const std::vector<TopoDS_Edge>& next,
                                     double radius) {
  const gp_Dir in = gemkern::detail::EdgeDirection(run.back(), true);
  const gp_Dir out = gemkern::detail::EdgeDirection(next.front(), false);
  const gp_Vec bisector = gp_Vec(in) + gp_Vec(out);
  if (bisector.Magnitude() < Math::angleRegion)
    return std::nullopt;
  const TopoDS_Vertex end = TopExp::LastVertex(run.back(), true);
  const MitrePlane plane{BRep_Tool::Pnt(end), gp_Dir(bisector)};
  return RunCorner{plane, in, out, MitreReach(plane, in, radius)};
}

// A straight edge from `from` along `along` for `length`.
TopoDS_Edge StraightOn(const gp_Pnt& from, const gp_Dir& along, double length) {
  return BRepBuilderAPI_MakeEdge(from, from.Translated(gp_Vec(along) * length)).Edge();
}

// One run's body: the run lengthened straight past the corners before and
// after it (if any), the loops swept along it from its lengthened start,
// and what lies beyond the corners' mitre planes cut off; `last` as
// SweepLoops gives it.
TopoDS_Shape RunBody(std::vector<TopoDS_Edge> edges, const std::optional<RunCorner>& before,
                     const std::optional<RunCorner>& after, const std::vector<TopoDS_Wire>& loops, double radius,
                     std::vector<TopoDS_Wire>& last, std::string& failure) {
  TopTools_ListOfShape beyond;
  if (before) {
    const gp_Pnt behind = before->plane.point.Translated(gp_Vec(before->out) * -before->reach);
    edges.insert(edges.begin(), StraightOn(behind, before->out, before->reach));
    beyond.Append(BeyondMitre({before->plane.point, before->plane.normal.Reversed()}, radius + before->reach + 1));
  }
  if (after) {
    edges.push_back(StraightOn(after->plane.point, after->in, after->reach));
    beyond.Append(BeyondMitre(after->plane, radius + after->reach + 1));
  }
  TopoDS_Wire spine;
  if (!gemkern::detail::MakeWire(edges, spine)) {
    failure = "the path is not a connected curve";
    return {};
  }
  const TopoDS_Shape body = SweepLoops(spine, loops, last, failure);
  return body.IsNull() ? body : RunBoolean(body, beyond, MbeBooleanType::Cut, failure);
}

// The loops as carried to the end of a run lengthened past the corner,
// carried across it: back to the corner, turned by the smallest rotation
// onto the direction the path goes on in, and back along it to the start
// of the next run lengthened before the corner.
std::vector<TopoDS_Wire> CarriedAcross(const RunCorner& corner, const std::vector<TopoDS_Wire>& last) {
  gp_Trsf back, turn, on;
  back.SetTranslation(gp_Vec(corner.in) * -corner.reach);
  if (!corner.in.IsParallel(corner.out, Math::angleRegion))
    turn.SetRotation(gp_Ax1(corner.plane.point, corner.in ^ corner.out), corner.in.Angle(corner.out));
  on.SetTranslation(gp_Vec(corner.out) * -corner.reach);
  const gp_Trsf across = on * turn * back;
  std::vector<TopoDS_Wire> loops;
  for (const TopoDS_Wire& loop : last)
    loops.push_back(TopoDS::Wire(BRepBuilderAPI_Transform(loop, across, true).Shape()));
  return loops;
}

// The loops swept along runs of edges joined tangent that meet at corners
// (the path starting at `start`), mitred at each corner: each run is swept
// on its own, lengthened straight past its corners, cut at the planes that
// bisect them, and the runs' bodies are fused. The loops cross a corner
// turned by the smallest rotation, so that the bodies on either side meet
// its plane in the same region. Null, with the failure, for a path that
// turns straight back or a region that cannot follow a run.
TopoDS_Shape MitredRunsSweep(const std::vector<std::vector<TopoDS_Edge>>& runs, std::vector<TopoDS_Wire> loops,
                             const gp_Pnt& start, std::string& failure) {
  Bnd_Box box;
  for (const TopoDS_Wire& loop : loops)
    BRepBndLib::Add(loop, box);
  const double radius = BallHolding(box, start);
  TopTools_ListOfShape bodies;
  std::optional<RunCorner> before;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    std::optional<RunCorner> after;
    if (k + 1 < runs.size() && !(after = CornerAfter(runs[k], runs[k + 1], radius))) {
      failure = "the region cannot follow the path";
      return {};
    }
    std::vector<TopoDS_Wire> last;
    const TopoDS_Shape body = RunBody(runs[k], before, after, loops, radius, last, failure);
    if (body.IsNull())
      return {};
    bodies.Append(body);
    if (after)
      loops = CarriedAcross(*after, last);
    before = after;
  }
  const TopoDS_Shape first = bodies.First();
  bodies.RemoveFirst();
  return RunBoolean(first, bodies, MbeBooleanType::Union, failure);
}

// The polygons (their corners) carried along a path of straight pieces,
// mitred: valid as made once the region is checked (see MitredPolygonSweep),
// so neither check looks at the whole solid.
std::optional<KeptSolids::Made> MitredPolygonBody(std::vector<std::vector<gp_Pnt>> corners,
                                                  const std::vector<MbCartPoint3D>& vertices, std::string* error) {
  std::vector<gp_Pnt> points;
  for (const MbCartPoint3D& p : vertices)
    points.push_back(occt::ToGp(p));
  std::string failure;
  const TopoDS_Shape body = gemkern::detail::MitredPolygonSweep(std::move(corners), points, failure);
  if (body.IsNull()) {
    occt::SetError(error, "sweep: " + failure);
    return std::nullopt;
  }
  return KeptSolids::Made{body, true};
}

SPtr<MbSolid> Extrude(const ProfileLoops& loops, const MbVector3D& direction, std::string* error,
                      MbeSolidCheck check) {
  const MbVector3D normal = loops.place.GetAxisX() | loops.place.GetAxisY();
  if (!Math::InModelExtent(direction) || !Math::InModelExtent(loops.place.GetOrigin() + direction)) {
    occt::SetError(error, "extrusion: the direction reaches outside " + Math::ModelExtentText());
    return {};
  }
  if (!Positive(direction.Length()) || direction.Orthogonal(normal)) {
    occt::SetError(error, "extrusion: the direction is zero or lies in the region's plane");
    return {};
  }
  TopoDS_Face face;
  if (!gemkern::detail::ProfileFace(loops, face, error, check == MbeSolidCheck::Full))
    return {};
  BRepPrimAPI_MakePrism prism(face, occt::ToGp(direction), true);
  if (!prism.IsDone() || prism.Shape().ShapeType() != TopAbs_SOLID)
    return FinishSolid(prism.Shape(), "extrusion", error, check);
  // A prism of a face is one closed solid, turned outward, and valid when its
  // face is: the full check has checked the face, so neither checks the solid
  // again nor measures its volume to turn it. A preview's solid keeps its face
  // and vector, to be meshed from them; a kept one (which may be shared by
  // equal members) holds the curves of its edges on its faces from the start.
  if (check == MbeSolidCheck::Light)
    return SolidAccess::MakePrism(prism.Shape(), face, occt::ToGp(direction));
  gemkern::detail::KeepCurvesOnPlanes(prism.Shape());
  return SolidAccess::Make(prism.Shape());
}

bool PathInExtent(const MbCurve3D& path, std::string* error) {
  if (gemkern::detail::CurveInModelExtent(path))
    return true;
  occt::SetError(error, "sweep: the path lies outside " + Math::ModelExtentText());
  return false;
}

// The loops swept along the path (within the model extent, see
// PathInExtent), as made (see FinishSweep); nullopt, with a message, when
// they cannot follow it.
std::optional<KeptSolids::Made> SweepBody(const ProfileLoops& loops, const MbCurve3D& path, std::string* error) {
  std::vector<std::vector<TopoDS_Edge>> runs;
  if (!Positive(path.GetLength()) || !gemkern::detail::AppendSmoothRuns(path, runs)) {
    occt::SetError(error, "sweep: the path is not a connected curve");
    return std::nullopt;
  }
  std::vector<TopoDS_Edge> edges;
  for (const std::vector<TopoDS_Edge>& run : runs)
    edges.insert(edges.end(), run.begin(), run.end());
  TopoDS_Wire spine;
  if (edges.size() > Math::maxPathPieces) {
    occt::SetError(error, "sweep: the path has more than " + std::to_string(Math::maxPathPieces) + " pieces");
    return std::nullopt;
  }
  if (!gemkern::detail::MakeWire(edges, spine)) {
    occt::SetError(error, "sweep: the path is not a connected curve");
    return std::nullopt;
  }
  TopoDS_Face face;  // checks the loops; the start of a mitred sweep
  if (!gemkern::detail::ProfileFace(loops, face, error))
    return std::nullopt;
  // A path of straight pieces that starts where the loops lie, across them,
  // is mitred; any other path goes to the pipe shell.
  std::vector<MbCartPoint3D> vertices;
  if (StraightPathVertices(path, vertices) && vertices.size() > 2 &&
      vertices.front().IsSame(loops.place.GetOrigin(), Math::region) &&
      loops.place.GetAxisZ().Colinear(path.GetLimitTangent(1)) &&
      loops.place.GetAxisZ() * path.GetLimitTangent(1) > 0.0) {
    std::vector<std::vector<gp_Pnt>> corners;
    if (gemkern::detail::StraightWireCorners(loops.wires, corners))
      return MitredPolygonBody(std::move(corners), vertices, error);
    const TopoDS_Shape body = MitredSweep(vertices, face);
    if (body.IsNull()) {
      occt::SetError(error, "sweep: the region cannot follow the path");
      return std::nullopt;
    }
    return KeptSolids::Made{body};
  }
  std::string failure;
  std::vector<TopoDS_Wire> last;
  const TopoDS_Shape body = runs.size() == 1 || path.IsClosed()
                                ? SweepLoops(spine, loops.wires, last, failure)
                                : MitredRunsSweep(runs, loops.wires, occt::ToGp(path.GetLimitPoint(1)), failure);
  if (body.IsNull()) {
    occt::SetError(error, "sweep: " + failure);
    return std::nullopt;
  }
  return KeptSolids::Made{body};
}

// A swept body finished: one valid by its construction or found valid by a
// full check before is taken as made (its region has been checked), any
// other is checked as asked.
SPtr<MbSolid> FinishSweep(const KeptSolids::Made& made, std::string* error, MbeSolidCheck check) {
  SPtr<MbSolid> solid = FinishSolid(made.shape, "sweep", error,
                                    made.validAsMade || made.checked ? MbeSolidCheck::Light : check,
                                    made.measured.get());
  if (solid && made.validAsMade)
    SolidAccess::KeepValidAsMade(*solid);
  return solid;
}

// Whether a finished solid is the body's own solid, not a mended copy.
bool FinishedAsMade(const MbSolid& solid, const TopoDS_Shape& body) {
  TopExp_Explorer finished(SolidAccess::Shape(solid), TopAbs_SOLID), made(body, TopAbs_SOLID);
  return finished.More() && made.More() && finished.Current().TShape() == made.Current().TShape();
}

// Prisms made before, each by its region, its vector in the region's own axes
// and the hand of those axes, made on the region's axes laid on the world's
// (origin, X, Y, Z; Y turned for a left hand). What a prism is depends on
// nothing else, so a prism of the same region along the same vector anywhere
// is that one placed by a location: a model of many equal members holds one
// prism, placed for each (its face is neither checked nor extruded again),
// and every prism is so placed, so that its geometry is the same whichever
// member was made first. An entry never goes stale; the least recently used
// makes room.
class PrismCache {
public:
  static PrismCache& Instance() {
    static PrismCache cache;
    return cache;
  }

  // The key of a region and the vector, in the placement's axes, it is moved
  // along; empty when the region cannot be written.
  static std::string Key(const MbRegion& region, const MbVector3D& along, bool right) {
    membuf buffer;
    const std::unique_ptr<writer> out = writer::CreateMemWriter(buffer, io::out);
    if (!out)
      return {};
    *out << region;
    const double values[3] = {along.x, along.y, along.z};
    out->WriteBytes(values, sizeof values);
    out->WriteBytes(&right, sizeof right);
    if (!out->good())
      return {};
    return std::string(buffer.GetData().begin(), buffer.GetData().end());
  }

  // The prism of the key on the world's axes; null when there is none.
  std::shared_ptr<const SharedShape> Find(const std::string& key) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
      return {};
    found->second.used = ++m_clock;
    return found->second.shape;
  }

  void Keep(std::string key, const std::shared_ptr<const SharedShape>& shape) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_entries.size() >= kCapacity && m_entries.find(key) == m_entries.end())
      m_entries.erase(std::min_element(m_entries.begin(), m_entries.end(),
                                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; }));
    m_entries[std::move(key)] = Entry{shape, ++m_clock};
  }

private:
  static constexpr std::size_t kCapacity = 64;
  struct Entry {
    std::shared_ptr<const SharedShape> shape;
    std::uint64_t used = 0;
  };
  std::mutex m_mutex;
  std::map<std::string, Entry> m_entries;
  std::uint64_t m_clock = 0;
};

template <class Region>
SPtr<MbSolid> ExtrudeRegion(const MbPlacement3D& place, const Region& region, const MbVector3D& direction,
                            std::string* error, MbeSolidCheck check = MbeSolidCheck::Full) {
  return occt::Guarded(error, "extrusion", SPtr<MbSolid>(), [&] {
    ProfileLoops loops;
    return RegionInExtent(place, region, "extrusion", error) && gemkern::detail::MakeLoops(place, region, loops, error)
               ? Extrude(loops, direction, error, check)
               : SPtr<MbSolid>();
  });
}

// The prism of a region: made on the world's axes and placed on the region's
// placement by a location. A checked prism is made once and kept (see
// PrismCache); a preview's prism is made each time, on the same axes, so that
// a preview kept as its object's solid has the geometry the object's build
// gives it again.
SPtr<MbSolid> PlacedPrism(const MbPlacement3D& place, const MbRegion& region, const MbVector3D& direction,
                          std::string* error, MbeSolidCheck check) {
  if (!occt::IsUsable(place))
    return ExtrudeRegion(place, region, direction, error, check);
  return occt::Guarded(error, "extrusion", SPtr<MbSolid>(), [&] {
    if (!RegionInExtent(place, region, "extrusion", error))
      return SPtr<MbSolid>();
    if (!Math::InModelExtent(direction) || !Math::InModelExtent(place.GetOrigin() + direction)) {
      occt::SetError(error, "extrusion: the direction reaches outside " + Math::ModelExtentText());
      return SPtr<MbSolid>();
    }
    const MbVector3D along(direction * place.GetAxisX(), direction * place.GetAxisY(), direction * place.GetAxisZ());
    const MbPlacement3D world(MbCartPoint3D(), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0), !place.IsRight());
    gp_Trsf move;
    move.SetDisplacement(occt::ToGp(world), occt::ToGp(place));
    const TopLoc_Location location(move);
    const bool kept = check == MbeSolidCheck::Full;
    const std::string key = kept ? PrismCache::Key(region, along, place.IsRight()) : std::string();
    std::shared_ptr<const SharedShape> prism = key.empty() ? nullptr : PrismCache::Instance().Find(key);
    if (!prism) {
      ProfileLoops loops;
      if (!gemkern::detail::MakeLoops(world, region, loops, error))
        return SPtr<MbSolid>();
      const MbVector3D onWorld = world.GetAxisX() * along.x + world.GetAxisY() * along.y + world.GetAxisZ() * along.z;
      const SPtr<MbSolid> solid = Extrude(loops, onWorld, error, check);
      if (!solid)
        return SPtr<MbSolid>();
      const TopoDS_Face& base = SolidAccess::PrismBase(*solid);
      if (!base.IsNull())  // a preview's, meshed from its face
        return SolidAccess::MakePrism(SolidAccess::Shape(*solid).Moved(location), TopoDS::Face(base.Moved(location)),
                                      occt::ToGp(direction));
      prism = std::make_shared<const SharedShape>(SolidAccess::Shape(*solid));
      if (!key.empty())
        PrismCache::Instance().Keep(key, prism);
    }
    return SolidAccess::MakePlaced(prism, location);
  });
}

// The region swept along the path: made once for its inputs (see
// KeptSolids) and finished as the build asks; a sweep placed anew with its
// path takes the kept one moved into place.
template <class Region>
SPtr<MbSolid> SweepRegion(const MbPlacement3D& place, const Region& region, const MbCurve3D& path,
                          std::string* error, MbeSolidCheck check = MbeSolidCheck::Full) {
  return occt::Guarded(error, "sweep", SPtr<MbSolid>(), [&] {
    // Inputs beyond the model extent are refused before a kept sweep is
    // looked for: one moved there must not be taken.
    if (!RegionInExtent(place, region, "sweep", error) || !PathInExtent(path, error))
      return SPtr<MbSolid>();
    const OperationKey key = gemkern::detail::SweepInputs(place, region, path);
    const bool keep = !key.values.empty();
    KeptSolids& kept = KeptSolids::OfThread();
    std::optional<KeptSolids::Made> made =
        keep && CheckNow(check) == MbeSolidCheck::Full ? kept.Find(key, true) : std::nullopt;
    if (made && !made->validAsMade && !made->checked) {
      // A body taken is checked before it is finished: one that is not valid
      // is made anew and mended, as the first time, and the kept one is never
      // changed by a mending.
      made->checked = IsValid(made->shape);
      if (made->checked)
        kept.NoteChecked(made->shape);
      else
        made.reset();
    }
    if (!made) {
      ProfileLoops loops;
      if (!gemkern::detail::MakeLoops(place, region, loops, error))
        return SPtr<MbSolid>();
      made = SweepBody(loops, path, error);
      if (!made)
        return SPtr<MbSolid>();
      if (keep)
        kept.Keep(key, *made);
    }
    SPtr<MbSolid> solid = FinishSweep(*made, error, check);
    if (keep && (!solid || !FinishedAsMade(*solid, made->shape)))
      kept.Drop(key);  // a body mended is made again, as the first time
    else if (keep && check == MbeSolidCheck::Full)
      kept.NoteChecked(made->shape);
    return solid;
  });
}

} // namespace

SPtr<MbSolid> ExtrudeSolid(const MbPlacement3D& place, const MbRegion& region, const MbVector3D& direction,
                           std::string* error, MbeSolidCheck check) {
  return PlacedPrism(place, region, direction, error, check);
}

// A prism of polygons is made once for its very inputs (see KeptSolids), so
// that an object built again from what its preview showed works on the
// preview's solids and takes the results kept for them.
SPtr<MbSolid> ExtrudeSolid(const MbPlacement3D& place, const MbPolygonRegion& region, const MbVector3D& direction,
                           std::string* error) {
  const OperationKey key = gemkern::detail::PrismInputs(place, region, direction);
  KeptSolids& kept = KeptSolids::OfThread();
  if (!key.values.empty() && CheckNow(MbeSolidCheck::Full) == MbeSolidCheck::Full)
    if (const std::optional<KeptSolids::Made> made = kept.Find(key, false))
      return SolidAccess::Make(made->shape);
  SPtr<MbSolid> solid = ExtrudeRegion(place, region, direction, error);
  if (solid && !key.values.empty())
    kept.Keep(key, KeptSolids::Made{SolidAccess::Shape(*solid)});
  return solid;
}

SPtr<MbSolid> SweepSolid(const MbPlacement3D& place, const MbRegion& region, const MbCurve3D& path,
                         std::string* error, MbeSolidCheck check) {
  return SweepRegion(place, region, path, error, check);
}

SPtr<MbSolid> SweepSolid(const MbPlacement3D& place, const MbPolygonRegion& region, const MbCurve3D& path,
                         std::string* error) {
  return SweepRegion(place, region, path, error);
}

bool RegionBoundsFace(const MbRegion& region, std::string* error) {
  return occt::Guarded(error, "region", false, [&] {
    const MbPlacement3D world(MbCartPoint3D(), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
    ProfileLoops loops;
    TopoDS_Face face;
    return RegionInExtent(world, region, "region", error) && gemkern::detail::MakeLoops(world, region, loops, error) &&
           gemkern::detail::ProfileFace(loops, face, error);
  });
}

SPtr<MbSolid> CheckSolid(const MbSolid& solid, std::string* error) {
  return occt::Guarded(error, "check", SPtr<MbSolid>(), [&] {
    const TopoDS_Shape& shape = SolidAccess::Shape(solid);
    // A prism is valid when its face is (and the extrusion's full check makes
    // it as it is); a solid valid as made needs no check; any other solid is
    // checked whole.
    const TopoDS_Face& prismBase = SolidAccess::PrismBase(solid);
    const bool validAsMade = SolidAccess::ValidAsMade(solid);
    bool valid = true;
    if (!prismBase.IsNull())
      valid = gemkern::detail::FaceBoundsRegion(prismBase);
    else if (!validAsMade && (valid = IsValid(shape)))
      KeptSolids::OfThread().NoteChecked(shape);  // a kept sweep's, checked once
    if (!valid) {
      occt::SetError(error, "check: the solid is not valid");
      return SPtr<MbSolid>();
    }
    BRepTools::Clean(shape);  // a preview's coarse mesh is not the solid's
    if (!prismBase.IsNull())
      return SolidAccess::Make(shape);
    SPtr<MbSolid> checked = FinishSolid(shape, "check", error, MbeSolidCheck::Light);
    if (checked && validAsMade)
      SolidAccess::KeepValidAsMade(*checked);
    return checked;
  });
}

SPtr<MbSolid> BoxSolid(const MbPlacement3D& place, double lengthX, double lengthY, double lengthZ,
                       std::string* error) {
  if (!Size(lengthX) || !Size(lengthY) || !Size(lengthZ) || !occt::IsUsable(place) ||
      !Math::InModelExtent(place.GetOrigin())) {
    occt::SetError(error, "box: sizes must be positive and the placement valid, both within " +
                              Math::ModelExtentText());
    return {};
  }
  return occt::Guarded(error, "box", SPtr<MbSolid>(), [&] {
    return PrimitiveSolid(BoxShape(place, lengthX, lengthY, lengthZ));
  });
}

SPtr<MbSolid> CylinderSolid(const MbPlacement3D& place, double radius, double height, std::string* error) {
  if (!Size(radius) || !Size(height) || !occt::IsUsable(place) || !Math::InModelExtent(place.GetOrigin())) {
    occt::SetError(error, "cylinder: radius and height must be positive and the placement valid, both within " +
                              Math::ModelExtentText());
    return {};
  }
  return occt::Guarded(error, "cylinder", SPtr<MbSolid>(), [&] {
    const gp_Ax2 axis(occt::ToGp(place.GetOrigin()), gp_Dir(occt::ToGp(place.GetAxisZ())),
                      gp_Dir(occt::ToGp(place.GetAxisX())));
    return PrimitiveSolid(BRepPrimAPI_MakeCylinder(axis, radius, height).Shape());
  });
}

SPtr<MbSolid> PlacedSolid(const MbSolid& solid, const MbPlacement3D& place, std::string* error) {
  if (!occt::IsUsable(place) || !place.IsRight() || !Math::InModelExtent(place.GetOrigin())) {
    occt::SetError(error, "placing: the placement must be valid and right-handed, its origin within " +
                              Math::ModelExtentText());
    return {};
  }
  return occt::Guarded(error, "placing", SPtr<MbSolid>(), [&] {
    gp_Trsf move;
    move.SetDisplacement(gp_Ax3(), occt::ToGp(place));
    const TopLoc_Location location(move);
    SPtr<MbSolid> placed = SolidAccess::Make(SolidAccess::Shape(solid).Moved(location));
    // A solid cut by openings made directly keeps them, placed with it.
    if (const std::shared_ptr<const gemkern::detail::Openings>& openings = SolidAccess::OpeningsOf(solid);
        placed && openings) {
      auto moved = std::make_shared<gemkern::detail::Openings>();
      moved->before = openings->before.Moved(location);
      for (const TopoDS_Shape& tool : openings->tools)
        moved->tools.Append(tool.Moved(location));
      SolidAccess::KeepOpenings(*placed, std::move(moved));
    }
    return placed;
  });
}

SPtr<MbSolid> ConeSolid(const MbPlacement3D& place, double bottomRadius, double topRadius, double height,
                        std::string* error) {
  if (!Size(height) || !(bottomRadius >= 0.0) || !(topRadius >= 0.0) || !(bottomRadius + topRadius > 0.0) ||
      !Math::InModelExtent(bottomRadius) || !Math::InModelExtent(topRadius) || !occt::IsUsable(place) ||
      !Math::InModelExtent(place.GetOrigin())) {
    occt::SetError(error, "cone: the height and a radius must be positive, no radius below zero, the placement "
                          "valid, all within " + Math::ModelExtentText());
    return {};
  }
  return occt::Guarded(error, "cone", SPtr<MbSolid>(), [&] {
    const gp_Ax2 axis(occt::ToGp(place.GetOrigin()), gp_Dir(occt::ToGp(place.GetAxisZ())),
                      gp_Dir(occt::ToGp(place.GetAxisX())));
    return PrimitiveSolid(BRepPrimAPI_MakeCone(axis, bottomRadius, topRadius, height).Shape());
  });
}

namespace {

// What of the solid lies within one cut by openings made directly: what
// lies within the solid before them, less the openings near it.
SPtr<MbSolid> CommonWithOpened(const MbSolid& first, const gemkern::detail::Openings& within, std::string* error) {
  TopTools_ListOfShape before;
  before.Append(within.before);
  const SPtr<MbSolid> common = Boolean(SolidAccess::Shape(first), before, MbeBooleanType::Common, "boolean", error);
  if (!common)
    return common;
  Bnd_Box box;
  BRepBndLib::Add(SolidAccess::Shape(*common), box, false);
  TopTools_ListOfShape near;
  for (const TopoDS_Shape& tool : within.tools) {
    Bnd_Box toolBox;
    BRepBndLib::Add(tool, toolBox, false);
    if (!box.IsOut(toolBox))
      near.Append(tool);
  }
  return near.IsEmpty() ? common : Boolean(SolidAccess::Shape(*common), near, MbeBooleanType::Cut, "boolean", error);
}

// A boolean of the solid with the tools. A solid cut by through openings
// made directly is cut again as the solid before them, by them and the new
// tools together: the boolean then meets the solid without its openings.
SPtr<MbSolid> BooleanOf(const MbSolid& first, const std::vector<const MbSolid*>& others, MbeBooleanType operation,
                        std::string* error) {
  if (operation == MbeBooleanType::Common && others.size() == 1 && !SolidAccess::OpeningsOf(first))
    if (const std::shared_ptr<const gemkern::detail::Openings>& within = SolidAccess::OpeningsOf(*others.front()))
      return CommonWithOpened(first, *within, error);
  const std::shared_ptr<const gemkern::detail::Openings>& openings = SolidAccess::OpeningsOf(first);
  const bool again = openings && operation == MbeBooleanType::Cut;
  TopTools_ListOfShape tools;
  if (again)
    tools = openings->tools;
  for (const MbSolid* other : others)
    tools.Append(SolidAccess::Shape(*other));
  return Boolean(again ? openings->before : SolidAccess::Shape(first), tools, operation, "boolean", error);
}

} // namespace

SPtr<MbSolid> BooleanSolid(const MbSolid& first, const MbSolid& second, MbeBooleanType operation,
                           std::string* error) {
  return occt::Guarded(error, "boolean", SPtr<MbSolid>(), [&] { return BooleanOf(first, {&second}, operation, error); });
}

SPtr<MbSolid> BooleanSolid(const MbSolid& first, const std::vector<SPtr<MbSolid>>& others, MbeBooleanType operation,
                           std::string* error) {
  for (const SPtr<MbSolid>& other : others)
    if (!other) {
      occt::SetError(error, "boolean: a solid is missing");
      return {};
    }
  if (others.empty())
    return SolidAccess::Make(SolidAccess::Shape(first));
  return occt::Guarded(error, "boolean", SPtr<MbSolid>(), [&] {
    std::vector<const MbSolid*> tools;
    for (const SPtr<MbSolid>& other : others)
      tools.push_back(other.get());
    return BooleanOf(first, tools, operation, error);
  });
}

namespace {

std::vector<MbCartPoint3D> FacePoints(const std::vector<MbCartPoint3D>& points, const std::vector<std::uint32_t>& face) {
  std::vector<MbCartPoint3D> polygon;
  polygon.reserve(face.size());
  for (const std::uint32_t corner : face)
    polygon.push_back(points[corner]);
  return polygon;
}

// Why the polygons cannot bound a solid; empty when they can. Every side of
// a polygon must be run once each way.
std::string MeshFault(const std::vector<MbCartPoint3D>& points, const std::vector<std::vector<std::uint32_t>>& faces) {
  if (faces.empty())
    return "the mesh has no whole triangles";
  for (const MbCartPoint3D& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return "a point is not finite";
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> sides;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const std::vector<std::uint32_t>& face = faces[f];
    const std::string name = (face.size() == 3 ? "triangle " : "polygon ") + std::to_string(f + 1);
    if (face.size() < 3)
      return name + " has fewer than three points";
    for (std::size_t k = 0; k < face.size(); ++k) {
      const std::uint32_t a = face[k], b = face[(k + 1) % face.size()];
      if (a >= points.size() || b >= points.size())
        return name + " names a point the mesh does not have";
      if (++sides[{a, b}] > 1)
        return "two triangles run a side the same way";
    }
    if (!(NewellNormal(FacePoints(points, face)).Length() > Math::lengthEpsilon * Math::lengthEpsilon))
      return name + " has no area";
    if (!IsPlanePolygon(FacePoints(points, face)))
      return name + ": its points do not lie on one plane";
  }
  for (const auto& [side, count] : sides)
    if (!sides.count({side.second, side.first}))
      return "the mesh is not closed";
  return {};
}

} // namespace

MbVector3D NewellNormal(const std::vector<MbCartPoint3D>& polygon) {
  // Of the points as seen from the first: the same sum as of their positions
  // (the turn of a closed polygon does not change with the point it is seen
  // from), without the products of far positions, which at millions of mm
  // lose the normal's last digits.
  MbVector3D sum;
  for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
    sum += (polygon[i] - polygon.front()) | (polygon[i + 1] - polygon.front());
  return sum;
}

bool IsPlanePolygon(const std::vector<MbCartPoint3D>& polygon) {
  const MbVector3D normal = NewellNormal(polygon);
  if (polygon.size() < 3 || !(normal.Length() > 0.0))
    return false;
  const MbVector3D unit = normal.Normalized();
  return std::all_of(polygon.begin(), polygon.end(), [&](const MbCartPoint3D& p) {
    return std::fabs((p - polygon.front()) * unit) <= Math::lengthEpsilon;
  });
}

SPtr<MbSolid> MeshSolid(const MbMesh& mesh, std::string* error) {
  if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) {
    occt::SetError(error, "closed mesh: the mesh has no whole triangles");
    return {};
  }
  std::vector<std::vector<std::uint32_t>> faces;
  faces.reserve(mesh.triangles.size() / 3);
  for (std::size_t t = 0; t < mesh.triangles.size(); t += 3)
    faces.push_back({mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]});
  return PolygonMeshSolid(mesh.points, faces, error);
}

SPtr<MbSolid> PolygonMeshSolid(const std::vector<MbCartPoint3D>& points,
                               const std::vector<std::vector<std::uint32_t>>& faces, std::string* error) {
  if (const std::string fault = MeshFault(points, faces); !fault.empty()) {
    occt::SetError(error, "closed mesh: " + fault);
    return {};
  }
  return occt::Guarded(error, "closed mesh", SPtr<MbSolid>(), [&]() -> SPtr<MbSolid> {
    std::vector<TopoDS_Vertex> vertices;
    vertices.reserve(points.size());
    BRep_Builder builder;
    for (const MbCartPoint3D& p : points) {
      TopoDS_Vertex vertex;
      builder.MakeVertex(vertex, occt::ToGp(p), Precision::Confusion());
      vertices.push_back(vertex);
    }
    // One edge a side, made from its lower point to its higher one.
    std::map<std::pair<std::uint32_t, std::uint32_t>, TopoDS_Edge> edges;
    const auto edge = [&](std::uint32_t a, std::uint32_t b) {
      const auto key = std::minmax(a, b);
      auto found = edges.find(key);
      if (found == edges.end())
        found = edges.emplace(key, BRepBuilderAPI_MakeEdge(vertices[key.first], vertices[key.second]).Edge()).first;
      return a < b ? found->second : TopoDS::Edge(found->second.Reversed());
    };
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const std::vector<std::uint32_t>& face : faces) {
      TopoDS_Wire wire;
      builder.MakeWire(wire);
      for (std::size_t k = 0; k < face.size(); ++k)
        builder.Add(wire, edge(face[k], face[(k + 1) % face.size()]));
      wire.Closed(true);
      const MbVector3D normal = NewellNormal(FacePoints(points, face));
      const gp_Pln plane(occt::ToGp(points[face.front()]), gp_Dir(normal.x, normal.y, normal.z));
      builder.Add(shell, BRepBuilderAPI_MakeFace(plane, wire, true).Face());
    }
    shell.Closed(true);
    return FinishSolid(BRepBuilderAPI_MakeSolid(shell).Solid(), "closed mesh", error);
  });
}

std::uint64_t BooleanOperationCount() { return booleanCount.load(); }

MbLightBooleans::MbLightBooleans() { ++lightBooleans; }
MbLightBooleans::~MbLightBooleans() { --lightBooleans; }
MbResultsForKeeping::MbResultsForKeeping() { ++resultsForKeeping; }
MbResultsForKeeping::~MbResultsForKeeping() { --resultsForKeeping; }

namespace {

// The outward normal of a face of a solid at the middle of its parameters.
gp_Dir OutwardNormal(const TopoDS_Face& face) {
  BRepAdaptor_Surface surface(face);
  const double u = 0.5 * (surface.FirstUParameter() + surface.LastUParameter());
  const double v = 0.5 * (surface.FirstVParameter() + surface.LastVParameter());
  BRepLProp_SLProps props(surface, u, v, 1, 1.0e-7);
  gp_Dir normal = props.Normal();
  if (face.Orientation() == TopAbs_REVERSED)
    normal.Reverse();
  return normal;
}

// A face thickened into a solid by an offset of its surface. The offset
// widens the tolerances of the edges and vertices it is given, in place: it
// works on a copy, so that the solid the face belongs to stays as it was.
TopoDS_Shape ThickenedFace(const TopoDS_Face& face, double distance) {
  const TopoDS_Face own = TopoDS::Face(BRepBuilderAPI_Copy(face, Standard_True, Standard_False).Shape());
  BRepOffset_MakeOffset offset;
  offset.Initialize(own, distance, 1.0e-6, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection,
                    Standard_True);
  offset.MakeOffsetShape();
  if (!offset.IsDone())
    return {};
  return offset.Shape();
}

}  // namespace

SPtr<MbSolid> ThickenFaceSolid(const MbFace& face, double thickness, std::string* error) {
  if (!std::isfinite(thickness) || std::abs(thickness) < 1.0e-6 || std::abs(thickness) > 1.0e6) {
    occt::SetError(error, "face layer: the thickness must be a finite length not near zero");
    return {};
  }
  return occt::Guarded(error, "face layer", SPtr<MbSolid>(), [&]() -> SPtr<MbSolid> {
    const TopoDS_Face base = SolidAccess::Face(face);
    if (face.IsPlanar()) {
      const gp_Vec along = gp_Vec(OutwardNormal(base)) * thickness;
      return FinishSolid(BRepPrimAPI_MakePrism(base, along).Shape(), "face layer", error);
    }
    // The offset thickens along the face's own orientation; a face taken
    // out of its solid keeps that orientation.
    return FinishSolid(ThickenedFace(base, thickness), "face layer", error);
  });
}

namespace {

// A box that holds the shape, in the coordinates of the placement, larger
// than the shape by the margin on every side. Empty, with a message, for an
// unusable plane or an empty shape.
MbCube BoxOnPlane(const TopoDS_Shape& shape, const MbPlacement3D& plane, double& margin, std::string* error) {
  if (!occt::IsUsable(plane) || !Math::InModelExtent(plane.GetOrigin())) {
    occt::SetError(error, "plane cut: the plane's placement is degenerate or outside " + Math::ModelExtentText());
    return {};
  }
  MbCube local = gemkern::detail::BoxOfShape(shape, false);
  if (local.IsEmpty()) {
    occt::SetError(error, "plane cut: the solid is empty");
    return {};
  }
  local.Transform(plane.GetMatrixInto());
  margin = 1.0 + 0.1 * local.GetDiagonal();
  local.Enlarge(margin);
  return local;
}

// The distance of the solid's farthest vertex from the plane, signed by the
// side it lies on; for a solid without a vertex off the plane, that of its
// centre of mass.
double SideOfPlane(const TopoDS_Shape& solid, const gp_Pln& plane, const GProp_GProps& props) {
  double farthest = 0.0;
  for (TopExp_Explorer e(solid, TopAbs_VERTEX); e.More(); e.Next()) {
    const gp_XYZ offset = BRep_Tool::Pnt(TopoDS::Vertex(e.Current())).XYZ() - plane.Location().XYZ();
    const double distance = offset.Dot(plane.Axis().Direction().XYZ());
    if (std::fabs(distance) > std::fabs(farthest))
      farthest = distance;
  }
  if (std::fabs(farthest) > Math::region)
    return farthest;
  return (props.CentreOfMass().XYZ() - plane.Location().XYZ()).Dot(plane.Axis().Direction().XYZ());
}

} // namespace

TopoDS_Shape gemkern::detail::KeptSideBox(const TopoDS_Shape& shape, const MbPlacement3D& plane, bool keepPositive,
                                          std::string* error) {
  double margin = 0.0;
  const MbCube local = BoxOnPlane(shape, plane, margin, error);
  if (local.IsEmpty())
    return {};
  const double low = keepPositive ? 0.0 : local.pmin.z;
  const double high = keepPositive ? local.pmax.z : 0.0;
  if (high - low <= margin) {
    occt::SetError(error, "plane cut: nothing of the solid lies on the kept side");
    return {};
  }
  const MbPlacement3D corner(plane.PointFrom(MbCartPoint3D(local.pmin.x, local.pmin.y, low)), plane.GetAxisZ(),
                             plane.GetAxisX(), !plane.IsRight());
  return BoxShape(corner, local.GetLengthX(), local.GetLengthY(), high - low);
}

namespace {

// The key of a plane cut of the shape: the plane, the side and how it is kept.
OperationKey PlaneCutKey(const TopoDS_Shape& shape, const MbPlacement3D& plane, const char* kept) {
  const auto xyz = [](const auto& v) { return gp_XYZ(v.x, v.y, v.z); };
  return OperationKey{{shape},
                      std::string("plane cut ") + kept,
                      {xyz(plane.GetOrigin())},
                      {xyz(plane.GetAxisX()), xyz(plane.GetAxisY()), xyz(plane.GetAxisZ())}};
}

// The larger side of the shape split by the plane (`positive`: the side the
// plane's Z points to), with the volume properties of its solids; false with
// the message when it cannot be split.
bool SplitKeepingLarger(const TopoDS_Shape& shape, const MbPlacement3D& plane, TopoDS_Shape& kept, bool& positive,
                        MeasuredSolids& measured, std::string& failure) {
  double margin = 0.0;
  const MbCube local = BoxOnPlane(shape, plane, margin, &failure);
  if (local.IsEmpty())
    return false;
  // The plane as a face across the whole box; every piece of the split lies
  // on one side of it.
  const double reach = std::max({-local.pmin.x, local.pmax.x, -local.pmin.y, local.pmax.y});
  const gp_Pln onPlane(occt::ToGp(plane.GetOrigin()), gp_Dir(occt::ToGp(plane.GetAxisZ())));
  Bnd_Box work;  // the solid, all of which the plane's face reaches
  BRepBndLib::Add(shape, work, false);
  const gemkern::detail::NearOrigin near(work);
  BRepAlgoAPI_Splitter splitter;
  TopTools_ListOfShape arguments, tools;
  arguments.Append(near.Operand(shape));
  tools.Append(near.Operand(BRepBuilderAPI_MakeFace(onPlane, -reach, reach, -reach, reach).Face()));
  splitter.SetArguments(arguments);
  splitter.SetTools(tools);
  splitter.SetRunParallel(false);
  splitter.Build();
  if (!splitter.IsDone() || splitter.HasErrors()) {
    failure = "plane cut: " + Errors(splitter);
    return false;
  }
  BRep_Builder builder;
  TopoDS_Compound sides[2];  // positive, negative
  MeasuredSolids sideProperties[2];
  double volumes[2] = {0.0, 0.0};
  for (TopoDS_Compound& side : sides)
    builder.MakeCompound(side);
  const TopoDS_Shape split = near.Result(splitter.Shape());  // made of its own copy
  for (TopExp_Explorer e(split, TopAbs_SOLID); e.More(); e.Next()) {
    const GProp_GProps props = MeasureVolume(e.Current());
    const int side = SideOfPlane(e.Current(), onPlane, props) > 0.0 ? 0 : 1;
    builder.Add(sides[side], e.Current());
    sideProperties[side].push_back(props);
    volumes[side] += std::fabs(props.Mass());
  }
  positive = !(volumes[1] > volumes[0]);
  kept = sides[positive ? 0 : 1];
  measured = std::move(sideProperties[positive ? 0 : 1]);
  return true;
}

} // namespace

SPtr<MbSolid> CutSolidByPlane(const MbSolid& solid, const MbPlacement3D& plane, bool keepPositive,
                              std::string* error, MbeSolidCheck check) {
  return occt::Guarded(error, "plane cut", SPtr<MbSolid>(), [&]() -> SPtr<MbSolid> {
    const TopoDS_Shape& shape = SolidAccess::Shape(solid);
    check = CheckNow(check);
    const OperationKey key = PlaneCutKey(shape, plane, keepPositive ? "positive" : "negative");
    if (std::optional<MovedResults::Taken> moved = MovedResults::OfThread().Find(key, check, resultsForKeeping == 0))
      return moved->solid;
    std::string failure;
    bool noBox = false;  // the failure is the box's own message
    const auto result = Result(key, check,
                               [&](PreviewResults::Result& made, std::string& reason) {
                                 const TopoDS_Shape box =
                                     gemkern::detail::KeptSideBox(shape, plane, keepPositive, &reason);
                                 noBox = box.IsNull();
                                 if (!noBox)
                                   made.shape = KeptWithinBox(solid, box, made, reason);
                                 return !made.shape.IsNull();
                               },
                               failure);
    if (!result) {
      occt::SetError(error, noBox ? failure : "plane cut: " + failure);
      return {};
    }
    return FinishResult(key, *result, "plane cut", error, check);
  });
}

namespace {

// The larger side of a solid cut by openings made directly: each side cut
// as CutSolidByPlane cuts it (the openings made again, not the boolean of
// the solid of thousands of holes), the larger kept, the positive on a tie.
SPtr<MbSolid> LargerSideOfOpened(const MbSolid& solid, const MbPlacement3D& plane, bool& positive, std::string* error,
                                 MbeSolidCheck check) {
  std::string failure;
  const SPtr<MbSolid> sides[2] = {CutSolidByPlane(solid, plane, true, &failure, check),
                                  CutSolidByPlane(solid, plane, false, &failure, check)};
  if (!sides[0] && !sides[1]) {
    occt::SetError(error, failure);
    return {};
  }
  const auto volume = [](const SPtr<MbSolid>& side) {
    return side ? std::fabs(side->CalculateMassProperties().volume) : 0.0;
  };
  positive = !(volume(sides[1]) > volume(sides[0]));
  return sides[positive ? 0 : 1];
}

} // namespace

SPtr<MbSolid> CutSolidByPlaneLarger(const MbSolid& solid, const MbPlacement3D& plane, bool& positive,
                                    std::string* error, MbeSolidCheck check) {
  if (SolidAccess::OpeningsOf(solid))
    return LargerSideOfOpened(solid, plane, positive, error, check);
  return occt::Guarded(error, "plane cut", SPtr<MbSolid>(), [&]() -> SPtr<MbSolid> {
    const TopoDS_Shape& shape = SolidAccess::Shape(solid);
    check = CheckNow(check);
    const OperationKey key = PlaneCutKey(shape, plane, "larger");
    if (std::optional<MovedResults::Taken> moved = MovedResults::OfThread().Find(key, check, resultsForKeeping == 0)) {
      positive = moved->flag;
      return moved->solid;
    }
    std::string failure;
    const auto result = Result(key, check,
                               [&](PreviewResults::Result& made, std::string& reason) {
                                 return SplitKeepingLarger(shape, plane, made.shape, made.flag, *made.measured,
                                                           reason);
                               },
                               failure);
    if (!result) {
      occt::SetError(error, failure);
      return {};
    }
    positive = result->flag;
    return FinishResult(key, *result, "plane cut", error, check);
  });
}


std::vector<SPtr<MbSolid>> SolidParts(const MbSolid& solid) {
  std::vector<TopoDS_Shape> shapes;
  for (TopExp_Explorer e(SolidAccess::Shape(solid), TopAbs_SOLID); e.More(); e.Next())
    shapes.push_back(e.Current());
  // Each part keeps the volume it is sorted by.
  const MeasuredSolids measured = SolidAccess::PartProperties(solid, shapes);
  std::vector<std::pair<double, SPtr<MbSolid>>> parts;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SPtr<MbSolid> made = SolidAccess::Make(shapes[i]);
    if (made && measured[i].Mass() > 0.0)
      SolidAccess::KeepVolumeProperties(*made, measured[i]);
    parts.emplace_back(std::fabs(measured[i].Mass()), std::move(made));
  }
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<SPtr<MbSolid>> result;
  for (auto& part : parts) result.push_back(std::move(part.second));
  return result;
}

namespace {

// Whether a growth of the solid by the distance closes the face up: a
// cylinder curved round the outside of the solid (a hole, the rounded inner
// corner of a hollow section) whose radius is no more than the distance.
bool ClosedByGrowth(const TopoDS_Face& face, double distance) {
  const BRepAdaptor_Surface surface(face);
  if (surface.GetType() != GeomAbs_Cylinder || surface.Cylinder().Radius() > distance + Precision::Confusion())
    return false;
  gp_Pnt point;
  gp_Vec du;
  gp_Vec dv;
  surface.D1((surface.FirstUParameter() + surface.LastUParameter()) / 2.0,
             (surface.FirstVParameter() + surface.LastVParameter()) / 2.0, point, du, dv);
  gp_Vec outward = du.Crossed(dv);
  if (face.Orientation() == TopAbs_REVERSED) outward.Reverse();
  const gp_Ax1 axis = surface.Cylinder().Axis();
  const gp_Vec along(axis.Direction());
  gp_Vec toAxis(point, axis.Location());
  toAxis -= along * toAxis.Dot(along);
  return outward.Dot(toAxis) > 0.0;
}

// The shape without the faces a growth by the distance closes up, their
// neighbours carried on to meet instead (the offset of such a face has no
// surface: its radius would drop to nothing or below). The shape as it is
// when it has none or they cannot be taken out.
TopoDS_Shape WithoutFacesClosedByGrowth(const TopoDS_Shape& shape, double distance) {
  TopTools_ListOfShape closed;
  for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
    if (ClosedByGrowth(TopoDS::Face(e.Current()), distance)) closed.Append(e.Current());
  if (closed.IsEmpty()) return shape;
  BRepAlgoAPI_Defeaturing defeaturing;
  defeaturing.SetShape(shape);
  defeaturing.AddFacesToRemove(closed);
  defeaturing.SetRunParallel(false);
  defeaturing.Build();
  return defeaturing.IsDone() && !defeaturing.Shape().IsNull() ? defeaturing.Shape() : shape;
}

}  // namespace

SPtr<MbSolid> OffsetSolid(const MbSolid& solid, double distance, std::string* error) {
  if (!Size(std::abs(distance))) {
    occt::SetError(error, "offset: the distance must not be zero and within " + Math::ModelExtentText());
    return {};
  }
  return occt::Guarded(error, "offset", SPtr<MbSolid>(), [&]() -> SPtr<MbSolid> {
    // On a copy: the offset widens the tolerances of the shape it is given.
    const TopoDS_Shape own = BRepBuilderAPI_Copy(SolidAccess::Shape(solid), Standard_True, Standard_False).Shape();
    BRepOffsetAPI_MakeOffsetShape offset;
    offset.PerformByJoin(distance > 0.0 ? WithoutFacesClosedByGrowth(own, distance) : own, distance, 1.0e-6,
                         BRepOffset_Skin, false, false, GeomAbs_Intersection);
    // A solid offset inwards past its middle leaves no shape.
    if (!offset.IsDone() || offset.Shape().IsNull()) {
      occt::SetError(error, "offset: the faces cannot be moved that far");
      return {};
    }
    TopoDS_Shape grown = offset.Shape();
    if (grown.ShapeType() == TopAbs_SHELL) grown = BRepBuilderAPI_MakeSolid(TopoDS::Shell(grown)).Solid();
    return FinishSolid(grown, "offset", error);
  });
}

bool IsSolidsIntersection(const MbSolid& first, const MbSolid& second) {
  return occt::Guarded(nullptr, "intersection test", false, [&] {
    // The distance counts a shape inside a solid as at distance 0.
    BRepExtrema_DistShapeShape distance(SolidAccess::Shape(first), SolidAccess::Shape(second));
    return distance.IsDone() && distance.Value() <= Precision::Confusion() * 10.0;
  });
}

SPtr<MbSolid> MergeSolids(const MbSolid& first, const MbSolid& second, std::string* error) {
  return occt::Guarded(error, "merge", SPtr<MbSolid>(), [&]() -> SPtr<MbSolid> {
    const MbeSolidCheck check = CheckNow(MbeSolidCheck::Full);
    const OperationKey key{{SolidAccess::Shape(first), SolidAccess::Shape(second)}, "merge", {}, {}};
    if (std::optional<MovedResults::Taken> moved = MovedResults::OfThread().Find(key, check, resultsForKeeping == 0))
      return moved->solid;
    std::string failure;
    const auto result = Result(key, check,
                               [&](PreviewResults::Result& made, std::string& reason) {
                                 const TopoDS_Shape fused = RunBoolean(SolidAccess::Shape(first),
                                                                       SolidAccess::Shape(second),
                                                                       MbeBooleanType::Union, reason);
                                 if (fused.IsNull())
                                   return false;
                                 ShapeUpgrade_UnifySameDomain unify(fused, true, true, false);
                                 unify.Build();
                                 made.shape = unify.Shape();
                                 return true;
                               },
                               failure);
    if (!result) {
      occt::SetError(error, "merge: " + failure);
      return {};
    }
    return FinishResult(key, *result, "merge", error, check);
  });
}

bool PolygonBoundsRegion(const std::vector<MbCartPoint>& polygon, double tolerance) {
  if (polygon.size() < 3) return false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    if (polygon[i].DistanceToPoint(polygon[(i + 1) % polygon.size()]) <= tolerance) return false;
  }
  return gemkern::detail::LoopsBoundRegion({polygon}, tolerance);
}

double PolygonSignedArea(const std::vector<MbCartPoint>& polygon) { return gemkern::detail::SignedArea(polygon); }

#include "mardune/DrawingBends.h"

#include <algorithm>
#include <cmath>

#include "gemkern/MbCurve3D.h"
#include "mardune/DrawingDimensions.h"
#include "mardune/SheetBuilders.h"
#include "mardune/SheetParams.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"

namespace drawing {

namespace {

// The words of the bending table's rows.
constexpr int kStraightText = 31735, kKnuckleText = 31736, kArcText = 31737;
// A line turning by less than this (radians) runs straight on; points
// farther than this (mm) from the plane leave it.
constexpr double kStraight = 1e-4, kInPlane = 0.5;

double Degrees(double radians) { return radians * 180.0 / M_PI; }

double Turn(const MbVector3D& from, const MbVector3D& to) {
  return std::atan2((from | to).Length(), from * to);
}

// The plane normal the turns of the line give, when every point lies in it.
bool PlaneOf(const std::vector<MbVector3D>& turns, const std::vector<MbCartPoint3D>& points, MbVector3D& normal) {
  const auto found = std::find_if(turns.begin(), turns.end(), [](const MbVector3D& v) { return v.Length() > kStraight; });
  if (found == turns.end() || points.empty()) return false;
  normal = found->Normalized();
  return std::all_of(points.begin(), points.end(),
                     [&](const MbCartPoint3D& p) { return std::fabs((p - points.front()) * normal) <= kInPlane; });
}

// Adds a straight piece, with the knuckle before it when the line turns.
void AddStraight(Bending& bending, const MbVector3D& before, const MbVector3D& along, double length) {
  if (before.Length() > 0 && Turn(before, along) > kStraight)
    bending.pieces.push_back({BendPiece::Knuckle, 0.0, 0.0, Degrees(Turn(before, along))});
  bending.pieces.push_back({BendPiece::Straight, length, 0.0, 0.0});
}

// The end of a run away from its neighbour (a run may point either way
// along the chain).
MbCartPoint3D OuterEnd(const BeltRun& run, const BeltRun& neighbour) {
  const MbCartPoint3D middle((neighbour.begin.x + neighbour.end.x) / 2, (neighbour.begin.y + neighbour.end.y) / 2,
                             (neighbour.begin.z + neighbour.end.z) / 2);
  return run.begin.DistanceToPoint(middle) > run.end.DistanceToPoint(middle) ? run.begin : run.end;
}

// A belt bent round one circle (laid on a faceted round edge): it turns by
// little from run to run, and its runs' ends all lie on the circle through
// its two ends and its middle run's end (a belt round a
// square column, whose corners lie on one circle too, turns by right
// angles).
std::optional<BendPiece> RoundRuns(const std::vector<BeltRun>& runs) {
  constexpr double kFacetTurn = M_PI / 12;
  if (runs.size() < 3) return std::nullopt;
  for (std::size_t i = 0; i + 1 < runs.size(); ++i)
    if (Turn(runs[i].end - runs[i].begin, runs[i + 1].end - runs[i + 1].begin) > kFacetTurn) return std::nullopt;
  const SPtr<MbArc3D> circle =
      MbArc3D::Create(OuterEnd(runs[0], runs[1]), runs[runs.size() / 2].end, OuterEnd(runs.back(), runs[runs.size() - 2]));
  if (!circle) return std::nullopt;
  const double radius = circle->GetRadius(), tolerance = std::max(kInPlane, 1e-3 * radius);
  for (const BeltRun& run : runs)
    for (const MbCartPoint3D& p : {run.begin, run.end})
      if (std::fabs(p.DistanceToPoint(circle->GetCentre()) - radius) > tolerance) return std::nullopt;
  // The arc from the first start to the last end (its chords turn the line
  // by a facet's angle less).
  const double sweep = circle->GetTMax() - circle->GetTMin();
  return BendPiece{BendPiece::Arc, radius * sweep, radius, Degrees(sweep)};
}

// The belt's strip as it is bent: each straight piece, then the bend after
// it (an arc round a rounded corner, a knuckle at a sharp edge).
void AddStrip(Bending& bending, const std::vector<BeltStripPiece>& strip) {
  for (const BeltStripPiece& piece : strip) {
    bending.pieces.push_back({BendPiece::Straight, piece.length, 0.0, 0.0});
    if (piece.turn <= kStraight) continue;
    if (piece.radius > 0.0)
      bending.pieces.push_back({BendPiece::Arc, piece.turn * piece.radius, piece.radius, Degrees(piece.turn)});
    else
      bending.pieces.push_back({BendPiece::Knuckle, 0.0, 0.0, Degrees(piece.turn)});
  }
}

// The plane and start of a belt's line come from its runs; its pieces
// from the strip it is bent from.
std::optional<Bending> BeltBending(const std::vector<BeltRun>& runs, const std::vector<BeltStripPiece>& strip) {
  std::vector<MbVector3D> turns;
  std::vector<MbCartPoint3D> points;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    points.insert(points.end(), {runs[i].begin, runs[i].end});
    if (i + 1 < runs.size()) turns.push_back((runs[i].end - runs[i].begin) | (runs[i + 1].end - runs[i + 1].begin));
  }
  Bending bending;
  if (!PlaneOf(turns, points, bending.normal)) return std::nullopt;
  bending.start = (runs.front().end - runs.front().begin).Normalized();
  bending.alongModelAxis = true;
  if (const std::optional<BendPiece> arc = RoundRuns(runs)) {
    bending.pieces.push_back(*arc);
    return bending;
  }
  AddStrip(bending, strip);
  return bending;
}

}  // namespace

std::optional<Bending> ProfileBending(const std::vector<MetalStructPathPiece>& path) {
  if (path.empty() || (path.size() == 1 && path.front().kind == MetalStructPathPiece::Line)) return std::nullopt;
  Bending bending;
  std::vector<MbVector3D> turns;
  std::vector<MbCartPoint3D> points;
  MbVector3D before;
  for (const MetalStructPathPiece& piece : path) {
    if (piece.kind == MetalStructPathPiece::Line) {
      const MbVector3D along = piece.p2 - piece.p1;
      if (before.Length() > 0) turns.push_back(before | along);
      AddStraight(bending, before, along, along.Length());
      points.insert(points.end(), {piece.p1, piece.p2});
      before = along;
      continue;
    }
    const SPtr<MbArc3D> arc = MbArc3D::Create(piece.p1, piece.p2, piece.p3);
    if (!arc) return std::nullopt;
    turns.push_back((piece.p2 - piece.p1) | (piece.p3 - piece.p2));
    const MbVector3D in = arc->GetLimitTangent(1), out = arc->GetLimitTangent(2);
    if (before.Length() > 0 && Turn(before, in) > kStraight)
      bending.pieces.push_back({BendPiece::Knuckle, 0.0, 0.0, Degrees(Turn(before, in))});
    bending.pieces.push_back({BendPiece::Arc, arc->GetLength(), arc->GetRadius(), Degrees(arc->GetTMax() - arc->GetTMin())});
    points.insert(points.end(), {piece.p1, piece.p2, piece.p3});
    before = out;
  }
  if (!PlaneOf(turns, points, bending.normal)) return std::nullopt;
  const MetalStructPathPiece& first = path.front();
  const SPtr<MbArc3D> arc =
      first.kind == MetalStructPathPiece::Arc ? MbArc3D::Create(first.p1, first.p2, first.p3) : SPtr<MbArc3D>();
  bending.start = (arc ? arc->GetLimitTangent(1) : first.p2 - first.p1).Normalized();
  return bending;
}

std::optional<Bending> BendingOf(const zkapi::SmartPtr<zkapi::IBody>& body) {
  const IUserObject3DPtr user(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  const IAPIObjectPtr params = user ? user->GetParameterObject() : IAPIObjectPtr();
  if (const IMetalStructObject3DParamPtr profile{params}) return ProfileBending(profile->GetPathPieces());
  if (const IBeltObjectParamPtr belt{params}) {
    const IZelkorDocument3DPtr document(ZelkorAppl::GetActiveZelkorDocument());
    const auto runs = SheetBuilders::BeltRunsOf(document, IUserParametersPtr(belt));
    const auto strip = SheetBuilders::BeltStripOf(document, IUserParametersPtr(belt));
    if (runs && strip && runs->size() > 1) return BeltBending(*runs, *strip);
  }
  return std::nullopt;
}

MbPlacement3D BendView(const MbPlacement3D& place, const Bending& bending) {
  MbVector3D z = bending.normal.Normalized();
  if (z * place.GetAxisZ() < 0) z = -z;
  MbVector3D x = bending.start - z * (bending.start * z);
  if (bending.alongModelAxis) {
    // The model axis lying in the plane nearest the start.
    double best = 0.0;
    for (const MbVector3D& axis : {MbVector3D(1, 0, 0), MbVector3D(0, 1, 0), MbVector3D(0, 0, 1)}) {
      if (std::fabs(axis * z) > kStraight) continue;
      const double along = axis * bending.start;
      if (std::fabs(along) > best) best = std::fabs(along), x = along < 0 ? -axis : axis;
    }
  }
  if (x.Length() < kStraight) x = place.GetAxisX();
  MbPlacement3D view;
  view.Init(place.GetOrigin(), z, x.Normalized());
  return view;
}

std::vector<std::wstring> BendingRows(const Bending& bending) {
  std::vector<std::wstring> rows;
  for (std::size_t i = 0; i < bending.pieces.size(); ++i) {
    const BendPiece& piece = bending.pieces[i];
    std::wstring row = std::to_wstring(i + 1) + L": ";
    switch (piece.kind) {
      case BendPiece::Straight:
        row += ZelkorAppl::LoadMarduneStr(kStraightText) + L" " + LengthText(piece.length);
        break;
      case BendPiece::Knuckle: row += ZelkorAppl::LoadMarduneStr(kKnuckleText) + L" " + AngleText(piece.angle); break;
      case BendPiece::Arc:
        row += ZelkorAppl::LoadMarduneStr(kArcText) + L" R" + LengthText(piece.radius) + L" " +
               AngleText(piece.angle) + L" " + LengthText(piece.length);
        break;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace drawing

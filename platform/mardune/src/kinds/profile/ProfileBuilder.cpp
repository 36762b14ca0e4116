/*
 * Makes the solid of a profile from its parameter record. GeometryOfRecord joins the
 * cross-section, the path and the placing of the one on the other, each read from the record by
 * its own function, and MakeSolid then extrudes or sweeps the placed section. BuildMetalStruct
 * drives this, after the steps that bring points and lengths taken from other objects up to date.
 * Two static stores outlive a call: the decoded sections and the solid of the last preview.
 * FollowSectionPlacing and FollowSectionMirror serve objects attached to a profile, by comparing
 * the placing or mirror such an object kept with the profile's present one.
 */
#include "mardune/ProfileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "KindSupport.h"
#include "MetalStructRecord.h"
#include "gemkern/ModelExtent.h"
#include "gemkern/SolidMaker.h"
#include "mardune/Converters.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ShapeContourBuilder.h"
#include "mardune/UserSection.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"

namespace mardune {

namespace {

constexpr double kDegree = Math::PI / 180.0;
constexpr double kMinPieceLength = 1e-6;  // mm

void SetError(std::wstring* error, const std::wstring& text) {
  if (error)
    *error = text;
}


// A text saying what lies outside the model extent, given the extent.
std::wstring OutsideExtent(int id) { return BuildReason(id, {std::to_wstring(std::llround(Math::modelExtent))}); }

// The third point is checked for arcs only: a line does not use it, and ProfilePath::Straight
// leaves it unset.
bool PieceInExtent(const MetalStructPathPiece& piece) {
  return Math::InModelExtent(piece.p1) && Math::InModelExtent(piece.p2) &&
         (piece.kind != MetalStructPathPiece::Arc || Math::InModelExtent(piece.p3));
}

// Turns the frame so that its Z goes from 'from' to 'to' by the smallest
// rotation (a reversal turns it about its own Y).
void TurnFrame(MbPlacement3D& frame, const MbVector3D& from, const MbVector3D& to) {
  // The operator | is the cross product and * the dot product. For unit vectors they give the sine
  // and cosine of the angle, and atan2 below needs only their ratio.
  const MbVector3D axis = from | to;
  const double sine = axis.Length(), cosine = from * to;
  // Parallel vectors have no cross product to turn about. With the same direction nothing is left
  // to do; from (0, 0, 1) to (0, 0, -1) the cosine is -1 and the frame makes a half turn.
  if (sine < 1e-12) {
    if (cosine < 0.0)
      frame.Rotate(MbAxis3D(frame.GetOrigin(), frame.GetAxisY()), Math::PI);
    return;
  }
  frame.Rotate(MbAxis3D(frame.GetOrigin(), axis), std::atan2(sine, cosine));
}

// Gives an empty pointer, with the error set, when the piece has no usable shape;
// ProfilePath::Make stops at the first such piece.
SPtr<MbCurve3D> PieceCurve(const MetalStructPathPiece& piece, std::wstring* error) {
  if (piece.kind == MetalStructPathPiece::Line) {
    if (piece.p1.DistanceToPoint(piece.p2) < kMinPieceLength) {
      SetError(error, BuildReason(31803));
      return {};
    }
    return SPtr<MbCurve3D>(new MbLineSegment3D(piece.p1, piece.p2));
  }
  SPtr<MbArc3D> arc = MbArc3D::Create(piece.p1, piece.p2, piece.p3);
  if (!arc)
    SetError(error, BuildReason(31804));
  return arc;
}

// Carries the frame along one piece: arcs turn it about their axis by their
// sweep; lines only move it.
void CarryFrame(MbPlacement3D& frame, const MetalStructPathPiece& piece, const MbCurve3D& curve) {
  // At a corner between two pieces the frame still points along the previous one, so it is first
  // turned to this piece's starting tangent. On the first piece the start frame already has that
  // direction.
  TurnFrame(frame, frame.GetAxisZ(), curve.GetLimitTangent(1));
  if (piece.kind == MetalStructPathPiece::Arc) {
    // The order of the points gives the normal its sign, so that the sweep turns from p1 through
    // p2 to p3. With (1, 0, 0), (0, 1, 0) and (-1, 0, 0) the product is (0, 0, 2): a half turn
    // about +Z.
    const MbVector3D normal = ((piece.p2 - piece.p1) | (piece.p3 - piece.p2)).Normalized();
    // The cast holds because PieceCurve makes an MbArc3D for each piece of kind Arc. The piece and
    // the curve passed in must therefore belong together.
    const auto& arc = static_cast<const MbArc3D&>(curve);
    frame.Rotate(MbAxis3D(arc.GetCentre(), normal), arc.GetTMax() - arc.GetTMin());
  }
  // The end point and end tangent are taken from the curve itself, so rounding in the turn above
  // does not add up from piece to piece.
  frame.SetOrigin(curve.GetLimitPoint(2));
  TurnFrame(frame, frame.GetAxisZ(), curve.GetLimitTangent(2));
}

std::optional<MbContourPtrList> CatalogueContours(const std::vector<std::uint8_t>& packed, std::wstring* error) {
  if (packed.empty()) {
    SetError(error, BuildReason(31805));
    return std::nullopt;
  }
  std::wstring reason;
  const std::optional<SectionRecord> section = UnpackSection(packed, &reason);
  MbContourPtrList contours;
  NamedFaces faces;
  // The contours are calculated only when unpacking succeeded, as the call reads the section. Both
  // steps write to the same reason, so the message carries the text of the one that failed.
  if (!section ||
      !ShapeContourBuilder::CalcShapeContour(cba_Other, section->standard.code, section->Sizes(), contours, faces,
                                             &reason)) {
    SetError(error, BuildReason(31806, {reason}));
    return std::nullopt;
  }
  return contours;
}

std::optional<MbContourPtrList> UserContours(const std::vector<std::uint8_t>& packed, std::wstring* error) {
  std::wstring reason;
  const std::optional<UserSection> section = UnpackUserSection(packed, &reason);
  if (!section) {
    SetError(error, BuildReason(31807, {reason}));
    return std::nullopt;
  }
  return section->region->GetContours();
}

}  // namespace

// ------------------------------------------------------------ section

ProfileSection::ProfileSection(SPtr<MbRegion> region)
    : m_region(std::move(region)),
      m_box(m_region->GetGabarit()),
      m_area(m_region->GetArea()),
      m_centroid(m_region->GetCentroid()) {}

std::optional<ProfileSection> ProfileSection::Make(const MbContourPtrList& contours, std::wstring* error) {
  SPtr<MbRegion> region(new MbRegion(contours, false));
  const MbRect box = region->GetGabarit();
  // A section without contours has an empty box; it skips the extent test and gets the message of
  // the next one instead.
  if (!box.IsEmpty() && !(Math::InModelExtent(box.GetMin()) && Math::InModelExtent(box.GetMax()))) {
    SetError(error, OutsideExtent(31800));
    return std::nullopt;
  }
  // The constructor takes the box, area and centroid from this region, so SetCorrect has to
  // succeed before the section is made.
  if (region->GetContoursCount() == 0 || !region->SetCorrect()) {
    SetError(error, BuildReason(31808));
    return std::nullopt;
  }
  return ProfileSection(region);
}

// Gives the point where it lies on the section after the mirror, still in section coordinates. The
// mirror keeps the box in place, so only the centroid moves: with a box from 0 to 10 and a
// centroid at x = 3, it comes to 2 * 5 - 3 = 7.
MbCartPoint ProfileSection::SpecificPoint(SpecificPointType type, bool mirror) const {
  const MbCartPoint centre = m_box.GetCentre();
  if (type == sp_WeightCentre)
    return mirror ? MbCartPoint(2 * centre.x - m_centroid.x, m_centroid.y) : m_centroid;
  // A number outside the grid, which a record may hold, falls back to the centre of the box.
  if (type < sp_Fisrt || type > sp_Ninth)
    return centre;
  // Index 5 gives xs[2] and ys[1], the middle of the left side; index 4 is the centre.
  const int index = type - sp_Fisrt;  // 0..8: three to a row, bottom row first, right to left
  const double xs[3] = {m_box.right, centre.x, m_box.left};
  const double ys[3] = {m_box.bottom, centre.y, m_box.top};
  return {xs[index % 3], ys[index / 3]};
}

// Reflects about the upright line through the middle of the box, x to 2c - x. With a box from 2 to
// 8, x = 2 goes to 8, so the box covers the same place as before.
MbMatrix ProfileSection::Mirror() const {
  MbMatrix mirror;
  mirror.SetEl(0, 0, -1.0);
  mirror.SetOffset(MbCartPoint(2 * m_box.GetCentre().x, 0.0));
  return mirror;
}

// The order matters: mirror, bring the anchor to the origin, turn about it, then offset. The
// anchor stays put under the turn and the offsets run along the frame's axes, not the turned
// section's. With the anchor at (5, 0), a turn of 180 degrees and offsets (1, 2), the point (7, 0)
// goes to (2, 0), (-2, 0) and finally (-1, 2).
MbMatrix ProfileSection::ToFrame(const ProfilePlacing& placing) const {
  MbMatrix matrix = placing.mirror ? Mirror() : MbMatrix();
  const MbCartPoint anchor =
      SpecificPoint(placing.weightCentre ? sp_WeightCentre : placing.positioningPoint, placing.mirror);
  matrix.Move(MbVector(-anchor.x, -anchor.y));
  matrix.Rotate(MbCartPoint(0.0, 0.0), placing.rotateAngle * kDegree);
  matrix.Move(MbVector(placing.offsetX, placing.offsetY));
  return matrix;
}

SPtr<MbRegion> ProfileSection::PlacedRegion(const ProfilePlacing& placing) const {
  // Transform works in place, so a copy is placed; the section's own region has to stay as it was
  // for the next placing.
  SPtr<MbRegion> placed(new MbRegion(*m_region));
  placed->Transform(ToFrame(placing));
  if (placing.mirror)
    placed->SetCorrect();  // the reflection reversed every contour
  return placed;
}

// ------------------------------------------------------------ path

ProfilePath::ProfilePath(SPtr<MbCurve3D> curve, MbPlacement3D start, MbPlacement3D end)
    : m_curve(std::move(curve)), m_start(start), m_end(end) {}

MbPlacement3D ProfilePath::DefaultFrame(const MbCartPoint3D& origin, const MbVector3D& direction) {
  const MbVector3D z = direction.Normalized();
  const MbVector3D up(0.0, 0.0, 1.0);
  // The part of the global Z square to the path, so the section stands as upright as the path
  // allows. For a path along X, y is (0, 0, 1) and the frame's X, y | z, is (0, 1, 0).
  MbVector3D y = up - z * (up * z);
  // A path within this angle of the vertical is a column: points computed or read from files put a
  // column's top some thousandths of a millimetre off its foot, and a frame taken from that lean would
  // turn its section by the lean's direction.
  constexpr double verticalLean = 1e-6;  // radians: 0.001 mm per metre
  // Before it is normalised, the length of y is the sine of the angle to the vertical. A column
  // 3000 mm high with its top 0.001 mm aside gives about 3.3e-7 and counts as vertical.
  if (y.Length() < verticalLean) {  // along the vertical: the section's up is the global Y
    const MbVector3D north(0.0, 1.0, 0.0);
    // North is also made square to the path, as z keeps the slight lean it was given.
    y = north - z * (north * z);
  }
  y.Normalize();
  MbPlacement3D frame;
  frame.Init(origin, z, y | z);
  return frame;
}

std::optional<ProfilePath> ProfilePath::Make(const std::vector<MetalStructPathPiece>& pieces, std::wstring* error) {
  if (pieces.empty()) {
    SetError(error, BuildReason(31809));
    return std::nullopt;
  }
  if (pieces.size() > Math::maxPathPieces) {
    SetError(error, BuildReason(31810, {std::to_wstring(Math::maxPathPieces)}));
    return std::nullopt;
  }
  // The extent and the number of pieces are checked before any curve is made, so the kernel gets
  // only points within the model's range.
  if (!std::all_of(pieces.begin(), pieces.end(), PieceInExtent)) {
    SetError(error, OutsideExtent(31801));
    return std::nullopt;
  }
  std::vector<SPtr<MbCurve3D>> curves;
  for (const MetalStructPathPiece& piece : pieces) {
    curves.push_back(PieceCurve(piece, error));
    if (!curves.back())
      return std::nullopt;
  }
  SPtr<MbCurve3D> path = curves.front();
  if (curves.size() > 1) {
    SPtr<MbContour3D> chain(new MbContour3D);
    // A piece the chain does not take fails the whole path; the path is not cut short at that
    // place.
    for (const auto& curve : curves)
      if (!chain->AddSegment(curve)) {
        SetError(error, BuildReason(31811));
        return std::nullopt;
      }
    path = chain;
  }
  // The least length holds for the path as a whole; a single piece may be shorter.
  if (const double length = path->GetLength(); TooShort(length)) {
    SetError(error, ProfilePath::TooShortReason(length));
    return std::nullopt;
  }
  const MbPlacement3D start = DefaultFrame(curves.front()->GetLimitPoint(1), curves.front()->GetLimitTangent(1));
  // The end frame is the start frame carried through the pieces in order. Calling DefaultFrame at
  // the end instead would choose the upright direction anew and could differ from the section's
  // real turn there.
  MbPlacement3D end = start;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    CarryFrame(end, pieces[i], *curves[i]);
  return ProfilePath(path, start, end);
}

// Written as a negation so that a NaN length counts as too short. The epsilon lets a length that
// rounding put just below the least one pass.
bool ProfilePath::TooShort(double length) { return !(length >= kLeastLength - Math::lengthEpsilon); }

std::wstring ProfilePath::TooShortReason(double length) {
  return BuildReason(19000, {ZelkorAppl::FormatValue(length, 7), ZelkorAppl::FormatValue(kLeastLength, 7)});
}

std::optional<ProfilePath> ProfilePath::Straight(const MbCartPoint3D& from, const MbCartPoint3D& to,
                                                 std::wstring* error) {
  // The kind keeps its default, which has to be Line here: only then is the unset p3 left unread.
  MetalStructPathPiece line;
  line.p1 = from;
  line.p2 = to;
  return Make({line}, error);
}

// ------------------------------------------------------------ geometry

ProfileGeometry::ProfileGeometry(ProfileSection section, ProfilePath path, ProfilePlacing placing)
    : m_section(std::move(section)), m_path(std::move(path)), m_placing(placing) {}

// Any position other than crp_buttEnd gets the start frame.
MbPlacement3D ProfileGeometry::Frame(ConstructionRelativePos position) const {
  return position == crp_buttEnd ? m_path.EndFrame() : m_path.StartFrame();
}

MbPlacement3D ProfileGeometry::SectionPlacement(ConstructionRelativePos position) const {
  const MbPlacement3D frame = Frame(position);
  const MbMatrix matrix = m_section.ToFrame(m_placing);
  const MbCartPoint3D origin = frame.PointOn(matrix.GetOffset());
  // The matrix's first row is the image of the section's X axis. Z and X alone cannot say that Y
  // was reflected, so the mirror goes along as a separate argument.
  const MbVector3D axisX = frame.VectorOn(MbVector(matrix.El(0, 0), matrix.El(0, 1)));
  return MbPlacement3D(origin, frame.GetAxisZ(), axisX, m_placing.mirror);
}

MbCartPoint3D ProfileGeometry::SpecificPoint(ConstructionRelativePos position, SpecificPointType type) const {
  // The section point before the mirror, so that ToFrame can take it all the way.
  MbCartPoint point = m_section.SpecificPoint(type, m_placing.mirror);
  // SpecificPoint gave the mirrored place, and ToFrame mirrors once more, so the mirror is taken
  // back first. With a box from 0 to 10, the right side at 10 becomes 0, which ToFrame reflects to
  // 10 again before placing it.
  if (m_placing.mirror)
    point.x = 2 * m_section.Box().GetCentre().x - point.x;
  return Frame(position).PointOn(m_section.ToFrame(m_placing).Apply(point));
}

SPtr<MbSolid> ProfileGeometry::MakeSolid(std::wstring* error, MbeSolidCheck check) const {
  const SPtr<MbRegion> region = m_section.PlacedRegion(m_placing);
  const MbPlacement3D& start = m_path.StartFrame();
  std::string reason;
  // Both ways begin at the start frame, where the region is placed. A straight path needs only a
  // vector along that frame's Z, which is the path's direction.
  SPtr<MbSolid> solid = m_path.IsStraight()
                            ? ExtrudeSolid(start, *region, start.GetAxisZ() * m_path.Length(), &reason, check)
                            : SweepSolid(start, *region, *m_path.Curve(), &reason, check);
  if (!solid)
    SetError(error, BuildReason(31812, {Converters::FromUtf8(reason)}));
  return solid;
}

// ------------------------------------------------------------ record

namespace {

// The section a record's source gives, decoded and checked from scratch.
std::optional<ProfileSection> DecodeSection(AssortmentType source, const std::vector<std::uint8_t>& packed,
                                            std::wstring* error) {
  std::optional<MbContourPtrList> contours;
  switch (source) {
    case at_Tarsa:
    case at_Quorrel:
      contours = CatalogueContours(packed, error);
      break;
    case at_User:
      contours = UserContours(packed, error);
      break;
    default:
      // Any other source holds plain contours. ContoursOfBytes gives no message, so one is set
      // here. Empty bytes pass as an empty list, which ProfileSection::Make then refuses.
      contours = msrecord::ContoursOfBytes(packed);
      if (!contours)
        SetError(error, BuildReason(31813));
  }
  if (!contours)
    return std::nullopt;
  return ProfileSection::Make(*contours, error);
}

// Sections already decoded, by their source and its packed bytes: what a
// section is depends on nothing else, so a record whose section changed
// finds another entry, and an entry never goes stale. A preview, the
// specific points and the build of one profile each ask for its section;
// they decode it once. The least recently used entry makes room. A section
// that cannot be decoded is not kept: its reason is in the interface
// language, which may change before it is asked for again.
class SectionCache {
public:
  std::optional<ProfileSection> Get(AssortmentType source, std::vector<std::uint8_t> packed, std::wstring* error) {
    Key key{source, std::move(packed)};
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
      // Decoding comes before making room, so a section that fails does not push out a good entry.
      std::optional<ProfileSection> section = DecodeSection(key.first, key.second, error);
      if (!section)
        return std::nullopt;
      // With 64 entries kept, the 65th section removes the one with the smallest 'used', which is
      // the one asked for longest ago.
      if (m_entries.size() >= kCapacity)
        m_entries.erase(std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
          return a.second.used < b.second.used;
        }));
      // The key is moved into the map here and must not be read afterwards.
      found = m_entries.emplace(std::move(key), Entry{std::move(*section)}).first;
    }
    // New and found entries are both stamped here. The clock rises with each request, so no two
    // entries share a stamp and the oldest is always a single one.
    found->second.used = ++m_clock;
    // The caller gets a copy, so a later removal of the entry does not touch it.
    return found->second.section;
  }

private:
  static constexpr std::size_t kCapacity = 64;
  using Key = std::pair<AssortmentType, std::vector<std::uint8_t>>;
  struct Entry {
    ProfileSection section;
    std::uint64_t used = 0;
  };
  // The key holds the packed bytes themselves and not a digest of them, so two different sections
  // cannot share an entry.
  std::map<Key, Entry> m_entries;
  std::uint64_t m_clock = 0;
};

}  // namespace

std::optional<ProfileSection> SectionOfRecord(const IUserParameters& record, std::wstring* error) {
  using namespace msrecord;
  static SectionCache cache;
  const auto source = static_cast<AssortmentType>(GetInt(record, kAssortType, at_Unknown));
  switch (source) {
    case at_Tarsa:
      return cache.Get(source, GetBytes(record, kTarsa), error);
    case at_Quorrel:
      return cache.Get(source, GetBytes(record, kQuorrel), error);
    case at_User:
      return cache.Get(source, GetBytes(record, kUser), error);
    default:
      // Sources without a case of their own are all looked up as at_Unknown, so equal contours
      // share one entry whatever number the record holds.
      return cache.Get(at_Unknown, GetBytes(record, kSectionContours), error);
  }
}

std::optional<ProfilePath> PathOfRecord(const IUserParameters& record, std::wstring* error) {
  using namespace msrecord;
  // A point counts only when its flag is set and three finite numbers are stored; coordinates left
  // behind with the flag off are ignored.
  const auto point = [&](bool atStart) -> std::optional<MbCartPoint3D> {
    if (!GetBool(record, PointDefinedKey(atStart), false))
      return std::nullopt;
    return GetPoint(record, PointKey(atStart));
  };
  switch (GetInt(record, kBuildingType, msb_Unknown)) {
    case msb_Points: {
      const auto begin = point(true), end = point(false);
      if (begin && end)
        return ProfilePath::Straight(*begin, *end, error);
      SetError(error, BuildReason(31814));
      return std::nullopt;
    }
    case msb_PointAndVector: {
      const auto base = point(true);
      const auto direction = GetPoint(record, kDirection);
      const double length = GetDouble(record, kVectorLength, 0.0);
      // The length of the stored direction has no effect, as it is normalised below, but a zero
      // vector gives no direction at all.
      if (!base || !direction || direction->AsVector().IsZero() || !(length > 0.0)) {
        SetError(error, BuildReason(31815));
        return std::nullopt;
      }
      const MbVector3D unit = direction->AsVector().Normalized();
      const MbVector3D along = unit * length;
      // The first setting that applies wins: symmetric, then the second direction, then lenDir.
      // With a length of 1000 along the vector, symmetric gives -500 to 500, a second length of
      // 200 gives -200 to 1000, and lenDir gives -1000 to 0.
      if (GetBool(record, kSymmetric, false))
        return ProfilePath::Straight(*base - along * 0.5, *base + along * 0.5, error);
      if (GetBool(record, kSecondDirection, false)) {
        const double second = GetDouble(record, kSecondLength, 0.0);
        // A second length of 0 is allowed and starts the path at the base point.
        if (!(second >= 0.0)) {
          SetError(error, BuildReason(31816));
          return std::nullopt;
        }
        return ProfilePath::Straight(*base - unit * second, *base + along, error);
      }
      // The path ends at the base point but still runs along the vector, so the section's frame
      // keeps its direction; swapping the two ends would turn it round.
      if (GetBool(record, kLenDir, false))
        return ProfilePath::Straight(*base - along, *base, error);
      return ProfilePath::Straight(*base, *base + along, error);
    }
    case msb_Curve: {
      const auto pieces = GetPieces(record);
      if (pieces)
        return ProfilePath::Make(*pieces, error);
      SetError(error, BuildReason(31817));
      return std::nullopt;
    }
    default:
      SetError(error, BuildReason(31818));
      return std::nullopt;
  }
}

// Reports no errors: a missing value takes its default, and a positioning point outside the grid
// is handled in SpecificPoint. The offsets are checked by GeometryOfRecord. The angle stays in
// degrees until ToFrame.
ProfilePlacing PlacingOfRecord(const IUserParameters& record) {
  using namespace msrecord;
  ProfilePlacing placing;
  placing.positioningPoint = static_cast<SpecificPointType>(GetInt(record, kPositioningPoint, sp_Fifth));
  placing.weightCentre = GetBool(record, kWeightCentre, false);
  placing.offsetX = GetDouble(record, kOffsetX, 0.0);
  placing.offsetY = GetDouble(record, kOffsetY, 0.0);
  placing.rotateAngle = GetDouble(record, kRotateAngle, 0.0);
  placing.mirror = GetBool(record, kMirror, false);
  return placing;
}

// ------------------------------------------------------------ followers

namespace {

// The section placed on the path's start frame by a placing.
SectionPlacingChange::Axes PlacedAxes(const ProfileGeometry& geometry, const ProfilePlacing& placing) {
  // Both placings are laid on the same present start frame, so the change describes the placing
  // alone and not a move of the path. A mirrored placing gives left-handed axes, which is how the
  // reflection gets into the change.
  const MbPlacement3D& frame = geometry.Path().StartFrame();
  const MbMatrix matrix = geometry.Section().ToFrame(placing);
  return {frame.PointOn(matrix.Apply(MbCartPoint(0.0, 0.0))), frame.VectorOn(matrix.Apply(MbVector(1.0, 0.0))),
          frame.VectorOn(matrix.Apply(MbVector(0.0, 1.0))), frame.GetAxisZ()};
}

// The order of these seven numbers is what KeptPlacing reads back, and FollowSectionPlacing
// compares them as stored. A new value needs a place in both functions and a new size in the
// check.
std::vector<double> KeptPlacingValues(std::uint32_t profile, const ProfilePlacing& placing) {
  return {static_cast<double>(profile), static_cast<double>(placing.positioningPoint),
          placing.weightCentre ? 1.0 : 0.0, placing.offsetX, placing.offsetY, placing.rotateAngle,
          placing.mirror ? 1.0 : 0.0};
}

// The placing a follower kept for that profile; none when it kept none (or
// a damaged one) for it.
std::optional<ProfilePlacing> KeptPlacing(const IUserParameters& follower, std::uint32_t profile) {
  const auto value = follower.GetParam(kFollowedPlacing);
  const auto* n = value ? std::get_if<std::vector<double>>(&*value) : nullptr;
  // The first number names the profile, so a placing kept for another one is not taken as the
  // earlier state of this one. The extent check also bounds the second number before it is rounded
  // to a point type.
  if (!n || n->size() != 7 || (*n)[0] != static_cast<double>(profile) ||
      !std::all_of(n->begin(), n->end(), [](double v) { return Math::InModelExtent(v); }))
    return std::nullopt;
  ProfilePlacing placing;
  placing.positioningPoint = static_cast<SpecificPointType>(std::lround((*n)[1]));
  placing.weightCentre = (*n)[2] != 0.0;
  placing.offsetX = (*n)[3];
  placing.offsetY = (*n)[4];
  placing.rotateAngle = (*n)[5];
  placing.mirror = (*n)[6] != 0.0;
  return placing;
}

}  // namespace

MbCartPoint3D SectionPlacingChange::Point(const MbCartPoint3D& point) const {
  // Takes the point's coordinates along the old axes and lays them out along the new ones. With
  // both origins at 0 and only X reversed, (3, 2, 5) becomes (-3, 2, 5).
  const MbVector3D local = point - m_before.origin;
  return m_now.origin + m_now.x * (local * m_before.x) + m_now.y * (local * m_before.y) +
         m_now.z * (local * m_before.z);
}

// The same change for a direction: the origins play no part, so a changed offset alone leaves it
// as it is.
MbVector3D SectionPlacingChange::Vector(const MbVector3D& vector) const {
  return m_now.x * (vector * m_before.x) + m_now.y * (vector * m_before.y) + m_now.z * (vector * m_before.z);
}

std::optional<SectionPlacingChange> FollowSectionPlacing(IUserParameters& follower, const IBodyPtr& body) {
  const IModelObjectPtr owner = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
  const IUserParametersPtr profile(owner);
  if (!profile || !IsMetalStructKind(profile->GetGUID()))
    return std::nullopt;
  const std::optional<ProfileGeometry> geometry = GeometryOfRecord(*profile);
  // Leaving here keeps the follower's stored placing as it was, so a change is still noticed once
  // the profile can be read again.
  if (!geometry)
    return std::nullopt;
  const std::uint32_t number = owner->GetRef().object;
  const ProfilePlacing& now = geometry->Placing();
  const std::vector<double> values = KeptPlacingValues(number, now);
  // Has to be read before SetParam below overwrites it.
  const std::optional<ProfilePlacing> before = KeptPlacing(follower, number);
  if (before && KeptPlacingValues(number, *before) == values)
    return std::nullopt;
  // Stored before the answer is given, so each change is reported once. A follower with no placing
  // kept for this profile only notes the present one and is told of no change, as there is nothing
  // to compare with.
  follower.SetParam(kFollowedPlacing, values);
  if (!before)
    return std::nullopt;
  return SectionPlacingChange(PlacedAxes(*geometry, *before), PlacedAxes(*geometry, now),
                              before->mirror != now.mirror);
}

SpecificPointType MirroredGridPoint(SpecificPointType type) {
  if (type < sp_Fisrt || type > sp_Ninth)
    return type;
  const int index = type - sp_Fisrt;  // three to a row, right to left
  // Keeps the row and reverses the column: index 3 (right) becomes 5 (left), and 4 stays 4.
  // Applying it twice gives the first point again, so switching the mirror off undoes the swap.
  return static_cast<SpecificPointType>(sp_Fisrt + index - index % 3 + (2 - index % 3));
}

void FollowSectionMirror(IUserParameters& record, const wchar_t* pointsKey, const IBodyPtr& body) {
  const IUserParametersPtr profile(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  if (!profile || !IsMetalStructKind(profile->GetGUID()))
    return;
  const bool mirror = PlacingOfRecord(*profile).mirror;
  const auto kept = record.GetParam(kPointsMirrored);
  const auto* flag = kept ? std::get_if<bool>(&*kept) : nullptr;
  if (flag && *flag == mirror)
    return;
  // The new state is noted even when nothing is swapped. Without an earlier flag the points are
  // taken to fit the present mirror already, and only later changes swap them.
  record.SetParam(kPointsMirrored, mirror);
  const auto value = record.GetParam(pointsKey);
  auto* numbers = value ? std::get_if<std::vector<double>>(&*value) : nullptr;
  if (!flag || !numbers)
    return;
  std::vector<double> swapped = *numbers;
  // The list is read in pairs whose first number is the point type; the second is left alone, as
  // is an odd number at the end. A first number that is not a valid point type also stays.
  for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
    if (const auto type = zkapi::WholeNumberIn(swapped[i], sp_Fisrt, sp_Ninth))
      swapped[i] = MirroredGridPoint(static_cast<SpecificPointType>(*type));
  record.SetParam(pointsKey, swapped);
}

std::optional<ProfileGeometry> GeometryOfRecord(const IUserParameters& record, std::wstring* error) {
  // The section comes first, then the path, then the offsets, and the first failure returns at
  // once, so the error tells of that one only.
  std::optional<ProfileSection> section = SectionOfRecord(record, error);
  if (!section)
    return std::nullopt;
  std::optional<ProfilePath> path = PathOfRecord(record, error);
  if (!path)
    return std::nullopt;
  const ProfilePlacing placing = PlacingOfRecord(record);
  if (!Math::InModelExtent(placing.offsetX) || !Math::InModelExtent(placing.offsetY)) {
    SetError(error, OutsideExtent(31802));
    return std::nullopt;
  }
  return ProfileGeometry(std::move(*section), std::move(*path), placing);
}

double DensityOfRecord(const IUserParameters& record) {
  // The density set on the object goes before the section's own, provided IsMassDensity accepts
  // it.
  const double set = msrecord::GetDouble(record, msrecord::kMassDensity, 0.0);
  return ZelkorAppl::IsMassDensity(set) ? set : SectionDensityOfRecord(record);
}

double SectionDensityOfRecord(const IUserParameters& record) {
  using namespace msrecord;
  const auto source = GetInt(record, kAssortType, at_Unknown);
  // The default stays when the bytes cannot be unpacked or the source has no density of its own,
  // and the last line also returns it for a stored density that IsMassDensity refuses.
  double density = kDefaultDensity;
  if (source == at_Tarsa || source == at_Quorrel) {
    if (const auto section = UnpackSection(GetBytes(record, source == at_Tarsa ? kTarsa : kQuorrel)))
      density = section->DensityGcm3();
  } else if (source == at_User) {
    if (const auto section = UnpackUserSection(GetBytes(record, kUser)))
      density = section->density;
  }
  return ZelkorAppl::IsMassDensity(density) ? density : kDefaultDensity;
}

namespace {

// A record read through this view keeps what was read of it: each key with
// its value then (none for a key not there); a listing of the keys reads all.
class RecordReads final : public zkapi::IUserParameters, public zkapi::RefCounted {
public:
  // Keeps a reference only, so the record has to outlive the view.
  explicit RecordReads(const IUserParameters& record) : m_record(record) {}
  std::wstring GetApiTypeName() const override { return m_record.GetApiTypeName(); }
  std::wstring GetGUID() const override { return m_record.GetGUID(); }
  int GetTypeNumber() const override { return m_record.GetTypeNumber(); }
  // The setters do nothing: reading geometry through the view cannot change the record behind it.
  void SetTypeNumber(int) override {}
  void SetParam(const std::wstring&, const zkapi::ParamValue&) override {}
  bool RemoveParam(const std::wstring&) override { return false; }
  std::optional<zkapi::ParamValue> GetParam(const std::wstring& key) const override {
    std::optional<zkapi::ParamValue> value = m_record.GetParam(key);
    // Missing keys are noted too, so a key added later counts as a change. A key read twice is
    // noted twice, which costs only a second comparison.
    if (!m_all) m_read.emplace_back(key, value);
    return value;
  }
  // A listing depends on every key, even ones not asked for by name, so from here on noting single
  // reads would not be enough.
  std::vector<std::wstring> GetParamKeys() const override { return m_all = true, m_record.GetParamKeys(); }

  // What was read; empty when the whole record was.
  std::vector<std::pair<std::wstring, std::optional<zkapi::ParamValue>>> Read() const {
    // The empty list marks the preview as not reusable, as MadeFrom refuses it.
    return m_all ? decltype(m_read)() : m_read;
  }

private:
  const IUserParameters& m_record;
  // Mutable because the interface's reading methods are const.
  mutable std::vector<std::pair<std::wstring, std::optional<zkapi::ParamValue>>> m_read;
  mutable bool m_all = false;
};

// The solid of the last preview and what its geometry read of its record: a
// profile is kept with the values its last preview was made from, and then
// its solid is that preview's, checked fully, instead of being made again.
// Only the keys the geometry read are compared (so the build reads no more
// of the record than making the solid would, and a value given to the
// object after it was built, such as its mass, does not make it due again).
struct LastPreview {
  std::vector<std::pair<std::wstring, std::optional<zkapi::ParamValue>>> read;
  SPtr<MbSolid> solid;

  bool MadeFrom(const IUserParameters& record) const {
    // The test for an empty list is needed because all_of is true for one, and would otherwise
    // match any record.
    return solid && !read.empty() &&
           std::all_of(read.begin(), read.end(), [&](const auto& kv) { return record.GetParam(kv.first) == kv.second; });
  }
};

LastPreview& Preview() {
  // One slot serves all profiles: a new preview replaces the last, and a match is made by the
  // values read, not by the object.
  static LastPreview preview;
  return preview;
}

SPtr<MbSolid> ProfileSolid(const IUserParameters& record, bool preview, std::wstring* error) {
  LastPreview& last = Preview();
  // The exchange empties the slot, so a preview's solid is used for one build at most. If the
  // check gives nothing back, the record is built as though there had been no preview.
  if (!preview && last.MadeFrom(record))
    if (SPtr<MbSolid> solid = CheckSolid(*std::exchange(last.solid, nullptr)))
      return solid;  // else made again below, with the full operation's mending and messages
  // Only a preview goes through the recording view. SectionOfRecord reads the packed bytes before
  // it asks its cache, so they are noted even when the section was already decoded.
  const zkapi::SmartPtr<RecordReads> reads = preview ? zkapi::MakeObject<RecordReads>(record) : nullptr;
  const std::optional<ProfileGeometry> geometry =
      reads ? GeometryOfRecord(*reads, error) : GeometryOfRecord(record, error);
  if (!geometry)
    return {};
  SPtr<MbSolid> solid = geometry->MakeSolid(error, preview ? MbeSolidCheck::Light : MbeSolidCheck::Full);
  // Stored even when no solid came out: the empty solid replaces the earlier preview, and MadeFrom
  // then gives no match.
  if (preview)
    last = LastPreview{reads->Read(), solid};
  return solid;
}

}  // namespace

bool BuildMetalStruct(zkapi::IBuildContext& context) {
  const IUserParametersPtr record = context.GetParameters();
  // This text stays only when there is no record; with one, the step that fails puts its own
  // reason in its place.
  std::wstring error = BuildReason(31819);
  if (record) {
    const ModelResolver resolve = [&](const zkapi::ObjectRef& ref) { return context.Resolve(ref); };
    // Both this and MeasureLengthKinds have to run before ProfileSolid, so that the geometry is
    // read from the record as they leave it.
    FollowProfilePoints(*record, resolve);
    // The solids are handed over as a function, so they are gathered only if the measuring asks
    // for them.
    const LengthKindModel model{
        resolve,
        [&] {
          return SolidsBefore(context.GetPart(), IModelObjectPtr(context.GetObject()),
                              [&](const IBodyPtr& body) { return context.GetBodySolid(body); });
        }};
    // A text that is not empty is the reason the lengths could not be measured; the build stops
    // there and makes no solid from lengths that may be out of date.
    if (std::wstring behind = MeasureLengthKinds(*record, model); !behind.empty()) {
      context.SetError(behind);
      return false;
    }
  }
  if (record)
    if (SPtr<MbSolid> solid = ProfileSolid(*record, context.IsPreview(), &error)) {
      // A preview takes the solid without making a body of it.
      context.AddResultBody(1, solid);
      return true;
    }
  context.SetError(error);
  return false;
}

}  // namespace mardune

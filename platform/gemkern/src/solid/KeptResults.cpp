/*
 * Keeps results of solid operations in three lists per thread and finds them again by key. A
 * lookup walks its list from the front; the entry taken moves to the front, and a new one pushes
 * out the last when the list is over its capacity. PreviewResults matches equal keys only,
 * MovedResults mainly keys that differ by one rigid placing, and KeptSolids equal keys or, when
 * asked, inputs placed anew. A result taken under a new placing shares the kept shape and has its
 * measured volumes moved with it instead of measured again.
 */
#include "KeptResults.h"

#include "SolidAccess.h"

#include <BRepTools.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Ax3.hxx>
#include <gp_Mat.hxx>

#include <algorithm>
#include <cmath>

using gemkern::detail::CommonPlacing;
using gemkern::detail::KeptSolids;
using gemkern::detail::MeasuredSolids;
using gemkern::detail::MovedProperties;
using gemkern::detail::MovedResults;
using gemkern::detail::OperationKey;
using gemkern::detail::PreviewResults;

namespace {

// How far the operands of a moved operation may be placed from where the one
// placing takes the kept operands: far below any length the model tells
// apart, above the rounding of placements composed anew.
constexpr double kPlacedPosition = 1.0e-9;   // mm
constexpr double kPlacedDirection = 1.0e-12;  // of a unit vector

// Whether two shapes are the same shape at the same place: one shape (not an
// equal one) turned the same way and placed by the same transformation, so
// that a prism made again for a member built anew (the shape made before,
// placed anew) is the prism it was.
bool SameShapeInPlace(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  if (a.TShape() != b.TShape() || a.Orientation() != b.Orientation())
    return false;
  if (a.Location().IsEqual(b.Location()))
    return true;
  // Locations built up by different steps can compare unequal and still place alike, so the
  // numbers decide, exactly and with no tolerance.
  const gp_Trsf& ta = a.Location().Transformation();
  const gp_Trsf& tb = b.Location().Transformation();
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 4; ++column)
      if (ta.Value(row, column) != tb.Value(row, column))
        return false;
  return true;
}

// The transformation that takes the shape placed at `from` to where it is
// placed at `to`.
gp_Trsf PlacingBetween(const TopoDS_Shape& from, const TopoDS_Shape& to) {
  // Undoes the first placement, then applies the second. With `from` at x = 10 and `to` at x = 25,
  // a point at x = 12 goes back to 2 and on to 27, a shift of 15.
  gp_Trsf placing = to.Location().Transformation();
  placing.Multiply(from.Location().Transformation().Inverted());
  return placing;
}

// Columns 1 to 3 hold the rotation and column 4 the shift, each with its own tolerance: shifts
// 5e-10 mm apart pass, 2e-9 mm apart do not.
bool NearPlacing(const gp_Trsf& a, const gp_Trsf& b) {
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 4; ++column)
      if (std::fabs(a.Value(row, column) - b.Value(row, column)) > (column == 4 ? kPlacedPosition : kPlacedDirection))
        return false;
  return true;
}

// A scaled placing would change sizes and volumes, so only a factor of 1 passes.
bool Rigid(const gp_Trsf& placing) {
  return !placing.IsNegative() && std::fabs(placing.ScaleFactor() - 1.0) <= kPlacedDirection;
}

// Both lists must be of one length, which the callers check first: `wanted` is read by the index
// of `kept`.
bool Near(const std::vector<gp_XYZ>& kept, const std::vector<gp_XYZ>& wanted, const gp_Trsf& placing, bool points) {
  for (std::size_t i = 0; i < kept.size(); ++i) {
    gp_XYZ moved = kept[i];
    // Points take the whole placing; directions take its rotation alone, as a shift must not
    // change them.
    if (points)
      placing.Transforms(moved);
    else
      moved.Multiply(placing.VectorialPart());
    if (!moved.IsEqual(wanted[i], points ? kPlacedPosition : kPlacedDirection))
      return false;
  }
  return true;
}

// Lists of different lengths are unequal, and coordinates must match to the last digit.
bool Equal(const std::vector<gp_XYZ>& a, const std::vector<gp_XYZ>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const gp_XYZ& p, const gp_XYZ& q) {
    return p.X() == q.X() && p.Y() == q.Y() && p.Z() == q.Z();
  });
}

// Each solid's measure moved by the placing that moves the solids.
MeasuredSolids MovedAll(const MeasuredSolids& measured, const gp_Trsf& placing) {
  MeasuredSolids moved;
  for (const GProp_GProps& properties : measured)
    moved.push_back(MovedProperties(properties, placing));
  return moved;
}

// Puts the entry first among the most recently used, dropping the oldest
// beyond the capacity.
template <class Entry>
void KeepNewest(std::vector<Entry>& entries, Entry entry, std::size_t capacity) {
  entries.insert(entries.begin(), std::move(entry));
  // One entry was added, so dropping one is enough to hold the capacity.
  if (entries.size() > capacity)
    entries.pop_back();
}

} // namespace

// Order counts: the same operands listed another way round make another key.
bool OperationKey::operator==(const OperationKey& other) const {
  return values == other.values && std::equal(shapes.begin(), shapes.end(), other.shapes.begin(), other.shapes.end(),
                                               SameShapeInPlace) &&
         Equal(points, other.points) && Equal(directions, other.directions);
}

std::optional<gp_Trsf> gemkern::detail::CommonPlacing(const OperationKey& kept, const OperationKey& wanted) {
  // The placing is read off the first shape, so keys without shapes have none; the equal counts
  // let the loops below share one index.
  if (kept.shapes.empty() || kept.shapes.size() != wanted.shapes.size() || kept.values != wanted.values ||
      kept.points.size() != wanted.points.size() || kept.directions.size() != wanted.directions.size())
    return std::nullopt;
  for (std::size_t i = 0; i < kept.shapes.size(); ++i)
    if (kept.shapes[i].TShape() != wanted.shapes[i].TShape() ||
        kept.shapes[i].Orientation() != wanted.shapes[i].Orientation())
      return std::nullopt;
  const gp_Trsf placing = PlacingBetween(kept.shapes.front(), wanted.shapes.front());
  // gp_Trsf() is the identity. Operands moved by less than the tolerances, say 5e-10 mm, are
  // turned down here too, though their keys are not equal either.
  if (!Rigid(placing) || NearPlacing(placing, gp_Trsf()))
    return std::nullopt;
  // The first pair only proposes the placing; the others must agree. If the first operand moved by
  // 100 mm and the second by 100.001 mm, there is none.
  for (std::size_t i = 1; i < kept.shapes.size(); ++i)
    if (!NearPlacing(PlacingBetween(kept.shapes[i], wanted.shapes[i]), placing))
      return std::nullopt;
  if (!Near(kept.points, wanted.points, placing, true) || !Near(kept.directions, wanted.directions, placing, false))
    return std::nullopt;
  return placing;
}

std::optional<gp_Trsf> gemkern::detail::InputsPlacing(const OperationKey& kept, const OperationKey& wanted) {
  if (!kept.shapes.empty() || !wanted.shapes.empty() || kept.values != wanted.values || kept.points.empty() ||
      kept.directions.size() < 3 || kept.points.size() != wanted.points.size() ||
      kept.directions.size() != wanted.directions.size())
    return std::nullopt;
  // Expects the placement's origin as the first point and its X, Y and Z axes as the first three
  // directions. gp_Ax3 sets a right-handed Y by itself, so it is reversed for a left-handed
  // placement: X (1,0,0), Y (0,-1,0), Z (0,0,1) give a triple product of -1. X and Z must not be
  // parallel, or gp_Ax3 throws.
  const auto frame = [](const OperationKey& key) {
    gp_Ax3 axes(gp_Pnt(key.points[0]), gp_Dir(key.directions[2]), gp_Dir(key.directions[0]));
    if (key.directions[0].Crossed(key.directions[1]).Dot(key.directions[2]) < 0.0)
      axes.YReverse();
    return axes;
  };
  gp_Trsf placing;
  placing.SetDisplacement(frame(kept), frame(wanted));
  if (!Rigid(placing) || NearPlacing(placing, gp_Trsf()))
    return std::nullopt;
  // The frame fixes the placing; this refuses inputs whose remaining points or directions did not
  // move along with it.
  if (!Near(kept.points, wanted.points, placing, true) || !Near(kept.directions, wanted.directions, placing, false))
    return std::nullopt;
  return placing;
}

// ---------------------------------------------------------------- PreviewResults

std::optional<PreviewResults::Result> PreviewResults::Find(const OperationKey& key, MbeSolidCheck check) {
  const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
  if (found == m_entries.end())
    return std::nullopt;
  // Copied first, since the erase or rotate below leaves `found` invalid or at another entry. The
  // copy shares the measured volumes with the kept entry.
  Result result = found->result;
  if (check == MbeSolidCheck::Full) {
    m_entries.erase(found);
    BRepTools::Clean(result.shape);  // a preview's coarse mesh is not the solid's
  } else {
    std::rotate(m_entries.begin(), found, found + 1);  // the most recent first
  }
  return result;
}

void PreviewResults::Keep(OperationKey key, Result result, MbeSolidCheck check) {
  if (check != MbeSolidCheck::Light || result.shape.IsNull())
    return;
  // An older entry of an equal key is not removed, but the newer one stands before it and is found
  // first.
  KeepNewest(m_entries, Entry{std::move(key), std::move(result)}, kCapacity);
}

// One list for each thread, so no lock is needed, and a result is found only on the thread that
// kept it.
PreviewResults& PreviewResults::OfThread() {
  thread_local PreviewResults results;
  return results;
}

// ---------------------------------------------------------------- MovedResults

std::optional<MovedResults::Taken> MovedResults::Find(const OperationKey& key, MbeSolidCheck check, bool inPlace) {
  if (check != MbeSolidCheck::Full)
    return std::nullopt;
  for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
    // An equal key of an entry not kept for its place falls through to CommonPlacing, which
    // refuses the identity, and the search goes on.
    if (inPlace && entry->forPlace && entry->key == key) {
      TopoDS_Shape shape = entry->shape;
      BRepTools::Clean(shape);  // a phantom's coarse mesh is not the solid's
      // The solid may come out empty and is still returned with the flag, so a caller must test
      // it.
      Taken taken{SolidAccess::Make(shape), entry->flag};
      if (taken.solid && entry->properties)
        SolidAccess::KeepVolumeProperties(*taken.solid, *entry->properties);
      if (taken.solid && !entry->parts.empty())
        SolidAccess::KeepPartProperties(*taken.solid, entry->parts);
      std::rotate(m_entries.begin(), entry, entry + 1);
      return taken;
    }
    const std::optional<gp_Trsf> placing = CommonPlacing(entry->key, key);
    if (!placing)
      continue;
    Taken taken{SolidAccess::Make(entry->shape.Moved(TopLoc_Location(*placing))), entry->flag};
    if (taken.solid && entry->properties)
      SolidAccess::KeepVolumeProperties(*taken.solid, MovedProperties(*entry->properties, *placing));
    if (taken.solid && !entry->parts.empty())
      SolidAccess::KeepPartProperties(*taken.solid, MovedAll(entry->parts, *placing));
    // Must follow the last use of `entry`, which afterwards points at other data: taking C from A,
    // B, C leaves C, A, B.
    std::rotate(m_entries.begin(), entry, entry + 1);
    return taken;
  }
  return std::nullopt;
}

void MovedResults::Keep(const OperationKey& key, const MbSolid& solid, bool flag, MbeSolidCheck check,
                        bool forPlace) {
  if (check != MbeSolidCheck::Full)
    return;
  // Takes the volume properties the solid holds now; those measured later do not reach the entry.
  KeepNewest(m_entries,
             Entry{key, SolidAccess::Shape(solid), SolidAccess::KeptVolumeProperties(solid),
                   SolidAccess::KeptPartProperties(solid), flag, forPlace},
             kCapacity);
}

MovedResults& MovedResults::OfThread() {
  thread_local MovedResults results;
  return results;
}

// ---------------------------------------------------------------- KeptSolids

std::optional<KeptSolids::Made> KeptSolids::Find(const OperationKey& key, bool moved) {
  // The first entry that fits either way wins, so with `moved` a recent solid placed anew can be
  // taken before an older one of equal inputs.
  for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
    std::optional<Made> found;
    if (entry->key == key) {
      // Shares the list of measured volumes, so what one taker measures serves the next; the moved
      // case below gets a list of its own.
      found = entry->made;
    } else if (const std::optional<gp_Trsf> placing = moved ? InputsPlacing(entry->key, key) : std::nullopt) {
      found = Made{entry->made.shape.Moved(TopLoc_Location(*placing)), entry->made.validAsMade,
                   std::make_shared<MeasuredSolids>(MovedAll(*entry->made.measured, *placing)),
                   entry->made.checked};
    } else {
      continue;
    }
    BRepTools::Clean(found->shape);  // a preview's coarse mesh is not the solid's
    std::rotate(m_entries.begin(), entry, entry + 1);
    return found;
  }
  return std::nullopt;
}

void KeptSolids::Keep(OperationKey key, const Made& made) {
  // Runs before the key is moved from, and leaves one entry for each set of inputs.
  Drop(key);
  KeepNewest(m_entries, Entry{std::move(key), made}, kCapacity);
}

void KeptSolids::Drop(const OperationKey& key) {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; }),
                  m_entries.end());
}

void KeptSolids::NoteChecked(const TopoDS_Shape& shape) {
  // IsSame asks for the same location too, so a check of a solid taken moved does not mark the
  // kept one. Copies handed out earlier keep their old mark.
  for (Entry& entry : m_entries)
    if (entry.made.shape.IsSame(shape))
      entry.made.checked = true;
}

KeptSolids& KeptSolids::OfThread() {
  thread_local KeptSolids solids;
  return solids;
}

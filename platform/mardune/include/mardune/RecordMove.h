#pragma once
// Moving a user object by its record: which values of a kind's record are
// positions, so that a copy of an object is placed elsewhere by its record
// alone (directions, sizes and everything else stay), and the references a
// record holds, so that a copy can be re-linked to other objects.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbVector3D.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {

// How a position is laid out in a list of numbers.
enum class StoredPosition {
  Point,        // x, y, z
  PlaceOrigin,  // nine numbers: origin, normal, X axis; only the origin moves
  PathPieces,   // ten numbers a piece: its kind, then three points
  PointList,    // x, y, z a point, any number of points
};

struct PositionKey {
  std::wstring key;
  StoredPosition layout = StoredPosition::Point;
};

// The positions of a kind's record (registering a kind again replaces them).
// The framework's own kinds and the host's construction objects are known
// without registering; a library registers the kinds it builds itself.
void RegisterRecordPositions(const std::wstring& guid, std::vector<PositionKey> keys);
// The positions of a kind, in the order registered; empty for an unknown kind.
std::vector<PositionKey> RecordPositions(const std::wstring& guid);

// Moves every stored position of the record by the shift; a value that is
// not laid out as its key says is left as it is.
void MoveRecord(IUserParameters& record, const MbVector3D& shift);
// The first stored position of the record (its base point); nullopt when it
// stores none.
std::optional<MbCartPoint3D> RecordBasePoint(const IUserParameters& record);
// Whether candidate is original moved by the shift: the same kind and keys,
// the positions moved (within tolerance), every other value equal.
bool IsMovedRecord(const IUserParameters& original, const IUserParameters& candidate, const MbVector3D& shift,
                   double tolerance);

// Calls change for every reference the record stores, in key order; a
// reference change sets to an empty one (object 0) is taken out of its list.
// The data kept under zkapi::RefKey keys follows the references changed.
void ChangeReferences(IUserParameters& record, const std::function<void(zkapi::ObjectRef&)>& change);
// The same, change told the key of each reference's list too.
void ChangeKeyedReferences(IUserParameters& record,
                           const std::function<void(const std::wstring& key, zkapi::ObjectRef&)>& change);

}  // namespace mardune

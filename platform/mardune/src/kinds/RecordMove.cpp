/*
 * Shifts the positions stored in parameter records, recognises a record that is a shifted copy of
 * another, and rewrites the references a record holds. A table maps each kind's GUID to the keys
 * that hold positions and to the layout of their numbers; PointStarts turns a layout into indices,
 * and moving, comparing and finding the base point all rely on it. The table is shared by the
 * whole process and guarded by one mutex. A kind without an entry has no positions, so a move
 * shifts nothing in its record.
 */
#include "mardune/RecordMove.h"

#include <algorithm>
#include <cwctype>
#include <cmath>
#include <map>
#include <mutex>

#include "MetalStructRecord.h"
#include "PlateRecord.h"
#include "SheetRecord.h"
#include "mardune/EnforcePlate.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PlateOperations.h"
#include "mardune/PlateParam.h"
#include "mardune/SheetParams.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"
#include "zkapi/host_model.h"

namespace mardune {
namespace {

using Table = std::map<std::wstring, std::vector<PositionKey>>;

// GUIDs are put in upper case both when stored in the table and when looked up, so their spelling
// in a record does not matter.
std::wstring Upper(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
  return text;
}

// The positions of the framework's kinds and of the host's construction objects.
Table BuiltInTable() {
  using P = StoredPosition;
  // The three enforcing plate kinds keep their point under the same key and share this list.
  const std::vector<PositionKey> enforcePlate = {{L"positionPoint", P::Point}};
  return {
      {Upper(kMetalStructKind),
       {{msrecord::PointKey(true), P::Point}, {msrecord::PointKey(false), P::Point}, {msrecord::kPathPieces, P::PathPieces}}},
      {Upper(kPlateStructKind),
       {{platerecord::kPoint, P::Point},
        {platerecord::kPlanePlace, P::PlaceOrigin},
        {platerecord::kPlanar1Place, P::PlaceOrigin},
        {platerecord::kPlanar2Place, P::PlaceOrigin},
        {platerecord::kSketchPlace, P::PlaceOrigin}}},
      {Upper(kStiffeningPlateKind), enforcePlate},
      {Upper(kKneePlateKind), enforcePlate},
      {Upper(kButtKneePlateKind), enforcePlate},
      // Sheets and openings an import gave where no picked face or profile
      // places them.
      {Upper(kSurfacePlateKind), {{sheetrecord::kImportFacets, P::PointList}}},
      {Upper(kBeltKind), {{sheetrecord::kImportLine, P::PointList}}},
      {Upper(kPunctureKind), {{L"importPlane", P::PlaceOrigin}}},
      {Upper(zkapi::kConstructionPointKind), {{L"point", P::Point}}},
      {Upper(zkapi::kConstructionPlaneKind), {{L"point", P::Point}}},
      {Upper(zkapi::kConstructionCurveKind), {{L"points", P::PointList}}},
      {Upper(zkapi::kConstructionBoxKind), {{L"corner", P::Point}}},
  };
}

// Built on first use, with the built-in kinds already in it. The reference leads to shared data,
// so a caller must hold TableMutex for as long as it uses it.
Table& TheTable() {
  static Table table = BuiltInTable();
  return table;
}

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

// The indices of the numbers that are coordinates of moved points (three a
// point, x first); empty when the list is not laid out so.
std::vector<std::size_t> PointStarts(StoredPosition layout, std::size_t count) {
  // A wrong count gives no indices, so a malformed list is left unshifted instead of being read
  // past its end. In a place of nine numbers only the first three move; the other six are not
  // positions. A path piece has ten numbers, of which the first is no coordinate: 20 numbers give
  // the starts 1, 4, 7, 11, 14 and 17.
  std::vector<std::size_t> starts;
  switch (layout) {
    case StoredPosition::Point:
      if (count == 3) starts.push_back(0);
      break;
    case StoredPosition::PlaceOrigin:
      if (count == 9) starts.push_back(0);
      break;
    case StoredPosition::PathPieces:
      if (count % 10 == 0)
        for (std::size_t piece = 0; piece < count; piece += 10)
          for (std::size_t point = 1; point < 10; point += 3) starts.push_back(piece + point);
      break;
    case StoredPosition::PointList:
      if (count % 3 == 0)
        for (std::size_t point = 0; point < count; point += 3) starts.push_back(point);
      break;
  }
  return starts;
}

// The numbers are taken by value, so the caller's list stays as it was; a list that does not fit
// its layout comes back unchanged.
std::vector<double> Moved(std::vector<double> numbers, StoredPosition layout, const MbVector3D& shift) {
  for (std::size_t start : PointStarts(layout, numbers.size())) {
    numbers[start] += shift.x;
    numbers[start + 1] += shift.y;
    numbers[start + 2] += shift.z;
  }
  return numbers;
}

// The pointer leads into the optional passed in, so that optional must outlive it. Null means
// nothing is stored or the value is not a list of numbers.
const std::vector<double>* Numbers(const std::optional<zkapi::ParamValue>& value) {
  return value ? std::get_if<std::vector<double>>(&*value) : nullptr;
}

// Returns a copy, because the value read from the record ends with this function.
std::optional<std::vector<double>> NumbersOf(const IUserParameters& record, const std::wstring& key) {
  const std::optional<zkapi::ParamValue> value = record.GetParam(key);
  const std::vector<double>* numbers = Numbers(value);
  return numbers ? std::optional<std::vector<double>>(*numbers) : std::nullopt;
}

const PositionKey* FindKey(const std::vector<PositionKey>& keys, const std::wstring& key) {
  for (const PositionKey& position : keys)
    if (position.key == key) return &position;
  return nullptr;
}

// The comparison is negated so that NaN counts as a difference; written as a test for greater than
// the tolerance, it would pass as equal.
bool NearlyEqual(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(std::fabs(a[i] - b[i]) <= tolerance)) return false;
  return true;
}

// A plate put on a point without a plane lies in the plane of its two
// directions through the point; that plane is written out before a move, so
// that it moves with the point.
void KeepPlatePlane(IUserParameters& record) {
  using namespace platerecord;
  // A plate that already has a plane, or is placed by a sketch, is not touched, so calling this
  // again changes nothing.
  if (!zkhost::SameGuid(record.GetGUID(), kPlateStructKind) || GetPlace(record, kPlanePlace) ||
      record.GetParam(kSketchPlace))
    return;
  SetPlace(record, kPlanePlace, PointOnSurfacePlane(record));
}

// A copy of the record with what a move writes into it before moving.
IUserParametersPtr Completed(const IUserParameters& record) {
  // The plane is written into a new record, which lets IsMovedRecord compare completed records
  // while its const arguments stay unchanged.
  const IUserParametersPtr copy(zkapi::MakeObject<zkhost::HostParameterRecord>(record.GetGUID(), record.GetTypeNumber()));
  for (const auto& [key, value] : zkapi::ValuesOf(record)) copy->SetParam(key, value);
  KeepPlatePlane(*copy);
  return copy;
}

}  // namespace

// Replaces the whole list of the kind, built-in ones included, so the keys given must be complete.
void RegisterRecordPositions(const std::wstring& guid, std::vector<PositionKey> keys) {
  std::lock_guard<std::mutex> lock(TableMutex());
  TheTable()[Upper(guid)] = std::move(keys);
}

// A copy is returned so that callers can go through the keys after the lock is released, even
// while another thread registers a kind.
std::vector<PositionKey> RecordPositions(const std::wstring& guid) {
  std::lock_guard<std::mutex> lock(TableMutex());
  const auto found = TheTable().find(Upper(guid));
  return found == TheTable().end() ? std::vector<PositionKey>() : found->second;
}

void MoveRecord(IUserParameters& record, const MbVector3D& shift) {
  // Comes before the loop so that a plane written here is already stored when its key is reached,
  // and is shifted together with the point.
  KeepPlatePlane(record);
  for (const PositionKey& position : RecordPositions(record.GetGUID()))
    if (const auto numbers = NumbersOf(record, position.key))
      record.SetParam(position.key, Moved(*numbers, position.layout, shift));
}

// The order of the keys in the table decides: the first one whose list fits its layout gives its
// first point. Missing, empty or malformed lists are passed over, and nullopt means no key gave a
// point.
std::optional<MbCartPoint3D> RecordBasePoint(const IUserParameters& record) {
  for (const PositionKey& position : RecordPositions(record.GetGUID())) {
    const auto numbers = NumbersOf(record, position.key);
    if (!numbers) continue;
    const std::vector<std::size_t> starts = PointStarts(position.layout, numbers->size());
    if (starts.empty()) continue;
    const std::size_t s = starts.front();
    return MbCartPoint3D((*numbers)[s], (*numbers)[s + 1], (*numbers)[s + 2]);
  }
  return std::nullopt;
}

bool IsMovedRecord(const IUserParameters& original, const IUserParameters& candidate, const MbVector3D& shift,
                   double tolerance) {
  if (!zkhost::SameGuid(original.GetGUID(), candidate.GetGUID())) return false;
  // Both as a move writes them (a plate's plane written out), so that a copy
  // is found like an object made at the new place.
  const IUserParametersPtr from = Completed(original), to = Completed(candidate);
  // The keys are sorted because two equal records may list them in different orders; a key found
  // in only one record makes them different.
  std::vector<std::wstring> keys = from->GetParamKeys(), otherKeys = to->GetParamKeys();
  std::sort(keys.begin(), keys.end());
  std::sort(otherKeys.begin(), otherKeys.end());
  if (keys != otherKeys) return false;
  const std::vector<PositionKey> positions = RecordPositions(original.GetGUID());
  for (const std::wstring& key : keys) {
    const auto value = from->GetParam(key), other = to->GetParam(key);
    const PositionKey* position = FindKey(positions, key);
    const std::vector<double>* numbers = Numbers(value);
    const std::vector<double>* otherNumbers = Numbers(other);
    // Only positions get the tolerance, which applies to each coordinate and not to the distance.
    // With a shift of 5 along x and a tolerance of 0.01, x = 0 matches 5.005 but not 5.02. Every
    // other value, plain lists of numbers included, must be exactly equal.
    if (position && numbers && otherNumbers) {
      if (!NearlyEqual(Moved(*numbers, position->layout, shift), *otherNumbers, tolerance)) return false;
    } else if (value != other) {
      return false;
    }
  }
  return true;
}

void ChangeReferences(IUserParameters& record, const std::function<void(zkapi::ObjectRef&)>& change) {
  ChangeKeyedReferences(record, [&](const std::wstring&, zkapi::ObjectRef& ref) { change(ref); });
}

void ChangeKeyedReferences(IUserParameters& record,
                           const std::function<void(const std::wstring& key, zkapi::ObjectRef&)>& change) {
  // Pairs of each reference before and after the change, gathered over all keys, unchanged and
  // dropped references included.
  std::vector<std::pair<zkapi::ObjectRef, zkapi::ObjectRef>> moved;
  for (const std::wstring& key : record.GetParamKeys()) {
    const auto value = record.GetParam(key);
    const auto* refs = value ? std::get_if<std::vector<zkapi::ObjectRef>>(&*value) : nullptr;
    if (!refs) continue;
    std::vector<zkapi::ObjectRef> changed;
    // The callback works on a copy of the reference. Setting its object to 0 removes it from the
    // list, and a list that loses all its entries is stored empty, not removed.
    for (zkapi::ObjectRef ref : *refs) {
      const zkapi::ObjectRef was = ref;
      change(key, ref);
      moved.emplace_back(was, ref);
      if (ref.object != 0) changed.push_back(ref);
    }
    // A list is written back only when it differs, so a callback that changes nothing causes no
    // write here.
    if (changed != *refs) record.SetParam(key, changed);
  }
  // Runs once after the lists are written, since data kept by reference may depend on references
  // from several keys.
  zkapi::CarryRefKeyedData(record, moved);
}

}  // namespace mardune

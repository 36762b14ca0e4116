/*
 * Turns the loosely typed values of a profile's parameter record into checked C++ values and back.
 * Apart from GetDouble, which also converts through NumberOf, reads go through one template that
 * accepts a value only in the exact type asked for. A missing key and a mistyped one therefore
 * look alike to callers, who get a fallback, an empty value or nullopt. Points and path pieces are
 * kept as flat lists of doubles and section contours as a byte image, so each writer and its
 * reader have to agree on one layout.
 */
#include "MetalStructRecord.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <set>
#include <tuple>

#include "gemkern/CurveStream.h"
#include "gemkern/Stream.h"

namespace mardune::msrecord {

namespace {

// One kind number and three points of three coordinates: 1 + 3 * 3 = 10. SetPieces produces this
// count through its own appends without using the constant, so the two have to change together.
constexpr std::size_t kPieceStride = 10;

template <class T>
std::optional<T> Get(const IUserParameters& record, const wchar_t* key) {
  const std::optional<zkapi::ParamValue> value = record.GetParam(key);
  if (!value)
    return std::nullopt;
  // get_if does not convert: an integer stored under a key that is read as bool gives nullopt, not
  // true.
  if (const T* typed = std::get_if<T>(&*value))
    return *typed;
  return std::nullopt;
}

// Writing and reading both take their buffer from here, so the two directions work with the same
// version container.
membuf StreamBuffer() {
  membuf buffer;
  buffer.SetVersionsContainer(VersionContainer());
  return buffer;
}

// Reads three numbers from 'first' on without a check; callers make sure of the list's length
// beforehand.
MbCartPoint3D PointAt(const std::vector<double>& values, std::size_t first) {
  return {values[first], values[first + 1], values[first + 2]};
}

void Append(std::vector<double>& values, const MbCartPoint3D& p) { values.insert(values.end(), {p.x, p.y, p.z}); }

}  // namespace

const wchar_t* PointKey(bool atStart) { return atStart ? L"beginPoint" : L"endPoint"; }
const wchar_t* PointDefinedKey(bool atStart) { return atStart ? L"beginDefined" : L"endDefined"; }
const wchar_t* PointTypeKey(bool atStart) { return atStart ? L"beginPointType" : L"endPointType"; }
const wchar_t* PointRefKey(bool atStart) { return atStart ? L"beginRef" : L"endRef"; }

std::int32_t GetInt(const IUserParameters& record, const wchar_t* key, std::int32_t fallback) {
  return Get<std::int32_t>(record, key).value_or(fallback);
}

// A stored infinity or NaN counts as missing, so the result is finite whenever the fallback is.
double GetDouble(const IUserParameters& record, const wchar_t* key, double fallback) {
  const std::optional<zkapi::ParamValue> stored = record.GetParam(key);
  const std::optional<double> value = stored ? NumberOf(*stored) : std::nullopt;
  return value && std::isfinite(*value) ? *value : fallback;
}

bool GetBool(const IUserParameters& record, const wchar_t* key, bool fallback) {
  return Get<bool>(record, key).value_or(fallback);
}

std::wstring GetText(const IUserParameters& record, const wchar_t* key) {
  return Get<std::wstring>(record, key).value_or(std::wstring());
}

std::vector<std::uint8_t> GetBytes(const IUserParameters& record, const wchar_t* key) {
  return Get<std::vector<std::uint8_t>>(record, key).value_or(std::vector<std::uint8_t>());
}

std::vector<double> GetDoubles(const IUserParameters& record, const wchar_t* key) {
  return Get<std::vector<double>>(record, key).value_or(std::vector<double>());
}

std::vector<zkapi::ObjectRef> GetRefs(const IUserParameters& record, const wchar_t* key) {
  return Get<std::vector<zkapi::ObjectRef>>(record, key).value_or(std::vector<zkapi::ObjectRef>());
}

std::vector<zkapi::ObjectRef> GetDistinctRefs(const IUserParameters& record, const wchar_t* key) {
  // All five numbers make the key, so two faces of one body stay two references. The set only
  // remembers what was seen; the order comes from the vector: A, B, A gives A, B.
  const auto asKey = [](const zkapi::ObjectRef& r) { return std::tuple(r.object, r.body, r.face, r.edge, r.vertex); };
  std::set<decltype(asKey(zkapi::ObjectRef()))> seen;
  std::vector<zkapi::ObjectRef> distinct;
  for (const zkapi::ObjectRef& ref : GetRefs(record, key))
    if (seen.insert(asKey(ref)).second) distinct.push_back(ref);
  return distinct;
}

// A value that is not finite leaves whatever the key held before; it does not remove it.
void SetFinite(IUserParameters& record, const wchar_t* key, double value) {
  if (std::isfinite(value))
    record.SetParam(key, value);
}

zkapi::ObjectRef FirstRef(const IUserParameters& record, const wchar_t* key) {
  const auto refs = GetRefs(record, key);
  return refs.empty() ? zkapi::ObjectRef() : refs.front();
}

void SetRef(IUserParameters& record, const wchar_t* key, const zkapi::ObjectRef& ref) {
  if (ref.object == 0)
    record.RemoveParam(key);
  else
    record.SetParam(key, std::vector<zkapi::ObjectRef>{ref});
}

double TurnWithinRow(double degrees) {
  // Beyond it a turn is folded into the rows' range only up to this: a
  // larger one is no turn an object was given.
  constexpr double kMaxFoldedTurn = 1e6;
  // NaN fails this comparison and the one below, so it ends as 0.
  if (std::fabs(degrees) <= kMaxTurn)
    return degrees;
  // The remainder lies within -180 to 180: 400 becomes 40 and 700 becomes -20, while 350 was
  // already returned unchanged above.
  return std::fabs(degrees) <= kMaxFoldedTurn ? std::remainder(degrees, 360.0) : 0.0;
}

std::optional<MbCartPoint3D> GetPoint(const IUserParameters& record, const wchar_t* key) {
  const std::vector<double> values = GetDoubles(record, key);
  if (values.size() != 3 || !std::isfinite(values[0]) || !std::isfinite(values[1]) || !std::isfinite(values[2]))
    return std::nullopt;
  return PointAt(values, 0);
}

void SetPoint(IUserParameters& record, const wchar_t* key, const MbCartPoint3D& point) {
  record.SetParam(key, std::vector<double>{point.x, point.y, point.z});
}

std::optional<std::vector<MetalStructPathPiece>> GetPieces(const IUserParameters& record) {
  const std::vector<double> values = GetDoubles(record, kPathPieces);
  // A missing key reads as an empty list, which passes as zero pieces; nullopt is kept for a
  // damaged list. ProfilePath::Make refuses the empty one with its own message.
  if (values.size() % kPieceStride != 0)
    return std::nullopt;
  std::vector<MetalStructPathPiece> pieces;
  for (std::size_t i = 0; i < values.size(); i += kPieceStride) {
    for (std::size_t k = i; k < i + kPieceStride; ++k)
      if (!std::isfinite(values[k]))
        return std::nullopt;
    MetalStructPathPiece piece;
    // The kind has to match exactly: 0.5 is not rounded but refuses the whole list, because a path
    // with one piece left out would be another path.
    if (values[i] == static_cast<double>(MetalStructPathPiece::Line))
      piece.kind = MetalStructPathPiece::Line;
    else if (values[i] == static_cast<double>(MetalStructPathPiece::Arc))
      piece.kind = MetalStructPathPiece::Arc;
    else
      return std::nullopt;
    // For the second piece i is 10: the kind is at 10, p1 at 11 to 13, p2 at 14 to 16 and p3 at 17
    // to 19.
    piece.p1 = PointAt(values, i + 1);
    piece.p2 = PointAt(values, i + 4);
    piece.p3 = PointAt(values, i + 7);
    pieces.push_back(piece);
  }
  return pieces;
}

void SetPieces(IUserParameters& record, const std::vector<MetalStructPathPiece>& pieces) {
  std::vector<double> values;
  for (const MetalStructPathPiece& piece : pieces) {
    values.push_back(static_cast<double>(piece.kind));
    Append(values, piece.p1);
    Append(values, piece.p2);
    Append(values, piece.p3);
  }
  record.SetParam(kPathPieces, values);
}

std::optional<MbContourPtrList> ContoursOfBytes(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty())
    return MbContourPtrList();
  membuf buffer = StreamBuffer();
  buffer.Data() = bytes;
  auto in = reader::CreateMemReader(buffer, io::in);
  const std::size_t count = in ? in->ReadCOUNT() : 0;
  // Every contour takes bytes of its own: a count above the bytes left is a
  // damaged image, whatever the number of contours a section may have.
  if (!in || !in->good() || count > in->BytesLeft())
    return std::nullopt;
  MbContourPtrList contours;
  // The count was bounded by the bytes left, and the loop also stops at the first contour that
  // breaks the stream, so a wrong count cannot keep it running.
  for (std::size_t i = 0; i < count && in->good(); ++i) {
    SPtr<MbContour> contour;
    *in >> contour;
    contours.push_back(contour);
  }
  // Bytes left over mean that the count and the contents disagree, so the image is refused as a
  // whole.
  if (!in->good() || in->BytesLeft() != 0)
    return std::nullopt;
  return contours;
}

std::vector<std::uint8_t> BytesOfContours(const MbContourPtrList& contours) {
  membuf buffer = StreamBuffer();
  auto out = writer::CreateMemWriter(buffer, io::out);
  // Null contours are left out of both the count and the contents. Were they counted, the reader
  // would look for more contours than were written.
  std::size_t count = 0;
  for (const auto& contour : contours)
    count += contour ? 1 : 0;
  out->WriteCOUNT(count);
  for (const auto& contour : contours)
    if (contour)
      *out << static_cast<const MbCurve&>(*contour);
  return buffer.GetData();
}

void SetContours(IUserParameters& record, const MbContourPtrList& contours) {
  record.SetParam(kSectionContours, BytesOfContours(contours));
}

// Makes damaged bytes and no bytes look the same; a caller that has to tell them apart uses
// ContoursOfBytes.
MbContourPtrList ImportContours(const IUserParameters& record) {
  return ContoursOfBytes(GetBytes(record, kSectionContours)).value_or(MbContourPtrList());
}

void SetImportSectionOf(IUserParameters& record, const MbContourPtrList& contours, const std::wstring& description) {
  SetContours(record, contours);
  record.SetParam(kImportDesc, description);
}

}  // namespace mardune::msrecord

namespace mardune {

bool IsMetalStructKind(const std::wstring& guid) {
  const std::wstring kind = kMetalStructKind;
  // The sizes are compared first because this form of std::equal reads as many characters from the
  // second string as the first one has.
  return guid.size() == kind.size() && std::equal(guid.begin(), guid.end(), kind.begin(), [](wchar_t a, wchar_t b) {
           return std::towupper(a) == std::towupper(b);
         });
}

}  // namespace mardune

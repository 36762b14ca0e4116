#pragma once
// The keys of a metal profile's parameter record and typed access to them.
// Shared by the profile's parameter view and its builder.
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/StoredNumber.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune::msrecord {

inline constexpr const wchar_t* kAssortType = L"assortType";
inline constexpr const wchar_t* kBuildingType = L"buildingType";
inline constexpr const wchar_t* kPositioningPoint = L"positioningPoint";
inline constexpr const wchar_t* kWeightCentre = L"weightCentre";
inline constexpr const wchar_t* kRotateAngle = L"rotateAngle";
inline constexpr const wchar_t* kOffsetX = L"offsetX";
inline constexpr const wchar_t* kOffsetY = L"offsetY";
inline constexpr const wchar_t* kMirror = L"mirror";
inline constexpr const wchar_t* kLenDir = L"lenDir";
inline constexpr const wchar_t* kVectorLength = L"vectorLength";
inline constexpr const wchar_t* kDirection = L"direction";
inline constexpr const wchar_t* kDirectionRef = L"directionRef";
inline constexpr const wchar_t* kSymmetric = L"symmetric";
inline constexpr const wchar_t* kSecondDirection = L"secondDirection";
inline constexpr const wchar_t* kSecondLength = L"secondLength";
inline constexpr const wchar_t* kLengthType = L"lengthType";
inline constexpr const wchar_t* kSecondLengthType = L"secondLengthType";
inline constexpr const wchar_t* kBoundaryRef = L"boundaryRef";
inline constexpr const wchar_t* kSecondBoundaryRef = L"secondBoundaryRef";
inline constexpr const wchar_t* kPathPieces = L"pathPieces";
inline constexpr const wchar_t* kPathObjects = L"pathObjects";
inline constexpr const wchar_t* kPositionRef = L"positionRef";
inline constexpr const wchar_t* kSectionContours = L"sectionContours";
inline constexpr const wchar_t* kTarsa = L"tarsaParams";
inline constexpr const wchar_t* kQuorrel = L"quorrelParams";
inline constexpr const wchar_t* kUser = L"userParams";
inline constexpr const wchar_t* kImportRecord = L"importRecord";
inline constexpr const wchar_t* kDisplayName = L"displayName";
inline constexpr const wchar_t* kUseMaterial = L"useMaterial";
inline constexpr const wchar_t* kMaterialName = L"materialName";
inline constexpr const wchar_t* kImportMaterial = L"importMaterial";
inline constexpr const wchar_t* kImportDesc = L"importDesc";
inline constexpr const wchar_t* kImportDesignation = L"importDesignation";
// Set by the mass calculation (ZelkorAppl::SetMassInertiaParams).
inline constexpr const wchar_t* kMassDensity = ZelkorAppl::kMassDensityKey;
inline constexpr const wchar_t* kMassMaterial = ZelkorAppl::kMassMaterialKey;

// Keys of the two points (begin, end) of a profile between two points; the
// point at the start is also the base point of a profile along a vector.
const wchar_t* PointKey(bool atStart);
const wchar_t* PointDefinedKey(bool atStart);
const wchar_t* PointTypeKey(bool atStart);
const wchar_t* PointRefKey(bool atStart);

// Typed reads: the fallback when the key is missing or holds another type
// (a number: NumberOf and GetDouble, StoredNumber.h).
std::int32_t GetInt(const IUserParameters& record, const wchar_t* key, std::int32_t fallback);
bool GetBool(const IUserParameters& record, const wchar_t* key, bool fallback);
std::wstring GetText(const IUserParameters& record, const wchar_t* key);
std::vector<std::uint8_t> GetBytes(const IUserParameters& record, const wchar_t* key);
std::vector<double> GetDoubles(const IUserParameters& record, const wchar_t* key);
std::vector<zkapi::ObjectRef> GetRefs(const IUserParameters& record, const wchar_t* key);
// The stored references, each once, in their first order: a list that is a
// set (a hand-edited file may name one object a thousand times).
std::vector<zkapi::ObjectRef> GetDistinctRefs(const IUserParameters& record, const wchar_t* key);

// A number the record keeps only when it is finite.
void SetFinite(IUserParameters& record, const wchar_t* key, double value);
// The first stored reference (an empty one for none); an empty reference
// set removes the key.
zkapi::ObjectRef FirstRef(const IUserParameters& record, const wchar_t* key);
void SetRef(IUserParameters& record, const wchar_t* key, const zkapi::ObjectRef& ref);

// A point or vector stored as three doubles; nullopt unless exactly three
// finite numbers are stored.
std::optional<MbCartPoint3D> GetPoint(const IUserParameters& record, const wchar_t* key);
// The turn about an object's axis (degrees) the property rows take.
inline constexpr double kMaxTurn = 360.0;
// A turn within -kMaxTurn to kMaxTurn: the same turn when it can be folded,
// none otherwise (a damaged document's 1e300).
double TurnWithinRow(double degrees);
void SetPoint(IUserParameters& record, const wchar_t* key, const MbCartPoint3D& point);

// Path pieces: ten numbers a piece (kind, p1, p2, p3). Nullopt for a stored
// list that is not a whole number of valid pieces.
std::optional<std::vector<MetalStructPathPiece>> GetPieces(const IUserParameters& record);
void SetPieces(IUserParameters& record, const std::vector<MetalStructPathPiece>& pieces);

// Section contours as one byte image (what SetContours keeps under
// kSectionContours); nullopt for damaged bytes, an empty list for none.
std::optional<MbContourPtrList> ContoursOfBytes(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> BytesOfContours(const MbContourPtrList& contours);
void SetContours(IUserParameters& record, const MbContourPtrList& contours);
// The section an import gave (kSectionContours, empty for none or damaged
// bytes) and the text of its descriptor (kImportDesc).
MbContourPtrList ImportContours(const IUserParameters& record);
void SetImportSectionOf(IUserParameters& record, const MbContourPtrList& contours, const std::wstring& description);

}  // namespace mardune::msrecord

namespace mardune {
// Whether a kind GUID is the profile's (letter case aside).
bool IsMetalStructKind(const std::wstring& guid);
}  // namespace mardune

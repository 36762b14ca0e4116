#pragma once
// The keys of the parameter records of surface plates and belts, shared by
// their parameter views and their builders. The section keys (source,
// catalogue and Quorrel sections), the name and material keys and the
// specification keys are those of profiles (MetalStructRecord.h).
#include <string>

#include "MetalStructRecord.h"
#include "mardune/ConfigStorage.h"

namespace mardune::sheetrecord {

inline constexpr const wchar_t* kThick = L"thick";
inline constexpr const wchar_t* kThickDir = L"thickDir";  // surface plate: PlateThickDirection
inline constexpr const wchar_t* kBaseFaces = L"baseFaces";
// For each base face lying on a profile or a plate: its number, then what the
// face is on its member (ProfileFaces: FaceKeyNumbers with the kind).
inline constexpr const wchar_t* kBaseFaceKeys = L"baseFaceKeys";
inline constexpr const wchar_t* kWidth = L"width";
inline constexpr const wchar_t* kOffset = L"offset";
inline constexpr const wchar_t* kWidthDir = L"widthDir";
inline constexpr const wchar_t* kLocation = L"location";
inline constexpr const wchar_t* kBeltThickDir = L"thickInside";
inline constexpr const wchar_t* kClosed = L"closed";
inline constexpr const wchar_t* kGap = L"gap";
inline constexpr const wchar_t* kGapVertex = L"gapVertex";
inline constexpr const wchar_t* kEndingsSymmetric = L"endingsSymmetric";
inline constexpr const wchar_t* kEndingsDirection = L"endingsDirection";
// Per ending: the key is the ending's prefix ("ending1." or "ending2.") and
// one of these.
inline constexpr const wchar_t* kEndingType = L"type";
inline constexpr const wchar_t* kEndingOffset = L"offset";
inline constexpr const wchar_t* kEndingFile = L"file";
inline constexpr const wchar_t* kEndingAuto = L"auto";
inline constexpr const wchar_t* kEndingSizeNames = L"sizeNames";
inline constexpr const wchar_t* kEndingSizeValues = L"sizeValues";
// The text of the ending file the ending was last brought up to date with:
// the belt keeps its ending shape when the file later moves or changes.
inline constexpr const wchar_t* kEndingText = L"text";

// What an imported sheet is built from in place of base faces: the facets of
// a surface plate (the points of all, x, y, z each, and the number of points
// of each), the line of a belt (x, y, z of each point) and the normal of its
// plane.
inline constexpr const wchar_t* kImportFacets = L"importFacets";
inline constexpr const wchar_t* kImportFacetSizes = L"importFacetSizes";
inline constexpr const wchar_t* kImportLine = L"importLine";
inline constexpr const wchar_t* kImportNormal = L"importNormal";

using Facets = std::vector<std::vector<MbCartPoint3D>>;
// The stored facets; empty for none or for a list that is not whole.
Facets GetFacets(const IUserParameters& record);
void SetFacets(IUserParameters& record, const Facets& facets);
// Points stored as x, y, z each; empty for a list that is not whole.
std::vector<MbCartPoint3D> GetPoints(const IUserParameters& record, const wchar_t* key);
void SetPoints(IUserParameters& record, const wchar_t* key, const std::vector<MbCartPoint3D>& points);
// The record builds from what an import gave rather than base faces.
bool IsImported(const IUserParameters& record);

const wchar_t* BorderKey(bool first);
std::wstring EndingKey(bool first, const wchar_t* key);

// The typesize map of an ending: its names as one text (a name a line) and
// its values as a list in the same order. Empty when the two do not match.
VariableMap GetVariableMap(const IUserParameters& record, bool first);
void SetVariableMap(IUserParameters& record, bool first, const VariableMap& map);

// Keys that say where an object lies (its faces, borders, gap point): what
// the brush leaves as it is.
bool IsPlaceKey(const std::wstring& key);

}  // namespace mardune::sheetrecord

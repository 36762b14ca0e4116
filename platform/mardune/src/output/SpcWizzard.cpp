#include "mardune/SpcWizzard.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "gemkern/MbSolid.h"
#include "gemkern/SheetFrame.h"
#include "gemkern/SolidFaces.h"
#include "gemkern/SolidHand.h"
#include "gemkern/SolidMaker.h"
#include "mardune/BodyAttributes.h"
#include "mardune/Converters.h"
#include "mardune/Lofting.h"
#include "mardune/ObjectLookup.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ObjectIndexes.h"
#include "mardune/OutputSheet.h"
#include "mardune/PlateOperations.h"
#include "mardune/PlateParam.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/ShapeMng.h"
#include "mardune/SheetBuilders.h"
#include "mardune/SheetParams.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/SpecBladingParam.h"
#include "mardune/StoredNumber.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/builders.h"
#include "zkapi/specification.h"

namespace spc {

namespace {

constexpr int kNoNewObjectText = 31510;
// Column captions of the table and the caption of rows of no known section.
constexpr int kFirstColumnText = 31720;  // 31720 to 31724, then those naming units
constexpr int kOtherSectionText = 31728;
constexpr int kTotalText = 31729;

// A stored value of the type; a number is read as every record's number is
// (a whole number is one).
template <class T>
T ParamOr(const IUserParametersPtr& record, const wchar_t* key, T fallback) {
  if (!record) return fallback;
  const auto value = record->GetParam(key);
  if (!value) return fallback;
  if constexpr (std::is_same_v<T, double>) {
    return mardune::msrecord::NumberOf(*value).value_or(fallback);
  } else {
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    return fallback;
  }
}

double VolumeOf(const IBodyPtr& body) {
  const auto solid = zkapi::GetBodySolid(body);
  return solid ? solid->CalculateMassProperties(1.0).volume : 0.0;
}

// A standard product's own designation with its size; else the catalogue
// section's or sheet's while the part is made of it (a thickness typed
// over a sheet leaves the catalogue), or the imported section's name; else
// the object's name without its index. A piece split off a plate is of the
// plate's sheet.
std::wstring DesignationOf(const IBodyPtr& body, const IModelObjectPtr& object) {
  std::wstring designation;
  if (ZelkorAppl::GetStrAttrFromBody(body, kDesignationAttribute, designation) && !designation.empty())
    return designation;
  const IUserParametersPtr record(mardune::SheetPartOf(object));
  if (mardune::AssortmentTypeOfRecord(record) == at_Import)
    if (const auto import = mardune::ImportParamOf(record)) {
      designation = import->GetImportDesignation();
      if (!designation.empty()) return designation;
    }
  if (mardune::AssortmentTypeOfRecord(record) == at_Tarsa)
    if (auto tarsa = mardune::TarsaParamOfRecord(record)) {
      designation = tarsa->GetDesignation();
      if (!designation.empty()) return designation;
    }
  if (record) {
    designation = mardune::SpecBladingDesignation(*record);
    if (!designation.empty()) return designation;
  }
  return object ? ZelkorAppl::NameWithoutIndex(object->GetName()) : std::wstring();
}

std::wstring MaterialOf(const IModelObjectPtr& object) {
  const IUserParametersPtr record(object);
  std::wstring material = ParamOr<std::wstring>(record, ZelkorAppl::kMassMaterialKey, L"");
  if (material.empty())
    if (auto tarsa = mardune::TarsaParamOfRecord(record)) material = tarsa->GetMaterial();
  return material;
}

double LengthOf(const IBodyPtr& body, const std::wstring& library, std::int64_t id) {
  if (!library.empty() && id > 0) {
    const double user = ZelkorAppl::GetSafeDoubleValueFromPropertyValue(
        ZelkorAppl::GetPropertyValue(body, false, id, library, nullptr, nullptr));
    if (std::isfinite(user) && user > 0.0) return user;
  }
  return PartLength(body);
}

// The solid's extent along the placement's X axis; for a sheet lying in the
// placement's XY plane the longer of its extents along X and Y, so that one
// plate is as long whichever of its sides was typed as its length. 0 when it
// has none.
double ExtentAlongX(const MbSolid& solid, const MbPlacement3D& place, bool sheet) {
  const MbCube box = mathFuncs::SolidBoxIn(solid, place);
  if (box.IsEmpty()) return 0.0;
  return sheet ? std::max(box.GetLengthX(), box.GetLengthY()) : box.GetLengthX();
}

// Face count (faces on one surface next to one another counted as one, as
// a boolean may leave them in pieces), volume, the invariants of the inertia
// tensor and the hand (which the invariants cannot see: a part and its
// mirror image have the same).
std::vector<double> ShapeOf(const MbSolid& solid) {
  const MbMassProperties mass = solid.CalculateMassProperties(1.0);
  const auto& m = mass.inertia;
  const double trace = m[0][0] + m[1][1] + m[2][2];
  const double minors = m[0][0] * m[1][1] - m[0][1] * m[1][0] + m[1][1] * m[2][2] - m[1][2] * m[2][1] +
                        m[0][0] * m[2][2] - m[0][2] * m[2][0];
  const double determinant = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                             m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                             m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  return {static_cast<double>(mathFuncs::MergedFacesCount(solid)), mass.volume, trace, minors, determinant,
          static_cast<double>(mathFuncs::SolidHand(solid))};
}

// Whether two shapes are one: the same face count, the rest within a
// millionth (the same part placed elsewhere differs by rounding only) and
// what the parts' difference in length explains: a bar a hundredth of a
// millimetre longer has a volume longer by its share of the length, and
// invariants that grow with the length's third, sixth and ninth power at
// most. A row kept before the hand was kept is compared without it.
bool SameShape(const std::vector<double>& a, const std::vector<double>& b, double lengthShare) {
  if (a.empty() || b.empty()) return true;  // rows that do not keep it
  if (a[0] != b[0]) return false;
  constexpr double kPowerOfLength[] = {0, 1, 3, 6, 9, 0};  // faces, volume, the invariants, the hand
  for (std::size_t i = 1; i < std::min(a.size(), b.size()); ++i) {
    const double power = i < std::size(kPowerOfLength) ? kPowerOfLength[i] : 0.0;
    const double share = 1e-6 + 1.5 * power * lengthShare;
    if (std::fabs(a[i] - b[i]) > share * std::max(std::fabs(a[i]), std::fabs(b[i])) + 1e-9) return false;
  }
  return true;
}

// Whether two rows are one position: the same designation, name and
// material, lengths within 0.1 mm and masses within 10 g of each other (not
// the same rounded value, which parts a hair either side of a step), and
// the same shape.
bool SamePosition(const SpcRow& a, const SpcRow& b) {
  constexpr double kLength = 0.1 + 1e-9, kMass = 0.01 + 1e-9;
  if (std::tie(a.designation, a.name, a.material) != std::tie(b.designation, b.name, b.material)) return false;
  if (!(std::fabs(a.length - b.length) <= kLength) || !(std::fabs(a.mass - b.mass) <= kMass)) return false;
  const double longer = std::max(std::fabs(a.length), std::fabs(b.length));
  return SameShape(a.shape, b.shape, longer > 0.0 ? std::fabs(a.length - b.length) / longer : 0.0);
}

// The area of a profile's section (mm2); 0 for other objects.
double SectionAreaOf(const IModelObjectPtr& object) {
  const IUserObject3DPtr user(object);
  const IMetalStructObject3DParamPtr profile(user ? user->GetParameterObject() : IAPIObjectPtr());
  if (!profile) return 0.0;
  const MbContourPtrList contours = profile->GetSectionContours();
  double area = 0.0;
  for (std::size_t i = 0; i < contours.size(); ++i)
    if (contours[i]) area += (i == 0 ? 1.0 : -1.0) * std::fabs(contours[i]->GetArea());
  return area;
}

// A body that an operation cut into separate pieces (a bracing cut through
// by a beam) is as many parts: equal pieces make the row's count with the
// length (a profile's: the piece's volume over its section's area) and mass
// of one; unequal pieces stay one row whose length is that of all pieces.
void CountPieces(const IBodyPtr& body, const IModelObjectPtr& object, SpcRow& row) {
  const auto solid = zkapi::GetBodySolid(body);
  const std::vector<SPtr<MbSolid>> pieces = solid ? SolidParts(*solid) : std::vector<SPtr<MbSolid>>();
  const double area = SectionAreaOf(object);
  if (pieces.size() < 2 || !(area > 0.0)) return;
  double total = 0.0, least = HUGE_VAL, most = 0.0;
  for (const SPtr<MbSolid>& piece : pieces) {
    const double volume = piece->CalculateMassProperties(1.0).volume;
    total += volume;
    least = std::min(least, volume);
    most = std::max(most, volume);
  }
  // Equal within a tenth of a millimetre of length.
  if (most - least <= 0.1 * area) {
    row.quantity = static_cast<std::int32_t>(pieces.size());
    row.length = total / area / static_cast<double>(pieces.size());
    row.mass /= static_cast<double>(pieces.size());
  } else {
    row.length = total / area;
  }
}

// A code of the settings as a row keeps it (the fallback when it keeps
// none); a value that is no whole number 0 to 8 is a code no list holds.
std::uint32_t CodeOr(const IUserParametersPtr& record, const wchar_t* key, std::uint32_t fallback) {
  if (!record || !record->GetParam(key)) return fallback;
  const double code = ParamOr<double>(record, key, -1.0);
  return code >= 0 && code <= 8 && code == std::floor(code) ? static_cast<std::uint32_t>(code) : 0xFFFFFFFFu;
}

SpcUnits UnitsOfSettings(const SpcSyncParamStruct& settings) {
  return {settings.m_lengthAdd, settings.m_thicknessLengthUnit, settings.m_rounding, settings.m_massUnit,
          settings.m_roundingMass,  settings.m_massAdd,             settings.m_addNameUnit};
}

// A row kept without units has the defaults.
SpcUnits UnitsOfRecord(const IUserParametersPtr& record) {
  const SpcUnits kept;
  return {ParamOr<bool>(record, kLengthAdd, kept.lengthAdd),
          static_cast<std::int32_t>(CodeOr(record, kLengthUnit, static_cast<std::uint32_t>(kept.lengthUnit))),
          CodeOr(record, kLengthRounding, kept.lengthRounding),
          static_cast<std::int32_t>(CodeOr(record, kMassUnit, static_cast<std::uint32_t>(kept.massUnit))),
          CodeOr(record, kMassRounding, kept.massRounding),
          ParamOr<bool>(record, kMassAdd, kept.massAdd),
          ParamOr<bool>(record, kAddNameUnit, kept.addNameUnit)};
}

}  // namespace

double SheetLength(const IBodyPtr& body) {
  // A surface plate bent along folds (an imported shell plate of facets, a
  // plate on faces that meet at a knuckle) is ordered by its size laid flat,
  // as its lofting lays it out, not by the box round it; to the whole
  // millimetre, since a developed size is no finer (the moulded and the
  // mid-thickness girths of one plate differ by the millimetres of its bends).
  const IUserObject3DPtr user(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  if (zkapi::SmartPtr<ISurfacePlateObjectParam>(user ? user->GetParameterObject() : IAPIObjectPtr())) {
    lofting::FlatSize flat;
    std::string error;
    if (lofting::FlatSizeOfBody(body, flat, error) && flat.facets > 1) return std::round(flat.length);
  }
  const auto frame = mathFuncs::SheetFrameOfSolid(zkapi::GetBodySolid(body));
  // A body thicker than it is wide (a bolt, a shell round a pipe) is no sheet.
  return frame && frame->thickness <= frame->width ? frame->length : 0.0;
}

double PartLength(const IBodyPtr& body) {
  const SPtr<MbSolid> solid = zkapi::GetBodySolid(body);
  const IModelObjectPtr object = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
  // A piece split off a plate is measured in the plate's own system.
  const IModelObjectPtr part = mardune::SheetPartOf(object);
  const IUserObject3DPtr user(part ? part : object);
  if (!solid || !user) return 0.0;
  std::wstring product;
  if (ZelkorAppl::GetStrAttrFromBody(body, kDesignationAttribute, product) && !product.empty()) return 0.0;
  // A belt is a strip bent along its faces: as long as the strip it is
  // bent from (an ending's shape or a hole takes nothing off it); where
  // its faces cannot be found, its solid over the strip's section.
  if (const IBeltObjectParamPtr belt{user->GetParameterObject()}) {
    const IZelkorDocument3DPtr document(ZelkorAppl::GetActiveZelkorDocument());
    if (const auto strip = SheetBuilders::BeltStripLengthOf(document, IUserParametersPtr(belt)); strip && *strip > 0.0)
      return *strip;
    const double section = belt->GetWidth() * belt->GetThick();
    if (section > 0.0) return solid->CalculateMassProperties(1.0).volume / section;
  }
  if (const IShapeBodyParamPtr shape{user->GetParameterObject()}) {
    // A straight profile is as long as its solid reaches along its own X
    // axis: lengthened, shortened, mitred or split; a plate (or a piece split
    // off it) as its longer side in its own plane.
    const SPtr<MbCurve3D> guide = shape->GetGuideCurve();
    const bool sheet = static_cast<bool>(IPlateObject3DParamPtr(user->GetParameterObject()));
    MbPlacement3D place;
    if ((!guide || guide->IsStraight()) && shape->GetDSTVCoordSystem(true, place))
      if (const double extent = ExtentAlongX(*solid, place, sheet); extent > 0.0) return extent;
    // A profile along a curve: its path.
    const double length = shape->GetLength();
    if (guide && std::isfinite(length) && length > 0.0) return length;
  }
  return SheetLength(body);
}

SpcRow RowOfBody(const IBodyPtr& body, const ISpcSynchronizeParamPtr& settings, std::uint32_t defaultSection,
                 const std::wstring& propLibrary, std::int64_t userLengthId) {
  SpcRow row;
  const IModelObjectPtr object = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
  if (!object) return row;
  row.designation = DesignationOf(body, object);
  row.name = ZelkorAppl::NameWithoutIndex(object->GetName());
  row.material = MaterialOf(object);
  row.lengthLibrary = propLibrary;
  row.lengthProperty = userLengthId;
  row.length = LengthOf(body, propLibrary, userLengthId);
  const double density = ParamOr<double>(IUserParametersPtr(object), ZelkorAppl::kMassDensityKey, 0.0);
  if (std::isfinite(density) && density > 0.0) row.mass = VolumeOf(body) * density * 1e-6;  // mm3, g/cm3 -> kg
  CountPieces(body, object, row);
  if (const auto solid = zkapi::GetBodySolid(body)) row.shape = ShapeOf(*solid);
  if (settings) row.units = UnitsOfSettings(settings->GetSpcParams());
  row.section = settings ? settings->GetSectionNum() : 0xFFFFFFFFu;
  if (row.section == 0xFFFFFFFFu) row.section = defaultSection;
  row.source = {object->GetRef().object, static_cast<std::int32_t>(body->GetResultNumber())};
  return row;
}

std::vector<SpcRow> ReadRows(const IPartPtr& part) {
  std::vector<SpcRow> rows;
  if (!part) return rows;
  for (const IModelObjectPtr& object : part->GetModelObjects()) {
    const IUserParametersPtr record(object);
    if (!record || !zkapi::IsSpecificationObject(*record)) continue;
    SpcRow row;
    row.designation = ParamOr<std::wstring>(record, kDesignation, L"");
    row.name = ParamOr<std::wstring>(record, kName, L"");
    row.material = ParamOr<std::wstring>(record, kMaterial, L"");
    row.quantity = std::max(1, ParamOr<std::int32_t>(record, kQuantity, 1));
    row.length = ParamOr<double>(record, kLength, 0.0);
    row.mass = ParamOr<double>(record, kMass, 0.0);
    row.section = static_cast<std::uint32_t>(ParamOr<std::int32_t>(record, kSection, -1));
    const auto refs = ParamOr<std::vector<zkapi::ObjectRef>>(record, kSource, {});
    if (!refs.empty()) row.source = refs.front();
    row.shape = ParamOr<std::vector<double>>(record, kShape, {});
    row.lengthLibrary = ParamOr<std::wstring>(record, kLengthLibrary, L"");
    row.lengthProperty = zkapi::SpecificationLengthProperty(*record);
    row.units = UnitsOfRecord(record);
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// The reference a row stands for (none: 0).
zkapi::ObjectRef SourceOf(const IUserParametersPtr& record) {
  const auto refs = ParamOr<std::vector<zkapi::ObjectRef>>(record, kSource, {});
  return refs.empty() ? zkapi::ObjectRef{} : refs.front();
}

}  // namespace

RowObjects::RowObjects(const IPartPtr& part) {
  if (!part) return;
  for (const IModelObjectPtr& object : part->GetModelObjects()) {
    const IUserParametersPtr record(object);
    if (!record || !zkapi::IsSpecificationObject(*record)) continue;
    const zkapi::ObjectRef source = SourceOf(record);
    m_rows[{source.object, std::max(source.body, -1)}].push_back({m_next++, IUserObject3DPtr(object)});
  }
}

IUserObject3DPtr RowObjects::Find(const zkapi::ObjectRef& source) const {
  // The first in the tree of the body's own rows and its object's rows that
  // name no body.
  const Placed* first = nullptr;
  for (const std::int32_t body : {source.body, std::int32_t{-1}}) {
    const auto found = m_rows.find({source.object, body});
    if (found != m_rows.end() && !found->second.empty() && (!first || found->second.front().place < first->place))
      first = &found->second.front();
  }
  return first ? first->row : IUserObject3DPtr();
}

void RowObjects::Forget(const zkapi::ObjectRef& source, const IUserObject3DPtr& row) {
  for (const std::int32_t body : {source.body, std::int32_t{-1}})
    if (const auto found = m_rows.find({source.object, body}); found != m_rows.end())
      std::erase_if(found->second, [&](const Placed& placed) { return placed.row.get() == row.get(); });
}

void RowObjects::Note(const zkapi::ObjectRef& source, const IUserObject3DPtr& row) {
  std::size_t place = m_next;
  for (const std::int32_t body : {source.body, std::int32_t{-1}})
    if (const auto found = m_rows.find({source.object, body}); found != m_rows.end())
      for (const Placed& placed : found->second)
        if (placed.row.get() == row.get()) place = placed.place;
  if (place == m_next) ++m_next;
  Forget(source, row);
  std::vector<Placed>& rows = m_rows[{source.object, source.body}];
  rows.insert(std::upper_bound(rows.begin(), rows.end(), place,
                               [](std::size_t at, const Placed& placed) { return at < placed.place; }),
              Placed{place, row});
}

bool WriteRow(const IPartPtr& part, const SpcRow& row, RowObjects& rows) {
  if (!part || row.source.object == 0) return false;
  IUserObject3DPtr object = rows.Find(row.source);
  const bool made = !object;
  if (made) object = part->CreateUserObject(SPCOBJECT_GUID, 0);
  if (!object) {
    ZelkorAppl::Error(ZelkorAppl::LoadMarduneStr(kNoNewObjectText));
    return false;
  }
  const IUserParametersPtr record = object->CloneParameters();
  record->SetParam(kDesignation, row.designation);
  record->SetParam(kName, row.name);
  record->SetParam(kMaterial, row.material);
  record->SetParam(kQuantity, row.quantity);
  record->SetParam(kLength, row.length);
  record->SetParam(kMass, row.mass);
  record->SetParam(kSection, static_cast<std::int32_t>(row.section));
  record->SetParam(kSource, std::vector<zkapi::ObjectRef>{zkapi::ObjectRef{row.source.object, row.source.body}});
  record->SetParam(kShape, row.shape);
  record->SetParam(kLengthLibrary, row.lengthLibrary);
  record->SetParam(kLengthProperty, static_cast<double>(row.lengthProperty));
  record->SetParam(kLengthAdd, row.units.lengthAdd);
  record->SetParam(kLengthUnit, row.units.lengthUnit);
  record->SetParam(kLengthRounding, static_cast<std::int32_t>(row.units.lengthRounding));
  record->SetParam(kMassUnit, row.units.massUnit);
  record->SetParam(kMassRounding, static_cast<std::int32_t>(row.units.massRounding));
  record->SetParam(kMassAdd, row.units.massAdd);
  record->SetParam(kAddNameUnit, row.units.addNameUnit);
  if (!object->SetParameters(record)) return false;
  if (made) {
    object->SetName(row.designation);
    if (!part->AddObject(object)) return false;
  }
  rows.Note(row.source, object);
  return true;
}

void RemoveRow(const IPartPtr& part, const zkapi::ObjectRef& source, RowObjects& rows) {
  if (!part) return;
  if (const IUserObject3DPtr row = rows.Find(source)) {
    part->RemoveObject(IModelObjectPtr(row));
    rows.Forget(source, row);
  }
}

namespace {

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}); }

bool SameValues(const SpcRow& a, const SpcRow& b) {
  if (std::tie(a.designation, a.name, a.material, a.quantity) != std::tie(b.designation, b.name, b.material, b.quantity))
    return false;
  if (!Near(a.length, b.length) || !Near(a.mass, b.mass) || a.shape.size() != b.shape.size()) return false;
  for (std::size_t i = 0; i < a.shape.size(); ++i)
    if (!Near(a.shape[i], b.shape[i])) return false;
  return true;
}

}  // namespace

namespace {
constexpr int kUnbuiltRowText = 31886;   // the row's designation, its object's name
constexpr int kUnbuiltRowsText = 18953;  // the object's name, its row count, the rows by designation

// The rows of an object that can no longer be built would list steel the
// model does not hold: they go, and the user is told once which parts of
// the object are no longer listed (a fastening's bolts, washers and nuts
// in one note).
void DropRowsOfUnbuiltObject(const IModelObjectPtr& object,
                             const std::vector<zkapi::SmartPtr<zkapi::IUserObject3D>>& rows) {
  std::map<std::wstring, long long> byDesignation;
  std::vector<std::wstring> order;
  for (const zkapi::SmartPtr<zkapi::IUserObject3D>& row : rows) {
    const IModelObjectPtr asObject(row);
    const IPartPtr part = asObject ? asObject->GetPart() : IPartPtr();
    if (!part) continue;
    const std::wstring designation = ParamOr<std::wstring>(IUserParametersPtr(row), kDesignation, L"");
    if (byDesignation[designation]++ == 0) order.push_back(designation);
    part->RemoveObject(asObject);
  }
  if (order.empty()) return;
  const std::wstring name = object ? object->GetName() : order.front();
  long long count = 0;
  std::wstring listed;
  for (const std::wstring& designation : order) {
    count += byDesignation[designation];
    listed += (listed.empty() ? L"\"" : L", \"") + designation + L"\" (" + std::to_wstring(byDesignation[designation]) + L")";
  }
  ZelkorAppl::ShowBalloon(count == 1 ? ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kUnbuiltRowText),
                                                              {order.front(), name})
                                     : ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kUnbuiltRowsText),
                                                              {name, count, listed}),
                          zkMessageWarning);
}
}  // namespace

void RefreshRow(const zkapi::SmartPtr<zkapi::IUserObject3D>& row, const IBodyPtr& body) {
  const IUserParametersPtr record(row);
  if (!record || !body) return;
  if (!zkapi::GetBodySolid(body)) return;
  SpcRow kept;
  kept.designation = ParamOr<std::wstring>(record, kDesignation, L"");
  kept.name = ParamOr<std::wstring>(record, kName, L"");
  kept.material = ParamOr<std::wstring>(record, kMaterial, L"");
  kept.quantity = ParamOr<std::int32_t>(record, kQuantity, 1);
  kept.length = ParamOr<double>(record, kLength, 0.0);
  kept.mass = ParamOr<double>(record, kMass, 0.0);
  kept.shape = ParamOr<std::vector<double>>(record, kShape, {});
  SpcRow now = RowOfBody(body, nullptr, 0, ParamOr<std::wstring>(record, kLengthLibrary, L""),
                         zkapi::SpecificationLengthProperty(*record));
  if (now.source.object == 0 || SameValues(kept, now)) return;
  const IUserParametersPtr changed = row->CloneParameters();
  changed->SetParam(kDesignation, now.designation);
  changed->SetParam(kName, now.name);
  changed->SetParam(kMaterial, now.material);
  changed->SetParam(kQuantity, now.quantity);
  changed->SetParam(kLength, now.length);
  changed->SetParam(kMass, now.mass);
  changed->SetParam(kShape, now.shape);
  if (row->SetParameters(changed)) row->SetName(now.designation);
}

namespace {
// The host brings rows up to date as their objects are built again.
const bool kRowsFollowTheirObjects = (zkapi::SetSpecificationRefresher(RefreshRow),
                                      zkapi::SetSpecificationDropper(DropRowsOfUnbuiltObject), true);
}  // namespace

std::vector<TableSection> MakeTable(const std::vector<SpcRow>& rows, const IAPIObjectPtr& part) {
  std::vector<std::pair<std::wstring, std::uint32_t>> order = SPCParam::LtFillSectionsSPS(part);
  std::vector<TableSection> table;
  const auto sectionIndex = [&](std::uint32_t number) {
    const auto known = std::find_if(order.begin(), order.end(), [&](const auto& s) { return s.second == number; });
    return known == order.end() ? order.size() : static_cast<std::size_t>(known - order.begin());
  };
  std::map<std::size_t, TableSection> sections;
  for (const SpcRow& row : rows) {
    const std::size_t index = sectionIndex(row.section);
    TableSection& section = sections[index];
    if (section.name.empty())
      section.name = index < order.size() ? order[index].first : ZelkorAppl::LoadMarduneStr(kOtherSectionText);
    const auto same = std::find_if(section.positions.begin(), section.positions.end(),
                                   [&](const TablePosition& p) { return SamePosition(p.row, row); });
    if (same != section.positions.end()) {
      same->row.quantity += row.quantity;
    } else {
      section.positions.push_back(TablePosition{0, row});
    }
  }
  int position = 0;
  for (auto& [index, section] : sections) {
    for (TablePosition& p : section.positions) p.position = ++position;
    table.push_back(std::move(section));
  }
  return table;
}

double TotalMass(const std::vector<TableSection>& table) {
  double total = 0.0;
  for (const TableSection& section : table)
    for (const TablePosition& p : section.positions)
      if (p.row.units.massAdd) total += p.row.mass * p.row.quantity;
  return total;
}

namespace {

// Lengths and masses in the units of the settings, by their codes:
// millimetres in a length unit (m, mm, cm, dm), kilograms in a mass unit
// (t, kg), and the texts naming them.
constexpr double kMillimetresIn[] = {1000, 1, 10, 100};
constexpr int kLengthUnitText[] = {30623, 30622, 30624, 30625};
constexpr double kKilogramsIn[] = {1000, 1};
constexpr int kMassUnitText[] = {30626, 30627};

// Column captions naming the unit ("Length, %s") or, over cells that name
// theirs, none.
constexpr int kLengthCaption = 19120, kMassOfOneCaption = 19121, kMassCaption = 19122;
constexpr int kLengthCaptionNoUnit = 19123, kMassOfOneCaptionNoUnit = 19124, kMassCaptionNoUnit = 19125;

// A rounding code (1 to 8) as the step it rounds to (0: none) and the
// decimals it writes; unrounded values are written to a millionth of their
// unit, trailing zeros dropped.
struct Rounding {
  double step;
  int decimals;
};
constexpr Rounding kRoundings[] = {{0, 6}, {0.1, 1}, {0.5, 1}, {1, 0}, {5, 0}, {10, 0}, {0.01, 2}, {0.001, 3}};

Rounding RoundingOf(std::uint32_t code) { return kRoundings[code - 1]; }

std::string Rounded(double value, std::uint32_t code) {
  const Rounding rounding = RoundingOf(code);
  if (rounding.step > 0) return output::FormatNumber(output::RoundToStep(value, rounding.step), rounding.decimals);
  std::string text = output::FormatNumber(value, rounding.decimals);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// The mass of one piece, rounded as chosen, or with as many more decimals
// as a reader needs to get the position's mass (so rounded) as the count
// times it: 32 washers of 0.036875 kg are 1.18 kg, which 32 x 0.04 is not,
// but 32 x 0.037 is.
std::string MassOfOneText(double mass, std::int32_t quantity, std::uint32_t code) {
  const Rounding rounding = RoundingOf(code);
  const std::string one = Rounded(mass, code);
  if (!(rounding.step > 0)) return one;
  const std::string total = Rounded(mass * quantity, code);
  if (Rounded(output::RoundToStep(mass, rounding.step) * quantity, code) == total) return one;
  constexpr int kMostDecimals = 12;
  int decimals = rounding.decimals + 1;
  for (; decimals < kMostDecimals; ++decimals)
    if (Rounded(output::RoundToDecimals(mass, decimals) * quantity, code) == total) break;
  return output::FormatNumber(mass, decimals);
}

// The units the table writes its lengths and masses in: one per column
// when its rows share it (named in the caption), else none (each cell
// names its row's). The total mass is written in the shared mass unit to
// the finest rounding of the rows, else in kg to 0.01 kg.
struct TableUnits {
  std::optional<std::int32_t> length, mass;
  std::uint32_t totalRounding = SpcUnits().massRounding;
  bool namesUnits = true;  // some row passes its unit
  bool writesMass = true;  // some row passes its mass
};

// The row's units, with each code that no list holds taken as the default
// (the settings dialog keeps such a stored code as it is).
SpcUnits UnitsOf(const SpcRow& row) {
  const SpcUnits& given = row.units;
  SpcUnits units;
  units.lengthAdd = given.lengthAdd;
  units.massAdd = given.massAdd;
  units.addNameUnit = given.addNameUnit;
  if (given.lengthUnit >= 0 && given.lengthUnit < static_cast<std::int32_t>(std::size(kMillimetresIn)))
    units.lengthUnit = given.lengthUnit;
  if (given.massUnit >= 0 && given.massUnit < static_cast<std::int32_t>(std::size(kKilogramsIn)))
    units.massUnit = given.massUnit;
  const auto known = [](std::uint32_t code) { return code >= 1 && code <= std::size(kRoundings); };
  if (known(given.lengthRounding)) units.lengthRounding = given.lengthRounding;
  if (known(given.massRounding)) units.massRounding = given.massRounding;
  return units;
}

bool WritesLength(const SpcRow& row) { return row.units.lengthAdd && row.length > 0; }

TableUnits UnitsOfTable(const std::vector<TableSection>& table) {
  // The length units of the rows that write a length (where none does,
  // of all rows: the caption still names the unit chosen).
  std::set<std::int32_t> lengths, anyLengths, masses;
  std::optional<std::uint32_t> finest;
  bool namesUnits = false, writesMass = false;
  for (const TableSection& section : table)
    for (const TablePosition& p : section.positions) {
      const SpcUnits units = UnitsOf(p.row);
      namesUnits = namesUnits || units.addNameUnit;
      writesMass = writesMass || units.massAdd;
      (WritesLength(p.row) ? lengths : anyLengths).insert(units.lengthUnit);
      masses.insert(units.massUnit);
      const std::uint32_t code = units.massRounding;
      if (!finest || RoundingOf(code).step < RoundingOf(*finest).step) finest = code;
    }
  if (lengths.empty()) lengths = anyLengths;
  TableUnits units;
  units.namesUnits = namesUnits || table.empty();
  units.writesMass = writesMass || table.empty();
  if (lengths.size() < 2) units.length = lengths.empty() ? SpcUnits().lengthUnit : *lengths.begin();
  if (masses.size() < 2) {
    units.mass = masses.empty() ? SpcUnits().massUnit : *masses.begin();
    units.totalRounding = finest.value_or(units.totalRounding);
  }
  return units;
}

// A value's text, followed by its unit's name where it is to name it.
std::wstring ValueText(const std::string& value, int unitText, bool namesUnit) {
  const std::wstring text = Converters::FromUtf8(value);
  return namesUnit ? text + L" " + ZelkorAppl::LoadMarduneStr(unitText) : text;
}

// Whether a column's caption names its unit: its rows share one and some
// row passes its unit.
bool CaptionNamesUnit(const std::optional<std::int32_t>& unit, const TableUnits& table) {
  return unit.has_value() && table.namesUnits;
}

// The texts of one position's cells, in the column order.
std::vector<std::wstring> Cells(const TablePosition& p, const TableUnits& table) {
  const SpcUnits units = UnitsOf(p.row);
  const double length = p.row.length / kMillimetresIn[units.lengthUnit];
  const double mass = p.row.mass / kKilogramsIn[units.massUnit];
  const int massUnit = kMassUnitText[units.massUnit];
  // A cell names its unit where its column does not and its row passes it.
  const bool lengthNamed = units.addNameUnit && !CaptionNamesUnit(table.length, table);
  const bool massNamed = units.addNameUnit && !CaptionNamesUnit(table.mass, table);
  return {std::to_wstring(p.position),
          p.row.designation,
          p.row.name,
          p.row.material,
          std::to_wstring(p.row.quantity),
          WritesLength(p.row)
              ? ValueText(Rounded(length, units.lengthRounding), kLengthUnitText[units.lengthUnit], lengthNamed)
              : std::wstring(),
          units.massAdd ? ValueText(MassOfOneText(mass, p.row.quantity, units.massRounding), massUnit, massNamed)
                        : std::wstring(),
          units.massAdd ? ValueText(Rounded(mass * p.row.quantity, units.massRounding), massUnit, massNamed)
                        : std::wstring()};
}

std::vector<std::wstring> Captions(const TableUnits& units) {
  std::vector<std::wstring> captions;
  for (int id = kFirstColumnText; id < kFirstColumnText + 5; ++id) captions.push_back(ZelkorAppl::LoadMarduneStr(id));
  const auto caption = [&units](int withUnit, int withoutUnit, const std::optional<std::int32_t>& unit,
                                const int* unitTexts) {
    return CaptionNamesUnit(unit, units) ? ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(withUnit),
                                                                  {ZelkorAppl::LoadMarduneStr(unitTexts[*unit])})
                                         : ZelkorAppl::LoadMarduneStr(withoutUnit);
  };
  captions.push_back(caption(kLengthCaption, kLengthCaptionNoUnit, units.length, kLengthUnitText));
  captions.push_back(caption(kMassOfOneCaption, kMassOfOneCaptionNoUnit, units.mass, kMassUnitText));
  captions.push_back(caption(kMassCaption, kMassCaptionNoUnit, units.mass, kMassUnitText));
  return captions;
}

// The last line: the total of the unrounded masses written, then rounded
// (empty where no row passes its mass).
std::vector<std::wstring> TotalLine(const std::vector<TableSection>& table, const TableUnits& units) {
  const std::int32_t unit = units.mass.value_or(SpcUnits().massUnit);
  const std::wstring total =
      units.writesMass ? ValueText(Rounded(TotalMass(table) / kKilogramsIn[unit], units.totalRounding),
                                   kMassUnitText[unit], units.namesUnits && !CaptionNamesUnit(units.mass, units))
                       : std::wstring();
  return {L"", ZelkorAppl::LoadMarduneStr(kTotalText), L"", L"", L"", L"", L"", total};
}

// A cell starting with = + - @ (or a tab or return) is a formula to a
// spreadsheet: such a text, a name from a received file as much as a typed
// one, is written after an apostrophe, which keeps it text. A quoted cell
// holds tabs and line breaks; other control characters go as blanks.
std::string CsvCell(const std::wstring& text) {
  std::string out = "\"";
  if (!text.empty() && std::wstring_view(L"=+-@\t\r").find(text.front()) != std::wstring_view::npos)
    out += '\'';
  for (char c : Converters::ToUtf8(Converters::ControlsAsBlanks(text, L"\t\n\r")))
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string CsvLine(const std::vector<std::wstring>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + CsvCell(cells[i]);
  return line + "\n";
}

std::string CsvText(const std::vector<TableSection>& table) {
  const TableUnits units = UnitsOfTable(table);
  std::string out = CsvLine(Captions(units));
  for (const TableSection& section : table) {
    out += CsvLine({L"", section.name});
    for (const TablePosition& p : section.positions) out += CsvLine(Cells(p, units));
  }
  return out + CsvLine(TotalLine(table, units));
}

// A4 pages: the columns' left edges and widths in millimetres.
constexpr double kColumns[] = {10, 20, 75, 120, 142, 152, 168, 184};
constexpr double kRight = 200, kTop = 287, kBottom = 12, kRowHeight = 7;

void AddTableRow(output::Sheet& page, double y, const std::vector<std::wstring>& cells) {
  page.AddLine(output::LineStyle::Thin, {{kColumns[0], y}, {kRight, y}});
  for (std::size_t i = 0; i < cells.size() && i < std::size(kColumns); ++i) {
    const double right = i + 1 < std::size(kColumns) ? kColumns[i + 1] : kRight;
    if (!cells[i].empty()) page.AddText(kColumns[i] + 1, y + 2, 2.2, cells[i], right - kColumns[i] - 2);
  }
}

std::vector<output::Sheet> TablePages(const std::vector<TableSection>& table) {
  const TableUnits units = UnitsOfTable(table);
  std::vector<std::vector<std::wstring>> lines;
  for (const TableSection& section : table) {
    lines.push_back({L"", section.name});
    for (const TablePosition& p : section.positions) lines.push_back(Cells(p, units));
  }
  lines.push_back(TotalLine(table, units));
  std::vector<output::Sheet> pages;
  std::size_t next = 0;
  do {
    output::Sheet page;
    page.width = 210;
    page.height = 297;
    double y = kTop - kRowHeight;
    AddTableRow(page, y, Captions(units));
    while (next < lines.size() && y - kRowHeight >= kBottom) {
      y -= kRowHeight;
      AddTableRow(page, y, lines[next++]);
    }
    page.AddLine(output::LineStyle::Thin, {{kColumns[0], y}, {kRight, y}});
    for (double x : kColumns) page.AddLine(output::LineStyle::Thin, {{x, y}, {x, kTop}});
    page.AddRectangle(output::LineStyle::Visible, kColumns[0], y, kRight - kColumns[0], kTop - y);
    pages.push_back(std::move(page));
  } while (next < lines.size());
  return pages;
}

}  // namespace

bool WriteTable(const std::vector<TableSection>& table, const std::filesystem::path& path, std::string& error) {
  const std::string extension = path.extension().string();
  if (extension == ".pdf") return output::WritePdf(TablePages(table), path, error);
  if (extension != ".csv") {
    error = "the table is written as .csv or .pdf, not as '" + extension + "'";
    return false;
  }
  return output::WriteWholeText(path, CsvText(table), error);
}

}  // namespace spc

// ---- the wizard

BaseSpcWizzard::BaseSpcWizzard(std::shared_ptr<ShapeMng> mng) : m_mng(std::move(mng)) {}

BaseSpcWizzard::~BaseSpcWizzard() = default;

namespace {

// Texts of the objects the wizard leaves out.
constexpr int kLeftOutText = 31716, kBoxOffText = 31717, kNotListedText = 31718, kWizardName = 31719;

std::wstring NameOfBody(const IBodyPtr& body, const IModelObjectPtr& object) {
  if (object) return object->GetName();
  return body ? body->GetName() : std::wstring();
}

}  // namespace

int BaseSpcWizzard::MakeObjects(const std::vector<IBodyPtr>& bodies, LeftOut& left) {
  const IPartPtr part = m_mng ? m_mng->GetWorkPart() : IPartPtr();
  if (!part) return 0;
  const std::uint32_t defaultSection = SPCParam::GetSectionByType(spSecDetail);
  const std::int64_t lengthId = static_cast<std::int64_t>(GetUserLenPropID());
  int count = 0;
  spc::RowObjects rows(part);
  const auto leave = [](std::vector<std::wstring>& names, const std::wstring& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  for (const IBodyPtr& body : bodies) {
    // A body of no part the specification lists (a host's body, an object
    // without parameters, a kind the library does not list) is named.
    const IModelObjectPtr object = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
    const IUserObject3DPtr user(object);
    if (!object || !user || !user->GetParameterObject() || !IsGoodObject(body)) {
      if (body) leave(left.notListed, NameOfBody(body, object));
      continue;
    }
    const zkapi::ObjectRef source{object->GetRef().object, static_cast<std::int32_t>(body->GetResultNumber())};
    if (!ZelkorAppl::GetBodyCreateSpcObject(body)) {
      // Its box is off: no row, and none kept from an earlier run.
      spc::RemoveRow(part, source, rows);
      leave(left.boxOff, object->GetName());
      continue;
    }
    const SpcRow row = spc::RowOfBody(body, GetSPCParam(user->GetParameterObject()), defaultSection,
                                      GetPropLibraryName(), lengthId);
    if (spc::WriteRow(part, row, rows)) ++count;
  }
  return count;
}

void BaseSpcWizzard::InitSelectionGroup() {
  std::vector<IBodyPtr> bodies;
  const IZelkorDocument3DPtr doc = m_mng ? m_mng->GetDocument() : IZelkorDocument3DPtr();
  const ISelectionManagerPtr selection = doc ? doc->GetSelectionManager() : ISelectionManagerPtr();
  if (selection) {
    for (const IZelkorAPIObjectPtr& selected : selection->GetSelected()) {
      const IModelObjectPtr object(selected);
      if (IBodyPtr body{object}) {
        bodies.push_back(body);
        continue;
      }
      for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object, false))
        if (body) bodies.push_back(body);
    }
  }
  LeftOut left;
  int count = 0;
  {
    // The objects made, changed or taken out are one step of the history.
    const Undo3DHelper step(doc, false, ZelkorAppl::LoadMarduneStr(kWizardName));
    count = MakeObjects(bodies, left);
  }
  ShowBaloon(count);
  // Left out on purpose (the box off): said; left out as no part the
  // specification lists: warned.
  const auto say = [](const std::vector<std::wstring>& names, int text, zkMessageTypeEnum type) {
    if (names.empty()) return;
    std::wstring list;
    for (const std::wstring& name : names)
      list += (list.empty() ? L"" : L"; ") + ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(text), {name});
    ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kLeftOutText), {list}), type);
  };
  say(left.boxOff, kBoxOffText, zkMessageInformation);
  say(left.notListed, kNotListedText, zkMessageWarning);
}

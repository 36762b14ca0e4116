#include "plates/PlateStructEditor.h"

#include <algorithm>
#include <functional>

#include "IFC/MetalStructIFCData.h"
#include "core/ObjectKinds.h"
#include "gemkern/Tolerance.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "plates/SheetObjectConfig.h"
#include "plates/SheetObjectFinishing.h"
#include "res/Ferrolan_res.h"
#include "zkapi/construction.h"

namespace {

constexpr double kSmallest = 1e-10;  // sizes not above it change nothing
constexpr int kDefaultMaterialText = 30595;
constexpr int kPlateNameText = 13189;          // IDS_PLATE_OBJECT_NAME_PREFIX
constexpr int kPlateNotBuiltText = 18600;      // the plug-in's text, asked for by number

IPlateObject3DParamPtr PlateOf(const IAPIObjectPtr& params) { return IPlateObject3DParamPtr(params); }

// The world axis pair (main, secondary) of a default axis.
std::pair<MbVector3D, MbVector3D> DefaultAxes(Axis3d axis) {
  const MbVector3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  switch (axis) {
    case a_AxisX: return {x, y};
    case a_AxisY: return {y, z};
    default: return {z, x};
  }
}

// The positive world axis a direction runs along (each coordinate within
// the kernel's region), else a_AxisUnknown.
Axis3d AxisOfDirection(const MbVector3D& direction) {
  const MbVector3D axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    const MbVector3D d = direction - axes[i];
    if (std::fabs(d.x) < Math::region && std::fabs(d.y) < Math::region && std::fabs(d.z) < Math::region)
      return static_cast<Axis3d>(a_AxisX + i);
  }
  return a_AxisUnknown;
}

template <class T>
void EraseAt(std::vector<T>& list, std::size_t index) {
  if (index < list.size())
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace

PlateStructEditor::PlateStructEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc), m_editCommand(EDIT_CMD_PLATE) {}

PlateStructEditor::~PlateStructEditor() = default;

std::wstring PlateStructEditor::GetWorkObjectGuid() const { return PLATESTRUCT_GUID; }

IUserObject3DPtr PlateStructEditor::GetPlateStructObj(const IModelObjectPtr& object) {
  return GetUserObjCheckGUID(PLATESTRUCT_GUID, object);
}

IPlateObject3DParamPtr PlateStructEditor::GetWorkObjectParam() { return PlateOf(GetObjectParam(std::uint64_t{0})); }

IPlateObject3DParamPtr PlateStructEditor::GetWorkObjectParamByIndex(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= GetObjectsCount())
    return nullptr;
  return PlateOf(GetObjectParam(static_cast<std::uint64_t>(index)));
}

template <class Fn>
void PlateStructEditor::ForEachPlate(Fn fn) {
  for (UserObjectParam& entry : GetWorkObjects())
    if (const IPlateObject3DParamPtr plate = PlateOf(entry.m_params))
      fn(*plate);
}

// ---- sizes

void PlateStructEditor::SetThickness(double thickness) {
  if (!(thickness > kSmallest))
    return;
  ForEachPlate([&](IPlateObject3DParam& plate) {
    plate.SetThickness(thickness);
    if (plate.GetAssortmentType() != at_Import)
      LeaveSectionForTypedThickness(*this, plate);
  });
}

void PlateStructEditor::SetWidth(double width) {
  if (width > kSmallest)
    ForEachPlate([&](IPlateObject3DParam& plate) { plate.SetWidth(width); });
}

void PlateStructEditor::SetLength(double length) {
  if (length > kSmallest)
    ForEachPlate([&](IPlateObject3DParam& plate) { plate.SetLength(length); });
}

void PlateStructEditor::SetThickDir(PlateThickDirection direction) {
  if (const IPlateObject3DParamPtr plate = GetWorkObjectParam())
    plate->SetThickDir(direction);
}

void PlateStructEditor::SetIsWeightCentre(bool weightCentre) {
  ForEachPlate([&](IPlateObject3DParam& plate) { plate.SetIsWeightCentre(weightCentre); });
}

double PlateStructEditor::GetThickness() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  return plate ? plate->GetThickness() : 0.0;
}

double PlateStructEditor::GetWidth() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  return plate ? plate->GetWidth() : 0.0;
}

double PlateStructEditor::GetLength() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  return plate ? plate->GetLength() : 0.0;
}

PlateThickDirection PlateStructEditor::GetThickDir() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  return plate ? plate->GetThickDir() : spbd_unknown;
}

bool PlateStructEditor::GetBuildAsASingleBody() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  return plate && plate->GetBuildAsASingleBody();
}

void PlateStructEditor::SetBuildAsASingleBody(const bool& single) {
  if (const IPlateObject3DParamPtr plate = GetWorkObjectParam())
    plate->SetBuildAsASingleBody(single);
}

// ---- section

void PlateStructEditor::SetAssortmentType(AssortmentType type) {
  ForEachPlate([&](IPlateObject3DParam& plate) { plate.SetAssortmentType(type); });
}

AssortmentType PlateStructEditor::GetAssortmentType() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  return plate ? plate->GetAssortmentType() : at_Unknown;
}

void PlateStructEditor::SetPackedTarsaParams(const std::vector<std::uint8_t>& packed) {
  ForEachPlate([&](IPlateObject3DParam& plate) {
    if (const IShapeTarsaParamPtr tarsa = plate.GetTarsaParam()) {
      tarsa->SetPackedParams(packed);
      // The sheet's designation is the plate's material.
      SetMaterialName(tarsa->GetDesignation());
    }
  });
}

std::vector<std::uint8_t> PlateStructEditor::GetPackedTarsaParams() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  const IShapeTarsaParamPtr tarsa = plate ? plate->GetTarsaParam() : nullptr;
  if (!tarsa)
    return {};
  SetMaterialName(tarsa->GetDesignation());
  return tarsa->GetPackedParams();
}

void PlateStructEditor::SetPackedQuorrelParams(const std::vector<std::uint8_t>& packed) {
  ForEachPlate([&](IPlateObject3DParam& plate) {
    if (const IShapeQuorrelParamPtr quorrel = plate.GetQuorrelParam()) {
      quorrel->SetPackedParams(packed);
      SetMaterialName(quorrel->GetSortamentName());
    }
  });
}

std::vector<std::uint8_t> PlateStructEditor::GetPackedQuorrelParams() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  const IShapeQuorrelParamPtr quorrel = plate ? plate->GetQuorrelParam() : nullptr;
  return quorrel ? quorrel->GetPackedParams() : std::vector<std::uint8_t>();
}

bool PlateStructEditor::IsGoodSortament(const IShapeTarsaParamPtr& section) {
  if (!section)
    return false;
  const std::wstring code = section->GetTypeCode();
  return code == L"RECP" || code == L"RECPS";
}

bool PlateStructEditor::ApplyTarsaParamToAllPlates() {
  const IPlateObject3DParamPtr first = GetWorkObjectParam();
  if (const IShapeTarsaParamPtr tarsa = first ? first->GetTarsaParam() : nullptr) {
    const std::map<std::wstring, double> variables = tarsa->GetVariables();
    const auto ts = variables.find(L"ts");
    if (ts != variables.end()) {
      first->SetThickness(ts->second);
      first->SetAssortmentType(at_Tarsa);
    } else {
      MARDUNE_ASSERT_FALSE();
    }
  }
  std::vector<UserObjectParam>& entries = GetWorkObjects();
  if (entries.size() > 1) {
    const IAPIObjectPtr source(IUserObject3DPtr(entries.front().m_object));
    for (std::size_t i = 1; i < entries.size(); ++i)
      if (const IShapeObjectParamPtr shape{entries[i].m_params})
        shape->TakeSectionOf(source ? IAPIObjectPtr(entries.front().m_params) : IAPIObjectPtr());
  }
  return true;
}

// ---- specification section

void PlateStructEditor::SetSpcSectionNumber(std::uint32_t section) {
  ForEachPlate([&](IPlateObject3DParam& plate) { SetSpcSection(plate.GetSpcSynchronizeParam(), section); });
}

std::uint32_t PlateStructEditor::GetSpcSectionNumber() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  const ISpcSynchronizeParamPtr spc = plate ? plate->GetSpcSynchronizeParam() : nullptr;
  return spc ? spc->GetSectionNum() : kNoSpcSection;
}

// ---- borders

IModelObjectPtr PlateStructEditor::BorderObject(const zkapi::ObjectRef& ref) {
  const IZelkorDocument3DPtr document = GetDocument();
  return document && ref.object != 0 ? document->FindObject(ref) : nullptr;
}

std::size_t PlateStructEditor::GetBorderObjectIndex(const IModelObjectPtr& object) {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  if (!plate || !object)
    return kNoBorder;
  const zkapi::ObjectRef ref = object->GetRef();
  const std::vector<zkapi::ObjectRef> borders = plate->GetBorderObjects();
  const auto found = std::find(borders.begin(), borders.end(), ref);
  return found == borders.end() ? kNoBorder : static_cast<std::size_t>(found - borders.begin());
}

bool PlateStructEditor::AddOrRemoveBorderObject(const IModelObjectPtr& object) {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  if (!plate || !object)
    return false;
  std::vector<zkapi::ObjectRef> borders = plate->GetBorderObjects();
  std::vector<bool> tight = plate->GetTightFits();
  std::vector<bool> infinite = plate->GetInfiniteBorders();
  const std::size_t index = GetBorderObjectIndex(object);
  const bool add = index == kNoBorder;
  if (add) {
    borders.push_back(object->GetRef());
    tight.push_back(false);
    infinite.push_back(true);
  } else {
    EraseAt(borders, index);
    EraseAt(tight, index);
    EraseAt(infinite, index);
  }
  plate->SetBorderObjects(borders);
  plate->SetTightFits(tight);
  plate->SetInfiniteBorders(infinite);
  return add;
}

void PlateStructEditor::GetBordersNames(std::vector<std::wstring>& names) {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  if (!plate)
    return;
  names.clear();
  for (const zkapi::ObjectRef& ref : plate->GetBorderObjects()) {
    std::wstring name;
    if (const IModelObjectPtr object = BorderObject(ref)) {
      ZelkorAppl::GetObjectName(IAPIObjectPtr(object), true, name);
      names.push_back(name);
    }
  }
}

void PlateStructEditor::RemoveBorderByIndex(std::size_t index) {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  if (!plate)
    return;
  std::vector<zkapi::ObjectRef> borders = plate->GetBorderObjects();
  std::vector<bool> tight = plate->GetTightFits();
  if (index >= borders.size() || index >= tight.size())
    return;
  std::vector<bool> infinite = plate->GetInfiniteBorders();
  EraseAt(borders, index);
  EraseAt(tight, index);
  EraseAt(infinite, index);
  plate->SetBorderObjects(borders);
  plate->SetTightFits(tight);
  plate->SetInfiniteBorders(infinite);
}

void PlateStructEditor::RemoveBordersByIndexes(std::vector<std::size_t> indexes) {
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
    RemoveBorderByIndex(*it);
}

std::size_t PlateStructEditor::GetBordersCount() {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  return plate ? plate->GetBorderObjects().size() : 0;
}

// One border flag of the first plate: the list read by getter, written by
// setter; an index outside the list reads false and changes nothing.
namespace {

using FlagsGetter = std::vector<bool> (IPlateObject3DParam::*)() const;
using FlagsSetter = void (IPlateObject3DParam::*)(const std::vector<bool>&);

bool GetFlag(const IPlateObject3DParamPtr& plate, FlagsGetter getter, std::size_t index) {
  const std::vector<bool> flags = plate ? ((*plate).*getter)() : std::vector<bool>();
  return index < flags.size() && flags[index];
}

void SetFlag(const IPlateObject3DParamPtr& plate, FlagsGetter getter, FlagsSetter setter, std::size_t index,
             bool value) {
  std::vector<bool> flags = plate ? ((*plate).*getter)() : std::vector<bool>();
  if (index >= flags.size())
    return;
  flags[index] = value;
  ((*plate).*setter)(flags);
}

}  // namespace

bool PlateStructEditor::GetTightFitByIndex(std::size_t index) {
  return GetFlag(GetWorkObjectParam(), &IPlateObject3DParam::GetTightFits, index);
}

void PlateStructEditor::SetTightFitByIndex(std::size_t index, bool tight) {
  SetFlag(GetWorkObjectParam(), &IPlateObject3DParam::GetTightFits, &IPlateObject3DParam::SetTightFits, index, tight);
}

bool PlateStructEditor::GetInfiniteBorderByIndex(std::size_t index) {
  return GetFlag(GetWorkObjectParam(), &IPlateObject3DParam::GetInfiniteBorders, index);
}

void PlateStructEditor::SetInfiniteBorderByIndex(std::size_t index, bool infinite) {
  SetFlag(GetWorkObjectParam(), &IPlateObject3DParam::GetInfiniteBorders, &IPlateObject3DParam::SetInfiniteBorders,
          index, infinite);
}

bool PlateStructEditor::IsFittableObjByIndex(std::size_t index) {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  const std::vector<zkapi::ObjectRef> borders = plate ? plate->GetBorderObjects() : std::vector<zkapi::ObjectRef>();
  return index < borders.size() && ZelkorAppl::GetSurfaceFromPlane(BorderObject(borders[index])).has_value();
}

bool PlateStructEditor::CouldBeInfiniteByIndex(std::size_t index) {
  const IPlateObject3DParamPtr plate = GetWorkObjectParam();
  const std::vector<zkapi::ObjectRef> borders = plate ? plate->GetBorderObjects() : std::vector<zkapi::ObjectRef>();
  if (index >= borders.size())
    return false;
  const IModelObjectPtr object = BorderObject(borders[index]);
  if (ZelkorAppl::GetSurfaceFromPlane(object))
    return true;  // the host's surfaces of planes are planes
  const SPtr<MbCurve3D> curve = object ? zkapi::CurveOfObject(object) : nullptr;
  return curve && curve->IsStraight();
}

IAPIObjectPtr PlateStructEditor::AddObject(const IModelObjectPtr& object) {
  const IAPIObjectPtr params = FerrolanShapeEditor::AddObject(object);
  if (params)
    TakeCreateSpcObjOf(object);
  return params;
}

// ---- new plates

bool PlateStructEditor::CreateNewObjectByConfig() {
  const IAPIObjectPtr params = CreateNewObject();
  if (!params)
    return false;
  UserObjectParam& entry = GetWorkObjects().back();
  entry.m_object->SetName(LoadStr(kPlateNameText));
  const IPlateObject3DParamPtr plate = PlateOf(params);
  const IShapeObjectParamPtr shape(params);
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!plate || !shape || !config)
    return true;
  const PlateStructParam& last = config->m_plateParam;

  TakeConfiguredColour(entry, last.m_sourceColor, last.m_color);

  plate->SetIsWeightCentre(last.m_isWeightCentre);
  plate->SetThickness(last.m_thick);
  plate->SetLength(last.m_length);
  plate->SetWidth(last.m_width);
  plate->SetThickDir(last.m_thickDir);
  // The part's coordinates are the document's in this host: the world axes
  // are the object's.
  const auto [main, secondary] = DefaultAxes(last.m_defaultAxis);
  plate->SetDirections(main, secondary);
  shape->SetDisplayName(last.m_displayName);
  shape->SetUseMaterial(last.m_useMaterial);
  plate->SetAngle(last.m_angle);

  const IShapeTarsaParamPtr tarsa = plate->GetTarsaParam();
  const IShapeQuorrelParamPtr quorrel = plate->GetQuorrelParam();
  if (last.m_AssortmentType == at_Tarsa && tarsa) {
    plate->SetAssortmentType(at_Tarsa);
    tarsa->SetPackedParams(last.m_tarsaParam);
    shape->SetMaterialName(tarsa->GetDesignation());
  } else if (last.m_AssortmentType == at_Quorrel && quorrel) {
    plate->SetAssortmentType(at_Quorrel);
    quorrel->SetPackedParams(last.m_quorrelParam);
    shape->SetMaterialName(quorrel->GetSortamentName());
  } else {
    plate->SetAssortmentType(at_Unknown);
    shape->SetMaterialName(LoadStr(kDefaultMaterialText));
  }

  if (const ISpcSynchronizeParamPtr spc = plate->GetSpcSynchronizeParam())
    WriteSpcSettings(*spc, config->m_spcParams);
  if (const ISpecificPoints3DParamPtr specific = plate->GetSpecificPointsParam())
    specific->SetPositioningPoint(last.m_positioningPoint);
  return true;
}

// ---- building

void PlateStructEditor::StoreLastUsedValues(std::uint32_t& section) {
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!config)
    return;
  PlateStructParam& last = config->m_plateParam;
  last.m_sourceColor = GetUseColorType(0) == UserObjectParam::useSourceColor;
  last.m_color = GetColor(0);
  const IAPIObjectPtr params = GetObjectParam(std::uint64_t{0});
  const IPlateObject3DParamPtr plate = PlateOf(params);
  const IShapeObjectParamPtr shape(params);
  if (!plate || !shape || !GetObjectByIndex(0))
    return;
  last.m_thick = plate->GetThickness();
  last.m_length = plate->GetLength();
  last.m_width = plate->GetWidth();
  last.m_thickDir = plate->GetThickDir();
  last.m_defaultAxis = AxisOfDirection(plate->GetMainDirection());
  last.m_displayName = shape->GetDisplayName();
  last.m_useMaterial = shape->GetUseMaterial();
  config->m_metalStructParam.m_createSPCObject = GetCreateSpcObj();
  last.m_isWeightCentre = plate->GetIsWeightCentre();
  last.m_angle = plate->GetAngle();
  if (const IShapeTarsaParamPtr tarsa = plate->GetTarsaParam())
    last.m_tarsaParam = tarsa->GetPackedParams();
  if (const IShapeQuorrelParamPtr quorrel = plate->GetQuorrelParam())
    last.m_quorrelParam = quorrel->GetPackedParams();
  if (const ISpecificPoints3DParamPtr specific = plate->GetSpecificPointsParam())
    last.m_positioningPoint = specific->GetPositioningPoint();
  if (const ISpcSynchronizeParamPtr spc = plate->GetSpcSynchronizeParam()) {
    config->m_spcParams.m_sectionNum = spc->GetSectionNum();
    config->m_spcParams.m_valueType = spc->GetValueType();
    section = spc->GetSectionNum();
  }
  last.m_AssortmentType = plate->GetAssortmentType();
}

bool PlateStructEditor::CreateObject() {
  SheetBuild sheet;
  if (IsEditProcess())
    sheet.section = GetSpcSectionNumber();
  else
    StoreLastUsedValues(sheet.section);

  if (const IPlateObject3DParamPtr first = GetWorkObjectParam())
    sheet.material = SheetMaterialOf(first->GetAssortmentType(), first->GetTarsaParam(), first->GetQuorrelParam());

  TakeImportedMaterials(*this, sheet);
  std::vector<UserObjectParam>& entries = GetWorkObjects();
  // New plates are numbered after their name; an imported plate keeps the
  // name its file gives it.
  std::vector<bool> isNew = ObjectsToMake(*this);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const IPlateObject3DParamPtr plate = PlateOf(entries[i].m_params);
    if (plate && plate->GetAssortmentType() == at_Import) isNew[i] = false;
  }
  const Undo3DHelper step = UndoStep();
  const bool built = BuildSheetObjects(*this, sheet, [this] { return FerrolanShapeEditor::CreateObject(); });
  IndexNewObjectNames(*this, isNew);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!BuiltInModel(*this, i))
      continue;
    if (const IPlateObject3DParamPtr plate = PlateOf(entries[i].m_params))
      SetBodyUserProperties(entries[i].m_object, plate->GetThickness(), GetDocument());
  }
  return built;
}

void PlateStructEditor::ReportBuildErrors() const {
  for (const std::wstring& reason : GetBuildErrors())
    ZelkorAppl::Error(LoadStr(kPlateNotBuiltText) + L": " + reason);
}

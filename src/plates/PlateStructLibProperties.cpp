#include "plates/PlateStructLibProperties.h"

#include <iterator>

#include "core/ObjectKinds.h"
#include "core/SheetRows.h"
#include "core/ed_Ferrolan.h"
#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/debug.h"
#include "plates/PlateStructEditor.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kTarsaChoiceText = 30363;
constexpr int kDefaultMaterialText = 30595;
constexpr int kNotSheetText = 30609;
constexpr int kDirectText = 30464;  // the build direction: 30464 direct, 30465 back
constexpr int kBackText = 30465;
constexpr double kLargestSize = 50000000.0;

constexpr int kHiddenWithSketch = 1;

constexpr SheetRow kRows[] = {
    {ID_PROP_PLATE_PARAMS_GROUP, zkPropertyGroup},
    {ID_PROP_PLATE_SORTAMENT_TYPE, zkPropertyListString},
    {ID_PROP_PLATE_SORTAMENT, zkPropertyExternalStringEdit},
    {ID_PROP_PLATE_THICKNESS, zkPropertyEditDouble},
    {ID_PROP_PLATE_LENGTH, zkPropertyEditDouble, kHiddenWithSketch},
    {ID_PROP_PLATE_WIDTH, zkPropertyEditDouble, kHiddenWithSketch},
    {ID_PROP_PLATE_POS_POINT, zkPropertyFontImageList, kHiddenWithSketch},
    {ID_PROP_IS_WEIGHT_CENTRE, zkPropertyListCheck, kHiddenWithSketch},
    {ID_PROP_PLATE_SYMMETRY, zkPropertyListCheck},
    {ID_PROP_PLATE_BUILD_DIRECTION, zkPropertyFontImageList},
    {ID_PROP_PLATE_ANGLE, zkPropertyEditDouble},
    {ID_PROP_PLATE_NAME, zkPropertyEdit},
    {ID_PROP_PLATE_USE_MATERIAL, zkPropertyListCheck},
    {ID_PROP_PLATE_MATERIAL_NAME, zkPropertyEdit},
    {ID_PROP_PLATE_CREATE_SPC_OBJ, zkPropertyListCheck},
    {ID_PROP_PLATE_SPC_SECTION, zkPropertyListString},
};

constexpr ObjectSheetRows kObjectRows({ID_PROP_PLATE_NAME, ID_PROP_PLATE_USE_MATERIAL, ID_PROP_PLATE_MATERIAL_NAME,
                                       ID_PROP_PLATE_CREATE_SPC_OBJ, ID_PROP_PLATE_SPC_SECTION});

}  // namespace

PlateStructLibProperties::PlateStructLibProperties(const std::wstring& libname, void* ResModule,
                                                   IZelkorDocument3DPtr doc, bool readOnly)
    : BaseLibProperies(libname, ResModule, std::move(doc), readOnly) {
  const IPlateObject3DParamPtr params = SelectedParams();
  if (!params) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  m_assortmentType = params->GetAssortmentType();
}

PlateStructLibProperties::~PlateStructLibProperties() = default;

IUserObject3DPtr PlateStructLibProperties::SelectedPlate() const {
  return PlateStructEditor::GetPlateStructObj(IModelObjectPtr(GetSelectedObject()));
}

IPlateObject3DParamPtr PlateStructLibProperties::SelectedParams() const {
  const IUserObject3DPtr object = SelectedPlate();
  return object ? IPlateObject3DParamPtr(object->GetParameterObject()) : nullptr;
}

std::wstring PlateStructLibProperties::GetGroupName() { return LoadStr(IDS_GROUP_PLATE); }

int PlateStructLibProperties::GetPropertyID(int index) {
  const IPlateObject3DParamPtr params = SelectedParams();
  const IUserSketchParamPtr sketch = params ? params->GetSketchParam() : nullptr;
  if (!sketch)
    return 0;
  return SheetRowId(kRows, index, [&](int) { return !sketch->IsSketchSpecified(); });
}

bool PlateStructLibProperties::GetProperty(int index, IPropertyParamPtr param) {
  if (!param)
    return false;
  const int id = GetPropertyID(index);
  DescribeSheetRow(kRows, id, param);
  if (kObjectRows.Describe(param, GetDocument()))
    return true;
  switch (id) {
    case ID_PROP_PLATE_SORTAMENT_TYPE: param->SetListItems({LoadStr(kTarsaChoiceText)}); break;
    case ID_PROP_PLATE_SORTAMENT: param->SetChoiceButton(true); break;
    case ID_PROP_PLATE_THICKNESS:
    case ID_PROP_PLATE_LENGTH:
    case ID_PROP_PLATE_WIDTH: param->SetLimits(0.0, kLargestSize); break;
    case ID_PROP_PLATE_POS_POINT: param->SetImageListKey(L"Ferrolan_POSITION_POINT"); break;
    case ID_PROP_PLATE_BUILD_DIRECTION: param->SetImageListKey(L"Ferrolan_VECTOR_DIRECTION"); break;
    case ID_PROP_PLATE_ANGLE: param->SetLimits(-360.0, 360.0); break;
    default: break;
  }
  return id != 0;
}

int PlateStructLibProperties::GetSpecialPointResID(const IPlateObject3DParamPtr& params) {
  return PositionPointResID(params ? params->GetSpecificPointsParam() : nullptr);
}

SpecificPointType PlateStructLibProperties::GetSpecialPointTypeByResID(int id) { return PositionPointOfResID(id); }

bool PlateStructLibProperties::UpdateProperty(IPropertyParamPtr param) {
  if (!param)
    return false;
  param->SetResModule(GetFerrolanResModule());
  const IPlateObject3DParamPtr params = SelectedParams();
  if (!params)
    return param->GetId() != 0;
  if (kObjectRows.Update(param, {IModelObjectPtr(SelectedPlate()), IShapeObjectParamPtr(params),
                                  params->GetSpcSynchronizeParam()},
                         GetDocument()))
    return true;
  switch (param->GetId()) {
    case ID_PROP_PLATE_SORTAMENT_TYPE:
      param->SetValue(LoadStr(m_assortmentType == at_Tarsa ? kTarsaChoiceText : kDefaultMaterialText));
      break;
    case ID_PROP_PLATE_SORTAMENT:
      if (params->GetAssortmentType() == at_Quorrel)
        param->SetValue(params->GetQuorrelParam()->GetSortamentName());
      else if (params->GetAssortmentType() == at_Tarsa)
        param->SetValue(params->GetTarsaParam()->GetDesignation());
      else
        param->SetValue(LoadStr(kDefaultMaterialText));
      break;
    case ID_PROP_PLATE_THICKNESS: param->SetValue(params->GetThickness()); break;
    case ID_PROP_PLATE_LENGTH: param->SetValue(params->GetLength()); break;
    case ID_PROP_PLATE_WIDTH: param->SetValue(params->GetWidth()); break;
    case ID_PROP_PLATE_POS_POINT:
      param->SetEditable(!params->GetIsWeightCentre());
      param->SetValue(std::int32_t(params->GetIsWeightCentre() ? IDS_POSITION_POINT_5 : GetSpecialPointResID(params)));
      break;
    case ID_PROP_IS_WEIGHT_CENTRE: param->SetValue(params->GetIsWeightCentre()); break;
    case ID_PROP_PLATE_SYMMETRY: param->SetValue(params->GetThickDir() == spbd_both); break;
    case ID_PROP_PLATE_BUILD_DIRECTION:
      switch (params->GetThickDir()) {
        case spbd_direct: param->SetEditable(true), param->SetValue(std::int32_t(kDirectText)); break;
        case spbd_back: param->SetEditable(true), param->SetValue(std::int32_t(kBackText)); break;
        case spbd_both: param->SetEditable(false); break;
        default: break;
      }
      break;
    case ID_PROP_PLATE_ANGLE: param->SetValue(params->GetAngle()); break;
    default: break;
  }
  return param->GetId() != 0;
}

// ---- changing the plate

int PlateStructLibProperties::ApplyProperty(IPropertyParamPtr param) {
  const IUserObject3DPtr object = SelectedPlate();
  const std::shared_ptr<ShapeMng> mng =
      object && param ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  if (!mng)
    return 1;
  PlateStructEditor editor(mng, true);
  const IPlateObject3DParamPtr params(editor.AddObject(IModelObjectPtr(object)));
  if (params && ApplyToEditor(editor, params, param) && !editor.CreateObject())
    editor.ReportBuildErrors();
  editor.StopEditing();
  return 1;
}

bool PlateStructLibProperties::ApplyToEditor(PlateStructEditor& editor, const IPlateObject3DParamPtr& params,
                                             const IPropertyParamPtr& param) {
  const zkapi::PropertyValue value = param->GetValue();
  const auto text = [&] { return ZelkorAppl::GetSafeStringValueFromPropertyValue(value); };
  const auto number = [&] { return ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value); };
  const auto flag = [&] { return ZelkorAppl::GetSafeBoolValueFromPropertyValue(value); };
  if (const std::optional<bool> rebuild = kObjectRows.Apply(
          param, editor, {IModelObjectPtr(SelectedPlate()), IShapeObjectParamPtr(params), params->GetSpcSynchronizeParam()},
          GetDocument()))
    return *rebuild;
  switch (param->GetId()) {
    case ID_PROP_PLATE_SORTAMENT_TYPE:
      m_assortmentType =
          ZelkorAppl::CompareNoCase(text(), LoadStr(kTarsaChoiceText)) == 0 ? at_Tarsa : at_Unknown;
      return false;
    case ID_PROP_PLATE_SORTAMENT:
      ApplyParamsFromCache(params);
      if (m_assortmentType == at_Tarsa && params->GetAssortmentType() == at_Tarsa) {
        // The sheet's thickness comes with it.
        editor.ApplyTarsaParamToAllPlates();
        editor.SetDisplayBodyName(params->GetTarsaParam()->GetDesignation());
      }
      else if (m_assortmentType == at_Quorrel && params->GetQuorrelParam())
        editor.SetMaterialName(params->GetQuorrelParam()->GetSortamentName());
      return true;
    case ID_PROP_PLATE_THICKNESS:
      editor.SetThickness(number());
      m_assortmentType = params->GetAssortmentType();
      return true;
    case ID_PROP_PLATE_LENGTH: params->SetLength(number()); return true;
    case ID_PROP_PLATE_WIDTH: params->SetWidth(number()); return true;
    case ID_PROP_PLATE_POS_POINT: {
      const SpecificPointType point = GetSpecialPointTypeByResID(ZelkorAppl::GetSafeIntValueFromPropertyValue(value));
      if (const ISpecificPoints3DParamPtr specific = params->GetSpecificPointsParam(); specific && point != sp_Unknown)
        specific->SetPositioningPoint(point);
      return true;
    }
    case ID_PROP_IS_WEIGHT_CENTRE:
      params->SetIsWeightCentre(flag());
      if (const ISpecificPoints3DParamPtr specific = params->GetSpecificPointsParam())
        specific->SetPositioningPoint(flag() ? sp_WeightCentre : sp_Fifth);
      return true;
    case ID_PROP_PLATE_SYMMETRY: params->SetThickDir(flag() ? spbd_both : spbd_direct); return true;
    case ID_PROP_PLATE_BUILD_DIRECTION: {
      const std::int32_t choice = ZelkorAppl::GetSafeIntValueFromPropertyValue(value);
      if (choice == kDirectText)
        params->SetThickDir(spbd_direct);
      else if (choice == kBackText)
        params->SetThickDir(spbd_back);
      return true;
    }
    case ID_PROP_PLATE_ANGLE: params->SetAngle(number()); return true;
    default: return false;
  }
}

// ---- choosing a sheet of the catalogue

bool PlateStructLibProperties::OnChoiceProperty(IPropertyParamPtr param) {
  const IUserObject3DPtr object = SelectedPlate();
  const std::shared_ptr<ShapeMng> mng =
      object && param ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  if (!mng || param->GetId() != ID_PROP_PLATE_SORTAMENT)
    return false;
  PlateStructEditor editor(mng, true);
  const IPlateObject3DParamPtr params(editor.AddObject(IModelObjectPtr(object)));
  const IShapeTarsaParamPtr tarsa = params ? params->GetTarsaParam() : nullptr;
  bool chosen = false;
  if (tarsa && m_assortmentType == at_Tarsa) {
    const std::vector<std::uint8_t> undo = tarsa->GetPackedParams();
    std::wstring location = tarsa->GetLocation();
    if (location.empty())
      location = MatRefbookFunc::GetRavelinSheetLocation();
    if (!MatRefbookFunc::GetMaterialFromDialog(mng->GetLibName(), GetResModule(), tarsa, location, lists)) {
      tarsa->SetPackedParams(undo);
    } else if (!PlateStructEditor::IsGoodSortament(tarsa)) {
      tarsa->SetPackedParams(undo);
      ZelkorAppl::Error(LoadStr(kNotSheetText));
    } else {
      params->SetAssortmentType(at_Tarsa);
      SaveParamsToCache(params);
      chosen = true;
    }
  }
  editor.StopEditing();  // no rebuild here: applying the section takes the cached one
  return chosen;
}

void PlateStructLibProperties::SaveParamsToCache(const IPlateObject3DParamPtr& params) {
  if (!SelectedPlate())
    return;
  m_cache.Store(m_assortmentType == at_Quorrel ? params->GetQuorrelParam()->GetPackedParams()
                                               : params->GetTarsaParam()->GetPackedParams());
}

// Only a section this sheet chose is taken from the cache: the profile
// sheet keeps its sections under the same key, and a section cached before
// is not this plate's choice. A cached thickness counts only when one above
// zero is stored (nothing else writes it; without it the plate keeps its
// own).
void PlateStructLibProperties::ApplyParamsFromCache(const IPlateObject3DParamPtr& params) {
  const std::optional<std::vector<std::uint8_t>> section = m_cache.Section();
  if (!section)
    return;
  const std::vector<std::uint8_t>& buffer = *section;
  if (m_assortmentType == at_Tarsa && params->GetTarsaParam()) {
    params->SetAssortmentType(at_Tarsa);
    params->GetTarsaParam()->SetPackedParams(buffer);
  } else if (m_assortmentType == at_Quorrel && params->GetQuorrelParam()) {
    params->SetAssortmentType(at_Quorrel);
    params->GetQuorrelParam()->SetPackedParams(buffer);
    if (const std::optional<double> thick = m_cache.Thickness())
      params->SetThickness(*thick);
  }
}

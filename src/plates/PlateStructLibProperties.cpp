/*
 * Fills the property sheet of a selected plate and carries edits back to it. A static table lists
 * the rows, DescribeRow gives them limits and choices, ShowRow reads the plate's values into them,
 * and ApplyRow writes a changed value through the editor or straight to the params. Choosing a
 * catalogue sheet takes two steps: ChooseRow runs the dialog and caches the accepted section, and
 * ApplyRow for the section row takes it from the cache and applies it. The code keeps its own
 * section source, m_assortmentType, beside the plate's, and the two can differ between picking a
 * source and applying a section.
 */
#include "plates/PlateStructLibProperties.h"

#include <iterator>

#include "core/ObjectKinds.h"
#include "core/SheetRows.h"
#include "core/ed_Ferrolan.h"
#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "gemkern/ModelExtent.h"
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
// Sizes within the model extent: a plate beyond it cannot be built.
constexpr double kLargestSize = Math::modelExtent;

// Marks the rows for outline and position; IsShown holds the condition, a plate whose sketch is
// not specified.
constexpr int kHiddenWithSketch = 1;

// A new row also needs its cases in DescribeRow, ShowRow and ApplyRow: their default branches
// ignore an unknown id silently, and ApplyRow then returns false.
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

// These five rows have no case in the switches below; their ids are handed to ObjectSheet instead.
// They are passed by position, so keep the order.
constexpr ObjectSheetRows kObjectRows({ID_PROP_PLATE_NAME, ID_PROP_PLATE_USE_MATERIAL, ID_PROP_PLATE_MATERIAL_NAME,
                                       ID_PROP_PLATE_CREATE_SPC_OBJ, ID_PROP_PLATE_SPC_SECTION});

}  // namespace

PlateStructLibProperties::PlateStructLibProperties(const std::wstring& libname, void* ResModule,
                                                   IZelkorDocument3DPtr doc, bool readOnly)
    : ObjectSheet(libname, ResModule, std::move(doc), readOnly, kRows, kObjectRows, at_Unknown) {
  const IPlateObject3DParamPtr params = SelectedParams();
  if (!params) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  // Start from the plate's own source, so that the type row and ChooseRow agree with the plate
  // before the user picks anything.
  m_assortmentType = params->GetAssortmentType();
}

PlateStructLibProperties::~PlateStructLibProperties() = default;

IUserObject3DPtr PlateStructLibProperties::SelectedObject() const {
  return PlateStructEditor::GetPlateStructObj(IModelObjectPtr(GetSelectedObject()));
}

std::wstring PlateStructLibProperties::GetGroupName() { return LoadStr(IDS_GROUP_PLATE); }

// The argument is ignored because there is only one condition. Missing params or a missing sketch
// param count as not shown.
bool PlateStructLibProperties::IsShown(int) const {
  const IPlateObject3DParamPtr params = SelectedParams();
  const IUserSketchParamPtr sketch = params ? params->GetSketchParam() : nullptr;
  return sketch && !sketch->IsSketchSpecified();
}

void PlateStructLibProperties::DescribeRow(int id, const IPropertyParamPtr& param) {
  switch (id) {
    // The catalogue is the only source offered for picking, though ShowRow can also display the
    // default material text here.
    case ID_PROP_PLATE_SORTAMENT_TYPE: param->SetListItems({LoadStr(kTarsaChoiceText)}); break;
    case ID_PROP_PLATE_SORTAMENT: param->SetChoiceButton(true); break;
    case ID_PROP_PLATE_THICKNESS: param->SetLimits(PlateStructEditor::kLeastThickness, kLargestSize); break;
    case ID_PROP_PLATE_LENGTH:
    case ID_PROP_PLATE_WIDTH: param->SetLimits(PlateStructEditor::kLeastSize, kLargestSize); break;
    case ID_PROP_PLATE_POS_POINT: DescribePositionPointRow(param); break;
    case ID_PROP_PLATE_BUILD_DIRECTION: DescribeDirectionRow(param); break;
    case ID_PROP_PLATE_ANGLE: param->SetLimits(-360.0, 360.0); break;
    default: break;
  }
}

int PlateStructLibProperties::GetSpecialPointResID(const IPlateObject3DParamPtr& params) {
  return PositionPointResID(params ? params->GetSpecificPointsParam() : nullptr);
}

SpecificPointType PlateStructLibProperties::GetSpecialPointTypeByResID(int id) { return PositionPointOfResID(id); }

void PlateStructLibProperties::ShowRow(const IPlateObject3DParamPtr& params, const IPropertyParamPtr& param) {
  switch (param->GetId()) {
    case ID_PROP_PLATE_SORTAMENT_TYPE:
      // Shows the sheet's pending choice, while the section row below reads the plate itself.
      // After the catalogue is picked for a plate of unknown source, this row names the catalogue
      // and the section row still shows the default material text.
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
      // With the weight centre in use the point cannot be chosen, so the row is locked and
      // displays point 5, the one ApplyRow sets when the weight centre is switched off.
      param->SetEditable(!params->GetIsWeightCentre());
      param->SetValue(std::int32_t(params->GetIsWeightCentre() ? IDS_POSITION_POINT_5 : GetSpecialPointResID(params)));
      break;
    case ID_PROP_IS_WEIGHT_CENTRE: param->SetValue(params->GetIsWeightCentre()); break;
    case ID_PROP_PLATE_SYMMETRY: param->SetValue(params->GetThickDir() == spbd_both); break;
    case ID_PROP_PLATE_BUILD_DIRECTION:
      // A symmetric plate has no side to choose, so the row is locked and gets no new value. The
      // other two cases must unlock it again, or it would stay locked after symmetry is switched
      // off.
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
}

// ---- changing the plate

bool PlateStructLibProperties::ApplyRow(PlateStructEditor& editor, const IPlateObject3DParamPtr& params,
                                        const IPropertyParamPtr& param) {
  // The value is read once; each lambda converts it only in the case that needs that type.
  const zkapi::PropertyValue value = param->GetValue();
  const auto text = [&] { return ZelkorAppl::GetSafeStringValueFromPropertyValue(value); };
  const auto number = [&] { return ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value); };
  const auto flag = [&] { return ZelkorAppl::GetSafeBoolValueFromPropertyValue(value); };
  switch (param->GetId()) {
    case ID_PROP_PLATE_SORTAMENT_TYPE:
      m_assortmentType =
          ZelkorAppl::CompareNoCase(text(), LoadStr(kTarsaChoiceText)) == 0 ? at_Tarsa : at_Unknown;
      // Only the sheet's pending choice has changed and the plate is untouched, hence false.
      return false;
    case ID_PROP_PLATE_SORTAMENT:
      // The cached section must be taken first, because the tests below read the source and
      // section from the plate's params.
      TakeCachedSection(params);
      if (m_assortmentType == at_Tarsa && params->GetAssortmentType() == at_Tarsa) {
        // The sheet's thickness comes with it.
        editor.ApplyTarsaParamToAllPlates();
        TakeSheetDesignation(editor, params);
      }
      else if (m_assortmentType == at_Quorrel && params->GetQuorrelParam())
        editor.SetMaterialName(params->GetQuorrelParam()->GetSortamentName());
      return true;
    case ID_PROP_PLATE_THICKNESS:
      editor.SetThickness(number());
      // Typing a thickness makes a plate that is not imported lose its section, so the source is
      // read again. Typing 12 over a catalogue sheet leaves the source unknown, and the type row
      // then shows the default material text.
      m_assortmentType = params->GetAssortmentType();
      return true;
    // Length and width are written to this plate's params only, whereas the editor's setters of
    // the same names act on every plate.
    case ID_PROP_PLATE_LENGTH: params->SetLength(number()); return true;
    case ID_PROP_PLATE_WIDTH: params->SetWidth(number()); return true;
    case ID_PROP_PLATE_POS_POINT: {
      const SpecificPointType point = GetSpecialPointTypeByResID(ZelkorAppl::GetSafeIntValueFromPropertyValue(value));
      // An unknown point is not stored, so the plate keeps its present one; the method still
      // returns true.
      if (const ISpecificPoints3DParamPtr specific = params->GetSpecificPointsParam(); specific && point != sp_Unknown)
        specific->SetPositioningPoint(point);
      return true;
    }
    case ID_PROP_IS_WEIGHT_CENTRE:
      params->SetIsWeightCentre(flag());
      // The flag and the positioning point are kept in step: switching on sets the weight centre
      // point, switching off always gives the fifth point, not the one used before.
      if (const ISpecificPoints3DParamPtr specific = params->GetSpecificPointsParam())
        specific->SetPositioningPoint(flag() ? sp_WeightCentre : sp_Fifth);
      return true;
    // Switching symmetry off gives the direct side and does not recall an earlier one: back, then
    // symmetric, then off ends as direct.
    case ID_PROP_PLATE_SYMMETRY: params->SetThickDir(flag() ? spbd_both : spbd_direct); return true;
    case ID_PROP_PLATE_BUILD_DIRECTION: {
      const std::int32_t choice = ZelkorAppl::GetSafeIntValueFromPropertyValue(value);
      // A choice that is neither text id leaves the direction unchanged.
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

bool PlateStructLibProperties::ChooseRow(PlateStructEditor&, const IPlateObject3DParamPtr& params,
                                         const IPropertyParamPtr& param) {
  const IShapeTarsaParamPtr tarsa = params->GetTarsaParam();
  if (param->GetId() != ID_PROP_PLATE_SORTAMENT || !tarsa || m_assortmentType != at_Tarsa)
    return false;
  // The dialog is given the plate's live section param, so its packed bytes are copied beforehand;
  // both ways of giving up below put them back.
  const std::vector<std::uint8_t> undo = tarsa->GetPackedParams();
  std::wstring location = tarsa->GetLocation();
  // A section that has no location yet opens the dialog at the default sheet location.
  if (location.empty())
    location = MatRefbookFunc::GetRavelinSheetLocation();
  if (!MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location, lists)) {
    tarsa->SetPackedParams(undo);
    return false;
  }
  // The catalogue also lets the user pick sections that are not sheets; only type codes "RECP" and
  // "RECPS" pass. Others are undone and the user is told.
  if (!PlateStructEditor::IsGoodSortament(tarsa)) {
    tarsa->SetPackedParams(undo);
    ZelkorAppl::Error(LoadStr(kNotSheetText));
    return false;
  }
  // The source changes only once both checks have passed, so a cancelled or refused choice leaves
  // it alone. It is set before caching, so that the params handed to the cache already carry the
  // catalogue as source.
  params->SetAssortmentType(at_Tarsa);
  CacheSheetSection(params);
  return true;
}

// A cached thickness counts only when one above zero is stored (nothing
// else writes it; without it the plate keeps its own).
void PlateStructLibProperties::TakeCachedSection(const IPlateObject3DParamPtr& params) {
  // For a catalogue sheet the work ends here: its thickness is set later by
  // ApplyTarsaParamToAllPlates, from the section itself.
  if (!TakeSheetSection(params) || m_assortmentType != at_Quorrel)
    return;
  if (const std::optional<double> thick = m_cache.Thickness())
    params->SetThickness(*thick);
}

/*
 * Shows, edits and replaces the section, position and length of a selected metal profile through
 * the rows of a property sheet. The constructor takes the section type and edit command from the
 * selected profile; the rows are then described, filled by ShowRow and written back by ApplyRow. A
 * new section takes a longer path: ChooseRow opens a library or catalogue dialog, the editor
 * builds the section, and its packed parameters go into m_cache, from which ApplyRow later copies
 * them into the profile. m_assortmentType, the type picked in the sheet, steers both halves and
 * may differ from the profile's own type until a section is applied.
 */
#include "profiles/MetalStructLibProperties.h"

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "core/SheetRows.h"
#include "core/ed_Ferrolan.h"
#include "gemkern/ModelExtent.h"
#include "import/ImportSteel.h"
#include "mardune/FragmentLibrary.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/debug.h"
#include "profiles/MetalStructEditor.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kTarsaChoiceText = 30363;
constexpr int kSectionRefusedText = 30609;
constexpr int kLengthDirectionText = 30464;  // 30464 one way, 30465 the other
constexpr int kUserSectionLibraryMode = 4;

// Tells which rows depend on how the profile is built; IsShown turns the value into a yes or no
// for the selected profile.
enum Shown { Always, NotPointAndVector, OnlyPointAndVector };

// The two offset rows and the two vector rows exclude each other: a point-and-vector profile shows
// length and direction where other profiles show offsets X and Y.
constexpr SheetRow kRows[] = {
    {ID_PROP_PROFILE_PARAMS_GROUP, zkPropertyGroup},
    {ID_PROP_SORTAMENT_TYPE, zkPropertyListString},
    {ID_PROP_PROFILE, zkPropertyExternalStringEdit},
    {ID_PROP_POS_POINT, zkPropertyFontImageList},
    {ID_PROP_IS_WEIGHT_CENTRE, zkPropertyListCheck},
    {ID_PROP_ANGLE, zkPropertyEditDouble},
    {ID_PROP_OFFSET_X, zkPropertyEditDouble, NotPointAndVector},
    {ID_PROP_OFFSET_Y, zkPropertyEditDouble, NotPointAndVector},
    {ID_PROP_VECTOR_LENGTH, zkPropertyEditDouble, OnlyPointAndVector},
    {ID_PROP_VECTOR_DIRECTION, zkPropertyFontImageList, OnlyPointAndVector},
    {ID_PROP_MIRROR, zkPropertyListCheck},
    {ID_PROP_PROFILE_NAME, zkPropertyEdit},
    {ID_PROP_PROFILE_USE_MATERIAL, zkPropertyListCheck},
    {ID_PROP_PROFILE_MATERIAL_NAME, zkPropertyEdit},
    {ID_PROP_PROFILE_CREATE_SPC_OBJ, zkPropertyListCheck},
    {ID_PROP_PROFILE_SPC_SECTION, zkPropertyListString},
};

// These five rows are handed to ObjectSheet. DescribeRow, ShowRow and ApplyRow below have no case
// for them, so a row added here needs none there either.
constexpr ObjectSheetRows kObjectRows({ID_PROP_PROFILE_NAME, ID_PROP_PROFILE_USE_MATERIAL, ID_PROP_PROFILE_MATERIAL_NAME,
                                       ID_PROP_PROFILE_CREATE_SPC_OBJ, ID_PROP_PROFILE_SPC_SECTION});

}  // namespace

MetalStructLibProperties::MetalStructLibProperties(const std::wstring& libname, void* ResModule,
                                                   IZelkorDocument3DPtr doc, bool readOnly)
    : ObjectSheet(libname, ResModule, std::move(doc), readOnly, kRows, kObjectRows, at_Tarsa) {
  const IMetalStructObject3DParamPtr params = SelectedParams();
  if (!params) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  // The sheet starts from the profile's own type, which may be neither at_Tarsa nor at_User, for
  // example for an imported section. The choosing and caching code below handles only those two.
  m_assortmentType = params->GetAssortmentType();
  // EditCommandOf answers 0 for an unknown building type; m_editCommand then keeps the value it
  // already had.
  if (const int command = MetalStructEditor::EditCommandOf(params->GetBuildingType()))
    m_editCommand = command;
}

MetalStructLibProperties::~MetalStructLibProperties() = default;

// The selection may arrive as a user object or as another model object, so both casts are tried.
// GetMetalStructObj then filters out whatever is not a profile, and the result is empty for it.
IUserObject3DPtr MetalStructLibProperties::SelectedObject() const {
  const IZelkorAPIObjectPtr selected = GetSelectedObject();
  if (const IUserObject3DPtr object{selected})
    return MetalStructEditor::GetMetalStructObj(IModelObjectPtr(object));
  const IModelObjectPtr model(selected);
  return model ? MetalStructEditor::GetMetalStructObj(model) : nullptr;
}

bool MetalStructLibProperties::IsShown(int when) const {
  const IMetalStructObject3DParamPtr params = SelectedParams();
  // Without a selected profile this is false, so the offset rows count as shown and the vector
  // rows as hidden.
  const bool pointAndVector = params && params->GetBuildingType() == msb_PointAndVector;
  return (when == OnlyPointAndVector) == pointAndVector;
}

std::wstring MetalStructLibProperties::GetGroupName() {
  switch (m_editCommand) {
    case EDIT_CMD_METALSTRUCT_BY_POINTS:
      return LoadStr(IDS_GROUP_PROFILE_BY_POINTS);
    case EDIT_CMD_METALSTRUCT_BY_POINT_AND_VECTOR:
      return LoadStr(IDS_GROUP_PROFILE_BY_VECTOR);
    case EDIT_CMD_METALSTRUCT_BY_CURVE:
      return LoadStr(IDS_GROUP_PROFILE_BY_CURVES);
    default:
      return {};
  }
}

void MetalStructLibProperties::DescribeRow(int id, const IPropertyParamPtr& param) {
  switch (id) {
    case ID_PROP_SORTAMENT_TYPE:
      // ShowRow and ApplyRow use these same two texts, and ApplyRow recognises the choice by
      // comparing text. A change of either string resource here must be made in all three places.
      param->SetListItems({LoadStr(kTarsaChoiceText), LoadStr(IDP_SORTAMENT_USER_BTN)});
      break;
    case ID_PROP_PROFILE:
      param->SetChoiceButton(true);
      break;
    case ID_PROP_POS_POINT:
      DescribePositionPointRow(param);
      break;
    case ID_PROP_VECTOR_DIRECTION:
      DescribeDirectionRow(param);
      break;
    case ID_PROP_ANGLE:
      param->SetLimits(-360.0, 360.0);
      break;
    case ID_PROP_VECTOR_LENGTH:
      // The row's lower limit is 0.1, while ApplyRow itself refuses only lengths that are not
      // above zero.
      param->SetLimits(0.1, Math::modelExtent);
      break;
    default:
      break;
  }
}

int MetalStructLibProperties::GetSpecialPointResID(const IMetalStructObject3DParamPtr& params) {
  return PositionPointResID(params ? params->GetSpecificPointsParam() : nullptr);
}

SpecificPointType MetalStructLibProperties::GetSpecialPointTypeByResID(int id) { return PositionPointOfResID(id); }

void MetalStructLibProperties::ShowRow(const IMetalStructObject3DParamPtr& params, const IPropertyParamPtr& param) {
  switch (param->GetId()) {
    case ID_PROP_SORTAMENT_TYPE:
      // Shows the type picked in the sheet, not the profile's. Anything other than at_Tarsa, an
      // imported section included, appears as the user section text.
      param->SetValue(LoadStr(m_assortmentType == at_Tarsa ? kTarsaChoiceText : IDP_SORTAMENT_USER_BTN));
      break;
    case ID_PROP_PROFILE:
      // Goes by the profile's own type, unlike the row above: after the user switches the type,
      // this row still names the section the profile really has. A section that is neither
      // catalogue, user nor imported gives an empty text.
      if (params->GetAssortmentType() == at_Tarsa)
        param->SetValue(MetalStructEditor::ExtractOperatonName(IAPIObjectPtr(params->GetTarsaParam())));
      else if (params->GetAssortmentType() == at_User)
        param->SetValue(params->GetUserSectionParam()->GetName());
      else if (const IImportAssortmentParamPtr import = params->GetImportParam())
        param->SetValue(import_xml::ImportedDesignation(import->GetImportRecord()));
      else
        param->SetValue(std::wstring());
      break;
    case ID_PROP_POS_POINT:
      // While the weight centre positions the profile, the point row is locked and shows point 5,
      // whatever point the profile holds.
      param->SetEditable(!params->GetIsWeightCentre());
      param->SetValue(std::int32_t(params->GetIsWeightCentre() ? IDS_POSITION_POINT_5 : GetSpecialPointResID(params)));
      break;
    case ID_PROP_IS_WEIGHT_CENTRE:
      param->SetValue(params->GetIsWeightCentre());
      break;
    case ID_PROP_ANGLE:
      param->SetValue(params->GetRotateAngle());
      break;
    case ID_PROP_OFFSET_X:
      param->SetValue(params->GetOffsetX());
      break;
    case ID_PROP_OFFSET_Y:
      param->SetValue(params->GetOffsetY());
      break;
    case ID_PROP_VECTOR_LENGTH:
      param->SetValue(params->GetLength());
      break;
    case ID_PROP_VECTOR_DIRECTION:
      // The direction flag is stored as an offset from the first image number: false gives 30464
      // and true gives 30465. ApplyRow reverses this.
      param->SetValue(std::int32_t(kLengthDirectionText + (params->GetLenDir() ? 1 : 0)));
      break;
    case ID_PROP_MIRROR:
      param->SetValue(params->GetMirror());
      break;
    default:
      break;
  }
}

// ---- changing the profile

bool MetalStructLibProperties::ApplyRow(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params,
                                        const IPropertyParamPtr& param) {
  const zkapi::PropertyValue value = param->GetValue();
  // The three readers convert the value only when a case calls them, so a row's value is read just
  // as the type that row needs.
  const auto text = [&] { return ZelkorAppl::GetSafeStringValueFromPropertyValue(value); };
  const auto number = [&] { return ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value); };
  const auto flag = [&] { return ZelkorAppl::GetSafeBoolValueFromPropertyValue(value); };
  const int id = param->GetId();
  // Only a change of the section row lets the profile be renamed. The weight centre and mirror
  // rows leave the flag as it was, and the other rows clear it.
  if (id != ID_PROP_IS_WEIGHT_CENTRE && id != ID_PROP_MIRROR)
    editor.SetChangeName(id == ID_PROP_PROFILE);
  switch (id) {
    case ID_PROP_SORTAMENT_TYPE:
      if (ZelkorAppl::CompareNoCase(text(), LoadStr(kTarsaChoiceText)) == 0)
        m_assortmentType = at_Tarsa;
      else if (ZelkorAppl::CompareNoCase(text(), LoadStr(IDP_SORTAMENT_USER_BTN)) == 0)
        m_assortmentType = at_User;
      // Only the sheet's choice changes here. The profile keeps its section and type until a
      // section of the new type is chosen and applied, hence the answer false; a text that matches
      // neither entry changes nothing.
      return false;
    case ID_PROP_PROFILE:
      // The cached section must be unpacked first, because NameAfterSection reads the name and
      // material from the parameters this call writes.
      ApplySketchParamsFromCache(params);
      NameAfterSection(editor, params);
      return true;
    case ID_PROP_POS_POINT: {
      const SpecificPointType point = GetSpecialPointTypeByResID(ZelkorAppl::GetSafeIntValueFromPropertyValue(value));
      const ISpecificPoints3DParamPtr specific = params->GetSpecificPointsParam();
      // An image number that stands for no point, or a profile without specific points, leaves the
      // position untouched.
      if (point == sp_Unknown || !specific)
        return false;
      specific->SetPositioningPoint(point);
      return true;
    }
    case ID_PROP_IS_WEIGHT_CENTRE:
      params->SetIsWeightCentre(flag());
      // The flag and the positioning point are kept in step. Turning the weight centre off sets
      // the fifth point; the point used before it was turned on is not remembered.
      if (const ISpecificPoints3DParamPtr specific = params->GetSpecificPointsParam())
        specific->SetPositioningPoint(flag() ? sp_WeightCentre : sp_Fifth);
      return true;
    case ID_PROP_ANGLE:
      params->SetRotateAngle(number());
      return true;
    case ID_PROP_OFFSET_X:
      params->SetOffsetX(number());
      return true;
    case ID_PROP_OFFSET_Y:
      params->SetOffsetY(number());
      return true;
    // The test is written as a negation so that a NaN, for which every comparison is false, is
    // refused too.
    case ID_PROP_VECTOR_LENGTH:
      // A length that is not positive is refused: the profile keeps its own.
      if (!(number() > 0.0))
        return false;
      params->SetLength(number());
      return true;
    case ID_PROP_VECTOR_DIRECTION:
      // Only 30465 means the other direction; 30464 and any other number give false.
      params->SetLenDir(ZelkorAppl::GetSafeIntValueFromPropertyValue(value) == kLengthDirectionText + 1);
      return true;
    case ID_PROP_MIRROR:
      params->SetMirror(flag());
      return true;
    default:
      return false;
  }
}

void MetalStructLibProperties::NameAfterSection(MetalStructEditor& editor,
                                                const IMetalStructObject3DParamPtr& params) {
  // A user section carries its own material and name, whereas a catalogue section gets both from
  // its designation. Only the object at index 0 is named here, and a type other than these two
  // changes nothing.
  if (m_assortmentType == at_User) {
    const IUserSectionParamPtr user = params->GetUserSectionParam();
    editor.SetMaterialName(user->GetMaterial());
    editor.GetObjectByIndex(0)->SetName(user->GetName());
  } else if (m_assortmentType == at_Tarsa) {
    const IShapeTarsaParamPtr tarsa = params->GetTarsaParam();
    editor.TakeSectionMaterial();
    editor.GetObjectByIndex(0)->SetName(MetalStructEditor::ExtractOperatonName(IAPIObjectPtr(tarsa)));
  }
}

// ---- choosing a section

bool MetalStructLibProperties::ChooseRow(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params,
                                         const IPropertyParamPtr& param) {
  param->SetResModule(GetFerrolanResModule());
  // Both parameter sets must exist before either chooser runs, since the choosers use them without
  // checking again.
  if (param->GetId() != ID_PROP_PROFILE || !params->GetTarsaParam() || !params->GetUserSectionParam())
    return false;
  if (m_assortmentType == at_User)
    return ChooseUserSection(editor, params);
  if (m_assortmentType == at_Tarsa)
    return ChooseCatalogueSection(editor, params);
  return false;
}

bool MetalStructLibProperties::ChooseUserSection(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params) {
  const FerrolanConfigPtr config = editor.GetWorkConfig();
  if (!config)
    return false;
  const IUserSectionParamPtr user = params->GetUserSectionParam();
  const auto [library, entry] = ZelkorAppl::SplitLibrarySetting(config->m_cfgZqfFile.GetFullFileName());
  std::wstring path;
  // Cancelling the library dialog or getting no path ends here, before anything has been written
  // to the profile.
  if (ZelkorAppl::ChooseFromLibrary(library, entry, kUserSectionLibraryMode, path) != zkChoiceFromLibraryDocument ||
      path.empty())
    return false;
  // Taken before the editor loads the file: on failure the editor puts back the section source but
  // not these packed parameters, so they are restored here.
  const std::vector<std::uint8_t> undo = user->GetPackedParams();
  // A section that did not load is refused: nothing is cached or changed.
  if (!editor.SetUserSectionFile(path)) {
    user->SetPackedParams(undo);
    ZelkorAppl::Error(editor.GetSketchError());
    return false;
  }
  editor.SetChangeName(true);
  editor.SetMaterialName(user->GetMaterial());
  // Cached only after the editor accepted the section, so ApplyRow can never pick up one that was
  // refused.
  SaveSketchParamsToCache(params);
  return true;
}

bool MetalStructLibProperties::ChooseCatalogueSection(MetalStructEditor& editor,
                                                      const IMetalStructObject3DParamPtr& params) {
  const IShapeTarsaParamPtr tarsa = params->GetTarsaParam();
  // The copy is made before the dialog, which is given the live parameters to fill in. Both a
  // cancelled dialog and a section the editor refuses return to it.
  const std::vector<std::uint8_t> undo = tarsa->GetPackedParams();
  // The dialog opens at the place of the profile's current section, or at the reference book's
  // default place when the profile has none.
  std::wstring location = tarsa->GetLocation();
  if (location.empty())
    location = MatRefbookFunc::GetRavelinProfileLocation();
  if (!MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location, profile)) {
    tarsa->SetPackedParams(undo);
    return false;
  }
  // The path is empty because the editor takes a catalogue section from the parameters the dialog
  // has just written.
  if (!editor.SetSketch(L"", at_Tarsa)) {
    tarsa->SetPackedParams(undo);
    ZelkorAppl::Error(LoadStr(kSectionRefusedText));
    return false;
  }
  editor.SetChangeName(true);
  editor.TakeSectionMaterial();
  SaveSketchParamsToCache(params);
  return true;
}

// Without a document nothing is cached. The bytes are stored without their section type, so
// m_assortmentType must be the same when they are applied as when they were saved.
void MetalStructLibProperties::SaveSketchParamsToCache(const IMetalStructObject3DParamPtr& params) {
  if (!GetDocument())
    return;
  std::vector<std::uint8_t> buffer;
  if (m_assortmentType == at_User)
    buffer = params->GetUserSectionParam()->GetPackedParams();
  else if (m_assortmentType == at_Tarsa)
    buffer = params->GetTarsaParam()->GetPackedParams();
  else
    MARDUNE_ASSERT_FALSE();
  m_cache.Store(buffer);
}

// Only a section this sheet chose is taken from the cache (another sheet's
// section, or one cached before, is not this profile's choice).
bool MetalStructLibProperties::ApplySketchParamsFromCache(const IMetalStructObject3DParamPtr& params) {
  // No cached section and an empty one are treated alike: the answer is false and the profile
  // keeps its section.
  const std::vector<std::uint8_t> buffer = m_cache.Section().value_or(std::vector<std::uint8_t>());
  if (buffer.empty())
    return false;
  if (m_assortmentType == at_User) {
    // The profile takes over the sheet's type together with the parameters; from here on the two
    // types agree and ShowRow names the new section.
    params->SetAssortmentType(at_User);
    params->GetUserSectionParam()->SetPackedParams(buffer);
  } else if (m_assortmentType == at_Tarsa) {
    params->SetAssortmentType(at_Tarsa);
    params->GetTarsaParam()->SetPackedParams(buffer);
  } else {
    MARDUNE_ASSERT_FALSE();
    return false;
  }
  return true;
}

#include "plates/SpecialBladingLibProperties.h"

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "mardune/ObjectProperties.h"
#include "mardune/debug.h"
#include "plates/SpecBladingDataLoader.h"
#include "plates/SpecBladingEditor.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr wchar_t kBladingTypeImages[] = L"Ferrolan_SPC_BLADING_TYPE";
constexpr double kIndentMinimum = 0.0;
constexpr double kIndentMaximum = 10.0;

bool IsTypesizeRow(int id) {
  return id >= ID_PROP_SPEC_BLADING_TYPOSIZES_8509 && id <= ID_PROP_SPEC_BLADING_TYPOSIZES_8240;
}

bool IsValueRow(int id) { return id >= ID_PROP_SPEC_BLADING_TYPOSIZES_8509 && id <= ID_PROP_SPEC_BLADING_INDENT; }

}  // namespace

SpecialBladingLibProperties::SpecialBladingLibProperties(const std::wstring& libname, void* ResModule,
                                                         IZelkorDocument3DPtr doc, bool readOnly)
    : BaseLibProperies(libname, ResModule, std::move(doc), readOnly) {}

SpecialBladingLibProperties::~SpecialBladingLibProperties() {
  // The host holds the sheet until it lets go of its last reference.
  if (!debug::IsSkipAsserts() && debug::CheckAssert(RefCount() == 0, "(!refCount)", __FILE__, __LINE__))
    debug::Assert("(!refCount)", __FILE__, __LINE__);
}

IUserObject3DPtr SpecialBladingLibProperties::SelectedBlading() const {
  return GetUserObjCheckGUID(SPECBLADING_GUID, IModelObjectPtr(GetSelectedObject()));
}

ISpecBladingOperationParamPtr SpecialBladingLibProperties::SelectedParams() const {
  const IUserObject3DPtr object = SelectedBlading();
  return object ? ISpecBladingOperationParamPtr(object->GetParameterObject()) : nullptr;
}

std::wstring SpecialBladingLibProperties::GetGroupName() { return LoadStr(IDS_SPEC_BLADING_OP_PREFIX); }

int SpecialBladingLibProperties::GetPropertyID(int index) {
  const ISpecBladingOperationParamPtr params = SelectedParams();
  if (!params)
    return 0;
  const SpcBladingProfile table = params->GetProfileType();
  const bool known = table >= bp_an8509 && table <= bp_ch8240;
  const bool beam = table == bp_dt8239 || table == bp_ch8240;
  switch (index) {
    case 0:
      return ID_PROP_SPEC_BLADING;
    case 1:
      return known ? ID_PROP_SPEC_BLADING + table : 0;
    case 2:
      return known ? ID_PROP_SPEC_BLADING_INDENT : 0;
    case 3:
      return !known ? 0 : table == bp_an8510 ? ID_PROP_SPEC_BLADING_POS : -1;
    case 4:
      return !known ? 0 : beam ? ID_PROP_SPEC_BLADING_TYPE : -1;
    default:
      return 0;
  }
}

bool SpecialBladingLibProperties::GetProperty(int index, IPropertyParamPtr param) {
  if (!param)
    return false;
  param->SetId(GetPropertyID(index));
  param->SetResModule(GetFerrolanResModule());
  param->SetEditable(true);
  const int id = param->GetId();
  if (id == ID_PROP_SPEC_BLADING) {
    param->SetControlType(zkPropertyGroup);
  } else if (id == ID_PROP_SPEC_BLADING_TYPE) {
    param->SetControlType(zkPropertyFontImageList);
    param->SetImageList(kBladingTypeImages, {IDS_BLADING_TYPE_ONE, IDS_BLADING_TYPE_TWO});
  } else if (id == ID_PROP_SPEC_BLADING_INDENT) {
    param->SetControlType(zkPropertyEditDouble);
    param->SetLimits(kIndentMinimum, kIndentMaximum);
  } else if (IsTypesizeRow(id) || id == ID_PROP_SPEC_BLADING_POS) {
    param->SetControlType(zkPropertyListString);
  }
  return id != 0;
}

bool SpecialBladingLibProperties::UpdateProperty(IPropertyParamPtr param) {
  if (!param)
    return false;
  const ISpecBladingOperationParamPtr params = SelectedParams();
  const int id = param->GetId();
  if (!params || !IsValueRow(id))
    return id != 0;
  param->SetResModule(GetFerrolanResModule());
  if (IsTypesizeRow(id)) {
    param->SetListItems(SpecBladingDataLoader::Instance().GetTyposizesNames(params->GetProfileType()));
    param->SetValue(params->GetTyposize());
  } else if (id == ID_PROP_SPEC_BLADING_POS) {
    param->SetListItems({LoadStr(IDB_ANGLE2_ALLOC1), LoadStr(IDB_ANGLE2_ALLOC3)});
    param->SetValue(LoadStr(params->GetAngle2Pos() ? IDB_ANGLE2_ALLOC1 : IDB_ANGLE2_ALLOC3));
  } else if (id == ID_PROP_SPEC_BLADING_TYPE) {
    param->SetValue(std::int32_t(params->GetBladingType() == bt_type1 ? IDS_BLADING_TYPE_ONE : IDS_BLADING_TYPE_TWO));
  } else if (id == ID_PROP_SPEC_BLADING_INDENT) {
    param->SetValue(params->GetIndent());
  }
  return true;
}

int SpecialBladingLibProperties::ApplyProperty(IPropertyParamPtr param) {
  const IUserObject3DPtr object = SelectedBlading();
  const int id = param ? param->GetId() : 0;
  const std::shared_ptr<ShapeMng> mng =
      object && IsValueRow(id) ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  if (!mng)
    return 1;
  SpecBladingEditor editor(mng, true);
  const ISpecBladingOperationParamPtr params(editor.AddObject(IModelObjectPtr(object)));
  if (!params)
    return 1;
  const zkapi::PropertyValue value = param->GetValue();
  if (IsTypesizeRow(id)) {
    editor.SetBladingSketchParam(params->GetProfileType(), ZelkorAppl::GetSafeStringValueFromPropertyValue(value));
  } else if (id == ID_PROP_SPEC_BLADING_POS) {
    params->SetAngle2Pos(ZelkorAppl::CompareNoCase(ZelkorAppl::GetSafeStringValueFromPropertyValue(value),
                                       LoadStr(IDB_ANGLE2_ALLOC1)) == 0);
  } else if (id == ID_PROP_SPEC_BLADING_TYPE) {
    params->SetBladingType(ZelkorAppl::GetSafeIntValueFromPropertyValue(value) == IDS_BLADING_TYPE_ONE ? bt_type1
                                                                                                     : bt_type2);
  } else if (id == ID_PROP_SPEC_BLADING_INDENT) {
    // Written as typed within the row's limits, without the command's
    // largest-indent test: the piece may reach past the body's straight end.
    params->SetIndent(ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value));
  }
  if (!editor.CreateObject())
    editor.ReportBuildErrors();
  editor.StopEditing();
  return 1;
}

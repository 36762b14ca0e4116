/*
 * Shows the selected insulation's parameters as rows of a property list and writes a changed row
 * back into the model. No editor is kept between calls: GetProperty, UpdateProperty and
 * ApplyProperty each open a fresh one on the selection through OpenSelected and drop it on return.
 * A row's id links the steps: Rows gives the ids in order, and ControlOf, FillChoices, Value and
 * Apply each switch on the id. A subclass supplies only its rows, its GUID and its editor. A new
 * row needs its id in Rows and a case in each switch whose default does not suit it.
 */
#include "insulation/InsulationLibProperties.h"

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "insulation/ed_Insulation.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"

namespace {

// An id without a case becomes a list of strings, so a row of another sort must be named here.
zkObjectPropertyControlTypeEnum ControlOf(int id) {
  switch (id) {
    case ID_PROP_INSULATION_PARAMS_GROUP: return zkPropertyGroup;
    case ID_PROP_INSULATION_THICKNESS: return zkPropertyEditDouble;
    case ID_PROP_SURFACE_INSULATION_SIMPLIFY:
    case ID_PROP_INSULATION_CREATE_SPC_OBJ: return zkPropertyListCheck;
    default: return zkPropertyListString;
  }
}

// The first insulation's type, material or knot.
enum class Name { type, material, knot };
// The text stays empty when the editor holds no insulation, because the getters then leave their
// argument alone.
std::wstring NameOf(Name name, InsulationEditor& editor) {
  std::wstring text;
  switch (name) {
    case Name::type: editor.GetInsulationType(text); break;
    case Name::material: editor.GetInsulationMaterial(text); break;
    case Name::knot: editor.GetInsulationKnot(text); break;
  }
  return text;
}

}  // namespace

InsulationLibProperties::~InsulationLibProperties() = default;

std::wstring InsulationLibProperties::GetGroupName() { return LoadStr(IDS_GROUP_INSULATION); }

// Gives 0 for an index outside the rows, and GetProperty turns that 0 into false. With the eight
// surface rows, index 7 is the last row and index 8 gives 0.
int InsulationLibProperties::GetPropertyID(int index) {
  const std::vector<int>& rows = Rows();
  return index >= 0 && static_cast<std::size_t>(index) < rows.size() ? rows[static_cast<std::size_t>(index)] : 0;
}

IUserObject3DPtr InsulationLibProperties::SelectedObject() const {
  return GetUserObjCheckGUID(Kind(), IModelObjectPtr(GetSelectedObject()));
}

// The selection is looked up anew on each call, and only an object with the kind's GUID counts.
// The caller owns the editor and must expect null, which also stands for an insulation the editor
// did not accept.
std::unique_ptr<InsulationEditor> InsulationLibProperties::OpenSelected() const {
  const IUserObject3DPtr object = SelectedObject();
  const auto mng = object ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  if (!mng) return nullptr;
  std::unique_ptr<InsulationEditor> editor = MakeEditor(mng);
  if (!editor->AddObject(IModelObjectPtr(object))) return nullptr;
  return editor;
}

void InsulationLibProperties::FillChoices(int id, InsulationEditor& editor, const IPropertyParamPtr& param) const {
  std::vector<std::wstring> items;
  auto* profile = dynamic_cast<ProfileInsulationEditor*>(&editor);
  std::wstring type, profileType;
  if (profile) profile->GetCurrentTypes(type, profileType);
  switch (id) {
    case ID_PROP_INSULATION_TYPES: editor.GetInsulationTypes(items); break;
    case ID_PROP_INSULATION_MATERIALS: editor.GetInsulationMaterials(NameOf(Name::type, editor), items); break;
    case ID_PROP_INSULATION_KNOTS: editor.GetInsulationKnots(NameOf(Name::type, editor), items); break;
    case ID_PROP_PROFILE_INSULATION_PROFTYPE:
      if (profile) profile->GetTypesNames(items);
      // The profile type is shown but cannot be changed: Apply has no case for this row.
      param->SetEditable(false);
      break;
    case ID_PROP_PROFILE_INSULATION_SCHEMA:
      if (profile) profile->GetProfileTypesNames(type, items);
      break;
    case ID_PROP_INSULATION_SPC_SECTION:
      for (const auto& section : SpecificationSections(GetDocument())) items.push_back(section.first);
      break;
    // Rows without a list leave here, before SetListItems could give them an empty one.
    default: return;
  }
  param->SetListItems(items);
}

bool InsulationLibProperties::GetProperty(int index, IPropertyParamPtr param) {
  if (!param) return false;
  const int id = GetPropertyID(index);
  param->SetId(id);
  param->SetResModule(GetFerrolanResModule());
  // Must come before FillChoices, which switches editing off again for the profile type row even
  // in a sheet that can be edited.
  param->SetEditable(!IsReadOnly());
  param->SetControlType(ControlOf(id));
  // The thicknesses the panel's field takes and every insulation is built with.
  if (id == ID_PROP_INSULATION_THICKNESS)
    param->SetLimits(mardune::kMinInsulationThick, mardune::kMaxInsulationThick);
  // An index past the last row has id 0 and opens no editor. Without a selected insulation the row
  // is still described, only without its choices.
  if (const std::unique_ptr<InsulationEditor> editor = id ? OpenSelected() : nullptr) FillChoices(id, *editor, param);
  return id != 0;
}

zkapi::PropertyValue InsulationLibProperties::Value(int id, InsulationEditor& editor) const {
  std::wstring type, profileType;
  if (auto* profile = dynamic_cast<ProfileInsulationEditor*>(&editor)) profile->GetCurrentTypes(type, profileType);
  switch (id) {
    case ID_PROP_INSULATION_TYPES: return NameOf(Name::type, editor);
    case ID_PROP_INSULATION_MATERIALS: return NameOf(Name::material, editor);
    case ID_PROP_INSULATION_KNOTS: return NameOf(Name::knot, editor);
    case ID_PROP_PROFILE_INSULATION_PROFTYPE: return type;
    case ID_PROP_PROFILE_INSULATION_SCHEMA: return profileType;
    case ID_PROP_INSULATION_THICKNESS: return editor.GetThick();
    case ID_PROP_SURFACE_INSULATION_SIMPLIFY: {
      auto* surface = dynamic_cast<SurfaceInsulationEditor*>(&editor);
      return surface && surface->GetSimplify();
    }
    case ID_PROP_INSULATION_CREATE_SPC_OBJ:
      // This switch is read from the body of the first object, not from the insulation's
      // parameters; without a body the value is empty.
      if (const IBodyPtr body = ZelkorAppl::GetBodyObj(editor.GetObjectByIndex(0)))
        return ZelkorAppl::GetBodyCreateSpcObject(body);
      return {};
    case ID_PROP_INSULATION_SPC_SECTION:
      // The insulation stores the section's number while the list shows names, so the name is
      // searched for. A number that is not among the sections gives an empty value.
      for (const auto& [name, section] : SpecificationSections(GetDocument()))
        if (section == editor.GetSectionNum()) return name;
      return {};
    default: return {};
  }
}

bool InsulationLibProperties::UpdateProperty(IPropertyParamPtr param) {
  const std::unique_ptr<InsulationEditor> editor = param ? OpenSelected() : nullptr;
  // Without an editor the answer depends on the row alone: true for a row with an id, its value
  // left untouched, and false for a null parameter or id 0.
  if (!editor || param->GetId() == 0) return param && param->GetId() != 0;
  param->SetResModule(GetFerrolanResModule());
  // The group row is only a heading and has no value to set.
  if (param->GetId() != ID_PROP_INSULATION_PARAMS_GROUP) param->SetValue(Value(param->GetId(), *editor));
  return true;
}

// The result decides whether ApplyProperty rebuilds: false means that nothing was written, as for
// an unknown section name or a schema that was refused.
bool InsulationLibProperties::Apply(int id, const zkapi::PropertyValue& value, InsulationEditor& editor) const {
  // Converted on demand, so only the rows that hold text read the value as text.
  const auto text = [&] { return ZelkorAppl::GetSafeStringValueFromPropertyValue(value); };
  auto* profile = dynamic_cast<ProfileInsulationEditor*>(&editor);
  switch (id) {
    case ID_PROP_INSULATION_TYPES: editor.SetInsulationType(text()); return true;
    case ID_PROP_INSULATION_MATERIALS: editor.SetInsulationMaterial(text()); return true;
    case ID_PROP_INSULATION_KNOTS: editor.SetInsulationKnot(text()); return true;
    case ID_PROP_PROFILE_INSULATION_SCHEMA: {
      // The same road as the command's: the schema is made for every
      // profile of the insulation, which is then rebuilt.
      std::wstring type, profileType;
      if (!profile) return false;
      profile->GetCurrentTypes(type, profileType);
      return profile->SetCurrentFileName_(type, {text()});
    }
    case ID_PROP_INSULATION_THICKNESS:
      editor.SetThick(ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value));
      return true;
    case ID_PROP_SURFACE_INSULATION_SIMPLIFY:
      if (auto* surface = dynamic_cast<SurfaceInsulationEditor*>(&editor))
        surface->SetSimplify(ZelkorAppl::GetSafeBoolValueFromPropertyValue(value));
      return true;
    case ID_PROP_INSULATION_CREATE_SPC_OBJ:
      editor.SetCreateSpcObj(ZelkorAppl::GetSafeBoolValueFromPropertyValue(value));
      editor.SetChangeName(false);
      return true;
    case ID_PROP_INSULATION_SPC_SECTION:
      for (const auto& [name, section] : SpecificationSections(GetDocument()))
        if (ZelkorAppl::CompareNoCase(name, text()) == 0) {
          editor.SetSpcSectionNumber(section);
          editor.SetChangeName(false);
          return true;
        }
      return false;
    default: return false;
  }
}

int InsulationLibProperties::ApplyProperty(IPropertyParamPtr param) {
  const std::unique_ptr<InsulationEditor> editor = param ? OpenSelected() : nullptr;
  if (!editor) return 1;
  // CreateObject runs only when Apply accepted the value, and the reasons are shown only when that
  // build fails.
  if (Apply(param->GetId(), param->GetValue(), *editor) && !editor->CreateObject())
    for (const std::wstring& reason : editor->GetBuildErrors()) ZelkorAppl::Error(reason);
  // Reached after a refused value and a failed build too, so an opened editor does not stay in
  // editing.
  editor->StopEditing();
  return 1;
}

// ---- the kinds

const std::vector<int>& SurfaceInsulationLibProperties::Rows() const {
  // Static because a reference to it is returned. The order here is the order of the rows, since
  // GetPropertyID indexes straight into it.
  static const std::vector<int> rows{ID_PROP_INSULATION_PARAMS_GROUP, ID_PROP_INSULATION_TYPES,
                                     ID_PROP_INSULATION_MATERIALS,    ID_PROP_INSULATION_KNOTS,
                                     ID_PROP_INSULATION_THICKNESS,    ID_PROP_SURFACE_INSULATION_SIMPLIFY,
                                     ID_PROP_INSULATION_CREATE_SPC_OBJ, ID_PROP_INSULATION_SPC_SECTION};
  return rows;
}
const wchar_t* SurfaceInsulationLibProperties::Kind() const { return SURFACEINSULATION_GUID; }
std::unique_ptr<InsulationEditor> SurfaceInsulationLibProperties::MakeEditor(const std::shared_ptr<ShapeMng>& mng) const {
  // The second argument opens the editor for an existing insulation rather than for a new one.
  return std::make_unique<SurfaceInsulationEditor>(mng, true);
}

const std::vector<int>& BodyInsulationLibProperties::Rows() const {
  // The surface rows without the simplify switch, which only a surface insulation has.
  static const std::vector<int> rows{ID_PROP_INSULATION_PARAMS_GROUP, ID_PROP_INSULATION_TYPES,
                                     ID_PROP_INSULATION_MATERIALS,    ID_PROP_INSULATION_KNOTS,
                                     ID_PROP_INSULATION_THICKNESS,    ID_PROP_INSULATION_CREATE_SPC_OBJ,
                                     ID_PROP_INSULATION_SPC_SECTION};
  return rows;
}
const wchar_t* BodyInsulationLibProperties::Kind() const { return BODYINSULATION_GUID; }
std::unique_ptr<InsulationEditor> BodyInsulationLibProperties::MakeEditor(const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<BodyInsulationEditor>(mng, true);
}

const std::vector<int>& ProfileInsulationLibProperties::Rows() const {
  // There is no knot row: a profile insulation takes its knot from the chosen schema, and an edit
  // here would be lost at the next change of thickness.
  static const std::vector<int> rows{ID_PROP_INSULATION_PARAMS_GROUP, ID_PROP_INSULATION_TYPES,
                                     ID_PROP_INSULATION_MATERIALS,    ID_PROP_PROFILE_INSULATION_PROFTYPE,
                                     ID_PROP_PROFILE_INSULATION_SCHEMA, ID_PROP_INSULATION_THICKNESS,
                                     ID_PROP_INSULATION_CREATE_SPC_OBJ, ID_PROP_INSULATION_SPC_SECTION};
  return rows;
}
const wchar_t* ProfileInsulationLibProperties::Kind() const { return PROFILEINSULATION_GUID; }
std::unique_ptr<InsulationEditor> ProfileInsulationLibProperties::MakeEditor(const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<ProfileInsulationEditor>(mng, true);
}

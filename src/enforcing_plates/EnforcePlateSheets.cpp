/*
 * Backs the property sheets of a selected stiffening, knee or butt-knee plate: it lists the rows,
 * fills them from the plate and turns an edited row into a rebuild. Each subclass supplies a row
 * table, the ids and pictures of its size forms, and an editor; the base code walks the table by
 * index to list rows and by id to read or change one. A choice dialog does not rebuild anything
 * itself. Its result waits in the size and section caches and in m_assortmentType, so
 * OnChoiceProperty has to run before ApplyProperty for the size and section rows.
 */
#include "enforcing_plates/EnforcePlateSheets.h"

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "enforcing_plates/EnforcePlateProcess.h"
#include "gemkern/ModelExtent.h"
#include "mardune/GridPicturedDialog.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "res/Ferrolan_res.h"
#include "zkapi/construction.h"

using mardune::EnforcePlateRecord;

namespace {

constexpr int kTarsaChoiceText = 30363;
// Stands in both catalogue rows: in the type row whenever the sheet is not set to at_Tarsa, and in
// the section row when the plate has neither catalogue type.
constexpr int kDefaultMaterialText = 30595;
constexpr int kRefusedSectionText = 30609;
constexpr int kDirectText = 30464;  // the thickness on the plate's side; 30465 the other side
// Upper bound for the lengths typed in the sheet; the offset takes it with either sign and the
// radii take half of it.
constexpr double kLargest = Math::modelExtent;
constexpr int kDialogCode = 1041;
// The texts of the four placements between two pipes, in their order.
constexpr int kFirstCylinderPositionText = 13019;

// ApplyToPlate casts an index in this list straight to the position enum, so the order here must
// stay the enum's order and spccp_one must be 0.
std::vector<std::wstring> CylinderPositionTexts() {
  std::vector<std::wstring> texts;
  for (int position = spccp_one; position <= spccp_four; ++position)
    texts.push_back(LoadStr(kFirstCylinderPositionText + position));
  return texts;
}

// Rows not named here fall to a numeric edit box: thickness, offset, angle, chamfers, and the
// flange's lengths, radii and width. A new role that holds text or a flag therefore needs its own
// case.
zkObjectPropertyControlTypeEnum KindOf(PlateRow role) {
  switch (role) {
    case PlateRow::Group: return zkPropertyGroup;
    case PlateRow::Sizes:
    case PlateRow::Sortament: return zkPropertyExternalStringEdit;
    case PlateRow::SortamentType:
    case PlateRow::Location:
    case PlateRow::CylinderPosition:
    case PlateRow::SpcSection: return zkPropertyListString;
    case PlateRow::Symmetry:
    case PlateRow::UseMaterial:
    case PlateRow::CreateSpc: return zkPropertyListCheck;
    case PlateRow::Direction:
    case PlateRow::StraightCutPosition:
    case PlateRow::RoundCutPosition:
    case PlateRow::FlangeDirection: return zkPropertyFontImageList;
    case PlateRow::FlangeGroup: return zkPropertyGroup;
    case PlateRow::UseFlange:
    case PlateRow::UseCut: return zkPropertyListCheck;
    case PlateRow::CutForm: return zkPropertyListString;
    case PlateRow::Name:
    case PlateRow::MaterialName: return zkPropertyEdit;
    default: return zkPropertyEditDouble;
  }
}

// ---- the knee plate's bent flange

constexpr int kStraightCutText = 30041;  // 30042 the round cut
// The three picture ids must stay consecutive and in the order of the cut position enum, because
// both reading and writing convert by adding the distance from kfcp_bottom.
constexpr int kCutBottomItem = 30084;    // 30085 top, 30086 both ends

// Works by enum order: a role declared between FlangeGroup and FlangeDirection counts as a flange
// row, and one declared outside that span does not.
bool IsFlangeRow(PlateRow role) { return role >= PlateRow::FlangeGroup && role <= PlateRow::FlangeDirection; }

// Whether a flange row shows for the flange as it is (the plate is of form 1).
bool IsFlangeRowShown(PlateRow role, const mardune::KneeFlange& f) {
  // The conditions nest: the flange must be on, then the cut, then the cut form must match. With
  // the flange on and the cut off, the rows left are the group, the two check boxes, the width,
  // the bend radius and the direction.
  switch (role) {
    case PlateRow::FlangeGroup:
    case PlateRow::UseFlange: return true;
    case PlateRow::CutForm: return f.use && f.useCut;
    case PlateRow::StraightCutPosition:
    case PlateRow::CutLength1:
    case PlateRow::CutLength2: return f.use && f.useCut && f.cutType == kfct_straight;
    case PlateRow::RoundCutPosition:
    case PlateRow::CutRadius1:
    case PlateRow::CutRadius2: return f.use && f.useCut && f.cutType == kfct_round;
    default: return f.use;
  }
}

// Reached from the default branch of GetProperty, so it also receives plain rows such as the name;
// those need no list or limits and drop through.
void DescribeFlangeRow(PlateRow role, const IPropertyParamPtr& param) {
  switch (role) {
    case PlateRow::CutForm:
      param->SetListItems({ZelkorAppl::LoadMarduneStr(kStraightCutText), ZelkorAppl::LoadMarduneStr(kStraightCutText + 1)});
      break;
    case PlateRow::StraightCutPosition:
      param->SetImageList(L"Ferrolan_KNEE_FLANGE_LBLADING_POS", {kCutBottomItem, kCutBottomItem + 1, kCutBottomItem + 2});
      break;
    case PlateRow::RoundCutPosition:
      param->SetImageList(L"Ferrolan_KNEE_FLANGE_RBLADING_POS", {kCutBottomItem, kCutBottomItem + 1, kCutBottomItem + 2});
      break;
    case PlateRow::FlangeDirection: DescribeDirectionRow(param); break;
    case PlateRow::CutLength1:
    case PlateRow::CutLength2: param->SetLimits(0.1, kLargest); break;
    case PlateRow::CutRadius1:
    case PlateRow::CutRadius2:
    // Half the largest length keeps the diameter within the model extent, and the small lower
    // bound keeps a zero radius out.
    case PlateRow::BendRadius: param->SetLimits(0.0001, kLargest / 2); break;
    default: break;
  }
}

void ShowFlangeRow(PlateRow role, const mardune::KneeFlange& f, const IPropertyParamPtr& param) {
  // Which ends are cut follows from the single position value: kfcp_both turns on both flags,
  // while bottom or top alone turns on one. The flags decide below which length or radius can be
  // edited.
  const bool end1 = f.cutPosition == kfcp_bottom || f.cutPosition == kfcp_both;
  const bool end2 = f.cutPosition == kfcp_top || f.cutPosition == kfcp_both;
  switch (role) {
    case PlateRow::UseFlange: param->SetValue(f.use); break;
    case PlateRow::UseCut: param->SetValue(f.useCut); break;
    case PlateRow::CutForm:
      // A cut type other than these two leaves the row without a value instead of showing a wrong
      // form.
      if (f.cutType == kfct_straight || f.cutType == kfct_round)
        param->SetValue(ZelkorAppl::LoadMarduneStr(kStraightCutText + (f.cutType == kfct_round ? 1 : 0)));
      break;
    case PlateRow::StraightCutPosition:
    case PlateRow::RoundCutPosition:
      // The guard keeps a position below kfcp_bottom from turning into an id outside the picture
      // list. A position one above kfcp_bottom gives 30085.
      if (f.cutPosition >= kfcp_bottom) param->SetValue(std::int32_t(kCutBottomItem + f.cutPosition - kfcp_bottom));
      break;
    case PlateRow::CutLength1:
    case PlateRow::CutRadius1:
      param->SetValue(role == PlateRow::CutLength1 ? f.cutLength1 : f.cutRadius1);
      // Combined with the present state, not assigned outright, so that a read-only sheet does not
      // become editable just because this end is cut.
      param->SetEditable(param->GetEditable() && end1);
      break;
    case PlateRow::CutLength2:
    case PlateRow::CutRadius2:
      param->SetValue(role == PlateRow::CutLength2 ? f.cutLength2 : f.cutRadius2);
      param->SetEditable(param->GetEditable() && end2);
      break;
    case PlateRow::FlangeWidth: param->SetValue(f.width); break;
    case PlateRow::BendRadius: param->SetValue(f.bendRadius); break;
    // A true direction shows id 30464 and a false one 30465; ApplyFlangeRow converts back by the
    // same rule.
    case PlateRow::FlangeDirection: param->SetValue(std::int32_t(kDirectText + (f.direction ? 0 : 1))); break;
    default: break;
  }
}

// A changed flange value; the plate is rebuilt whatever the value was.
void ApplyFlangeRow(PlateRow role, const zkapi::PropertyValue& value, mardune::KneeFlange& f) {
  // The row decides which reading of the value counts, so the number, the flag and the item id are
  // all taken first and each case uses the one that fits.
  const double number = ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value);
  const bool flag = ZelkorAppl::GetSafeBoolValueFromPropertyValue(value);
  const std::int32_t item = ZelkorAppl::GetSafeIntValueFromPropertyValue(value);
  switch (role) {
    case PlateRow::UseFlange: f.use = flag; break;
    case PlateRow::UseCut: f.useCut = flag; break;
    case PlateRow::CutForm: {
      const std::wstring text = ZelkorAppl::GetSafeStringValueFromPropertyValue(value);
      // The form is recognised by its list text, ignoring letter case. A text that matches neither
      // leaves the cut type as it was.
      if (ZelkorAppl::CompareNoCase(text, ZelkorAppl::LoadMarduneStr(kStraightCutText)) == 0) f.cutType = kfct_straight;
      if (ZelkorAppl::CompareNoCase(text, ZelkorAppl::LoadMarduneStr(kStraightCutText + 1)) == 0) f.cutType = kfct_round;
      break;
    }
    case PlateRow::StraightCutPosition:
    case PlateRow::RoundCutPosition:
      // Ids outside the three pictures are ignored, which keeps the cast below within the known
      // positions: 30086 gives kfcp_bottom + 2.
      if (item >= kCutBottomItem && item <= kCutBottomItem + 2)
        f.cutPosition = static_cast<FlangeCutPosition>(kfcp_bottom + item - kCutBottomItem);
      break;
    case PlateRow::CutLength1: f.cutLength1 = number; break;
    case PlateRow::CutLength2: f.cutLength2 = number; break;
    case PlateRow::CutRadius1: f.cutRadius1 = number; break;
    case PlateRow::CutRadius2: f.cutRadius2 = number; break;
    case PlateRow::FlangeWidth: f.width = number; break;
    case PlateRow::BendRadius: f.bendRadius = number; break;
    case PlateRow::FlangeDirection:
      // Any id but the two direction pictures leaves the direction alone.
      if (item == kDirectText || item == kDirectText + 1) f.direction = item == kDirectText;
      break;
    default: break;
  }
}

}  // namespace

BaseEnforcePlateLibProperties::BaseEnforcePlateLibProperties(const std::wstring& libName, void* resModule,
                                                             IZelkorDocument3DPtr document, bool readOnly)
    : BaseLibProperies(libName, resModule, std::move(document), readOnly) {
  const auto plate = SelectedPlate();
  if (!plate) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  // From here on this is the sheet's own choice of catalogue, not a mirror of the plate. It can
  // differ from the plate's type after the type row is changed and until a section or a thickness
  // is applied.
  m_assortmentType = plate->GetAssortmentType();
}

BaseEnforcePlateLibProperties::~BaseEnforcePlateLibProperties() {
  // The sheet is reference counted, so a count left over at this point means that some holder
  // still expects it to exist.
  if (RefCount() != 0) MARDUNE_ASSERT_FALSE();
}

std::optional<EnforcePlateRecord> BaseEnforcePlateLibProperties::SelectedPlate() const {
  // Looked up again on each call, so the answer follows the present selection. It is empty when
  // the object carries no plate record, and callers have to test for that.
  return EnforcePlateRecord::Of(IAPIObjectPtr(GetSelectedObject()));
}

// ---- the cache

void BaseEnforcePlateLibProperties::SaveParamsToCache(const EnforcePlateRecord& plate) {
  // The catalogue is taken from m_assortmentType, with anything but at_Quorrel packed as at_Tarsa.
  // The caller must set that member before saving.
  m_cache.Store(plate.GetPackedParams(m_assortmentType == at_Quorrel ? at_Quorrel : at_Tarsa));
}

void BaseEnforcePlateLibProperties::ApplyParamsFromCache(EnforcePlateRecord& plate) {
  // With nothing cached, or with the sheet set to neither catalogue, the plate keeps both its type
  // and its section.
  const std::optional<std::vector<std::uint8_t>> section = m_cache.Section();
  if (!section || (m_assortmentType != at_Tarsa && m_assortmentType != at_Quorrel)) return;
  plate.SetAssortmentType(m_assortmentType);
  plate.SetPackedParams(m_assortmentType, *section);
}

void BaseEnforcePlateLibProperties::SaveTyposizesToCache(const EnforcePlateRecord& plate) {
  // Only the variables are stored, not the form they belong to, so ApplyTyposizesFromCache writes
  // them to whatever form the plate has at that time.
  m_sizesCache.Store(plate.GetVariables(plate.GetForm()));
}

void BaseEnforcePlateLibProperties::ApplyTyposizesFromCache(EnforcePlateRecord& plate) {
  const VariableMap sizes = m_sizesCache.Sizes();
  // Without a cache (another sheet closed and cleared it) the plate keeps its sizes.
  if (!sizes.empty()) plate.SetVariables(plate.GetForm(), sizes);
}

std::uint32_t BaseEnforcePlateLibProperties::GetPlateLocationByStr(const std::wstring& text) {
  // Zero stands for a text that names no location; ApplyToPlate relies on this to leave the plate
  // alone.
  return static_cast<std::uint32_t>(LocationOfText(text));
}

std::uint32_t BaseEnforcePlateLibProperties::GetBaseFacesType(const EnforcePlateRecord& plate) const {
  return BaseFacesTypeOf(GetDocument(), plate);
}

// ---- rows

bool BaseEnforcePlateLibProperties::IsShown(PlateRow role, const EnforcePlateRecord& plate) const {
  // The pair of faces decides which placement rows make sense. Types 0 and 4 show location and
  // offset, 1 and 5 show location and angle, and 3 shows the offset alone, so offset and angle do
  // not appear together. Two cylinders get their own position row.
  const std::uint32_t type = GetBaseFacesType(plate);
  switch (role) {
    case PlateRow::Location:
      return type == 0 || type == 1 || type == 4 || type == 5;
    case PlateRow::Offset:
      return type == 0 || type == 3 || type == 4;
    case PlateRow::Angle:
      return type == 1 || type == 5;
    case PlateRow::CylinderPosition:
      return type == mardune::spface_cylinder_cylinder;
    case PlateRow::None:
      return false;
    default:
      return true;
  }
}

// The size row is listed with id 0 because its real id depends on the plate's form, so it is found
// by whether the id decodes to a form. The returned pointer stays valid because the tables are
// static.
const BaseEnforcePlateLibProperties::Row* BaseEnforcePlateLibProperties::RowOfId(int id) const {
  for (const Row& row : Rows())
    if (row.id == id || (row.role == PlateRow::Sizes && FormOfSizesId(id) != 0)) return &row;
  return nullptr;
}

std::wstring BaseEnforcePlateLibProperties::GetGroupName() { return LoadStr(GroupText()); }

int BaseEnforcePlateLibProperties::GetPropertyID(int index) {
  const auto plate = SelectedPlate();
  // The two special answers differ: 0 says there is no such row, for a missing plate or an index
  // past the table, while -1 says the row at this index is hidden and later ones may still follow.
  if (!plate || index < 0 || index >= static_cast<int>(Rows().size())) return 0;
  const Row& row = Rows()[static_cast<std::size_t>(index)];
  if (row.role == PlateRow::Sizes) {
    // A form without a size dialog has no size row; the rows after it still show.
    const int id = SizesIdOfForm(plate->GetForm());
    return id ? id : -1;
  }
  return IsShown(row.role, *plate) ? row.id : -1;
}

bool BaseEnforcePlateLibProperties::GetProperty(int index, IPropertyParamPtr param) {
  if (!param) return false;
  const int id = GetPropertyID(index);
  param->SetId(id);
  param->SetResModule(GetFerrolanResModule());
  // Sets the general state for the row; UpdateProperty may narrow it later, for a symmetric
  // plate's direction or for an end of the flange that is not cut.
  param->SetEditable(!IsReadOnly());
  const Row* row = id > 0 ? RowOfId(id) : nullptr;
  // A hidden row (-1) returns true with only its id, module and editable state set, so listing
  // goes on. An id of 0 returns false.
  if (!row) return id != 0;
  param->SetControlType(KindOf(row->role));
  switch (row->role) {
    case PlateRow::Sizes:
    case PlateRow::Sortament:
      // The button leads to OnChoiceProperty, which handles just these two rows.
      param->SetChoiceButton(true);
      break;
    case PlateRow::SortamentType:
      // An editable list: any other text leaves the catalogue.
      param->SetListItems({LoadStr(kTarsaChoiceText)});
      param->SetListText(zkListTextFree);
      break;
    case PlateRow::Thickness:
      param->SetLimits(0.1, kLargest);
      break;
    case PlateRow::Offset:
      param->SetLimits(-kLargest, kLargest);
      break;
    case PlateRow::Angle:
      param->SetLimits(0.0, 360.0);
      break;
    case PlateRow::Chamfer1:
    case PlateRow::Chamfer2:
      // Zero is allowed here, meaning no chamfer, whereas the thickness has to start above zero.
      param->SetLimits(0.0, kLargest);
      break;
    case PlateRow::Location:
      param->SetListItems(LocationTexts());
      break;
    case PlateRow::CylinderPosition:
      // An editable list: a text none of the positions spells exactly,
      // letter case included, changes nothing.
      param->SetListItems(CylinderPositionTexts());
      param->SetListText(zkListTextFree);
      break;
    case PlateRow::Direction:
      DescribeDirectionRow(param);
      break;
    default:
      DescribeFlangeRow(row->role, param);
      break;
  }
  return true;
}

bool BaseEnforcePlateLibProperties::UpdateProperty(IPropertyParamPtr param) {
  if (!param) return false;
  param->SetResModule(GetFerrolanResModule());
  const auto plate = SelectedPlate();
  const Row* row = plate ? RowOfId(param->GetId()) : nullptr;
  // Without a plate or a matching row nothing is filled in; the result is false only for id 0, the
  // same rule as in GetProperty.
  if (!row) return param->GetId() != 0;
  switch (row->role) {
    case PlateRow::SortamentType:
      // Shows the sheet's own choice, while the section row below reads the plate. After a switch
      // of type the two can disagree until a section is applied.
      param->SetValue(ZelkorAppl::LoadMarduneStr(m_assortmentType == at_Tarsa ? kTarsaChoiceText
                                                                               : kDefaultMaterialText));
      break;
    case PlateRow::Sortament:
      if (plate->GetAssortmentType() == at_Tarsa)
        param->SetValue(mardune::TarsaParamOfRecord(plate->Record())->GetDesignation());
      else if (plate->GetAssortmentType() == at_Quorrel)
        param->SetValue(mardune::QuorrelParamOfRecord(plate->Record())->GetSortamentName());
      else
        param->SetValue(ZelkorAppl::LoadMarduneStr(kDefaultMaterialText));
      break;
    case PlateRow::Thickness:
      param->SetValue(plate->GetThickness());
      break;
    case PlateRow::Location:
      param->SetValue(TextOfLocation(plate->GetLocation()));
      break;
    case PlateRow::Symmetry:
      // Symmetry and direction are two views of one stored value: spbd_both ticks this row, and
      // the other values are told apart by the direction row.
      param->SetValue(plate->GetThickDir() == spbd_both);
      break;
    case PlateRow::Direction:
      // A plate thickened to both sides has no single direction to show, so the row is locked and
      // gets no value. Otherwise spbd_back gives 30465 and the other side 30464.
      if (plate->GetThickDir() == spbd_both)
        param->SetEditable(false);
      else
        param->SetValue(std::int32_t(kDirectText + (plate->GetThickDir() == spbd_back ? 1 : 0)));
      break;
    case PlateRow::Offset:
      param->SetValue(plate->GetOffset());
      break;
    case PlateRow::Angle:
      param->SetValue(plate->GetAngle());
      break;
    case PlateRow::CylinderPosition:
      // The text id is the base plus the position, as in CylinderPositionTexts: position 2 loads
      // 13021.
      param->SetValue(LoadStr(kFirstCylinderPositionText + plate->GetCylinderCylinderPosition()));
      break;
    case PlateRow::Chamfer1:
    case PlateRow::Chamfer2:
      param->SetValue(plate->GetChamfer(row->role == PlateRow::Chamfer1 ? 1 : 2));
      break;
    case PlateRow::Name:
      param->SetValue(plate->GetName());
      break;
    case PlateRow::UseMaterial:
      param->SetValue(plate->GetUseMaterial());
      break;
    case PlateRow::MaterialName:
      param->SetValue(plate->GetMaterialName());
      break;
    case PlateRow::CreateSpc:
      // This flag belongs to the body, not to the plate's record; when the object yields no body
      // the row stays without a value.
      if (const IBodyPtr body = ZelkorAppl::GetBodyObj(IModelObjectPtr(GetSelectedObject())))
        param->SetValue(ZelkorAppl::GetBodyCreateSpcObject(body));
      break;
    case PlateRow::SpcSection: {
      std::vector<std::wstring> names;
      // One pass gathers the names for the list and picks the current one by its number. If the
      // plate's section is not among the document's sections, the list is still offered but no
      // value is set.
      for (const auto& [name, number] : SpecificationSections(GetDocument())) {
        names.push_back(name);
        if (static_cast<std::int32_t>(number) == plate->GetSpcSection()) param->SetValue(name);
      }
      param->SetListItems(names);
      break;
    }
    default:
      // Group and size rows also end up here and pass through without a value.
      ShowFlangeRow(row->role, plate->GetFlange(), param);
      break;
  }
  return true;
}

// ---- changes

int BaseEnforcePlateLibProperties::ApplyProperty(IPropertyParamPtr param) {
  const auto selected = SelectedPlate();
  // The checks are chained: the manager is made only when there is both a plate and a parameter,
  // and the row is looked up only when there is a manager. Testing the row alone therefore covers
  // all of them, including a null param.
  const std::shared_ptr<ShapeMng> mng =
      selected && param ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  const Row* row = mng ? RowOfId(param->GetId()) : nullptr;
  if (!row) return 1;
  const std::unique_ptr<BaseEnforcePlateEditor> editor = MakeEditor(mng);
  editor->AddObject(IModelObjectPtr(GetSelectedObject()));
  auto plate = editor->GetWorkObjectParam();
  // The order matters: the record is changed first, and the object is built only if ApplyToPlate
  // asks for it. A false from ApplyToPlate means there is nothing to rebuild and is not reported;
  // only a failed build is.
  if (plate && ApplyToPlate(*editor, *plate, row->role, param->GetValue()) && !editor->CreateObject())
    editor->ReportBuildErrors();
  // Reached on every path once the editor exists, even when there was no record or no change. The
  // function returns 1 in all cases, so its result does not tell whether the plate changed.
  editor->StopEditing();
  return 1;
}

// Puts one row's value into the working record or the editor. True asks the caller to rebuild the
// plate; false leaves the model as it is, though the sheet's own state may have changed, as it
// does for the type row.
bool BaseEnforcePlateLibProperties::ApplyToPlate(BaseEnforcePlateEditor& editor, EnforcePlateRecord& plate,
                                                 PlateRow role, const zkapi::PropertyValue& value) {
  const std::wstring text = ZelkorAppl::GetSafeStringValueFromPropertyValue(value);
  const double number = ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value);
  const bool flag = ZelkorAppl::GetSafeBoolValueFromPropertyValue(value);
  switch (role) {
    case PlateRow::Sizes:
      // The row's value is not used: the sizes come from the cache that the size dialog filled in
      // OnChoiceProperty.
      ApplyTyposizesFromCache(plate);
      return true;
    case PlateRow::SortamentType:
      // Only the sheet's choice changes here; the plate keeps its section until one is picked. Any
      // text but the catalogue's gives at_Unknown, so at_Quorrel cannot be chosen through this
      // row.
      m_assortmentType =
          ZelkorAppl::CompareNoCase(text, ZelkorAppl::LoadMarduneStr(kTarsaChoiceText)) == 0 ? at_Tarsa : at_Unknown;
      return false;
    case PlateRow::Sortament: {
      // Has to come first, because the sheet thickness and the material text below are both read
      // from the section it puts into the plate.
      ApplyParamsFromCache(plate);
      if (m_assortmentType == at_Tarsa) {
        const double sheet = BaseEnforcePlateEditor::SheetThickness(mardune::TarsaParamOfRecord(plate.Record()));
        // A section with no positive thickness leaves the plate's own: a sheet of 10 sets 10, a
        // result of 0 changes nothing.
        if (sheet > 0) plate.SetThickness(sheet);
      } else if (m_assortmentType == at_Quorrel) {
        // Only a stored thickness is taken: none leaves the plate's own.
        if (const std::optional<double> thick = m_cache.Thickness()) plate.SetThickness(*thick);
      }
      const std::wstring material = BaseEnforcePlateEditor::SectionMaterialText(plate);
      if (m_assortmentType == at_Tarsa || m_assortmentType == at_Quorrel) editor.SetMaterialName(material);
      // A catalogue sheet names the plate as well.
      if (m_assortmentType == at_Tarsa) editor.SetDisplayBodyName(material);
      return true;
    }
    case PlateRow::Thickness:
      // Written as a negated comparison so that a value that is not a number is turned away along
      // with zero and negatives.
      if (!(number > 0)) return false;
      editor.SetThickness(number);
      // Taken back from the plate, which drops a catalogue choice that was made in the type row
      // but not applied.
      m_assortmentType = plate.GetAssortmentType();
      return true;
    case PlateRow::Location:
      if (const std::uint32_t location = GetPlateLocationByStr(text)) {
        plate.SetLocation(static_cast<std::int32_t>(location));
        return true;
      }
      return false;
    case PlateRow::Symmetry:
      // Clearing the box gives spbd_direct whatever side was set before symmetry was turned on;
      // the earlier side is not remembered.
      plate.SetThickDir(flag ? spbd_both : spbd_direct);
      return true;
    case PlateRow::Direction: {
      const std::int32_t id = ZelkorAppl::GetSafeIntValueFromPropertyValue(value);
      // An id that is neither direction picture keeps the side as it is, but the plate is still
      // rebuilt.
      if (id == kDirectText) plate.SetThickDir(spbd_direct);
      if (id == kDirectText + 1) plate.SetThickDir(spbd_back);
      return true;
    }
    case PlateRow::Offset:
      plate.SetOffset(number);
      return true;
    case PlateRow::Angle:
      plate.SetAngle(number);
      return true;
    case PlateRow::CylinderPosition: {
      // Matched as the list gives it, letter case included.
      const std::vector<std::wstring> texts = CylinderPositionTexts();
      const auto match = std::find(texts.begin(), texts.end(), text);
      if (match == texts.end()) return false;
      // The place in the list is the position itself: the third text has index 2 and is stored as
      // position 2.
      plate.SetCylinderCylinderPosition(static_cast<SPlateCylinderCylinderPosition>(match - texts.begin()));
      return true;
    }
    case PlateRow::Chamfer1:
    case PlateRow::Chamfer2:
      plate.SetChamfer(role == PlateRow::Chamfer1 ? 1 : 2, number);
      return true;
    case PlateRow::Name:
      plate.SetName(text);
      return true;
    case PlateRow::UseMaterial:
      plate.SetUseMaterial(flag);
      return true;
    case PlateRow::MaterialName:
      plate.SetMaterialName(text);
      return true;
    case PlateRow::CreateSpc:
      // Goes to the editor and not to the plate's record, in line with UpdateProperty, which reads
      // this flag from the body.
      editor.SetCreateSpcObj(flag);
      return true;
    case PlateRow::SpcSection:
      // The row carries a name but the plate stores a number, so the name is looked up again in
      // the document's sections, ignoring letter case. An unknown name changes nothing and causes
      // no rebuild.
      for (const auto& [name, section] : SpecificationSections(GetDocument()))
        if (ZelkorAppl::CompareNoCase(name, text) == 0) {
          plate.SetSpcSection(static_cast<std::int32_t>(section));
          return true;
        }
      return false;
    default:
      if (!IsFlangeRow(role)) return false;
      {
        // A row changes a single flange field, so the whole flange is copied, altered and written
        // back, and the other fields go back with the values they had.
        mardune::KneeFlange flange = plate.GetFlange();
        ApplyFlangeRow(role, value, flange);
        plate.SetFlange(flange);
      }
      return true;
  }
}

bool BaseEnforcePlateLibProperties::OnChoiceProperty(IPropertyParamPtr param) {
  // Runs the dialog behind a choice button on an editor's working record and does not build the
  // object. Only the caches and m_assortmentType carry the result on to ApplyProperty. True means
  // that the user confirmed a choice and it was accepted.
  const auto selected = SelectedPlate();
  const std::shared_ptr<ShapeMng> mng =
      selected && param ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  const Row* row = mng ? RowOfId(param->GetId()) : nullptr;
  if (!row) return false;
  const std::unique_ptr<BaseEnforcePlateEditor> editor = MakeEditor(mng);
  editor->AddObject(IModelObjectPtr(GetSelectedObject()));
  auto plate = editor->GetWorkObjectParam();
  bool chosen = false;
  if (plate && row->role == PlateRow::Sizes) {
    // The form comes from the id of the row that was clicked, which encodes it, and is used for
    // the variables, the picture and the write-back alike.
    const std::int32_t form = FormOfSizesId(param->GetId());
    VariableMap sizes = plate->GetVariables(form);
    if (QtAppBase::RunGridPictured(GetLibName(), GetResModule(), sizes, PictureOfForm(form, *plate), nullptr,
                                   kDialogCode)) {
      // The record must take the new sizes before they are cached, because SaveTyposizesToCache
      // reads them back from the plate. After a cancel the local map is simply dropped.
      plate->SetVariables(form, sizes);
      SaveTyposizesToCache(*plate);
      chosen = true;
    }
  } else if (plate && row->role == PlateRow::Sortament) {
    const IShapeTarsaParamPtr tarsa = mardune::TarsaParamOfRecord(plate->Record());
    // The dialog works on the plate's section object directly, so a packed copy is kept to put the
    // old section back after a cancel or a refused choice.
    const std::vector<std::uint8_t> kept = tarsa->GetPackedParams();
    // The dialog opens where the present section lies; a section with no location starts at the
    // sheet metal's place in the reference book.
    const std::wstring location =
        tarsa->GetLocation().empty() ? MatRefbookFunc::GetRavelinSheetLocation() : tarsa->GetLocation();
    if (MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location, lists)) {
      if (BaseEnforcePlateEditor::IsGoodSortament(tarsa)) {
        plate->SetAssortmentType(at_Tarsa);
        // The sheet follows the choice, so that the apply after it takes it.
        m_assortmentType = at_Tarsa;
        // Must follow the assignment above, since the type to pack is chosen by m_assortmentType.
        SaveParamsToCache(*plate);
        chosen = true;
      } else {
        tarsa->SetPackedParams(kept);
        ZelkorAppl::Error(ZelkorAppl::LoadMarduneStr(kRefusedSectionText));
      }
    } else {
      tarsa->SetPackedParams(kept);
    }
  }
  editor->StopEditing();
  return chosen;
}

// ---- stiffening plates

const std::vector<BaseEnforcePlateLibProperties::Row>& StiffeningPlateStructLibProperties::Rows() const {
  // A row's place in this table is the index that GetPropertyID takes, so the order here is the
  // order in the sheet. A size row has id 0 because SizesIdOfForm works out the real one.
  static const std::vector<Row> rows{
      {PlateRow::Group, ID_PROP_STIFFENING_PLATE_PARAMS_GROUP},
      {PlateRow::Sizes, 0},
      {PlateRow::SortamentType, ID_PROP_STIFFENING_PLATE_SORTAMENT_TYPE},
      {PlateRow::Sortament, ID_PROP_STIFFENING_PLATE_SORTAMENT},
      {PlateRow::Thickness, ID_PROP_STIFFENING_PLATE_THICKNESS},
      {PlateRow::Location, ID_PROP_STIFFENING_PLATE_LOCATION},
      {PlateRow::Symmetry, ID_PROP_STIFFENING_PLATE_SYMMETRY},
      {PlateRow::Direction, ID_PROP_STIFFENING_PLATE_BUILD_DIRECTION},
      {PlateRow::Offset, ID_PROP_STIFFENING_PLATE_OFFSET},
      {PlateRow::Angle, ID_PROP_STIFFENING_PLATE_ANGLE},
      {PlateRow::CylinderPosition, ID_PROP_STIFFENING_PLATE_CYL_CYL_LOCATION},
      {PlateRow::Name, ID_PROP_SPLATE_NAME},
      {PlateRow::UseMaterial, ID_PROP_SPLATE_USE_MATERIAL},
      {PlateRow::MaterialName, ID_PROP_SPLATE_MATERIAL_NAME},
      {PlateRow::CreateSpc, ID_PROP_SPLATE_CREATE_SPC_OBJ},
      {PlateRow::SpcSection, ID_PROP_SPLATE_SPC_SECTION},
  };
  return rows;
}

int StiffeningPlateStructLibProperties::GroupText() const { return IDS_GROUP_STIFFENING_PLATE; }

int StiffeningPlateStructLibProperties::SizesIdOfForm(std::int32_t form) const {
  // The size ids lie directly after the group's id: form 2 gives the group id plus 2, and
  // FormOfSizesId subtracts to get 2 back. These ids must stay clear of the other rows, because
  // RowOfId meets the size row early and would take an overlapping id for it.
  return form >= spf_multiAngle && form <= spf_rect_spec_v2 ? ID_PROP_STIFFENING_PLATE_PARAMS_GROUP + form : 0;
}

std::int32_t StiffeningPlateStructLibProperties::FormOfSizesId(int id) const {
  // Zero tells RowOfId that the id is not a size id.
  const int form = id - ID_PROP_STIFFENING_PLATE_PARAMS_GROUP;
  return form >= spf_multiAngle && form <= spf_rect_spec_v2 ? form : 0;
}

const wchar_t* StiffeningPlateStructLibProperties::PictureOfForm(std::int32_t form, const EnforcePlateRecord&) const {
  // The empty first entry lets the form number serve as the index without a shift; forms outside 1
  // to 4 get no picture.
  static const wchar_t* const pictures[] = {L"", L":/BMP/M_Algle_Rib.bmp", L":/BMP/T_Angle_Rib.bmp",
                                            L":/BMP/Q_Rib_1.bmp", L":/BMP/Q_Rib_2.bmp"};
  return form >= 1 && form <= 4 ? pictures[form] : L"";
}

std::unique_ptr<BaseEnforcePlateEditor> StiffeningPlateStructLibProperties::MakeEditor(
    const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<StiffeningPlateEditor>(mng, true);
}

// ---- knee plates

const std::vector<BaseEnforcePlateLibProperties::Row>& KneePlateStructLibProperties::Rows() const {
  // Holds the same rows as the stiffening plate and adds the two chamfers and the flange block.
  // Those are listed for every knee plate, and IsShown hides them where the form has none.
  static const std::vector<Row> rows{
      {PlateRow::Group, ID_PROP_KNEE_PLATE_PARAMS_GROUP},
      {PlateRow::Sizes, 0},
      {PlateRow::SortamentType, ID_PROP_KNEE_PLATE_SORTAMENT_TYPE},
      {PlateRow::Sortament, ID_PROP_KNEE_PLATE_SORTAMENT},
      {PlateRow::Thickness, ID_PROP_KNEE_PLATE_THICKNESS},
      {PlateRow::Location, ID_PROP_KNEE_PLATE_LOCATION},
      {PlateRow::Symmetry, ID_PROP_KNEE_PLATE_SYMMETRY},
      {PlateRow::Direction, ID_PROP_KNEE_PLATE_BUILD_DIRECTION},
      {PlateRow::Offset, ID_PROP_KNEE_PLATE_OFFSET},
      {PlateRow::Angle, ID_PROP_KNEE_PLATE_ANGLE},
      {PlateRow::CylinderPosition, ID_PROP_KNEE_PLATE_CYL_CYL_LOCATION},
      {PlateRow::Chamfer1, ID_PROP_KPLATE_CHAMFER_1},
      {PlateRow::Chamfer2, ID_PROP_KPLATE_CHAMFER_2},
      {PlateRow::Name, ID_PROP_KPLATE_NAME},
      {PlateRow::UseMaterial, ID_PROP_KPLATE_USE_MATERIAL},
      {PlateRow::MaterialName, ID_PROP_KPLATE_MATERIAL_NAME},
      {PlateRow::CreateSpc, ID_PROP_KPLATE_CREATE_SPC_OBJ},
      {PlateRow::SpcSection, ID_PROP_KPLATE_SPC_SECTION},
      {PlateRow::FlangeGroup, ID_PROP_KPLATE_FLANGE_GROUP},
      {PlateRow::UseFlange, ID_PROP_KPLATE_USE_FLANGE},
      {PlateRow::UseCut, ID_PROP_KPLATE_USE_CUT},
      {PlateRow::CutForm, ID_PROP_KPLATE_CUT_FORM},
      {PlateRow::StraightCutPosition, ID_PROP_KPLATE_CUT_STR_POS},
      {PlateRow::RoundCutPosition, ID_PROP_KPLATE_CUT_RAD_POS},
      {PlateRow::CutLength1, ID_PROP_KPLATE_CUT_LEN_1},
      {PlateRow::CutLength2, ID_PROP_KPLATE_CUT_LEN_2},
      {PlateRow::CutRadius1, ID_PROP_KPLATE_CUT_RAD_1},
      {PlateRow::CutRadius2, ID_PROP_KPLATE_CUT_RAD_2},
      {PlateRow::FlangeWidth, ID_PROP_KPLATE_FlANGE_WIDTH},
      {PlateRow::BendRadius, ID_PROP_KPLATE_FlANGE_RADIUS},
      {PlateRow::FlangeDirection, ID_PROP_KPLATE_FlANGE_DIRECTION},
  };
  return rows;
}

int KneePlateStructLibProperties::GroupText() const { return IDS_GROUP_KNEE_PLATE; }

int KneePlateStructLibProperties::SizesIdOfForm(std::int32_t form) const {
  // Size ids run consecutively from the first form: a form two above spf_knee_form1 gets
  // ID_PROP_KNEE_PLATE_SIZE_TYPE_1 + 2. Both the forms and the ids must stay without gaps for this
  // to hold.
  return form >= spf_knee_form1 && form <= spf_knee_form6 ? ID_PROP_KNEE_PLATE_SIZE_TYPE_1 + (form - spf_knee_form1)
                                                          : 0;
}

std::int32_t KneePlateStructLibProperties::FormOfSizesId(int id) const {
  const int form = spf_knee_form1 + (id - ID_PROP_KNEE_PLATE_SIZE_TYPE_1);
  // The lower bound is tested on the id and the upper one on the form, so ids on either side of
  // the block give 0.
  return id >= ID_PROP_KNEE_PLATE_SIZE_TYPE_1 && form <= spf_knee_form6 ? form : 0;
}

const wchar_t* KneePlateStructLibProperties::PictureOfForm(std::int32_t form, const EnforcePlateRecord& plate) const {
  static const wchar_t* const chamfered[] = {L":/BMP/Knee_type_1_1.bmp", L":/BMP/Knee_type_2_1.bmp",
                                             L":/BMP/Knee_type_3_1.bmp", L":/BMP/Knee_type_4_1.bmp",
                                             L":/BMP/Knee_type_5_1.bmp", L":/BMP/Knee_type_6_1.bmp"};
  static const wchar_t* const rounded[] = {L":/BMP/Knee_type_1_2.bmp", L":/BMP/Knee_type_2_2.bmp",
                                           L":/BMP/Knee_type_3_2.bmp", L":/BMP/Knee_type_4_2.bmp",
                                           L":/BMP/Knee_type_5_2.bmp", L":/BMP/Knee_type_6_2.bmp"};
  // Has to precede the lookup, as both tables have exactly six entries and are indexed by the
  // distance from the first form.
  if (form < spf_knee_form1 || form > spf_knee_form6) return L"";
  // The corner picks the table and the form picks the entry: a round corner with the third form
  // gives Knee_type_3_2.bmp.
  return (plate.GetCornerForm() == kcf_round ? rounded : chamfered)[form - spf_knee_form1];
}

bool KneePlateStructLibProperties::IsShown(PlateRow role, const EnforcePlateRecord& plate) const {
  // The flange's rows belong to form 1; a row the flange does not use now
  // is left out.
  if (IsFlangeRow(role)) return plate.GetForm() == spf_knee_form1 && IsFlangeRowShown(role, plate.GetFlange());
  // Chamfer rows depend on the form alone, not on the faces; of the six knee forms, the fourth and
  // fifth go without them.
  if (role == PlateRow::Chamfer1 || role == PlateRow::Chamfer2) {
    const std::int32_t form = plate.GetForm();
    return form == spf_knee_form1 || form == spf_knee_form2 || form == spf_knee_form3 || form == spf_knee_form6;
  }
  // What remains is decided by the faces the plate stands on, as for a stiffening plate.
  return BaseEnforcePlateLibProperties::IsShown(role, plate);
}

std::unique_ptr<BaseEnforcePlateEditor> KneePlateStructLibProperties::MakeEditor(
    const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<KneePlateEditor>(mng, true);
}

// ---- butt-knee plates

const std::vector<BaseEnforcePlateLibProperties::Row>& ButtKneeLibProperties::Rows() const {
  // Indices 6, 7, 9 and 10 have no property: they answer -1, so the rows
  // after them still show.
  static const std::vector<Row> rows{
      {PlateRow::Group, ID_PROP_BUTT_KPLATE_PARAMS_GROUP},
      {PlateRow::Sizes, 0},
      {PlateRow::SortamentType, ID_PROP_BUTT_KPLATE_SORTAMENT_TYPE},
      {PlateRow::Sortament, ID_PROP_BUTT_KPLATE_SORTAMENT},
      {PlateRow::Thickness, ID_PROP_BUTT_KPLATE_THICKNESS},
      {PlateRow::Location, ID_PROP_BUTT_KPLATE_LOCATION},
      {PlateRow::None, 0},
      {PlateRow::None, 0},
      {PlateRow::Offset, ID_PROP_BUTT_KPLATE_OFFSET},
      {PlateRow::None, 0},
      {PlateRow::None, 0},
      {PlateRow::Name, ID_PROP_BUTT_KPLATE_NAME},
      {PlateRow::UseMaterial, ID_PROP_BUTT_KPLATE_USE_MATERIAL},
      {PlateRow::MaterialName, ID_PROP_BUTT_KPLATE_MATERIAL_NAME},
      {PlateRow::CreateSpc, ID_PROP_BUTT_KPLATE_CREATE_SPC_OBJ},
      {PlateRow::SpcSection, ID_PROP_BUTT_KPLATE_SPC_SECTION},
  };
  return rows;
}

int ButtKneeLibProperties::GroupText() const { return IDS_GROUP_BUTT_KNEE; }

int ButtKneeLibProperties::SizesIdOfForm(std::int32_t form) const {
  // Only the trapezoid has a size dialog; for any other form the 0 makes GetPropertyID answer -1
  // and the size row is left out.
  return form == bkf_trapezoid ? ID_PROP_BUTT_KPLATE_SIZE_TYPE_1 : 0;
}

std::int32_t ButtKneeLibProperties::FormOfSizesId(int id) const {
  return id == ID_PROP_BUTT_KPLATE_SIZE_TYPE_1 ? bkf_trapezoid : 0;
}

const wchar_t* ButtKneeLibProperties::PictureOfForm(std::int32_t, const EnforcePlateRecord&) const {
  // One picture is enough because FormOfSizesId yields a single form.
  return L":/BMP/Butt_Knee_Trapezoid_Sym.bmp";
}

bool ButtKneeLibProperties::IsShown(PlateRow role, const EnforcePlateRecord& plate) const {
  // The butt-knee plate stands at the corner its two faces make: it has a
  // location and an offset whatever the faces are; no location while its
  // position-controls flag is set (a point places it).
  if (role == PlateRow::Location) return !plate.GetHidePositionControls();
  // The base version is not consulted, so the empty rows have to be refused here. Otherwise their
  // id of 0 would be returned, which says that there is no such row, instead of the -1 for a
  // hidden one.
  return role != PlateRow::None;
}

std::unique_ptr<BaseEnforcePlateEditor> ButtKneeLibProperties::MakeEditor(const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<ButtKneePlateEditor>(mng, true);
}

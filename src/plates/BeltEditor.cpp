/*
 * Carries belt settings between the work configuration and the belts being edited. A new belt is
 * filled from the last used values, and CreateObject writes the first belt's values back before it
 * builds the sheets. Ending files are listed once, when the editor is built, and AddObject later
 * matches an added belt's endings against that list by file name.
 */
#include "plates/BeltEditor.h"

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/ZelkorAppl.h"
#include "plates/SheetFinishing.h"
#include "plates/SheetObjectConfig.h"
#include "res/Ferrolan_res.h"

namespace {
constexpr int kBeltNameText = 30115;

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is returned;
// "belts/end.x" gives "end.x".
std::wstring ShortName(const std::wstring& path) { return path.substr(path.find_last_of(L'/') + 1); }
}  // namespace

BeltEditor::BeltEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!config)
    return;
  std::vector<std::wstring> files;
  FillEndigsFileNames(GetEndingsPath(), files);
  SetEndingFileNames(files);
  // An index equal to the list size lies one past the last file, so neither end starts with a
  // listed file selected: with 3 files the valid indexes are 0 to 2 and both ends get 3.
  SetCurrentEndingIndexOnly(true, files.size());
  SetCurrentEndingIndexOnly(false, files.size());
  SetAutoFaces(config->m_beltCfg.m_autoFaces);
}

// Stores the colour here as well as in WriteBackConfig, so a colour choice is kept even when the
// command ends without CreateObject.
BeltEditor::~BeltEditor() {
  if (const FerrolanConfigPtr config = GetWorkConfig()) {
    config->m_beltCfg.m_color = GetColor(0);
    config->m_beltCfg.m_sourceColor = GetUseColorType(0) == UserObjectParam::useSourceColor;
  }
}

std::wstring BeltEditor::GetWorkObjectGuid() const { return BELT_GUID; }

int BeltEditor::GetEditCommand() const { return EDIT_CMD_BELT; }

IUserObject3DPtr BeltEditor::GetBeltObj(const IModelObjectPtr& object) { return GetUserObjCheckGUID(BELT_GUID, object); }

IBeltObjectParamPtr BeltEditor::GetWorkBeltObjectParamByIndex(int index) {
  // The sign is tested before the cast, as -1 would otherwise turn into the largest 64-bit index.
  return index < 0 ? nullptr : IBeltObjectParamPtr(GetObjectParam(static_cast<std::uint64_t>(index)));
}

IBeltObjectParamPtr BeltEditor::GetWorkBeltObjectParam() { return GetWorkBeltObjectParamByIndex(0); }

std::wstring BeltEditor::GetEndingsPath() {
  const FerrolanConfigPtr config = GetWorkConfig();
  return config ? config->m_endingPath : std::wstring();
}

void BeltEditor::SetThick(double thick) {
  SharedBeltEditor::SetThick(thick);
  // Each call puts the default text in place of the material name, so a name chosen earlier does
  // not survive a change of thickness made through here.
  SetMaterialName(DefaultMaterialText());
}

// Returns the added object's parameters whether or not its endings are matched; the ending step
// only moves the current selection at each end.
IAPIObjectPtr BeltEditor::AddObject(const IModelObjectPtr& object) {
  const IAPIObjectPtr params = ShapeEditor::AddObject(object);
  if (params)
    TakeCreateSpcObjOf(object);
  const IBeltObjectParamPtr belt(params);
  const IBeltEndingParamPtr endings = belt ? belt->GetEndingParam() : nullptr;
  if (!endings)
    return params;
  const std::vector<std::wstring>& files = GetEndingFileNames();
  for (const bool first : {true, false}) {
    // Only a user ending is looked up in the file list; for another type the selection at that end
    // stays as it was.
    if (endings->GetEndingType(first) != bet_userEnding)
      continue;
    const std::wstring name = ShortName(endings->GetFile(first));
    for (std::size_t i = 0; i < files.size(); ++i)
      if (ZelkorAppl::CompareNoCase(ShortName(files[i]), name) == 0) {
        // Folders and letter case are left out of the match, so an ending saved under another
        // folder still finds its file. The first match wins when two listed files share a name,
        // and without a match the selection is unchanged.
        SetCurrentEndingIndexOnly(first, i);
        break;
      }
  }
  return params;
}

// False means only that no object could be created. Without a configuration, or when the object
// lacks one of the needed interfaces, the belt stays with the values it already has and the result
// is still true.
bool BeltEditor::CreateNewObjectByConfig() {
  const IAPIObjectPtr params = CreateNewObject();
  if (!params)
    return false;
  // Relies on CreateNewObject placing the new object last in the work list.
  if (const IModelObjectPtr object = GetWorkObjects().back().m_object)
    object->SetName(ZelkorAppl::LoadMarduneStr(kBeltNameText));
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!config)
    return true;
  const BeltCfg& last = config->m_beltCfg;
  TakeConfiguredColour(GetWorkObjects().back(), last.m_sourceColor, last.m_color);
  const IBeltObjectParamPtr belt(params);
  const IShapeObjectParamPtr shape(params);
  const IBeltEndingParamPtr endings = belt ? belt->GetEndingParam() : nullptr;
  if (!belt || !shape || !endings)
    return true;
  // A stored ending type is used only while its file still exists; otherwise that end starts free,
  // so a deleted ending file does not stop a new belt from being made.
  endings->SetEndingType(true, ZelkorAppl::ExistFile(last.m_firstEndingFile) ? last.m_firstEndingType : bet_freeEnding);
  endings->SetEndingType(false,
                         ZelkorAppl::ExistFile(last.m_secondEndingFile) ? last.m_secondEndingType : bet_freeEnding);
  endings->SetSymmetric(last.m_endingsSymmetry);
  endings->SetOffset(true, last.m_firstEndingOffset);
  endings->SetOffset(false, last.m_secondEndingOffset);
  // Tests the stored type, not the one just applied: an end set free because its file is missing
  // still carries the file name, and WriteBackConfig can store that name again.
  if (last.m_firstEndingType != bet_freeEnding)
    endings->SetFile(true, last.m_firstEndingFile);
  if (last.m_secondEndingType != bet_freeEnding)
    endings->SetFile(false, last.m_secondEndingFile);
  endings->SetAuto(true, last.m_firstEndingAuto);
  endings->SetAuto(false, last.m_secondEndingAuto);
  endings->SetTyposizes(true, last.m_firstEndingTyposizes);
  endings->SetTyposizes(false, last.m_secondEndingTyposizes);
  // The section is applied before the single dimensions, so the width and thickness set below are
  // the ones that stay on the belt.
  belt->SetAssortmentType(ApplyConfiguredSection(last.m_assortType, last.m_packedTarsaParams,
                                                 last.m_packedQuorrelParams, belt->GetTarsaParam(),
                                                 belt->GetQuorrelParam(), shape));
  shape->SetDisplayName(last.m_displayName);
  belt->SetWidth(last.m_width);
  belt->SetThick(last.m_thickness);
  belt->SetWidthDirection(last.m_widthDirection);
  belt->SetLocation(last.m_location);
  belt->SetOffset(last.m_offset);
  belt->SetThickDirection(last.m_thickDir);
  shape->SetUseMaterial(last.m_useMaterial);
  // An ending whose file cannot be read (reported) is plain on the new belt.
  for (const bool first : {true, false})
    if (endings->GetEndingType(first) != bet_freeEnding && !UpdateEndingParam(first))
      endings->SetEndingType(first, bet_freeEnding);
  GiveConfiguredSpc(*config, belt->GetSpcSynchronizeParam());
  return true;
}

// Takes everything from the first belt and the editor's own state. All the interfaces are checked
// before the first assignment, so the configuration is either updated as a whole or left
// untouched.
void BeltEditor::WriteBackConfig() {
  const FerrolanConfigPtr config = GetWorkConfig();
  const IBeltObjectParamPtr belt = GetWorkBeltObjectParam();
  const IShapeObjectParamPtr shape(belt);
  const IBeltEndingParamPtr endings = belt ? belt->GetEndingParam() : nullptr;
  if (!config || !belt || !shape || !endings)
    return;
  BeltCfg& last = config->m_beltCfg;
  last.m_assortType = belt->GetAssortmentType();
  // Packed parameters are replaced only for the section kind in use; the other kind keeps its last
  // stored set for when it is chosen again.
  if (last.m_assortType == at_Quorrel)
    if (const IShapeQuorrelParamPtr quorrel = GetSectionQuorrelParams())
      last.m_packedQuorrelParams = quorrel->GetPackedParams();
  if (last.m_assortType == at_Tarsa)
    if (const IShapeTarsaParamPtr tarsa = belt->GetTarsaParam())
      last.m_packedTarsaParams = tarsa->GetPackedParams();
  last.m_width = belt->GetWidth();
  last.m_thickness = belt->GetThick();
  last.m_widthDirection = belt->GetWidthDirection();
  last.m_location = belt->GetLocation();
  last.m_offset = belt->GetOffset();
  last.m_thickDir = belt->GetThickDirection();
  last.m_useMaterial = shape->GetUseMaterial();
  last.m_firstEndingType = endings->GetEndingType(true);
  last.m_secondEndingType = endings->GetEndingType(false);
  last.m_endingsSymmetry = endings->GetSymmetric();
  last.m_firstEndingOffset = endings->GetOffset(true);
  last.m_secondEndingOffset = endings->GetOffset(false);
  last.m_firstEndingFile = endings->GetFile(true);
  last.m_secondEndingFile = endings->GetFile(false);
  last.m_firstEndingAuto = endings->GetAuto(true);
  last.m_secondEndingAuto = endings->GetAuto(false);
  last.m_firstEndingTyposizes = endings->GetTyposizes(true);
  last.m_secondEndingTyposizes = endings->GetTyposizes(false);
  // This flag goes to the metal structure settings, not to the belt record.
  config->m_metalStructParam.m_createSPCObject = GetCreateSpcObj();
  last.m_sourceColor = GetUseColorType(0) == UserObjectParam::useSourceColor;
  last.m_color = GetColor(0);
  last.m_autoFaces = GetAutoFaces();
}

bool BeltEditor::CreateObject() {
  // Runs before the build, so the settings are remembered even if creating the sheets fails.
  WriteBackConfig();
  const IBeltObjectParamPtr belt = GetWorkBeltObjectParam();
  const ISpcSynchronizeParamPtr spc = belt ? belt->GetSpcSynchronizeParam() : nullptr;
  // Without specification settings the all-ones value is passed in place of a section number.
  return CreateSheetObjects(*this, spc ? spc->GetSectionNum() : 0xFFFFFFFFu);
}

// Errors are reported under the same text that CreateNewObjectByConfig gives a new belt as its
// name.
void BeltEditor::ReportBuildErrors() const { ReportSheetBuildErrors(*this, ZelkorAppl::LoadMarduneStr(kBeltNameText)); }

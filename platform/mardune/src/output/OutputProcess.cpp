/*
 * Runs a panel command in which the user lists parts of a 3D document and, if files are written, a
 * folder, and leaves the actual output to Produce. RunProcess starts the host process, Run takes
 * the first parts from the selection, and hovering and clicking then add or remove parts.
 * UpdateControls brings the panel in line with m_parts and m_folder after a change. Enter only
 * sets m_confirmed; the output happens in EndProcess, which produces nothing without that flag.
 */
#include "mardune/OutputProcess.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "mardune/Converters.h"
#include "mardune/FileNameHelper.h"
#include "mardune/FolderChoice.h"
#include "mardune/OutputSheet.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"

namespace {

constexpr int kPartsTip = 31703, kDeleteTip = 30230;

}  // namespace

// doc is moved from, so the later members read m_doc, which must therefore be declared before
// them.
OutputPartsProcess::OutputPartsProcess(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc,
                                       int commandId)
    : PropertyManagerObject(libName, resModule),
      m_doc(std::move(doc)),
      m_commandId(commandId),
      m_highlighter(m_doc),
      m_folder(DocumentFolder(IZelkorDocumentPtr(m_doc))) {}

OutputPartsProcess::~OutputPartsProcess() { UnAdviseFrameEvents(); }

bool OutputPartsProcess::RunProcess() {
  if (!PreparePanelProcess(m_doc, true, GetPrompt())) return false;
  AdviseFrameEvents(m_doc);
  return GetProcess()->Start(0, true);
}

bool OutputPartsProcess::InitProcessParam() {
  const bool made = PropertyManagerObject::InitProcessParam();
  AdviseProcess3DEvents();
  return made;
}

// Collects the accepted bodies of the selected objects; two objects leading to the same body add
// it once. The selection is cleared afterwards even if nothing was accepted.
std::vector<IBodyPtr> OutputPartsProcess::InitialParts() const {
  std::vector<IBodyPtr> parts;
  const ISelectionManagerPtr selection = m_doc ? m_doc->GetSelectionManager() : ISelectionManagerPtr();
  if (!selection) return parts;
  for (const IZelkorAPIObjectPtr& object : selection->GetSelected()) {
    for (const IBodyPtr& body : PartsOf(IAPIObjectPtr(object)))
      if (std::none_of(parts.begin(), parts.end(), [&](const IBodyPtr& b) { return zkapi::SameObject(b, body); }))
        parts.push_back(body);
  }
  selection->UnselectAll();
  return parts;
}

bool OutputPartsProcess::Run() {
  SetStarting(false);
  if (m_parts.empty()) m_parts = InitialParts();
  m_confirmed = false;
  UpdateControls();
  UpdateHighlighting();
  return true;
}

bool OutputPartsProcess::EndProcess() {
  const auto keep = shared_from_this();  // the host's sinks may hold the last reference
  if (m_confirmed) Produce();
  // Reset so that a second call does not produce again.
  m_confirmed = false;
  TerminateProcessEvents();
  UnAdviseFrameEvents();
  m_highlighter.UnChooseAll(zkChMAllColors);
  return true;
}

// ---- picking

std::vector<IBodyPtr> OutputPartsProcess::PartsOf(const IAPIObjectPtr& object) const {
  std::vector<IBodyPtr> parts;
  for (const IBodyPtr& body : ZelkorAppl::GetPickedBodies(IModelObjectPtr(object)))
    if (AcceptsBody(body)) parts.push_back(body);
  return parts;
}

// Remembers the accepted bodies of the object for MouseDown, and lets through only objects that
// have at least one.
bool OutputPartsProcess::FilterObject(IAPIObjectPtr object) {
  m_hovered = PartsOf(object);
  return !m_hovered.empty();
}

// Forgets the last hovered bodies, so that a click that follows does not toggle them.
bool OutputPartsProcess::PlacementChange(const MbPlacement3D&) {
  m_hovered.clear();
  return false;
}

bool OutputPartsProcess::MouseDown(int, long, long) {
  // Taking the bodies empties m_hovered, so another click toggles nothing until FilterObject has
  // filled it again.
  if (const std::vector<IBodyPtr> bodies = std::exchange(m_hovered, {}); !bodies.empty()) ToggleParts(bodies);
  return true;
}

// Treats the bodies of one click as a group: they are removed only if all of them are listed,
// otherwise the absent ones are added. With A and B listed, a click giving B and C leads to A, B,
// C, and the same click again leaves A.
void OutputPartsProcess::ToggleParts(const std::vector<IBodyPtr>& bodies) {
  const auto listed = [&](const IBodyPtr& body) {
    return std::find_if(m_parts.begin(), m_parts.end(), [&](const IBodyPtr& b) { return zkapi::SameObject(b, body); });
  };
  if (std::all_of(bodies.begin(), bodies.end(), [&](const IBodyPtr& body) { return listed(body) != m_parts.end(); })) {
    for (const IBodyPtr& body : bodies) m_parts.erase(listed(body));
  } else {
    for (const IBodyPtr& body : bodies)
      if (listed(body) == m_parts.end()) m_parts.push_back(body);
  }
  m_highlighter.UnSelectAll();
  UpdateControls();
  UpdateHighlighting();
}

// ---- the panel

std::wstring OutputPartsProcess::PartName(const IBodyPtr& body) {
  std::wstring name;
  ZelkorAppl::GetObjectName(IAPIObjectPtr(ZelkorAppl::GetObjByBody(body)), false, name);
  return name;
}

std::vector<std::wstring> OutputPartsProcess::PartFileStems() const {
  std::vector<std::wstring> names;
  names.reserve(m_parts.size());
  for (const IBodyPtr& body : m_parts) names.push_back(PartName(body));
  return output::OutputFileStems(names);
}

// Gives the tail of a message: for a.pdf and b.pdf it is "; replaced: a.pdf, b.pdf", and for an
// empty list an empty text.
std::wstring OutputPartsProcess::ReplacedText(const std::vector<std::filesystem::path>& replaced) {
  constexpr int kReplacedText = 31749;  // "replaced: %s"
  std::wstring names;
  for (const std::filesystem::path& path : replaced)
    names += (names.empty() ? L"" : L", ") + Converters::FromUtf8(path.filename().string());
  return names.empty() ? std::wstring() : L"; " + ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kReplacedText), {names});
}

void OutputPartsProcess::ShowControls() {
  IPropertyEditListPtr parts = CreateEditList();
  InitPropertyControl(parts, kPartsList, kPartsList, kPartsTip, true, zkNameAlwaysVisible, true);
  AddAdditionalButton(parts, kDeleteButton, 0, kDeleteTip, 0);
  if (WritesFiles()) {
    IPropertyEditPtr folder = CreateEdit(zkControlEdit);
    InitPropertyControl(folder, kFolderField, kFolderField, 0, true, zkNameAlwaysVisible, true);
  }
  ShowOwnControls();
  UpdateControls();
}

// Works with whichever controls exist, as there is no folder field when no files are written.
void OutputPartsProcess::UpdateControls() {
  if (IPropertyListPtr list{GetPropertyControl(kPartsList)}) {
    list->ClearItems();
    for (const IBodyPtr& body : m_parts) list->AddItem(PartName(body));
    list->SetCurrentIndex(static_cast<int>(m_parts.size()) - 1);
  }
  if (IPropertyEditPtr folder{GetPropertyControl(kFolderField)}) {
    folder->SetText(m_folder.empty() ? LoadText(kNoFolderText) : m_folder);
    folder->SetReadOnly(true);  // the folder is chosen with the field's button only
  }
  if (IPropertyManagerPtr panel = GetPropertyManager()) panel->SetButtonEnabled(pbEnter, CanProduce());
  if (IProcessPtr process = GetProcess()) process->SetPrompt(WaitingPrompt());
}

std::wstring OutputPartsProcess::WaitingPrompt() const {
  // The missing folder is mentioned only once parts are listed; until then the usual prompt stays.
  const bool folderMissing = WritesFiles() && m_folder.empty() && !m_parts.empty();
  return folderMissing ? LoadText(kNoFolderPromptText) : GetPrompt();
}

void OutputPartsProcess::UpdateHighlighting() {
  // Everything is cleared first, so that parts taken off the list lose their colour.
  m_highlighter.UnChooseAll(zkChMAllColors);
  for (const IBodyPtr& body : m_parts) m_highlighter.ChooseObject(IModelObjectPtr(body), zkChMLevel1ColorBase);
}

bool OutputPartsProcess::OnButtonUpdate(int buttonId, bool& enable, bool&) {
  if (buttonId == pbEnter) enable = CanProduce();
  return true;
}

bool OutputPartsProcess::OnButtonClick(int buttonId) {
  if (buttonId == pbEnter) {
    if (!CanProduce()) return false;
    // Set before the base class handles the button, so that an EndProcess reached from there
    // already sees it.
    m_confirmed = true;
  }
  bool result = PropertyManagerObject::OnButtonClick(buttonId);
  if (buttonId == pbHelp) {
    ZelkorAppl::OpenHelp(GetLibName(), m_commandId);
    result = true;
  }
  return result;
}

bool OutputPartsProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control) return false;
  const int id = control->GetId();
  if (id == kPartsList && buttonId == kDeleteButton) {
    const IPropertyListPtr list(control);
    // The list index is also the index in m_parts, because UpdateControls adds the names in that
    // order. Without a list it is -1, which the range check refuses.
    const int index = list ? list->GetCurrentIndex() : -1;
    if (index < 0 || index >= static_cast<int>(m_parts.size())) return false;
    m_parts.erase(m_parts.begin() + index);
  } else if (id == kFolderField && (buttonId == 0 || buttonId == kFolderField)) {
    const std::wstring folder = ZelkorAppl::LibChoiceFolder(m_folder);
    // An empty answer keeps the folder chosen before.
    if (!folder.empty()) m_folder = folder;
  } else {
    return false;
  }
  UpdateControls();
  UpdateHighlighting();
  return true;
}

bool OutputPartsProcess::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control || !ChangeOwnControl(control)) return false;
  // The change may bear on CanProduce, which UpdateControls asks again for the Enter button.
  UpdateControls();
  return true;
}

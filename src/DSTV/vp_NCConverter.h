#pragma once
// The NC export command (CONVERT_2_NC): a panel with the parts to export,
// the file-name and folder settings, the header option and the marking; the
// user picks parts in the model and confirms, the editor writes one NC file
// per part, and the command starts over with an empty list.
#include <memory>
#include <string>

#include "DSTV/ed_NCConverter.h"
#include "mardune/BaseProcess.h"
#include "mardune/ProcessHelpers.h"

class ShapeMng;

class NCConverterProcess : public PropertyManagerObject, public BaseDocumentFrameEventObject {
public:
  // Panel controls and buttons.
  static constexpr int kPartsList = 30231;
  static constexpr int kFileNameKinds = 30374;
  static constexpr int kFileNameEdit = 30375;
  static constexpr int kFolderField = 30376;
  static constexpr int kDeleteButton = zkListItemDelete;
  static constexpr int kUpButton = 3;
  static constexpr int kDownButton = 4;
  static constexpr int kHelpTopic = 40;
  static constexpr int kFirstTab = 13753;

  NCConverterProcess(std::shared_ptr<ShapeMng> mng, IZelkorDocument3DPtr doc);
  ~NCConverterProcess() override;

  // Starts the host process with the panel; false without a document or a
  // host process, or when the panel cannot be made.
  bool RunProcess();
  DSTV::NCEditorPtr GetNcEditor() const { return m_editor; }

  bool PlacementChange(const MbPlacement3D& placement) override;
  bool Run() override;
  bool FilterObject(IAPIObjectPtr object) override;
  bool EndProcess() override;
  bool OnButtonClick(int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnButtonUpdate(int buttonId, bool& enable, bool& checked) override;
  bool OnCheckItem(IPropertyControlPtr control, int index, bool checked) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool InitProcessParam() override;
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return kFirstTab; }
  void ShowControls() override;
  // A click in the model picks the object the filter accepted last.
  bool MouseDown(int keys, long x, long y) override;
  virtual IZelkorDocument3DPtr GetDocument() { return m_doc; }
  virtual bool OpenHelp();
  virtual bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document);

  void InitSelectionGroup();
  void CreateMarkingTab();
  void UpdateControls();
  // The whole list and the whole highlight anew.
  void UpdateList();
  void UpdateHighLighting();
  std::wstring SelectFolder();

private:
  // The bodies an object stands for that may be exported: the object's
  // bodies (each piece of a plate that came out in pieces), or the body
  // itself; none otherwise.
  std::vector<IBodyPtr> ExportableBodies(const IAPIObjectPtr& object) const;
  // Takes the bodies off the list when all are on it, else adds those not on it.
  void Pick(const std::vector<IBodyPtr>& bodies);
  void Pick(const IBodyPtr& body);
  // The list row and the highlight of one part: the part's row added at the
  // end or removed from the index, its highlight set or cleared. The rest
  // of the list and of the highlight stay as they are.
  void ShowAdded(std::size_t index);
  void ShowRemoved(std::size_t index, const IBodyPtr& body);
  // Makes the part at the index (-1: none) the current one: the list's
  // current row, and the highlight that marks it moved from the part marked
  // before.
  void MarkCurrent(int index);
  std::wstring PartName(std::size_t index) const;
  bool ChangeMarking(int id, const IPropertyControlPtr& control);
  bool MoveProp(int buttonId);
  // The balloon that tells why a typed file name is refused.
  void ShowNameFault(DSTV::NCEditor::NameFault fault) const;
  // Confirmation is offered with at least one part and a folder; the prompt
  // names the one still missing.
  void UpdateEnterState();

  IZelkorDocument3DPtr m_doc;
  Highlighter m_highlighter;
  DSTV::NCEditorPtr m_editor;
  int m_currentItem = -1;
  int m_currentProp = -1;
  bool m_confirmed = false;  // the user ended with Enter
  std::vector<IBodyPtr> m_hovered;  // accepted by the filter, taken by the next click
  IBodyPtr m_marked;         // highlighted as the current part
};

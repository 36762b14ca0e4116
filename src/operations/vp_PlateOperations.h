#pragma once
// The commands of the operations on plates: the puncture (command 34: the
// plates to cut, then the profiles passing through them, and the fragment
// by fragment type and profile type), the patch (39: the puncture to close)
// and the unstitch (36: the plate, then the borders along which it is
// split).
#include <memory>
#include <vector>

#include "mardune/ProcessEnums.h"
#include "operations/ed_PlateOperations.h"
#include "operations/vp_EndOperationProcess.h"

enum PunctureState : int {
  ps_undef = 0,
  ps_cutObjects = 1,
  ps_formObjects = 2,
  ps_webObject = 3,
  ps_flangeObject = 4,
};

class CreatePunctureProcess : public EndOperationProcess {
public:
  CreatePunctureProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  // The plates to cut go out of view again (a build that failed showed them).
  bool Run() override;
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  // The lists of the plates and the profiles: activated, the next picks fill
  // that list; their delete button takes the ticked rows out.
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  // The row chosen in the profiles' list stands out in the highlighting.
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool ContextMenuClick(int itemId) override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  // The profiles passing through: the one of the list's current row in the
  // second colour, the others in the base colour (the plates to cut are out
  // of view, their phantoms show them punctured).
  void UpdateHighLighting() override;
  PunctureState GetState() const { return m_state; }
  int GetFirstTabBmpImage() override { return 30234; }

protected:
  bool IsComplete() const override;
  void PrepareNext() override;
  void ReleaseChoice() override;
  void ShowHidden() override { m_visibleUtil.clear(); }

private:
  PunctureEditor* GetPunctureEditor() const;
  // Picks one body into the list of the state (a group selection only
  // adds); false when the list takes none.
  bool Pick(const IBodyPtr& body, bool onlyAdd);
  void FillList(int id, const std::vector<std::wstring>& items, const std::wstring& current);
  // A list of the chosen objects, marked as the field the picks fill while
  // its state is the current one.
  void FillObjectList(int id, const ObjectRefList& objects, PunctureState state);
  void RemoveTickedRows(int id);
  // Keeps the plates to cut out of view while the command runs.
  void FillVisibleUtils();

  PunctureState m_state = ps_cutObjects;
  std::vector<std::shared_ptr<UtilShowHideObject>> m_visibleUtil;
};

class PatchProc : public EndOperationProcess {
public:
  PatchProc(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  // The puncture field's buttons clear the puncture.
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  int GetFirstTabBmpImage() override { return 30255; }

protected:
  // The panel's info window tells what the command asks for.
  void StartParts() override;
  bool IsComplete() const override;
  void PrepareNext() override;

private:
  PatchEditor* GetPatchEditor() const;
  // The specification tab: whether patches are lines of the specification,
  // and in which section; then the display group.
  void CreatePropertyTab();
};

// The panel is the framework's main tab (the plate and the borders), and
// the highlighting the framework editor's.
class CreateUnstitchProcess : public EndOperationProcess, public BaseUnstitchProcess {
public:
  CreateUnstitchProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool OnCheckItem(IPropertyControlPtr control, int index, bool checked) override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  void UpdateHighLighting() override;
  bool DrawPhantom(bool showErrors) override;
  std::shared_ptr<SharedUnstitchEditor> GetSharedUnstitchEditor() override;
  void SetProcessState(UnstitchState state) override;
  UnstitchState GetState() const { return m_processState; }
  int GetFirstTabBmpImage() override { return 30175; }

protected:
  bool IsComplete() const override;
  void PrepareNext() override;
  void ReleaseChoice() override;
  void ShowHidden() override { m_VisibleUtil.clear(); }

private:
  UnstitchEditor* GetUnstitchEditor() const;
  // Refreshes what a change on the main tab asks for.
  void Apply(const SharedUpdate& update);
};

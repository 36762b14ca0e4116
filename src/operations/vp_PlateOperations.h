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
#include "operations/vp_OperationProcess.h"

enum PunctureState : int {
  ps_undef = 0,
  ps_cutObjects = 1,
  ps_formObjects = 2,
  ps_webObject = 3,
  ps_flangeObject = 4,
};

class CreatePunctureProcess : public OperationProcess {
public:
  CreatePunctureProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool ContextMenuClick(int itemId) override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  void UpdateHighLighting() override;
  PunctureState GetState() const { return m_state; }

protected:
  bool IsComplete() const override;
  void PrepareNext() override;

private:
  PunctureEditor* GetPunctureEditor() const;
  // Picks one body into the list of the state (a group selection only
  // adds); false when the list takes none.
  bool Pick(const IBodyPtr& body, bool onlyAdd);
  void FillList(int id, const std::vector<std::wstring>& items, const std::wstring& current);

  PunctureState m_state = ps_cutObjects;
};

class PatchProc : public OperationProcess {
public:
  PatchProc(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;

protected:
  bool IsComplete() const override;
  void PrepareNext() override;

private:
  PatchEditor* GetPatchEditor() const;
};

class CreateUnstitchProcess : public OperationProcess {
public:
  CreateUnstitchProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  UnstitchState GetState() const { return m_state; }

protected:
  bool IsComplete() const override;
  void PrepareNext() override;

private:
  UnstitchEditor* GetUnstitchEditor() const;
  void SetProcessState(UnstitchState state);

  UnstitchState m_state = uss_plate;
};

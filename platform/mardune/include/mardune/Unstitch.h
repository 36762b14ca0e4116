#pragma once
// The framework's part of the unstitch: the editor's choice of the plate and
// of the borders it is split along, their highlighting, and the command's
// main tab (the plate field and the list of borders).
#include <list>
#include <memory>
#include <string>

#include "mardune/BaseProcess.h"
#include "mardune/PlateOperations.h"
#include "mardune/ProcessEnums.h"
#include "mardune/ProcessHelpers.h"

class SharedUnstitchEditor {
public:
  virtual ~SharedUnstitchEditor() = default;
  // The parameters of the unstitch being edited (empty when there is none).
  virtual IUnstitchOperationParamPtr GetWorkUnstitchObjectParam() = 0;
  // Whether the body can be split: any body with a solid.
  virtual bool IsGoodUnstitchObject(const IBodyPtr& body) const;
  // Takes the body as the plate to split, or clears the plate when the body
  // is the plate already; false for a body that cannot be split.
  virtual bool AddOrRemoveUnstitchObject(const IBodyPtr& body);
  // Toggles a border: a face, or an object with a body; false for anything
  // else (a null object included).
  bool AddOrRemoveBorderObject(const IModelObjectPtr& border);
  // The border's row, -1 when it is none.
  int GetBorderObjectIndex(const IModelObjectPtr& border);
  // Keeps the plate out of view (its phantom shows it split): the list then
  // holds the plate's show/hide object alone, and nothing without a plate.
  void FillVisibleUtils(std::list<std::shared_ptr<UtilShowHideObject>>& utils, const IZelkorDocument3DPtr& document);
  // The plate in the first colour, the borders in the base colour.
  virtual void UpdateHighLighting(Highlighter& highlighter, const IZelkorDocument3DPtr& document);
  virtual std::wstring GetZCSObjNameByID(const std::wstring& id) const;
};

class BaseUnstitchProcess {
public:
  // The main tab's controls.
  static constexpr int kPlateField = 30160;   // hint 30161, tip 30162
  static constexpr int kBordersList = 30163;  // hint 30164, tip 30165
  static constexpr int kDeleteTip = 30313;

  // What a change on the main tab asks the command to refresh.
  struct SharedUpdate {
    bool controls = false;
    bool phantom = false;
    bool highlighting = false;
  };

  virtual ~BaseUnstitchProcess();
  virtual std::shared_ptr<SharedUnstitchEditor> GetSharedUnstitchEditor() = 0;
  virtual void SetProcessState(UnstitchState state) { m_processState = state; }

  // Adds the plate field and the borders' list to the panel's current tab.
  void CreateMainTab(PropertyManagerObject& panel);
  // Shows the chosen plate and borders; the field of the state picks.
  void UpdateSharedControls(PropertyManagerObject& panel, const IZelkorDocument3DPtr& document);
  // The plate field: activated, the plate is picked (again); cleared, the
  // plate goes and is picked again. The borders' list: activated, borders
  // are picked; its delete button takes out the ticked rows (else the
  // current one). True when the press was the main tab's.
  bool OnSharedControlCommand(PropertyManagerObject& panel, const IPropertyControlPtr& control, int buttonId,
                              SharedUpdate& update);
  // Nothing on the main tab takes a typed value.
  bool OnChangeSharedControlValue(const IPropertyControlPtr& control, SharedUpdate& update);
  // A row of the borders' list chosen: the highlighting follows.
  bool OnSharedSelectItem(const IPropertyControlPtr& control, int index, bool selected, SharedUpdate& update);

  UnstitchState m_processState = uss_undef;
  std::list<std::shared_ptr<UtilShowHideObject>> m_VisibleUtil;
};

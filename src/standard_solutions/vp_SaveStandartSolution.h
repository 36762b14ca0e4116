#pragma once
// The save-standard-solution command: the user chooses the solution type,
// picks the base members role by role and the objects of the joint (the
// knot), types a name, a description and hints, and confirms; the solution
// is written into the configured library and the command starts over for
// the next one. The panel shows the type, one field per role with its hint,
// the lists of beams, secondary beams and knot objects, name and description.
#include <cstdint>
#include <memory>

#include "core/FerrolanBaseProcess.h"
#include "standard_solutions/StdSolutionSaver.h"

// What a pick in the model means now.
enum SaveStdSolState : std::int32_t {
  ssss_undefIncompl = 0,  // nothing is taken
  ssss_knotObjects = 1,   // toggles a knot object
  ssss_pillar = 2,        // states 2 to 7 pick the base member of role state - 2
  ssss_beam = 3,
  ssss_mainBeam = 4,
  ssss_secondaryBeam = 5,
  ssss_baseObj = 6,
  ssss_link = 7,
};

// The role a state picks; ssbt_unknown for the other states.
StandartSolutionBaseObjectType GetObjectTypeByProcState(SaveStdSolState state);
// The state a run of the type starts in.
SaveStdSolState StartStateOfType(StandartSolutionType type, SaveStdSolState current);

class SaveStdSolProc : public FerrolanBaseProcess {
public:
  explicit SaveStdSolProc(std::shared_ptr<ShapeMng> mng);
  ~SaveStdSolProc() override;

  StdSolutionSaver* GetStandartSolutionEditor() const;

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  void UpdateHighLighting() override;
  bool OnButtonClick(int buttonId) override;
  bool OpenHelp() override;
  void NewSearch() override {}
  void SetEnterEnable() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr) override { return true; }
  bool MouseDown(IAPIObjectPtr object) override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return 0; }
  std::wstring GetProcessName() override;
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;

  // The panel (vp_SaveStandartSolutionPanel.cpp).
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;

  SaveStdSolState GetProcessState() const { return m_processState; }
  // The state that follows from the base members picked.
  SaveStdSolState CalcProcessState() const;
  // Stores the state and gives the host the pick mode (2 for knot objects).
  void SetProcessState(SaveStdSolState state);
  // Position in the saver's base members of the one current in this state, or -1.
  std::int32_t GetCurrentBaseObj() const;
  std::int32_t GetCurrentKnotObj() const;

private:
  // The picked object's body (base-member states) or its node (knot state).
  static IBodyPtr PickedBody(const IAPIObjectPtr& object);
  IModelObjectPtr PickedKnotObject(const IAPIObjectPtr& object);
  // The knot objects in list order: tree index order, then the others.
  std::vector<IModelObjectPtr> KnotObjectsInOrder() const;
  // Enter, the panel and the highlighting after a change.
  void Refresh();
  // The command closes.
  void TearDown();

  SaveStdSolState m_processState = ssss_pillar;
  std::uint32_t m_currentKnotObj = 0;
  std::uint32_t m_currentBeam = 0;
  std::uint32_t m_currentSecBeam = 0;
};

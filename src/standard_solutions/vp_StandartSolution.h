#pragma once
// The command that applies a standard solution: the user chooses an entry
// of the library, picks the base members the solution asks for role by
// role, sees the knot at the computed placement, turns it, chooses or edits
// a parameter row and confirms; the knot's objects are made again there
// under one macro, in one undo step, and the command starts over on the
// same solution. Opened on such a macro, it reads the solution, its row,
// its turn and its members back and replaces the macro on confirmation.
#include <cstdint>
#include <memory>
#include <string>

#include "core/FerrolanBaseProcess.h"
#include "standard_solutions/StdSolutionInserter.h"

// The role being picked.
enum ApplyStdSolState : std::int32_t {
  asss_undefIncompl = 0,
  asss_pillar = 1,
  asss_beam = 2,
  asss_mainBeam = 3,
  asss_secondaryBeam = 4,
  asss_baseObj = 5,
  asss_link = 6,
};

class CreateStdSolProc : public FerrolanBaseProcess {
public:
  static constexpr std::uint32_t kNoSlot = StdSolutionBaseEditor::kNoIndex;

  CreateStdSolProc(std::shared_ptr<ShapeMng> mng, IModelObjectPtr editObj);
  ~CreateStdSolProc() override;

  StdSolutionInserter& GetStandartSolutionEditor() const;

  // ---- the process
  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  bool ContextMenuClick(int) override { return true; }
  int GetContextMenuID() override { return 0; }
  // Tab: the knot turns to its next state (for the types that can be turned).
  void ChangeDirection() override;
  void UpdateHighLighting() override;
  bool OpenHelp() override;
  bool ShowPhantom(bool showErrors) override;
  void HidePhantom() override {}
  void ClearPhantom() override {}
  void SetEnterEnable() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr) override { return true; }
  bool MouseDown(IAPIObjectPtr object) override;
  std::wstring GetHint() override;
  void SetOtherMetalStructPositionPoint(IBodyPtr, bool, SpecificPointType) override {}

  // ---- the panel (vp_StandartSolutionPanel.cpp)
  std::wstring GetProcessName() override;
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override;
  void ShowControls() override;
  void UpdateControls() override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  // Whether a member control shows for the loaded solution's type.
  bool IsVisibleControl(std::uint32_t id) const;

  // ---- the solution and the picking
  // The library's choice dialog; true when an entry chosen was read.
  bool SelectStdSolutionFromLib();
  // Reads an entry of a library out; true when it holds a solution. A
  // library or entry that cannot be read is reported and leaves no solution.
  bool ChangeStdSolution(const std::wstring& libName, const std::wstring& fNameInLib);
  // The state that follows from the filled slots.
  ApplyStdSolState CalcProcessState() const;
  static StandartSolutionBaseObjectType GetObjectTypeByProcState(ApplyStdSolState state);
  // The state a solution of the type starts in; the state given for a type
  // outside the known ones.
  static ApplyStdSolState FirstState(StandartSolutionType type, ApplyStdSolState current);
  // The turn that follows a state for a solution type.
  static RotationState NextRotationState(StandartSolutionType type, RotationState state);
  // Position of the slot being picked in the editor's slots; kNoSlot for none.
  std::uint32_t GetCurrentBaseObj() const;
  // The saved hint of the slot being picked.
  std::wstring GetCurrentSubHint() const;

  ApplyStdSolState GetProcessState() const { return m_processState; }
  std::uint32_t GetCurrentBeam() const { return m_currentBeam; }
  std::uint32_t GetCurrentSecBeam() const { return m_currentSecBeam; }
  std::uint32_t GetCurrentObj() const { return m_currentObj; }
  const IExternalTessellationObjectPtr& GetKnotPhantom() const { return m_knotPhantom; }

private:
  void SetProcessState(ApplyStdSolState state) { m_processState = state; }
  // Puts a picked body into the first empty slot of a listed role.
  void PickIntoList(const IBodyPtr& body, StandartSolutionBaseObjectType role, std::uint32_t& current);
  // The panel, the preview, the highlighting and the prompt after a change.
  void Refresh();
  bool IsEditing() const;

  // Panel helpers (vp_StandartSolutionPanel.cpp).
  void CreateMemberControls();
  void CreateSolutionControls();
  void CreateSpcTab();
  void UpdateMemberControls();
  void UpdateListsAndRows();
  bool RemovePickedFromList(const IPropertyControlPtr& control, StandartSolutionBaseObjectType role,
                            std::uint32_t& current);
  // Runs a button of the row list; false for no button of it.
  bool RowCommand(int buttonId);
  bool MemberCommand(int id, int buttonId, bool& handled);

  std::uint32_t m_currentBeam = 0;
  std::uint32_t m_currentSecBeam = 0;
  std::uint32_t m_currentObj = kNoSlot;
  ApplyStdSolState m_processState = asss_pillar;
  IExternalTessellationObjectPtr m_knotPhantom;
  bool m_showDialog = true;
  IModelObjectPtr m_editObjMacro;
};

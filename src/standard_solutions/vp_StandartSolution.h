#pragma once
// The command base that shows and edits the parameters of one knot object of
// a standard solution in the working row of the solution's parameter table:
// the panel group of the object's parameters (plates, stiffening plates,
// hole groups, the material preview of profiles; fastening elements have
// none), its refresh from the working row, the writes of typed values into
// the row, the sheet choice from the catalogue and the typesize dialog of
// stiffening plates. After every applied change the editor applies the row
// to the knot objects and the preview is redrawn (ShowPhantom).
//
// The derived command owns the row list and its commands, chooses the
// current knot object (m_currentObj) and builds its panel: between
// BeginPropertyGroup(IDP_STANDART_SOLUTION_OBJ_PROP_GROUP) and
// EndPropertyGroup it calls CreatePlateControls, CreateStiffeningPlateControls
// and CreateHolesControls. Its event handlers call the ones of this class
// first and handle their own controls when these answer false.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/FerrolanBaseProcess.h"
#include "mardune/ConfigStorage.h"
#include "mardune/EnforcePlate.h"
#include "standard_solutions/StdSolutionInserter.h"
#include "standard_solutions/ed_StandartSolution.h"

using mardune::StffeningPlateFacesTypes;
using ControlToParamTable = std::map<ParamTableObjectType, std::map<std::uint32_t, std::uint32_t>>;

// Ids of the panel's controls and buttons.
namespace param_panel {
inline constexpr std::uint32_t kPreview = 30365;
inline constexpr std::uint32_t kThickness = 30576;
inline constexpr std::uint32_t kDirectionButton = 30596;
inline constexpr std::uint32_t kSymmetric = 30579;
inline constexpr std::uint32_t kLength = 13115;  // IDP_PLATE_HEIGHT
inline constexpr std::uint32_t kWidth = 30116;
inline constexpr std::uint32_t kForm = 30184;
inline constexpr std::uint32_t kFormMultiAngle = 13197;
inline constexpr std::uint32_t kFormTriangle = 13200;
inline constexpr std::uint32_t kFormRectangle = 13203;
inline constexpr std::uint32_t kSizes = 30104;
inline constexpr std::uint32_t kLocation = 30098;
inline constexpr std::uint32_t kLocationCentre = 30101;
inline constexpr std::uint32_t kLocationLeft = 30102;
inline constexpr std::uint32_t kLocationRight = 30103;
inline constexpr std::uint32_t kOffset = 30107;
inline constexpr std::uint32_t kCylinderPosition = 30110;
inline constexpr std::uint32_t kAngle = 30094;
inline constexpr std::uint32_t kDiameter = 13343;  // IDP_HOLE_DIAMETER
inline constexpr std::uint32_t kRotation = 30421;
inline constexpr std::uint32_t kDistance1 = 30424;
inline constexpr std::uint32_t kDistance2 = 30427;
inline constexpr std::uint32_t kAxis = 30497;
inline constexpr std::uint32_t kFirstAxis = 30500;
inline constexpr std::uint32_t kSecondAxis = 30501;
inline constexpr std::uint32_t kIncline = 30450;
inline constexpr std::uint32_t kOpenAngle = 30455;
inline constexpr std::uint32_t kCount1 = 30453;
inline constexpr std::uint32_t kCount2 = 30454;
inline constexpr std::uint32_t kStep1 = 30460;
inline constexpr std::uint32_t kStep2 = 30461;
inline constexpr std::uint32_t kMode1 = 30451;
inline constexpr std::uint32_t kMode2 = 30452;
inline constexpr std::uint32_t kModeNeighbour = 30445;
inline constexpr std::uint32_t kModeOuter = 30446;
inline constexpr std::uint32_t kScheme = 30456;
inline constexpr std::uint32_t kSortMenu = 13593;    // ID_PLATE_SORT_MENU
inline constexpr std::uint32_t kPanelGroup = 13620;  // IDP_STANDART_SOLUTION_OBJ_PROP_GROUP
}  // namespace param_panel

class ParamTableProcess : public FerrolanBaseProcess {
public:
  static constexpr std::uint32_t kNoObject = 0xFFFFFFFFu;
  static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;

  // The editor must be a standard-solution editor. The base takes no object
  // into it, whatever workObject is: the derived command keeps the object it
  // edits itself.
  ParamTableProcess(ShapeEditorPtr editor, FerrolanProcessType procType, IModelObjectPtr workObject);
  ~ParamTableProcess() override;

  StdSolutionBaseEditor& GetStandartSolutionBaseEditor() const;
  // The key bound to a control for the current knot object's kind; kNoKey
  // when the kind or the control has none.
  std::uint32_t GetPtamTypeByCtrlID(std::uint32_t ctrlID);
  bool IsVisibleParamControl(std::uint32_t ctrlID);
  // The object's material name; empty when it has none.
  std::wstring GetMaterial(IModelObjectPtr obj);
  StffeningPlateFacesTypes GetStiffeningPlateFacesType(IModelObjectPtr obj);
  bool IsThreePlateStiffeningPlate(IModelObjectPtr obj);
  // The sizes of the stiffening plate's current form.
  void GetCurrentVariables(IModelObjectPtr obj, VariableMap& vars);
  // Rebuilds the stiffening plate with these sizes and keeps them in the
  // working row.
  void SetCurrentVariables(IModelObjectPtr obj, const VariableMap& vars);
  // The section choice of the current knot object (at_Tarsa: a catalogue
  // sheet or section, at_User: a profile's user section from the fragment
  // library); true when the object was rebuilt with it.
  bool SetObjectMaterial(IModelObjectPtr obj, AssortmentType type);

  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonID) override;
  bool OnUserMenuCommand(IPropertyControlPtr control, int index) override;

protected:
  void CreatePlateControls();
  void CreateStiffeningPlateControls();
  void CreateHolesControls();
  void CreateFastControls() {}
  void CreateProfileControls() {}

  std::uint32_t m_currentObj = kNoObject;
  bool m_holeActiveFirstAxis = true;
  ControlToParamTable m_control2paramTable;

private:
  // A control of the panel: its id, and the ids of its caption and tip.
  struct ControlSpec {
    std::uint32_t id;
    int hint;
    int tips;
  };

  void FillControl2ParamBinds();
  // Sets a control up, shown and enabled; false for an empty one.
  bool InitControl(const IPropertyControlPtr& control, const ControlSpec& spec);
  // The current knot object and its kind, asked of the editor at each use.
  IModelObjectPtr CurrentObject();
  ParamTableObjectType CurrentKind();
  // Values of the current object in the working row.
  double RowDouble(std::uint32_t key);
  std::int32_t RowInt(std::uint32_t key);
  std::vector<std::uint8_t> RowBytes(std::uint32_t key);
  void WriteRow(std::uint32_t key, const AddtionalPropValue& value);
  // A thickness typed in the row of a plate or rib of a catalogue sheet: the
  // row takes the catalogue's sheet of that thickness (its standard and steel
  // grade kept); without one, or over a sheet of another source, the row's
  // source becomes none, so the object leaves the catalogue as a thickness
  // typed in its own panel makes it. Called before the thickness is written.
  void TakeSheetOfTypedThickness(double thickness);
  // Applies the working row, redraws the preview and refreshes the controls.
  void ApplyRow();
  // Control commands by control; false when not handled.
  bool ToggleDirection();
  bool ChooseForm(int buttonID);
  void EditTyposizes();
  bool ChooseLocation(int buttonID);
  bool SwitchHoleAxis(int buttonID);
  bool ChooseScheme(int buttonID);
  bool ChooseTarsaSection(StdSolutionBaseEditor& editor, const std::shared_ptr<FerrolanShapeEditor>& shapeEditor,
                          const IShapeTarsaParamPtr& tarsa);
  bool ChooseUserSection(const std::shared_ptr<FerrolanShapeEditor>& shapeEditor, const IUserSectionParamPtr& user,
                         const IModelObjectPtr& obj);

  StdSolutionBaseEditor* m_solutionEditor = nullptr;
};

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

// The command that applies a standard solution: the user chooses an entry
// of the library, picks the base members the solution asks for role by
// role, sees the knot at the computed placement, turns it, chooses or edits
// a parameter row and confirms; the knot's objects are made again there
// under one macro, in one undo step, and the command starts over on the
// same solution. Opened on such a macro, it reads the solution, its row,
// its turn and its members back and replaces the macro on confirmation.
// The process is vp_ApplyStandartSolution.cpp, its panel
// vp_StandartSolutionPanel.cpp.
class CreateStdSolProc : public ParamTableProcess {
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
  bool DrawPhantom(bool showErrors) override;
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
  bool ChangeStdSolution(const FileNameHelper& libraryName, const std::wstring& fNameInLib);
  // The command holds no solution any more: Enter stays disabled.
  void ForgetSolution();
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
  // The preview: the knot's shaded faces and its edges.
  const IExternalTessellationObjectPtr& GetKnotFacePhantom() const { return m_KnotFacePhantom; }
  const IExternalTessellationObjectPtr& GetKnotEdgePhantom() const { return m_KnotEdgePhantom; }

private:
  void SetProcessState(ApplyStdSolState state) { m_processState = state; }
  // Tells the user of the members a re-opened joint was made on that the
  // document no longer holds (deleted since): their places are empty.
  void TellLostMembers();
  // Puts a picked body into the first empty slot of a listed role; with
  // every slot of the role taken the pick changes nothing, and the user is
  // told why.
  void PickIntoList(const IBodyPtr& body, StandartSolutionBaseObjectType role, std::uint32_t& current);
  // The panel, the preview, the highlighting and the prompt after a change.
  void Refresh();
  bool IsEditing() const;
  // The edited macro's objects are made again in place, not anew.
  void RemakeMacroObjects();

  // Panel helpers (vp_StandartSolutionPanel.cpp).
  void CreateMemberControls();
  void CreateSolutionControls();
  void CreateSpcTab();
  void UpdateMemberControls();
  void UpdateListsAndRows();
  void UpdatePicture();
  bool RemovePickedFromList(const IPropertyControlPtr& control, StandartSolutionBaseObjectType role,
                            std::uint32_t& current);
  // Runs a button of the row list; false for no button of it.
  bool RowCommand(int buttonId);
  bool MemberCommand(int id, int buttonId, bool& handled);
  void DeleteCurrentKnotObject();

  std::uint32_t m_currentBeam = 0;
  std::uint32_t m_currentSecBeam = 0;
  ApplyStdSolState m_processState = asss_pillar;
  IExternalTessellationObjectPtr m_KnotFacePhantom;
  IExternalTessellationObjectPtr m_KnotEdgePhantom;
  bool m_showDialog = true;
  IModelObjectPtr m_editObjMacro;
};

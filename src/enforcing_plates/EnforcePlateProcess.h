#pragma once
// The commands of the enforcing plates: the stiffening plate, the knee plate
// and the butt-knee plate. One command frame picks the base faces (a second
// pick of a face releases it), shows the plate as it would be, and keeps the
// panel: section, thickness, symmetry, form, sizes (the size dialog), base
// faces, location, offset and angle. Enter creates the plate and a creating
// command goes on with the next one, which starts with the values of the
// last; an editing command ends after its plate.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/FerrolanBaseProcess.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "mardune/GridPicturedDialog.h"

// What a panel button, a menu item and a size dialog do for one form.
struct PlateFormEntry {
  std::int32_t form;
  int button;                // id of its button in the panel's row of forms
  int tip;                   // the tip text of that button
  int menuItem;              // id of its context-menu item
  const wchar_t* picture;    // the size dialog's picture
  const wchar_t* roundPicture;  // the picture for rounded corners (knee plates), or null
};

// A hot point that edits one size of one form.
struct SizeHotPoint {
  int type;
  std::int32_t form;
  const wchar_t* name;
};

// Controls of the panel (framework and plug-in ids).
namespace enforce_ids {
inline constexpr int kPreview = 30365;
inline constexpr int kThickness = 30576;
inline constexpr int kSymmetry = 30097;
inline constexpr int kSizes = 30104;
inline constexpr int kBaseFaces = 30599;
inline constexpr int kLocation = 30098;
inline constexpr int kOffset = 30107;
inline constexpr int kAngle = 30094;
// Steps the placement of a plate between two pipes.
inline constexpr int kChangePosition = 30110;
inline constexpr int kStiffeningForms = 30184;
inline constexpr int kKneeForms = 30020;
inline constexpr int kCornerForm = 30016;
inline constexpr int kChamfer1 = 30087;
inline constexpr int kChamfer2 = 30090;
// The build-direction button beside the thickness (direct or back).
inline constexpr int kBuildDirection = 30596;
// The list's tool-bar buttons: move the current base face up or down.
inline constexpr int kMoveUp = 3;
inline constexpr int kMoveDown = 4;
inline constexpr int kTightFit = 30586;
// The offset of the base face chosen in the list.
inline constexpr int kFlatOffset = 30023;
// The plane-object field: the plate's flat face (the butt-knee plate's mate
// face), and its button that makes a construction plane at an offset from
// a face.
inline constexpr int kPlaneObject = 30026;
inline constexpr int kOffsetPlaneButton = 30419;
// The location links.
inline constexpr int kCentre = 30101;
inline constexpr int kLeft = 30102;
inline constexpr int kRight = 30103;
inline constexpr int kChamferGroup = 30093;
// Hot points of every plate.
inline constexpr int kHpThickness = 0;
inline constexpr int kHpOffset = 1;
inline constexpr int kHpAngle = 15;
// The manipulator on the selected base face: an arrow along the side of the
// face the plate stands on; a click turns the plate over that face.
inline constexpr int kManipulator = 10016;
inline constexpr int kHpChamfer1 = 56;
inline constexpr int kHpChamfer2 = 57;
// The knee plate's bent flange: the check box of the main tab, its tab and
// the tab's controls.
inline constexpr int kFlange = 30032;
inline constexpr int kFlangeTab = 30031;
inline constexpr int kUseCut = 30035;
inline constexpr int kCutForm = 30036;
inline constexpr int kCutPosition = 30037;
inline constexpr int kCutLength1 = 30038;
inline constexpr int kCutLength2 = 30039;
inline constexpr int kCutRadius1 = 30043;
inline constexpr int kCutRadius2 = 30044;
inline constexpr int kFlangeWidth = 30045;
inline constexpr int kBendRadius = 30046;
inline constexpr int kFlangeDirection = 30047;
// Texts of the cut forms and positions (list items).
inline constexpr int kStraightCutText = 30041;
inline constexpr int kRoundCutText = 30042;
inline constexpr int kCutBottomText = 30084;  // then top 30085, both ends 30086
// Hot points of the flange.
inline constexpr int kHpFlangeWidth = 100;
inline constexpr int kHpBendRadius = 101;
inline constexpr int kHpStraightCut1 = 102;
inline constexpr int kHpStraightCut2 = 103;
inline constexpr int kHpRoundCut1 = 104;
inline constexpr int kHpRoundCut2 = 105;
}  // namespace enforce_ids

// The location texts of the panel and the sheets, in the lists' order
// (left, centre, right) and the location each names.
std::int32_t LocationOfText(const std::wstring& text);  // 0 for no location text
std::wstring TextOfLocation(std::int32_t location);       // empty for none
std::vector<std::wstring> LocationTexts();

// What a pick in the view goes to: the base faces or the flat face.
enum EnforcePlateState { sp_undefIncompl = 0, sp_Face = 1, sp_FlatFace = 2 };

class BaseEnforcePlateProcess : public FerrolanBaseProcess, public PhantomCallback {
public:
  // What distinguishes the three commands.
  struct KindInfo {
    int command;         // the host command that starts it
    int helpTopic;
    int processName;     // text id
    int firstTab;        // the first tab's title and picture
    int menu;            // context menu id
    int formControl;     // the panel's row of forms (0: none)
    std::vector<PlateFormEntry> forms;
    std::vector<SizeHotPoint> hotPoints;
    const wchar_t* guid;
    bool angleHotPoint = true;  // the butt-knee plate has no angle to drag
  };

  BaseEnforcePlateProcess(std::shared_ptr<BaseEnforcePlateEditor> editor, FerrolanProcessType kind,
                          IModelObjectPtr workObject);

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  // sp_Face: flat and cylindrical faces of bodies and construction planes
  // are base faces; a point places the plate on flat faces and planes.
  // sp_FlatFace: flat faces and construction planes.
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  // An object the host hands over (the plane made by offset) becomes the
  // flat face, or stops being it when it is already.
  bool CreateTakeObject(IModelObjectPtr object) override;
  // The angle's hot point takes 0 to 360, the offset's -50000000 to 50000000.
  void SetRangeToSubActiveHotPoint() override;
  bool ApplyValueFromHotPoint(int type, double value) override;
  // The common hot points and those of the plate's form show its values,
  // each standing on the plate where it acts (mardune::EnforcePlateHandle).
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override;
  std::optional<mardune::PlateHandle> HandleOf(int type);
  // Where the first base face lies (its plane's origin); none before it is
  // picked.
  std::optional<MbCartPoint3D> FirstBaseFaceOrigin();
  void SetEnterEnable() override;
  void ShowControls() override;
  void UpdateControls() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  // The section preview's menu: the catalogue choice of the sheet.
  bool OnUserMenuCommand(IPropertyControlPtr control, int item) override;
  bool ContextMenuClick(int command) override;
  bool ContextMenuState(int command, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return Info().menu; }
  bool OpenHelp() override;
  bool IsSameIdCommand(int command) override { return command == Info().command; }
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return Info().firstTab; }
  // The stiffening plate's tab picture; the butt-knee plate has its own.
  int GetFirstTabBmpImage() override;
  // The value field of the hot points.
  EditWidgetWrapPtr GetEdit() override { return m_doubleEdit; }
  std::vector<int> GetSpecToolBarButtons() override;
  void GetBrushObjectGUIDs(std::set<std::wstring>& guids) override { guids.insert(Info().guid); }
  int GetBrushObjType() override { return o3d_UserObjectOperation; }
  // The brush takes the source plate's form, sizes, thickness and section;
  // the plate keeps its own base faces and place.
  bool BrushObject(IModelObjectPtr source) override;
  // The direction flags of base faces 1 and 2 step through (off, off),
  // (on, off), (on, on), (off, on).
  void ChangeDirection() override;
  void UpdatePhantomByVariables(const VariableMap& sizes) override;
  bool DrawPhantom(bool showErrors) override;
  // The manipulator stands on the selected base face.
  void GetManipulatorPlace(int id, MbPlacement3D& placement) override;
  bool IsManipulatorVisible(int id) override;
  bool ClickManipulatorPrimitive(int id, int primitive) override;
  // The base face the panel's list marks and the manipulator stands on
  // (0 to 2; -1: none).
  int GetSelectedPlane() const { return m_selectedPlane; }
  // The plate's base faces: the selected one in the second colour, the
  // others in the base colour; a third face only while the plate is the
  // rectangle on it.
  void UpdateHighLighting() override;

  // The size dialog of the plate's form; false when the form has none.
  virtual bool EditPlateTyposizes();
  // The catalogue choice of the plate's sheet; a section that is no sheet
  // is refused with a message.
  bool SelectFromTarsa();

  // Whether the panel shows the plate's position controls: not while its
  // position-controls flag is set (a point places it).
  bool IsVisiblPositionControls() const;
  // The offset of the selected base face (0 without one).
  double GetCurrentOffset() const;
  void SetCurrentOffset(double offset);
  EnforcePlateState GetProcessState() const { return m_processState; }

  BaseEnforcePlateEditor& Editor() const { return *m_plateEditor; }
  std::optional<EnforcePlateRecord> Plate() const { return m_plateEditor->GetWorkObjectParam(); }

protected:
  virtual const KindInfo& Info() const = 0;
  // The form a button or menu item chooses (the stiffening rectangle depends
  // on the third face).
  virtual std::int32_t FormOfEntry(const PlateFormEntry& entry) const { return entry.form; }
  virtual bool IsFormChecked(const PlateFormEntry& entry, std::int32_t form) const { return entry.form == form; }
  // Sizes the dialog leaves out for the plate as it is.
  virtual std::set<std::wstring> HiddenSizes() const { return {}; }
  virtual const wchar_t* PictureOf(const PlateFormEntry& entry) const { return entry.picture; }
  // Controls of the kind that stand with the form buttons (before the
  // sizes button), and those that follow the sizes button.
  virtual void CreateFormControls() {}
  virtual void CreateChamferControls() {}
  // Tabs of the kind after the main tab.
  virtual void CreateExtraTabs() {}
  // Hot points of the kind beyond the sizes of its forms: made with the
  // others, their values set and shown by the kind.
  virtual std::vector<int> ExtraHotPoints() const { return {}; }
  virtual bool ApplyExtraHotPoint(int type, double value) { return (void)type, (void)value, false; }
  virtual bool ValueOfExtraHotPoint(int type, double& value) const { return (void)type, (void)value, false; }
  virtual void UpdateExtraControls() {}
  virtual bool ChangeExtraControl(int id, const IPropertyControlPtr& control) { return (void)id, (void)control, false; }
  // The hint while faces are still to be picked.
  virtual std::wstring FaceHint(int picked) const;
  // The kind's buttons in the view; called with every phantom.
  virtual void UpdateFormWidget() {}
  // Whether the base face of the selected plane takes the manipulator.
  virtual bool ManipulatorOnPlane(int plane) const { return plane >= 0 && plane < 2; }

  // Whether the plane-object field is the plate's flat face (the butt-knee
  // plate's is its mate face, and it has no tight fit nor face offsets).
  virtual bool HasFlatFace() const { return true; }

  void Refresh();
  void SetForm(std::int32_t form);
  void SetProcessState(EnforcePlateState state) { m_processState = state; }
  // The entry whose button shows the form as chosen (the rectangle on a
  // third face shares the rectangle's button).
  const PlateFormEntry* EntryOfForm(std::int32_t form) const;
  // The entry of the form itself: its sizes and their picture.
  const PlateFormEntry* SizeEntryOfForm(std::int32_t form) const;

private:
  void TearDown();
  void CreateMainTab();
  void CreatePropertyTab();
  void FillBaseFaceList();
  // The move buttons of the list: up unless the first entry is current,
  // down unless the last one is.
  void UpdateUpDownBtnsVisible();
  void UpdatePropertyTab();
  // The base faces the list shows, in its order (1 to 3; the third only
  // for the rectangle on it).
  std::vector<int> ListedPlanes() const;
  // The list's tool-bar: delete, move up or down the current entry.
  bool BaseFaceListCommand(int buttonId);
  bool ChangePropertyTabValue(int id, const IPropertyControlPtr& control);
  // The kind of the first two base faces (StffeningPlateFacesTypes).
  std::uint32_t BaseFacesType() const;
  // Whether a picked point places the plate: on flat faces and planes.
  bool PlacesByPoint() const;
  // A text button of the panel: the control and its one button share the id.
  void AddTextButton(int id, int nameText, int tipText);
  // The placement between two pipes steps to the next one.
  void StepCylinderPosition();

  std::shared_ptr<BaseEnforcePlateEditor> m_plateEditor;
  int m_selectedPlane = -1;
  EnforcePlateState m_processState = sp_Face;
};

class StiffeningPlateProcess : public BaseEnforcePlateProcess {
public:
  StiffeningPlateProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind, IModelObjectPtr workObject);

protected:
  const KindInfo& Info() const override;
  std::int32_t FormOfEntry(const PlateFormEntry& entry) const override;
  bool IsFormChecked(const PlateFormEntry& entry, std::int32_t form) const override;
  // Three picture buttons in the view choose the form as the panel's do
  // (QRib the multi-angle rib, TRib the triangle, PRib the rectangle); they
  // stand in a row at the plate's anchor point once it is laid out.
  void UpdateFormWidget() override;
  bool ClickViewButton(int id) override;
  // While the cursor rests on one of them, the prompt tells what it makes.
  bool HoverViewButton(int id) override;
  std::wstring GetHint() override;
  // The rectangle on a third face takes the manipulator on the second face only.
  bool ManipulatorOnPlane(int plane) const override;

private:
  int m_hoveredButton = 0;  // the view button under the cursor (0: none)
};

class KneePlateProcess : public BaseEnforcePlateProcess {
public:
  KneePlateProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind, IModelObjectPtr workObject);

protected:
  const KindInfo& Info() const override;
  std::set<std::wstring> HiddenSizes() const override;
  const wchar_t* PictureOf(const PlateFormEntry& entry) const override;
  void CreateFormControls() override;
  void CreateChamferControls() override;
  void CreateExtraTabs() override;
  void UpdateExtraControls() override;
  bool ChangeExtraControl(int id, const IPropertyControlPtr& control) override;
  std::vector<int> ExtraHotPoints() const override;
  bool ApplyExtraHotPoint(int type, double value) override;
  // The chamfers' hot points take what their fields take.
  void SetRangeToSubActiveHotPoint() override;
  bool ValueOfExtraHotPoint(int type, double& value) const override;

private:
  KneePlateEditor& KneeEditor() const;
  void UpdateFlangeTab(const EnforcePlateRecord& plate);
  bool ChangeFlangeControl(int id, const IPropertyControlPtr& control);
};

class ButtKneePlateProcess : public BaseEnforcePlateProcess {
public:
  ButtKneePlateProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind, IModelObjectPtr workObject);

  // The mate face's field 30026: its button 30419 has the host make a
  // construction plane at an offset from a face (the take-object
  // sub-process prCPlaneOffset), which becomes the mate face; 2 clears it.
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  // An object the host hands over (the plane made by offset) becomes the
  // mate face, or stops being it when it is already.
  bool CreateTakeObject(IModelObjectPtr object) override;
  // In the mate-face state a pick sets or clears the mate face.
  bool MouseDown(IAPIObjectPtr object) override;

protected:
  const KindInfo& Info() const override;
  bool HasFlatFace() const override { return false; }
  std::wstring FaceHint(int picked) const override;
  // The butt-knee plate stands at its profile's end as its faces say: no
  // manipulator, and the change-direction key does nothing.
  bool ManipulatorOnPlane(int) const override { return false; }
  void UpdateExtraControls() override;

private:
  void SetMateFace(const std::optional<zkapi::ObjectRef>& face);
};

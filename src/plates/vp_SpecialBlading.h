#pragma once
// The special-blading command (command 24, edit 986): the user picks a
// specific point of a profile's end, chooses the GOST table, typesize, blading
// type and placement on the panel, drags or types the indent with a hot point,
// may copy the values of another blading or the section of a profile (brush),
// and confirms; a new blading then starts at once, an edit ends.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FerrolanBaseProcess.h"
#include "mardune/ProcessHelpers.h"
#include "plates/SpecBladingEditor.h"

enum SpecialBladingProcState : std::int32_t { sbps_unknown = 0, spbs_bladingProfile = 1 };

class SpecialBladingProc : public FerrolanBaseProcess {
public:
  // The hot point of the indent.
  static constexpr int kIndentHotPoint = 0;

  SpecialBladingProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType, IModelObjectPtr workObject);
  ~SpecialBladingProc() override;

  SpecBladingEditor* GetSpecBldingEditor() const;

  // ---- the framework's process
  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  bool ContextMenuClick(int itemId) override;
  int GetContextMenuID() override;
  void ChangeDirection() override;
  bool OpenHelp() override;
  bool DrawPhantom(bool showErrors) override;
  // The position buttons (an unequal angle) or the type buttons (an I-beam
  // or a channel) stand in the view at the blading's point: a click takes
  // that position or type, the cursor resting on one lights it.
  bool ClickViewButton(int id) override;
  bool HoverViewButton(int id) override;
  bool BrushObject(IModelObjectPtr source) override;
  void GetBrushObjectGUIDs(std::set<std::wstring>& guids) override;
  int GetBrushObjType() override;
  void NewSearch() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr object) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ApplyValueFromHotPoint(int type, double value) override;
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override;
  void SetRangeToSubActiveHotPoint() override;
  std::wstring GetHint() override;
  bool CreateTakeObject(IModelObjectPtr object) override;
  void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) override;
  bool IsSameIdCommand(int command) override;
  void SetEnterEnable() override;
  // A profile offers the section points of its straight ends.
  ISpecificPoints3DParamPtr EndPointsOf(const IBodyPtr& body) const override;

  // ---- the panel
  std::wstring GetProcessName() override;
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override;
  std::vector<int> GetSpecToolBarButtons() override;
  void ShowControls() override;
  void UpdateControls() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;

  SpecialBladingProcState GetProcessState() const { return m_processState; }

private:
  ISpecBladingOperationParamPtr BladingParam() const;
  // Exactly one body is attached.
  IBodyPtr SingleBody() const;
  // Where the piece sits and the way its indent runs; none on a stiffening
  // plate, or without one chosen point.
  std::optional<mardune::SpecBladingSeat> IndentSeat();
  void UpdateLists();
  void UpdateCheckPoints();
  void ChangeAssociationObject();
  // The placement switcher's value 1 or 2 taken into the blading.
  void ApplyPlacement(int value);
  void TearDown();
  void UpdateBladingWidget();
  // Where the view buttons stand: the first chosen point of the body; none
  // without one.
  std::optional<MbCartPoint3D> WidgetAnchor() const;
  // Whether the view button stands for a choice of the blading's table.
  bool IsWidgetButtonShown(int row) const;

  SpecialBladingProcState m_processState = spbs_bladingProfile;
  std::vector<std::shared_ptr<UtilShowHideObject>> m_VisibleUtil;
  bool m_startedByRunProcess = false;
  int m_hoveredButton = 0;
};

#pragma once
// The command that places many profiles in one run, one along each picked
// edge (generatrix) of the model (host command 7). The picked edges are
// docked into chains; the editor holds one profile per edge, each positioned
// by the one before it; the panel's values are those of profile 0 and are
// handed on to the others. The profiles are ordinary profiles along curves
// (edit command 998).
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mardune/PathsMaker.h"
#include "profiles/CreationProcess.h"

enum MetalStructByGenState : int {
  mgs_undef_incompl = 0,
  mgs_edge = 1,
  mgs_dirAxisX = 2,
  mgs_dirAxisY = 3,
  mgs_posMetalStruct = 4,
};

namespace gen_ids {
inline constexpr int kEdgeList = 13057;
inline constexpr int kCommand = 7;
inline constexpr int kEditCommand = 998;
}  // namespace gen_ids

// Model objects ordered by their pointer (the edge of a profile).
struct ModelObjectLess {
  bool operator()(const IModelObjectPtr& a, const IModelObjectPtr& b) const { return a.get() < b.get(); }
};

class MetalStructsByGenProc : public CreationProcess {
public:
  MetalStructsByGenProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType);
  ~MetalStructsByGenProc() override;

  bool ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) override;
  void RunProcess() override;
  void UpdateHighLighting() override;
  bool OpenHelp() override;
  void NewSearch() override { ResetState(); }
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr object) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ChangeManipulatorValue(int id, double newValue) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return 13045; }
  bool Run() override;
  bool EndProcess() override;
  // After a brush the command goes on picking edges.
  bool TakeBrushSource(IModelObjectPtr source) override;
  void SetOtherMetalStructPositionPoint(IBodyPtr, bool, SpecificPointType) override {}
  bool IsSameIdCommand(int command) override { return command == gen_ids::kCommand; }
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  int GetEditCommand() const override { return gen_ids::kEditCommand; }
  void ResetState() override;
  void InitSelection() override;
  void ResetOrientationParams() override;
  bool RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX, double axisY,
                         double axisZ, double angle, bool fromEdit) override;
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return 13056; }
  int GetFirstTabBmpImage() override { return 13056; }
  void ShowControls() override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) override;
  bool IsManipulatorVisible(int id) override;
  bool ClickManipulatorPrimitive(int id, int primitive) override;
  bool CreateManipulatorEdit(int id, int primitive) override;
  void SetEnterEnable() override;

  MetalStructByGenState GetProcessState() const { return m_processState; }
  // Stores the state; the host takes frame selections only while edges are
  // picked.
  void SetProcessState(MetalStructByGenState state);
  bool CheckProcessState(MetalStructByGenState state) const { return m_processState == state; }
  // Carries the picked edges into the editor's profiles.
  void SyncPathToObject();
  // Takes a picked edge out of the list, or appends a new one.
  void AddRemoveGnx(IModelObjectPtr edge);
  void UpdateLists();
  void FillGnxList(const IPropertyEditListPtr& list);
  // Clears the positioning link of the first profile of every chain.
  void RemoveLinksBetweenChains();

  const std::vector<IModelObjectPtr>& GetEdgesList() const { return m_edges; }
  const std::list<std::shared_ptr<EdgesCollector>>& GetChains() const { return m_chainDockEdges; }

private:
  void Refresh();
  // The editor's profiles reduced to profile 0 without a path (no edge is picked).
  void KeepOnlyProfile0();
  void MatchProfileCount(std::size_t count);
  void HandOnProfile0Settings();
  int SelectedItem() const;

  MetalStructByGenState m_processState = mgs_edge;
  std::vector<IModelObjectPtr> m_edges;
  std::list<std::shared_ptr<EdgesCollector>> m_chainDockEdges;
  std::map<IModelObjectPtr, IModelObjectPtr, ModelObjectLess> m_objectByEdge;
};

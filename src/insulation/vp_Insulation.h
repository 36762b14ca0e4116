#pragma once
// The insulation commands: surface insulation (42), body insulation (43) and
// profile insulation (44). One command base serves the three kinds: the
// panel groups of insulation types (type, material, knot), the thickness
// with its direction button, the lists the user picks into (one of them is
// current; the context menu or a press on a list makes another current),
// the borders with their offsets and orientations, and the subtracted
// bodies with their automatic search. The command cycle is the operation
// commands' (Enter builds and a new insulation starts; a command opened on
// an existing insulation rebuilds it and ends).
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "insulation/ed_Insulation.h"
#include "operations/vp_EndOperationProcess.h"

// The lists of an insulation command; the state of a command is the list
// the next pick goes to.
enum InsulationList : int {
  il_none = 0,
  il_baseFaces,     // surface: faces to insulate
  il_bodies,        // body: bodies to insulate
  il_exFaces,       // body: faces left bare
  il_profiles,      // profile: profiles to insulate
  il_borders,       // borders
  il_exBodies,      // subtracted bodies
};

class InsulationProcess : public EndOperationProcess {
public:
  // One list of a kind: its control, the context-menu item that makes it
  // current, and what it holds.
  struct ListControl {
    int control;
    int menuItem;
    InsulationList list;
  };
  struct Kind {
    Identity identity;
    int tabPicture;       // the first tab's picture
    int thickEdit;
    int thickPredefined;  // the host's list of values offered for the thickness
    int directionButton;  // 0: none
    int simplifyBox;      // 0: none
    int borderOffsetEdit;
    bool borderOrientation;
    bool knotsAsList;  // else the knot is shown, not chosen
    std::vector<ListControl> lists;  // in menu order; the first is current at start
  };

  InsulationProcess(std::shared_ptr<InsulationEditor> editor, FerrolanProcessType kind, IModelObjectPtr edited,
                    const Kind& panel);

  std::wstring GetHint() override;
  int GetFirstTabBmpImage() override { return m_panel.tabPicture; }
  void ShowControls() override;
  void UpdateControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool ContextMenuClick(int itemId) override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  void UpdateHighLighting() override;
  // The copy-properties button starts the brush: an insulation of any kind
  // gives its values to the one being made (InsulationEditor::TakeValuesOf).
  std::vector<int> GetSpecToolBarButtons() override { return {pbEnter, pbEsc, pbCopyProps, pbHelp}; }
  void GetBrushObjectGUIDs(std::set<std::wstring>& guids) override;
  int GetBrushObjType() override { return o3d_UserObjectOperation; }
  bool BrushObject(IModelObjectPtr source) override;

  InsulationList GetState() const { return m_state; }
  std::size_t GetCurrentBorder() const { return m_current[il_borders]; }
  // The entry of a list shown as the current one (kNone: none).
  std::size_t GetCurrent(InsulationList list) const { return m_current[list]; }
  // Makes a list current (the next pick goes to it).
  void SetState(InsulationList state);
  // Removes the entries at the positions from a list, the highest first;
  // the current border follows the entry it was on, or is none.
  void RemoveEntries(InsulationList list, const std::vector<std::size_t>& positions);

protected:
  bool IsComplete() const override;
  // A material is chosen for the insulation.
  bool HasMaterial() const;
  void PrepareNext() override;
  InsulationEditor* Editor() const { return dynamic_cast<InsulationEditor*>(m_editor.get()); }

  // ---- what a kind adds
  // The kind's own controls after the types group (profile: schema lists).
  virtual void ShowKindControls() {}
  virtual void UpdateKindControls() {}
  virtual bool ChangeKindControl(int id) { return (void)id, false; }
  virtual InsulationThickDirection ThickDir() { return itd_unknown; }
  virtual void SetThickDir(InsulationThickDirection direction) { (void)direction; }
  // A kind's own lists: whether a pick is taken, the toggle, the names and
  // the removal of one entry.
  virtual bool Accepts(InsulationList list, const IAPIObjectPtr& object) = 0;
  virtual bool Toggle(InsulationList list, const IAPIObjectPtr& object) = 0;
  virtual void Names(InsulationList list, std::vector<std::wstring>& names) = 0;
  virtual void RemoveAt(InsulationList list, std::size_t index) = 0;
  // The base list is filled (Enter is possible).
  virtual bool HasBase() const = 0;
  // The objects of one of the kind's own lists, in the list's order.
  virtual InsulationRefList Refs(InsulationList list) = 0;
  // The direction across the layer (a surface insulation's, once it has a
  // face), which a border line must not run along.
  virtual std::optional<MbVector3D> LayerAcross() { return std::nullopt; }
  // The face picked and, with Ctrl held, every face smoothly connected to
  // it (the picked one first); none when the object is no face. The picked
  // face is toggled; the others follow it (all added or all removed).
  std::vector<IFacePtr> PickedFaces(const IAPIObjectPtr& object);

private:
  const ListControl* FindList(int control) const;
  const ListControl* FindList(InsulationList list) const;
  bool AcceptsAny(InsulationList list, const IAPIObjectPtr& object);
  bool ToggleAny(InsulationList list, const IAPIObjectPtr& object);
  void NamesOf(InsulationList list, std::vector<std::wstring>& names);
  InsulationRefList RefsOf(InsulationList list);
  // Marks the rows of a list whose objects are gone from the model.
  void MarkMissingRows(zkapi::IPropertyEditList& rows, InsulationList list);
  void FillTypes();
  void UpdateBorderControls();
  void UpdatePropertiesTab();
  bool ChangeTypes(int id, const std::wstring& value);
  // A control of the properties tab; false for any other.
  bool ChangePropertiesTabValue(const IPropertyControlPtr& control);
  void AfterChange();

  Kind m_panel;
  InsulationList m_state = il_none;
  // The current entry of each list; a list's own colour shows the others.
  std::array<std::size_t, il_exBodies + 1> m_current;
};

class SurfaceInsulationProcess : public InsulationProcess {
public:
  SurfaceInsulationProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);

protected:
  InsulationThickDirection ThickDir() override;
  void SetThickDir(InsulationThickDirection direction) override;
  void UpdateKindControls() override;
  bool ChangeKindControl(int id) override;
  bool Accepts(InsulationList list, const IAPIObjectPtr& object) override;
  bool Toggle(InsulationList list, const IAPIObjectPtr& object) override;
  void Names(InsulationList list, std::vector<std::wstring>& names) override;
  void RemoveAt(InsulationList list, std::size_t index) override;
  bool HasBase() const override;
  InsulationRefList Refs(InsulationList list) override;
  std::optional<MbVector3D> LayerAcross() override;

private:
  SurfaceInsulationEditor* Surface() const { return dynamic_cast<SurfaceInsulationEditor*>(m_editor.get()); }
};

class BodyInsulationProcess : public InsulationProcess {
public:
  BodyInsulationProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);

protected:
  InsulationThickDirection ThickDir() override;
  void SetThickDir(InsulationThickDirection direction) override;
  bool Accepts(InsulationList list, const IAPIObjectPtr& object) override;
  bool Toggle(InsulationList list, const IAPIObjectPtr& object) override;
  void Names(InsulationList list, std::vector<std::wstring>& names) override;
  void RemoveAt(InsulationList list, std::size_t index) override;
  bool HasBase() const override;
  InsulationRefList Refs(InsulationList list) override;

private:
  BodyInsulationEditor* Body() const { return dynamic_cast<BodyInsulationEditor*>(m_editor.get()); }
};

class ProfileInsulationProcess : public InsulationProcess {
public:
  ProfileInsulationProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);

  // Every start (a new insulation after Enter too) chooses the panel's
  // schema again: the insulation gets its schema file and its knot.
  bool Run() override;

protected:
  void ShowKindControls() override;
  void UpdateKindControls() override;
  bool ChangeKindControl(int id) override;
  bool Accepts(InsulationList list, const IAPIObjectPtr& object) override;
  bool Toggle(InsulationList list, const IAPIObjectPtr& object) override;
  void Names(InsulationList list, std::vector<std::wstring>& names) override;
  void RemoveAt(InsulationList list, std::size_t index) override;
  bool HasBase() const override;
  InsulationRefList Refs(InsulationList list) override;

private:
  ProfileInsulationEditor* Profile() const { return dynamic_cast<ProfileInsulationEditor*>(m_editor.get()); }
  void FillList(int id, const std::vector<std::wstring>& items, const std::wstring& current);
};

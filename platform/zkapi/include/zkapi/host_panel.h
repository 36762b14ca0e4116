#pragma once
// The host's panels, processes and property list: the objects behind
// panel.h, process.h and properties.h. Included by host.h.
#include <cstdint>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "zkapi/construction.h"
#include "zkapi/zkapi.h"

namespace zkhost {

using zkapi::SmartPtr;

class HostDocument3D;

// Sinks advised with a cookie, called in the order they came.
template <class Sink>
class SinkList {
public:
  long Add(const SmartPtr<Sink>& sink) {
    if (!sink) return 0;
    m_sinks.emplace_back(++m_next, sink);
    return m_next;
  }
  void Remove(long cookie) {
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it)
      if (it->first == cookie) {
        m_sinks.erase(it);
        return;
      }
  }
  void Clear() { m_sinks.clear(); }
  bool Empty() const { return m_sinks.empty(); }
  size_t Size() const { return m_sinks.size(); }
  // A copy, so that a sink may unadvise while it is called.
  std::vector<SmartPtr<Sink>> Snapshot() const {
    std::vector<SmartPtr<Sink>> out;
    for (const auto& s : m_sinks) out.push_back(s.second);
    return out;
  }
  // Calls every sink; false when one answered false (all are called).
  template <class F>
  bool All(F&& call) const {
    bool result = true;
    for (const auto& sink : Snapshot()) result = call(*sink) && result;
    return result;
  }

private:
  std::vector<std::pair<long, SmartPtr<Sink>>> m_sinks;
  long m_next = 0;
};

// ---- controls

// What every control keeps; the kind classes below add their values.
class HostControl : public virtual zkapi::IPropertyControl, public zkapi::RefCounted {
public:
  explicit HostControl(zkControlTypeEnum kind) : m_kind(kind) {}
  std::wstring GetApiTypeName() const override { return L"PropertyControl"; }
  int GetId() const override { return m_id; }
  void SetId(int id) override { m_id = id; }
  zkControlTypeEnum GetKind() const override { return m_kind; }
  bool GetEnabled() const override { return m_enabled; }
  void SetEnabled(bool enabled) override { m_enabled = enabled; }
  bool GetVisible() const override { return m_visible; }
  void SetVisible(bool visible) override { m_visible = visible; }
  bool GetReadOnly() const override { return m_readOnly; }
  void SetReadOnly(bool readOnly) override { m_readOnly = readOnly; }
  zkNameVisibilityEnum GetNameVisibility() const override { return m_nameVisibility; }
  void SetNameVisibility(zkNameVisibilityEnum visibility) override { m_nameVisibility = visibility; }
  void SetTexts(int hintId, int tipId) override { m_hintId = hintId, m_tipId = tipId; }
  int GetHintId() const override { return m_hintId; }
  int GetTipId() const override { return m_tipId; }
  std::wstring GetCaption() const override { return m_caption; }
  void SetCaption(const std::wstring& caption) override { m_caption = caption; }
  bool AddAdditionalButton(int buttonId, int imageId, int tipId) override;
  bool SetAdditionalButtonEnabled(int buttonId, bool enabled) override;
  bool GetAdditionalButtonEnabled(int buttonId) const override;
  bool SetAdditionalButtonChecked(int buttonId, bool checked) override;
  bool GetAdditionalButtonChecked(int buttonId) const override;
  bool SetAdditionalButtonVisible(int buttonId, bool visible) override;
  bool GetAdditionalButtonVisible(int buttonId) const override;
  std::vector<int> GetAdditionalButtons() const override;
  // The text id of an additional button's tip (0: none, or no such button).
  int GetAdditionalButtonTipId(int buttonId) const;
  std::wstring GetValueText() const override { return {}; }
  bool SetValueText(const std::wstring&) override { return false; }

  // The group the control was added in (the group's caption id, 0: none).
  int GetGroupCaptionId() const { return m_group; }
  void SetGroupCaptionId(int captionId) { m_group = captionId; }
  int GetPredefineNumber() const { return m_predefined; }
  void SetPredefineNumber(int number) { m_predefined = number; }

private:
  struct AdditionalButton {
    int id;
    int imageId;
    int tipId;
    bool enabled;
    bool checked;
    bool visible;
  };
  AdditionalButton* FindAdditionalButton(int buttonId);
  zkControlTypeEnum m_kind;
  int m_id = 0;
  bool m_enabled = true;
  bool m_visible = true;
  bool m_readOnly = false;
  zkNameVisibilityEnum m_nameVisibility = zkNameAlwaysVisible;
  int m_hintId = 0;
  int m_tipId = 0;
  int m_group = 0;
  int m_predefined = -1;
  std::wstring m_caption;
  std::vector<AdditionalButton> m_buttons;
};

class HostEditControl : public HostControl, public zkapi::IPropertyEdit {
public:
  using HostControl::HostControl;
  std::wstring GetText() const override { return m_text; }
  void SetText(const std::wstring& text) override { m_text = text; }
  double GetValue() const override { return m_value; }
  void SetValue(double value) override;
  void SetRange(double minimum, double maximum) override { m_min = minimum, m_max = maximum; }
  double GetMinimum() const override { return m_min; }
  double GetMaximum() const override { return m_max; }
  // The list of predefined values the edit offers: a number edit's
  // predefined number (-1: none).
  int OfferedValueList() const { return GetKind() == zkControlEditReal ? GetPredefineNumber() : -1; }
  bool GetChecked() const override { return m_checked; }
  void SetChecked(bool checked) override { m_checked = checked; }
  CheckStateEnum GetCheckState() const override { return m_checkState; }
  void SetCheckState(CheckStateEnum state) override { m_checkState = state; }
  void SetValidator(const std::wstring& pattern, int emptyMessageId, int badMessageId) override;
  std::wstring GetValueText() const override;
  // A number within the range for number edits (text for text edits: one the
  // validator takes).
  bool SetValueText(const std::wstring& text) override;

  // A text pattern checked without recursion over the text where it is one
  // bracket expression repeated (`^[^\\/]+$`): std::regex_match recurses once
  // per character and a pasted text of some ten thousand characters would
  // overflow the stack. Any other pattern is checked whole, on texts of at
  // most kLongestCheckedText characters (longer ones are refused).
  struct TextPattern {
    std::wregex regex;  // the pattern, or its bracket expression alone
    bool perCharacter = false;
    bool allowsEmpty = false;
    bool Matches(const std::wstring& text) const;
  };
  static constexpr std::size_t kLongestCheckedText = 4096;

private:
  std::optional<TextPattern> m_validator;
  std::wstring m_text;
  double m_value = 0.0;
  double m_min = -1.0e300;
  double m_max = 1.0e300;
  bool m_checked = false;
  CheckStateEnum m_checkState = zkCheckUndefined;
};

class HostCheckBoxControl : public HostControl, public zkapi::IPropertyCheckBox {
public:
  using HostControl::HostControl;
  bool GetChecked() const override { return m_checked; }
  void SetChecked(bool checked) override { m_checked = checked; }
  std::wstring GetValueText() const override { return m_checked ? L"1" : L"0"; }
  bool SetValueText(const std::wstring& text) override;

private:
  bool m_checked = false;
};

// Lists of texts: the items and the current one.
class HostListControl : public HostControl, public virtual zkapi::IPropertyList {
public:
  using HostControl::HostControl;
  int AddItem(const std::wstring& text, int bitmapId) override;
  void ClearItems() override;
  bool RemoveItem(int index) override;
  int GetItemCount() const override { return static_cast<int>(m_items.size()); }
  zkapi::PropertyListItem GetItem(int index) const override;
  bool SetItemChecked(int index, bool checked) override;
  bool SetItemMissing(int index, bool missing) override;
  int GetCurrentIndex() const override { return m_current; }
  bool SetCurrentIndex(int index) override;
  std::wstring GetCurrentValue() const override;
  int GetIndexOfValue(const std::wstring& value) const override;
  void SetValue(const std::wstring& text) override;
  std::wstring GetValueText() const override { return GetCurrentValue(); }
  // An item's text, or "#N" for the item of index N.
  bool SetValueText(const std::wstring& text) override;
  // The index an item text or "#N" names (-1: none).
  int IndexOfText(const std::wstring& text) const;

private:
  std::vector<zkapi::PropertyListItem> m_items;
  int m_current = -1;
  std::wstring m_shownValue;  // a value no item has, shown while none is current
};

class HostBmpListControl : public HostListControl, public zkapi::IPropertyBmpList {
public:
  using HostListControl::HostListControl;
};

class HostEditListControl : public HostListControl, public zkapi::IPropertyEditList {
public:
  using HostListControl::HostListControl;
  bool GetActive() const override { return m_active; }
  void SetActive(bool active) override { m_active = active; }

private:
  bool m_active = false;
};

class HostColorControl : public HostControl, public zkapi::IPropertyColor {
public:
  using HostControl::HostControl;
  COLORREF GetColor() const override { return m_color; }
  void SetColor(COLORREF color) override { m_color = color; }
  // "0xBBGGRR" (the colour value) or decimal.
  std::wstring GetValueText() const override;
  bool SetValueText(const std::wstring& text) override;

private:
  COLORREF m_color = 0;
};

class HostButtonsControl : public HostControl, public virtual zkapi::IPropertyButtons {
public:
  using HostControl::HostControl;
  bool AddButton(int id, const std::wstring& caption, bool checked, bool enabled) override;
  std::vector<zkapi::PropertyButtonEntry> GetButtons() const override { return m_buttons; }
  bool SetButtonChecked(int id, bool checked) override;
  bool GetButtonChecked(int id) const override;
  bool SetButtonEnabled(int id, bool enabled) override;
  // The id of the checked button ("" when none).
  std::wstring GetValueText() const override;
  bool FindButton(int id, zkapi::PropertyButtonEntry& entry) const;
  // Radio buttons: checking one unchecks the others.
  void SetRadio(bool radio) { m_radio = radio; }
  bool IsRadio() const { return m_radio; }

private:
  std::vector<zkapi::PropertyButtonEntry> m_buttons;
  bool m_radio = false;
};

class HostLinkButtonControl : public HostButtonsControl, public zkapi::IPropertyLinkButton {
public:
  using HostButtonsControl::HostButtonsControl;
};

class HostMultiButtonControl : public HostButtonsControl, public zkapi::IPropertyMultiButton {
public:
  using HostButtonsControl::HostButtonsControl;
};

class HostSeparatorControl : public HostControl, public zkapi::IPropertySeparator {
public:
  using HostControl::HostControl;
  zkSeparatorTypeEnum GetSeparatorType() const override { return m_type; }
  void SetSeparatorType(zkSeparatorTypeEnum type) override { m_type = type; }

private:
  zkSeparatorTypeEnum m_type = zkSeparatorDownName;
};

class HostBasePointControl : public HostControl, public zkapi::IPropertyBasePoint {
public:
  using HostControl::HostControl;
  zkTablePointEnum GetPoint() const override { return m_point; }
  void SetPoint(zkTablePointEnum point) override { m_point = point; }
  std::wstring GetValueText() const override { return std::to_wstring(m_point); }
  bool SetValueText(const std::wstring& text) override;

private:
  zkTablePointEnum m_point = zkTPUndefined;
};

class HostPreviewControl : public HostControl, public zkapi::IPropertyPreviewText {
public:
  using HostControl::HostControl;
  std::wstring GetText() const override { return m_text; }
  void SetText(const std::wstring& text) override { m_text = text; }
  std::wstring GetValueText() const override { return m_text; }
  // A marking is typed; a preview only shows its text.
  bool SetValueText(const std::wstring& text) override;
  void SetUserMenu(SmartPtr<zkapi::IMenu> menu) override { m_menu = std::move(menu); }
  SmartPtr<zkapi::IMenu> GetUserMenu() const override { return m_menu; }

private:
  std::wstring m_text;
  SmartPtr<zkapi::IMenu> m_menu;
};

class HostFileNameControl : public HostControl, public zkapi::IPropertyFileName {
public:
  using HostControl::HostControl;
  std::wstring GetFileName() const override { return m_path; }
  void SetFileName(const std::wstring& path) override { m_path = path; }
  void SetFilter(const std::wstring& filter) override { m_filter = filter; }
  std::wstring GetFilter() const override { return m_filter; }
  void SetTitle(const std::wstring& title) override { m_title = title; }
  std::wstring GetTitle() const override { return m_title; }
  std::wstring GetValueText() const override { return m_path; }
  // The user chose this file in the dialog (any path; an empty one is no choice).
  bool SetValueText(const std::wstring& text) override;

private:
  std::wstring m_path;
  std::wstring m_filter;
  std::wstring m_title;
};

// A slide box: the picture it shows, or why it shows none (the reason a
// document file gave no picture), which is what the box reads out in place
// of the picture.
class HostSlideBoxControl : public HostControl, public zkapi::IPropertySlideBox {
public:
  using HostControl::HostControl;
  zkapi::Picture LoadPicture(const std::wstring& documentFile) override;
  void SetPicture(const zkapi::Picture& picture) override;
  zkapi::Picture GetPicture() const override { return m_picture; }
  // "picture WIDTHxHEIGHT", or "no picture: REASON" after a file gave none.
  std::wstring GetValueText() const override;

private:
  zkapi::Picture m_picture;
  std::wstring m_missing;  // why the last file read gave no picture
};

// A control of a kind (the class that offers that kind's interface).
SmartPtr<HostControl> MakeControl(zkControlTypeEnum kind);

class HostPropertyTab : public zkapi::IPropertyTab, public zkapi::RefCounted {
public:
  HostPropertyTab(int id, int bitmapId) : m_id(id), m_bitmap(bitmapId) {}
  std::wstring GetApiTypeName() const override { return L"PropertyTab"; }
  SmartPtr<zkapi::IPropertyControl> Add(zkControlTypeEnum kind) override;
  int GetCount() const override { return static_cast<int>(m_controls.size()); }
  SmartPtr<zkapi::IPropertyControl> GetAt(int index) override;
  SmartPtr<zkapi::IPropertyControl> FindById(int id) override;
  void BeginGroup(int captionId, bool expanded) override;
  void EndGroup() override { m_group = 0; }
  int GetTabId() const override { return m_id; }
  int GetBitmapId() const override { return m_bitmap; }
  bool GetExpanded() const override { return m_expanded; }
  void SetExpanded(bool expanded) override { m_expanded = expanded; }

  const std::vector<SmartPtr<HostControl>>& Controls() const { return m_controls; }
  // Captions of the groups opened, in order.
  const std::vector<std::pair<int, bool>>& Groups() const { return m_groups; }

private:
  int m_id;
  int m_bitmap;
  bool m_expanded = true;
  int m_group = 0;
  std::vector<std::pair<int, bool>> m_groups;
  std::vector<SmartPtr<HostControl>> m_controls;
};

class HostPropertyManager : public zkapi::IPropertyManager, public zkapi::IProcessInfoWindow, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"PropertyManager"; }
  SmartPtr<zkapi::IPropertyTab> CreateTab(int tabId, int bitmapId) override;
  int GetTabCount() const override { return static_cast<int>(m_tabs.size()); }
  SmartPtr<zkapi::IPropertyTab> GetTab(int index) override;
  SmartPtr<zkapi::IPropertyControls> GetCurrentControls() override;
  SmartPtr<zkapi::IPropertyControl> FindControl(int id) override;
  void SetProcessName(const std::wstring& name) override { m_name = name; }
  std::wstring GetProcessName() const override { return m_name; }
  void SetSpecToolBarButtons(const std::vector<int>& buttons) override;
  std::vector<int> GetSpecToolBarButtons() const override;
  void SetButtonEnabled(int button, bool enabled) override;
  bool GetButtonEnabled(int button) const override;
  void Reset(int mode) override;
  long Advise(const SmartPtr<zkapi::IPropertyManagerEvents>& sink) override { return m_sinks.Add(sink); }
  void UnAdvise(long cookie) override { m_sinks.Remove(cookie); }

  // The info window (shown only while visible and not empty).
  void SetText(const std::wstring& text) override { m_info = text; }
  std::wstring GetText() const override { return m_info; }
  void SetVisible(bool visible) override { m_infoVisible = visible; }
  bool GetVisible() const override { return m_infoVisible; }
  void SetWordWrap(bool wrap) override { m_infoWrap = wrap; }
  void SetCollapsed(bool collapsed) override { m_infoCollapsed = collapsed; }
  bool GetCollapsed() const override { return m_infoCollapsed; }

  SinkList<zkapi::IPropertyManagerEvents>& Sinks() { return m_sinks; }
  SmartPtr<HostControl> FindHostControl(int id) const;
  const std::vector<SmartPtr<HostPropertyTab>>& Tabs() const { return m_tabs; }
  bool HasButton(int button) const;

private:
  std::wstring m_name;
  std::vector<SmartPtr<HostPropertyTab>> m_tabs;
  std::vector<std::pair<int, bool>> m_buttons;  // toolbar button and its enabled state
  SinkList<zkapi::IPropertyManagerEvents> m_sinks;
  std::wstring m_info;
  bool m_infoVisible = false;
  bool m_infoWrap = true;
  bool m_infoCollapsed = false;
};

class HostMenu : public zkapi::IMenu, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Menu"; }
  void AddItem(int id, const std::wstring& text) override { m_items.push_back({id, text}); }
  std::vector<zkapi::MenuItem> GetItems() const override { return m_items; }

private:
  std::vector<zkapi::MenuItem> m_items;
};

// ---- processes

class HostManipulator : public zkapi::IManipulator3D, public zkapi::RefCounted {
public:
  HostManipulator(int id, std::vector<bool> primitives) : m_id(id), m_primitives(std::move(primitives)) {}
  std::wstring GetApiTypeName() const override { return L"Manipulator3D"; }
  int GetId() const override { return m_id; }
  MbPlacement3D GetPlacement() const override { return m_placement; }
  void SetPlacement(const MbPlacement3D& placement) override { m_placement = placement; }
  bool IsVisible() const override { return m_visible; }
  void Show(bool visible) override { m_visible = visible; }
  std::vector<bool> GetPrimitives() const override { return m_primitives; }
  void SetPrimitives(std::vector<bool> primitives) override { m_primitives = std::move(primitives); }

private:
  int m_id;
  std::vector<bool> m_primitives;
  MbPlacement3D m_placement;
  bool m_visible = false;
};

class HostHotPoint : public zkapi::IHotPoint, public zkapi::RefCounted {
public:
  HostHotPoint(int type, const MbCartPoint3D& position) : m_type(type), m_position(position) {}
  std::wstring GetApiTypeName() const override { return L"HotPoint"; }
  int GetHotPointType() const override { return m_type; }
  MbCartPoint3D GetPosition() const override { return m_position; }
  void SetPosition(const MbCartPoint3D& point) override { m_position = point; }
  double GetValue() const override { return m_value; }
  void SetValue(double value) override { m_value = value; }
  bool IsVisible() const override { return m_visible; }
  void Show(bool visible) override { m_visible = visible; }
  MbVector3D GetDirection() const override { return m_direction; }
  void SetDirection(const MbVector3D& direction) override { m_direction = direction; }

private:
  int m_type;
  MbCartPoint3D m_position;
  MbVector3D m_direction{0.0, 0.0, 0.0};
  double m_value = 0.0;
  bool m_visible = true;
};

class HostProcess : public zkapi::IProcess3D, public zkapi::RefCounted {
public:
  HostProcess(HostDocument3D* document, std::int32_t id);
  ~HostProcess() override;
  std::wstring GetApiTypeName() const override { return L"Process"; }
  void SetOptions(std::uint32_t options) override { m_options = options; }
  std::uint32_t GetOptions() const override { return m_options; }
  void SetResModule(void* resModule) override { m_resModule = resModule; }
  void SetContextMenu(const SmartPtr<zkapi::IMenu>& menu) override { m_menu = menu; }
  SmartPtr<zkapi::IMenu> GetContextMenu() override { return m_menu; }
  // An item of the context menu as the command shows it: asked enabled and
  // with its tick asked for; an item the command says nothing of is enabled
  // and unticked.
  struct MenuItemState {
    bool enabled = true;
    bool checked = false;
  };
  MenuItemState ContextMenuItemState(int itemId);
  void SetTakeMode(int mode) override { m_takeMode = mode; }
  void SetPickEnabled(bool enabled) override { m_pickEnabled = enabled; }
  void SetPrompt(const std::wstring& prompt) override { m_prompt = prompt; }
  // While a take-object sub-process runs, its own prompt.
  std::wstring GetPrompt() const override;
  // Shown only while a manipulator is dragged: set outside a drag, it waits
  // for none.
  void SetCursorText(const std::wstring& text) override {
    if (m_drag) m_cursorText = text;
  }
  std::wstring GetCursorText() const override { return m_cursorText; }
  // The manipulator drag the user holds (the mouse button is down on it):
  // its manipulator and whether it turns (a rotation) or moves.
  struct Drag {
    int manipulator = 0;
    bool rotation = false;
  };
  const std::optional<Drag>& HeldDrag() const { return m_drag; }
  void BeginDrag(const Drag& drag) { m_drag = drag; }
  // The drag ends: the cursor text goes with it.
  void EndDrag() { m_drag.reset(), m_cursorText.clear(); }
  // The host's own prompts: the sketch and the take-object sub-processes
  // (the host shows them in its interface language); None for the
  // command's prompt.
  enum class OwnPrompt { None, Sketch, BrushSource, Point, CPlaneOffset, AxisFirstPoint, AxisSecondPoint };
  OwnPrompt GetOwnPrompt() const;
  // One of those prompts in a language ("ru" or the base language).
  static std::wstring OwnPromptText(OwnPrompt prompt, const std::wstring& language);
  SmartPtr<zkapi::IPropertyManager> CreatePropertyManager() override;
  void SetPropertyManager(const SmartPtr<zkapi::IPropertyManager>& manager) override;
  SmartPtr<zkapi::IPropertyManager> GetPropertyManager() override { return m_panel; }
  bool Start(int mode, bool restart) override;
  void Stop() override;
  bool IsRunning() const override { return m_running; }
  long Advise(const SmartPtr<zkapi::IProcess3DEvents>& sink) override { return m_sinks.Add(sink); }
  void UnAdvise(long cookie) override { m_sinks.Remove(cookie); }
  bool RunTakeObject(zkTakeObjectEnum kind) override;
  zkTakeObjectEnum GetTakeObject() const override { return m_take; }
  // The take sub-process: the points picked so far (an axis takes two), and
  // its end (the object was handed over, or the user cancelled).
  std::vector<MbCartPoint3D>& TakePoints() { return m_takePoints; }
  void EndTakeObject() { m_take = zkTakeNone, m_takePoints.clear(), m_takeOffset = 0.0; }
  // The distance from the picked face of the plane a plane-by-offset take
  // makes, along the face's outward normal (0 when the take starts).
  double TakeOffset() const { return m_takeOffset; }
  void SetTakeOffset(double offset) { m_takeOffset = offset; }
  bool RunSketch(const MbPlacement3D& plane, const SmartPtr<zkapi::IModelObject>& sketch) override;
  bool IsSketchRunning() const override { return m_sketchRunning; }
  // Painted when the document paints at its idle point, while the process
  // runs and is not ending.
  bool InvalidateView() override;
  bool PaintDue() const { return m_paintDue; }
  // The view is painted: the sinks draw what the process shows (when it
  // asked for it since the last paint).
  void Paint();
  // The sketch sub-process: its plane, the segments drawn so far, and the
  // sketch it changes (empty: it makes a new one).
  const MbPlacement3D& SketchPlane() const { return m_sketchPlane; }
  std::vector<zkapi::SketchSegment>& SketchSegments() { return m_sketchSegments; }
  SmartPtr<zkapi::IModelObject> EditedSketch() const { return m_editedSketch; }
  void EndSketch();
  // IProcess3D
  void SetSelectionMode(int mode) override { m_selectionMode = mode; }
  int GetSelectionMode() const override { return m_selectionMode; }
  SmartPtr<zkapi::IManipulator3D> CreateManipulator(int id, const std::vector<bool>& primitives) override;
  SmartPtr<zkapi::IManipulator3D> GetManipulator(int id) override;
  bool DestroyManipulator(int id) override;
  long AdviseManipulators(const SmartPtr<zkapi::IManipulatorEvents>& sink) override {
    return m_manipulatorSinks.Add(sink);
  }
  void UnAdviseManipulators(long cookie) override { m_manipulatorSinks.Remove(cookie); }
  SmartPtr<zkapi::IHotPoint> CreateHotPoint(int type, const MbCartPoint3D& position) override;
  std::vector<SmartPtr<zkapi::IHotPoint>> GetHotPoints() override;
  void RemoveHotPoints() override { m_hotPoints.clear(); }
  void SetViewButton(const zkapi::ViewButton& button) override;
  std::vector<zkapi::ViewButton> GetViewButtons() const override { return m_viewButtons; }
  // Where an in-view button stands: the anchor point its command gives it
  // and its place in the row of buttons standing there (none: the host puts
  // it by the command).
  struct ViewButtonPlace {
    MbCartPoint3D anchor;
    int row = 0;
  };
  void SetViewButtonPlace(int id, const std::optional<ViewButtonPlace>& place);
  std::optional<ViewButtonPlace> GetViewButtonPlace(int id) const;

  std::int32_t GetId() const { return m_id; }
  SmartPtr<HostPropertyManager> Panel() const { return m_panel; }
  SinkList<zkapi::IProcess3DEvents>& Sinks() { return m_sinks; }
  SinkList<zkapi::IManipulatorEvents>& ManipulatorSinks() { return m_manipulatorSinks; }
  const std::vector<SmartPtr<HostManipulator>>& Manipulators() const { return m_manipulators; }
  SmartPtr<HostHotPoint> FindHotPoint(int type) const;
  void* GetResModule() const { return m_resModule; }
  int GetTakeMode() const { return m_takeMode; }
  bool IsPickEnabled() const { return m_pickEnabled; }
  int StartCount() const { return m_starts; }
  // The host's side of the run (see HostDocument3D::RunProcess).
  void SetRunning(bool running) { m_running = running, m_paintDue = m_paintDue && running; }
  bool RestartRequested() const { return m_restartRequested; }
  void RequestRestart() { m_restartRequested = true; }
  void ClearRestartRequest() { m_restartRequested = false; }
  bool IsEnding() const { return m_ending; }
  void SetEnding(bool ending) { m_ending = ending; }
  // Lets go of every sink and of the document (the process has ended).
  void ReleaseSinks();

private:
  HostDocument3D* m_document;
  SmartPtr<zkapi::IZelkorDocument3D> m_documentRef;  // keeps the document while the process lives
  std::int32_t m_id;
  std::uint32_t m_options = 0;
  void* m_resModule = nullptr;
  SmartPtr<zkapi::IMenu> m_menu;
  int m_takeMode = 0;
  bool m_pickEnabled = true;
  std::wstring m_prompt;
  std::wstring m_cursorText;
  std::optional<Drag> m_drag;
  SmartPtr<HostPropertyManager> m_panel;
  bool m_running = false;
  bool m_ending = false;
  bool m_restartRequested = false;
  int m_starts = 0;
  int m_selectionMode = 0;
  SinkList<zkapi::IProcess3DEvents> m_sinks;
  SinkList<zkapi::IManipulatorEvents> m_manipulatorSinks;
  std::vector<SmartPtr<HostManipulator>> m_manipulators;
  std::vector<SmartPtr<HostHotPoint>> m_hotPoints;
  zkTakeObjectEnum m_take = zkTakeNone;
  std::vector<MbCartPoint3D> m_takePoints;
  double m_takeOffset = 0.0;
  std::vector<zkapi::ViewButton> m_viewButtons;
  std::vector<std::pair<int, ViewButtonPlace>> m_viewButtonPlaces;
  bool m_sketchRunning = false;
  bool m_paintDue = false;
  MbPlacement3D m_sketchPlane;
  std::vector<zkapi::SketchSegment> m_sketchSegments;
  SmartPtr<zkapi::IModelObject> m_editedSketch;
};

// ---- the property list

class HostPropertyParam : public zkapi::IPropertyParam, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"PropertyParam"; }
  int GetId() const override { return m_id; }
  void SetId(int id) override { m_id = id; }
  void SetResModule(void* resModule) override { m_resModule = resModule; }
  void* GetResModule() const override { return m_resModule; }
  zkObjectPropertyControlTypeEnum GetControlType() const override { return m_type; }
  void SetControlType(zkObjectPropertyControlTypeEnum type) override { m_type = type; }
  bool GetEditable() const override { return m_editable; }
  void SetEditable(bool editable) override { m_editable = editable; }
  void SetLimits(double minimum, double maximum) override { m_min = minimum, m_max = maximum; }
  double GetMinimum() const override { return m_min; }
  double GetMaximum() const override { return m_max; }
  zkapi::PropertyValue GetValue() const override { return m_value; }
  void SetValue(const zkapi::PropertyValue& value) override { m_value = value; }
  std::vector<std::wstring> GetListItems() const override { return m_items; }
  void SetListItems(const std::vector<std::wstring>& items) override { m_items = items; }
  zkPropertyListTextEnum GetListText() const override { return m_listText; }
  void SetListText(zkPropertyListTextEnum rule) override { m_listText = rule; }
  std::wstring GetImageListKey() const override { return m_imageKey; }
  std::vector<std::int32_t> GetImageListPictures() const override { return m_pictures; }
  void SetImageList(const std::wstring& key, const std::vector<std::int32_t>& pictures) override {
    m_imageKey = key, m_pictures = pictures;
  }
  bool GetChoiceButton() const override { return m_choice; }
  void SetChoiceButton(bool on) override { m_choice = on; }
  int GetOption() const override { return m_option; }
  void SetOption(int option) override { m_option = option; }

private:
  int m_id = 0;
  void* m_resModule = nullptr;
  zkObjectPropertyControlTypeEnum m_type = zkPropertyEdit;
  bool m_editable = true;
  double m_min = -1.0e300;
  double m_max = 1.0e300;
  zkapi::PropertyValue m_value;
  std::vector<std::wstring> m_items;
  zkPropertyListTextEnum m_listText = zkListTextItem;
  std::wstring m_imageKey;
  std::vector<std::int32_t> m_pictures;
  bool m_choice = false;
  int m_option = 0;
};

// A value as the property list shows it ("12.5", "1", text).
std::wstring FormatPropertyValue(const zkapi::PropertyValue& value);
// Reads text typed into a row into the row's value type (a list row takes
// what its list-text rule lets through); false when it does not fit.
bool ParsePropertyValue(const HostPropertyParam& row, const std::wstring& text, zkapi::PropertyValue& value);

}  // namespace zkhost

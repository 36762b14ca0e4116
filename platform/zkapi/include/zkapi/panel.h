#pragma once
// The host's property panel: a property manager with tabs, each tab a
// collection of controls. Every control has an id, a kind, a value, an
// enabled and a visible state; list kinds have items. A running command fills
// the panel and hears about changes through IPropertyManagerEvents.
// Included by zkapi.h.
#include <cstdint>
#include <string>
#include <vector>

#include "zkapi/zkapi.h"

// Kinds of panel controls. 7, 24 and 40 are the host's numbers the plug-in
// uses; the others are this host's choice.
enum zkControlTypeEnum : std::int32_t {
  zkControlUnknown = 0,
  zkControlEdit = 1,          // text
  zkControlEditReal = 2,      // number (length, angle, count)
  zkControlCheckBox = 3,
  zkControlEditCheckBox = 4,  // text with a check mark: a selection field
  zkControlButton = 5,
  zkControlSeparator = 6,
  zkControlListStr = 7,       // combo box of texts
  zkControlMultiButton = 8,   // a row of buttons (radio or push)
  zkControlTwinSwitcher = 9,
  zkControlBasePoint = 10,    // nine-point table (zkTablePointEnum)
  zkControlTextPreview = 11,
  zkControlMarking = 12,
  zkControlEditList = 13,     // list of objects with rows and checks
  zkControlColor = 14,
  zkControlLinkButton = 15,
  zkControlFileName = 16,     // a file chosen by the user (a path)
  zkControlSlideBox = 17,     // a picture (of a document)
  zkControlBmpList = 24,      // list of texts with pictures
  zkControlAggregateTriple = 40,
};

enum zkNameVisibilityEnum : std::int32_t {
  zkNameAlwaysVisible = 0,
  zkNameHidden = 1,
  zkNameVerticalVisible = 2,
};

enum zkSeparatorTypeEnum : std::int32_t {
  zkSeparatorDownName = 0,
  zkSeparatorLine = 1,
};

// Buttons of the panel's special toolbar.
enum SpecPropertyButtonEnum : std::int32_t {
  pbEnter = 1,
  pbEsc = 2,
  pbAutoCreate = 3,
  pbSaveState = 4,
  pbNewSearch = 5,
  pbPrevObj = 6,
  pbNextObj = 7,
  pbHelp = 8,
  pbCopyProps = 9,
};

// Values of the base-point control.
enum zkTablePointEnum : std::int32_t {
  zkTPUndefined = 0,
  zkTPLeftBottom = 1,
  zkTPLeftCenter = 2,
  zkTPLeftUp = 3,
  zkTPUpCenter = 4,
  zkTPRightUp = 5,
  zkTPRightCenter = 6,
  zkTPRightBottom = 7,
  zkTPBottomCenter = 8,
  zkTPCenter = 9,
};

// The mark of a selection field (an edit with a check box, an object list):
// zkCheckCurrent on the field the next pick fills.
enum CheckStateEnum : std::int32_t {
  zkCheckUndefined = 0,
  zkCheckCurrent = 1,
  zkCheckFixed = 2,
  zkCheckVariable = 3,
};

enum zkTwinSwitcherPosEnum : std::int32_t { zkTwinSwitcherPos1 = 1, zkTwinSwitcherPos2 = 2 };

enum zkProcessContextMenuTypeEnum : std::int32_t { zkProcessDefaultContextMenu = 0 };

// Command codes an object list sends to OnControlCommand.
enum zkEditListCommandEnum : std::int32_t {
  zkListItemActivate = 0,
  zkListItemDelete = 2,
  zkListItemEdit = 5,
};

namespace zkapi {

// What every control has.
class IPropertyControl : public virtual IZelkorAPIObject {
public:
  virtual int GetId() const = 0;
  virtual void SetId(int id) = 0;
  virtual zkControlTypeEnum GetKind() const = 0;
  virtual bool GetEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool GetVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool GetReadOnly() const = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual zkNameVisibilityEnum GetNameVisibility() const = 0;
  virtual void SetNameVisibility(zkNameVisibilityEnum visibility) = 0;
  // Text ids of the control's name (hint) and tooltip.
  virtual void SetTexts(int hintId, int tipId) = 0;
  virtual int GetHintId() const = 0;
  virtual int GetTipId() const = 0;
  virtual std::wstring GetCaption() const = 0;
  virtual void SetCaption(const std::wstring& caption) = 0;
  // Small buttons beside the control; a click arrives at OnControlCommand
  // with the button's id.
  virtual bool AddAdditionalButton(int buttonId, int imageId, int tipId) = 0;
  virtual bool SetAdditionalButtonEnabled(int buttonId, bool enabled) = 0;
  virtual bool GetAdditionalButtonEnabled(int buttonId) const = 0;
  // The pressed state of an additional button that stands for a setting.
  virtual bool SetAdditionalButtonChecked(int buttonId, bool checked) = 0;
  virtual bool GetAdditionalButtonChecked(int buttonId) const = 0;
  // A hidden additional button is not drawn and takes no click (a disabled
  // one is drawn greyed).
  virtual bool SetAdditionalButtonVisible(int buttonId, bool visible) = 0;
  virtual bool GetAdditionalButtonVisible(int buttonId) const = 0;
  virtual std::vector<int> GetAdditionalButtons() const = 0;
  // The value as the user would type it ("12.5", "1" for a ticked box, the
  // current item's text of a list); false when the text does not fit.
  virtual std::wstring GetValueText() const = 0;
  virtual bool SetValueText(const std::wstring& text) = 0;
};

// Text or number edits (zkControlEdit, zkControlEditReal, zkControlEditCheckBox).
class IPropertyEdit : public virtual IPropertyControl {
public:
  virtual std::wstring GetText() const = 0;
  virtual void SetText(const std::wstring& text) = 0;
  virtual double GetValue() const = 0;
  virtual void SetValue(double value) = 0;
  virtual void SetRange(double minimum, double maximum) = 0;
  virtual double GetMinimum() const = 0;
  virtual double GetMaximum() const = 0;
  // The check mark of zkControlEditCheckBox (false for the other kinds).
  virtual bool GetChecked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  // The selection-field mark of zkControlEditCheckBox.
  virtual CheckStateEnum GetCheckState() const = 0;
  virtual void SetCheckState(CheckStateEnum state) = 0;
  // A text the user types must match the pattern whole (ECMAScript); the
  // host refuses another with one of the two messages (framework text ids:
  // for an empty text, for any other). An empty pattern takes every text.
  virtual void SetValidator(const std::wstring& pattern, int emptyMessageId, int badMessageId) = 0;
};

class IPropertyCheckBox : public virtual IPropertyControl {
public:
  virtual bool GetChecked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

struct PropertyListItem {
  std::wstring text;
  int bitmapId = 0;
  bool checked = false;
  // The row stands for an object that is no longer in the model.
  bool missing = false;
};

// Lists: zkControlListStr, zkControlBmpList, zkControlEditList.
class IPropertyList : public virtual IPropertyControl {
public:
  virtual int AddItem(const std::wstring& text, int bitmapId = 0) = 0;  // index of the new item
  virtual void ClearItems() = 0;
  virtual bool RemoveItem(int index) = 0;
  virtual int GetItemCount() const = 0;
  virtual PropertyListItem GetItem(int index) const = 0;
  virtual bool SetItemChecked(int index, bool checked) = 0;
  // Marks a row as standing for an object that is gone.
  virtual bool SetItemMissing(int index, bool missing) = 0;
  // The current item (-1: none).
  virtual int GetCurrentIndex() const = 0;
  virtual bool SetCurrentIndex(int index) = 0;
  // The text of the current item (or of the value shown by SetValue), and
  // the index of an item text (-1: none).
  virtual std::wstring GetCurrentValue() const = 0;
  virtual int GetIndexOfValue(const std::wstring& value) const = 0;
  // Shows a text as the list's value: the item of that text becomes the
  // current one; a text no item has is shown as it is, with no item current
  // (a value an object keeps that the list does not offer).
  virtual void SetValue(const std::wstring& text) = 0;
};

// A list with pictures (zkControlBmpList).
class IPropertyBmpList : public virtual IPropertyList {};

// A list of model objects, one row each (zkControlEditList).
class IPropertyEditList : public virtual IPropertyList {
public:
  // Whether the list is the one that takes the next picked object.
  virtual bool GetActive() const = 0;
  virtual void SetActive(bool active) = 0;
};

class IPropertyColor : public virtual IPropertyControl {
public:
  virtual COLORREF GetColor() const = 0;
  virtual void SetColor(COLORREF color) = 0;
};

struct PropertyButtonEntry {
  int id = 0;
  std::wstring caption;
  bool checked = false;
  bool enabled = true;
};

// A row of buttons: zkControlButton (one entry), zkControlMultiButton,
// zkControlLinkButton, zkControlTwinSwitcher (two entries, one checked).
class IPropertyButtons : public virtual IPropertyControl {
public:
  virtual bool AddButton(int id, const std::wstring& caption, bool checked, bool enabled) = 0;
  virtual std::vector<PropertyButtonEntry> GetButtons() const = 0;
  virtual bool SetButtonChecked(int id, bool checked) = 0;
  virtual bool GetButtonChecked(int id) const = 0;
  virtual bool SetButtonEnabled(int id, bool enabled) = 0;
};

class IPropertyLinkButton : public virtual IPropertyButtons {};
class IPropertyMultiButton : public virtual IPropertyButtons {};

class IPropertySeparator : public virtual IPropertyControl {
public:
  virtual zkSeparatorTypeEnum GetSeparatorType() const = 0;
  virtual void SetSeparatorType(zkSeparatorTypeEnum type) = 0;
};

// The base-point table (zkControlBasePoint).
class IPropertyBasePoint : public virtual IPropertyControl {
public:
  virtual zkTablePointEnum GetPoint() const = 0;
  virtual void SetPoint(zkTablePointEnum point) = 0;
};

// A text the user reads (zkControlTextPreview) or types (zkControlMarking).
// A preview may carry a menu of its own; a choice from it arrives at
// OnUserMenuCommand with the item's id.
class IPropertyPreviewText : public virtual IPropertyControl {
public:
  virtual std::wstring GetText() const = 0;
  virtual void SetText(const std::wstring& text) = 0;
  virtual void SetUserMenu(SmartPtr<IMenu> menu) = 0;
  virtual SmartPtr<IMenu> GetUserMenu() const = 0;
};

// A file field (zkControlFileName): the path of the file the user chose, with
// the filter of the file dialog and its title.
class IPropertyFileName : public virtual IPropertyControl {
public:
  virtual std::wstring GetFileName() const = 0;
  virtual void SetFileName(const std::wstring& path) = 0;
  virtual void SetFilter(const std::wstring& filter) = 0;
  virtual std::wstring GetFilter() const = 0;
  virtual void SetTitle(const std::wstring& title) = 0;
  virtual std::wstring GetTitle() const = 0;
};

// A picture: rows of pixels from the top, each 0xAARRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool IsEmpty() const { return pixels.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A box that shows a picture (zkControlSlideBox), such as the picture a
// document keeps in its file.
class IPropertySlideBox : public virtual IPropertyControl {
public:
  // The picture a document file keeps; an empty one when the file holds none
  // or cannot be read (the box then tells why it shows none).
  virtual Picture LoadPicture(const std::wstring& documentFile) = 0;
  // Shows a picture; an empty one empties the box.
  virtual void SetPicture(const Picture& picture) = 0;
  virtual Picture GetPicture() const = 0;
};

// The controls of one tab, in the order they were added. A group opened with
// BeginGroup takes the controls added until EndGroup.
class IPropertyControls : public virtual IZelkorAPIObject {
public:
  virtual SmartPtr<IPropertyControl> Add(zkControlTypeEnum kind) = 0;
  virtual int GetCount() const = 0;
  virtual SmartPtr<IPropertyControl> GetAt(int index) = 0;
  virtual SmartPtr<IPropertyControl> FindById(int id) = 0;
  virtual void BeginGroup(int captionId, bool expanded) = 0;
  virtual void EndGroup() = 0;
};

class IPropertyTab : public virtual IPropertyControls {
public:
  virtual int GetTabId() const = 0;
  virtual int GetBitmapId() const = 0;
  virtual bool GetExpanded() const = 0;
  virtual void SetExpanded(bool expanded) = 0;
};

class IPropertyManagerEvents;

// A text box at the top of a panel that tells the user what the command
// does; a panel offers it through an interface query.
class IProcessInfoWindow : public virtual IZelkorAPIObject {
public:
  virtual void SetText(const std::wstring& text) = 0;
  virtual std::wstring GetText() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool GetVisible() const = 0;
  // Long lines broken at the box's width (else cut).
  virtual void SetWordWrap(bool wrap) = 0;
  // Folded to its first line until the user opens it.
  virtual void SetCollapsed(bool collapsed) = 0;
  virtual bool GetCollapsed() const = 0;
};

// The panel of a running command.
class IPropertyManager : public virtual IZelkorAPIObject {
public:
  virtual SmartPtr<IPropertyTab> CreateTab(int tabId, int bitmapId) = 0;
  virtual int GetTabCount() const = 0;
  virtual SmartPtr<IPropertyTab> GetTab(int index) = 0;
  // The tab controls are added to (the last one made).
  virtual SmartPtr<IPropertyControls> GetCurrentControls() = 0;
  // A control of any tab.
  virtual SmartPtr<IPropertyControl> FindControl(int id) = 0;
  virtual void SetProcessName(const std::wstring& name) = 0;
  virtual std::wstring GetProcessName() const = 0;
  // The special toolbar (SpecPropertyButtonEnum values) and its buttons' state.
  virtual void SetSpecToolBarButtons(const std::vector<int>& buttons) = 0;
  virtual std::vector<int> GetSpecToolBarButtons() const = 0;
  virtual void SetButtonEnabled(int button, bool enabled) = 0;
  virtual bool GetButtonEnabled(int button) const = 0;
  // Removes every tab (the argument is the host's reset mode).
  virtual void Reset(int mode) = 0;
  virtual long Advise(const SmartPtr<IPropertyManagerEvents>& sink) = 0;
  virtual void UnAdvise(long cookie) = 0;
};

// What the panel reports to the command that owns it.
class IPropertyManagerEvents : public virtual IAPIObject {
public:
  virtual bool OnButtonClick(int buttonId) = 0;
  virtual bool OnChangeControlValue(SmartPtr<IPropertyControl> control) = 0;
  virtual bool OnControlCommand(SmartPtr<IPropertyControl> control, int buttonId) = 0;
  virtual bool OnButtonUpdate(int buttonId, bool& enabled, bool& checked) = 0;
  virtual bool ProcessActivate() = 0;
  virtual bool ProcessDeactivate() = 0;
  virtual bool OnCommandHelp(int commandId) = 0;
  virtual bool OnCheckItem(SmartPtr<IPropertyControl> control, int index, bool checked) = 0;
  virtual bool OnSelectItem(SmartPtr<IPropertyControl> control, int index, bool selected) = 0;
  virtual bool OnEditFocus(SmartPtr<IPropertyControl> control, bool focus) = 0;
  virtual bool OnUserMenuCommand(SmartPtr<IPropertyControl> control, int menuItemId) = 0;
  virtual bool OnChangeTabExpanded(int tabId) = 0;
  virtual int GetContextMenuType(long x, long y) = 0;
  virtual bool OnEndEditItem(SmartPtr<IPropertyControl> control, int index) = 0;
  virtual bool OnDoubleClickItem(SmartPtr<IPropertyControl> control, int index) = 0;
};

// A context menu: items with ids and texts, in order; 0 separates.
struct MenuItem {
  int id = 0;
  std::wstring text;
};

class IMenu : public virtual IZelkorAPIObject {
public:
  virtual void AddItem(int id, const std::wstring& text) = 0;
  virtual std::vector<MenuItem> GetItems() const = 0;
};

}  // namespace zkapi

using zkapi::IPropertyControls;

using IPropertyControlPtr = zkapi::SmartPtr<zkapi::IPropertyControl>;
using IPropertyControlsPtr = zkapi::SmartPtr<zkapi::IPropertyControls>;
using IPropertyTabPtr = zkapi::SmartPtr<zkapi::IPropertyTab>;
using IPropertyManagerPtr = zkapi::SmartPtr<zkapi::IPropertyManager>;
using IProcessInfoWindowPtr = zkapi::SmartPtr<zkapi::IProcessInfoWindow>;
using IPropertyEditPtr = zkapi::SmartPtr<zkapi::IPropertyEdit>;
using IPropertyCheckBoxPtr = zkapi::SmartPtr<zkapi::IPropertyCheckBox>;
using IPropertyListPtr = zkapi::SmartPtr<zkapi::IPropertyList>;
using IPropertyBmpListPtr = zkapi::SmartPtr<zkapi::IPropertyBmpList>;
using IPropertyEditListPtr = zkapi::SmartPtr<zkapi::IPropertyEditList>;
using IPropertyColorPtr = zkapi::SmartPtr<zkapi::IPropertyColor>;
using IPropertyLinkButtonPtr = zkapi::SmartPtr<zkapi::IPropertyLinkButton>;
using IPropertyMultiButtonPtr = zkapi::SmartPtr<zkapi::IPropertyMultiButton>;
using IPropertySeparatorPtr = zkapi::SmartPtr<zkapi::IPropertySeparator>;
using IPropertyBasePointPtr = zkapi::SmartPtr<zkapi::IPropertyBasePoint>;
using IPropertySlideBoxPtr = zkapi::SmartPtr<zkapi::IPropertySlideBox>;
using IMenuPtr = zkapi::SmartPtr<zkapi::IMenu>;

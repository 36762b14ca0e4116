// Panels, controls, processes and property-list rows of the host.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <map>
#include <sstream>

#include <QString>

#include "zkapi/panel_details.h"
#include "zkapi/panel_row.h"
#include "zkapi/host.h"

namespace zkhost {

namespace {

// The end of the bracket expression opening at `open` (the index of its
// closing ']'), or npos when it holds a nested class or runs to the end.
std::size_t BracketEnd(const std::wstring& pattern, std::size_t open) {
  // A '^' or a ']' right after the opening bracket does not end the scan. For `[a]b]+` the end is
  // 2, which CompileTextPattern compares with the place of the quantifier to see that more follows
  // the class.
  std::size_t i = open + 1;
  if (i < pattern.size() && pattern[i] == L'^') ++i;
  if (i < pattern.size() && pattern[i] == L']') ++i;
  for (; i < pattern.size(); ++i) {
    // The character after a backslash is skipped, so `\]` does not close the class. A backslash at
    // the very end runs the loop out and gives npos.
    if (pattern[i] == L'\\') ++i;
    else if (pattern[i] == L'[') return std::wstring::npos;
    else if (pattern[i] == L']') return i;
  }
  return std::wstring::npos;
}

// `^[...]+$` or `^[...]*$` (anchors optional) is matched one character at a
// time; everything else as a whole.
HostEditControl::TextPattern CompileTextPattern(const std::wstring& pattern) {
  // The copy is stripped only to recognise the simple form; the whole-text branch at the end
  // compiles the pattern as it was given.
  std::wstring body = pattern;
  if (!body.empty() && body.front() == L'^') body.erase(0, 1);
  // An escaped `\$` is a literal dollar, not an anchor, and stays. The size test comes first
  // because the character before the last is read.
  if (body.size() >= 2 && body.back() == L'$' && body[body.size() - 2] != L'\\') body.pop_back();
  // The class must close directly before the quantifier. `^[0-9]+$` becomes `[0-9]+` of size 6,
  // whose bracket ends at 4 = 6 - 2, so it qualifies; in `[a][b]+` the first class ends at 2, not
  // 4, and the pattern is matched as a whole.
  if (body.size() >= 3 && body.front() == L'[' && (body.back() == L'+' || body.back() == L'*') &&
      BracketEnd(body, 0) == body.size() - 2) {
    // The quantifier is dropped from the regex, as Matches does the repeating itself. What is left
    // of it is the last flag: '*' admits an empty text, '+' does not.
    return {std::wregex(body.substr(0, body.size() - 1), std::regex_constants::ECMAScript), true, body.back() == L'*'};
  }
  return {std::wregex(pattern, std::regex_constants::ECMAScript), false, false};
}

// Number controls and property rows both go through here, so a number reads the same in either
// place.
std::wstring FormatNumber(double value) { return FormatParamValue(zkapi::ParamValue(value)); }

// Takes one finite number that fills the text to its end: "1e3" gives 1000, "12px" is refused. A
// failed call may still have written to `value`, so the callers pass a local and copy it after
// success.
bool ParseNumber(const std::wstring& text, double& value) {
  const std::string s = ToUtf8(text);
  if (s.empty()) return false;
  std::istringstream in(s);
  // The classic locale keeps '.' as the decimal separator whatever the global locale is.
  in.imbue(std::locale::classic());
  in >> value;
  // The stream is tested before the peek, because peeking at a stream already at its end can
  // itself set the fail bit.
  return in && in.peek() == EOF && std::isfinite(value);
}

// Base 0 lets the prefix choose the base: "16" and "0x10" both give 16, while "010" gives 8. That
// is how the "0x..." text of a colour can be read back.
bool ParseWhole(const std::wstring& text, long long& value) {
  const std::string s = ToUtf8(text);
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would look like a failure.
  errno = 0;
  value = std::strtoll(s.c_str(), &end, 0);
  // The end pointer must stand on the terminator, which refuses trailing characters as well as a
  // text with no digits in it.
  return errno == 0 && end && *end == '\0';
}

}  // namespace

// ---- controls

bool HostControl::AddAdditionalButton(int buttonId, int imageId, int tipId) {
  // Ids stay unique within a control; the lookup below stops at the first match and relies on it.
  if (FindAdditionalButton(buttonId)) return false;
  m_buttons.push_back({buttonId, imageId, tipId, true, false, true});
  return true;
}

// The result points into m_buttons, so use it at once and do not keep it across
// AddAdditionalButton, which may move the entries.
HostControl::AdditionalButton* HostControl::FindAdditionalButton(int buttonId) {
  for (auto& b : m_buttons)
    if (b.id == buttonId) return &b;
  return nullptr;
}

// Returns whether the button exists, not whether its state changed. The setters for checked and
// visible answer the same way.
bool HostControl::SetAdditionalButtonEnabled(int buttonId, bool enabled) {
  AdditionalButton* button = FindAdditionalButton(buttonId);
  if (button) button->enabled = enabled;
  return button != nullptr;
}

bool HostControl::GetAdditionalButtonEnabled(int buttonId) const {
  // The cast lets the const getters share the one lookup; they only read through the pointer.
  const AdditionalButton* button = const_cast<HostControl*>(this)->FindAdditionalButton(buttonId);
  return button && button->enabled;
}

int HostControl::GetAdditionalButtonTipId(int buttonId) const {
  const AdditionalButton* button = const_cast<HostControl*>(this)->FindAdditionalButton(buttonId);
  // An unknown id gives 0, the same answer as a button whose tip id is 0.
  return button ? button->tipId : 0;
}

bool HostControl::SetAdditionalButtonChecked(int buttonId, bool checked) {
  AdditionalButton* button = FindAdditionalButton(buttonId);
  if (button) button->checked = checked;
  return button != nullptr;
}

bool HostControl::GetAdditionalButtonChecked(int buttonId) const {
  const AdditionalButton* button = const_cast<HostControl*>(this)->FindAdditionalButton(buttonId);
  return button && button->checked;
}

bool HostControl::SetAdditionalButtonVisible(int buttonId, bool visible) {
  AdditionalButton* button = FindAdditionalButton(buttonId);
  if (button) button->visible = visible;
  return button != nullptr;
}

bool HostControl::GetAdditionalButtonVisible(int buttonId) const {
  const AdditionalButton* button = const_cast<HostControl*>(this)->FindAdditionalButton(buttonId);
  // An unknown id reads as hidden, as it reads as disabled and unchecked in the getters above.
  return button && button->visible;
}

std::vector<int> HostControl::GetAdditionalButtons() const {
  std::vector<int> ids;
  for (const auto& b : m_buttons) ids.push_back(b.id);
  return ids;
}

// Number and text are set together, so either kind of display is right afterwards. The range is
// not checked here; SetValueText does that before it calls.
void HostEditControl::SetValue(double value) {
  m_value = value;
  m_text = FormatNumber(value);
}

// Text edits and selection fields show their text, the others their number.
static bool ShowsText(zkControlTypeEnum kind) { return kind == zkControlEdit || kind == zkControlEditCheckBox; }

// A number is formatted anew from m_value, so it shows in the host's form and not as the user
// typed it.
std::wstring HostEditControl::GetValueText() const { return ShowsText(GetKind()) ? m_text : FormatNumber(m_value); }

// A refused text fails the user's step (the session reports it); the two
// messages are not shown by this host.
void HostEditControl::SetValidator(const std::wstring& pattern, int, int) {
  // An empty pattern lifts the check. A malformed one makes std::wregex throw before the
  // assignment, which leaves the previous validator in force.
  if (pattern.empty())
    m_validator.reset();
  else
    m_validator = CompileTextPattern(pattern);
}

// Two ways to match: a whole-text pattern is run once over a text of limited length, a single
// class is tried on one character at a time and needs no limit.
bool HostEditControl::TextPattern::Matches(const std::wstring& text) const {
  // std::regex_match may recurse deeper as the text grows, so a text over the limit is refused
  // without running it.
  if (!perCharacter) return text.size() <= kLongestCheckedText && std::regex_match(text, regex);
  // all_of is true for an empty range, so without this line a `+` pattern would accept an empty
  // text.
  if (text.empty()) return allowsEmpty;
  // Each character once: a long text repeats few of them.
  std::map<wchar_t, bool> checked;
  return std::all_of(text.begin(), text.end(), [&](wchar_t c) {
    // emplace adds the character only when it is new, and `added` tells whether the regex still
    // has to run. For "aab" it runs twice, for 'a' and for 'b'; the second 'a' takes the stored
    // answer.
    const auto [at, added] = checked.emplace(c, false);
    if (added) at->second = std::regex_match(std::wstring(1, c), regex);
    return at->second;
  });
}

// A refusal changes nothing: text is checked against the validator, a number against its range,
// before anything is stored.
bool HostEditControl::SetValueText(const std::wstring& text) {
  if (ShowsText(GetKind())) {
    if (m_validator && !m_validator->Matches(text)) return false;
    m_text = text;
    return true;
  }
  double value = 0;
  // Both limits are allowed values. The validator plays no part for number fields.
  if (!ParseNumber(text, value) || value < m_min || value > m_max) return false;
  SetValue(value);
  return true;
}

bool HostCheckBoxControl::SetValueText(const std::wstring& text) {
  // The comma stores the state and then yields true, so the result says the text was understood,
  // for "0" as much as for "1". The words are matched in lower case only.
  if (text == L"1" || text == L"on" || text == L"true") return m_checked = true, true;
  if (text == L"0" || text == L"off" || text == L"false") return m_checked = false, true;
  return false;
}

// Texts may repeat; a search by text then finds the first of them. The result is the index of the
// new item.
int HostListControl::AddItem(const std::wstring& text, int bitmapId) {
  m_items.push_back({text, bitmapId, false, false});
  return static_cast<int>(m_items.size()) - 1;
}

void HostListControl::ClearItems() {
  m_items.clear();
  // The index would point into the emptied list, so it goes back to -1, and a text shown without
  // an item goes with it.
  m_current = -1;
  m_shownValue.clear();
}

bool HostListControl::RemoveItem(int index) {
  if (index < 0 || index >= GetItemCount()) return false;
  m_items.erase(m_items.begin() + index);
  // The choice follows its item: with 3 current, removing 1 makes it 2, removing 3 itself makes it
  // -1, and removing 5 leaves it alone.
  if (m_current == index)
    m_current = -1;
  else if (m_current > index)
    --m_current;
  return true;
}

// An index outside the list gives a default item, which the caller cannot tell from a stored item
// with the same contents.
zkapi::PropertyListItem HostListControl::GetItem(int index) const {
  if (index < 0 || index >= GetItemCount()) return {};
  return m_items[static_cast<size_t>(index)];
}

bool HostListControl::SetItemChecked(int index, bool checked) {
  if (index < 0 || index >= GetItemCount()) return false;
  m_items[static_cast<size_t>(index)].checked = checked;
  return true;
}

bool HostListControl::SetItemMissing(int index, bool missing) {
  if (index < 0 || index >= GetItemCount()) return false;
  m_items[static_cast<size_t>(index)].missing = missing;
  return true;
}

bool HostListControl::SetCurrentIndex(int index) {
  // -1 is accepted and means that nothing is chosen; GetCurrentValue is then empty, because the
  // shown text is cleared too.
  if (index < -1 || index >= GetItemCount()) return false;
  m_current = index;
  m_shownValue.clear();
  return true;
}

// m_shownValue counts only while no item is current. The setters keep it empty whenever m_current
// names an item.
std::wstring HostListControl::GetCurrentValue() const {
  return m_current < 0 ? m_shownValue : m_items[static_cast<size_t>(m_current)].text;
}

// Unlike SetValueText, this accepts a text the list does not hold and shows it with no item
// current. Adding that item later does not select it.
void HostListControl::SetValue(const std::wstring& text) {
  m_current = GetIndexOfValue(text);
  m_shownValue = m_current < 0 ? text : std::wstring();
}

// Compares exactly, letter case included, and gives the first match or -1.
int HostListControl::GetIndexOfValue(const std::wstring& value) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].text == value) return static_cast<int>(i);
  return -1;
}

int HostListControl::IndexOfText(const std::wstring& text) const {
  // "#2" means the item at index 2. Once a '#' is followed by something, the text is read as an
  // index alone and is not looked up among the items; a lone "#" is looked up as text.
  if (text.size() > 1 && text[0] == L'#') {
    long long index = 0;
    if (ParseWhole(text.substr(1), index) && index >= 0 && index < GetItemCount()) return static_cast<int>(index);
    return -1;
  }
  return GetIndexOfValue(text);
}

// A text the list does not hold is refused and changes nothing, what the
// list shows included.
bool HostListControl::SetValueText(const std::wstring& text) {
  const int index = IndexOfText(text);
  // The index is tested first because SetCurrentIndex would accept -1 and clear the choice.
  return index >= 0 && SetCurrentIndex(index);
}

std::wstring HostColorControl::GetValueText() const {
  wchar_t buf[16];
  // Six digits at least, so 255 gives "0x0000FF". SetValueText reads this form back to the same
  // colour.
  std::swprintf(buf, 16, L"0x%06X", static_cast<unsigned>(m_color));
  return buf;
}

bool HostColorControl::SetValueText(const std::wstring& text) {
  long long value = 0;
  // A colour has 24 bits here. Decimal works too: "255" and "0xFF" set the same value.
  if (!ParseWhole(text, value) || value < 0 || value > 0xFFFFFF) return false;
  m_color = static_cast<COLORREF>(value);
  return true;
}

bool HostButtonsControl::AddButton(int id, const std::wstring& caption, bool checked, bool enabled) {
  // A second button with the same id is refused, as the methods below address buttons by id.
  for (const auto& b : m_buttons)
    if (b.id == id) return false;
  m_buttons.push_back({id, caption, checked, enabled});
  return true;
}

// In a radio group, checking 2 of the buttons 1, 2 and 3 clears 1 and 3 in the same pass.
// Unchecking touches the named button alone, so a group can end with none checked.
bool HostButtonsControl::SetButtonChecked(int id, bool checked) {
  bool found = false;
  for (auto& b : m_buttons) {
    if (b.id == id) {
      b.checked = checked;
      found = true;
    } else if (m_radio && checked) {
      b.checked = false;
    }
  }
  return found;
}

bool HostButtonsControl::GetButtonChecked(int id) const {
  zkapi::PropertyButtonEntry entry;
  // False stands for an unknown id as well as for an unchecked button; FindButton tells them
  // apart.
  return FindButton(id, entry) && entry.checked;
}

bool HostButtonsControl::SetButtonEnabled(int id, bool enabled) {
  for (auto& b : m_buttons)
    if (b.id == id) {
      b.enabled = enabled;
      return true;
    }
  return false;
}

// Gives the id of the first checked button in the order they were added. Where several are
// checked, the rest do not show in the value.
std::wstring HostButtonsControl::GetValueText() const {
  for (const auto& b : m_buttons)
    if (b.checked) return std::to_wstring(b.id);
  return {};
}

// `entry` receives a copy, so changing it does not change the button, and it is left untouched
// when the id is unknown.
bool HostButtonsControl::FindButton(int id, zkapi::PropertyButtonEntry& entry) const {
  for (const auto& b : m_buttons)
    if (b.id == id) {
      entry = b;
      return true;
    }
  return false;
}

bool HostBasePointControl::SetValueText(const std::wstring& text) {
  long long value = 0;
  // The table's nine points; "undefined" is what it holds before one is set,
  // no point a user can choose.
  if (!ParseWhole(text, value) || value < zkTPLeftBottom || value > zkTPCenter) return false;
  m_point = static_cast<zkTablePointEnum>(value);
  return true;
}

namespace {

// A row of three controls; its value lists their ids.
class HostAggregateControl : public HostControl, public zkapi::IPropertyAggregateControl {
public:
  using HostControl::HostControl;
  bool AddControl(SmartPtr<zkapi::IPropertyControl> control) override;
  std::vector<SmartPtr<zkapi::IPropertyControl>> GetControls() const override { return m_members; }
  std::wstring GetValueText() const override;

private:
  // The limit on members; AddControl refuses a fourth, but a row may hold fewer.
  static constexpr std::size_t kTriple = 3;
  std::vector<SmartPtr<zkapi::IPropertyControl>> m_members;
};

}  // namespace

// Some kinds share a class, so the kind is handed on and the object behaves by it: HostEditControl
// chooses between text and number, HostPreviewControl whether it takes text. A kind without a case
// gets a plain HostControl.
SmartPtr<HostControl> MakeControl(zkControlTypeEnum kind) {
  switch (kind) {
    case zkControlEdit:
    case zkControlEditReal:
    case zkControlEditCheckBox: return zkapi::MakeObject<HostEditControl>(kind);
    case zkControlCheckBox: return zkapi::MakeObject<HostCheckBoxControl>(kind);
    case zkControlListStr: return zkapi::MakeObject<HostListControl>(kind);
    case zkControlBmpList: return zkapi::MakeObject<HostBmpListControl>(kind);
    case zkControlEditList: return zkapi::MakeObject<HostEditListControl>(kind);
    case zkControlColor: return zkapi::MakeObject<HostColorControl>(kind);
    case zkControlLinkButton: return zkapi::MakeObject<HostLinkButtonControl>(kind);
    case zkControlButton:
    case zkControlMultiButton:
    case zkControlTwinSwitcher: return zkapi::MakeObject<HostMultiButtonControl>(kind);
    case zkControlSeparator: return zkapi::MakeObject<HostSeparatorControl>(kind);
    case zkControlAggregateTriple: return zkapi::MakeObject<HostAggregateControl>(kind);
    case zkControlBasePoint: return zkapi::MakeObject<HostBasePointControl>(kind);
    case zkControlTextPreview:
    case zkControlMarking: return zkapi::MakeObject<HostPreviewControl>(kind);
    case zkControlFileName: return zkapi::MakeObject<HostFileNameControl>(kind);
    case zkControlSlideBox: return zkapi::MakeObject<HostSlideBoxControl>(kind);
    default: return zkapi::MakeObject<HostControl>(kind);
  }
}

bool HostAggregateControl::AddControl(SmartPtr<zkapi::IPropertyControl> control) {
  // Refused are null, the row itself, a control beyond the third and one already held. A row that
  // held a reference to itself would never be released.
  if (!control || control.get() == static_cast<zkapi::IPropertyControl*>(this) || m_members.size() >= kTriple ||
      std::any_of(m_members.begin(), m_members.end(), [&](const auto& m) { return zkapi::SameObject(m, control); }))
    return false;
  m_members.push_back(control);
  return true;
}

std::wstring HostAggregateControl::GetValueText() const {
  std::wstring ids;
  // The separator goes before each id but the first, so members 4, 7 and 9 give "4 7 9".
  for (const auto& member : m_members) ids += (ids.empty() ? L"" : L" ") + std::to_wstring(member->GetId());
  return ids;
}

// Only reads the file and returns the result; the control shows it once SetPicture is called. What
// stays here is the reason of a failure, or an empty text after success.
zkapi::Picture HostSlideBoxControl::LoadPicture(const std::wstring& documentFile) {
  zkapi::Picture picture;
  std::string why;
  m_missing = ReadDocumentPicture(ToUtf8(documentFile), picture, why) ? std::wstring() : FromUtf8(why);
  return picture;
}

void HostSlideBoxControl::SetPicture(const zkapi::Picture& picture) {
  m_picture = picture;
  // An empty picture keeps the reason, so handing on the result of a failed load still shows why
  // there is no picture.
  if (!picture.IsEmpty()) m_missing.clear();
}

// A picture goes before the reason: one of 64 by 32 gives "picture 64x32". With neither, the value
// is empty.
std::wstring HostSlideBoxControl::GetValueText() const {
  if (!m_picture.IsEmpty())
    return L"picture " + std::to_wstring(m_picture.width) + L"x" + std::to_wstring(m_picture.height);
  return m_missing.empty() ? std::wstring() : L"no picture: " + m_missing;
}

// ---- tabs and panels

SmartPtr<zkapi::IPropertyControl> HostPropertyTab::Add(zkControlTypeEnum kind) {
  auto control = MakeControl(kind);
  // The control joins the group opened last, so BeginGroup has to come before the controls that
  // belong to it.
  control->SetGroupCaptionId(m_group);
  m_controls.push_back(control);
  return control;
}

SmartPtr<zkapi::IPropertyControl> HostPropertyTab::GetAt(int index) {
  if (index < 0 || index >= GetCount()) return {};
  return m_controls[static_cast<size_t>(index)];
}

// Gives the first control with the id; Add does not check ids for repeats.
SmartPtr<zkapi::IPropertyControl> HostPropertyTab::FindById(int id) {
  for (const auto& c : m_controls)
    if (c->GetId() == id) return c;
  return {};
}

void HostPropertyTab::BeginGroup(int captionId, bool expanded) {
  // Controls added earlier keep their group; the new caption applies to those added from here on.
  m_group = captionId;
  m_groups.emplace_back(captionId, expanded);
}

SmartPtr<zkapi::IPropertyTab> HostPropertyManager::CreateTab(int tabId, int bitmapId) {
  // The newest tab is also the current one, since GetCurrentControls takes the last of the list.
  m_tabs.push_back(zkapi::MakeObject<HostPropertyTab>(tabId, bitmapId));
  return m_tabs.back();
}

SmartPtr<zkapi::IPropertyTab> HostPropertyManager::GetTab(int index) {
  if (index < 0 || index >= GetTabCount()) return {};
  return m_tabs[static_cast<size_t>(index)];
}

SmartPtr<zkapi::IPropertyControls> HostPropertyManager::GetCurrentControls() {
  return m_tabs.empty() ? SmartPtr<zkapi::IPropertyControls>() : SmartPtr<zkapi::IPropertyControls>(m_tabs.back());
}

// Searches the tabs in the order they were created and gives the first match, so an id repeated on
// a later tab is not reached.
SmartPtr<HostControl> HostPropertyManager::FindHostControl(int id) const {
  for (const auto& tab : m_tabs)
    for (const auto& c : tab->Controls())
      if (c->GetId() == id) return c;
  return {};
}

SmartPtr<zkapi::IPropertyControl> HostPropertyManager::FindControl(int id) { return FindHostControl(id); }

void HostPropertyManager::SetSpecToolBarButtons(const std::vector<int>& buttons) {
  // Replaces the whole set. The new buttons start enabled, and states set earlier through
  // SetButtonEnabled are lost, even for ids that stay.
  m_buttons.clear();
  for (int b : buttons) m_buttons.emplace_back(b, true);
}

std::vector<int> HostPropertyManager::GetSpecToolBarButtons() const {
  std::vector<int> out;
  for (const auto& b : m_buttons) out.push_back(b.first);
  return out;
}

void HostPropertyManager::SetButtonEnabled(int button, bool enabled) {
  for (auto& b : m_buttons)
    if (b.first == button) b.second = enabled;
}

// False means disabled or not on the bar; HasButton separates the two.
bool HostPropertyManager::GetButtonEnabled(int button) const {
  for (const auto& b : m_buttons)
    if (b.first == button) return b.second;
  return false;
}

bool HostPropertyManager::HasButton(int button) const {
  return std::any_of(m_buttons.begin(), m_buttons.end(), [&](const auto& b) { return b.first == button; });
}

// Drops the tabs with their controls, while the toolbar buttons and their states stay.
void HostPropertyManager::Reset(int /*mode*/) { m_tabs.clear(); }

// ---- processes

HostProcess::HostProcess(HostDocument3D* document, std::int32_t id)
    : m_document(document), m_documentRef(document), m_id(id) {}

HostProcess::~HostProcess() = default;

SmartPtr<zkapi::IPropertyManager> HostProcess::CreatePropertyManager() {
  return zkapi::MakeObject<HostPropertyManager>();
}

void HostProcess::SetPropertyManager(const SmartPtr<zkapi::IPropertyManager>& manager) {
  m_panel = SmartPtr<HostPropertyManager>(manager);
}

bool HostProcess::Start(int /*mode*/, bool restart) {
  // Counts attempts: the number grows even when there is no document or it refuses the start.
  ++m_starts;
  return m_document && m_document->StartProcess(*this, restart);
}

// The sinks share one state, which starts as enabled and checked, so a later sink can override an
// earlier one. If none answers, whatever they wrote is dropped and the default state is returned.
HostProcess::MenuItemState HostProcess::ContextMenuItemState(int itemId) {
  MenuItemState state{true, true};
  bool answered = false;
  m_sinks.All([&](zkapi::IProcess3DEvents& sink) {
    // The call stands to the left of ||, so an earlier answer does not keep this sink from being
    // asked.
    answered = sink.ContextMenuItemState(itemId, state.enabled, state.checked) || answered;
    return true;
  });
  return answered ? state : MenuItemState();
}

void HostProcess::Stop() {
  // A pick in progress is ended first, while the document has not yet been told that the process
  // is over.
  EndTakeObject();
  if (m_document) m_document->EndProcess(*this);
}

bool HostProcess::RunSketch(const MbPlacement3D& plane, const SmartPtr<zkapi::IModelObject>& sketch) {
  // A sketch and a pick exclude each other: this refuses during a pick, and RunTakeObject refuses
  // during a sketch.
  if (!m_running || m_take != zkTakeNone || m_sketchRunning) return false;
  m_sketchRunning = true;
  // An object that is no sketch is not edited; the call then goes on as for a new sketch.
  m_editedSketch = zkapi::IsSketchObject(sketch) ? sketch : SmartPtr<zkapi::IModelObject>();
  const auto edited = zkapi::SketchOfObject(m_editedSketch);
  // An existing sketch keeps its own plane, and the one passed in counts only for a new sketch.
  m_sketchPlane = edited ? edited->plane : plane;
  m_sketchSegments = zkapi::SketchSegmentsOf(m_editedSketch);
  return true;
}

// Only marks the view; Paint does the work later. Several requests before the next Paint therefore
// lead to a single one. False means that no paint was requested.
bool HostProcess::InvalidateView() {
  if (!m_running || m_ending || !m_document || !m_document->PaintsWhenIdle()) return false;
  m_paintDue = true;
  return true;
}

void HostProcess::Paint() {
  if (!m_paintDue) return;
  // Cleared before the sinks run, so that a sink asking for another paint from inside its own is
  // not forgotten.
  m_paintDue = false;
  SmartPtr<HostProcess> self(this);  // a sink may end the command
  m_sinks.All([](zkapi::IProcess3DEvents& s) { return s.Paint(); });
}

void HostProcess::SetViewButton(const zkapi::ViewButton& button) {
  for (auto& kept : m_viewButtons)
    if (kept.id == button.id) {
      // A known button is replaced where it stands, which keeps the order of the buttons.
      kept = button;
      return;
    }
  m_viewButtons.push_back(button);
}

void HostProcess::SetViewButtonPlace(int id, const std::optional<ViewButtonPlace>& place) {
  // The old place goes first, so an id has one entry at most. Passing no place just removes it.
  std::erase_if(m_viewButtonPlaces, [id](const auto& kept) { return kept.first == id; });
  if (place) m_viewButtonPlaces.emplace_back(id, *place);
}

std::optional<HostProcess::ViewButtonPlace> HostProcess::GetViewButtonPlace(int id) const {
  for (const auto& [kept, place] : m_viewButtonPlaces)
    if (kept == id) return place;
  return std::nullopt;
}

// The drawn segments are discarded here, so they must be read before this call. The plane is left
// as it was.
void HostProcess::EndSketch() {
  m_sketchRunning = false;
  m_sketchSegments.clear();
  m_editedSketch.reset();
}

bool HostProcess::RunTakeObject(zkTakeObjectEnum kind) {
  // The kinds accepted here are those with a prompt in GetOwnPrompt; a new kind needs a case in
  // both.
  if (m_sketchRunning || !m_running ||
      (kind != zkTakeBrushSource && kind != zkTakePoint3D && kind != zkTakeAxis2Points && kind != zkTakeCPlaneOffset))
    return false;
  // A pick may replace another: the old one is ended before m_take names the new kind.
  EndTakeObject();
  m_take = kind;
  return true;
}

HostProcess::OwnPrompt HostProcess::GetOwnPrompt() const {
  if (m_sketchRunning) return OwnPrompt::Sketch;
  switch (m_take) {
    case zkTakeBrushSource: return OwnPrompt::BrushSource;
    case zkTakePoint3D: return OwnPrompt::Point;
    case zkTakeCPlaneOffset: return OwnPrompt::CPlaneOffset;
    // The axis takes two points in one pick, and whether one is already stored decides which
    // prompt is due.
    case zkTakeAxis2Points: return m_takePoints.empty() ? OwnPrompt::AxisFirstPoint : OwnPrompt::AxisSecondPoint;
    default: return OwnPrompt::None;
  }
}

std::wstring HostProcess::OwnPromptText(OwnPrompt prompt, const std::wstring& language) {
  struct Texts {
    const wchar_t* english;
    const wchar_t* russian;
  };
  // The lambda is called on the spot, so each case can return its pair of texts directly.
  // OwnPrompt::None leaves the switch and gets two empty texts.
  const auto texts = [&]() -> Texts {
    switch (prompt) {
      case OwnPrompt::Sketch:
        return {L"Draw the sketch: closed loops of lines and arcs", L"Нарисуйте эскиз: замкнутые контуры из отрезков и дуг"};
      case OwnPrompt::BrushSource:
        return {L"Select the object to copy the parameters from", L"Выберите объект, параметры которого нужно скопировать"};
      case OwnPrompt::Point: return {L"Specify a point", L"Укажите точку"};
      case OwnPrompt::CPlaneOffset:
        return {L"Select the flat face or plane to offset the construction plane from",
                L"Выберите плоскую грань или плоскость, от которой смещается вспомогательная плоскость"};
      case OwnPrompt::AxisFirstPoint: return {L"Specify the first point of the axis", L"Укажите первую точку оси"};
      case OwnPrompt::AxisSecondPoint: return {L"Specify the second point of the axis", L"Укажите вторую точку оси"};
      case OwnPrompt::None: break;
    }
    return {L"", L""};
  }();
  // Any language other than "ru" falls back to English.
  return language == L"ru" ? texts.russian : texts.english;
}

std::wstring HostProcess::GetPrompt() const {
  const OwnPrompt own = GetOwnPrompt();
  // The host's own step hides the command's prompt without overwriting it, so m_prompt shows again
  // once the step is over.
  return own == OwnPrompt::None ? m_prompt : OwnPromptText(own, kBaseLanguage);
}

SmartPtr<zkapi::IManipulator3D> HostProcess::CreateManipulator(int id, const std::vector<bool>& primitives) {
  // Creating with an id in use replaces the old manipulator, so GetManipulator has one candidate
  // per id.
  DestroyManipulator(id);
  m_manipulators.push_back(zkapi::MakeObject<HostManipulator>(id, primitives));
  return m_manipulators.back();
}

SmartPtr<zkapi::IManipulator3D> HostProcess::GetManipulator(int id) {
  for (const auto& m : m_manipulators)
    if (m->GetId() == id) return m;
  return {};
}

bool HostProcess::DestroyManipulator(int id) {
  auto it = std::find_if(m_manipulators.begin(), m_manipulators.end(), [&](const auto& m) { return m->GetId() == id; });
  if (it == m_manipulators.end()) return false;
  m_manipulators.erase(it);
  return true;
}

// Types may repeat here, unlike manipulator ids; FindHotPoint gives the first point of a type.
SmartPtr<zkapi::IHotPoint> HostProcess::CreateHotPoint(int type, const MbCartPoint3D& position) {
  m_hotPoints.push_back(zkapi::MakeObject<HostHotPoint>(type, position));
  return m_hotPoints.back();
}

std::vector<SmartPtr<zkapi::IHotPoint>> HostProcess::GetHotPoints() { return {m_hotPoints.begin(), m_hotPoints.end()}; }

SmartPtr<HostHotPoint> HostProcess::FindHotPoint(int type) const {
  for (const auto& h : m_hotPoints)
    if (h->GetHotPointType() == type) return h;
  return {};
}

void HostProcess::ReleaseSinks() {
  // The sinks may end the command that holds this process: keep it meanwhile.
  SmartPtr<HostProcess> self(this);
  // The panel is held as well, in case a sink released below drops m_panel before its own sinks
  // are cleared.
  auto panel = m_panel;
  // A paint still pending is cancelled, as the sinks that would draw it are about to go.
  m_paintDue = false;
  m_sinks.Clear();
  m_manipulatorSinks.Clear();
  if (panel) panel->Sinks().Clear();
  m_manipulators.clear();
  m_hotPoints.clear();
}

bool HostPreviewControl::SetValueText(const std::wstring& text) {
  // The same class serves the text preview, which shows text but does not take it from the user.
  if (GetKind() != zkControlMarking) return false;
  m_text = text;
  return true;
}

bool HostFileNameControl::SetValueText(const std::wstring& text) {
  // An empty path is refused and the old one kept. Whether the file exists is not checked here.
  if (text.empty()) return false;
  m_path = text;
  return true;
}

// ---- the property list rows

std::wstring FormatPropertyValue(const zkapi::PropertyValue& value) {
  // There is an exact overload for each type, so that a bool is not formatted as a number. Bytes
  // show their count only, which ParsePropertyValue does not read back.
  struct Visitor {
    std::wstring operator()(std::monostate) const { return {}; }
    std::wstring operator()(double v) const { return FormatNumber(v); }
    std::wstring operator()(std::int32_t v) const { return std::to_wstring(v); }
    std::wstring operator()(bool v) const { return v ? L"1" : L"0"; }
    std::wstring operator()(const std::wstring& v) const { return v; }
    std::wstring operator()(const std::vector<std::uint8_t>& v) const {
      return L"(" + std::to_wstring(v.size()) + L" bytes)";
    }
  };
  return std::visit(Visitor{}, value);
}

// The type of the row's current value, not the look of the text, decides how the text is read.
// `value` is written only on success.
bool ParsePropertyValue(const HostPropertyParam& row, const std::wstring& text, zkapi::PropertyValue& value) {
  const auto items = row.GetListItems();
  const auto current = row.GetValue();
  if (!items.empty()) {
    // A list row takes one of its items, by its text (in any letter case)
    // or else by its index, and holds the item's text when its value is
    // text, else its index. An item spelt exactly as typed goes before one
    // that differs in letter case only. An editable list of text takes any
    // text as typed: its sheet reads it by its own rule.
    size_t chosen = std::find(items.begin(), items.end(), text) - items.begin();
    if (row.GetListText() == zkListTextFree && std::holds_alternative<std::wstring>(current))
      return value = text, true;
    // From here on `chosen` equal to items.size() means "not found yet", and each further rule
    // runs only in that case.
    if (chosen == items.size()) {
      const QString typed = QString::fromStdWString(text);
      chosen = std::find_if(items.begin(), items.end(),
                            [&](const std::wstring& item) {
                              return typed.compare(QString::fromStdWString(item), Qt::CaseInsensitive) == 0;
                            }) -
               items.begin();
    }
    // The index comes last, so an item's text wins over a position: with the items "10", "20",
    // "1", typing "1" takes the third item and not the second.
    if (long long index = 0; chosen == items.size() && ParseWhole(text, index) && index >= 0 &&
                             index < static_cast<long long>(items.size()))
      chosen = static_cast<size_t>(index);
    if (chosen == items.size()) return false;
    if (std::holds_alternative<std::wstring>(current)) return value = items[chosen], true;
    return value = static_cast<std::int32_t>(chosen), true;
  }
  if (std::holds_alternative<double>(current)) {
    double v = 0;
    if (!ParseNumber(text, v) || v < row.GetMinimum() || v > row.GetMaximum()) return false;
    return value = v, true;
  }
  if (std::holds_alternative<std::int32_t>(current)) {
    long long v = 0;
    // The 32-bit limits are tested while the number is still a long long, since the cast below
    // would otherwise change a larger value.
    if (!ParseWhole(text, v) || v < INT32_MIN || v > INT32_MAX || v < row.GetMinimum() || v > row.GetMaximum())
      return false;
    // A row of pictures takes one of its pictures only.
    const auto pictures = row.GetImageListPictures();
    // An empty picture list sets no limit beyond the row's range.
    if (!pictures.empty() && std::find(pictures.begin(), pictures.end(), v) == pictures.end()) return false;
    return value = static_cast<std::int32_t>(v), true;
  }
  if (std::holds_alternative<bool>(current)) {
    if (text == L"1" || text == L"true" || text == L"on") return value = true, true;
    if (text == L"0" || text == L"false" || text == L"off") return value = false, true;
    return false;
  }
  // Bytes cannot be typed. This has to stand before the last line, which takes the text as it is
  // for a text row or one without a value yet.
  if (std::holds_alternative<std::vector<std::uint8_t>>(current)) return false;
  return value = text, true;
}

// ---- tips of the buttons of a row

namespace {
struct ButtonTip {
  SmartPtr<HostControl> control;  // held, so that no other control takes its place
  int buttonId;
  int tipId;
};
// One list for the whole program, created at first use. An entry is found by its control and
// button id together.
std::vector<ButtonTip>& ButtonTips() {
  static std::vector<ButtonTip> tips;
  return tips;
}
}  // namespace

void SetButtonTip(const SmartPtr<zkapi::IPropertyControl>& control, int buttonId, int tipId) {
  const SmartPtr<HostControl> row(control);
  if (!row) return;
  auto& tips = ButtonTips();
  // Rows of panels that are gone are held by this list alone.
  tips.erase(std::remove_if(tips.begin(), tips.end(),
                            [&](const ButtonTip& tip) {
                              // A count of 1 is the list's own reference. The control being set is
                              // also held by `row`, so it does not pass for a gone one; its old
                              // tip is removed by the second test.
                              return tip.control->RefCount() == 1 ||
                                     (tip.control.get() == row.get() && tip.buttonId == buttonId);
                            }),
             tips.end());
  // A tip id of 0 just removes the tip, which matches the 0 that GetButtonTip gives for a button
  // without one.
  if (tipId != 0) tips.push_back({row, buttonId, tipId});
}

int GetButtonTip(const zkapi::IPropertyControl* control, int buttonId) {
  for (const ButtonTip& tip : ButtonTips())
    if (static_cast<const zkapi::IPropertyControl*>(tip.control.get()) == control && tip.buttonId == buttonId)
      return tip.tipId;
  return 0;
}

// ---- hidden tabs

namespace {
// Held, so that no other tab takes the place of one that is gone.
std::vector<SmartPtr<zkapi::IPropertyTab>>& HiddenTabs() {
  static std::vector<SmartPtr<zkapi::IPropertyTab>> tabs;
  return tabs;
}
}  // namespace

// Only hidden tabs are recorded. The tab is taken out first in either case, so hiding it twice
// still leaves one entry.
void SetTabVisible(const SmartPtr<zkapi::IPropertyTab>& tab, bool visible) {
  if (!tab) return;
  auto& hidden = HiddenTabs();
  hidden.erase(std::remove_if(hidden.begin(), hidden.end(),
                              [&](const auto& held) {
                                const SmartPtr<HostPropertyTab> host(held);
                                // Here two references are our own, the list's and `host`; a third
                                // means that someone still uses the tab. Gone tabs are thus
                                // released at the next call, not at once.
                                return held.get() == tab.get() || (host && host->RefCount() <= 2);
                              }),
               hidden.end());
  if (!visible) hidden.push_back(tab);
}

bool IsTabVisible(const zkapi::IPropertyTab* tab) {
  const auto& hidden = HiddenTabs();
  // A tab that was never hidden is not in the list and counts as visible.
  return std::none_of(hidden.begin(), hidden.end(), [&](const auto& held) { return held.get() == tab; });
}

std::wstring InfoWindowText(const zkapi::IPropertyManager& panel) {
  // A panel that does not offer the info window gives null here, and the result is then empty,
  // just as for a window that is hidden.
  const auto* info = dynamic_cast<const zkapi::IProcessInfoWindow*>(&panel);
  return info && info->GetVisible() ? info->GetText() : std::wstring();
}

}  // namespace zkhost

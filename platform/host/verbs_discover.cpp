// Session verbs that show a user what there is to act on: the plug-in's
// commands, the running command's panel, its lists and its context menu.
#include <algorithm>
#include <iostream>
#include <set>

#include "mardune/ZelkorAppl.h"
#include "session.h"
#include "zkapi/construction.h"
#include "zkapi/panel_details.h"
#include "zkapi/panel_row.h"

namespace zkhost {
namespace {

const VerbGroup group(60, "Finding commands, controls and menu items");

void NeedArgs(const Words& args, size_t count, const char* usage) {
  if (args.size() != count) throw ScriptError(std::string("usage: ") + usage);
}

SmartPtr<ProceduresLibrary> PluginLibrary(Session& s) {
  if (!s.Plugin().loaded) throw ScriptError("no plug-in is loaded");
  return s.App().FindLibrary(s.Plugin().name);
}

// The name the plug-in registered for a number, of the kind asked for first.
std::string RegisteredName(Session& s, int id, Registration::Kind first) {
  const auto& registrations = PluginLibrary(s)->GetModule()->Registrations();
  std::string other;
  for (const auto& r : registrations) {
    if (r.id != id) continue;
    if (r.kind == first) return ToUtf8(r.name);
    if (other.empty()) other = ToUtf8(r.name);
  }
  return other;
}

// Registered command names that are no command to start: the library's own
// id (its menu), context menus and their items.
bool IsStartable(const Registration& r, int libraryId) {
  if (r.kind != Registration::Command || r.id == libraryId) return false;
  const std::string name = ToUtf8(r.name);
  const bool menu = name.size() > 5 && name.compare(name.size() - 5, 5, "_MENU") == 0;
  return !menu && name.rfind("CM_", 0) != 0;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Host command numbers lie below this; a library's text of such a number is
// the menu text of one of its commands.
constexpr int kCommandNumberLimit = 100;

// The library's menu: its registered commands, and every command number
// with a menu text but no registered name (listed by number, without name).
std::vector<Registration> MenuCommands(Session& s) {
  auto library = PluginLibrary(s);
  const int libraryId = s.Plugin().actions.menuId ? static_cast<int>(s.Plugin().actions.menuId()) : 0;
  std::vector<Registration> commands;
  std::set<int> named;
  for (const auto& r : library->GetModule()->Registrations()) {
    named.insert(r.id);
    if (IsStartable(r, libraryId)) commands.push_back(r);
  }
  for (const int id : library->GetHostDictionary()->Ids())
    if (id > 0 && id < kCommandNumberLimit && !named.count(id))
      commands.push_back(Registration{Registration::Command, std::wstring(), id});
  std::stable_sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return commands;
}

const VerbRegistrar listCommands("list commands", "list commands", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "list commands");
  for (const auto& r : MenuCommands(s)) {
    const auto state = s.StateOfCommand(r.id);
    s.Out() << r.id << " " << (r.name.empty() ? std::string("-") : ToUtf8(r.name)) << " " << Quoted(s.TextOf(r.id))
            << (state.enabled ? " enabled" : " disabled") << (state.checked ? " checked" : "") << "\n";
  }
});

void ExpectCommand(Session& s, const Words& args) {
  const char* usage = "usage: expect command NAME enabled|disabled|checked|unchecked";
  if (args.size() != 2) throw ScriptError(usage);
  const auto state = s.StateOfCommand(s.CommandId(args[0]));
  const std::string& wanted = args[1];
  std::string now;
  if (wanted == "enabled" || wanted == "disabled")
    now = state.enabled ? "enabled" : "disabled";
  else if (wanted == "checked" || wanted == "unchecked")
    now = state.checked ? "checked" : "unchecked";
  else
    throw ScriptError(usage);
  if (now != wanted) throw ScriptError("the command " + args[0] + " is " + now + ", not " + wanted);
}

const VerbRegistrar expectCommand("expect command", "expect command NAME enabled|disabled|checked|unchecked",
                                  ExpectCommand);

const VerbRegistrar listMenu("list menu", "list menu", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "list menu");
  auto process = s.Actions().Running();
  if (!process) throw ScriptError("no command is running");
  auto menu = process->GetContextMenu();
  const auto items = menu ? menu->GetItems() : std::vector<zkapi::MenuItem>();
  if (items.empty()) s.Out() << s.Say(HostText::NoContextMenu) << "\n";
  for (const auto& item : items) {
    if (item.id == 0) {
      s.Out() << "  ----\n";
      continue;
    }
    const auto state = process->ContextMenuItemState(item.id);
    const std::string text = item.text.empty() ? s.TextOf(item.id) : ToUtf8(item.text);
    s.Out() << "  " << item.id << " " << RegisteredName(s, item.id, Registration::Command) << " " << Quoted(text)
            << (state.enabled ? "" : " disabled") << (state.checked ? " checked" : "") << "\n";
  }
});

SmartPtr<HostControl> PanelControl(Session& s, const std::string& name) {
  auto control = s.Actions().FindControl(s.ResolveId(name));
  if (!control) throw ScriptError("the panel has no control " + name);
  return control;
}

// A row of buttons lists its buttons: id, registered name, caption and state.
void ListButtons(Session& s, const HostButtonsControl& buttons) {
  for (const auto& entry : buttons.GetButtons()) {
    if (entry.id == 0) continue;  // a placeholder no user can press
    const std::string caption = entry.caption.empty() ? s.TextOf(entry.id) : ToUtf8(entry.caption);
    s.Out() << "  " << entry.id << " " << RegisteredName(s, entry.id, Registration::Resource) << " " << Quoted(caption)
            << (entry.checked ? " checked" : "") << (entry.enabled ? "" : " disabled") << "\n";
  }
}

const VerbRegistrar listItems("list items", "list items CONTROL", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "list items CONTROL");
  auto control = PanelControl(s, args[0]);
  if (SmartPtr<HostButtonsControl> buttons{control}) return ListButtons(s, *buttons);
  if (SmartPtr<HostEditControl> edit{control}; edit && edit->OfferedValueList() >= 0) {
    // An edit with a predefined-value list offers the values of its list.
    const auto& values = s.App().PredefinedValues(edit->OfferedValueList());
    for (std::size_t i = 0; i < values.size(); ++i)
      s.Out() << "  #" << i << " " << Quoted(ToUtf8(FormatParamValue(zkapi::ParamValue(values[i])))) << "\n";
    return;
  }
  SmartPtr<HostListControl> list(control);
  if (!list) throw ScriptError("the control " + args[0] + " is no list, row of buttons or edit with predefined values");
  for (int i = 0; i < list->GetItemCount(); ++i) {
    const auto item = list->GetItem(i);
    s.Out() << "  #" << i << " " << Quoted(ToUtf8(item.text)) << (i == list->GetCurrentIndex() ? " current" : "")
            << (item.checked ? " checked" : "") << (item.missing ? " missing" : "") << "\n";
  }
});

const char* KindName(zkControlTypeEnum kind) {
  switch (kind) {
    case zkControlEdit: return "text";
    case zkControlEditReal: return "number";
    case zkControlCheckBox: return "check";
    case zkControlEditCheckBox: return "selection";
    case zkControlButton: return "button";
    case zkControlSeparator: return "separator";
    case zkControlListStr: return "list";
    case zkControlMultiButton: return "buttons";
    case zkControlTwinSwitcher: return "switch";
    case zkControlBasePoint: return "base-point";
    case zkControlTextPreview: return "preview";
    case zkControlMarking: return "marking";
    case zkControlEditList: return "object-list";
    case zkControlColor: return "colour";
    case zkControlLinkButton: return "link";
    case zkControlBmpList: return "picture-list";
    case zkControlFileName: return "file";
    case zkControlSlideBox: return "picture";
    case zkControlAggregateTriple: return "row";
    default: return "other";
  }
}

// The base-point table's value with the place of the section it names.
std::string BasePointValue(Session& s, const std::wstring& value) {
  const std::string text = ToUtf8(value);
  if (text.size() != 1 || !std::isdigit(static_cast<unsigned char>(text[0]))) return text;
  const int place = static_cast<int>(HostText::PlaceUndefined) + (text[0] - '0');
  return text + " (" + s.Say(static_cast<HostText>(place)) + ")";
}

// The name the plug-in registered for a panel resource; none for a number
// that is only a command's (a button beside a control numbers its buttons
// from 1, which are no commands).
std::string ResourceName(Session& s, int id) {
  for (const auto& r : PluginLibrary(s)->GetModule()->Registrations())
    if (r.id == id && r.kind == Registration::Resource) return ToUtf8(r.name);
  return {};
}

// The buttons beside a control, one line each: id, registered name, its own
// tip (none when the command gave it none) and state.
void ListAdditionalButtons(Session& s, const HostControl& control) {
  for (const int id : control.GetAdditionalButtons()) {
    s.Out() << "    button " << id << " " << ResourceName(s, id) << " "
            << Quoted(s.TextOf(control.GetAdditionalButtonTipId(id)))
            << (control.GetAdditionalButtonEnabled(id) ? "" : " disabled")
            << (control.GetAdditionalButtonChecked(id) ? " checked" : "")
            << (control.GetAdditionalButtonVisible(id) ? "" : " hidden") << "\n";
  }
}

const VerbRegistrar listControls("list controls", "list controls", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "list controls");
  auto process = s.Actions().Running();
  if (!process || !process->Panel()) throw ScriptError("no command with a panel is running");
  if (const auto info = ToUtf8(InfoWindowText(*process->Panel())); !info.empty()) s.Out() << "info " << Quoted(info) << "\n";
  for (const auto& tab : process->Panel()->Tabs()) {
    s.Out() << "tab " << tab->GetTabId() << " " << Quoted(s.TextOf(tab->GetTabId()))
            << (tab->GetBitmapId() ? " picture " + std::to_string(tab->GetBitmapId()) : std::string())
            << (IsTabVisible(tab.get()) ? "" : " hidden") << "\n";
    for (const auto& c : tab->Controls()) {
      const std::string value =
          c->GetKind() == zkControlBasePoint ? BasePointValue(s, c->GetValueText()) : Quoted(ToUtf8(c->GetValueText()));
      s.Out() << "  " << c->GetId() << " " << RegisteredName(s, c->GetId(), Registration::Resource) << " "
              << Quoted(s.ControlLabel(*c)) << " " << KindName(c->GetKind()) << " = " << value
              << (c->GetEnabled() ? "" : " disabled") << (c->GetVisible() ? "" : " hidden") << "\n";
      ListAdditionalButtons(s, *c);
    }
  }
});

// The controls of the running command's panel in their order, tab after
// tab: a control by its id, a separator as "separator".
std::vector<std::string> PanelOrder(Session& s) {
  auto process = s.Actions().Running();
  if (!process || !process->Panel()) throw ScriptError("no command with a panel is running");
  std::vector<std::string> order;
  for (const auto& tab : process->Panel()->Tabs())
    for (const auto& c : tab->Controls())
      order.push_back(c->GetKind() == zkControlSeparator ? std::string("separator") : std::to_string(c->GetId()));
  return order;
}

// The controls stand side by side in one row of the panel, in this order.
const VerbRegistrar expectRow("expect row", "expect row CONTROL...", [](Session& s, const Words& args) {
  if (args.empty()) throw ScriptError("usage: expect row CONTROL...");
  auto process = s.Actions().Running();
  if (!process || !process->Panel()) throw ScriptError("no command with a panel is running");
  std::vector<int> wanted;
  for (const auto& word : args) wanted.push_back(s.ResolveId(word));
  for (const auto& tab : process->Panel()->Tabs())
    for (const auto& c : tab->Controls())
      if (const zkapi::SmartPtr<zkapi::IPropertyAggregateControl> row{c}) {
        std::vector<int> members;
        for (const auto& member : row->GetControls()) members.push_back(member->GetId());
        if (members == wanted) return;
      }
  throw ScriptError("no row of the panel holds these controls in this order");
});

const VerbRegistrar expectControls(
    "expect controls", "expect controls CONTROL|separator...", [](Session& s, const Words& args) {
      if (args.empty()) throw ScriptError("usage: expect controls CONTROL|separator...");
      std::vector<std::string> wanted;
      for (const auto& word : args) wanted.push_back(word == "separator" ? word : std::to_string(s.ResolveId(word)));
      const auto order = PanelOrder(s);
      if (std::search(order.begin(), order.end(), wanted.begin(), wanted.end()) != order.end()) return;
      std::string shown;
      for (const auto& entry : order) shown += (shown.empty() ? "" : " ") + entry;
      throw ScriptError("the panel shows its controls in the order " + shown);
    });

}  // namespace
}  // namespace zkhost

namespace zkhost {
namespace {

// The faces of an object's first body, so that a user can name the face to
// pick: its number, its surface and, for a flat face, its outward normal and
// a point of it.
SmartPtr<zkapi::IBody> FirstBody(Session& s, const std::string& ref) {
  const auto object = s.FindObject(ref);
  SmartPtr<zkapi::IBody> body(object);
  if (!body)
    if (SmartPtr<zkapi::IFeature> feature{object})
      for (const auto& each : feature->GetResultBodies())
        if (each) {
          body = each;
          break;
        }
  if (!body) throw ScriptError("the object " + ref + " has no body");
  return body;
}

const VerbRegistrar listFaces("list faces", "list faces REF", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "list faces REF");
  const auto body = FirstBody(s, args[0]);
  const auto faces = body->GetFaces();
  for (size_t i = 0; i < faces.size(); ++i) {
    const auto plane = zkapi::PlaneOfObject(SmartPtr<zkapi::IModelObject>(faces[i]));
    s.Out() << "  " << i;
    if (!plane) {
      s.Out() << " curved\n";
      continue;
    }
    const MbVector3D& n = plane->GetAxisZ();
    const MbCartPoint3D& p = plane->GetOrigin();
    s.Out() << " flat normal (" << n.x << " " << n.y << " " << n.z << ") at (" << p.x << " " << p.y << " " << p.z
            << ")\n";
  }
});

// The edges of an object's first body, so that a user can name the edge to
// pick: its number and the points it runs from and to (its vertices).
const VerbRegistrar listEdges("list edges", "list edges REF", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "list edges REF");
  const auto edges = FirstBody(s, args[0])->GetEdges();
  for (size_t i = 0; i < edges.size(); ++i) {
    s.Out() << "  " << i;
    const auto show = [&s](const char* word, const SmartPtr<zkapi::IVertex>& vertex) {
      if (!vertex) return;
      const MbCartPoint3D p = vertex->GetPoint();
      s.Out() << " " << word << " (" << p.x << " " << p.y << " " << p.z << ")";
    };
    show("from", edges[i]->GetBeginVertex());
    show("to", edges[i]->GetEndVertex());
    s.Out() << "\n";
  }
});

}  // namespace
}  // namespace zkhost

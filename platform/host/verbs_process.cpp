// Session verbs that act as a user does while a command runs: picks, the
// command's panel, keys, Enter and Esc, context menus, hot points and
// manipulators; selection and the property list; the model tree; and the
// expect forms that check them.
#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>
#include <cmath>
#include <iostream>
#include <optional>

#include "session.h"
#include "zkapi/panel_details.h"

namespace zkhost {
namespace {

// Stands ahead of the registrars because objects at namespace scope in one translation unit are
// constructed in the order they are written, so the group exists before the first verb below
// registers.
const VerbGroup group(30, "Acting in a running command, the property list, and checks");

// The count is exact, and the words of the verb itself are not in it. Handlers call this before
// they index args; a verb with optional words either strips them first, as the picks do, or tests
// the size on its own.
void NeedArgs(const Words& args, size_t count, const char* usage) {
  if (args.size() != count) throw ScriptError(std::string("usage: ") + usage);
}

// Reads three words starting at from and does not look at the size, so the caller must have
// checked it. In "hotpoint 3 drag 0 0 5" the words are 3, drag, 0, 0, 5 and from is 2, which gives
// the point 0 0 5.
MbCartPoint3D ParsePoint(const Words& args, size_t from) {
  return MbCartPoint3D(ParseDouble(args[from]), ParseDouble(args[from + 1]), ParseDouble(args[from + 2]));
}

// Declared here because the hot point and cursor text verbs use these two functions well ahead of
// their definitions.
std::string Quoted(const std::string& text);
void Expect(bool condition, const std::string& message);

// ---- picks

// The words "shift" and "ctrl" after a pick: the keys held while it is made.
HeldKeys TakeHeldKeys(Words& args) {
  // Takes the key words off the end of args itself, so the caller is left with just the words its
  // own usage counts.
  HeldKeys held;
  // Works from the back and stops at the first other word, so the two keys may come in either
  // order and a repeated one does no harm: "1 2 3 ctrl shift" leaves 1 2 3 with both keys held.
  while (!args.empty() && (args.back() == "shift" || args.back() == "ctrl")) {
    (args.back() == "shift" ? held.shift : held.control) = true;
    // Drops the word only after the line above has read it; without this the loop would look at
    // the same word for ever.
    args.pop_back();
  }
  return held;
}

// Takes args by value, unlike most handlers here, because TakeHeldKeys shortens the list. That has
// to happen before NeedArgs, or "pick point 1 2 3 shift" would count as four words and be refused.
const VerbRegistrar pickPoint("pick point", "pick point X Y Z [shift] [ctrl]", [](Session& s, Words args) {
  const HeldKeys held = TakeHeldKeys(args);
  NeedArgs(args, 3, "pick point X Y Z [shift] [ctrl]");
  Session::Check(s.Actions().PickPoint(ParsePoint(args, 0), held));
});

const VerbRegistrar pickObject("pick object", "pick object REF [shift] [ctrl]", [](Session& s, Words args) {
  const HeldKeys held = TakeHeldKeys(args);
  NeedArgs(args, 1, "pick object REF [shift] [ctrl]");
  Session::Check(s.Actions().PickObject(s.FindObject(args[0]), held));
});

const VerbRegistrar pickFace("pick face", "pick face REF N [shift] [ctrl]", [](Session& s, Words args) {
  const HeldKeys held = TakeHeldKeys(args);
  NeedArgs(args, 2, "pick face REF N [shift] [ctrl]");
  // A face is reached through the reference syntax of FindObject: "pick face 2 5" looks up "2/f5".
  // The object's part of the reference is passed on as it was typed.
  Session::Check(s.Actions().PickObject(s.FindObject(args[0] + "/f" + args[1]), held));
});

const VerbRegistrar pickEdge("pick edge", "pick edge REF N [shift] [ctrl]", [](Session& s, Words args) {
  const HeldKeys held = TakeHeldKeys(args);
  NeedArgs(args, 2, "pick edge REF N [shift] [ctrl]");
  // The same as for a face with the letter e: "pick edge 2 5" looks up "2/e5".
  Session::Check(s.Actions().PickObject(s.FindObject(args[0] + "/e" + args[1]), held));
});

// Takes no held keys: each word is read as a reference, so "shift" at the end would be looked up
// as an object. The references are looked up first and then handed over in one pick, in the order
// written.
const VerbRegistrar pickGroup("pick group", "pick group REF...", [](Session& s, const Words& args) {
  if (args.empty()) throw ScriptError("usage: pick group REF...");
  std::vector<SmartPtr<zkapi::IModelObject>> objects;
  for (const auto& ref : args) objects.push_back(s.FindObject(ref));
  Session::Check(s.Actions().PickGroup(objects));
});

// The distance of a construction plane by offset from the face picked next.
const VerbRegistrar planeOffset("plane offset", "plane offset DISTANCE", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "plane offset DISTANCE");
  Session::Check(s.Actions().SetPlaneOffset(ParseDouble(args[0])));
});

// ---- the command's panel, keys and menu

const VerbRegistrar setControl("set", "set CONTROL VALUE", [](Session& s, const Words& args) {
  if (args.size() < 2) throw ScriptError("usage: set CONTROL VALUE");
  // All words after the control make up the value, so a value of several words can be typed as it
  // is.
  Session::Check(s.Actions().SetControl(s.ResolveId(args[0]), FromUtf8(JoinWords(args, 1))));
});

const VerbRegistrar pressControl("press", "press CONTROL [BUTTON]", [](Session& s, const Words& args) {
  if (args.empty() || args.size() > 2) throw ScriptError("usage: press CONTROL [BUTTON]");
  // A button id of 0 stands for a press of the control itself, with no button named.
  Session::Check(s.Actions().PressControl(s.ResolveId(args[0]), args.size() == 2 ? s.ResolveId(args[1]) : 0));
});

const VerbRegistrar checkItem("check", "check CONTROL INDEX on|off", [](Session& s, const Words& args) {
  NeedArgs(args, 3, "check CONTROL INDEX on|off");
  // Needed because the call below compares with "on" alone: without this test a mistyped word
  // would quietly clear the item.
  if (args[2] != "on" && args[2] != "off") throw ScriptError("usage: check CONTROL INDEX on|off");
  Session::Check(s.Actions().CheckItem(s.ResolveId(args[0]), ParseInt(args[1]), args[2] == "on"));
});

const VerbRegistrar enter("enter", "enter", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "enter");
  Session::Check(s.Actions().Enter());
});

const VerbRegistrar esc("esc", "esc", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "esc");
  Session::Check(s.Actions().Esc());
});

const VerbRegistrar panelHelp("panel help", "panel help", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "panel help");
  Session::Check(s.Actions().PressButton(pbHelp));
});

const VerbRegistrar panelCopy("panel copy", "panel copy", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "panel copy");
  Session::Check(s.Actions().PressButton(pbCopyProps));
});

// The picture a control of the panel shows (a slide box's), as a PNG file.
const VerbRegistrar panelScreenshot(
    "panel screenshot", "panel screenshot CONTROL FILE.png", [](Session& s, const Words& args) {
      NeedArgs(args, 2, "panel screenshot CONTROL FILE.png");
      // The three refusals that follow go from the outside in: no such control, a control of
      // another kind, a slide box without a picture. Each test makes the next one possible, as the
      // later ones dereference what the earlier ones found.
      const auto control = s.Actions().FindControl(s.ResolveId(args[0]));
      if (!control) throw ScriptError("the panel has no control " + args[0]);
      // The conversion between smart pointers serves as a type test: it leaves box null when the
      // control is not a slide box.
      const SmartPtr<HostSlideBoxControl> box(control);
      if (!box) throw ScriptError("the control " + args[0] + " shows no picture: it is no slide box");
      // A slide box may have a text although it has no picture; that text goes into the message,
      // in brackets, to help tell why nothing is shown.
      if (box->GetPicture().IsEmpty())
        throw ScriptError("the control " + args[0] + " shows no picture" +
                          (box->GetValueText().empty() ? "" : " (" + ToUtf8(box->GetValueText()) + ")"));
      // WritePictureFile reports by its return value: an empty text means the file was written,
      // anything else is the reason it was not.
      if (const std::string why = WritePictureFile(args[1], box->GetPicture()); !why.empty()) throw ScriptError(why);
    });

// A context-menu item, or with a control first an item of that control's own menu.
const VerbRegistrar menu("menu", "menu ITEM | menu CONTROL ITEM", [](Session& s, const Words& args) {
  // The number of words alone decides which menu is meant. Two words are a control and an item of
  // its own menu; one word is an item of the command's context menu.
  if (args.size() == 2) return Session::Check(s.Actions().ControlMenu(s.ResolveId(args[0]), s.ResolveId(args[1])));
  NeedArgs(args, 1, "menu ITEM | menu CONTROL ITEM");
  Session::Check(s.Actions().Menu(s.ResolveId(args[0])));
});

// A key name: a letter, a digit, F1..F12, a named key or a number.
int KeyCode(const std::string& name) {
  // These names are compared first and with their case, so "Esc" and "Escape" give the same key
  // but "esc" falls through to the error at the end.
  static const std::pair<const char*, int> named[] = {
      {"Space", zelkor::Space},   {"Enter", zelkor::Enter}, {"Esc", zelkor::Escape}, {"Escape", zelkor::Escape},
      {"Tab", zelkor::Tab},       {"Back", zelkor::Back},   {"Backspace", zelkor::Back}, {"Delete", zelkor::Delete},
      {"Left", zelkor::Left},     {"Up", zelkor::Up},       {"Right", zelkor::Right}, {"Down", zelkor::Down}};
  for (const auto& [text, code] : named)
    if (name == text) return code;
  // One letter or digit stands for its character code, with letters raised to capitals: "a" and
  // "A" both give 65, and "5" gives 53 rather than 5. The cast to unsigned char is needed because
  // the character functions are undefined for negative values, which a char outside ASCII can
  // have.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return std::toupper(static_cast<unsigned char>(name[0]));
  // The second character must be a digit, so a word such as "Foo" goes on to the error with its
  // name instead of failing in ParseInt.
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    const int n = ParseInt(name.substr(1));
    // F1 gives 112 and F12 gives 123. A number outside 1 to 12 is not returned here; as the name
    // begins with F, it also misses the numeric case below and ends as an unknown key.
    if (n >= 1 && n <= 12) return 111 + n;
  }
  // By now a single digit has already been taken as a character, so this serves longer numbers,
  // which are the key code itself: "13" gives 13.
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) return ParseInt(name);
  throw ScriptError("unknown key '" + name + "'");
}

// A key as the session names it, "[Shift+][Ctrl+]NAME", pressed.
ActionResult PressKey(Session& s, std::string name) {
  // Takes name by value because the prefixes are cut off it. They are accepted in either order:
  // "Ctrl+Shift+F5" sets both flags and leaves "F5", which KeyCode turns into 116. If nothing is
  // left after the prefixes, KeyCode throws for the empty name.
  bool shift = false, control = false;
  for (;;) {
    // With a start position of 0, rfind can match only at the very beginning, which makes it a
    // test for a prefix without searching the rest of the name.
    if (name.rfind("Shift+", 0) == 0) {
      shift = true;
      name.erase(0, 6);
    } else if (name.rfind("Ctrl+", 0) == 0) {
      control = true;
      name.erase(0, 5);
    } else {
      break;
    }
  }
  // The result is returned unchecked because the callers want opposite things from it: the key
  // verb passes it to Check, while "expect refused key" holds when it is not ok.
  return s.Actions().Key(KeyCode(name), shift, control);
}

const VerbRegistrar key("key", "key [Shift+][Ctrl+]NAME", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "key [Shift+][Ctrl+]NAME");
  Session::Check(PressKey(s, args[0]));
});

const VerbRegistrar hotPoint("hotpoint", "hotpoint TYPE VALUE | hotpoint TYPE drag DX DY DZ",
                             [](Session& s, const Words& args) {
                               // The drag form is recognised by its five words and the word drag;
                               // whatever else is typed must fit the two-word form, or NeedArgs
                               // reports the usage of both.
                               if (args.size() == 5 && args[1] == "drag") {
                                 // ParsePoint is used only to read three numbers; they are an
                                 // offset here, which is why they are turned into a vector for the
                                 // call.
                                 const auto v = ParsePoint(args, 2);
                                 return Session::Check(
                                     s.Actions().DragHotPoint(ParseInt(args[0]), MbVector3D(v.x, v.y, v.z)));
                               }
                               NeedArgs(args, 2, "hotpoint TYPE VALUE | hotpoint TYPE drag DX DY DZ");
                               Session::Check(s.Actions().SetHotPoint(ParseInt(args[0]), ParseDouble(args[1])));
                             });

// The hot points the running command shows: "TYPE at X Y Z value V", with
// "along DX DY DZ" for one that can be dragged (the way its value grows).
std::string HotPointText(const zkapi::IHotPoint& hotPoint) {
  // Serves both the listing and the message of a failed expectation, so the two show a hot point
  // in the same words.
  std::ostringstream out;
  const MbCartPoint3D at = hotPoint.GetPosition();
  out << hotPoint.GetHotPointType() << " at " << at.x << " " << at.y << " " << at.z << " value "
      << hotPoint.GetValue();
  // A direction of practically no length means there is none to drag along. The small bound,
  // rather than a comparison with zero, keeps rounding remainders from being printed as a
  // direction.
  if (const MbVector3D along = hotPoint.GetDirection(); along.Length() > 1e-12)
    out << " along " << along.x << " " << along.y << " " << along.z;
  return out.str();
}

// Gathers the visible hot points of the running command in the command's own order. With no
// command running the list is empty, not an error, so "expect hotpoint 3 hidden" holds then too.
std::vector<SmartPtr<zkapi::IHotPoint>> ShownHotPoints(Session& s) {
  std::vector<SmartPtr<zkapi::IHotPoint>> shown;
  if (auto process = s.Actions().Running())
    for (const auto& hotPoint : process->GetHotPoints())
      if (hotPoint->IsVisible()) shown.push_back(hotPoint);
  return shown;
}

const VerbRegistrar listHotPoints("list hotpoints", "list hotpoints", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "list hotpoints");
  for (const auto& hotPoint : ShownHotPoints(s)) s.Out() << HotPointText(*hotPoint) << "\n";
});

// "at X Y Z": the hot point stands there; "value V": it shows the value.
const VerbRegistrar expectHotPoint(
    "expect hotpoint", "expect hotpoint TYPE shown|hidden | expect hotpoint TYPE at X Y Z | expect hotpoint TYPE value V",
    [](Session& s, const Words& args) {
      const char* usage =
          "usage: expect hotpoint TYPE shown|hidden | expect hotpoint TYPE at X Y Z | expect hotpoint TYPE value V";
      // The three forms are told apart by size and second word together, and once one of the flags
      // is set the indexes used further down are known to exist. With none set the usage is thrown
      // before anything is parsed.
      const bool state = args.size() == 2 && (args[1] == "shown" || args[1] == "hidden");
      const bool at = args.size() == 5 && args[1] == "at";
      const bool value = args.size() == 3 && args[1] == "value";
      if (!state && !at && !value) throw ScriptError(usage);
      const int type = ParseInt(args[0]);
      const auto shown = ShownHotPoints(s);
      // The first visible hot point of the type is the one looked at, so if a command shows
      // several of one type, the later ones are not compared.
      const auto found = std::find_if(shown.begin(), shown.end(),
                                      [type](const auto& hotPoint) { return hotPoint->GetHotPointType() == type; });
      if (state) {
        // Handled ahead of the test for presence below, because here a hot point that is not found
        // is a proper answer and means hidden.
        const bool visible = found != shown.end();
        Expect(visible == (args[1] == "shown"), "the hot point " + args[0] + " is " + (visible ? "shown" : "hidden"));
        return;
      }
      Expect(found != shown.end(), "the command shows no hot point " + args[0]);
      // A position may be off by less than 0.001 and a value by less than 0.000001, so coordinates
      // can be typed rounded to a few decimals while values have to be written more exactly.
      const bool same = at ? (*found)->GetPosition().DistanceToPoint(ParsePoint(args, 2)) < 1e-3
                           : std::abs((*found)->GetValue() - ParseDouble(args[2])) < 1e-6;
      Expect(same, "the hot point is " + HotPointText(**found));
    });

// A rotation is one drag: each ANGLE one rotate event of it; "ctrl" holds
// Ctrl throughout. "hold" last keeps the mouse button down: the drag goes on
// with the next move (or rotate) of that manipulator until "release".
const VerbRegistrar manipulator(
    "manipulator",
    "manipulator ID move DX DY DZ [hold] | manipulator ID rotate X Y Z AX AY AZ ANGLE... [ctrl] [hold] | "
    "manipulator ID release | manipulator ID click [PRIMITIVE] | manipulator ID type PRIMITIVE VALUE",
    [](Session& s, const Words& given) {
      const char* usage = "usage: manipulator ID move DX DY DZ [hold] | manipulator ID rotate X Y Z AX AY AZ ANGLE... "
                          "[ctrl] [hold] | manipulator ID release | manipulator ID click [PRIMITIVE] | "
                          "manipulator ID type PRIMITIVE VALUE";
      // A copy is needed because "hold" is taken off the end; the word counts tested below are
      // those without it.
      Words args = given;
      const bool hold = args.size() > 2 && args.back() == "hold";
      if (hold) args.pop_back();
      // A click has no drag to keep going, so with "hold" it fails this test and reaches the usage
      // error, and so does the type form below. When no primitive is given, 0 is passed.
      if ((args.size() == 2 || args.size() == 3) && args[1] == "click" && !hold) {
        Session::Check(s.Actions().ClickManipulator(ParseInt(args[0]), args.size() == 3 ? ParseInt(args[2]) : 0));
      } else if (args.size() == 2 && args[1] == "release") {
        Session::Check(s.Actions().ReleaseManipulator(ParseInt(args[0])));
      } else if (args.size() == 5 && args[1] == "move") {
        const auto v = ParsePoint(args, 2);
        // The hold flag is passed on with the move, so the decision whether the drag ends here is
        // left to the action and not made in this handler.
        Session::Check(s.Actions().MoveManipulator(ParseInt(args[0]), MbVector3D(v.x, v.y, v.z), hold));
      } else if (args.size() >= 9 && args[1] == "rotate") {
        // Nine words are the least for a rotation: the id, the word rotate, three of the point,
        // three of the axis and one angle. The point starts at index 2, the axis at 5 and the
        // angles at 8.
        const bool control = args.back() == "ctrl";
        const auto axis = ParsePoint(args, 5);
        std::vector<double> steps;
        // Stops one short when the last word is "ctrl". In "1 rotate 0 0 0 0 0 1 30 15 ctrl" there
        // are 11 words, so i runs over 8 and 9 and the steps are 30 and 15.
        for (size_t i = 8; i < args.size() - (control ? 1 : 0); ++i) steps.push_back(ParseDouble(args[i]));
        // Reached with nine words of which the last is "ctrl": the count was enough, but no angle
        // is left.
        if (steps.empty()) throw ScriptError(usage);
        Session::Check(s.Actions().RotateManipulator(ParseInt(args[0]), ParsePoint(args, 2),
                                                     MbVector3D(axis.x, axis.y, axis.z), steps, control, hold));
      } else if (args.size() == 4 && args[1] == "type" && !hold) {
        Session::Check(s.Actions().TypeManipulatorValue(ParseInt(args[0]), ParseInt(args[2]), ParseDouble(args[3])));
      } else {
        throw ScriptError(usage);
      }
    });

// The text beside the cursor (shown while a manipulator is dragged): each
// of its lines quoted.
std::string QuotedLines(const std::wstring& text) {
  // The loop has no condition of its own and ends at the piece after the last line break, even an
  // empty one. So a text of a, break, b, break gives "a" "b" "", and an empty text gives one pair
  // of quotes; the callers test for that case first and say none.
  std::string out;
  size_t from = 0;
  for (size_t end = text.find(L'\n');; end = text.find(L'\n', from)) {
    // An empty out marks the first piece. This holds even if that piece is an empty line, as its
    // quotes alone already make out non-empty. The length is npos for the last piece, which takes
    // the rest of the text.
    out += (out.empty() ? "" : " ") + Quoted(ToUtf8(text.substr(from, end == std::wstring::npos ? end : end - from)));
    if (end == std::wstring::npos) break;
    from = end + 1;
  }
  return out;
}

// Gives an empty text both when no command runs and when the running one shows nothing, so "expect
// cursor text none" holds in either case.
std::wstring ShownCursorText(Session& s) {
  auto process = s.Actions().Running();
  return process ? process->GetCursorText() : std::wstring();
}

const VerbRegistrar cursorText("cursor text", "cursor text", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "cursor text");
  const std::wstring text = ShownCursorText(s);
  s.Out() << "cursor text: " << (text.empty() ? std::string("none") : QuotedLines(text)) << "\n";
});

// Each LINE one line of the text, in order ("" for an empty one, as after a
// closing line break).
const VerbRegistrar expectCursorText(
    "expect cursor text", "expect cursor text LINE... | expect cursor text none", [](Session& s, const Words& args) {
      if (args.empty()) throw ScriptError("usage: expect cursor text LINE... | expect cursor text none");
      const std::wstring text = ShownCursorText(s);
      const std::string shown = text.empty() ? std::string("none") : QuotedLines(text);
      // Both sides are brought to the quoted form and compared as one string, which checks the
      // number of lines, their order and their text together. The bare word none cannot be
      // confused with a shown line that reads none, since that line would carry quotes.
      std::string wanted;
      if (args.size() == 1 && args[0] == "none") wanted = "none";
      else
        for (const auto& line : args) wanted += (wanted.empty() ? "" : " ") + Quoted(line);
      Expect(shown == wanted, "the cursor text is " + shown);
    });

// In-view buttons of the running command.
const VerbRegistrar viewButton("view button", "view button ID", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "view button ID");
  Session::Check(s.Actions().PressViewButton(s.ResolveId(args[0])));
});

// Where a view button stands: its anchor point and its place in the row.
void ExpectViewButtonAt(const zkhost::HostProcess& process, const zkapi::ViewButton* button, const std::string& name,
                        const Words& args) {
  // Checked here and not by the caller, which branches to this function on the word "at" alone.
  // The indexes 2 to 4 and 6 are used only after this test.
  if (args.size() != 7 || args[5] != "row") throw ScriptError("usage: expect view button ID at X Y Z row N");
  // The order of the tests matters: button is null when the command has no such button, and an
  // invisible one is not asked for its place. Both cases end as an empty place and the same error.
  const auto place = button && button->visible ? process.GetViewButtonPlace(button->id) : std::nullopt;
  if (!place) throw ScriptError("the view button " + name + " stands nowhere");
  const MbCartPoint3D expected = ParsePoint(args, 2);
  // The anchor may be off by up to 0.001 but the row has to match exactly. Nothing is returned
  // when both fit; the function speaks only by throwing.
  if (expected.DistanceToPoint(place->anchor) > 1e-3 || place->row != ParseInt(args[6])) {
    std::ostringstream out;
    out << "the view button " << name << " stands at " << place->anchor.x << " " << place->anchor.y << " "
        << place->anchor.z << " row " << place->row;
    throw ScriptError(out.str());
  }
}

// "lit": drawn lit (the cursor rests on it), "unlit" shown but not lit.
const VerbRegistrar expectViewButton(
    "expect view button",
    "expect view button ID checked|unchecked|hidden|lit|unlit | expect view button ID at X Y Z row N",
    [](Session& s, const Words& args) {
      if (args.size() < 2) throw ScriptError("usage: expect view button ID checked|unchecked|hidden|lit|unlit");
      auto process = s.Actions().Running();
      // Without a running command the list is empty, so a button then counts as hidden and only
      // the "at" form insists on a command.
      const auto buttons = process ? process->GetViewButtons() : std::vector<zkapi::ViewButton>();
      const int id = s.ResolveId(args[0]);
      const auto found = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.id == id; });
      // Has to come ahead of NeedArgs, as this form has seven words and the others two.
      if (args[1] == "at") {
        if (!process) throw ScriptError("no command runs");
        return ExpectViewButtonAt(*process.get(), found == buttons.end() ? nullptr : &*found, args[0], args);
      }
      NeedArgs(args, 2, "expect view button ID checked|unchecked|hidden|lit|unlit");
      const bool lighting = args[1] == "lit" || args[1] == "unlit";
      // Hidden comes first and wins whatever was asked, so a button that is not shown is neither
      // "unlit" nor "unchecked". After that the wanted word selects which property is looked at:
      // lit or unlit compares the highlight, any other word the check mark.
      const std::string state = found == buttons.end() || !found->visible ? "hidden"
                                : lighting                               ? (found->highlighted ? "lit" : "unlit")
                                : found->checked                         ? "checked"
                                                                         : "unchecked";
      if (state != args[1]) throw ScriptError("the view button " + args[0] + " is " + state);
    });

// The pointer resting on a panel control (or a button beside it, or an
// entry of it): the tooltip the host shows there.
const VerbRegistrar hoverControl("hover control", "hover control CONTROL [BUTTON]", [](Session& s, const Words& args) {
  if (args.empty() || args.size() > 2) throw ScriptError("usage: hover control CONTROL [BUTTON]");
  // A second id of 0 means that the pointer rests on the control itself, the same convention as in
  // the press verb.
  s.HoverControl(s.ResolveId(args[0]), args.size() == 2 ? s.ResolveId(args[1]) : 0);
});

const VerbRegistrar tooltip("tooltip", "tooltip", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "tooltip");
  const std::string text = s.Tooltip();
  s.Out() << "tooltip: " << (text.empty() ? std::string("none") : Quoted(text)) << "\n";
});

const VerbRegistrar expectTooltip("expect tooltip", "expect tooltip TEXT|none", [](Session& s, const Words& args) {
  if (args.empty()) throw ScriptError("usage: expect tooltip TEXT|none");
  const std::string text = s.Tooltip();
  const std::string wanted = JoinWords(args);
  // The single word none asks for no tooltip at all and is not compared as a text. Any other
  // wording must match the whole tooltip, capitals included.
  Expect(wanted == "none" ? text.empty() : text == wanted, "the tooltip is " + (text.empty() ? "none" : Quoted(text)));
});

// The document's yes/no state that running commands ask before they act on
// the document (Shift+Space, a command handed over).
const VerbRegistrar editable("document editable", "document editable on|off", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "document editable on|off");
  // Refuses other words because the call below would read anything but "on" as off.
  if (args[0] != "on" && args[0] != "off") throw ScriptError("usage: document editable on|off");
  s.Active3D()->SetEditable(args[0] == "on");
});

// ---- selection and the property list

const VerbRegistrar selectObject("select", "select REF|none", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "select REF|none");
  // The word none gives a null object, which goes through the same Select call as a real one.
  auto object = args[0] == "none" ? SmartPtr<zkapi::IModelObject>() : s.FindObject(args[0]);
  Session::Check(s.Actions().Select(object, s.Plugin().actions.propertiesObject));
});

// Ctrl+click: objects added to the selection; the property list stays as
// it is.
const VerbRegistrar selectAdd("select add", "select add REF...", [](Session& s, const Words& args) {
  if (args.empty()) throw ScriptError("usage: select add REF...");
  const auto selection = s.Active3D()->GetSelectionManager();
  // Looks up and selects one reference at a time, so if a later one is not found, the objects
  // named before it have already joined the selection.
  for (const std::string& ref : args) {
    auto object = s.FindObject(ref);
    if (!object) throw ScriptError("'" + ref + "' is no object of the model tree");
    selection->Select(SmartPtr<zkapi::IZelkorAPIObject>(object));
  }
});

const VerbRegistrar expectSelected("expect selected", "expect selected N", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "expect selected N");
  // The count is taken from the selection itself, so it includes what was added by "select add" as
  // well as what "select" put there.
  const auto count = s.Active3D()->GetSelectionManager()->GetSelected().size();
  Expect(count == static_cast<size_t>(ParseInt(args[0])), "the selection holds " + std::to_string(count) + " objects");
});

// A value changed in the property list builds the model again: a note names
// the objects the change leaves unbuilt, with why (the holes of a plate made
// longer than they can be drilled in, and the bolts in them), as a delete's
// does; the change itself went as asked.
void ChangeProperty(Session& s, const std::string& id, const std::function<ActionResult(int& result)>& change) {
  // Has to be read before the change: the set of objects that were already unbuilt is handed to
  // ChangeEffects afterwards, so that what the change did can be told from what was wrong earlier.
  const std::set<std::uint32_t> unbuilt = UnbuiltObjectIds(s);
  int result = 0;
  // The change goes through Check ahead of the note, since the note speaks of a change that was
  // made. The result number is filled by the action and not used here.
  Session::Check(change(result));
  // An empty text means there is nothing to tell, and then no balloon appears. A balloon is
  // information only and does not make the verb fail.
  if (const std::string effects = ChangeEffects(s, {}, unbuilt); !effects.empty())
    s.App().ShowBalloon(FromUtf8(s.Say(HostText::ChangedUnbuilt, {id, effects})), zkMessageInformation);
}

const VerbRegistrar property("property", "property ID VALUE", [](Session& s, const Words& args) {
  if (args.size() < 2) throw ScriptError("usage: property ID VALUE");
  // The id is passed twice on purpose: as typed for the wording of the note, and resolved to a
  // number inside the lambda for the property list. The lambda runs before ChangeProperty returns,
  // so capturing by reference is enough.
  ChangeProperty(s, args[0], [&](int& result) {
    return s.Actions().Properties().Apply(s.ResolveId(args[0]), FromUtf8(JoinWords(args, 1)), result);
  });
});

const VerbRegistrar chooseProperty("property choose", "property choose ID", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "property choose ID");
  ChangeProperty(s, args[0], [&](int& result) { return s.Actions().Properties().Choose(s.ResolveId(args[0]), result); });
});

// ---- listings

std::string Describe(const HostUserObject& object) {
  // Gives name, GUID, type number and number of bodies on one line, with the word invalid added
  // just for an object that is not valid. "model keep" stores these lines, so a change of any of
  // these is noticed by "expect model".
  return ToUtf8(object.GetName()) + " " + ToUtf8(object.GetGUID()) + " type " + std::to_string(object.GetTypeNumber()) +
         " bodies " + std::to_string(object.Bodies().size()) + (object.IsValid() ? "" : " invalid");
}

// A reference's object as a user knows it: its number in the model tree
// (object/body/face/edge then reads as every other line does); an object the
// tree no longer holds is shown as "missing".
std::string ShownReferences(Session& s, const std::vector<zkapi::ObjectRef>& refs) {
  // The objects are fetched once, as the position in this list is what turns a stored id into a
  // tree number.
  const auto objects = s.Active3D()->WorkPart()->Objects();
  std::string out;
  for (size_t i = 0; i < refs.size(); ++i) {
    const auto& ref = refs[i];
    // An object id of 0 stays "0" and is not searched for. Any other id starts out as "missing"
    // and is overwritten when the loop finds it in the tree.
    std::string object = ref.object == 0 ? "0" : "missing";
    for (size_t n = 0; n < objects.size(); ++n)
      if (ref.object != 0 && objects[n]->GetId() == ref.object) object = std::to_string(n + 1);
    // A reference to edge 4 of body 1 of the third object, with face 0, reads 3/1/0/4. A vertex is
    // added as a fifth number when it is 0 or more and left out when negative. The commas between
    // references let SameValue compare a list item by item.
    out += (i ? "," : "") + object + "/" + std::to_string(ref.body) + "/" + std::to_string(ref.face) + "/" +
           std::to_string(ref.edge) + (ref.vertex >= 0 ? "/" + std::to_string(ref.vertex) : std::string());
  }
  return out;
}

// A record's value as "list" shows it and "expect object .. param" reads it:
// references by the tree's numbers, bytes (a packed section, a kept solid) by
// their count, everything else as it reads.
std::string ListedValue(Session& s, const zkapi::ParamValue& value) {
  // Because bytes are shown by their count, two different sections of the same length read alike,
  // both in an expectation and in a kept model.
  if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value))
    return "(" + std::to_string(bytes->size()) + " bytes)";
  // Ids become positions here, so the value shown for an unchanged reference can change when
  // objects are added or removed ahead of its target.
  if (const auto* refs = std::get_if<std::vector<zkapi::ObjectRef>>(&value)) return ShownReferences(s, *refs);
  return ToUtf8(FormatParamValue(value));
}

// The work part's tree as "list" shows it: each object with its record.
// withBodies adds each body's volume (mm3) and shown colour.
std::vector<std::string> TreeLines(Session& s, bool withBodies) {
  // Builds lines rather than printing them, since the same lines are printed by "list" and
  // compared by "model keep" and "expect model". Numbers start at 1, as in references shown
  // elsewhere.
  std::vector<std::string> lines;
  const auto objects = s.Active3D()->WorkPart()->Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    lines.push_back(std::to_string(i + 1) + " " + Describe(*objects[i]));
    for (const auto& [key, value] : objects[i]->Record()->Values())
      lines.push_back("    " + ToUtf8(key) + " = " + ListedValue(s, value));
    if (!withBodies) continue;
    for (const auto& [number, body] : objects[i]->Bodies()) {
      // A body can be without a solid; it is then listed with volume 0.0 instead of being left
      // out, so the number of lines still follows the number of bodies.
      const SPtr<MbSolid> solid = body->GetSolid();
      std::ostringstream line;
      // The classic locale keeps the decimal point and leaves out digit grouping, whatever locale
      // the program has set.
      line.imbue(std::locale::classic());
      // One decimal is written, which makes the comparison of models tolerant of small rounding:
      // volumes of 1000.01 and 1000.04 both read 1000.0 and count as equal.
      line << std::fixed << std::setprecision(1) << "    body " << number << " volume "
           << (solid ? solid->CalculateMassProperties().volume : 0.0) << " colour " << body->GetShownColor();
      lines.push_back(line.str());
    }
  }
  return lines;
}

const VerbRegistrar listObjects("list", "list", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "list");
  for (const std::string& line : TreeLines(s, false)) s.Out() << line << "\n";
});

// The model as it is now (every object, its record, its bodies' volumes and
// colours) kept under a name, and compared with it later: an undo and a
// redo, or a save and an open, must give back the model they started from.
const VerbRegistrar keepModel("model keep", "model keep NAME", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "model keep NAME");
  // Kept with bodies, unlike what "list" prints, and "expect model" must ask for the same form or
  // the lines could not match. Keeping again under the same name replaces the earlier model.
  s.KeptModels()[args[0]] = TreeLines(s, true);
});

const VerbRegistrar expectModel("expect model", "expect model NAME", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "expect model NAME");
  const auto kept = s.KeptModels().find(args[0]);
  if (kept == s.KeptModels().end()) throw ScriptError("no model is kept as '" + args[0] + "'");
  const std::vector<std::string> now = TreeLines(s, true);
  // Given both ends, mismatch stops at the end of the shorter list, so lists of different length
  // are compared without running past either one.
  const auto [a, b] = std::mismatch(now.begin(), now.end(), kept->second.begin(), kept->second.end());
  // Both must have reached their end; one alone means the other model has more lines.
  if (a == now.end() && b == kept->second.end()) return;
  throw ScriptError("the model is not the one kept as '" + args[0] + "': line " +
                    std::to_string(a - now.begin() + 1) + " is '" + (a == now.end() ? "(none)" : *a) +
                    "', kept '" + (b == kept->second.end() ? "(none)" : *b) + "'");
});

// A row's value as the property list shows it: a list row its item's text, a
// row of pictures the text of the picture chosen, else the value.
std::string ShownValue(Session& s, const HostPropertyParam& row) {
  // A whole number may be a position in the row's list, the id of a picture's text, or just a
  // number, and these are tried in that order. An index outside the list does not fail but falls
  // through to the next reading.
  const zkapi::PropertyValue value = row.GetValue();
  if (const auto* index = std::get_if<std::int32_t>(&value)) {
    const auto items = row.GetListItems();
    if (*index >= 0 && static_cast<size_t>(*index) < items.size()) return ToUtf8(items[static_cast<size_t>(*index)]);
    // Only in a row of pictures is the number taken as the id of a text. If that text is empty,
    // the plain value is shown.
    if (row.GetControlType() == zkPropertyFontImageList)
      if (const std::string text = s.TextOf(*index); !text.empty()) return text;
  }
  return ToUtf8(FormatPropertyValue(value));
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

const VerbRegistrar listProperties("list properties", "list properties", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "list properties");
  auto& list = s.Actions().Properties();
  // The sheet is tested before the group name and the rows are asked for, so a selection without
  // properties gives a clear message and not an empty list.
  if (!list.HasSheet()) throw ScriptError("no object with properties is selected");
  s.Out() << ToUtf8(list.GroupName()) << "\n";
  for (const auto& row : list.Rows())
    s.Out() << "  " << row->GetId() << " " << Quoted(s.TextOf(row->GetId())) << " = " << Quoted(ShownValue(s, *row))
            << "\n";
});

// ---- expectations

void Expect(bool condition, const std::string& message) {
  // An ordinary function, so the message is built before the call even when the condition holds. A
  // message must therefore not dereference something whose presence the same call is testing;
  // handlers make that a separate Expect ahead of it.
  if (!condition) throw ScriptError(message);
}

// Half a unit of the last decimal a number is written with (0 for a
// number written without decimals or with an exponent).
double WrittenPrecision(const std::string& number) {
  // For "12.5" the point is at 2 and the size 4, so there is one decimal and the result is 0.05. A
  // result of 0 makes SameValue fall back on its own small tolerance.
  const auto point = number.find('.');
  if (point == std::string::npos || number.find_first_of("eE") != std::string::npos) return 0.0;
  return 0.5 * std::pow(10.0, -static_cast<double>(number.size() - point - 1));
}

// Parts are kept as they stand, blanks included. An empty part in the middle counts, so "1,,2" has
// three, but nothing is added after a closing comma: "1,2," has two, and an empty text has none.
std::vector<std::string> CommaParts(const std::string& text) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

// Texts that read as numbers compare as numbers; a stored record's number
// (which keeps every digit of a computed value) to the decimals the wanted
// one is written with (260.86 takes 260.8634; 1 takes only 1). A list (a
// point) compares item by item.
bool SameValue(const std::string& got, const std::string& wanted, bool toWrittenDecimals = false) {
  // Settles texts that are no numbers, such as names and GUIDs, and spares equal ones the parsing.
  if (got == wanted) return true;
  // The wanted text decides whether this is a list. If only the other side has commas, stod stops
  // at the first comma and the test of the full length below refuses it.
  if (wanted.find(',') != std::string::npos) {
    const std::vector<std::string> gotParts = CommaParts(got), wantedParts = CommaParts(wanted);
    // Fewer than two parts is possible although there is a comma: "5," splits into the single part
    // 5. Such a text matches only by being identical.
    if (gotParts.size() != wantedParts.size() || gotParts.size() < 2) return false;
    // The parts hold no more commas, so the call goes just one level deeper. Each item gets its
    // own tolerance from the way that item is written.
    for (std::size_t i = 0; i < gotParts.size(); ++i)
      if (!SameValue(gotParts[i], wantedParts[i], toWrittenDecimals)) return false;
    return true;
  }
  // stod throws for a text that does not start with a number and for one out of range; both mean
  // different here, as identical texts were accepted at the start.
  try {
    size_t a = 0, b = 0;
    const double x = std::stod(got, &a), y = std::stod(wanted, &b);
    const double written = toWrittenDecimals ? WrittenPrecision(wanted) : 0.0;
    // The larger of the two bounds counts. The built-in one is relative with a floor: 0.000005 for
    // a wanted 5000, and 0.000000001 for anything up to 1. With written decimals a wanted 12.5
    // allows 0.05, so 12.46 passes and 12.4 does not.
    const double tolerance = std::max(written, 1e-9 * std::max(1.0, std::fabs(y)));
    // a and b are how many characters were read; requiring the whole text keeps "12 mm" from
    // passing as 12.
    return a == got.size() && b == wanted.size() && std::fabs(x - y) <= tolerance;
  } catch (const std::exception&) {
    return false;
  }
}

const VerbRegistrar expectObjects("expect objects", "expect objects N", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "expect objects N");
  const auto count = s.Active3D()->WorkPart()->Objects().size();
  // A negative number becomes a huge one in the cast and so cannot match a count; the same holds
  // for the other counts compared this way.
  Expect(count == static_cast<size_t>(ParseInt(args[0])),
         "expected " + args[0] + " objects in the model tree, it has " + std::to_string(count));
});

const VerbRegistrar expectObject(
    "expect object",
    "expect object REF kind GUID | type N | bodies N | valid | invalid TEXT | name TEXT | param KEY VALUE | no param KEY",
    [](Session& s, const Words& args) {
      if (args.size() < 2) throw ScriptError("usage: expect object REF kind|type|bodies|valid|invalid|name|param|no param ...");
      // The conversion leaves object null when the reference finds something other than an object
      // of the tree, and the next line turns that into an error before anything is read from it.
      SmartPtr<HostUserObject> object(s.FindObject(args[0]));
      if (!object) throw ScriptError("'" + args[0] + "' is no object of the model tree");
      const std::string& what = args[1];
      // Empty when nothing follows the keyword. For "valid" it is not used, and for "invalid" an
      // empty text means any reason will do.
      const std::string rest = JoinWords(args, 2);
      if (what == "kind") {
        Expect(SameGuid(object->GetGUID(), FromUtf8(rest)), "the object's kind is " + ToUtf8(object->GetGUID()));
      } else if (what == "type") {
        Expect(object->GetTypeNumber() == ParseInt(rest), "the object's type is " + std::to_string(object->GetTypeNumber()));
      } else if (what == "bodies") {
        Expect(object->Bodies().size() == static_cast<size_t>(ParseInt(rest)),
               "the object has " + std::to_string(object->Bodies().size()) + " bodies");
      } else if (what == "valid") {
        Expect(object->IsValid(), "the object failed to build: " + ToUtf8(object->GetBuildError()));
      } else if (what == "invalid") {
        Expect(!object->IsValid(), "the object was built");
        // Looks for the wanted text anywhere in the build error, so a telling part of the message
        // is enough. An empty text is found in every string, which lets "invalid" stand alone.
        Expect(ToUtf8(object->GetBuildError()).find(rest) != std::string::npos,
               "the object failed to build: " + ToUtf8(object->GetBuildError()));
      } else if (what == "name") {
        Expect(object->GetName() == FromUtf8(rest), "the object is named '" + ToUtf8(object->GetName()) + "'");
      } else if (what == "param" && args.size() >= 4) {
        auto value = object->GetParam(FromUtf8(args[2]));
        // Must come before the next line, which dereferences the value.
        Expect(value.has_value(), "the object has no parameter " + args[2]);
        const std::string got = ListedValue(s, *value);
        // The only caller that compares to the written decimals, since a record keeps computed
        // values in full. The value is read in its listed form, so references are written with
        // tree numbers.
        Expect(SameValue(got, JoinWords(args, 3), true), "the parameter " + args[2] + " is " + got);
      } else if (what == "no" && args.size() == 4 && args[2] == "param") {
        // "no param KEY" arrives as two separate words, which is why the key is the fourth word
        // here and the third in the param form.
        Expect(!object->GetParam(FromUtf8(args[3])).has_value(), "the object has the parameter " + args[3]);
      } else {
        throw ScriptError("usage: expect object REF kind|type|bodies|valid|invalid|name|param|no param ...");
      }
    });

const VerbRegistrar expectBody(
    "expect body", "expect body REF colour C | use N | optical A D S H T E | layer NAME | visible | hidden", [](Session& s, const Words& args) {
      if (args.size() < 2) throw ScriptError("usage: expect body REF colour C | use N | optical A D S H T E | layer NAME | visible | hidden");
      // A reference to a whole object is not enough: the conversion gives null unless a body was
      // found, and the message says how to write one.
      SmartPtr<HostBody> body(s.FindObject(args[0]));
      if (!body) throw ScriptError("'" + args[0] + "' is no body (write REF/bN)");
      const std::string rest = JoinWords(args, 2);
      if (args[1] == "colour") {
        Expect(body->GetShownColor() == ParseColor(rest),
               "the body shows the colour " + std::to_string(body->GetShownColor()));
      } else if (args[1] == "use") {
        Expect(body->GetUseColor() == ParseInt(rest), "the body's colour use is " + std::to_string(body->GetUseColor()));
      } else if (args[1] == "optical") {
        const zkapi::OpticalCoefficients o = body->GetOpticalCoefficients();
        // The order of this list is the order of the six numbers in the command, so the index i
        // here belongs to the word i + 2.
        const std::vector<double> shown{o.ambient, o.diffuse, o.specularity, o.shininess, o.transparency, o.emission};
        if (args.size() != 8) throw ScriptError("usage: expect body REF optical A D S H T E (six numbers)");
        std::ostringstream text;
        bool same = true;
        // Runs to the end even after a difference, so that the message lists all six coefficients
        // and not just those up to the first wrong one.
        for (std::size_t i = 0; i < shown.size(); ++i) {
          same = same && std::fabs(shown[i] - ParseDouble(args[i + 2])) <= 1e-9;
          text << (i ? " " : "") << shown[i];
        }
        Expect(same, "the body's optical coefficients are " + text.str());
      } else if (args[1] == "layer") {
        auto layer = s.Active3D()->Manager()->Layers()->FindById(body->GetLayerId());
        // Fails for a layer that cannot be found by the body's id as well as for one with another
        // name.
        Expect(layer && layer->GetName() == FromUtf8(rest), "the body is on another layer");
      } else if (args[1] == "visible" || args[1] == "hidden") {
        Expect(body->IsVisible() == (args[1] == "visible"), "the body is " + std::string(body->IsVisible() ? "visible" : "hidden"));
      } else {
        throw ScriptError("usage: expect body REF colour C | use N | optical A D S H T E | layer NAME | visible | hidden");
      }
    });

const VerbRegistrar expectLayer("expect layer", "expect layer NAME colour C | expect layer NAME missing",
                                [](Session& s, const Words& args) {
                                  // The layer is looked up before the form of the command is
                                  // checked, hence the guard for an empty args; the usage error
                                  // then comes from the last branch.
                                  auto layer = s.Active3D()->GetDocument3DManager()->GetLayers()->GetLayerByName(
                                      FromUtf8(args.empty() ? "" : args[0]));
                                  if (args.size() == 2 && args[1] == "missing") {
                                    Expect(!layer, "the layer " + args[0] + " exists");
                                  } else if (args.size() == 3 && args[1] == "colour") {
                                    // Kept apart from the colour test below, as both that
                                    // condition and its message dereference the layer.
                                    Expect(static_cast<bool>(layer), "the document has no layer " + args[0]);
                                    Expect(layer->GetColor() == ParseColor(args[2]),
                                           "the layer's colour is " + std::to_string(layer->GetColor()));
                                  } else {
                                    throw ScriptError("usage: expect layer NAME colour C | expect layer NAME missing");
                                  }
                                });

const VerbRegistrar expectControl(
    "expect control", "expect control CONTROL value V | label TEXT | enabled | disabled | visible | hidden | items N | item N missing|present | button B STATE | missing",
    [](Session& s, const Words& args) {
      if (args.size() < 2) throw ScriptError("usage: expect control CONTROL value V | label TEXT | enabled | disabled | visible | hidden | items N | missing");
      const int id = s.ResolveId(args[0]);
      auto control = s.Actions().FindControl(id);
      const std::string& what = args[1];
      // Has to be settled before the next line, which treats an absent control as a failure for
      // all the other forms.
      if (what == "missing") return Expect(!control, "the panel has the control " + args[0]);
      Expect(static_cast<bool>(control), "the panel has no control " + args[0]);
      if (what == "value") {
        const std::string got = ToUtf8(control->GetValueText());
        // Compared without the tolerance for written decimals: the panel's text must agree as a
        // number, so "12.50" equals 12.5 but "12.46" does not.
        Expect(SameValue(got, JoinWords(args, 2)), "the control " + args[0] + " shows '" + got + "'");
      } else if (what == "enabled" || what == "disabled") {
        Expect(control->GetEnabled() == (what == "enabled"),
               "the control " + args[0] + " is " + (control->GetEnabled() ? "enabled" : "disabled"));
      } else if (what == "visible" || what == "hidden") {
        Expect(control->GetVisible() == (what == "visible"),
               "the control " + args[0] + " is " + (control->GetVisible() ? "visible" : "hidden"));
      } else if (what == "label" && args.size() >= 3) {
        const std::string label = s.ControlLabel(*control);
        // A part of the label is enough and capitals do not matter, unlike the exact comparisons
        // of most other texts here.
        Expect(ContainsIgnoringCase(label, JoinWords(args, 2)), "the control " + args[0] + " is labelled '" + label + "'");
      } else if (what == "items" && args.size() == 3) {
        // A list's items, or the values an edit's predefined-value list offers.
        SmartPtr<HostListControl> list(control);
        // Either conversion may give null; a list control has items of its own, while an edit
        // counts only if it names a predefined list.
        SmartPtr<HostEditControl> edit(control);
        // A negative list number means the edit offers no predefined values.
        const bool offers = edit && edit->OfferedValueList() >= 0;
        Expect(list || offers, "the control " + args[0] + " has no items");
        // The choice relies on the Expect above: if list is null, edit is known to be valid and to
        // offer a list.
        const int count = list ? list->GetItemCount()
                               : static_cast<int>(s.App().PredefinedValues(edit->OfferedValueList()).size());
        Expect(count == ParseInt(args[2]), "the control has " + std::to_string(count) + " items");
      } else if (what == "item" && args.size() == 4 && (args[3] == "missing" || args[3] == "present")) {
        // Whether a list's row stands for an object that is gone.
        SmartPtr<HostListControl> list(control);
        const int index = ParseInt(args[2]);
        // Rejects a control that is no list and an index outside 0 to count - 1 before the item is
        // read. Items are counted from 0 here, unlike objects in the tree.
        Expect(list && index >= 0 && index < list->GetItemCount(), "the control " + args[0] + " has no item " + args[2]);
        const bool missing = list->GetItem(index).missing;
        Expect(missing == (args[3] == "missing"), "the item " + args[2] + " is " + (missing ? "missing" : "present"));
      } else if (what == "button" && args.size() == 4) {
        const int button = s.ResolveId(args[2]);
        // Starts from the state the control keeps for additional buttons. A control made of
        // buttons holds its own entries, and if the id is found there, that entry replaces enabled
        // and checked; visible stays as read here.
        bool enabled = control->GetAdditionalButtonEnabled(button);
        bool checked = control->GetAdditionalButtonChecked(button);
        const bool visible = control->GetAdditionalButtonVisible(button);
        if (SmartPtr<HostButtonsControl> buttons{control}) {
          zkapi::PropertyButtonEntry entry;
          if (buttons->FindButton(button, entry)) enabled = entry.enabled, checked = entry.checked;
        }
        const std::string& state = args[3];
        if (state == "enabled" || state == "disabled")
          Expect(enabled == (state == "enabled"), "the button " + args[2] + " is " + (enabled ? "enabled" : "disabled"));
        else if (state == "checked" || state == "unchecked")
          Expect(checked == (state == "checked"), "the button " + args[2] + " is " + (checked ? "checked" : "unchecked"));
        else if (state == "visible" || state == "hidden")
          Expect(visible == (state == "visible"), "the button " + args[2] + " is " + (visible ? "visible" : "hidden"));
        else
          throw ScriptError("usage: expect control CONTROL button B enabled|disabled|checked|unchecked|visible|hidden");
      } else {
        throw ScriptError("usage: expect control CONTROL value V | label TEXT | enabled | disabled | visible | hidden | items N | item N missing|present | button B enabled|disabled|checked|unchecked|visible|hidden");
      }
    });

// Whether the running command's panel shows a tab of that id (a number or a
// registered name) or caption.
bool PanelHasTab(Session& s, const Words& args, const char* usage) {
  if (args.empty()) throw ScriptError(usage);
  auto process = s.Actions().Running();
  if (!process || !process->Panel()) throw ScriptError("no command with a panel is running");
  const std::string wanted = JoinWords(args);
  // Stays empty when the words are no id. An empty optional equals no number, so in that case just
  // the caption can match.
  std::optional<int> id;
  try {
    // The exception is expected and swallowed: a caption typed by the user is commonly no number
    // or registered name.
    id = s.ResolveId(wanted);
  } catch (const ScriptError&) {
    // not an id: a caption
  }
  const auto& tabs = process->Panel()->Tabs();
  return std::any_of(tabs.begin(), tabs.end(),
                     [&](const auto& tab) {
                       // Hidden tabs do not count, even if the id fits. The caption is tried even
                       // when the words resolved to an id, so a caption that happens to read as a
                       // number is still found.
                       return IsTabVisible(tab.get()) && (tab->GetTabId() == id || s.TextOf(tab->GetTabId()) == wanted);
                     });
}

// The picture a tab of the panel shows beside its caption.
void ExpectTabPicture(Session& s, const std::string& tabId, int picture) {
  auto process = s.Actions().Running();
  if (!process || !process->Panel()) throw ScriptError("no command with a panel is running");
  // This form takes an id only; a word that does not resolve is an error here and not tried as a
  // caption.
  const int id = s.ResolveId(tabId);
  const auto& tabs = process->Panel()->Tabs();
  const auto tab = std::find_if(tabs.begin(), tabs.end(), [&](const auto& t) { return t->GetTabId() == id; });
  // The iterator must be known to be valid before the picture is compared, as the next call
  // dereferences it in its condition and in its message.
  Expect(tab != tabs.end() && IsTabVisible(tab->get()), "the panel has no tab " + tabId);
  Expect((*tab)->GetBitmapId() == picture,
         "the tab " + tabId + " shows the picture " + std::to_string((*tab)->GetBitmapId()));
}

const VerbRegistrar expectTab(
    "expect tab", "expect tab ID|\"CAPTION\" | expect tab ID picture N", [](Session& s, const Words& args) {
      // Tested first, since otherwise the three words would be joined and looked for as a caption.
      if (args.size() == 3 && args[1] == "picture") return ExpectTabPicture(s, args[0], ParseInt(args[2]));
      Expect(PanelHasTab(s, args, "usage: expect tab ID|\"CAPTION\""), "the panel has no tab " + JoinWords(args));
    });

const VerbRegistrar expectNoTab("expect no tab", "expect no tab ID|\"CAPTION\"", [](Session& s, const Words& args) {
  // PanelHasTab throws when no command with a panel runs, so this expectation cannot hold merely
  // because there is no panel.
  Expect(!PanelHasTab(s, args, "usage: expect no tab ID|\"CAPTION\""), "the panel has the tab " + JoinWords(args));
});

const VerbRegistrar expectPanelName("expect panel name", "expect panel name TEXT", [](Session& s, const Words& args) {
  auto process = s.Actions().Running();
  if (!process || !process->Panel()) throw ScriptError("no command with a panel is running");
  const std::string name = ToUtf8(process->Panel()->GetProcessName());
  Expect(name == JoinWords(args), "the panel is named '" + name + "'");
});

// The controls stand on the panel in this order, tab after tab (others may
// stand between them).
const VerbRegistrar expectControlOrder(
    "expect controls in order", "expect controls in order CONTROL CONTROL...", [](Session& s, const Words& args) {
      if (args.size() < 2) throw ScriptError("usage: expect controls in order CONTROL CONTROL...");
      const auto process = s.Actions().Running();
      Expect(process && process->Panel(), "no command with a panel is running");
      // Puts the controls of all tabs into one row of ids, hidden ones included, so a control on
      // an earlier tab stands before one on a later tab.
      std::vector<int> order;
      for (const auto& tab : process->Panel()->Tabs())
        for (const auto& control : tab->Controls()) order.push_back(control->GetId());
      auto from = order.begin();
      for (const std::string& name : args) {
        // Searches from the beginning and not from the last place found, so that a control that is
        // absent and one that stands too early get different messages.
        const auto at = std::find(order.begin(), order.end(), s.ResolveId(name));
        Expect(at != order.end(), "the panel has no control " + name);
        // With ids 10 20 30 on the panel, "10 30" passes; "30 10" fails at the second name, as
        // position 0 lies before position 2. Naming the same control twice in a row passes.
        Expect(at >= from, "the control " + name + " stands before the one named ahead of it");
        from = at;
      }
    });

// "at X Y Z along DX DY DZ": the manipulator shows with its origin at the
// point and its Z axis along the direction.
const VerbRegistrar expectManipulator(
    "expect manipulator", "expect manipulator ID shown|hidden | expect manipulator ID at X Y Z along DX DY DZ",
    [](Session& s, const Words& args) {
      const char* usage = "usage: expect manipulator ID shown|hidden | expect manipulator ID at X Y Z along DX DY DZ";
      // Nine words: the id, at, three coordinates, along and three of the direction. Only then are
      // the indexes 2 to 4 and 6 to 8 read.
      const bool placed = args.size() == 9 && args[1] == "at" && args[5] == "along";
      if (!placed && (args.size() != 2 || (args[1] != "shown" && args[1] != "hidden"))) throw ScriptError(usage);
      auto process = s.Actions().Running();
      auto manipulator =
          process ? process->GetManipulator(s.ResolveId(args[0])) : SmartPtr<zkapi::IManipulator3D>();
      // A manipulator the command does not have, one it hides, and no command at all are treated
      // alike, as hidden.
      const bool shown = manipulator && manipulator->IsVisible();
      if (!placed) {
        Expect(shown == (args[1] == "shown"), "the manipulator " + args[0] + " is " + (shown ? "shown" : "hidden"));
        return;
      }
      Expect(shown, "the manipulator " + args[0] + " is hidden");
      const auto at = ParsePoint(args, 2), along = ParsePoint(args, 6);
      const MbPlacement3D place = manipulator->GetPlacement();
      const MbCartPoint3D origin = place.GetOrigin();
      MbVector3D direction(along.x, along.y, along.z);
      const MbVector3D z = place.GetAxisZ();
      // The typed direction is brought to length 1, so "0 0 5" serves as well as "0 0 1", but the
      // opposite direction does not match. The length is tested first so that a zero direction
      // fails here and is not normalized.
      const bool same = (origin - MbCartPoint3D(at.x, at.y, at.z)).Length() < 1e-6 && direction.Length() > 0 &&
                        (z - direction.Normalized()).Length() < 1e-6;
      std::ostringstream where;
      where << "the manipulator " << args[0] << " is at " << origin.x << " " << origin.y << " " << origin.z
            << " along " << z.x << " " << z.y << " " << z.z;
      Expect(same, where.str());
    });

const VerbRegistrar expectRunning("expect running", "expect running [none]", [](Session& s, const Words& args) {
  if (args.size() > 1 || (args.size() == 1 && args[0] != "none")) throw ScriptError("usage: expect running [none]");
  const bool running = static_cast<bool>(s.Actions().Running());
  if (args.empty())
    Expect(running, "no command is running");
  else
    Expect(!running, "a command is running");
});

const VerbRegistrar expectEnter("expect enter", "expect enter enabled|disabled", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "expect enter enabled|disabled");
  auto process = s.Actions().Running();
  // Panel is null when no command runs, and the test below then gives the same message as for a
  // panel without that button.
  auto panel = process ? process->Panel() : SmartPtr<HostPropertyManager>();
  Expect(panel && panel->HasButton(pbEnter), "the running command has no Enter button");
  const bool enabled = panel->GetButtonEnabled(pbEnter);
  Expect(enabled == (args[0] == "enabled"), std::string("Enter is ") + (enabled ? "enabled" : "disabled"));
});

// What the running command asks for, as the host shows it.
const VerbRegistrar prompt("prompt", "prompt", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "prompt");
  // Ensures that a prompt is asked for only while a command runs; "expect prompt" does the same.
  Expect(static_cast<bool>(s.Actions().Running()), "no command is running");
  s.Out() << s.Say(HostText::Prompt, {s.RunningPrompt()}) << "\n";
});

const VerbRegistrar expectPrompt("expect prompt", "expect prompt TEXT", [](Session& s, const Words& args) {
  Expect(static_cast<bool>(s.Actions().Running()), "no command is running");
  const std::string shown = s.RunningPrompt();
  Expect(shown == JoinWords(args), "the prompt is '" + shown + "'");
});

const VerbRegistrar expectInfo("expect info", "expect info TEXT", [](Session& s, const Words& args) {
  const auto process = s.Actions().Running();
  // The info text is read from the dereferenced panel on the next line, so both the command and
  // its panel have to be confirmed first.
  Expect(process && process->Panel(), "no command with a panel is running");
  const std::string shown = ToUtf8(InfoWindowText(*process->Panel()));
  Expect(shown == JoinWords(args), "the panel's info window shows '" + shown + "'");
});

// An item of the running command's context menu: there or not, or in the
// state the command gives it now (as `list menu` shows it).
const VerbRegistrar expectMenu(
    "expect menu", "expect menu ITEM [missing|checked|unchecked|enabled|disabled]", [](Session& s, const Words& args) {
      const char* usage = "usage: expect menu ITEM [missing|checked|unchecked|enabled|disabled]";
      if (args.empty() || args.size() > 2) throw ScriptError(usage);
      auto process = s.Actions().Running();
      // Without a command or a menu the item list stays empty, so "missing" holds and the state
      // words fail with the message that there is no such item.
      auto menu = process ? process->GetContextMenu() : SmartPtr<zkapi::IMenu>();
      const int id = s.ResolveId(args[0]);
      const auto items = menu ? menu->GetItems() : std::vector<zkapi::MenuItem>();
      const bool found = std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.id == id; });
      const std::string wanted = args.size() == 2 ? args[1] : std::string();
      // One comparison serves two forms: with no state word the item must be found, with "missing"
      // it must not.
      if (wanted.empty() || wanted == "missing")
        return Expect(found == wanted.empty(),
                      "the context menu " + std::string(found ? "has" : "has no") + " item " + args[0]);
      Expect(found, "the context menu has no item " + args[0]);
      // The process needs no test of its own here: an item was found, so there was a menu, and the
      // menu came from a running process.
      const auto state = process->ContextMenuItemState(id);
      std::string now;
      // The wanted word chooses the pair that is compared, so asking for "checked" says nothing
      // about whether the item is enabled, and the other way round.
      if (wanted == "checked" || wanted == "unchecked")
        now = state.checked ? "checked" : "unchecked";
      else if (wanted == "enabled" || wanted == "disabled")
        now = state.enabled ? "enabled" : "disabled";
      else
        throw ScriptError(usage);
      Expect(now == wanted, "the menu item " + args[0] + " is " + now + ", not " + wanted);
    });

// Apart from the plain REF form, which only hovers, the attempt is really made. If it is accepted
// after all, the expectation fails but the value, property, key or press has already taken effect.
const VerbRegistrar expectRefused(
    "expect refused",
    "expect refused REF | expect refused set CONTROL VALUE | expect refused property ID VALUE | expect refused press "
    "CONTROL BUTTON | expect refused key NAME",
    [](Session& s, const Words& args) {
      if (args.size() >= 3 && args[0] == "set") {
        const ActionResult set = s.Actions().SetControl(s.ResolveId(args[1]), FromUtf8(JoinWords(args, 2)));
        return Expect(!set.ok, "the control takes " + JoinWords(args, 2));
      }
      // Calls the property list directly and not through ChangeProperty, so no note about unbuilt
      // objects comes from here.
      if (args.size() >= 3 && args[0] == "property") {
        int result = 0;
        const ActionResult typed =
            s.Actions().Properties().Apply(s.ResolveId(args[1]), FromUtf8(JoinWords(args, 2)), result);
        return Expect(!typed.ok, "the property list takes " + JoinWords(args, 2));
      }
      if (args.size() == 2 && args[0] == "key")
        return Expect(!PressKey(s, args[1]).ok, "the command takes the key " + args[1]);
      if (args.size() == 3 && args[0] == "press") {
        const ActionResult press = s.Actions().PressControl(s.ResolveId(args[1]), s.ResolveId(args[2]));
        return Expect(!press.ok, "the control " + args[1] + " takes a press of " + args[2]);
      }
      NeedArgs(args, 1, "expect refused REF");
      // Starts as true, so the expectation holds only if HoverObject reports a refusal. Check
      // looks at the hover itself, which can succeed while the object is turned down.
      bool accepted = true;
      Session::Check(s.Actions().HoverObject(s.FindObject(args[0]), accepted));
      Expect(!accepted, "the command takes " + args[0]);
    });

const VerbRegistrar expectProperty("expect property", "expect property ID VALUE | expect property ID missing",
                                   [](Session& s, const Words& args) {
                                     if (args.size() < 2) throw ScriptError("usage: expect property ID VALUE");
                                     auto row = s.Actions().Properties().Find(s.ResolveId(args[0]));
                                     // Comes before the test for presence, as here the absent row
                                     // is the wanted outcome.
                                     if (args.size() == 2 && args[1] == "missing")
                                       return Expect(!row, "the property list has " + args[0]);
                                     Expect(static_cast<bool>(row), "the property list has no property " + args[0]);
                                     // The value as stored, or as the list shows it.
                                     const std::string got = ToUtf8(FormatPropertyValue(row->GetValue()));
                                     const std::string shown = ShownValue(s, *row);
                                     const std::string wanted = JoinWords(args, 1);
                                     // Either form is accepted: a list row holding index 2 can be
                                     // expected as 2 or by the text of that item. The stored value
                                     // is compared as a number where possible, the shown text
                                     // exactly.
                                     Expect(SameValue(got, wanted) || shown == wanted,
                                            "the property " + args[0] + " is '" + got + "'" +
                                                (shown == got ? "" : " (shown as '" + shown + "')"));
                                   });

const VerbRegistrar expectProperties("expect properties", "expect properties N|none", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "expect properties N|none");
  auto& list = s.Actions().Properties();
  // Returns at once, so the lines below may take it that a number was given and a sheet is needed.
  if (args[0] == "none") return Expect(!list.HasSheet(), "the selected object has a property sheet");
  Expect(list.HasSheet(), "the selected object has no property sheet");
  Expect(list.Rows().size() == static_cast<size_t>(ParseInt(args[0])),
         "the property list has " + std::to_string(list.Rows().size()) + " rows");
});

const VerbRegistrar expectPropertyGroup("expect property group", "expect property group TEXT",
                                        [](Session& s, const Words& args) {
                                          auto& list = s.Actions().Properties();
                                          // The group's name is read from the sheet's list, so its
                                          // presence is confirmed first.
                                          Expect(list.HasSheet(), "the selected object has no property sheet");
                                          const std::string group = ToUtf8(list.GroupName());
                                          Expect(group == JoinWords(args, 0),
                                                 "the property list's group is '" + group + "'");
                                        });

const VerbRegistrar expectPhantoms("expect phantoms", "expect phantoms N", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "expect phantoms N");
  const int shown = s.Active3D()->Tessellation()->VisibleCount();
  Expect(shown == ParseInt(args[0]), "the document shows " + std::to_string(shown) + " phantoms");
});

const VerbRegistrar expectUndoSteps("expect undo steps", "expect undo steps N", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "expect undo steps N");
  const std::size_t steps = s.Active3D()->UndoSteps().size();
  Expect(steps == static_cast<std::size_t>(ParseInt(args[0])),
         "the document recorded " + std::to_string(steps) + " undo steps");
});

// Takes the last step back, or makes the last step taken back again.
void StepOver(Session& s, const Words& args, bool undo) {
  // One helper serves both verbs; the flag picks the name for the usage message and the action
  // that runs. Each call moves by one step, as no count is accepted.
  NeedArgs(args, 0, undo ? "undo" : "redo");
  Session::Check(undo ? s.Actions().Undo() : s.Actions().Redo());
}

const VerbRegistrar undoStep("undo", "undo", [](Session& s, const Words& args) { StepOver(s, args, true); });
const VerbRegistrar redoStep("redo", "redo", [](Session& s, const Words& args) { StepOver(s, args, false); });

}  // namespace
}  // namespace zkhost

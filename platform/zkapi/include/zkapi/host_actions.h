#pragma once
// What a user does in the host, as the host turns it into events: picks,
// panel changes, keys, Enter and Esc, context menus, selection and the
// property list. The host program's session verbs and the tests act through
// these; each reports what went wrong as text.
#include <functional>
#include <string>
#include <vector>

#include "zkapi/host.h"

namespace zkhost {

// The outcome of an action: ok, or why the host could not do it.
struct ActionResult {
  bool ok = true;
  std::string error;
  static ActionResult Fail(std::string why) { return {false, std::move(why)}; }
};

// The property list of the selected object: the rows a library's sheet gave.
class PropertyList {
public:
  // commandRunning tells whether a command runs in the document of the list's
  // object: while one does, the list takes no change (the command may be
  // editing that very object, and would build its own values over it).
  explicit PropertyList(std::function<bool()> commandRunning = {}) : m_commandRunning(std::move(commandRunning)) {}
  ~PropertyList() { Clear(); }
  PropertyList(const PropertyList&) = delete;
  PropertyList& operator=(const PropertyList&) = delete;

  // The most indexes the host asks a sheet about (a sheet that never ends
  // its list stops here).
  static constexpr int kMaxPropertyIndex = 1000;

  // Takes a sheet (with the one reference it came with) and reads its rows.
  void Show(zkapi::ILibraryPropertiesObject* sheet);
  // Releases the sheet and forgets the rows.
  void Clear();
  bool HasSheet() const { return m_sheet != nullptr; }
  std::wstring GroupName() const { return m_group; }
  const std::vector<SmartPtr<HostPropertyParam>>& Rows() const { return m_rows; }
  SmartPtr<HostPropertyParam> Find(int id) const;
  // The user types a value into a row: the sheet applies it, then every row
  // is read again. Returns the sheet's answer through result.
  ActionResult Apply(int id, const std::wstring& text, int& result);
  // The user presses a row's choice button: when the sheet's choice is made
  // it is applied (result: the sheet's answer to that, 0 without a choice),
  // then every row is read again.
  ActionResult Choose(int id, int& result);
  // Reads every row again from the sheet.
  void Refresh();

private:
  // Why no change can be made now (no sheet, a command runs); ok otherwise.
  ActionResult CanChange() const;

  std::function<bool()> m_commandRunning;
  zkapi::ILibraryPropertiesObject* m_sheet = nullptr;
  std::wstring m_group;
  std::vector<SmartPtr<HostPropertyParam>> m_rows;
};

// Keys the user holds down while picking.
struct HeldKeys {
  bool shift = false;
  bool control = false;
};

class UserActions {
public:
  explicit UserActions(HostApplication& app) : m_app(app) {}

  // The active 3D document and its running process (with its panel).
  SmartPtr<HostDocument3D> Document() const;
  SmartPtr<HostProcess> Running() const;

  // Clicks a point of the model (the cursor ray comes down onto it). Keys
  // held go down (a key-down event each) before the cursor moves and come up
  // (a key-up event each) after the click.
  ActionResult PickPoint(const MbCartPoint3D& point, HeldKeys held = {});
  // Moves the cursor over an object: whether the running command accepts it.
  ActionResult HoverObject(const SmartPtr<zkapi::IModelObject>& object, bool& accepted);
  // Clicks an object the running command accepts (keys held as for PickPoint).
  ActionResult PickObject(const SmartPtr<zkapi::IModelObject>& object, HeldKeys held = {});
  // Selects objects in one frame (ProcessingGroupObjects).
  ActionResult PickGroup(const std::vector<SmartPtr<zkapi::IModelObject>>& objects);

  // Panel controls of the running command, by id.
  SmartPtr<HostControl> FindControl(int id) const;
  ActionResult SetControl(int id, const std::wstring& value);
  // Presses a control's button (a button or link entry, an additional
  // button; 0: the control's own or first one).
  ActionResult PressControl(int id, int buttonId);
  // Ticks or clears an item of a list.
  ActionResult CheckItem(int id, int index, bool checked);
  // The panel's toolbar buttons.
  ActionResult PressButton(int button);
  ActionResult Enter();
  ActionResult Esc();
  // A context-menu item of the running command.
  ActionResult Menu(int itemId);
  // An item of a panel control's own menu (a preview's).
  ActionResult ControlMenu(int controlId, int itemId);
  // A key with Shift/Ctrl held as given, delivered to every application
  // listener: down, press, up.
  ActionResult Key(int keyCode, bool shift, bool control);
  // Types a value into a hot point of the running command.
  ActionResult SetHotPoint(int type, double value);
  // Clicks an in-view button of the running command (refused when it shows
  // none of that id).
  ActionResult PressViewButton(int id);
  // Rests the cursor on an in-view button of the running command (0: moves
  // it off the buttons); refused when it shows none of that id.
  ActionResult HoverViewButton(int id);
  // Moves the cursor over empty space at the point (its ray comes down onto
  // it, as for PickPoint) without clicking.
  ActionResult HoverPoint(const MbCartPoint3D& point);
  // Drags a hot point by a vector: its value changes by the vector's part
  // along the hot point's direction (refused for a hot point without one).
  ActionResult DragHotPoint(int type, const MbVector3D& drag);
  // Clicks a primitive of a manipulator without dragging it (0: the whole).
  ActionResult ClickManipulator(int id, int primitive);
  // Drags a manipulator along a vector, or turns it about an axis. With
  // hold the mouse button stays down: the drag goes on with the next move
  // (or turn) of that manipulator, the cursor shows what the command gives
  // it to show, and nothing else can be reached until ReleaseManipulator
  // (or Esc) ends the drag.
  ActionResult MoveManipulator(int id, const MbVector3D& move, bool hold = false);
  ActionResult RotateManipulator(int id, const MbCartPoint3D& origin, const MbVector3D& axis, double angle);
  // One drag of the rotation in steps (one rotate event each, in degrees),
  // with Ctrl held throughout the steps when control is set.
  ActionResult RotateManipulator(int id, const MbCartPoint3D& origin, const MbVector3D& axis,
                                 const std::vector<double>& steps, bool control, bool hold = false);
  // Lets go of the manipulator held in a drag.
  ActionResult ReleaseManipulator(int id);
  // A value typed into the edit a manipulator shows for a primitive (1, 2, 3
  // the move arrows along X, Y, Z: a move along the arrow; 7 the turn in its
  // XY plane: an angle).
  ActionResult TypeManipulatorValue(int id, int primitive, double value);

  // The sketch sub-process of the running command: a segment drawn in the
  // sketch's plane (refused when it does not start where the one before it
  // ends), the sketch confirmed (refused, the sketch left open, when its
  // segments make no closed loops) or cancelled. Esc while a sketch is drawn
  // cancels it.
  ActionResult SketchSegment(const zkapi::SketchSegment& segment);
  ActionResult SketchConfirm();
  ActionResult SketchCancel();

  // The distance of the plane a running plane-by-offset take makes from the
  // face picked next (refused when no such take runs, or beyond the model
  // extent).
  ActionResult SetPlaneOffset(double offset);

  // Selects an object (none: clears the selection) and shows its
  // properties from the library's sheet callback.
  ActionResult Select(const SmartPtr<zkapi::IModelObject>& object, const LibraryPropertiesCallback& sheets);
  // The property list of the object selected in the part worked in. A list
  // shown for an object the user no longer works on (its document closed or
  // no longer the active one, the edit in place of its part ended) is
  // emptied first: a value typed then goes nowhere, and is refused. A list
  // whose object changed since it was read (by its command's edit, a
  // change of what it stands on) is made again, once no command runs, from
  // the object as it is, selected again, as after an undo.
  PropertyList& Properties();
  // Undo and redo of the active document's last step. The property list then
  // shows the object it showed as the step left it, from a new sheet of the
  // object now in its place, and that object is selected; nothing when the
  // step took it out.
  ActionResult Undo() { return StepOver(true); }
  ActionResult Redo() { return StepOver(false); }
  // Objects were taken out of the active document's model (a delete):
  // nothing selected names one of them, and the property list of one is
  // emptied.
  void ObjectsRemoved();

private:
  // inDrag: the action is one a user can make while holding a manipulator
  // in a drag.
  ActionResult NeedRunning(SmartPtr<HostProcess>& process, bool inDrag = false) const;
  // A drag of a manipulator (begun unless it is held already), its events,
  // and its end unless hold.
  ActionResult Drag(int id, bool rotation, bool hold,
                    const std::function<void(SinkList<zkapi::IManipulatorEvents>&)>& events);
  void EndDrag(HostProcess& process);
  // A take-object sub-process of the running process gets a point or an
  // object; HandOver gives the process the object it yields.
  ActionResult TakePoint(HostProcess& process, const MbCartPoint3D& point);
  ActionResult TakeObject(HostProcess& process, const SmartPtr<zkapi::IModelObject>& object);
  ActionResult TakeOffsetPlane(HostProcess& process, const SmartPtr<zkapi::IModelObject>& object);
  ActionResult HandOver(HostProcess& process, const SmartPtr<zkapi::IModelObject>& object);
  ActionResult NeedSketch(SmartPtr<HostProcess>& process) const;
  ActionResult EndSketch(HostProcess& process, const SmartPtr<zkapi::IModelObject>& sketch);
  void SendFrameMouse(HostDocument3D& document, bool click);
  // Delivers one key event to the application's listeners until one
  // consumes it; answers the key code left (0: consumed).
  int DeliverKey(bool (zkapi::IApplicationEvents::*event)(int&, int, SmartPtr<zkapi::IPressedKeys>), int keyCode,
                 int flags);
  // Holds the keys down (their key-down events) or lets them go (key-up).
  void HoldKeys(HeldKeys held, bool down);

  ActionResult StepOver(bool undo);
  // Empties the property list and forgets the object it showed.
  void ForgetShown();

  HostApplication& m_app;
  PropertyList m_properties{[this] { return static_cast<bool>(Running()); }};
  // The object the property list shows, by document and number, and where
  // its sheet came from.
  SmartPtr<HostDocument3D> m_shownDocument;
  std::uint32_t m_shownId = 0;
  // The shown object was the whole object (not one of its bodies), and the
  // model's mark when its sheet was made.
  bool m_shownWhole = false;
  std::uint64_t m_shownMark = 0;
  LibraryPropertiesCallback m_sheets;
};

}  // namespace zkhost

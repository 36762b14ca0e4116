#pragma once
// Interactive commands: the host process a command runs as, and the event
// sinks through which the host tells a command (and anyone else listening)
// what the user does. Included by zkapi.h.
//
// The run of a process: the command makes the process (document
// CreateProcess), sets it up, advises its sink and starts it. The host makes
// it the running process of the document (ending one that ran before) and
// calls Run. From then on the user's actions arrive as events: picks through
// FilterObject, CreateTakeObject and the frame's mouse events; keys through
// the application events; panel changes through the property manager's
// events; Enter and Esc through the panel's OnButtonClick (or, without a
// panel, Stop). When the command calls Stop, the host calls EndProcess; a
// process that starts itself again from EndProcess stays running.
#include <cstdint>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbVector3D.h"
#include "zkapi/model.h"
#include "zkapi/panel.h"
#include "zkapi/zkapi.h"

// The host's take-object sub-processes: the user picks (or makes) one object
// that the host hands to the running process. The numbers of the point and
// the axis are those of the host's process types.
enum zkTakeObjectEnum : std::int32_t {
  zkTakeNone = 0,
  zkTakeBrushSource = 1,      // an existing object to copy parameters from
  zkTakeCPlaneOffset = 20034,  // a new construction plane at an offset from a flat face or plane
  zkTakeAxis2Points = 20043,   // a new axis through two points
  zkTakePoint3D = 20103,       // a point object (picked, or made at a clicked point)
};

namespace zkapi {

class IProcess3DEvents;
class IManipulatorEvents;

// A manipulator: arrows and arcs a command shows to move or turn something.
class IManipulator3D : public virtual IZelkorAPIObject {
public:
  virtual int GetId() const = 0;
  virtual MbPlacement3D GetPlacement() const = 0;
  virtual void SetPlacement(const MbPlacement3D& placement) = 0;
  virtual bool IsVisible() const = 0;
  virtual void Show(bool visible) = 0;
  // The nine primitive flags it offers (three moves, three turns, three
  // planes): those it was made with, or those the command gave it since.
  virtual std::vector<bool> GetPrimitives() const = 0;
  virtual void SetPrimitives(std::vector<bool> primitives) = 0;
};

// A hot point: a handle the user drags (or types a value into) to change one
// value of a command.
class IHotPoint : public virtual IZelkorAPIObject {
public:
  virtual int GetHotPointType() const = 0;
  virtual MbCartPoint3D GetPosition() const = 0;
  virtual void SetPosition(const MbCartPoint3D& point) = 0;
  virtual double GetValue() const = 0;
  virtual void SetValue(double value) = 0;
  virtual bool IsVisible() const = 0;
  virtual void Show(bool visible) = 0;
  // The direction in which dragging the hot point adds to its value (a unit
  // vector; none: the hot point is typed into only). A drag by a vector
  // changes the value by the vector's part along the direction.
  virtual MbVector3D GetDirection() const { return {}; }
  virtual void SetDirection(const MbVector3D& direction) { (void)direction; }
};


// A picture button a process shows in the view (beside the model, not on
// its panel): a click on it arrives at the sinks' ClickViewButton.
struct ViewButton {
  int id = 0;
  std::wstring picture;         // the picture, and the one shown while checked
  std::wstring checkedPicture;
  bool checked = false;
  bool visible = true;
  bool highlighted = false;  // drawn lit: the cursor rests on it
};

class IProcess : public virtual IZelkorAPIObject {
public:
  virtual void SetOptions(std::uint32_t options) = 0;
  virtual std::uint32_t GetOptions() const = 0;
  virtual void SetResModule(void* resModule) = 0;
  virtual void SetContextMenu(const SmartPtr<IMenu>& menu) = 0;
  virtual SmartPtr<IMenu> GetContextMenu() = 0;
  // How the process takes objects (the value 1: one object a click).
  virtual void SetTakeMode(int mode) = 0;
  // Whether the user may pick objects at all while the process runs.
  virtual void SetPickEnabled(bool enabled) = 0;
  virtual void SetPrompt(const std::wstring& prompt) = 0;
  virtual std::wstring GetPrompt() const = 0;
  // The text shown beside the cursor while the user drags a manipulator of
  // the process (lines parted by line breaks; empty: none). The host takes
  // it away when the drag ends.
  virtual void SetCursorText(const std::wstring& text) { (void)text; }
  virtual std::wstring GetCursorText() const { return {}; }
  // A new, empty panel for this process; SetPropertyManager shows it.
  virtual SmartPtr<IPropertyManager> CreatePropertyManager() = 0;
  virtual void SetPropertyManager(const SmartPtr<IPropertyManager>& manager) = 0;
  virtual SmartPtr<IPropertyManager> GetPropertyManager() = 0;
  // Makes the process the document's running one; restart runs it again
  // from its own EndProcess. False when the document cannot run it.
  virtual bool Start(int mode, bool restart) = 0;
  // Ends the process: the host calls the sink's Stop and EndProcess.
  virtual void Stop() = 0;
  virtual bool IsRunning() const = 0;
  virtual long Advise(const SmartPtr<IProcess3DEvents>& sink) = 0;
  virtual void UnAdvise(long cookie) = 0;
  // Starts a take-object sub-process inside the running process: the object
  // it yields arrives at the sinks' CreateTakeObject (an empty object when
  // the user cancels it), then the process goes on. False for a kind the
  // host does not offer or when the process does not run.
  virtual bool RunTakeObject(zkTakeObjectEnum kind) = 0;
  virtual zkTakeObjectEnum GetTakeObject() const = 0;
  // Starts the host's sketch sub-process inside the running process: the
  // user draws closed loops of lines and arcs on the XY plane of the
  // placement and confirms or cancels. The sketch arrives at the sinks'
  // ReturnFromSketch: a new sketch object in the part's tree, or the given
  // sketch drawn anew on its own plane (sketch: an existing one to change);
  // an empty object when the user cancels. False when the process does not
  // run or another sub-process runs.
  virtual bool RunSketch(const MbPlacement3D& plane, const SmartPtr<IModelObject>& sketch) = 0;
  virtual bool IsSketchRunning() const = 0;
  // What the process shows in the view (its phantoms) changed: the host
  // paints the view again when it is idle, before anything of the view is
  // shown or read, and the sinks' Paint draws it then; changes made before
  // that are painted once. False when the host will not paint it later (it
  // has no idle point, or the process is not running or is ending): the
  // process draws it now.
  virtual bool InvalidateView() { return false; }
};

// The 3D side of a process: selection mode, manipulators and hot points.
class IProcess3D : public virtual IProcess {
public:
  virtual void SetSelectionMode(int mode) = 0;
  virtual int GetSelectionMode() const = 0;
  virtual SmartPtr<IManipulator3D> CreateManipulator(int id, const std::vector<bool>& primitives) = 0;
  virtual SmartPtr<IManipulator3D> GetManipulator(int id) = 0;
  virtual bool DestroyManipulator(int id) = 0;
  virtual long AdviseManipulators(const SmartPtr<IManipulatorEvents>& sink) = 0;
  virtual void UnAdviseManipulators(long cookie) = 0;
  virtual SmartPtr<IHotPoint> CreateHotPoint(int type, const MbCartPoint3D& position) = 0;
  virtual std::vector<SmartPtr<IHotPoint>> GetHotPoints() = 0;
  virtual void RemoveHotPoints() = 0;
  // In-view buttons: one of an id is added, or changed when it is there.
  virtual void SetViewButton(const ViewButton& button) = 0;
  virtual std::vector<ViewButton> GetViewButtons() const = 0;
};

// Events of a running process.
class IProcess3DEvents : public virtual IAPIObject {
public:
  virtual bool PlacementChange(const MbPlacement3D& placement) = 0;
  virtual bool ContextMenuClick(int itemId) = 0;
  virtual bool Run() = 0;
  virtual bool Stop() = 0;
  virtual bool Activate() = 0;
  virtual bool Deactivate() = 0;
  // Whether the object under the cursor may be picked.
  virtual bool FilterObject(SmartPtr<IZelkorAPIObject> object) = 0;
  // The user picked the object.
  virtual bool CreateTakeObject(SmartPtr<IZelkorAPIObject> object) = 0;
  virtual bool EndProcess() = 0;
  virtual bool ProcessingGroupObjects(const std::vector<SmartPtr<IZelkorAPIObject>>& objects, int selectionType) = 0;
  virtual bool AbortProcess() = 0;
  // Whether a context-menu item is offered enabled and checked. The host
  // asks with the item enabled and its tick asked for (on); false: the
  // process says nothing of the item.
  virtual bool ContextMenuItemState(int itemId, bool& enabled, bool& checked) = 0;
  // The user dragged a hot point of the process (or typed its value).
  virtual bool HotPointChanged(SmartPtr<IHotPoint> hotPoint, double value) = 0;
  // The sketch sub-process ended (see IProcess::RunSketch).
  virtual bool ReturnFromSketch(SmartPtr<IModelObject> sketch) { return (void)sketch, false; }
  // The user clicked an in-view button of the process (IProcess3D::SetViewButton).
  virtual bool ClickViewButton(int id) { return (void)id, false; }
  // The cursor rests on the in-view button id (0: on none of them).
  virtual bool HoverViewButton(int id) { return (void)id, false; }
  // The host paints the view the process invalidated (IProcess::InvalidateView).
  virtual bool Paint() { return false; }
};

// Events of the manipulators of a process.
class IManipulatorEvents : public virtual IAPIObject {
public:
  virtual bool RotateManipulator(int id, double x0, double y0, double z0, double ax, double ay, double az,
                                 double angle, bool fromEdit) = 0;
  virtual bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) = 0;
  virtual bool ClickManipulatorPrimitive(int id, int primitive) = 0;
  virtual bool BeginDragManipulator(int id, int primitive) = 0;
  virtual bool EndDragManipulator(int id, int primitive) = 0;
  virtual bool CreateManipulatorEdit(int id, int primitive) = 0;
  virtual bool DestroyManipulatorEdit(int id) = 0;
  virtual bool ChangeManipulatorValue(int id, double value) = 0;
};

// Mouse and paint events of a document's window. Mouse events carry the
// pressed mouse keys and window coordinates; the cursor ray in model space is
// the document's GetCursorRay.
class IDocumentFrameEvents : public virtual IAPIObject {
public:
  virtual bool BeginPaint() = 0;
  virtual void ClosePaint() = 0;
  virtual bool MouseDown(int keys, long x, long y) = 0;
  virtual bool MouseUp(int keys, long x, long y) = 0;
  virtual bool MouseDblClick(int keys, long x, long y) = 0;
  virtual bool MouseMove(int keys, long x, long y) = 0;
  virtual bool Activate() = 0;
  virtual bool Deactivate() = 0;
  virtual bool CloseFrame() = 0;
};

// Events of the application: documents and keys.
class IApplicationEvents : public virtual IAPIObject {
public:
  virtual bool CreateDocument(SmartPtr<IZelkorDocument> document) = 0;
  virtual bool OpenDocument(SmartPtr<IZelkorDocument> document) = 0;
  virtual bool ChangeActiveDocument(SmartPtr<IZelkorDocument> document) = 0;
  virtual bool ApplicationDestroy() = 0;
  // keyCode by reference: setting it to 0 consumes the key.
  virtual bool KeyDown(int& keyCode, int keyFlags, SmartPtr<IPressedKeys> keys) = 0;
  virtual bool KeyUp(int& keyCode, int keyFlags, SmartPtr<IPressedKeys> keys) = 0;
  virtual bool KeyPress(int& keyCode, int keyFlags, SmartPtr<IPressedKeys> keys) = 0;
};

// Events of the library manager.
class ILibraryManagerEvents : public virtual IAPIObject {
public:
  virtual bool BeginExecute(SmartPtr<ILibrary> library, int command) = 0;
  virtual bool EndExecute(SmartPtr<ILibrary> library, int command) = 0;
  // The host is about to run a command of a library; false: the listener
  // dealt with it and the host does not run it.
  virtual bool TryExecute(SmartPtr<ILibrary> library, int command) = 0;
};

// Events of one document.
class IDocumentEvents : public virtual IAPIObject {
public:
  virtual bool BeginCloseDocument() = 0;
  virtual bool CloseDocument() = 0;
  virtual bool BeginSaveDocument(const std::wstring& fileName) = 0;
  virtual bool SaveDocument() = 0;
  virtual bool Activate() = 0;
  virtual bool Deactivate() = 0;
  virtual bool BeginProcess(std::int32_t processId) = 0;
  virtual bool EndProcess(std::int32_t processId, bool success) = 0;
};

}  // namespace zkapi

using zkapi::IProcess;

using IProcessPtr = zkapi::SmartPtr<zkapi::IProcess>;
using IProcess3DPtr = zkapi::SmartPtr<zkapi::IProcess3D>;
using IManipulator3DPtr = zkapi::SmartPtr<zkapi::IManipulator3D>;
using IHotPointPtr = zkapi::SmartPtr<zkapi::IHotPoint>;

// The command bases: how the host's events reach them and what the framework
// does with them before a command sees them.
#include "mardune/BaseProcess.h"

#include <algorithm>
#include <cmath>

#include "gemkern/ModelExtent.h"

#include "EventSinks.h"
#include "mardune/PanelDetails.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeEditor.h"
#include "mardune/ViewButtonPlace.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/panel_details.h"
#include "zkapi/host.h"

// Turns the events of the host into calls on a running command and keeps the command's panel,
// preview and subscriptions in step with them. Small reference-counted sinks are registered with
// the host; each finds its target, calls the matching handler and, in most cases, then refreshes
// the Enter button. BaseProcess joins these bases: it remembers the object and ray under the
// cursor, puts off phantom builds to the next paint, and runs hot points and the property brush. A
// process must be set before InitProcessParam builds the panel; Run then subscribes to the
// application, library and document events. ProcessReleased undoes the subscriptions when the host
// lets go.
MultipleInheritableEnableSharedFromThis::~MultipleInheritableEnableSharedFromThis() = default;

namespace {

using mardune::detail::SinkTarget;

// After a host event handled by a command: the Enter button follows.
template <class T>
void Settle(T* target) {
  // The cast goes by the real type of the object, so one template serves each kind of event base;
  // a target that is not a BaseProcess is left alone.
  if (auto* process = dynamic_cast<BaseProcess*>(target)) process->AfterEvent();
}

// What a command's brush copies from (the context menu's brush item or the
// panel's copy-properties button starts it): a user object of the command's
// GetBrushObjType whose kind is among its GetBrushObjectGUIDs (letter case
// aside).
bool IsBrushSource(BaseProcess& process, const IModelObjectPtr& source) {
  // The parameters are tested before source is used, so an object without user parameters is
  // refused before its type is asked for.
  const IUserParametersPtr params{IUserObject3DPtr(source)};
  if (!params || source->GetObjectType() != process.GetBrushObjType()) return false;
  // A command that adds no kinds leaves the set empty, any_of then finds nothing, and no object is
  // taken as a source.
  std::set<std::wstring> kinds;
  process.GetBrushObjectGUIDs(kinds);
  const std::wstring kind = params->GetGUID();
  return std::any_of(kinds.begin(), kinds.end(), [&](const std::wstring& each) { return zkhost::SameGuid(kind, each); });
}

// Hands each host event to the target, keeping it alive for the call; a
// detached or gone target answers true (the host goes on as usual).
class DetachableSink {
public:
  virtual ~DetachableSink() = default;
  // The target no longer hears of the host's events.
  virtual void Detach() = 0;
};

// Ties a sink to one target and gives it the common path of an event: lock, call, settle. The sink
// and its target have separate lifetimes, since the host may hold the sink after the target has
// detached from it.
template <class Target>
class Forwarder : public DetachableSink {
public:
  // From here on Call finds no target and answers true by itself.
  void Detach() override { m_target.Detach(); }

protected:
  // The keepAlive flag is passed on to SinkTarget. ProcessSink gives true, the other sinks false,
  // so it is the process sink that can be the last holder of a command.
  Forwarder(Target* target, bool keepAlive) : m_target(target, keepAlive) {}
  template <class F>
  bool Call(F&& f) {
    // The lock lives to the end of the call, so a handler that drops its own subscriptions still
    // leaves a valid target for Settle below.
    auto lock = m_target.Get();
    if (!lock) return true;
    const bool result = f(lock.target);
    // Settling comes after the handler because the handler may have changed what the Enter button
    // depends on. The handler's answer is kept aside and goes back to the host unchanged.
    Settle(lock.target);
    return result;
  }
  SinkTarget<Target> m_target;
};

// Carries the events of the running command itself. The command keeps no counted reference to this
// sink, just a raw pointer, so the sink's destructor has to tell the command when the host has let
// go.
class ProcessSink final : public zkapi::IProcess3DEvents,
                  public zkapi::RefCounted,
                  public Forwarder<Process3DObject> {
public:
  explicit ProcessSink(Process3DObject* target) : Forwarder(target, true) {}
  ~ProcessSink() override {
    // Reached without a prior Detach when the host drops the sink by itself. The target then
    // forgets its raw pointer to this sink, which would otherwise dangle.
    if (auto* target = m_target.Raw()) target->OnHostReleased();
  }

  bool PlacementChange(const MbPlacement3D& placement) override {
    return Call([&](Process3DObject* t) { return t->PlacementChange(placement); });
  }
  bool ContextMenuClick(int itemId) override {
    return Call([&](Process3DObject* t) { return t->ContextMenuClick(itemId); });
  }
  bool Run() override { return Call([](Process3DObject* t) { return t->Run(); }); }
  bool Stop() override { return Call([](Process3DObject* t) { return t->Stop(); }); }
  bool Activate() override { return Call([](Process3DObject* t) { return t->Activate(); }); }
  bool Deactivate() override { return Call([](Process3DObject* t) { return t->Deactivate(); }); }
  // While a brush picks its source, only a brush source is taken.
  bool FilterObject(IZelkorAPIObjectPtr object) override {
    // During a brush pick the command's own FilterObject is not called, so what it remembers of
    // the object under the cursor stays as it was before the pick.
    return Call([&](Process3DObject* t) {
      if (auto* process = dynamic_cast<BaseProcess*>(t); process && process->IsBrushRequested())
        return IsBrushSource(*process, IModelObjectPtr(object));
      return t->FilterObject(IAPIObjectPtr(object));
    });
  }
  // A brush source goes to the brush; any other object to the command.
  bool CreateTakeObject(IZelkorAPIObjectPtr object) override {
    // The brush test sits here, before the virtual call, so a command that overrides
    // CreateTakeObject need not handle brush picks itself. A null object also goes to
    // TakeBrushSource, which reads it as a cancelled pick.
    return Call([&](Process3DObject* t) {
      if (auto* process = dynamic_cast<BaseProcess*>(t); process && process->IsBrushRequested())
        return process->TakeBrushSource(IModelObjectPtr(object));
      return t->CreateTakeObject(IModelObjectPtr(object));
    });
  }
  bool EndProcess() override { return Call([](Process3DObject* t) { return t->EndProcess(); }); }
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int type) override {
    return Call([&](Process3DObject* t) { return t->ProcessingGroupObjects(objects, type); });
  }
  bool AbortProcess() override { return Call([](Process3DObject* t) { return t->AbortProcess(); }); }
  bool ContextMenuItemState(int itemId, bool& enabled, bool& checked) override {
    return Call([&](Process3DObject* t) { return t->ContextMenuItemState(itemId, enabled, checked); });
  }
  bool ClickViewButton(int id) override {
    return Call([&](Process3DObject* t) { return t->ClickViewButton(id); });
  }
  bool HoverViewButton(int id) override {
    return Call([&](Process3DObject* t) { return t->HoverViewButton(id); });
  }
  bool ReturnFromSketch(IModelObjectPtr sketch) override {
    return Call([&](Process3DObject* t) { return t->ReturnFromSketch(sketch); });
  }
  bool HotPointChanged(IHotPointPtr hotPoint, double value) override {
    return Call([&](Process3DObject* t) { return t->HotPointChanged(hotPoint, value); });
  }
  bool Paint() override { return Call([](Process3DObject* t) { return t->Paint(); }); }

};

// Carries the panel's events to the object that owns the panel. That object holds this sink by a
// counted pointer, so keepAlive is false: a strong reference back would tie the two in a cycle.
class PanelSink final : public zkapi::IPropertyManagerEvents,
                  public zkapi::RefCounted,
                  public Forwarder<PropertyManagerObject> {
public:
  explicit PanelSink(PropertyManagerObject* target) : Forwarder(target, false) {}

  bool OnButtonClick(int id) override { return Call([&](auto* t) { return t->OnButtonClick(id); }); }
  bool OnChangeControlValue(IPropertyControlPtr c) override {
    return Call([&](auto* t) { return t->OnChangeControlValue(c); });
  }
  bool OnControlCommand(IPropertyControlPtr c, int id) override {
    return Call([&](auto* t) { return t->OnControlCommand(c, id); });
  }
  bool OnButtonUpdate(int id, bool& enabled, bool& checked) override {
    return Call([&](auto* t) { return t->OnButtonUpdate(id, enabled, checked); });
  }
  bool ProcessActivate() override { return Call([](auto* t) { return t->ProcessActivate(); }); }
  bool ProcessDeactivate() override { return Call([](auto* t) { return t->ProcessDeactivate(); }); }
  bool OnCommandHelp(int id) override { return Call([&](auto* t) { return t->OnCommandHelp(id); }); }
  bool OnCheckItem(IPropertyControlPtr c, int i, bool checked) override {
    return Call([&](auto* t) { return t->OnCheckItem(c, i, checked); });
  }
  bool OnSelectItem(IPropertyControlPtr c, int i, bool selected) override {
    return Call([&](auto* t) { return t->OnSelectItem(c, i, selected); });
  }
  bool OnEditFocus(IPropertyControlPtr c, bool focus) override {
    return Call([&](auto* t) { return t->OnEditFocus(c, focus); });
  }
  bool OnUserMenuCommand(IPropertyControlPtr c, int item) override {
    return Call([&](auto* t) { return t->OnUserMenuCommand(c, item); });
  }
  bool OnChangeTabExpanded(int tab) override { return Call([&](auto* t) { return t->OnChangeTabExpanded(tab); }); }
  int GetContextMenuType(long x, long y) override {
    // The answer is a menu type and not a bool, so this goes round Call: there is no settling
    // afterwards, and a missing target gives the default menu.
    auto lock = m_target.Get();
    return lock ? lock->GetContextMenuType(x, y) : zkProcessDefaultContextMenu;
  }
  bool OnEndEditItem(IPropertyControlPtr c, int i) override {
    return Call([&](auto* t) { return t->OnEndEditItem(c, i); });
  }
  bool OnDoubleClickItem(IPropertyControlPtr c, int i) override {
    return Call([&](auto* t) { return t->OnDoubleClickItem(c, i); });
  }
};

// Carries application-wide events, among them the keyboard. Key codes travel by reference, so a
// handler that sets the code to 0, as BaseProcess::KeyDown does for Tab, changes what the host
// sees.
class ApplicationSink final : public zkapi::IApplicationEvents,
                  public zkapi::RefCounted,
                  public Forwarder<BaseApplicationEventObject> {
public:
  explicit ApplicationSink(BaseApplicationEventObject* target) : Forwarder(target, false) {}
  bool CreateDocument(IZelkorDocumentPtr d) override { return Call([&](auto* t) { return t->CreateDocument(d); }); }
  bool OpenDocument(IZelkorDocumentPtr d) override { return Call([&](auto* t) { return t->OpenDocument(d); }); }
  bool ChangeActiveDocument(IZelkorDocumentPtr d) override {
    return Call([&](auto* t) { return t->ChangeActiveDocument(d); });
  }
  bool ApplicationDestroy() override { return Call([](auto* t) { return t->ApplicationDestroy(); }); }
  bool KeyDown(int& code, int flags, IPressedKeysPtr keys) override {
    return Call([&](auto* t) { return t->KeyDown(code, flags, keys); });
  }
  bool KeyUp(int& code, int flags, IPressedKeysPtr keys) override {
    return Call([&](auto* t) { return t->KeyUp(code, flags, keys); });
  }
  bool KeyPress(int& code, int flags, IPressedKeysPtr keys) override {
    return Call([&](auto* t) { return t->KeyPress(code, flags, keys); });
  }

};

// Carries the library manager's notices of a library command beginning, ending or being tried,
// with the library and the command number handed on unchanged.
class LibrarySink final : public zkapi::ILibraryManagerEvents,
                  public zkapi::RefCounted,
                  public Forwarder<BaseLibraryMngEventObject> {
public:
  explicit LibrarySink(BaseLibraryMngEventObject* target) : Forwarder(target, false) {}
  bool BeginExecute(ILibraryPtr l, int c) override { return Call([&](auto* t) { return t->BeginExecute(l, c); }); }
  bool EndExecute(ILibraryPtr l, int c) override { return Call([&](auto* t) { return t->EndExecute(l, c); }); }
  bool TryExecute(ILibraryPtr l, int c) override { return Call([&](auto* t) { return t->TryExecute(l, c); }); }

};

// Carries painting, mouse and activation events of one document window. The mouse coordinates go
// through as the host gave them.
class FrameSink final : public zkapi::IDocumentFrameEvents,
                  public zkapi::RefCounted,
                  public Forwarder<BaseDocumentFrameEventObject> {
public:
  explicit FrameSink(BaseDocumentFrameEventObject* target) : Forwarder(target, false) {}
  bool BeginPaint() override { return Call([](auto* t) { return t->BeginPaint(); }); }
  void ClosePaint() override {
    // With no result to return, this also goes round Call, so the end of a paint does not refresh
    // the Enter button.
    if (auto lock = m_target.Get()) lock->ClosePaint();
  }
  bool MouseDown(int k, long x, long y) override { return Call([&](auto* t) { return t->MouseDown(k, x, y); }); }
  bool MouseUp(int k, long x, long y) override { return Call([&](auto* t) { return t->MouseUp(k, x, y); }); }
  bool MouseDblClick(int k, long x, long y) override {
    return Call([&](auto* t) { return t->MouseDblClick(k, x, y); });
  }
  bool MouseMove(int k, long x, long y) override { return Call([&](auto* t) { return t->MouseMove(k, x, y); }); }
  bool Activate() override { return Call([](auto* t) { return t->Activate(); }); }
  bool Deactivate() override { return Call([](auto* t) { return t->Deactivate(); }); }
  bool CloseFrame() override { return Call([](auto* t) { return t->CloseFrame(); }); }

};

// Carries the events of one document. CloseDocument may drop the subscription from inside its own
// event; the lock in Call covers that moment.
class DocumentSink final : public zkapi::IDocumentEvents,
                  public zkapi::RefCounted,
                  public Forwarder<BaseDocumentEventObject> {
public:
  explicit DocumentSink(BaseDocumentEventObject* target) : Forwarder(target, false) {}
  bool BeginCloseDocument() override { return Call([](auto* t) { return t->BeginCloseDocument(); }); }
  bool CloseDocument() override { return Call([](auto* t) { return t->CloseDocument(); }); }
  bool BeginSaveDocument(const std::wstring& f) override { return Call([&](auto* t) { return t->BeginSaveDocument(f); }); }
  bool SaveDocument() override { return Call([](auto* t) { return t->SaveDocument(); }); }
  bool Activate() override { return Call([](auto* t) { return t->Activate(); }); }
  bool Deactivate() override { return Call([](auto* t) { return t->Deactivate(); }); }
  bool BeginProcess(std::int32_t id) override { return Call([&](auto* t) { return t->BeginProcess(id); }); }
  bool EndProcess(std::int32_t id, bool ok) override { return Call([&](auto* t) { return t->EndProcess(id, ok); }); }

};

// Rounds the length of a drag to a whole number of steps: the drag's length
// is delta when the host gives one with the direction, else the vector's.
// False when the drag rounds to nothing.
bool SnapDrag(double step, double& vx, double& vy, double& vz, double& delta) {
  // A step of zero, a negative one or a NaN fails this test, and the drag then goes through
  // unrounded.
  if (!(step > 0.0)) return true;
  // std::round takes halves away from zero: with a step of 5, a length of 12 gives 10, 2.5 gives
  // 5, 2 gives 0 and -12 gives -10.
  const auto snap = [step](double length) { return std::round(length / step) * step; };
  // When delta is given, it alone is rounded and the vector is left as it came, as a direction.
  if (delta != 0.0) {
    delta = snap(delta);
    return delta != 0.0;
  }
  const double length = std::sqrt(vx * vx + vy * vy + vz * vz);
  const double snapped = snap(length);
  // A zero vector also ends here, since it rounds to 0, so the division below never has a zero
  // length.
  if (snapped == 0.0) return false;
  // Scaling keeps the direction. With a step of 2, the vector (3, 4, 0) has length 5, which is 2.5
  // steps and rounds to 3, so the length becomes 6, the scale 1.2 and the vector (3.6, 4.8, 0).
  const double scale = snapped / length;
  vx *= scale, vy *= scale, vz *= scale;
  return true;
}

// The text is shown after the handler has run, so it can speak of the state the drag has just
// produced. Targets that are not a BaseProcess have no cursor text.
void ShowCursorTextOf(Process3DManipulatorsObject* target) {
  if (auto* process = dynamic_cast<BaseProcess*>(target)) process->ShowCursorText();
}

// Carries manipulator events. Rotations and moves also refresh the cursor text, and moves are
// rounded to the command's step before the command hears of them.
class ManipulatorSink final : public zkapi::IManipulatorEvents,
                  public zkapi::RefCounted,
                  public Forwarder<Process3DManipulatorsObject> {
public:
  explicit ManipulatorSink(Process3DManipulatorsObject* target) : Forwarder(target, false) {}
  // After each event of a drag the cursor shows the command's text anew.
  bool RotateManipulator(int id, double x0, double y0, double z0, double ax, double ay, double az, double angle,
                         bool fromEdit) override {
    return Call([&](auto* t) {
      const bool result = t->RotateManipulator(id, x0, y0, z0, ax, ay, az, angle, fromEdit);
      ShowCursorTextOf(t);
      return result;
    });
  }
  // A drag moves in whole steps of the manipulator's step; one shorter than
  // half a step moves nothing.
  bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) override {
    return Call([&](auto* t) {
      auto* steps = dynamic_cast<ManipulatorProcess*>(t);
      // A value typed in the edit field (fromEdit) is taken exactly, without rounding. A drag that
      // rounds to nothing is answered true here: the command is not called and the cursor text
      // stays as it is.
      if (steps && !fromEdit && !SnapDrag(steps->GetManipulatorStep(id), vx, vy, vz, delta)) return true;
      const bool result = t->MoveManipulator(id, vx, vy, vz, delta, fromEdit);
      ShowCursorTextOf(t);
      return result;
    });
  }
  bool ClickManipulatorPrimitive(int id, int p) override {
    return Call([&](auto* t) { return t->ClickManipulatorPrimitive(id, p); });
  }
  bool BeginDragManipulator(int id, int p) override { return Call([&](auto* t) { return t->BeginDragManipulator(id, p); }); }
  bool EndDragManipulator(int id, int p) override { return Call([&](auto* t) { return t->EndDragManipulator(id, p); }); }
  bool CreateManipulatorEdit(int id, int p) override {
    return Call([&](auto* t) { return t->CreateManipulatorEdit(id, p); });
  }
  bool DestroyManipulatorEdit(int id) override { return Call([&](auto* t) { return t->DestroyManipulatorEdit(id); }); }
  bool ChangeManipulatorValue(int id, double v) override {
    return Call([&](auto* t) { return t->ChangeManipulatorValue(id, v); });
  }

};

// Used where the owner holds its sink by a counted pointer. Detach must come before reset: the
// host may still hold the sink, and resetting our pointer alone would leave that sink calling an
// object that may be gone.
template <class Sink>
void DetachSink(zkapi::SmartPtr<Sink>& sinkInterface) {
  // The smart pointer is typed by the event interface, which knows nothing of Detach; the cast
  // crosses over to the sink's other base.
  if (auto* sink = dynamic_cast<DetachableSink*>(sinkInterface.get())) sink->Detach();
  sinkInterface.reset();
}

}  // namespace

// ---- Process3DObject

Process3DObject::Process3DObject() = default;

Process3DObject::~Process3DObject() {
  // Must run while m_process is still set, as the host needs it to take back the cookie.
  UnAdviseProcess3DEvents();
  m_process.reset();
}

// Needs m_process, and may be called again: a second call finds the sink and registers nothing. On
// success the host owns the sink and this object keeps a raw pointer and the cookie.
bool Process3DObject::AdviseProcess3DEvents() {
  if (!m_process) return false;
  if (m_processSink) return true;
  auto sink = zkapi::MakeObject<ProcessSink>(this);
  m_processCookie = m_process->Advise(sink);
  // A cookie of 0 means the host refused. The sink dies at the end of this method, and without
  // Detach its destructor would report a release by the host that never happened.
  if (m_processCookie == 0) {
    sink->Detach();
    return false;
  }
  // Stored last, so a set m_processSink always stands for a registration that succeeded.
  m_processSink = sink.get();
  return true;
}

void Process3DObject::UnAdviseProcess3DEvents() {
  // The member is cleared before anything else happens, so a nested call made during the steps
  // below finds nothing to do.
  auto* sink = dynamic_cast<ProcessSink*>(std::exchange(m_processSink, nullptr));
  if (!sink) return;
  // The sink may hold the last reference to this object: keep it to the end.
  auto keep = weak_from_this().lock();
  // Detaching before UnAdvise matters: UnAdvise may destroy the sink, whose destructor would
  // otherwise call OnHostReleased in the middle of an orderly shutdown.
  sink->Detach();  // it no longer reports to this object
  if (m_process) m_process->UnAdvise(std::exchange(m_processCookie, 0));
}

// Called from the sink's destructor, so the sink must not be used or unregistered here. Clearing
// the pointer makes a later UnAdviseProcess3DEvents, from the destructor for one, do nothing.
void Process3DObject::OnHostReleased() {
  m_processSink = nullptr;
  m_processCookie = 0;
  // Gives the derived command its chance to drop its other subscriptions; BaseProcess does so in
  // its override.
  ProcessReleased();
}

bool Process3DObject::ContextMenuItemState(int /*itemId*/, bool& /*enabled*/, bool& /*checked*/) { return false; }

// Starts the sketch asked for in m_runSketchSubProcess. With spModify the given sketch is passed
// to the host for editing; with another request a null sketch is passed.
bool BaseSketchEditProcess::RunModalSketchProcess(const IProcessPtr& process, const MbPlacement3D& plane,
                                                  const IModelObjectPtr& sketch) {
  const RunSketchSubProcess request = m_runSketchSubProcess;
  // The request is good for one call and is cleared before the checks, so it is spent even when
  // there is no process to run it.
  m_runSketchSubProcess = spNoRun;
  if (!process || request == spNoRun) return false;
  // Reset before the sketch starts, so a mark left by an earlier sketch cannot be taken for the
  // return from this one.
  m_returned = false;
  return process->RunSketch(plane, request == spModify ? sketch : IModelObjectPtr());
}

bool Process3DObject::HotPointChanged(IHotPointPtr /*hotPoint*/, double /*value*/) { return false; }

// ---- PropertyManagerObject

PropertyManagerObject::PropertyManagerObject(const std::wstring& libName, void* resModule)
    : m_libName(libName), m_resModule(resModule) {}

PropertyManagerObject::~PropertyManagerObject() { UnAdvisePropertyManagerEvents(); }

// Needs m_propertyManager. InitProcessParam calls this each time it fills the panel, and the test
// of m_panelSink keeps a repeated call from registering twice.
bool PropertyManagerObject::AdvisePropertyManagerEvents() {
  if (!m_propertyManager) return false;
  if (m_panelSink) return true;
  m_panelSink = zkapi::MakeObject<PanelSink>(this);
  m_panelCookie = m_propertyManager->Advise(m_panelSink);
  return true;
}

void PropertyManagerObject::UnAdvisePropertyManagerEvents() {
  if (!m_panelSink) return;
  // The cookie goes back to the host first, while the sink is still whole; after that our own hold
  // on the sink is dropped.
  if (m_propertyManager) m_propertyManager->UnAdvise(m_panelCookie);
  m_panelCookie = 0;
  DetachSink(m_panelSink);
}

// In this base, Enter and Esc both just stop the process and leave no trace of which was pressed.
// BaseProcess overrides it to tell them apart through m_confirmed.
bool PropertyManagerObject::OnButtonClick(int buttonId) {
  if ((buttonId == pbEnter || buttonId == pbEsc) && m_process) m_process->Stop();
  return true;
}

bool PropertyManagerObject::PreparePanelProcess(const IZelkorDocument3DPtr& doc, bool pickEnabled,
                                                const std::wstring& prompt) {
  // Options of a panel command: every host event but the first.
  constexpr std::uint32_t kPanelProcessOptions = 0xFFFE;
  if (!doc) return false;
  IProcessPtr process = doc->CreateProcess();
  if (!process) return false;
  // The process must be set before InitProcessParam, which fails without m_process. If a later
  // step fails, this method answers false with the new process still set.
  SetProcess(process);
  process->SetOptions(kPanelProcessOptions);
  process->SetPickEnabled(pickEnabled);
  process->SetPrompt(prompt);
  // The panel is handed to the process once it has been filled, so the host receives it with its
  // first tab and controls in place.
  if (!InitProcessParam() || !GetPropertyManager()) return false;
  process->SetPropertyManager(GetPropertyManager());
  return true;
}

// Builds the panel from nothing. An existing property manager is used again, and its Reset clears
// the way for the same tab and controls to be created once more.
bool PropertyManagerObject::InitProcessParam() {
  if (!m_process) return false;
  if (!m_propertyManager) m_propertyManager = m_process->CreatePropertyManager();
  if (!m_propertyManager) return false;
  m_propertyManager->Reset(0);
  m_propertyManager->SetProcessName(GetProcessName());
  m_propertyManager->SetSpecToolBarButtons(GetSpecToolBarButtons());
  AdvisePropertyManagerEvents();
  // Marks the time in which controls are being filled for the first time; BaseProcess::Run clears
  // it. It is set before ShowControls so that code called from there can tell the two apart.
  m_starting = true;
  CreateTab(GetFirstTabID(), GetFirstTabBmpImage());
  ShowControls();
  return true;
}

IPropertyTabPtr PropertyManagerObject::CreateTab(int tabId, int bitmapId) {
  if (!m_propertyManager) return {};
  auto tab = m_propertyManager->CreateTab(tabId, bitmapId);
  // The newest tab becomes the place where groups and controls are added, so a tab's controls have
  // to be created before the next CreateTab call. If the host gives no tab, controls are not added
  // anywhere.
  m_controls = tab;
  return tab;
}

void PropertyManagerObject::BeginPropertyGroup(int captionId, bool expanded) {
  if (m_controls) m_controls->BeginGroup(captionId, expanded);
}

void PropertyManagerObject::EndPropertyGroup() {
  if (m_controls) m_controls->EndGroup();
}

// The single way by which the Create methods below get a control. It gives null before the first
// tab exists, so they test the result before setting it up.
IPropertyControlPtr PropertyManagerObject::AddControl(zkControlTypeEnum kind) {
  return m_controls ? m_controls->Add(kind) : IPropertyControlPtr();
}

IPropertyEditPtr PropertyManagerObject::CreateEdit(zkControlTypeEnum kind, bool checked, int captionId) {
  IPropertyEditPtr edit(AddControl(kind));
  if (edit) {
    edit->SetChecked(checked);
    // A captionId of 0 stands for no caption, and no text is loaded.
    if (captionId) edit->SetCaption(LoadText(captionId));
  }
  return edit;
}

IPropertyEditPtr PropertyManagerObject::CreateEditLength() {
  auto edit = CreateEdit(zkControlEditReal);
  // Lengths may be negative, down to the size limit of the model on either side of zero.
  if (edit) edit->SetRange(-Math::modelExtent, Math::modelExtent);
  return edit;
}

IPropertyEditPtr PropertyManagerObject::CreateEditAngle() {
  auto edit = CreateEdit(zkControlEditReal);
  // One full turn in either direction, in degrees.
  if (edit) edit->SetRange(-360.0, 360.0);
  return edit;
}

IPropertyEditListPtr PropertyManagerObject::CreateEditList() { return IPropertyEditListPtr(AddControl(zkControlEditList)); }

IPropertyListPtr PropertyManagerObject::CreateList() { return IPropertyListPtr(AddControl(zkControlListStr)); }

IPropertyCheckBoxPtr PropertyManagerObject::CreateCheckBox(bool checked, bool /*threeState*/) {
  IPropertyCheckBoxPtr box(AddControl(zkControlCheckBox));
  if (box) box->SetChecked(checked);
  return box;
}

IPropertyColorPtr PropertyManagerObject::CreateColor() { return IPropertyColorPtr(AddControl(zkControlColor)); }

IPropertySeparatorPtr PropertyManagerObject::CreateSeparator(zkSeparatorTypeEnum type) {
  IPropertySeparatorPtr separator(AddControl(zkControlSeparator));
  if (separator) separator->SetSeparatorType(type);
  return separator;
}

IPropertyLinkButtonPtr PropertyManagerObject::CreateLinkButton() {
  return IPropertyLinkButtonPtr(AddControl(zkControlLinkButton));
}

bool PropertyManagerObject::AddLinkButton(const IPropertyLinkButtonPtr& button, int entryId, bool checked,
                                          bool enabled) {
  return button && button->AddButton(entryId, LoadText(entryId), checked, enabled);
}

IPropertyMultiButtonPtr PropertyManagerObject::CreateMultiButton(zkControlTypeEnum kind, bool radio) {
  IPropertyMultiButtonPtr buttons(AddControl(kind));
  // The radio setting exists on the host's own class and not on the interface. With another
  // implementation behind the interface, the buttons are returned without it.
  if (auto* host = dynamic_cast<zkhost::HostButtonsControl*>(buttons.get())) host->SetRadio(radio);
  return buttons;
}

bool PropertyManagerObject::AddButtonToMultiButton(const IPropertyMultiButtonPtr& buttons, int buttonId, bool checked,
                                                   bool enabled) {
  return buttons && buttons->AddButton(buttonId, LoadText(buttonId), checked, enabled);
}

// Two linked buttons of which exactly one starts pressed: the second when position is
// zkTwinSwitcherPos2, the first for any other value.
IPropertyMultiButtonPtr PropertyManagerObject::CreateTwinSwitcher(int firstId, int secondId, int position) {
  auto twin = CreateMultiButton(zkControlTwinSwitcher, true);
  if (twin) {
    twin->AddButton(firstId, LoadText(firstId), position != zkTwinSwitcherPos2, true);
    twin->AddButton(secondId, LoadText(secondId), position == zkTwinSwitcherPos2, true);
  }
  return twin;
}

IPropertyBasePointPtr PropertyManagerObject::CreateBasePoint() {
  return IPropertyBasePointPtr(AddControl(zkControlBasePoint));
}

IPropertyControlPtr PropertyManagerObject::CreateTextPreview() { return AddControl(zkControlTextPreview); }

// Gives a control from a Create method its identity and texts. The id set here is the one by which
// GetPropertyControl can look the control up later.
bool PropertyManagerObject::InitPropertyControl(const IPropertyControlPtr& control, int id, int hintId, int tipId,
                                                bool enabled, zkNameVisibilityEnum nameVisibility, bool visible) {
  if (!control) return false;
  control->SetId(id);
  control->SetTexts(hintId, tipId);
  // The caption is the text of hintId, so it replaces a caption given earlier to CreateEdit.
  control->SetCaption(LoadText(hintId));
  control->SetEnabled(enabled);
  control->SetNameVisibility(nameVisibility);
  control->SetVisible(visible);
  return true;
}

IPropertyControlPtr PropertyManagerObject::GetPropertyControl(int id) {
  return m_propertyManager ? m_propertyManager->FindControl(id) : IPropertyControlPtr();
}

bool PropertyManagerObject::AddAdditionalButton(const IPropertyControlPtr& control, int buttonId, int imageId,
                                                int tipId, int /*flags*/) {
  return control && control->AddAdditionalButton(buttonId, imageId, tipId);
}

bool PropertyManagerObject::AddAdditionalCheckButton(const IPropertyControlPtr& control, int buttonId, int imageId,
                                                     int /*checkedImageId*/, int /*disabledImageId*/, int tipId,
                                                     int flags) {
  // The button must exist before its check state is set, and the && also keeps a null control from
  // being used in the second half. It starts unchecked; the separate pictures for checked and
  // disabled are not used.
  return AddAdditionalButton(control, buttonId, imageId, tipId, flags) &&
         control->SetAdditionalButtonChecked(buttonId, false);
}

void ZelkorAppl::SetButtonTip(const IPropertyControlPtr& buttons, int buttonId, int tipId) {
  zkhost::SetButtonTip(buttons, buttonId, tipId);
}

// True means the tab was found, whether or not its visibility changed. A null panel ends the loop
// at once and gives false.
bool ZelkorAppl::SetVisibleTab(const IPropertyManagerPtr& panel, int tabId, bool visible) {
  for (int i = 0; panel && i < panel->GetTabCount(); ++i)
    if (const IPropertyTabPtr tab = panel->GetTab(i); tab && tab->GetTabId() == tabId) {
      zkhost::SetTabVisible(tab, visible);
      return true;
    }
  return false;
}

void ZelkorAppl::SetViewButtonPlace(const IProcess3DPtr& process, int id, const std::optional<MbCartPoint3D>& anchor,
                                    int row) {
  auto* host = dynamic_cast<zkhost::HostProcess*>(process.get());
  if (!host) return;
  // Without an anchor an empty place is passed, which takes away a place set earlier for this
  // button.
  host->SetViewButtonPlace(id, anchor ? std::optional<zkhost::HostProcess::ViewButtonPlace>({*anchor, row}) : std::nullopt);
}

void ZelkorAppl::ShowViewButtonInRow(const IProcess3DPtr& process, const ViewButtonPictures& button, bool checked,
                                     bool lit, const std::optional<MbCartPoint3D>& anchor, int row) {
  if (!process) return;
  // The button is defined first and placed second. Whether there is an anchor is told to the host
  // here as a flag; the point itself follows in SetViewButtonPlace.
  process->SetViewButton({button.id, button.picture, button.checkedPicture, checked, anchor.has_value(), lit});
  SetViewButtonPlace(process, button.id, anchor, row);
}

void PropertyManagerObject::SetPredefineNumber(const IPropertyControlPtr& control, int number) {
  if (auto* host = dynamic_cast<zkhost::HostControl*>(control.get())) host->SetPredefineNumber(number);
}

void PropertyManagerObject::TerminateProcessEvents() {
  UnAdvisePropertyManagerEvents();
  // Kept for last: the process sink may hold the last reference to this object, so once this call
  // returns no member may be touched.
  UnAdviseProcess3DEvents();
}

// Looks for the text in the command library's own dictionary and falls back to the framework's
// strings if the application, the library, the dictionary or the text is missing. A library can
// thus replace a framework text by using the same id.
std::wstring PropertyManagerObject::LoadText(int id) const {
  if (auto app = ZelkorAppl::GetZelkor()) {
    if (auto library = app->GetLibrary(m_libName)) {
      if (auto dictionary = library->GetDictionary()) {
        auto text = dictionary->GetString(m_resModule, id);
        // An empty string counts as not found, so the search goes on to the framework's strings.
        if (!text.empty()) return text;
      }
    }
  }
  return ZelkorAppl::LoadMarduneStr(id);
}

// ---- event objects

BaseApplicationEventObject::BaseApplicationEventObject() = default;
BaseApplicationEventObject::~BaseApplicationEventObject() { UnAdviseApplicationEvents(); }

// The held sink doubles as the mark of being subscribed. The subscriptions below follow the same
// scheme: a second call answers true and changes nothing.
bool BaseApplicationEventObject::AdviseApplicationEvents() {
  if (m_sink) return true;
  auto app = ZelkorAppl::GetZelkor();
  if (!app) return false;
  m_sink = zkapi::MakeObject<ApplicationSink>(this);
  m_cookie = app->AdviseApplicationEvents(m_sink);
  return true;
}

void BaseApplicationEventObject::UnAdviseApplicationEvents() {
  if (!m_sink) return;
  // If the application can no longer be reached there is nobody to give the cookie to, but the
  // sink is detached all the same.
  if (auto app = ZelkorAppl::GetZelkor()) app->UnAdviseApplicationEvents(m_cookie);
  DetachSink(m_sink);
}

bool BaseApplicationEventObject::CreateDocument(IZelkorDocumentPtr) { return true; }
bool BaseApplicationEventObject::OpenDocument(IZelkorDocumentPtr) { return true; }
bool BaseApplicationEventObject::KeyUp(int&, int, IPressedKeysPtr) { return true; }
bool BaseApplicationEventObject::KeyDown(int&, int, IPressedKeysPtr) { return true; }
bool BaseApplicationEventObject::KeyPress(int&, int, IPressedKeysPtr) { return true; }

BaseLibraryMngEventObject::BaseLibraryMngEventObject() = default;
BaseLibraryMngEventObject::~BaseLibraryMngEventObject() { UnAdviseLibraryMngEvents(); }

bool BaseLibraryMngEventObject::AdviseLibraryMngEvents() {
  if (m_sink) return true;
  auto app = ZelkorAppl::GetZelkor();
  if (!app) return false;
  m_sink = zkapi::MakeObject<LibrarySink>(this);
  m_cookie = app->AdviseLibraryManagerEvents(m_sink);
  return true;
}

void BaseLibraryMngEventObject::UnAdviseLibraryMngEvents() {
  if (!m_sink) return;
  if (auto app = ZelkorAppl::GetZelkor()) app->UnAdviseLibraryManagerEvents(m_cookie);
  DetachSink(m_sink);
}

BaseDocumentFrameEventObject::BaseDocumentFrameEventObject() = default;
BaseDocumentFrameEventObject::~BaseDocumentFrameEventObject() { UnAdviseFrameEvents(); }

// While subscribed, a call with another document answers true and stays with the first one. To
// move to another document, call UnAdviseFrameEvents before this.
bool BaseDocumentFrameEventObject::AdviseFrameEvents(IZelkorDocument3DPtr document) {
  if (m_sink) return true;
  if (!document) return false;
  // The cookie has meaning just for the document that issued it, so that document is remembered
  // for the later UnAdviseFrameEvents.
  m_frameDocument = document;
  m_sink = zkapi::MakeObject<FrameSink>(this);
  m_cookie = document->AdviseFrameEvents(m_sink);
  return true;
}

void BaseDocumentFrameEventObject::UnAdviseFrameEvents() {
  if (!m_sink) return;
  if (m_frameDocument) m_frameDocument->UnAdviseFrameEvents(m_cookie);
  // Releases the document as well, so an ended subscription does not keep it in memory.
  m_frameDocument.reset();
  DetachSink(m_sink);
}

BaseDocumentEventObject::BaseDocumentEventObject() = default;
BaseDocumentEventObject::~BaseDocumentEventObject() { UnAdviseDocumentEvents(); }

bool BaseDocumentEventObject::AdviseDocumentEvents(IZelkorDocumentPtr document) {
  if (m_sink) return true;
  if (!document) return false;
  // Remembered separately from the command's own document, because that may have changed by the
  // time the cookie has to go back.
  m_eventDocument = document;
  m_sink = zkapi::MakeObject<DocumentSink>(this);
  m_cookie = document->AdviseDocumentEvents(m_sink);
  return true;
}

void BaseDocumentEventObject::UnAdviseDocumentEvents() {
  if (!m_sink) return;
  if (m_eventDocument) m_eventDocument->UnAdviseDocumentEvents(m_cookie);
  m_eventDocument.reset();
  DetachSink(m_sink);
}

bool BaseDocumentEventObject::CloseDocument() {
  // Runs inside the event that it unsubscribes from. The counted document pointer goes with it, so
  // this object does not hold on to a closing document.
  UnAdviseDocumentEvents();
  return true;
}

// ---- manipulators

Process3DManipulatorsObject::Process3DManipulatorsObject() = default;
Process3DManipulatorsObject::~Process3DManipulatorsObject() { UnAdvise3DManipulatorsEvents(); }

bool Process3DManipulatorsObject::Advise3DManipulatorsEvents(IProcess3DPtr process) {
  if (m_sink) return true;
  if (!process) return false;
  // Kept apart from the m_process3D of ManipulatorProcess: this one is for giving back the cookie,
  // the other for destroying manipulators.
  m_manipulatorProcess = process;
  m_sink = zkapi::MakeObject<ManipulatorSink>(this);
  m_cookie = process->AdviseManipulators(m_sink);
  return true;
}

void Process3DManipulatorsObject::UnAdvise3DManipulatorsEvents() {
  if (!m_sink) return;
  if (m_manipulatorProcess) m_manipulatorProcess->UnAdviseManipulators(m_cookie);
  m_manipulatorProcess.reset();
  DetachSink(m_sink);
}

bool Process3DManipulatorsObject::BeginDragManipulator(int id, int /*primitive*/) {
  // An id stays in m_dragging from here until EndDragManipulator. An override has to call this
  // base method to keep that true.
  m_dragging.insert(id);
  return true;
}

bool Process3DManipulatorsObject::EndDragManipulator(int id, int /*primitive*/) {
  m_dragging.erase(id);
  return true;
}

bool Process3DManipulatorsObject::ChangeManipulatorValue(int, double) { return true; }

ManipulatorProcess::~ManipulatorProcess() = default;

IManipulator3DPtr ManipulatorProcess::GetManipulator(int id) const {
  for (const auto& m : m_manipulators)
    if (m->GetId() == id) return m;
  return {};
}

// Starts from the place the manipulator has now and lets the command change it through
// GetManipulatorPlace. A command that changes nothing therefore leaves it where it is; an unknown
// id gives a default placement.
MbPlacement3D ManipulatorProcess::CurrentManipulatorPlace(int id) {
  auto manipulator = GetManipulator(id);
  MbPlacement3D place = manipulator ? manipulator->GetPlacement() : MbPlacement3D();
  if (manipulator) GetManipulatorPlace(id, place);
  return place;
}

void ManipulatorProcess::UpdateManipulator(int id) {
  auto manipulator = GetManipulator(id);
  if (!manipulator) return;
  // Placed before it is shown, so that it does not appear for a moment at its old place.
  manipulator->SetPlacement(CurrentManipulatorPlace(id));
  manipulator->Show(IsManipulatorVisible(id));
}

void ManipulatorProcess::ShowManipulator(int id) { UpdateManipulator(id); }

void ManipulatorProcess::UpdateManipulators() {
  // Walks over a copy, because the command's methods called from UpdateManipulator may create or
  // destroy manipulators and so change m_manipulators. UpdateManipulator looks each id up again
  // and skips one that has gone.
  for (const auto& manipulator : std::vector<IManipulator3DPtr>(m_manipulators)) UpdateManipulator(manipulator->GetId());
}

void ManipulatorProcess::HideManipulator(int id) {
  if (auto manipulator = GetManipulator(id)) manipulator->Show(false);
}

IManipulator3DPtr ManipulatorProcess::CreateManipulator(IProcess3DPtr process, int id) {
  return CreateManipulator(process, id, ManipulatorPrimitives::All());
}

IManipulator3DPtr ManipulatorProcess::CreateManipulator(IProcess3DPtr process, int id,
                                                        const ManipulatorPrimitives& primitives) {
  if (!process) return {};
  // Keeps ids unique in m_manipulators. It has to run before m_process3D is replaced, so that the
  // old manipulator is destroyed in the process that was current until now.
  DestroyManipulator(id);
  m_process3D = process;
  auto manipulator = process->CreateManipulator(id, primitives.Flags());
  // A manipulator the host failed to create is not stored, so the loops over m_manipulators can
  // use their entries without a null test.
  if (manipulator) m_manipulators.push_back(manipulator);
  return manipulator;
}

void ManipulatorProcess::SetManipulatorPrimitives(int id, const ManipulatorPrimitives& primitives) {
  if (auto manipulator = GetManipulator(id)) manipulator->SetPrimitives(primitives.Flags());
}

bool ManipulatorProcess::AdviseForManipulator(IProcess3DPtr process) { return Advise3DManipulatorsEvents(process); }

void ManipulatorProcess::DestroyManipulator(int id) {
  for (auto it = m_manipulators.begin(); it != m_manipulators.end(); ++it)
    if ((*it)->GetId() == id) {
      if (m_process3D) m_process3D->DestroyManipulator(id);
      m_manipulators.erase(it);
      // The erase has made the iterator invalid, so the loop must be left here.
      return;
    }
}

// The manipulators go first, while m_process3D can still destroy them in the host. Each
// DestroyManipulator call removes one entry, even without a process, so the loop ends.
void ManipulatorProcess::DestroyAndUnAdviseForManipulator() {
  while (!m_manipulators.empty()) DestroyManipulator(m_manipulators.back()->GetId());
  UnAdvise3DManipulatorsEvents();
  m_process3D.reset();
}

EditWidgetWrapPtr ManipulatorProcess::CreateDoubleEdit(IProcess3DPtr process) {
  if (!process) return {};
  // A new field takes the place of an earlier one; a caller that still holds the earlier pointer
  // keeps that widget alive but apart from this object.
  m_doubleEdit = std::make_shared<EditWidgetWrap>();
  return m_doubleEdit;
}

void ManipulatorProcess::DestroyEdit() { m_doubleEdit.reset(); }

// ---- hot points

HotPointProcess::~HotPointProcess() = default;

IHotPointPtr HotPointProcess::AddHotPoint(IProcess3DPtr process, int type) {
  if (!process) return {};
  // Created at the default point. Its true place and value come with the next UpdateHotPoints.
  auto hotPoint = process->CreateHotPoint(type, MbCartPoint3D());
  if (hotPoint) m_hotPoints.push_back(hotPoint);
  return hotPoint;
}

// Asks the command for each hot point's value and position and shows those it answers for. The
// base GetValueForHotPoint answers false, so a command that does not override it shows none.
void HotPointProcess::UpdateHotPoints() {
  for (const auto& hotPoint : m_hotPoints) {
    const int type = hotPoint->GetHotPointType();
    double value = hotPoint->GetValue();
    MbCartPoint3D position = hotPoint->GetPosition();
    // The command is asked for the value even when the hot point will be hidden. What it writes
    // goes into local copies, so a hidden hot point keeps its last value and position.
    const bool shown = GetValueForHotPoint(type, value, position) && isVisibleHotPoints(type);
    if (shown) {
      hotPoint->SetValue(value);
      hotPoint->SetPosition(position);
    }
    hotPoint->Show(shown);
  }
}

bool HotPointProcess::ApplyValueFromHotPoint(int, double) { return true; }
bool HotPointProcess::GetValueForHotPoint(int, double&, MbCartPoint3D&) { return false; }
void HotPointProcess::SetRangeToSubActiveHotPoint() {}

bool HotPointProcess::DrawPhantom(bool /*showErrors*/) {
  UpdateHotPoints();
  return true;
}

void HotPointProcess::SetActiveHotPoint(int type) { m_subActive = type; }

void HotPointProcess::MoveActiveHotPoint(double value) {
  // A negative type stands for no active hot point.
  if (m_subActive < 0) return;
  // Each hot point's range is its own: none is left from the one before.
  if (const EditWidgetWrapPtr edit = GetEdit()) edit->SetRange(-1.0e300, 1.0e300);
  // Runs after the wide range has been set, so a command that sets no limits here accepts
  // practically any value. If it sets 1 to 50, a drag to 60 is stopped by the next line and
  // ApplyValueFromHotPoint is not called.
  SetRangeToSubActiveHotPoint();
  if (!TakenByEdit(value)) return;
  ApplyValueFromHotPoint(m_subActive, value);
}

// The value field beside the hot point takes what its range allows; a value
// outside is refused and said so, and the command hears nothing of it.
bool HotPointProcess::TakenByEdit(double value) {
  const EditWidgetWrapPtr edit = GetEdit();
  // Without a value field there are no limits to test against, and the value is taken.
  return !edit || ZelkorAppl::HotPointValueInRange(value, edit->GetMin(), edit->GetMax());
}

void HotPointProcess::HideHotPoints() {
  // The hot points stay in m_hotPoints, so the next UpdateHotPoints can bring them back.
  for (const auto& hotPoint : m_hotPoints) hotPoint->Show(false);
}

bool HotPointProcess::ChangeManipulatorValue(int, double) { return true; }
void HotPointProcess::UpdateDoubleEdit() {}
void HotPointProcess::ShowEdit() {}
void HotPointProcess::HideEdit() {}
void HotPointProcess::SetHPValueByObject(int) {}

// ---- BaseProcess

BaseProcess::BaseProcess(const std::wstring& libName, void* resModule, std::shared_ptr<ShapeEditor> editor,
                         IZelkorDocument3DPtr document)
    : PropertyManagerObject(libName, resModule), m_editor(std::move(editor)), m_document(std::move(document)) {}

// Frame events need their own line, as UnAdviseEventHandlers does not cover them. Both calls do
// nothing when the subscriptions have already ended.
BaseProcess::~BaseProcess() {
  UnAdviseEventHandlers();
  UnAdviseFrameEvents();
}

// Tab, alone, is the change-direction action of the running command.
bool BaseProcess::KeyDown(int& keyCode, int /*keyFlags*/, IPressedKeysPtr /*keys*/) {
  // Key events come from the whole application, so they also arrive while this command is not the
  // active one; they are then left unhandled.
  if (!m_active) return false;
  if (keyCode == zelkor::Tab && !zelkor::IsKeyDown(zelkor::Shift) && !zelkor::IsKeyDown(zelkor::Control)) {
    keyCode = 0;  // taken
    ChangeDirection();
  }
  return true;
}
bool BaseProcess::KeyUp(int& /*keyCode*/, int /*keyFlags*/, IPressedKeysPtr /*keys*/) { return m_active; }
bool BaseProcess::KeyPress(int& /*keyCode*/, int /*keyFlags*/, IPressedKeysPtr /*keys*/) { return true; }
bool BaseProcess::ContextMenuState(int, bool&, bool&, IZelkorDocument3DPtr) { return false; }

bool BaseProcess::JustReturnFromSubProcess() { return m_subProcess; }

IZelkorDocument3DPtr BaseProcess::GetDocument() {
  // The document given at construction comes first; the editor's is used when there was none. The
  // result is null if neither exists.
  if (m_document) return m_document;
  return m_editor ? m_editor->GetDocument() : IZelkorDocument3DPtr();
}

IPartPtr BaseProcess::GetWorkPart() { return ZelkorAppl::GetWorkPart(GetDocument()); }

// Each subscription is tried before the results are joined, so one that fails does not keep the
// others from being made. Frame events are not part of this and are subscribed separately.
bool BaseProcess::AdviseEventHandlers() {
  const bool app = AdviseApplicationEvents();
  const bool library = AdviseLibraryMngEvents();
  const bool document = AdviseDocumentEvents(IZelkorDocumentPtr(GetDocument()));
  return app && library && document;
}

void BaseProcess::UnAdviseEventHandlers() {
  UnAdviseApplicationEvents();
  UnAdviseLibraryMngEvents();
  UnAdviseDocumentEvents();
}

bool BaseProcess::CreateDocument(IZelkorDocumentPtr) { return true; }
bool BaseProcess::OpenDocument(IZelkorDocumentPtr) { return true; }

bool BaseProcess::OnButtonUpdate(int buttonId, bool& enable, bool& /*checked*/) {
  // Only the Enter button is answered for; enable keeps the host's value for the others.
  if (buttonId == pbEnter) enable = m_enterEnable;
  return true;
}

bool BaseProcess::ProcessActivate() {
  m_active = true;
  return true;
}

bool BaseProcess::ProcessDeactivate() {
  m_active = false;
  return true;
}

bool BaseProcess::OnButtonClick(int buttonId) {
  switch (buttonId) {
    case pbEnter:
      // Enter takes what the phantom shows, and fails as its build does.
      UpdatePhantom();
      SetEnterEnable();
      // With nothing to create, Enter is refused and the command goes on running.
      if (!m_enterEnable) return false;
      // Set before Stop, so that code which runs while the process is stopping can already see how
      // it ended.
      m_confirmed = true;
      if (m_process) m_process->Stop();
      return true;
    case pbEsc:
      m_confirmed = false;
      if (m_process) m_process->Stop();
      return true;
    case pbHelp: return OpenHelp();
    case pbCopyProps: return StartBrush();
    default: return true;
  }
}

bool BaseProcess::OnCommandHelp(int) { return OpenHelp(); }
bool BaseProcess::OnEditFocus(IPropertyControlPtr, bool) { return true; }

// Asks for a rebuild and, if it can, leaves the work to the next Paint, so several changes between
// two paints cost one build. While a build is running the request is dropped and not queued, which
// keeps a build from setting off another.
void BaseProcess::ShowPhantom(bool showErrors) {
  // A change made while the phantom is drawn is drawn by that build.
  if (m_drawingPhantom) return;
  m_phantomDue = true;
  // A wish to show errors is kept until the build: ShowPhantom(true) followed by
  // ShowPhantom(false) gives one build that shows errors.
  m_phantomDueErrors = m_phantomDueErrors || showErrors;
  // No paint can be counted on if the process is absent, not running, or unable to invalidate its
  // view, so the phantom is then built at once.
  if (!m_process || !m_process->IsRunning() || !m_process->InvalidateView()) UpdatePhantom();
}

// Does the build that ShowPhantom asked for, from Paint, from Enter or directly. With nothing due
// it returns at once, so calling it on each paint is cheap.
void BaseProcess::UpdatePhantom() {
  if (!m_phantomDue || m_drawingPhantom) return;
  const bool showErrors = m_phantomDueErrors;
  // The marks are taken and cleared before the build, so they describe requests made since this
  // build began.
  m_phantomDue = m_phantomDueErrors = false;
  m_drawingPhantom = true;
  DrawPhantom(showErrors);
  m_drawingPhantom = false;
}

bool BaseProcess::DrawPhantom(bool showErrors) {
  const bool shown = m_editor && m_editor->ShowPhantom();
  // Stored before the hot points are refreshed, so a command's hot point code reads the state of
  // this build and not of the last one.
  m_phantomShown = shown;
  HotPointProcess::DrawPhantom(showErrors);
  return shown;
}

bool BaseProcess::Paint() {
  UpdatePhantom();
  return true;
}

void BaseProcess::HidePhantom() {
  // A build still waiting is called off, or the next paint would bring the hidden phantom back.
  // During a build the marks are left to UpdatePhantom, which has already cleared them.
  if (!m_drawingPhantom) m_phantomDue = m_phantomDueErrors = false;
  if (m_editor) m_editor->HidePhantom();
  m_phantomShown = false;
}

void BaseProcess::ClearPhantom() {
  // The waiting build is called off here too, for the same reason as in HidePhantom; the
  // difference lies in the editor call that follows.
  if (!m_drawingPhantom) m_phantomDue = m_phantomDueErrors = false;
  if (m_editor) m_editor->ClearPhantom();
  m_phantomShown = false;
}

// Copies the source's parameters by key into the editor's first object. It accepts only a source
// of the same kind as the object being edited, so a command whose GetBrushObjectGUIDs names other
// kinds has to override this to copy from them.
bool BaseProcess::BrushObject(IModelObjectPtr source) {
  IUserObject3DPtr user(source);
  if (!m_editor || !user || m_editor->GetObjectsCount() == 0) return false;
  IUserParametersPtr from(user);
  // Index 0 is valid here because an editor without objects was turned away above.
  auto to = GetParameterRecord(m_editor->GetObjectParam(std::uint64_t{0}));
  if (!from || !to || !zkhost::SameGuid(from->GetGUID(), m_editor->GetWorkObjectGuid())) return false;
  for (const auto& key : from->GetParamKeys())
    if (auto value = from->GetParam(key)) to->SetParam(key, *value);
  return true;
}

void BaseProcess::NewSearch() {
  if (m_editor) m_editor->NewSearch();
}

// Enter needs a running process and at least one object in the editor. AfterEvent calls this after
// each forwarded event, so an override should be quick and free of side effects.
void BaseProcess::SetEnterEnable() {
  m_enterEnable = m_process && m_process->IsRunning() && m_editor && m_editor->GetObjectsCount() > 0;
}

std::wstring BaseProcess::CalcCursorText() { return {}; }
void BaseProcess::ShowCursorText() {
  if (m_process) m_process->SetCursorText(CalcCursorText());
}

void BaseProcess::UpdateHotPoints() { HotPointProcess::UpdateHotPoints(); }

bool BaseProcess::ApplyValueFromHotPoint(int type, double value) {
  return HotPointProcess::ApplyValueFromHotPoint(type, value);
}

bool BaseProcess::GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) {
  return HotPointProcess::GetValueForHotPoint(type, value, position);
}

bool BaseProcess::ChangeManipulatorValue(int, double) { return true; }
void BaseProcess::UpdateDoubleEdit() {}

// Sets the prompt and, if the command names a menu, its context menu. A menu id of 0 leaves the
// process's menu as it is.
void BaseProcess::SetProcessHintAndMenu() {
  if (!m_process) return;
  m_process->SetPrompt(GetHint());
  if (GetContextMenuID()) m_process->SetContextMenu(CreateContextMenu());
}

IMenuPtr BaseProcess::CreateContextMenu() { return ZelkorAppl::CreateMenu(GetContextMenuID(), m_libName, m_resModule); }

bool BaseProcess::RunTakeObjectProcess(ProcessTypeEnum type) {
  // The number is passed across unchanged, so the values of ProcessTypeEnum must agree with those
  // of zkTakeObjectEnum.
  return m_process && m_process->RunTakeObject(static_cast<zkTakeObjectEnum>(type));
}

bool BaseProcess::StartBrush() {
  // While this flag is set, ProcessSink sends filter and take events to the brush and not to the
  // command. It stays false if the pick could not be started.
  m_brushRequest = m_process && m_process->RunTakeObject(zkTakeBrushSource);
  return m_brushRequest;
}

bool BaseProcess::TakeBrushSource(IModelObjectPtr source) {
  if (!source) {  // the pick was cancelled
    m_brushRequest = false;
    return false;
  }
  // A wrong object is refused with the request still set, so the user can go on and pick another.
  // The source is tested again here because CreateTakeObject can also lead to this method.
  if (!IsBrushSource(*this, source) || !BrushObject(source)) return false;
  m_brushRequest = false;
  // The panel is refreshed with the copied values before the phantom is asked for; errors of this
  // build are not shown.
  UpdateControls();
  ShowPhantom(false);
  return true;
}

namespace {

// Without a document the pick data keeps the ray it had.
void TakeRay(const IZelkorDocument3DPtr& document, ProcPickData& pick) {
  if (document) document->GetCursorRay(pick.m_point, pick.m_dir);
}

}  // namespace

bool BaseProcess::MouseDown(int /*keys*/, long /*x*/, long /*y*/) {
  // The ray of a click is stored apart from that of a move, so cursor movement after the click
  // does not alter where the click was made.
  TakeRay(GetDocument(), m_clickPickData);
  m_clickFlag = true;
  // Goes on to the overload that takes an object, with the one FilterObject last accepted. It is
  // null over empty space or after a refusal.
  return MouseDown(IAPIObjectPtr(m_cursorObject));
}

bool BaseProcess::MouseUp(int, long, long) { return true; }

bool BaseProcess::MouseMove(int /*keys*/, long /*x*/, long /*y*/) {
  // The ray is refreshed before the object overload runs, so the command's move code works with
  // the present position.
  TakeRay(GetDocument(), m_movePickData);
  m_moveFlag = true;
  m_cursorInView = true;
  return MouseMove(m_cursorObject);
}

bool BaseProcess::MouseDblClick(int, long, long) { return MouseDblClick(IAPIObjectPtr(m_cursorObject)); }

bool BaseProcess::PlacementChange(const MbPlacement3D& placement) {
  // The cursor is over empty space.
  m_cursorObject.reset();
  // Set when the cursor is over no object, while FilterObject clears it again. At most one of
  // m_cursorLanded and m_cursorObject is therefore set by these two methods.
  m_cursorLanded = placement.GetOrigin();
  return true;
}

bool BaseProcess::FilterObject(IAPIObjectPtr object) {
  // The host asks before it reports the move: the object is judged with the
  // ray the cursor has now, not with the one of the move before.
  TakeRay(GetDocument(), m_movePickData);
  m_cursorLanded.reset();
  bool highlight = true;
  const bool accepted = ProcessFilter(object, highlight);
  // A refusal clears the remembered object, so a click that follows does not act on the one
  // accepted before it.
  m_cursorObject = accepted ? IModelObjectPtr(object) : IModelObjectPtr();
  return accepted;
}

bool BaseProcess::InitProcessParam() { return PropertyManagerObject::InitProcessParam(); }

// Puts the state flags back to their starting values, so marks left by an earlier run do not
// decide how this one ends. Subscribing again is harmless, as existing subscriptions are kept.
bool BaseProcess::Run() {
  m_starting = false;
  m_active = true;
  m_confirmed = false;
  m_aborted = false;
  AdviseEventHandlers();
  return true;
}

bool BaseProcess::Stop() { return true; }

bool BaseProcess::EndProcess() {
  m_active = false;
  // True when the document was closed under the command or a subprocess is under way; an ordinary
  // end gives false.
  return m_aborted || m_subProcess;
}

// By itself the base takes objects for the brush and nothing else; a command that picks objects
// overrides this.
bool BaseProcess::CreateTakeObject(IModelObjectPtr object) { return m_brushRequest && TakeBrushSource(object); }

bool BaseProcess::CloseDocument() {
  // Remembered for EndProcess, which answers true because of it.
  m_aborted = true;
  UnAdviseEventHandlers();
  return true;
}

bool BaseProcess::ContextMenuItemState(int itemId, bool& enabled, bool& checked) {
  // The command's answer: false when it says nothing of the item (the host
  // then shows the item in its own default state).
  bool enable = enabled;
  bool check = checked;
  const bool answered = ContextMenuState(itemId, enable, check, GetDocument());
  // Both values are written back even when the command gave no answer, so an override that returns
  // false should leave them unchanged.
  enabled = enable;
  checked = check;
  return answered;
}

bool BaseProcess::HotPointChanged(IHotPointPtr hotPoint, double value) {
  if (!hotPoint) return false;
  // The active type must be set first, since MoveActiveHotPoint takes its range and target from
  // it.
  SetActiveHotPoint(hotPoint->GetHotPointType());
  MoveActiveHotPoint(value);
  // Runs whether or not the value was taken. After a refused drag this puts the hot point back to
  // the command's own value.
  UpdateHotPoints();
  return true;
}

// The last call when the host lets go of the process by itself. The process sink is already being
// destroyed, so it is not touched here; the other subscriptions, the manipulators and a waiting
// phantom build are dropped.
void BaseProcess::ProcessReleased() {
  m_active = false;
  m_phantomDue = m_phantomDueErrors = false;
  UnAdviseEventHandlers();
  UnAdviseFrameEvents();
  DestroyAndUnAdviseForManipulator();
  UnAdvisePropertyManagerEvents();
}

std::shared_ptr<Highlighter> BaseProcess::GetHighlighter() {
  // Made on first use and kept from then on, with the document that GetDocument gave at that
  // moment.
  if (!m_highlighter) m_highlighter = std::make_shared<Highlighter>(GetDocument());
  return m_highlighter;
}

// Ends the subscriptions bound to a document and leaves those of the application and the library
// manager in place.
void BaseProcess::UnAdviseDocEvents() {
  UnAdviseDocumentEvents();
  UnAdviseFrameEvents();
}

// Runs after each event that passes through Forwarder::Call, and once after StartProcess. It works
// out the Enter state again and passes it to the panel, so handlers need not do so themselves.
void BaseProcess::AfterEvent() {
  SetEnterEnable();
  if (m_propertyManager) m_propertyManager->SetButtonEnabled(pbEnter, m_enterEnable);
}

bool BaseProcess::StartProcess(bool restart) {
  if (!m_process) return false;
  m_started = m_process->Start(0, restart);
  // Start does not come through a sink, so the Enter state is settled by hand; it depends on
  // IsRunning, which the start may have changed.
  AfterEvent();
  return m_started;
}

// A command's run: its panel, picks, keys, menu, Enter and Esc, the
// hand-over of a library command, hot points and manipulators, the host's
// take-object picks, and the command's life as the host holds it.
#include "host_model_support.h"
#include "zkapi/construction.h"

namespace hostmodel {
namespace {

struct Running : Host {
  Running() : command(StartBoxCommand(*this)) {}
  std::shared_ptr<BoxProcess> Command() const { return command.lock(); }
  std::weak_ptr<BoxProcess> command;
};

TEST(Process, TheHostKeepsTheCommandAliveUntilItEnds) {
  Running host;
  ASSERT_TRUE(host.Command());
  auto process = host.actions.Running();
  ASSERT_TRUE(process);
  EXPECT_EQ(process->GetPrompt(), L"Pick the start of the box");
  EXPECT_EQ(process->Panel()->GetSpecToolBarButtons(), (std::vector<int>{pbEnter, pbEsc, pbHelp}));
  EXPECT_TRUE(host.Command()->IsActive());

  EXPECT_TRUE(host.actions.Esc().ok);
  EXPECT_FALSE(host.actions.Running());
  EXPECT_TRUE(host.command.expired());  // no one else held it: gone, nothing leaks
  EXPECT_TRUE(host.document->TopPart()->Objects().empty());
  EXPECT_FALSE(host.actions.Enter().ok);
}

TEST(Process, PanelChangesReachTheCommandAndEnterMakesTheObject) {
  Running host;
  auto length = host.actions.FindControl(kLengthControl);
  ASSERT_TRUE(length);
  EXPECT_EQ(length->GetValueText(), L"100");
  ASSERT_TRUE(host.actions.SetControl(kLengthControl, L"250").ok);
  EXPECT_FALSE(host.actions.SetControl(kLengthControl, L"long").ok);
  EXPECT_FALSE(host.actions.SetControl(999, L"1").ok);
  ASSERT_TRUE(host.actions.SetControl(kSideControl, L"right").ok);
  EXPECT_FALSE(host.actions.SetControl(kSideControl, L"middle").ok);
  ASSERT_TRUE(host.actions.SetControl(kFlagControl, L"1").ok);
  EXPECT_EQ(host.Command()->events,
            (std::vector<std::string>{"change 100", "change 102", "change 101"}));

  // A disabled control takes nothing.
  length->SetEnabled(false);
  EXPECT_FALSE(host.actions.SetControl(kLengthControl, L"1").ok);
  length->SetEnabled(true);

  ASSERT_TRUE(host.actions.Enter().ok);
  auto objects = host.document->TopPart()->Objects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NEAR(objects[0]->Bodies().at(0)->GetSolid()->CalculateMassProperties().volume, 250 * 100, 1e-6);
  EXPECT_EQ(host.document->UndoSteps(), std::vector<std::wstring>{L"Create"});

  // The command goes on with the next box, again with the panel.
  ASSERT_TRUE(host.actions.Running());
  EXPECT_EQ(host.Command()->ends, 1);
  ASSERT_TRUE(host.actions.Enter().ok);
  EXPECT_EQ(host.document->TopPart()->Objects().size(), 2u);
  EXPECT_TRUE(host.actions.Esc().ok);
  EXPECT_EQ(host.document->TopPart()->Objects().size(), 2u);
  EXPECT_TRUE(host.command.expired());
}

TEST(Process, EnterFollowsTheFrameworkCondition) {
  Running host;
  auto panel = host.actions.Running()->Panel();
  EXPECT_TRUE(panel->GetButtonEnabled(pbEnter));
  host.Command()->GetEditor()->StopEditing();  // nothing to make
  host.actions.SetControl(kFlagControl, L"1");
  EXPECT_FALSE(panel->GetButtonEnabled(pbEnter));
  EXPECT_FALSE(host.actions.Enter().ok);
  EXPECT_TRUE(host.actions.Running());
}

TEST(Process, PicksGiveTheCommandTheObjectOrThePoint) {
  Running host;
  auto box = host.AddBox(30);
  auto command = host.Command();
  ASSERT_TRUE(host.actions.PickPoint(MbCartPoint3D(12.5, 3, 0)).ok);
  EXPECT_DOUBLE_EQ(Number(command->Record(), L"x", 0), 12.5);
  EXPECT_DOUBLE_EQ(command->GetClickPickData().m_point.x, 12.5);
  EXPECT_TRUE(command->IsCursorInView());

  // The filter takes bodies only.
  EXPECT_FALSE(host.actions.PickObject(IModelObjectPtr(box.get())).ok);
  ASSERT_TRUE(host.actions.PickObject(IModelObjectPtr(box->Bodies().at(0))).ok);
  EXPECT_FALSE(host.actions.PickObject(IModelObjectPtr(box->Bodies().at(0)->GetHostFace(2))).ok);
  EXPECT_EQ(command->events, (std::vector<std::string>{"click space", "click object"}));
}

TEST(Process, KeysHeldDuringAPickGoDownBeforeItAndUpAfterIt) {
  Running host;
  auto box = host.AddBox(30);
  auto command = host.Command();
  const IModelObjectPtr body(box->Bodies().at(0));
  ASSERT_TRUE(host.actions.PickObject(body, {.shift = true}).ok);
  ASSERT_TRUE(host.actions.PickPoint(MbCartPoint3D(1, 2, 0), {.shift = true, .control = true}).ok);
  // A pick the command refuses lets the key go all the same.
  EXPECT_FALSE(host.actions.PickObject(IModelObjectPtr(box.get()), {.control = true}).ok);
  EXPECT_FALSE(zelkor::IsKeyDown(zelkor::Shift));
  EXPECT_FALSE(zelkor::IsKeyDown(zelkor::Control));
  EXPECT_EQ(command->events,
            (std::vector<std::string>{"key 16 shift", "click object shift", "key up 16", "key 16 shift", "key 17 shift",
                                      "click space shift ctrl", "key up 16", "key up 17", "key 17", "key up 17"}));
}

TEST(Process, HighlightsLastAsLongAsTheCommand) {
  Running host;
  auto box = host.AddBox(30);
  const IModelObjectPtr body(box->Bodies().at(0));
  const IModelObjectPtr face(box->Bodies().at(0)->GetHostFace(2));
  auto highlighter = host.Command()->GetHighlighter();
  highlighter->ChooseObject(body, zkChMLevel1Color1);
  highlighter->ChooseObject(face, zkChMLevel1Color2);
  const auto choose = host.document->Choose();
  EXPECT_EQ(choose->LevelOf(IZelkorAPIObjectPtr(face)), zkChMLevel1Color2);
  // The command starts again after Enter: a new run, the same command.
  ASSERT_TRUE(host.actions.Enter().ok);
  ASSERT_TRUE(host.actions.Running());
  EXPECT_EQ(choose->LevelOf(IZelkorAPIObjectPtr(body)), zkChMLevel1Color1);
  ASSERT_TRUE(host.actions.Esc().ok);
  EXPECT_TRUE(choose->Chosen().empty());
}

TEST(Process, KeysMenuAndHelpButton) {
  Running host;
  auto command = host.Command();
  ASSERT_TRUE(host.actions.Key(zelkor::Space, true, false).ok);
  ASSERT_TRUE(host.actions.Key('A', false, false).ok);
  EXPECT_FALSE(zelkor::IsKeyDown(zelkor::Shift));  // released after the key
  ASSERT_TRUE(host.actions.Menu(kMenuItem).ok);
  EXPECT_FALSE(host.actions.Menu(1234).ok);
  ASSERT_TRUE(host.actions.PressButton(pbHelp).ok);
  EXPECT_EQ(command->events, (std::vector<std::string>{"key 32 shift", "key 65", "menu 7001"}));

  // An Enter key nobody consumes confirms the command.
  ASSERT_TRUE(host.actions.Key(zelkor::Enter, false, false).ok);
  EXPECT_EQ(host.document->TopPart()->Objects().size(), 1u);
}

TEST(Process, LibraryCommandsAskTheRunningCommandFirst) {
  Running host;
  const auto command = host.Command();  // kept to read what it heard
  std::vector<std::uint32_t> ran;
  bool runningWhenRun = false;
  host.library->SetCommandRunner([&](std::uint32_t id, zkRunCommandModeEnum) {
    ran.push_back(id);
    runningWhenRun = static_cast<bool>(host.actions.Running());
  });
  command->takeOver = true;
  EXPECT_FALSE(host.app->RequestLibCommand(L"Test", 6));
  // Taken over while the command runs: the error says a command was running.
  EXPECT_EQ(host.app->GetError()->GetErrorCode(), HostApplication::kErrorCommandRunning);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(host.actions.Running());

  // A command the listener launches itself runs after the current event.
  host.app->ExecuteLibCommand(8, L"test.so", true);
  EXPECT_TRUE(ran.empty());
  host.app->RunPendingCommands();
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{8}));
  EXPECT_FALSE(host.app->ExecuteLibCommand(9, L"Elsewhere", true));

  // Host command 3202 confirms the running command.
  host.app->ExecuteCommand(HostApplication::kHostCommandConfirm, true);
  EXPECT_EQ(host.document->TopPart()->Objects().size(), 1u);

  // Not taken over: the running command ends before the library runs the
  // new one, so that what it keeps on its end is there for the new one.
  command->takeOver = false;
  EXPECT_TRUE(host.app->RequestLibCommand(L"Test", 5));
  EXPECT_EQ(host.app->GetError()->GetErrorCode(), 0);
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{8, 5}));
  EXPECT_FALSE(runningWhenRun);
  EXPECT_FALSE(host.actions.Running());
  EXPECT_EQ(command->events, (std::vector<std::string>{"try 6", "try 5"}));

  // Host command 3206 ends the running command.
  Running other;
  other.app->ExecuteCommand(HostApplication::kHostCommandStop, true);
  EXPECT_FALSE(other.actions.Running());
}

// A command with a hot point for the length and a manipulator.
class HandleProcess : public BoxProcess {
public:
  using BoxProcess::BoxProcess;
  void RunProcess() override {
    BoxProcess::RunProcess();
    AddHotPoint(GetProcess3D(), 3);
    CreateManipulator(GetProcess3D(), 10016);
    AdviseForManipulator(GetProcess3D());
    UpdateHotPoints();
    ShowManipulator(10016);
  }
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override {
    if (type != 3) return false;
    value = Number(Record(), L"length", 0);
    position = MbCartPoint3D(value, 0, 0);
    return true;
  }
  bool ApplyValueFromHotPoint(int type, double value) override {
    if (type == 3) Record()->SetParam(L"length", value);
    return true;
  }
  bool IsManipulatorVisible(int) override { return true; }
  void GetManipulatorPlace(int, MbPlacement3D& place) override { place = MbPlacement3D(MbCartPoint3D(1, 2, 3)); }
  bool MoveManipulator(int id, double vx, double, double, double delta, bool) override {
    moved += vx * delta;
    return id == 10016;
  }
  double GetManipulatorStep(int) override { return step; }
  std::wstring CalcCursorText() override {
    return IsDragManipulator(10016) ? L"moved\n" + std::to_wstring(static_cast<int>(moved)) : L"";
  }
  double moved = 0;
  double step = 1.0;
};

// Starts a handle process on a box; the host keeps it while it runs.
std::weak_ptr<HandleProcess> RunHandleProcess(Host& host) {
  auto process = std::make_shared<HandleProcess>(std::make_shared<BoxEditor>(host.Manager(), false));
  process->RunProcess();
  return process;
}

TEST(Process, HotPointsAndManipulators) {
  Host host;
  const std::weak_ptr<HandleProcess> weak = RunHandleProcess(host);
  auto running = host.actions.Running();
  auto hotPoint = running->FindHotPoint(3);
  ASSERT_TRUE(hotPoint);
  EXPECT_DOUBLE_EQ(hotPoint->GetValue(), 100);
  ASSERT_TRUE(host.actions.SetHotPoint(3, 40).ok);
  EXPECT_DOUBLE_EQ(Number(weak.lock()->Record(), L"length", 0), 40);
  EXPECT_DOUBLE_EQ(hotPoint->GetPosition().x, 40);  // placed again after the change
  EXPECT_FALSE(host.actions.SetHotPoint(4, 1).ok);

  auto manipulator = running->GetManipulator(10016);
  ASSERT_TRUE(manipulator);
  EXPECT_TRUE(manipulator->IsVisible());
  EXPECT_DOUBLE_EQ(manipulator->GetPlacement().GetOrigin().y, 2);
  ASSERT_TRUE(host.actions.MoveManipulator(10016, MbVector3D(3, 0, 0)).ok);
  EXPECT_DOUBLE_EQ(weak.lock()->moved, 3);
  EXPECT_FALSE(weak.lock()->IsDragManipulator(10016));
  // A drag moves in whole steps of the command's manipulator step.
  struct Drag {
    double step, length, moved;
  };
  for (const Drag& d : {Drag{1.0, 2.6, 3.0}, Drag{1.0, 0.4, 0.0}, Drag{0.5, 2.6, 2.5}, Drag{0.5, 0.3, 0.5}}) {
    weak.lock()->moved = 0;
    weak.lock()->step = d.step;
    ASSERT_TRUE(host.actions.MoveManipulator(10016, MbVector3D(d.length, 0, 0)).ok);
    EXPECT_DOUBLE_EQ(weak.lock()->moved, d.moved) << d.length << " by " << d.step;
  }

  EXPECT_TRUE(host.actions.Esc().ok);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(running->Manipulators().empty());
}

// A drag held (the mouse button down) goes on with the next move; the cursor
// shows the command's text after each event until the drag is let go, and
// nothing else reaches the command meanwhile; Esc first lets go of the drag.
TEST(Process, AHeldDragShowsTheCursorTextUntilItIsLetGo) {
  Host host;
  const std::weak_ptr<HandleProcess> weak = RunHandleProcess(host);
  auto running = host.actions.Running();
  EXPECT_EQ(running->GetCursorText(), L"");
  ASSERT_TRUE(host.actions.MoveManipulator(10016, MbVector3D(3, 0, 0), true).ok);
  EXPECT_TRUE(weak.lock()->IsDragManipulator(10016));
  EXPECT_EQ(running->GetCursorText(), L"moved\n3");
  ASSERT_TRUE(host.actions.MoveManipulator(10016, MbVector3D(2, 0, 0), true).ok);
  EXPECT_EQ(running->GetCursorText(), L"moved\n5");

  const auto refused = [](const ActionResult& r) { return !r.ok && r.error.find("release it first") != std::string::npos; };
  EXPECT_TRUE(refused(host.actions.SetHotPoint(3, 40)));
  EXPECT_TRUE(refused(host.actions.SetControl(kLengthControl, L"250")));
  EXPECT_TRUE(refused(host.actions.Enter()));
  EXPECT_TRUE(refused(host.actions.ClickManipulator(10016, 1)));
  EXPECT_TRUE(refused(host.actions.RotateManipulator(10016, {}, MbVector3D(0, 0, 1), {5.0}, false)));
  EXPECT_FALSE(host.actions.ReleaseManipulator(10017).ok);
  EXPECT_DOUBLE_EQ(weak.lock()->moved, 5);

  ASSERT_TRUE(host.actions.ReleaseManipulator(10016).ok);
  EXPECT_FALSE(weak.lock()->IsDragManipulator(10016));
  EXPECT_EQ(running->GetCursorText(), L"");
  EXPECT_FALSE(host.actions.ReleaseManipulator(10016).ok);
  // A text given outside a drag is not shown.
  running->SetCursorText(L"stray");
  EXPECT_EQ(running->GetCursorText(), L"");

  ASSERT_TRUE(host.actions.MoveManipulator(10016, MbVector3D(1, 0, 0), true).ok);
  ASSERT_TRUE(host.actions.Esc().ok);
  EXPECT_FALSE(weak.expired()) << "Esc let go of the drag only";
  EXPECT_FALSE(weak.lock()->IsDragManipulator(10016));
  EXPECT_EQ(running->GetCursorText(), L"");
  EXPECT_TRUE(host.actions.Esc().ok);
  EXPECT_TRUE(weak.expired());
}

// A manipulator made with named primitives hands the host each one at its
// place among the nine flags; made without, it has them all.
TEST(Process, ManipulatorPrimitivesReachTheHostInItsOrder) {
  Host host;
  auto process = std::make_shared<HandleProcess>(std::make_shared<BoxEditor>(host.Manager(), false));
  process->RunProcess();
  EXPECT_EQ(host.actions.Running()->GetManipulator(10016)->GetPrimitives(), std::vector<bool>(9, true));
  const ManipulatorPrimitives named[] = {
      {.moveX = true},   {.moveY = true},   {.moveZ = true},   {.rotateX = true}, {.rotateY = true},
      {.rotateZ = true}, {.planeYZ = true}, {.planeXZ = true}, {.planeXY = true},
  };
  for (std::size_t place = 0; place < std::size(named); ++place) {
    const auto manipulator = process->CreateManipulator(process->GetProcess3D(), 10017, named[place]);
    ASSERT_TRUE(manipulator);
    std::vector<bool> expected(9, false);
    expected[place] = true;
    EXPECT_EQ(manipulator->GetPrimitives(), expected) << "primitive " << place;
  }
  EXPECT_TRUE(host.actions.Esc().ok);
}

// Tab alone is the command's change-direction action; with Shift or Ctrl it
// is an ordinary key.
TEST(Process, TabChangesTheDirection) {
  Running host;
  ASSERT_TRUE(host.actions.Key(zelkor::Tab, false, false).ok);
  ASSERT_TRUE(host.actions.Key(zelkor::Tab, true, false).ok);
  // The command's own handler sees the Tab taken (0).
  EXPECT_EQ(host.Command()->events, (std::vector<std::string>{"change direction", "key 0", "key 9 shift"}));
}

// The host's take-object sub-processes inside a running command: what a
// pick or a click makes, and that the command gets exactly that object.
TEST(Process, TakeObjectProcessesHandTheCommandOneObject) {
  enum Made { Nothing, Point, Line };
  struct Case {
    const char* what;
    zkTakeObjectEnum kind;
    std::vector<MbCartPoint3D> clicks;
    bool pickP;  // then picks the point object P at (5, 5, 5)
    Made made;   // the object the take adds to the model
  };
  const Case cases[] = {
      {"a point clicked", zkTakePoint3D, {{1, 2, 3}}, false, Point},
      {"a point object picked", zkTakePoint3D, {}, true, Nothing},
      {"an axis of two clicks", zkTakeAxis2Points, {{0, 0, 0}, {0, 0, 50}}, false, Line},
      {"an axis from a click and a point object", zkTakeAxis2Points, {{0, 0, 50}}, true, Line},
  };
  for (const Case& c : cases) {
    Running host;
    auto point = zkapi::CreatePointObject(*host.document->TopPart(), {5, 5, 5});
    point->SetName(L"P");
    ASSERT_TRUE(host.document->TopPart()->AddObject(point));
    auto process = host.actions.Running();
    ASSERT_TRUE(process->RunTakeObject(c.kind)) << c.what;
    for (const auto& click : c.clicks) {
      EXPECT_EQ(process->GetTakeObject(), c.kind) << c.what;  // going on until the object is there
      ASSERT_TRUE(host.actions.PickPoint(click).ok) << c.what;
    }
    if (c.pickP) {
      ASSERT_TRUE(host.actions.PickObject(IModelObjectPtr(point)).ok) << c.what;
    }
    EXPECT_EQ(process->GetTakeObject(), zkTakeNone) << c.what;
    const auto objects = host.document->TopPart()->Objects();
    ASSERT_EQ(objects.size(), c.made == Nothing ? 1u : 2u) << c.what;
    const auto taken = objects.back();
    EXPECT_EQ(host.Command()->events, std::vector<std::string>{"take " + ToUtf8(taken->GetName())}) << c.what;
    const IModelObjectPtr asModel(static_cast<zkapi::IUserObject3D*>(taken.get()));
    if (c.made == Point) {
      EXPECT_EQ(zkapi::PointOfObject(asModel), std::optional(c.clicks.back())) << c.what;
    }
    if (c.made == Line) {
      EXPECT_TRUE(zkapi::CurveOfObject(asModel)) << c.what;
    }
  }
}

TEST(Process, ATakeEndsWithAnObjectTheCommandTakesOrWithEsc) {
  Running host;
  auto box = host.AddBox(30);
  auto process = host.actions.Running();
  EXPECT_FALSE(process->RunTakeObject(static_cast<zkTakeObjectEnum>(20050)));  // not offered
  ASSERT_TRUE(process->RunTakeObject(zkTakeBrushSource));
  EXPECT_EQ(process->GetPrompt(), L"Select the object to copy the parameters from");
  EXPECT_FALSE(host.actions.PickPoint({0, 0, 0}).ok);  // the brush wants an object
  host.Command()->refuseTaken = true;
  EXPECT_FALSE(host.actions.PickObject(IModelObjectPtr(box.get())).ok);
  EXPECT_EQ(process->GetTakeObject(), zkTakeBrushSource);  // refused: the take goes on
  // Esc ends the take, not the command.
  ASSERT_TRUE(host.actions.Esc().ok);
  EXPECT_EQ(process->GetTakeObject(), zkTakeNone);
  EXPECT_TRUE(host.actions.Running());
  EXPECT_EQ(process->GetPrompt(), L"Pick the start of the box");
  std::vector<std::string> events = host.Command()->events;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], "take nothing");
}

// A construction plane by offset: a flat face picked makes a plane parallel
// to it at the offset along its outward normal; a click or an object without
// a plane is refused and the take goes on.
TEST(Process, APlaneByOffsetIsMadeFromAFlatFace) {
  Running host;
  auto box = host.AddBox(30);
  auto point = zkapi::CreatePointObject(*host.document->TopPart(), {5, 5, 5});
  ASSERT_TRUE(host.document->TopPart()->AddObject(point));
  auto process = host.actions.Running();
  EXPECT_FALSE(host.actions.SetPlaneOffset(5).ok);  // no plane is being made
  ASSERT_TRUE(process->RunTakeObject(zkTakeCPlaneOffset));
  EXPECT_FALSE(host.actions.PickPoint({0, 0, 0}).ok);
  EXPECT_FALSE(host.actions.PickObject(IModelObjectPtr(point)).ok);
  EXPECT_FALSE(host.actions.SetPlaneOffset(1e300).ok);
  ASSERT_TRUE(host.actions.SetPlaneOffset(5).ok);
  EXPECT_EQ(process->GetTakeObject(), zkTakeCPlaneOffset);
  IModelObjectPtr top;
  for (const auto& face : box->Bodies().at(0)->GetFaces())
    if (const auto plane = zkapi::PlaneOfObject(IModelObjectPtr(face)); plane && plane->GetAxisZ().z > 0.5)
      top = IModelObjectPtr(face);
  ASSERT_TRUE(top);
  ASSERT_TRUE(host.actions.PickObject(top).ok);
  EXPECT_EQ(process->GetTakeObject(), zkTakeNone);
  const auto made = host.document->TopPart()->Objects().back();
  const auto plane = zkapi::PlaneOfObject(IModelObjectPtr(static_cast<zkapi::IUserObject3D*>(made.get())));
  ASSERT_TRUE(plane);
  EXPECT_NEAR(plane->GetOrigin().z, 15, 1e-9);
  EXPECT_NEAR(plane->GetAxisZ().z, 1, 1e-9);
  EXPECT_EQ(host.Command()->events.back(), "take " + ToUtf8(made->GetName()));
}

TEST(Process, ClosingTheDocumentEndsTheCommandWithoutConfirming) {
  auto host = std::make_unique<Running>();
  auto weak = host->command;
  auto document = host->document;
  host->app->CloseDocument(SmartPtr<HostDocument>(document));
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(document->TopPart()->Objects().empty());
}

// A box command whose phantom follows its length; it counts the phantoms drawn.
class PreviewProcess : public BoxProcess {
public:
  using BoxProcess::BoxProcess;
  bool OnChangeControlValue(IPropertyControlPtr control) override {
    BoxProcess::OnChangeControlValue(control);
    ShowPhantom(false);
    return true;
  }
  bool DrawPhantom(bool showErrors) override {
    ++draws;
    return BoxProcess::DrawPhantom(showErrors);
  }
  int draws = 0;
};

struct Previewing : Host {
  explicit Previewing(bool paintWhenIdle) {
    app->SetPaintWhenIdle(paintWhenIdle);
    auto editor = std::make_shared<BoxEditor>(Manager(), false);
    command = std::make_shared<PreviewProcess>(editor);
    command->RunProcess();
  }
  // The far end of the box the phantoms shown show (0: none shown).
  double PhantomEnd() const {
    double end = 0.0;
    for (const auto& phantom : document->Tessellation()->Objects())
      if (phantom->IsVisible())
        for (std::size_t i = 0; i < phantom->Points().size(); i += 3) end = std::max<double>(end, phantom->Points()[i]);
    return end;
  }
  std::shared_ptr<PreviewProcess> command;
};

TEST(Process, APhantomIsDrawnOnceWhenTheViewIsPaintedShowingTheLastChange) {
  Previewing host(true);
  ASSERT_TRUE(host.actions.SetControl(kLengthControl, L"250").ok);
  ASSERT_TRUE(host.actions.SetControl(kLengthControl, L"300").ok);
  EXPECT_EQ(host.command->draws, 0);
  host.app->PaintViews();
  EXPECT_EQ(host.command->draws, 1);
  EXPECT_DOUBLE_EQ(host.PhantomEnd(), 300);
  host.app->PaintViews();  // nothing changed since
  EXPECT_EQ(host.command->draws, 1);

  // Hidden before the view was painted: the change is never drawn.
  ASSERT_TRUE(host.actions.SetControl(kLengthControl, L"400").ok);
  host.command->HidePhantom();
  host.app->PaintViews();
  EXPECT_EQ(host.command->draws, 1);
  EXPECT_DOUBLE_EQ(host.PhantomEnd(), 0);

  // Enter draws a phantom not drawn yet, once, and takes the last value.
  ASSERT_TRUE(host.actions.SetControl(kLengthControl, L"350").ok);
  ASSERT_TRUE(host.actions.Enter().ok);
  EXPECT_EQ(host.command->draws, 2);
  auto objects = host.document->TopPart()->Objects();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NEAR(objects[0]->Bodies().at(0)->GetSolid()->CalculateMassProperties().volume, 350 * 100, 1e-6);
}

TEST(Process, APhantomIsDrawnAtOnceWithoutAnIdlePointOrOutsideTheRun) {
  Previewing host(false);
  ASSERT_TRUE(host.actions.SetControl(kLengthControl, L"250").ok);
  EXPECT_EQ(host.command->draws, 1);
  EXPECT_DOUBLE_EQ(host.PhantomEnd(), 250);

  Previewing idle(true);
  ASSERT_TRUE(idle.actions.Esc().ok);
  idle.command->ShowPhantom(false);  // the process ended: nothing paints it later
  EXPECT_EQ(idle.command->draws, 1);
}

}  // namespace
}  // namespace hostmodel

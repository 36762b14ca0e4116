// The plug-in's process base: hooking the editor up, Shift+Space, the
// hand-over to another command, and the flood fill over smooth faces.
#include <set>
#include <string>
#include <vector>

#include "dispatch_support.h"
#include "mardune/ProcessHelpers.h"
#include "test_objects.h"

namespace dispatch_test {
namespace {

// Another command of the plug-in (the linkage).
constexpr int kLinkageCommand = 50;

// Commands under test are built in layers: NewEditor makes a TestEditor on `part`, NewCommand
// wraps one in a TestCommand, and RunningCommand also starts its process. Tests set the remaining
// state (cursor, shift key, editable flag, own command id) on the result before calling the method
// they check.
class ProcessBaseTest : public PluginTest {
protected:
  std::shared_ptr<TestEditor> NewEditor(bool editProc = false) {
    return std::make_shared<TestEditor>(
        CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part)), editProc);
  }
  std::shared_ptr<TestCommand> NewCommand(IModelObjectPtr workObject, bool createEmptyObj) {
    // A work object also puts the editor into its editing mode, so one argument decides both sides
    // and they cannot disagree.
    const bool editing = static_cast<bool>(workObject);
    return std::make_shared<TestCommand>(NewEditor(editing), ptCreatePlate, workObject, createEmptyObj);
  }
  // A running command with one new object: Enter is enabled.
  std::shared_ptr<TestCommand> RunningCommand(bool withObject = true) {
    auto command = NewCommand(nullptr, withObject);
    command->RunProcess();
    // This is EXPECT and not ASSERT because gtest's fatal assertions return without a value, which
    // does not compile in a function that returns one.
    EXPECT_TRUE(command->IsActive());
    return command;
  }

  BoxKind boxes;
};

// ---- construction

TEST_F(ProcessBaseTest, ANewCommandTakesTheManagersLibraryAndItsKind) {
  auto command = NewCommand(nullptr, false);
  EXPECT_EQ(command->GetLibName(), L"Ferrolan");
  EXPECT_EQ(command->GetResModule(), GetFerrolanResModule());
  EXPECT_EQ(command->m_procType, ptCreatePlate);
  EXPECT_EQ(command->m_pointIsVisible, pv_eight_external_with_centre);
  // The points control is absent until CreateOtherSpecificStructSpecificPointsControl is called,
  // so key tests that need it must create it first.
  EXPECT_FALSE(command->m_currentButtSpecificPoints);
  EXPECT_FALSE(command->m_curSpecPntObj);

  // A command may be built without an editor. Library name and module then fall back to empty and
  // null, and the given box is not opened for editing although a work object was passed.
  TestCommand orphan(nullptr, ptCreateGroove, AddBox(part), true);
  EXPECT_EQ(orphan.GetLibName(), L"");
  EXPECT_EQ(orphan.GetResModule(), nullptr);
  EXPECT_FALSE(orphan.GetEditFeature());
}

TEST_F(ProcessBaseTest, ANewObjectIsStartedOnlyWhenAsked) {
  for (bool createEmpty : {false, true}) {
    auto command = NewCommand(nullptr, createEmpty);
    auto editor = std::dynamic_pointer_cast<TestEditor>(command->GetEditor());
    EXPECT_EQ(editor->newObjectsByConfig, createEmpty ? 1 : 0);
    EXPECT_EQ(editor->GetObjectsCount(), createEmpty ? 1u : 0u);
    EXPECT_FALSE(command->GetEditFeature());
  }
}

// The edited object is the editor's first object, and its feature is open for
// editing (one undo step) as long as the command lives.
TEST_F(ProcessBaseTest, AnEditedObjectIsLoadedAndItsFeatureHeldForTheCommand) {
  // createEmptyObj is true here, yet newObjectsByConfig stays 0: a work object takes precedence
  // over starting a new one. The inner block ends the command's life, so the count after it shows
  // that destroying the command closes the undo group it had opened.
  const IModelObjectPtr box = AddBox(part);
  {
    auto command = NewCommand(box, true);
    auto editor = std::dynamic_pointer_cast<TestEditor>(command->GetEditor());
    EXPECT_EQ(editor->newObjectsByConfig, 0);
    ASSERT_EQ(editor->GetObjectsCount(), 1u);
    EXPECT_TRUE(zkapi::SameObject(editor->GetObjectByIndex(0), box));
    ASSERT_TRUE(command->GetEditFeature());
    EXPECT_TRUE(zkapi::SameObject(command->GetEditFeature()->GetFeature(), box));
    EXPECT_EQ(part->OpenUndoGroups(), 1);
  }
  EXPECT_EQ(part->OpenUndoGroups(), 0);
}

TEST_F(ProcessBaseTest, AnObjectTheEditorCannotTakeLeavesNoFeatureOpen) {
  const IModelObjectPtr box = AddBox(part);
  // The body of the box is passed in place of the box itself. The editor ends with no objects, and
  // in spite of createEmptyObj no empty one is started in its place.
  IModelObjectPtr body(ZelkorAppl::GetBodyObj(box));
  auto command = NewCommand(body, true);
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 0u);
  EXPECT_FALSE(command->GetEditFeature());
}

// ---- keys

struct KeyCase {
  const char* name;
  int key;
  bool shift;
  bool pointsControl;
  bool active;  // the framework takes keys only while the command is active
  bool cursorInView;
  bool editable;
  // `result` is what KeyDown returns and `consumed` whether it set the key to 0. Both are needed,
  // since false comes back from a refusal by the framework as well as from a handled Shift+Space.
  bool result;
  bool consumed;
};

TEST_F(ProcessBaseTest, ShiftSpacePinsTheSpecificPointsOfAnotherProfile) {
  // Each of the first six rows breaks exactly one condition of the last row, so a failure points
  // at the condition that was not checked. A new condition needs a row of its own and a value in
  // the others that satisfies it.
  const std::vector<KeyCase> cases = {
      {"space alone", zelkor::Space, false, true, true, true, true, true, false},
      {"no points control", zelkor::Space, true, false, true, true, true, true, false},
      {"refused by the framework", zelkor::Space, true, true, false, true, true, false, false},
      {"another key", 'A', true, true, true, true, true, true, false},
      {"cursor outside the model", zelkor::Space, true, true, true, false, true, true, false},
      {"document not editable", zelkor::Space, true, true, true, true, false, true, false},
      {"shift+space", zelkor::Space, true, true, true, true, true, false, true},
  };
  for (const auto& c : cases) {
    auto command = RunningCommand();
    if (c.pointsControl) command->CreateOtherSpecificStructSpecificPointsControl();
    if (!c.active) command->ProcessDeactivate();
    command->SetCursorInView(c.cursorInView);
    part->SetEditable(c.editable);
    zkhost::SetKeyDown(zelkor::Shift, c.shift);
    // The count is taken after the setup, so updates made while creating the control do not
    // matter. Without a control the pointer is null and must not be followed.
    const int colourUpdates = c.pointsControl ? command->m_currentButtSpecificPoints->GetColorUpdates() : 0;

    // KeyDown takes the key by reference and may zero it, so it gets a copy and the table value
    // stays available for the comparison.
    int key = c.key;
    EXPECT_EQ(command->KeyDown(key, 0, nullptr), c.result) << c.name;
    EXPECT_EQ(key, c.consumed ? 0 : c.key) << c.name;
    if (c.pointsControl) {
      EXPECT_EQ(command->m_currentButtSpecificPoints->isConst(), c.consumed) << c.name;
      EXPECT_EQ(command->m_currentButtSpecificPoints->GetColorUpdates(), colourUpdates + (c.consumed ? 1 : 0))
          << c.name;
    }
    // The key state and the document outlive the round. Without this reset, the shift key or a
    // locked document would leak into the next case.
    zkhost::ReleaseAllKeys();
    part->SetEditable(true);
    command->GetProcess()->Stop();
  }
}

TEST_F(ProcessBaseTest, ShiftSpaceAgainReleasesThePin) {
  auto command = RunningCommand();
  command->CreateOtherSpecificStructSpecificPointsControl();
  command->SetCursorInView(true);
  zkhost::SetKeyDown(zelkor::Shift, true);
  // Each press flips the state: pinned, released, pinned again. The key is declared inside the
  // loop because a consumed press leaves it at 0, which would no longer be a space.
  for (bool pinned : {true, false, true}) {
    int key = zelkor::Space;
    EXPECT_FALSE(command->KeyDown(key, 0, nullptr));
    EXPECT_EQ(command->m_currentButtSpecificPoints->isConst(), pinned);
  }
  zkhost::ReleaseAllKeys();
}

TEST_F(ProcessBaseTest, KeyUpRedrawsTheWindowOnceAfterTheFramework) {
  auto command = RunningCommand();
  const int before = RefreshWindowUtil::RefreshCount(IZelkorDocument3DPtr(part));
  int key = 'A';
  EXPECT_TRUE(command->KeyUp(key, 0, nullptr));
  EXPECT_EQ(RefreshWindowUtil::RefreshCount(IZelkorDocument3DPtr(part)), before + 1);
  command->ProcessDeactivate();
  EXPECT_FALSE(command->KeyUp(key, 0, nullptr));
}

// ---- hand-over to another command

class HandOverTest : public ProcessBaseTest {
protected:
  ILibraryPtr OwnLibrary() { return ILibraryPtr(library); }
  ILibraryPtr OtherLibrary() { return ILibraryPtr(app->AddLibrary(L"Other", L"Other/Other.zpx")); }
  // These build the journal lines to compare with: Host(3206) gives "hostcommand 3206 true", and
  // Launch puts the command id before the library name. The order of the lines matters, as whole
  // vectors are compared.
  static std::wstring Host(int command) { return L"hostcommand " + std::to_wstring(command) + L" true"; }
  static std::wstring Launch(int command) { return L"libcommand " + std::to_wstring(command) + L" Ferrolan true"; }
};

TEST_F(HandOverTest, AnotherCommandOfThePluginCompletesThisOneFirst) {
  auto command = RunningCommand();
  command->ownCommand = PLATE_CREATE_COMMAND;
  command->SetLoopProc(true);
  ASSERT_TRUE(command->IsEnterEnabled());
  app->GetHostError().SetErrorCode(180);

  // False tells the caller not to go on with the request; the command is started through the
  // Launch entry, which has to come last, after the running one has ended. Compared with the cases
  // that cannot complete, Host(3202) is added in front and the loop flag is cleared.
  EXPECT_FALSE(command->TryExecute(OwnLibrary(), CREATE_GROOVE));
  EXPECT_EQ(Journal(), (std::vector<std::wstring>{Host(3202), Host(3206), Launch(CREATE_GROOVE)}));
  EXPECT_FALSE(command->GetLoopProc());
  EXPECT_EQ(app->GetHostError().GetErrorCode(), 0);
}

TEST_F(HandOverTest, TheSameCommandOrOneThatCannotCompleteStepsAsideAndIsLaunchedAgain) {
  struct Case {
    const char* name;
    bool withObject;  // Enter is enabled with an object
    int ownCommand;
    int requested;
  };
  const std::vector<Case> cases = {
      {"the same command", true, PLATE_CREATE_COMMAND, PLATE_CREATE_COMMAND},
      {"the base answers same for every id", true, -1, CREATE_GROOVE},
      {"Enter not enabled", false, PLATE_CREATE_COMMAND, CREATE_GROOVE},
  };
  for (const auto& c : cases) {
    auto command = RunningCommand(c.withObject);
    command->ownCommand = c.ownCommand;
    command->SetLoopProc(true);
    app->GetHostError().SetErrorCode(180);
    // The journal is emptied after the setup, so that the lines of the previous case and of
    // starting this command are not compared.
    ClearJournal();

    EXPECT_FALSE(command->TryExecute(OwnLibrary(), c.requested)) << c.name;
    EXPECT_EQ(Journal(), (std::vector<std::wstring>{Host(3206), Launch(c.requested)})) << c.name;
    EXPECT_TRUE(command->GetLoopProc()) << c.name;
    EXPECT_EQ(app->GetHostError().GetErrorCode(), 0) << c.name;
  }
}

TEST_F(HandOverTest, ACommandOfAnotherLibraryOnlyStopsThisOne) {
  auto command = RunningCommand();
  command->ownCommand = PLATE_CREATE_COMMAND;
  auto other = OtherLibrary();
  app->GetHostError().SetErrorCode(5);  // errors other than 180 stay
  EXPECT_FALSE(command->TryExecute(other, CREATE_GROOVE));
  // There is no Launch entry here: the other library's command is not started again from this
  // side, although the request is answered with false as well.
  EXPECT_EQ(Journal(), std::vector<std::wstring>{Host(3206)});
  EXPECT_EQ(app->GetHostError().GetErrorCode(), 5);
}

TEST_F(HandOverTest, RequestsThatDoNotConcernThisDocumentGoOnAsUsual) {
  auto command = RunningCommand();
  EXPECT_TRUE(command->TryExecute(nullptr, CREATE_GROOVE));
  part->SetEditable(false);
  EXPECT_TRUE(command->TryExecute(OwnLibrary(), CREATE_GROOVE));
  // Each check leaves one reason for answering true. Editing is allowed again here, so what
  // remains is that the running command belongs to `part` and not to the new document.
  part->SetEditable(true);
  auto second = NewPart();
  EXPECT_TRUE(command->TryExecute(OwnLibrary(), CREATE_GROOVE));
  app->SetActiveDocument(nullptr);
  EXPECT_TRUE(command->TryExecute(OwnLibrary(), CREATE_GROOVE));
  EXPECT_TRUE(Journal().empty());

  TestCommand withoutEditor(nullptr, ptCreatePlate, nullptr, false);
  // `part` is made active again, so the missing editor is the only thing left that can let this
  // request pass.
  app->SetActiveDocument(SmartPtr<zkhost::HostDocument>(part));
  EXPECT_TRUE(withoutEditor.TryExecute(OwnLibrary(), CREATE_GROOVE));
}

// Through the host: the user starts another command while one runs.
TEST_F(HandOverTest, TheHostRunsTheRequestedCommandAfterTheRunningOneEnded) {
  auto command = RunningCommand();
  command->ownCommand = PLATE_CREATE_COMMAND;
  EXPECT_FALSE(app->RequestLibCommand(L"Ferrolan", kLinkageCommand));
  EXPECT_FALSE(command->GetProcess()->IsRunning());
  EXPECT_TRUE(command->IsConfirmed()) << "completed with Enter";
  // ASSERT, because the following lines dereference the running process.
  ASSERT_TRUE(part->RunningProcess()) << "the linkage command runs";
  EXPECT_NE(part->RunningProcess().get(), command->GetProcess().get());
  EXPECT_TRUE(Notes().empty());
  part->RunningProcess()->Stop();
}

// ---- smooth faces

// Faces and edges of a small made-up model.
template <class Interface>
class FakeModelObject : public Interface, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"Fake"; }
  std::wstring GetName() const override { return {}; }
  void SetName(const std::wstring&) override {}
  IFeaturePtr GetFeature() override { return {}; }
  IPartPtr GetPart() override { return {}; }
  zkapi::ObjectRef GetRef() const override { return {}; }
  bool Update() override { return true; }
  IBodyPtr GetBody() override { return {}; }
  int GetIndex() const override { return 0; }
};

class FakeEdge : public FakeModelObject<zkapi::IEdge> {
public:
  // Either face may be null, as on a free edge. The edge holds a counted reference to each face it
  // is given.
  FakeEdge(SmartPtr<zkapi::IFace> plus, SmartPtr<zkapi::IFace> minus, bool smooth)
      : m_plus(std::move(plus)), m_minus(std::move(minus)), m_smooth(smooth) {}
  zkObj3dTypeEnum GetObjectType() const override { return o3d_edge; }
  IFacePtr GetFacePlus() override { return m_plus; }
  IFacePtr GetFaceMinus() override { return m_minus; }
  bool IsSmooth() const override { return m_smooth; }

private:
  SmartPtr<zkapi::IFace> m_plus, m_minus;
  bool m_smooth;
};

class FakeFace : public FakeModelObject<zkapi::IFace> {
public:
  zkObj3dTypeEnum GetObjectType() const override { return o3d_face; }
  std::vector<IEdgePtr> GetEdges() override {
    // Counts the calls, so a test can bound how often the fill visits a face.
    ++asked;
    return edges;
  }
  std::vector<IEdgePtr> edges;
  int asked = 0;
};

// Faces a..e: a-b, b-c and a-c join smoothly, c-d has a crease, e is apart.
class SmoothFacesTest : public ProcessBaseTest {
protected:
  void SetUp() override {
    ProcessBaseTest::SetUp();
    for (auto* face : {&a, &b, &c, &d, &e}) *face = zkapi::MakeObject<FakeFace>();
    // The three smooth joins form a ring, so each of these faces can be reached by two ways and a
    // fill that did not remember its faces would go round without end.
    Join(a, b, true);
    Join(b, c, true);
    Join(a, c, true);
    Join(c, d, false);
    a->edges.push_back(zkapi::MakeObject<FakeEdge>(a, nullptr, true));  // a free edge
  }
  void TearDown() override {
    for (auto* face : {&a, &b, &c, &d, &e}) (*face)->edges.clear();  // the faces and edges hold each other
    ProcessBaseTest::TearDown();
  }
  void Join(const SmartPtr<FakeFace>& first, const SmartPtr<FakeFace>& second, bool smooth) {
    // Both faces share one edge object, with `first` on the plus side and `second` on the minus
    // side. The fill must therefore look at both sides: from a it reaches b through minus, from b
    // it reaches a through plus.
    IEdgePtr edge(zkapi::MakeObject<FakeEdge>(first, second, smooth));
    first->edges.push_back(edge);
    second->edges.push_back(edge);
  }
  using Faces = std::set<zkapi::IFace*>;
  Faces Fill(std::vector<SmartPtr<FakeFace>> start) {
    FaceSet faces;
    for (const auto& face : start) faces.insert(IFacePtr(face));
    // The set is grown in place: it goes in with the start faces and comes out with the reached
    // ones added. Plain pointers are then compared, so the result is checked by identity.
    NewCommand(nullptr, false)->collectSmoothlyConnectedFaces(faces);
    Faces result;
    for (const auto& face : faces) result.insert(face.get());
    return result;
  }
  static Faces Set(std::vector<SmartPtr<FakeFace>> faces) {
    Faces set;
    for (const auto& face : faces) set.insert(face.get());
    return set;
  }
  SmartPtr<FakeFace> a, b, c, d, e;
};

TEST_F(SmoothFacesTest, GrowsAcrossSmoothEdgesOnly) {
  EXPECT_EQ(Fill({a}), Set({a, b, c}));
  EXPECT_EQ(Fill({d}), Set({d}));
  EXPECT_EQ(Fill({d, e}), Set({d, e}));
  // From c the smooth edges lead to a and b, the crease keeps d out, and e stays as a start face
  // though it has no edges.
  EXPECT_EQ(Fill({c, e}), Set({a, b, c, e}));
  EXPECT_TRUE(Fill({}).empty());
  // The counters run over the whole test. Two of the five fills reach a, b and c, those from {a}
  // and from {c, e}, so 4 allows two looks per face in each.
  for (auto* face : {&a, &b, &c}) EXPECT_LE((*face)->asked, 4) << "each face is looked at a bounded number of times";
}

}  // namespace
}  // namespace dispatch_test

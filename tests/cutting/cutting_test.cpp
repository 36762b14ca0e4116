// The cutting operations' editors and commands in the host model with the
// plug-in loaded: neighbour lists of mitre chains, the forming body of a
// joint cut, the planes of a cut, the property sheets' rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../profile_commands/commands_support.h"
#include "operations/CuttingEntries.h"
#include "mardune/EndOperations.h"
#include "mardune/OperationParams.h"
#include "operations/CuttingProcesses.h"

using namespace commands_test;

namespace {

// The host with the two profiles of the NC fixture (B1, B2) in a document.
class CuttingHost : public CommandsHost {
public:
  CuttingHost() {
    SmartPtr<zkhost::HostDocument> loaded;
    const auto result = zkhost::LoadDocument((test_paths::TestData() / "dstv" / "beams.zkd").string(), loaded);
    EXPECT_TRUE(result.ok) << result.error;
    app->AddDocument(loaded);
    app->SetActiveDocument(loaded);
    document = SmartPtr<zkhost::HostDocument3D>(loaded);
  }
  IBodyPtr Body(std::size_t index) const { return ZelkorAppl::GetBodyObj(IModelObjectPtr(Objects()[index])); }
  IModelObjectPtr AddPlane(double x) {
    auto plane = zkapi::CreatePlaneObject(*Part(), MbCartPoint3D(x, 0, 0), MbVector3D(1, 0, 0));
    EXPECT_TRUE(Part()->AddObject(plane));
    return IModelObjectPtr(plane);
  }
};

zkapi::ObjectRef RefOf(const IBodyPtr& body) { return body->GetRef(); }

std::vector<zkapi::ObjectRef> RefsOf(const std::vector<IModelObjectPtr>& objects) {
  std::vector<zkapi::ObjectRef> refs;
  for (const auto& object : objects) refs.push_back(object->GetRef());
  return refs;
}

}  // namespace

// Chains of n profiles: the neighbours of each (the next first, then the one
// before); a closed chain of three or more meets end to start, after those:
// the first meets the last, the last the first.
TEST(AngleCutChain, NeighboursOfEachProfile) {
  using V = std::vector<std::size_t>;
  struct Case {
    std::size_t count;
    bool closed;
    std::vector<V> neighbours;
  };
  const Case cases[] = {
      {4, false, {{1}, {2, 0}, {3, 1}, {2}}},
      {4, true, {{1, 3}, {2, 0}, {3, 1}, {2, 0}}},
      {3, true, {{1, 2}, {2, 0}, {1, 0}}},
      {2, true, {{1}, {0}}},  // two profiles meet once, closed or not
      {1, true, {{}}},
  };
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.count; ++i) {
      SCOPED_TRACE(std::to_string(c.count) + (c.closed ? " closed, " : " open, ") + std::to_string(i));
      EXPECT_EQ(ShapeAngleCutEditor::Neighbours(i, c.count, c.closed), c.neighbours[i]);
    }
  }
  EXPECT_TRUE(ShapeAngleCutEditor::Neighbours(4, 4, true).empty());
}

// The rows a list's delete button takes out of the chosen ones: every one
// within the list from the last up (the rows above keep their numbers), or
// the first alone (the plane list of the cut).
TEST(ListDelete, RowsTakenOutOfTheChosenOnes) {
  using V = std::vector<int>;
  struct Case {
    V chosen;
    std::size_t count;
    bool firstOnly;
    V deleted;
  };
  const Case cases[] = {
      {{0, 2}, 3, false, {2, 0}},
      {{2, 0, 2}, 3, false, {2, 0}},  // in any order, each once
      {{1, 5, -1}, 3, false, {1}},    // rows outside the list are left
      {{}, 3, false, {}},
      {{2, 0}, 3, true, {0}},
      {{4, 1}, 3, true, {1}},
      {{4}, 3, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.chosen) + (c.firstOnly ? " first only" : ""));
    EXPECT_EQ(RowsToDelete(c.chosen, c.count, c.firstOnly), c.deleted);
  }
}

// An edit run adding neighbours by a frame never adds the edited profile's
// own body, nor one listed already.
TEST(AngleCutEditor, GroupSelectionSkipsTheEditedBody) {
  CuttingHost host;
  ShapeAngleCutEditor editor(host.Manager(), true);
  ASSERT_TRUE(editor.ToggleBody(host.Body(0)));
  EXPECT_TRUE(editor.AddNeighbours({host.Body(0), host.Body(1)}));
  EXPECT_FALSE(editor.AddNeighbours({host.Body(0), host.Body(1)}));
  const IShapeOperationAngleCutParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  EXPECT_EQ(params->GetOtherObjects(), std::vector<zkapi::ObjectRef>{RefOf(host.Body(1))});
}

// The forming body of a joint cut goes to every object; it is never a body
// to cut; clearing it clears it on every object, so nothing can be built.
TEST(JointCutEditor, FormingBodyOnEveryObjectAndNeverCut) {
  CuttingHost host;
  JointCutEditor editor(host.Manager(), false);
  editor.CreateProcessParam();
  ASSERT_TRUE(editor.ToggleBody(host.Body(0)));
  EXPECT_FALSE(editor.HasFormingObject());
  editor.AcceptNewFormingObject(host.Body(1));
  EXPECT_TRUE(editor.HasFormingObject());
  EXPECT_FALSE(editor.IsGoodOperatedBody(host.Body(1)));
  EXPECT_FALSE(editor.ToggleBody(host.Body(1)));
  // The kind alone decides whether a body may be the forming body (a body to
  // cut taken as the forming body leaves the bodies to cut).
  EXPECT_TRUE(editor.IsGoodFormingObject(host.Body(0)));
  EXPECT_TRUE(editor.IsGoodFormingObject(host.Body(1)));

  editor.ClearFormingObject();
  EXPECT_FALSE(editor.HasFormingObject());
  const IJointCutOperationParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  EXPECT_FALSE(params->IsFormingObject());
  EXPECT_FALSE(IJointCutOperationParamPtr(editor.GetProcessParam())->IsFormingObject());

  // Picking the forming body again clears it too; the weld gap reaches all.
  editor.AcceptNewFormingObject(host.Body(1));
  editor.AcceptNewFormingObject(host.Body(1));
  EXPECT_FALSE(editor.HasFormingObject());
  editor.SetWeldGap(4);
  EXPECT_EQ(params->GetWeldGap(), 4);
  EXPECT_EQ(editor.GetWeldGap(), 4);
}

// The joint cut command: clearing the forming field disables Enter, as the
// edited objects lose their forming body too.
TEST(JointCutCommand, ClearingTheFormingFieldDisablesEnter) {
  CuttingHost host;
  auto process = std::make_shared<CreateJointCutProcess>(host.Manager(), IModelObjectPtr());
  process->RunProcess();
  ASSERT_TRUE(host.user->PickObject(IModelObjectPtr(host.Body(0))).ok);
  EXPECT_FALSE(host.EnterEnabled());
  ASSERT_TRUE(host.user->PressControl(cutting_ids::kJointForming, 0).ok);
  ASSERT_TRUE(host.user->PickObject(IModelObjectPtr(host.Body(1))).ok);
  EXPECT_TRUE(host.EnterEnabled());
  EXPECT_EQ(process->GetState(), jc_cutObjects);
  ASSERT_TRUE(host.user->PressControl(cutting_ids::kJointForming, 2).ok);
  EXPECT_FALSE(host.EnterEnabled());
  EXPECT_EQ(host.ControlText(cutting_ids::kJointForming), L"");
}

// Which command started while a cutting command runs counts as the same
// command (the run is dropped for it, not completed first): the length
// change, the joint cut and the angle cut their own; the cut none, so that
// starting it again builds a prepared cut; the cut's edit command the cut.
TEST(CuttingCommands, SameCommandAsTheRunningOne) {
  CuttingHost host;
  struct Case {
    const char* process;
    std::shared_ptr<FerrolanBaseProcess> made;
    std::vector<int> same;
  };
  const Case cases[] = {
      {"length", std::make_shared<CreateShapeLengthProcess>(host.Manager(), IModelObjectPtr()), {9}},
      {"cut", std::make_shared<CreateShapeCutProcess>(host.Manager(), IModelObjectPtr(), false), {}},
      {"cut edit", std::make_shared<CreateShapeCutProcess>(host.Manager(), IModelObjectPtr(), true), {10}},
      {"joint cut", std::make_shared<CreateJointCutProcess>(host.Manager(), IModelObjectPtr()), {12}},
      {"angle cut", std::make_shared<CreateShapeAngleCutProcess>(host.Manager(), IModelObjectPtr()), {14}},
  };
  for (const Case& c : cases)
    for (const int command : {9, 10, 12, 13, 14})
      EXPECT_EQ(c.made->IsSameIdCommand(command), std::count(c.same.begin(), c.same.end(), command) == 1)
          << c.process << " asked for " << command;
}

// The joint cut's menu items tick the current stage only when asked for
// their tick, and keep the enabled state they are asked with.
TEST(JointCutCommand, MenuTicksTheStageOnlyWhenAsked) {
  CuttingHost host;
  auto process = std::make_shared<CreateJointCutProcess>(host.Manager(), IModelObjectPtr());
  process->RunProcess();
  const IZelkorDocument3DPtr document(host.document);
  for (const int stage : {cutting_ids::kJointMenuCut, cutting_ids::kJointMenuForming}) {
    ASSERT_TRUE(process->ContextMenuClick(stage));
    for (const int item : {cutting_ids::kJointMenuCut, cutting_ids::kJointMenuForming})
      for (const bool asked : {false, true}) {
        bool enable = false, checked = asked;
        EXPECT_TRUE(process->ContextMenuState(item, enable, checked, document));
        EXPECT_FALSE(enable);
        EXPECT_EQ(checked, asked && item == stage) << "item " << item << " in the stage of " << stage;
      }
  }
}

// Planes of the cut command: a re-picked plane goes; several rows removed
// at once all go, from the last up; every object gets the same planes.
TEST(CutCommand, PlanesAddRemoveAndDeleteTheCurrentOne) {
  CuttingHost host;
  const auto p1 = host.AddPlane(100), p2 = host.AddPlane(200), p3 = host.AddPlane(300);
  auto process = std::make_shared<CreateShapeCutProcess>(host.Manager(), IModelObjectPtr(), false);
  process->RunProcess();
  ASSERT_TRUE(host.user->PickObject(IModelObjectPtr(host.Body(0))).ok);
  ASSERT_TRUE(host.user->PickObject(IModelObjectPtr(host.Body(1))).ok);
  EXPECT_FALSE(host.EnterEnabled());  // no plane yet
  // A plane is no profile: while profiles are picked it is no pick.
  EXPECT_FALSE(host.user->PickObject(p1).ok);
  EXPECT_EQ(process->GetState(), sc_cutObjects);
  ASSERT_TRUE(host.user->PressControl(cutting_ids::kCutPlanes, 0).ok);
  for (const auto& plane : {p1, p2, p3}) ASSERT_TRUE(host.user->PickObject(plane).ok);
  EXPECT_EQ(process->GetState(), sc_planes);
  EXPECT_TRUE(host.EnterEnabled());
  ASSERT_TRUE(host.user->PickObject(p2).ok);  // again: taken out
  EXPECT_EQ(RefsOf(process->GetPlanes()), RefsOf({p1, p3}));
  ASSERT_TRUE(host.user->PickObject(p2).ok);
  // The delete button takes out the current plane (the one picked last),
  // then the first one, which is current after a plane went.
  ASSERT_TRUE(host.user->PressControl(cutting_ids::kCutPlanes, zkListItemDelete).ok);
  EXPECT_EQ(RefsOf(process->GetPlanes()), RefsOf({p1, p3}));
  ASSERT_TRUE(host.user->PressControl(cutting_ids::kCutPlanes, zkListItemDelete).ok);
  EXPECT_EQ(RefsOf(process->GetPlanes()), RefsOf({p3}));
  for (std::uint64_t i = 0; i < 2; ++i) {
    const IShapeOperationCutParamPtr params(process->GetEditor()->GetObjectParam(i));
    EXPECT_EQ(params->GetBorders(), std::vector<zkapi::ObjectRef>{p3->GetRef()});
    EXPECT_EQ(params->GetDirections(), std::vector<bool>{true});
  }
  // The other side for the current plane.
  ASSERT_TRUE(host.user->PressControl(cutting_ids::kCutDirection, cutting_ids::kCutReverse).ok);
  EXPECT_EQ(IShapeOperationCutParamPtr(process->GetEditor()->GetObjectParam(std::uint64_t{1}))->GetDirections(),
            std::vector<bool>{false});
}

// An operation whose operated object is gone from the part (its member
// deleted) acts on nothing: it is built, valid, with no error, and changes
// no body. One whose reference names a body its object does not have (a
// damaged reference), or no body at all, still fails.
TEST(OperationBuilders, OperatedObjectDeletedActsOnNothing) {
  CuttingHost host;
  const SmartPtr<zkhost::HostUserObject> kept = host.Objects()[0];
  const zkapi::ObjectRef deleted = RefOf(host.Body(1));
  ASSERT_TRUE(host.Part()->RemoveObject(IModelObjectPtr(host.Objects()[1])));
  zkapi::ObjectRef damaged = RefOf(host.Body(0));
  damaged.body = 7;
  const double volume = zkapi::GetBodySolid(host.Body(0))->CalculateMassProperties().volume;
  struct Case {
    const char* name;
    zkapi::ObjectRef operated;
    bool valid;
  };
  const Case cases[] = {{"deleted member", deleted, true}, {"damaged reference", damaged, false},
                        {"no member", zkapi::ObjectRef(), false}};
  for (const wchar_t* kind : {mardune::kShapeLengthKind, mardune::kShapeCutKind, mardune::kJointCutKind,
                              mardune::kShapeAngleCutKind, mardune::kGrooveKind, mardune::kChamferKind,
                              mardune::kRoundingKind}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(zkhost::ToUtf8(kind) + " " + c.name);
      const SmartPtr<zkapi::IUserObject3D> operation = host.Part()->CreateUserObject(kind, 0);
      IUserParametersPtr(operation)->SetParam(L"operated", std::vector<zkapi::ObjectRef>{c.operated});
      host.Part()->AddObject(operation);
      const SmartPtr<zkhost::HostUserObject> built(operation);
      EXPECT_EQ(built->IsValid(), c.valid);
      EXPECT_EQ(built->GetBuildError().empty(), c.valid);
      EXPECT_TRUE(kept->IsValid());
      EXPECT_NEAR(zkapi::GetBodySolid(host.Body(0))->CalculateMassProperties().volume, volume, 1.0e-6);
      ASSERT_TRUE(host.Part()->RemoveObject(IModelObjectPtr(operation)));
    }
  }
}

// An angle cut's neighbours are a set: a neighbour listed again and again
// (a hand-edited document listing it a thousand times) is read once, in the
// order first listed, so the cut is made against it once.
TEST(AngleCutRecord, NeighbourListedOftenIsReadOnce) {
  CuttingHost host;
  const SmartPtr<zkapi::IUserObject3D> cut = host.Part()->CreateUserObject(mardune::kShapeAngleCutKind, 0);
  const zkapi::ObjectRef first = RefOf(host.Body(0)), second = RefOf(host.Body(1));
  std::vector<zkapi::ObjectRef> listed(1000, second);
  listed.push_back(first);
  listed.push_back(second);
  IUserParametersPtr(cut)->SetParam(L"others", listed);
  const IShapeOperationAngleCutParamPtr params(cut->GetParameterObject());
  ASSERT_TRUE(params);
  EXPECT_EQ(params->GetOtherObjects(), (std::vector<zkapi::ObjectRef>{second, first}));
}

// The rows of the four sheets: a header, then the values (0 ends the list).
TEST(OperationSheets, RowsOfEachSheet) {
  CuttingHost host;
  const auto ids = [](OperationLibProperties& sheet) {
    std::vector<int> found;
    for (int i = 0; i < 10; ++i) {
      found.push_back(sheet.GetPropertyID(i));
      if (found.back() == 0) break;
    }
    return found;
  };
  ShapeOperationLengthLibProperties length(LIBRARYNAMEW(), GetFerrolanResModule(), host.document, false);
  JointCutLibProperties joint(LIBRARYNAMEW(), GetFerrolanResModule(), host.document, false);
  AngleCutLibProperties angle(LIBRARYNAMEW(), GetFerrolanResModule(), host.document, false);
  CuttingLibProperties cut(LIBRARYNAMEW(), GetFerrolanResModule(), host.document, false);
  EXPECT_EQ(ids(length), (std::vector<int>{3019, 3020, 3021, 0}));
  EXPECT_EQ(ids(joint), (std::vector<int>{3019, 3022, 0}));
  EXPECT_EQ(ids(angle), (std::vector<int>{3019, 3023, 0}));
  EXPECT_EQ(ids(cut), (std::vector<int>{3113, 3114, 0}));
}

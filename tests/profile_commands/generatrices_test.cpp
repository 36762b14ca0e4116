// The command along generatrices: one profile per picked edge, chains and
// the positioning links, the edge list, group selections, the profile count
// following the list, a closed loop of edges (which must not hang the
// command), and the empty list that can create nothing.
#include <algorithm>

#include "commands_support.h"

namespace commands_test {
namespace {

using Proc = MetalStructsByGenProc;

struct Generatrices : CommandsHost {
  Generatrices() { box = AddBox({0, 0, 0}, {1000, 500, 200}, L"Box"); }
  std::shared_ptr<Proc> Begin() {
    auto process = std::make_shared<Proc>(Manager(), ptMetalStructByGnx);
    process->RunProcess();
    return process;
  }
  IModelObjectPtr box;
};

IMetalStructObject3DParamPtr ProfileAt(const Proc& command, std::uint64_t index) {
  return IMetalStructObject3DParamPtr(command.GetEditor()->GetObjectParam(index));
}

TEST(Generatrices, OneProfilePerEdgeEachPositionedByTheOneBefore) {
  Generatrices host;
  auto command = host.Begin();
  EXPECT_EQ(host.Prompt(), Text(IDS_SET_GENERATRICES));
  EXPECT_FALSE(host.EnterEnabled());
  for (int i : {0, 1, 2}) ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, i)).ok);
  EXPECT_EQ(command->GetEdgesList().size(), 3u);
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 3u);
  EXPECT_TRUE(host.EnterEnabled());
  EXPECT_EQ(host.Prompt(), Text(30602));
  // The profiles take the edges chain by chain, and every profile after the
  // first is positioned by the one before it.
  std::vector<IModelObjectPtr> distributed;
  for (const auto& chain : command->GetChains())
    for (const auto& edge : chain->GetEdges()) distributed.push_back(edge);
  ASSERT_EQ(distributed.size(), 3u);
  for (std::uint64_t i = 0; i < 3; ++i) {
    auto params = ProfileAt(*command, i);
    ASSERT_EQ(params->GetPathObjects().size(), 1u);
    EXPECT_EQ(params->GetPathObjects()[0], distributed[i]->GetRef());
    EXPECT_EQ(params->GetBuildingType(), msb_Curve);
    EXPECT_EQ(params->HasPositionReference(), i > 0) << i;
    if (i > 0) {
      EXPECT_EQ(params->GetPositionReference().object, command->GetEditor()->GetObjectByIndex(i - 1)->GetRef().object);
    }
  }
  // The list names the edges in picking order.
  auto list = SmartPtr<zkapi::IPropertyList>(host.Control(gen_ids::kEdgeList));
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItem(2).text, Text(IDS_GNX_NAME) + L"3");

  ASSERT_TRUE(host.user->Enter().ok);
  ASSERT_EQ(host.Objects().size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_TRUE(host.Objects()[i]->IsValid());
    EXPECT_EQ(host.Objects()[i]->GetTypeNumber(), 998);
  }
  // The next run starts empty with one fresh profile.
  EXPECT_TRUE(command->GetEdgesList().empty());
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 1u);
  EXPECT_FALSE(host.EnterEnabled());
}

TEST(Generatrices, TheProfileCountFollowsTheListAndKeepsTheNames) {
  Generatrices host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->SetControl(creation_ids::kDisplayName, L"Rib").ok);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, i)).ok);
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 5u);
  for (int i = 2; i < 5; ++i) ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, i)).ok);
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 2u);
  for (int i = 2; i < 4; ++i) ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, i)).ok);
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 4u);
  std::wstring name;
  command->GetEditor()->GetDisplayBodyName(name);
  EXPECT_EQ(name, L"Rib");
  // Profile 0's values reach the others.
  ASSERT_TRUE(host.user->SetControl(creation_ids::kRotation, L"45").ok);
  for (int i : {0}) ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 6 + i)).ok);
  for (std::uint64_t i = 0; i < command->GetEditor()->GetObjectsCount(); ++i)
    EXPECT_DOUBLE_EQ(ProfileAt(*command, i)->GetRotateAngle(), 45) << i;
}

TEST(Generatrices, AGroupSelectionOnlyAdds) {
  Generatrices host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 0)).ok);
  // The box brings all twelve edges; the one picked stays picked.
  EXPECT_TRUE(command->ProcessingGroupObjects({IZelkorAPIObjectPtr(host.box)}, 0));
  EXPECT_EQ(command->GetEdgesList().size(), 12u);
  EXPECT_FALSE(command->ProcessingGroupObjects({IZelkorAPIObjectPtr(host.box)}, 0));
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 12u);
}

TEST(Generatrices, AClosedLoopOfEdgesIsDockedOnce) {
  Generatrices host;
  auto command = host.Begin();
  // The edges of one face form a closed loop; every face edge of the box
  // touches others at both ends.
  auto face = SmartPtr<zkapi::IFace>(host.Face(host.box, 0));
  std::vector<IZelkorAPIObjectPtr> loop;
  for (const auto& edge : face->GetEdges()) loop.emplace_back(edge);
  ASSERT_EQ(loop.size(), 4u);
  EXPECT_TRUE(command->ProcessingGroupObjects(loop, 0));
  std::size_t docked = 0;
  for (const auto& chain : command->GetChains()) docked += chain->GetEdges().size();
  EXPECT_EQ(docked, 4u);
  EXPECT_EQ(command->GetChains().size(), 1u);
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 4u);
}

TEST(Generatrices, WithNoEdgeNothingCanBeCreated) {
  Generatrices host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 0)).ok);
  ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 1)).ok);
  ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 0)).ok);
  ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 1)).ok);
  EXPECT_TRUE(command->GetEdgesList().empty());
  EXPECT_EQ(command->GetEditor()->GetObjectsCount(), 1u);
  EXPECT_TRUE(ProfileAt(*command, 0)->GetPathObjects().empty());
  EXPECT_FALSE(host.EnterEnabled());
  EXPECT_FALSE(host.user->Enter().ok);
  EXPECT_EQ(host.Objects().size(), 1u);
}

TEST(Generatrices, TheListsButtonRemovesTheSelectedEdge) {
  Generatrices host;
  auto command = host.Begin();
  for (int i : {0, 1, 2}) ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, i)).ok);
  auto second = command->GetEdgesList()[1];
  ASSERT_TRUE(host.user->SetControl(gen_ids::kEdgeList, Text(IDS_GNX_NAME) + L"2").ok);
  ASSERT_TRUE(host.user->PressControl(gen_ids::kEdgeList, 2).ok);
  ASSERT_EQ(command->GetEdgesList().size(), 2u);
  EXPECT_TRUE(std::none_of(command->GetEdgesList().begin(), command->GetEdgesList().end(),
                           [&](const IModelObjectPtr& e) { return e.get() == second.get(); }));
  EXPECT_EQ(SmartPtr<zkapi::IPropertyList>(host.Control(gen_ids::kEdgeList))->GetItem(1).text,
            Text(IDS_GNX_NAME) + L"2");
}

TEST(Generatrices, SelectionModeFollowsTheState) {
  Generatrices host;
  auto command = host.Begin();
  auto process = IProcess3DPtr(host.user->Running());
  EXPECT_EQ(process->GetSelectionMode(), 2);
  ASSERT_TRUE(host.user->PressControl(creation_ids::kPositioning, 0).ok);
  EXPECT_EQ(command->GetProcessState(), mgs_posMetalStruct);
  EXPECT_EQ(process->GetSelectionMode(), 0);
  ASSERT_TRUE(host.user->PressControl(gen_ids::kEdgeList, 0).ok);
  EXPECT_EQ(command->GetProcessState(), mgs_edge);
  EXPECT_EQ(process->GetSelectionMode(), 2);
}

}  // namespace
}  // namespace commands_test

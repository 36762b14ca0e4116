// The command along curves: edges toggled onto and off the chain with the
// stored path always equal to it, curve objects taken whole, refusals, the
// path edit's texts and buttons, the Enter rule, a click on a butt point, and
// the re-edit that loads the stored path.
#include "commands_support.h"

namespace commands_test {
namespace {

using Proc = MetalStructByCurveProcess;

struct Curves : CommandsHost {
  // The base class has opened the part document by now, and the box must be in it before a command
  // starts picking edges.
  Curves() { box = AddBox({0, 0, 0}, {1000, 500, 200}, L"Box"); }
  std::shared_ptr<Proc> Begin(IModelObjectPtr edited = {}) { return Start<Proc>(ptMetalStructByCurve, edited); }
  // Two edges of the box that share an end.
  std::pair<IModelObjectPtr, IModelObjectPtr> JoinedEdges() {
    // A box has 12 edges, and each pair is tried once. Only a pair where limit point 2 of the
    // first meets limit point 1 of the second counts, so picking them in the returned order
    // continues the chain at its end.
    for (int i = 0; i < 12; ++i)
      for (int j = i + 1; j < 12; ++j) {
        auto a = ZelkorAppl::GetCurve3DFromObj(Edge(box, i), false), b = ZelkorAppl::GetCurve3DFromObj(Edge(box, j), false);
        if (a->GetLimitPoint(2).IsSame(b->GetLimitPoint(1), 1e-6)) return {Edge(box, i), Edge(box, j)};
      }
    // A pair of null pointers, which the caller has to check before picking.
    return {};
  }
  IModelObjectPtr box;
};

// Gives the edge ids in path order, so that a comparison covers which edges are stored and not
// only how many.
std::vector<std::uint32_t> StoredPath(const IMetalStructObject3DParamPtr& params) {
  std::vector<std::uint32_t> ids;
  for (const auto& ref : params->GetPathObjects()) ids.push_back(static_cast<std::uint32_t>(ref.edge));
  return ids;
}

TEST(Curves, EdgesToggleAndTheStoredPathFollowsTheChain) {
  Curves host;
  auto command = host.Begin();
  EXPECT_EQ(command->GetProcessState(), mcs_edge);
  EXPECT_EQ(host.Prompt(), Text(IDP_PROC_CREATE_METAL_HINT));
  EXPECT_EQ(host.ControlText(curve_ids::kPathEdit), L"");
  EXPECT_TRUE(host.IsPickField(curve_ids::kPathEdit));
  EXPECT_FALSE(host.EnterEnabled());

  const auto [first, second] = host.JoinedEdges();
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(host.user->PickObject(first).ok);
  ASSERT_TRUE(host.user->PickObject(second).ok);
  // Fetched once and read again after the edge is taken off, so it has to be the command's live
  // parameters and not a copy.
  auto params = Profile0(*command);
  EXPECT_EQ(command->m_paths.size(), 2u);
  EXPECT_EQ(params->GetPathObjects().size(), 2u);
  EXPECT_EQ(params->GetPathPieces().size(), 2u);
  EXPECT_EQ(host.ControlText(curve_ids::kPathEdit), Text(IDS_EDGES_STR) + L"2");
  EXPECT_EQ(host.Prompt(), Text(30602));
  EXPECT_TRUE(host.EnterEnabled());

  // Picked again, the last edge comes off; the path follows.
  ASSERT_TRUE(host.user->PickObject(second).ok);
  EXPECT_EQ(command->m_paths.size(), 1u);
  // The edge that stays must be the first one; a count alone would not show that the wrong edge
  // was removed.
  EXPECT_EQ(StoredPath(params), std::vector<std::uint32_t>{static_cast<std::uint32_t>(first->GetRef().edge)});
  EXPECT_EQ(host.ControlText(curve_ids::kPathEdit), Text(IDS_EDGES_STR) + L"1");
}

TEST(Curves, ACurveObjectJoinsWholeAndAPointIsRefused) {
  Curves host;
  auto polyline = host.AddCurve(zkapi::ConstructionCurve::Polyline, {{5000, 0, 0}, {5000, 0, 1000}, {5500, 0, 1000}}, L"PL");
  auto point = host.AddPoint({1, 1, 1}, L"P");
  auto command = host.Begin();
  // Starts as true so that the refusal has to come from the hover itself; the call's ok only tells
  // that the action was carried out.
  bool accepted = true;
  ASSERT_TRUE(host.user->HoverObject(point, accepted).ok);
  EXPECT_FALSE(accepted);
  ASSERT_TRUE(host.user->PickObject(polyline).ok);
  auto params = Profile0(*command);
  EXPECT_EQ(params->GetPathPieces().size(), 2u);
  // One picked object gives two pieces, 1000 along z and 500 along x, together 1500.
  EXPECT_NEAR(params->GetLength(), 1500, 1e-6);
  // An edge far from the polyline's ends does not join.
  ASSERT_TRUE(host.user->HoverObject(host.Edge(host.box, 0), accepted).ok);
  EXPECT_FALSE(accepted);
}

TEST(Curves, PathEditButtons) {
  struct Case {
    int button;
    bool emptied;
    bool answer;
  };
  for (const Case& c : {Case{2, true, false}, Case{0, false, true}}) {
    Curves host;
    auto command = host.Begin();
    ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 0)).ok);
    // Moves the command out of the edge state first; otherwise the return to mcs_edge checked
    // below would prove nothing.
    ASSERT_TRUE(host.user->PressControl(creation_ids::kPositioning, 0).ok);
    EXPECT_EQ(command->GetProcessState(), mcs_pos);
    // Called on the command directly because the test needs its return value: button 2 empties the
    // path and answers false, button 0 keeps it and answers true.
    EXPECT_EQ(command->OnControlCommand(IPropertyControlPtr(host.Control(curve_ids::kPathEdit)), c.button), c.answer);
    EXPECT_EQ(command->GetProcessState(), mcs_edge);
    EXPECT_EQ(command->m_paths.empty(), c.emptied);
    EXPECT_EQ(Profile0(*command)->GetPathObjects().empty(), c.emptied);
  }
}

TEST(Curves, AClickOnAButtPointSetsThePositionPoint) {
  Curves host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 0)).ok);
  auto params = Profile0(*command);
  MbCartPoint3D corner;
  // The point is asked from the profile, so the click lands exactly on it whatever the section's
  // size.
  ASSERT_TRUE(params->GetSpecificPointsParam()->GetSpecificPoint(crp_buttBegin, sp_Third, corner));
  ASSERT_TRUE(host.user->PickPoint(corner).ok);
  EXPECT_EQ(params->GetSpecificPointsParam()->GetPositioningPoint(), sp_Third);
  // Empty space elsewhere changes nothing.
  ASSERT_TRUE(host.user->PickPoint({5000, 5000, 5000}).ok);
  EXPECT_EQ(params->GetSpecificPointsParam()->GetPositioningPoint(), sp_Third);
}

TEST(Curves, AReEditLoadsTheStoredPath) {
  Curves host;
  {
    auto command = host.Begin();
    ASSERT_TRUE(host.user->PickObject(host.Edge(host.box, 0)).ok);
    ASSERT_TRUE(host.user->Enter().ok);
    // The next profile starts with an empty path.
    EXPECT_TRUE(command->m_paths.empty());
    EXPECT_TRUE(Profile0(*command)->GetPathObjects().empty());
    // Enter in creation leaves the command running for the next profile, so it has to be ended
    // before the re-edit starts.
    ASSERT_TRUE(host.user->Esc().ok);
  }
  // The box was added first, so the new profile is the last object; the type number below confirms
  // it.
  auto profile = host.Objects().back();
  EXPECT_EQ(profile->GetTypeNumber(), 998);
  auto command = host.Begin(IModelObjectPtr(profile));
  // Nothing has been picked in this command, so the one edge can only come from the stored
  // profile.
  EXPECT_EQ(command->m_paths.size(), 1u);
  EXPECT_EQ(host.ControlText(curve_ids::kPathEdit), Text(IDS_EDGES_STR) + L"1");
  EXPECT_TRUE(host.EnterEnabled());
  ASSERT_TRUE(host.user->Enter().ok);
  // Unlike creation, a re-edit ends with Enter.
  EXPECT_FALSE(host.user->Running());
  EXPECT_TRUE(profile->IsValid());
}

}  // namespace
}  // namespace commands_test

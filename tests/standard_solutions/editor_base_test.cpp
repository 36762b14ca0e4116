// The editor base: knot objects, base-object records with their roles and
// hints, acceptance of picks, and the knot placement of profiles of the model.
#include <gtest/gtest.h>

#include "std_support.h"

namespace {

class EditorBase : public std_test::Fixture {};

}  // namespace

TEST_F(EditorBase, StartsFromTheConfiguration) {
  auto editor = MakeEditor();
  EXPECT_EQ(editor->GetSolutionType(), sst_pillar_base);
  EXPECT_EQ(editor->GetParam().m_sectionSpcNum, 20u);
  EXPECT_EQ(editor->GetParam().m_SolutionLibName.GetFileName(), L"StandartSolutions.zla");
  EXPECT_TRUE(editor->GetParam().m_createSpcObj);
  MbPlacement3D place(MbCartPoint3D(1, 1, 1));
  editor->GetKnotPlace(place);
  EXPECT_TRUE(place.IsSame(MbPlacement3D()));
}

TEST_F(EditorBase, TreeObjects) {
  auto editor = MakeEditor();
  const IModelObjectPtr a(Plate()), b(Plate());
  editor->AddTreeObj(4, a);
  editor->AddTreeObj(4, b);  // the index is taken: the first stays
  editor->AddTreeObj(-1, b);
  editor->AddTreeObj(-1, b);
  std::map<std::int32_t, IModelObjectPtr> tree;
  editor->GetTreeKnotObjects(tree);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_TRUE(zkapi::SameObject(tree[4], a));
  editor->RemoveTreeObj(-1, b);
  EXPECT_EQ(editor->GetOtherObjects().size(), 1u);  // only the first of the two
  editor->RemoveTreeObj(4, IModelObjectPtr());
  editor->GetTreeKnotObjects(tree);
  EXPECT_TRUE(tree.empty());
  EXPECT_TRUE(editor->IsThreadCreatedOperation(a));
  EXPECT_FALSE(editor->IsGoodOperation(a));
}

TEST_F(EditorBase, DefaultRecordsAndHints) {
  auto editor = MakeEditor();
  const std::pair<StandartSolutionType, std::vector<StandartSolutionBaseObjectType>> defaults[] = {
      {sst_pillar_base, {ssbt_pillar}},         {sst_pillar_beam_join, {ssbt_pillar, ssbt_beam}},
      {sst_pillar_beam_supp, {ssbt_pillar}},    {sst_main_beam_join, {ssbt_mainBeam}},
      {sst_beam_beam_join, {}},                 {sst_links, {ssbt_baseObj, ssbt_link}}};
  for (const auto& [type, roles] : defaults) {
    SCOPED_TRACE(type);
    editor->RewriteDefaultBaseObjParams(type);
    std::vector<StandartSolutionBaseObject> records;
    editor->GetBaseObjects(records, ssbt_unknown);
    ASSERT_EQ(records.size(), roles.size());
    for (std::size_t i = 0; i < roles.size(); ++i) {
      EXPECT_EQ(records[i].objTyp, roles[i]);
      EXPECT_EQ(records[i].userHint, editor->GetDefaultUserHint(roles[i]));
      EXPECT_FALSE(records[i].userHint.empty());
    }
  }
  // Links with the base object there already: only the link is added.
  editor->SetSolutionType(sst_links);
  editor->m_baseObjects = {{IBodyPtr(), ssbt_baseObj, L"mine", 0}};
  editor->AddDefaultBaseObjParams();
  ASSERT_EQ(editor->m_baseObjects.size(), 2u);
  EXPECT_EQ(editor->m_baseObjects[0].userHint, L"mine");
  EXPECT_EQ(editor->m_baseObjects[1].objTyp, ssbt_link);

  editor->SetUserHint(ssbt_link, 0, L"");
  EXPECT_EQ(editor->GetUserHint(ssbt_link, 0), editor->GetDefaultUserHint(ssbt_link));
  EXPECT_EQ(editor->GetUserHint(ssbt_pillar, 0), editor->GetDefaultUserHint(ssbt_pillar));
  EXPECT_EQ(editor->GetUserHint(ssbt_unknown, 0), L"");
  EXPECT_EQ(editor->GetBaseObjectIndex(ssbt_pillar, 0), std_test::Editor::kNoIndex);
  EXPECT_EQ(editor->GetBaseObjectIndex(ssbt_link, 0), 1u);
}

TEST_F(EditorBase, AcceptsProfilesAsMembersAndPlatesAsLinkBases) {
  auto editor = MakeEditor();
  const IBodyPtr profile = BodyOf(Profile(MbCartPoint3D(0, 0, 0), MbCartPoint3D(0, 0, 1000)));
  const IBodyPtr plate = BodyOf(Plate());
  EXPECT_TRUE(editor->IsGoodBaseObject(profile, ssbt_pillar));
  EXPECT_TRUE(editor->IsGoodBaseObject(profile, ssbt_link));
  EXPECT_FALSE(editor->IsGoodBaseObject(profile, ssbt_baseObj));
  EXPECT_FALSE(editor->IsGoodBaseObject(plate, ssbt_beam));
  EXPECT_TRUE(editor->IsGoodBaseObject(plate, ssbt_baseObj));
  EXPECT_FALSE(editor->IsGoodBaseObject(IBodyPtr(), ssbt_pillar));
}

// A column and a beam of the model: the knot sits where the beam's axis meets
// the column's, Z up the column, X along the beam.
TEST_F(EditorBase, KnotPlacementOfModelMembers) {
  auto editor = MakeEditor();
  editor->SetSolutionType(sst_pillar_beam_join);
  editor->RewriteDefaultBaseObjParams(sst_pillar_beam_join);
  EXPECT_FALSE(editor->CalcKnotPlace());  // no bodies yet

  const IBodyPtr column = BodyOf(Profile(MbCartPoint3D(1000, 2000, 0), MbCartPoint3D(1000, 2000, 4000)));
  const IBodyPtr beam = BodyOf(Profile(MbCartPoint3D(1000, 2150, 3000), MbCartPoint3D(1000, 8000, 3000)));
  ASSERT_TRUE(editor->SetBaseObjectBody(ssbt_pillar, 0, column));
  ASSERT_TRUE(editor->SetBaseObjectBody(ssbt_beam, 0, beam));
  ASSERT_TRUE(editor->CalcKnotPlace());
  MbPlacement3D place;
  editor->GetKnotPlace(place);
  EXPECT_TRUE(place.IsSame(MbPlacement3D(MbCartPoint3D(1000, 2000, 3000), MbVector3D(0, 0, 1), MbVector3D(0, 1, 0)), 1e-9));

  // The pillar base at the column's foot, turned by the state.
  editor->SetSolutionType(sst_pillar_base);
  editor->SetRotationState(rs_state1);
  EXPECT_EQ(editor->GetParam().m_rotationState, 1u);
  editor->GetKnotPlace(place);
  EXPECT_NEAR(place.GetOrigin().z, 0.0, 1e-9);
  EXPECT_NEAR(place.GetAxisZ().z, 1.0, 1e-9);
  editor->SetRotationState(rs_state4);
  editor->GetKnotPlace(place);
  EXPECT_NEAR(place.GetOrigin().z, 4000.0, 1e-9);
  EXPECT_NEAR(place.GetAxisZ().z, -1.0, 1e-9);
}

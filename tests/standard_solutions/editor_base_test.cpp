// The editor base: knot objects, base-object records with their roles and
// hints, acceptance of picks, and the knot placement of profiles of the model.
#include <gtest/gtest.h>

#include "mardune/ObjectProperties.h"
#include "std_support.h"
#include "zkapi/construction.h"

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

namespace {

using P = MbCartPoint3D;

class EditorMembers : public std_test::Fixture {
protected:
  IUserObject3DPtr Named(IUserObject3DPtr object, const std::wstring& name) {
    object->SetName(name);
    return object;
  }
  IUserObject3DPtr Column(const std::wstring& name, double x) {
    return Named(Profile(P(x, 0, 0), P(x, 0, 3000)), name);
  }
  std::vector<StandartSolutionBaseObject> Records(std_test::Editor& editor, StandartSolutionBaseObjectType role) {
    std::vector<StandartSolutionBaseObject> records;
    editor.GetBaseObjects(records, role);
    return records;
  }
};

}  // namespace

// Knot objects go by their display name: every tree object of the name with
// the operations built on it; else the first loose one; letter case counts.
TEST_F(EditorMembers, KnotObjectsRemovedByNameWithTheirOperations) {
  const IUserObject3DPtr a = Named(Plate(), L"Joint plate"), b = Named(Plate(), L"Joint plate");
  const IModelObjectPtr hole = Drill(a, P(0, 0, 0));
  const IUserObject3DPtr other = Named(Plate(), L"Other");
  const IPartPtr part = document->GetTopPart();
  const IModelObjectPtr loose1(Named(zkapi::CreatePointObject(*part, P(1, 2, 3)), L"Loose"));
  const IModelObjectPtr loose2(Named(zkapi::CreatePointObject(*part, P(4, 5, 6)), L"Loose"));
  struct Case {
    const wchar_t* name;
    std::size_t tree, loose;  // what stays
  } const cases[] = {
      {L"joint plate", 4, 2},  // another letter case: nothing
      {L"Joint plate", 1, 2},  // both plates and the hole group of the first
      {L"Loose", 4, 1},        // the first of the two loose ones
      {L"None", 4, 2},
  };
  for (const Case& c : cases) {
    auto editor = MakeEditor();
    for (const IModelObjectPtr& object : {IModelObjectPtr(a), IModelObjectPtr(b), hole, IModelObjectPtr(other)})
      editor->AddTreeObj(editor->GetObjTreeIndex(object), object);
    editor->AddTreeObj(-1, loose1);
    editor->AddTreeObj(-1, loose2);
    editor->RemoveTreeKnotObjectWithSubObjects(c.name);
    std::map<std::int32_t, IModelObjectPtr> tree;
    editor->GetTreeKnotObjects(tree);
    EXPECT_EQ(tree.size(), c.tree) << c.name;
    ASSERT_EQ(editor->GetOtherObjects().size(), c.loose) << c.name;
    if (c.loose == 1) {
      EXPECT_TRUE(zkapi::SameObject(editor->GetOtherObjects()[0], loose2));
    }
  }
  std::vector<IModelObjectPtr> operations;
  MakeEditor()->GetObjOperations(IModelObjectPtr(a), operations);
  ASSERT_EQ(operations.size(), 1u);
  EXPECT_TRUE(zkapi::SameObject(operations[0], hole));
  EXPECT_EQ(MakeEditor()->GetObjTreeIndex(loose1), -1);
}

// A base member taken out by its body's name: a list role loses the record
// and counts its members again, a single role keeps it without a body.
TEST_F(EditorMembers, BaseObjectsRemovedByNameByTheirRole) {
  const IBodyPtr b1 = BodyOf(Column(L"B1", 0)), b2 = BodyOf(Column(L"B2", 1000)), b3 = BodyOf(Column(L"B3", 2000));
  struct Case {
    StandartSolutionType type;
    StandartSolutionBaseObjectType role;
    std::size_t left;                  // records of the role afterwards
    std::vector<const wchar_t*> names;  // of their bodies, by index
  } const cases[] = {
      {sst_main_beam_join, ssbt_secondaryBeam, 2, {L"B1 body 1", L"B3 body 1"}},
      {sst_pillar_beam_supp, ssbt_beam, 2, {L"B1 body 1", L"B3 body 1"}},
      {sst_beam_beam_join, ssbt_beam, 2, {L"B1 body 1", L"B3 body 1"}},
      {sst_pillar_base, ssbt_pillar, 1, {L""}},
      {sst_pillar_beam_join, ssbt_beam, 1, {L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto editor = MakeEditor();
    editor->SetSolutionType(c.type);
    editor->RewriteDefaultBaseObjParams(c.type);
    if (editor->IsListRole(c.role))
      for (const IBodyPtr& body : {b1, b2, b3}) editor->AppendBaseObject(c.role, body);
    else
      editor->SetBaseObjectBody(c.role, 0, b2);
    editor->RemoveBaseObjectWithSubObjects(L"b2 BODY 1", c.role);  // letter case aside
    const auto records = Records(*editor, c.role);
    ASSERT_EQ(records.size(), c.left);
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].sameIndex, i);
      EXPECT_EQ(records[i].body ? records[i].body->GetName() : L"", c.names[i]);
    }
  }
}

// The base member's own operations belong to the knot and leave with it.
TEST_F(EditorMembers, ABaseMemberTakesItsOperationsOutOfTheKnot) {
  const IUserObject3DPtr plate = Named(Plate(), L"Gusset");
  const IModelObjectPtr hole = Drill(plate, P(0, 0, 0));
  auto editor = MakeEditor();
  editor->SetSolutionType(sst_links);
  editor->RewriteDefaultBaseObjParams(sst_links);
  editor->SetBaseObjectBody(ssbt_baseObj, 0, BodyOf(plate));
  editor->SetTreeBaseObjects({{editor->GetObjTreeIndex(IModelObjectPtr(plate)), IModelObjectPtr(plate)}});
  editor->AddTreeObj(editor->GetObjTreeIndex(hole), hole);
  editor->RemoveBaseObjectWithSubObjects(BodyOf(plate)->GetName(), ssbt_baseObj);
  std::map<std::int32_t, IModelObjectPtr> tree;
  editor->GetTreeKnotObjects(tree);
  EXPECT_TRUE(tree.empty());
  EXPECT_FALSE(editor->GetBaseObjectBody(ssbt_baseObj, 0));
  EXPECT_NE(editor->GetBaseObjectIndex(ssbt_baseObj, 0), std_test::Editor::kNoIndex);
}

TEST_F(EditorMembers, NamesOfARole) {
  auto editor = MakeEditor();
  const IBodyPtr b1 = BodyOf(Column(L"B1", 0)), b2 = BodyOf(Column(L"B2", 1000));
  editor->m_baseObjects = {{b1, ssbt_mainBeam, L"", 0}, {b2, ssbt_mainBeam, L"", 1}, {b1, ssbt_beam, L"", 0},
                           {IBodyPtr(), ssbt_beam, L"", 1}, {b2, ssbt_beam, L"", 2}};
  using Names = std::vector<std::wstring>;
  EXPECT_EQ(editor->GetBaseObjectsNames(ssbt_mainBeam), Names{L"B1 body 1"});
  EXPECT_EQ(editor->GetBaseObjectsNames(ssbt_beam), (Names{L"B1 body 1", L"B2 body 1"}));
  EXPECT_TRUE(editor->GetBaseObjectsNames(ssbt_unknown).empty());
  EXPECT_TRUE(editor->GetBaseObjectsNames(ssbt_link).empty());
  editor->RemoveBodyFromBaseObject(L"b2 body 1");
  EXPECT_FALSE(editor->m_baseObjects[1].body);
  EXPECT_TRUE(editor->m_baseObjects[4].body);
}

// The plug-in's members, plates and fastenings by kind; of the host's own
// objects the points, planes, sketches and curves by host type.
TEST_F(EditorMembers, KnotObjectsAcceptedByKindAndHostType) {
  const IPartPtr part = document->GetTopPart();
  const auto add = [&](IUserObject3DPtr object) {
    part->AddObject(object);
    return IModelObjectPtr(object);
  };
  zkapi::SketchSegment circle;
  circle.kind = zkapi::SketchSegment::Circle;
  circle.radius = 10;
  const IUserObject3DPtr plate = Plate();
  const std::pair<IModelObjectPtr, bool> cases[] = {
      {IModelObjectPtr(Profile(P(0, 0, 0), P(0, 0, 1000))), true},
      {IModelObjectPtr(plate), true},
      {IModelObjectPtr(BodyOf(plate)), true},  // a body stands for its object
      {Drill(plate, P(0, 0, 0)), false},       // an operation comes with its member
      {add(zkapi::CreatePointObject(*part, P(1, 1, 1))), true},
      {add(zkapi::CreatePlaneObject(*part, P(), MbVector3D(0, 0, 1))), true},
      {add(zkapi::CreateCurveObject(*part, zkapi::ConstructionCurve::Line, {P(), P(1, 0, 0)})), true},
      {add(zkapi::CreateSketchObject(*part, MbPlacement3D(), {circle})), true},
      {add(zkapi::CreateBoxObject(*part, P(), MbVector3D(1, 1, 1))), false},
      {IModelObjectPtr(), false},
  };
  auto editor = MakeEditor();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(editor->IsGoodKnotObject(cases[i].first), cases[i].second) << "case " << i;
}

// The base-object mark is the bool true of its property, nothing else.
TEST_F(EditorMembers, BaseObjectMark) {
  auto editor = MakeEditor();
  const std::pair<zkapi::PropertyValue, bool> cases[] = {
      {zkapi::PropertyValue(true), true},
      {zkapi::PropertyValue(false), false},
      {zkapi::PropertyValue(std::int32_t{1}), false},
      {zkapi::PropertyValue(std::wstring(L"true")), false},
  };
  for (const auto& [value, marked] : cases) {
    const IBodyPtr body = BodyOf(Plate());
    ZelkorAppl::SetPropertyValue(body, value, true, static_cast<std::int64_t>(kBaseObjectMarkProperty),
                                 L"Ferrolan.vqz", nullptr, Manager()->GetResModule());
    EXPECT_EQ(editor->IsBaseObject(body), marked);
  }
  EXPECT_FALSE(editor->IsBaseObject(BodyOf(Plate())));
  EXPECT_FALSE(editor->IsBaseObject(IBodyPtr()));
}

// This host's parts have their three axes as default objects; no default
// planes and no origin object.
TEST_F(EditorMembers, DefaultObjectNames) {
  auto editor = MakeEditor();
  const IPartPtr part = document->GetTopPart();
  std::map<std::uint32_t, std::uint32_t> names;
  editor->FillDefaultObjectNames(part, names, true, false, true);
  EXPECT_TRUE(names.empty());
  const std::uint32_t x = GetDefaultObjectMainName(part, o3d_axisOX);
  ASSERT_NE(x, kNoMainName);
  names[x] = 999;  // a key there stays
  editor->FillDefaultObjectNames(part, names, true, true, true);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[x], 999u);
  EXPECT_EQ(names[GetDefaultObjectMainName(part, o3d_axisOY)], static_cast<std::uint32_t>(o3d_axisOY));
  EXPECT_EQ(names[GetDefaultObjectMainName(part, o3d_axisOZ)], static_cast<std::uint32_t>(o3d_axisOZ));
  EXPECT_EQ(GetDefaultObjectMainName(part, o3d_planeXOY), kNoMainName);
  EXPECT_EQ(GetDefaultObjectMainName(IPartPtr(), o3d_axisOX), kNoMainName);
}

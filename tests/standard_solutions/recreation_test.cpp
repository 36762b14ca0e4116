// Re-creation: the objects of a column-to-beam joint saved into a knot part
// and made again at another column, turned a quarter turn, come out as the
// same solids moved by the transform between the two knots.
#include <gtest/gtest.h>

#include <map>

#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ProfileBuilder.h"
#include "std_support.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"
#include "zkapi/macro.h"
#include "standard_solutions/LtCopyUtils.h"

namespace {

using P = MbCartPoint3D;

using std_test::BoxOf;
using std_test::VolumeOf;

// The first specific point of a profile's section at its beginning.
P SectionCorner(const IModelObjectPtr& profile) {
  const IUserParametersPtr record(profile);
  const auto geometry = mardune::GeometryOfRecord(*record);
  return geometry ? geometry->SpecificPoint(crp_buttBegin, sp_Fisrt) : P();
}

// The box of a box's corners carried by a matrix.
MbCube Carried(const MbCube& box, const MbMatrix3D& m) {
  MbCube out;
  for (double x : {box.pmin.x, box.pmax.x})
    for (double y : {box.pmin.y, box.pmax.y})
      for (double z : {box.pmin.z, box.pmax.z}) {
        P p(x, y, z);
        p.Transform(m);
        out.Include(p);
      }
  return out;
}

void ExpectSameBox(const MbCube& a, const MbCube& b) {
  ASSERT_FALSE(a.IsEmpty());
  ASSERT_FALSE(b.IsEmpty());
  for (auto [x, y] : {std::pair{a.pmin, b.pmin}, {a.pmax, b.pmax}}) {
    EXPECT_NEAR(x.x, y.x, 1e-6);
    EXPECT_NEAR(x.y, y.y, 1e-6);
    EXPECT_NEAR(x.z, y.z, 1e-6);
  }
}

class Recreation : public std_test::Fixture {
protected:
  // An editor of a column-to-beam joint with its two members set.
  std::unique_ptr<std_test::Editor> Joint(const IUserObject3DPtr& column, const IUserObject3DPtr& beam, bool save) {
    auto editor = MakeEditor();
    editor->save = save;
    editor->SetSolutionType(sst_pillar_beam_join);
    editor->RewriteDefaultBaseObjParams(sst_pillar_beam_join);
    editor->SetBaseObjectBody(ssbt_pillar, 0, BodyOf(column));
    editor->SetBaseObjectBody(ssbt_beam, 0, BodyOf(beam));
    EXPECT_TRUE(editor->CalcKnotPlace());
    return editor;
  }
};

}  // namespace

TEST_F(Recreation, KnotObjectsMadeAtAnotherColumnAreTheSameSolidsMoved) {
  // The joint as modelled: a column, a beam along X, a stub profile on the
  // column (a vertical angle whose section must turn with the knot) and a plate.
  const auto column = Profile(P(0, 0, 0), P(0, 0, 3000));
  const auto beam = Profile(P(100, 0, 2500), P(3000, 0, 2500));
  const IModelObjectPtr stub(Profile(P(300, 200, 2000), P(300, 200, 2400)));
  const IModelObjectPtr plate(Plate());

  // Saved: into knot coordinates, in a part of a new document.
  auto saver = Joint(column, beam, true);
  saver->AddTreeObj(1, stub);
  saver->AddTreeObj(2, plate);
  std::vector<SSolCreationParam> records;
  saver->FillKnotObjectsParam(records);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].mainID, stub->GetRef().object);
  EXPECT_EQ(records[1].objId, PLATESTRUCT_GUID);

  auto knotDocument = app->NewDocument(zkDocumentPart);
  const IPartPtr knotPart = zkapi::SmartPtr<zkapi::IZelkorDocument3D>(knotDocument)->GetTopPart();
  CopyReferenceList refs;
  ThreadList threads;
  std::vector<IModelObjectPtr> saved;
  for (auto& record : records) saved.push_back(saver->MakeObject(knotPart, record, refs, threads, {}, false, false, true));
  ASSERT_TRUE(saved[0] && saved[1]);
  ASSERT_EQ(refs.size(), 2u);

  // Applied: at another column, with its beam along Y.
  const auto column2 = Profile(P(5000, 4000, 0), P(5000, 4000, 3000));
  const auto beam2 = Profile(P(5000, 4100, 2500), P(5000, 8000, 2500));
  auto applier = Joint(column2, beam2, false);
  std::vector<SSolCreationParam> fromKnot;
  for (const auto& object : saved) {
    SSolCreationParam record;
    applier->FillKnotObjectParam(object, record);
    fromKnot.push_back(record);
  }
  CopyReferenceList applyRefs;
  ThreadList applyThreads;
  std::vector<IModelObjectPtr> made;
  for (auto& record : fromKnot)
    made.push_back(
        applier->MakeObject(IPartPtr(document->GetTopPart()), record, applyRefs, applyThreads, {}, true, false, true));
  ASSERT_TRUE(made[0] && made[1]);

  MbPlacement3D knot1, knot2;
  saver->GetKnotPlace(knot1);
  applier->GetKnotPlace(knot2);
  MbMatrix3D total;
  total.Init(knot1.GetMatrixInto(), knot2.GetMatrixFrom());
  const IModelObjectPtr sources[] = {stub, plate};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(VolumeOf(made[i]), VolumeOf(sources[i]), 1e-6 * VolumeOf(sources[i]));
    ExpectSameBox(BoxOf(made[i]), Carried(BoxOf(sources[i]), total));
  }
  // The stub's section turned with the knot: a corner of its section lies
  // where the transform puts the original's.
  P corner = SectionCorner(stub);
  corner.Transform(total);
  const P madeCorner = SectionCorner(made[0]);
  EXPECT_NEAR(madeCorner.x, corner.x, 1e-6);
  EXPECT_NEAR(madeCorner.y, corner.y, 1e-6);
  EXPECT_NEAR(madeCorner.z, corner.z, 1e-6);
  std::vector<IModelObjectPtr> created;
  applier->GetCreatedObjects(created);
  EXPECT_EQ(created.size(), 2u);
}

TEST_F(Recreation, NothingToMakeLeavesNoTrace) {
  auto editor = MakeEditor();
  SSolCreationParam empty;
  CopyReferenceList refs;
  ThreadList threads;
  EXPECT_FALSE(editor->MakeObject(IPartPtr(document->GetTopPart()), empty, refs, threads, {}, false, false, true));
  std::vector<IModelObjectPtr> created;
  editor->GetCreatedObjects(created);
  EXPECT_TRUE(created.empty());  // no empty entry for an object not made
  EXPECT_TRUE(refs.empty());
  EXPECT_TRUE(threads.empty());
}

TEST_F(Recreation, BaseObjectRecordsCarryTheirRoleProperties) {
  const auto column = Profile(P(0, 0, 0), P(0, 0, 3000));
  const auto beam = Profile(P(100, 0, 2500), P(3000, 0, 2500));
  auto editor = Joint(column, beam, true);
  editor->SetUserHint(ssbt_beam, 0, L"Main beam");
  editor->SetTreeBaseObjects({{1, IModelObjectPtr(column)}, {2, IModelObjectPtr(beam)}});
  std::vector<SSolCreationParam> records;
  editor->FillBaseObjectsParam(records);
  ASSERT_EQ(records.size(), 2u);
  const auto& props = records[1].additProps;
  ASSERT_EQ(props.size(), 4u);
  EXPECT_EQ(props[0].first, kBaseObjectMarkProperty);
  EXPECT_TRUE(props[0].second == ZelkorAppl::StorageValue(true));
  EXPECT_EQ(props[1].first, kBaseObjectIndexProperty);
  EXPECT_TRUE(props[1].second == ZelkorAppl::StorageValue(std::uint32_t{0}));
  EXPECT_EQ(props[2].first, kBaseObjectHintProperty);
  EXPECT_TRUE(props[2].second == ZelkorAppl::StorageValue(std::wstring(L"Main beam")));
  EXPECT_EQ(props[3].first, kBaseObjectRoleProperty);
  EXPECT_TRUE(props[3].second == ZelkorAppl::StorageValue(std::int32_t{ssbt_beam}));

  // Made in another part, the body is marked and painted as a base object.
  auto other = app->NewDocument(zkDocumentPart);
  CopyReferenceList refs;
  ThreadList threads;
  const IModelObjectPtr made = editor->MakeObject(zkapi::SmartPtr<zkapi::IZelkorDocument3D>(other)->GetTopPart(),
                                                  records[1], refs, threads, {}, false, false, true);
  ASSERT_TRUE(made);
  const IBodyPtr body = ZelkorAppl::GetBodyObj(made);
  EXPECT_TRUE(ZelkorAppl::GetSafeBoolValueFromPropertyValue(
      ZelkorAppl::GetPropertyValue(body, true, static_cast<std::int64_t>(kBaseObjectMarkProperty), L"Ferrolan.vqz", nullptr, nullptr)));
  EXPECT_EQ(IColorParamPtr(body)->GetColor(), 4152831u);
  EXPECT_EQ(IColorParamPtr(body)->GetUseColor(), useColorOur);
  EXPECT_EQ(IColorParamPtr(body)->GetOpticalCoefficients(), (zkapi::OpticalCoefficients{0.5, 0.6, 0.8, 0.8, 0.2, 0.5}));
}

TEST(CreationRecords, ReferencesTakeTheirNewIds) {
  SSolCreationParam record;
  record.refData = {std::make_shared<BaseReferenceData>(BaseReferenceData{MbName(7), 7, prt_face, {}}),
                    std::make_shared<BaseReferenceData>(BaseReferenceData{MbName(), 9, prt_edge, {}})};
  const SSolCreationParam copy = record;  // shares the references
  const CopyReferenceList refs = {{{7, 7}, {-4, 12}}, {{0, 0}, {30, 30}}, {{7, 7}, {99, 99}}};
  const ThreadList threads = {{9, 21}, {7, 12}};
  StdSolutionBaseEditor::ChangeThreadsInCreationParam(record, refs, threads);
  EXPECT_EQ(copy.refData[0]->name.GetMainName(), static_cast<SimpleName>(-5));  // -4 is written as -5
  EXPECT_EQ(copy.refData[0]->ownerThread, 12u);
  EXPECT_EQ(copy.refData[1]->name.GetMainName(), 30u);  // an empty name takes the pair of old id 0
  EXPECT_EQ(copy.refData[1]->ownerThread, 21u);

  EXPECT_FALSE(StdSolutionBaseEditor::IsFromSameOwner({}));
  EXPECT_TRUE(StdSolutionBaseEditor::IsFromSameOwner({record.refData[0]}));
  EXPECT_FALSE(StdSolutionBaseEditor::IsFromSameOwner(record.refData));
}

TEST_F(Recreation, ElementsOfAnOwnerBodyAreCollectedFaceByFace) {
  const IBodyPtr body = BodyOf(Profile(P(0, 0, 0), P(0, 0, 3000)));
  std::size_t faces = 0, edges = 0;
  for (const IFacePtr& face : body->GetFaces()) ++faces, edges += face->GetEdges().size();
  ASSERT_GT(faces, 0u);
  // A vertex twice for each edge of a face: where it begins and ends.
  const std::pair<PluginRefType, std::size_t> cases[] = {
      {prt_face, faces}, {prt_edge, edges}, {prt_vertex, 2 * edges}, {prt_unknown, 0}};
  for (const auto& [kind, count] : cases) {
    SCOPED_TRACE(kind);
    std::vector<IAPIObjectPtr> candidates{IAPIObjectPtr(body)};  // not emptied first
    StdSolutionBaseEditor::CollectPrimsFromOwner(body, kind, candidates);
    EXPECT_EQ(candidates.size(), count + 1);
    StdSolutionBaseEditor::CollectPrimsFromOwner(IBodyPtr(), kind, candidates);
    EXPECT_EQ(candidates.size(), count + 1);
  }
}

// A reference to any face (flat or curved), edge or vertex of an angle,
// lost on a longer angle elsewhere, takes the element of the longer one that
// lies as it did: the same way, at the same place across the section and
// at the same end (or as far along it, as a share of its length).
TEST_F(Recreation, LostElementsTakeTheOnesThatLieAsTheyDid) {
  const double shift = 1000, stretch = 4000.0 / 3000.0;
  const IBodyPtr saved = BodyOf(Profile(P(0, 0, 0), P(0, 0, 3000)));
  const IBodyPtr other = BodyOf(Profile(P(shift, 0, 0), P(shift, 0, 4000)));
  // The saved place carried to the other angle's, compared where it is.
  const MbMatrix3D carried = MbMatrix3D::Translation(MbVector3D(shift, 0, 0)), same;
  const MbCube box = LtCopyUtils::BoxOfBody(other, same);
  std::map<PluginRefType, int> matched;
  for (const PluginRefType kind : {prt_face, prt_edge, prt_vertex}) {
    std::vector<IAPIObjectPtr> elements, candidates;
    StdSolutionBaseEditor::CollectPrimsFromOwner(saved, kind, elements);
    StdSolutionBaseEditor::CollectPrimsFromOwner(other, kind, candidates);
    for (const IAPIObjectPtr& element : elements) {
      const IModelObjectPtr lost(element);
      const auto was = LtCopyUtils::PlaceOfElement(lost);
      ASSERT_TRUE(was);
      ASSERT_EQ(was->kind, kind);
      const BaseReferenceData ref{LtCopyUtils::NameOfReference(lost->GetRef()), 0, kind, was->place, true,
                                  was->surface};
      const auto record = zkapi::MakeObject<zkhost::HostParameterRecord>(L"{kind}", 0);
      record->SetParam(L"r", std::vector<zkapi::ObjectRef>{lost->GetRef()});
      ASSERT_TRUE(LtCopyUtils::FindSuitableRef(*record, candidates, ref, carried, same, box));
      const auto now = std::get<std::vector<zkapi::ObjectRef>>(*record->GetParam(L"r")).front();
      const auto found = LtCopyUtils::PlaceOfElement(ZelkorAppl::FindObject(IZelkorDocument3DPtr(document), now));
      ASSERT_TRUE(found);
      EXPECT_EQ(found->surface, was->surface);
      EXPECT_TRUE(found->place.GetAxisZ().Colinear(was->place.GetAxisZ(), 1e-6));
      const P at = found->place.GetOrigin(), expected = was->place.GetOrigin();
      EXPECT_NEAR(at.x - shift, expected.x, 1e-6) << kind;
      EXPECT_NEAR(at.y, expected.y, 1e-6) << kind;
      EXPECT_NEAR(at.z, expected.z * stretch, 1e-6) << kind;
      ++matched[kind];
    }
  }
  EXPECT_GT(matched[prt_face], 6);  // the angle's curved root and toes too
  EXPECT_GT(matched[prt_edge], 12);
  EXPECT_GT(matched[prt_vertex], 12);
}

// A record's references to the faces, edges and vertices of a plate are
// numbered on the plate as the object holding them saw it: a hole drilled
// after that object renumbers the plate's elements, and each reference is
// still read where it lay before the hole.
TEST_F(Recreation, ReferencesAreReadOnTheBodyTheirObjectSaw) {
  const IUserObject3DPtr plate = Plate();
  const IModelObjectPtr holder(Profile(P(0, 0, 100), P(0, 0, 3000)));
  const IBodyPtr body = BodyOf(plate);
  std::vector<std::pair<zkapi::ObjectRef, LtCopyUtils::ElementPlace>> before;
  for (const PluginRefType kind : {prt_face, prt_edge, prt_vertex}) {
    std::vector<IAPIObjectPtr> elements;
    StdSolutionBaseEditor::CollectPrimsFromOwner(body, kind, elements);
    for (const IAPIObjectPtr& element : elements)
      if (const auto place = LtCopyUtils::PlaceOfElement(IModelObjectPtr(element)))
        before.emplace_back(IModelObjectPtr(element)->GetRef(), *place);
  }
  ASSERT_GT(before.size(), 6u + 12u + 8u);
  ASSERT_TRUE(Drill(plate, P(-100, -50, 10)));
  std::map<PluginRefType, int> renumbered;
  for (const auto& [ref, was] : before) {
    SCOPED_TRACE(testing::Message() << was.kind << " " << ref.face << "/" << ref.edge << "/" << ref.vertex);
    const auto now = LtCopyUtils::PlaceOfElement(ZelkorAppl::FindObject(IZelkorDocument3DPtr(document), ref));
    renumbered[was.kind] += !now || now->kind != was.kind ||
                            now->place.GetOrigin().DistanceToPoint(was.place.GetOrigin()) > 1e-6 ||
                            !now->place.GetAxisZ().Colinear(was.place.GetAxisZ(), 1e-9);
    const auto seen = LtCopyUtils::PlaceOfReference(holder, ref);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->kind, was.kind);
    EXPECT_EQ(seen->surface, was.surface);
    EXPECT_LT(seen->place.GetOrigin().DistanceToPoint(was.place.GetOrigin()), 1e-6);
    EXPECT_TRUE(seen->place.GetAxisZ().Colinear(was.place.GetAxisZ(), 1e-9));
  }
  // The hole did renumber them: read on the plate as drilled, the same
  // numbers name other elements.
  EXPECT_GT(renumbered[prt_edge], 0);
  EXPECT_GT(renumbered[prt_vertex], 0);
}

TEST_F(Recreation, KnotRecordsKeepTheObjectsPlacementAndItsOwnersType) {
  const auto column = Profile(P(0, 0, 0), P(0, 0, 3000));
  auto editor = MakeEditor();
  SSolCreationParam record;
  editor->FillKnotObjectParam(IModelObjectPtr(column), record);
  const MbPlacement3D own = IMetalStructObject3DParamPtr(column->GetParameterObject())->GetPlacement();
  EXPECT_NEAR(record.place.GetOrigin().DistanceToPoint(own.GetOrigin()), 0.0, 1e-9);
  EXPECT_NEAR(record.place.GetAxisZ().Angle(own.GetAxisZ()), 0.0, 1e-9);
  EXPECT_EQ(record.m_ownerObjType, o3d_unknown);

  // Grouped by a macro (an applied solution), the macro is its owner.
  const IPartPtr part(document->GetTopPart());
  const IUserObject3DPtr macro = part->CreateUserObject(zkapi::kMacroObjectKind, 0);
  ASSERT_TRUE(part->AddObject(macro));
  IMacroObject3DPtr(macro->GetParameterObject())->SetObjects({column->GetRef()});
  SSolCreationParam grouped;
  editor->FillKnotObjectParam(IModelObjectPtr(column), grouped);
  EXPECT_EQ(grouped.m_ownerObjType, ZelkorAppl::GetObjectType(IModelObjectPtr(macro)));
  EXPECT_NE(grouped.m_ownerObjType, o3d_unknown);
}

// The saver: when a selection is complete, what Reset keeps, and the entry a
// save writes (or, refused, does not write) into a library of the test's own.
#include <filesystem>

#include "library_support.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SolutionLibrary.h"
#include "scratch_folder.h"
#include "standard_solutions/StdSolutionLibrary.h"
#include "standard_solutions/StdSolutionSaver.h"

namespace fs = std::filesystem;

namespace {

using P = MbCartPoint3D;

using std_test::VolumeOf;

// Fixture for tests that drive one saver through picks and PerformSave, then judge the result from
// outside by listing or extracting from the library. The saver starts as sst_pillar_base, so a
// test needing another type sets it and calls Reset before picking.
class Saver : public std_test::LibraryFixture {
protected:
  // The base set-up has to come first, because the saver is built on its manager and the
  // configuration takes its library path.
  void SetUp() override {
    std_test::LibraryFixture::SetUp();
    saver = std::make_unique<StdSolutionSaver>(mng, false);
    // PerformSave writes to the library named here; the refusal test redirects a save by changing
    // this same field.
    saver->GetWorkConfig()->m_standartSolutionLibName.SetFullFileName(library);
    saver->RewriteDefaultBaseObjParams(sst_pillar_base);
  }
  // The saver goes before the base fixture is torn down, since it was built on that fixture's
  // manager.
  void TearDown() override {
    saver.reset();
    std_test::LibraryFixture::TearDown();
  }

  // A column with a base plate under it, the column picked and the plate in the knot.
  IModelObjectPtr ColumnBase() {
    // Returns the plate so that a test can compare it with the saved copy. The type in force must
    // have a pillar record, or SetBaseObjectBody returns false and the expectation fails.
    const auto column = Profile(P(0, 0, 10), P(0, 0, 3000));
    const IModelObjectPtr plate(Plate());
    EXPECT_TRUE(saver->SetBaseObjectBody(ssbt_pillar, 0, BodyOf(column)));
    std::map<std::int32_t, IModelObjectPtr> base{{0, IModelObjectPtr(column)}};
    saver->SetTreeBaseObjects(base);
    // The placement is calculated after the column is set, because the knot's axes follow the base
    // member.
    saver->CalcKnotPlace();
    saver->AddTreeObj(1, plate);
    return plate;
  }

  // The path handed to PerformSave for its intermediate file. The tests expect nothing at this
  // path afterwards, whether the save succeeds or is refused.
  std::wstring TempFile() const { return (folder / "solution.zpd").wstring(); }

  std::unique_ptr<StdSolutionSaver> saver;
};

// Each case is judged by IsComplete alone. For example, sst_pillar_beam_join with a plate and a
// pillar is incomplete, and adding the beam completes it; sst_beam_beam_join needs just one beam.
TEST_F(Saver, CompleteOnlyWithTheBaseMembersOfTheTypeAndAKnotObject) {
  const auto a = Profile(P(0, 0, 0), P(0, 0, 3000));
  const auto b = Profile(P(0, 0, 2500), P(3000, 0, 2500));
  const IModelObjectPtr plate(Plate());
  struct Case {
    StandartSolutionType type;
    bool knot;
    std::vector<std::pair<StandartSolutionBaseObjectType, IUserObject3DPtr>> members;
    bool complete;
  } const cases[] = {
      {sst_pillar_base, true, {{ssbt_pillar, a}}, true},
      {sst_pillar_base, false, {{ssbt_pillar, a}}, false},
      {sst_pillar_base, true, {}, false},
      {sst_pillar_beam_join, true, {{ssbt_pillar, a}}, false},
      {sst_pillar_beam_join, true, {{ssbt_pillar, a}, {ssbt_beam, b}}, true},
      {sst_main_beam_join, true, {{ssbt_mainBeam, a}, {ssbt_secondaryBeam, b}}, true},
      {sst_beam_beam_join, true, {{ssbt_beam, b}}, true},
      {sst_beam_beam_join, true, {}, false},
      {sst_unknoun, true, {{ssbt_pillar, a}}, false},
  };
  for (const Case& c : cases) {
    saver->SetSolutionType(c.type);
    // Clears the picks of the case before. The first case puts the plate into the knot, and the
    // second expects an incomplete selection precisely because its knot is empty.
    saver->Reset();
    if (c.knot) saver->AddTreeObj(3, plate);
    // A member that finds no record to fill is offered to AppendBaseObject. That second result is
    // not checked, so the sst_unknoun case can offer a pillar and still be judged only by
    // IsComplete.
    for (const auto& [role, member] : c.members)
      if (!saver->SetBaseObjectBody(role, 0, BodyOf(member))) saver->AppendBaseObject(role, BodyOf(member));
    EXPECT_EQ(saver->IsComplete(), c.complete) << "type " << c.type << ", " << c.members.size() << " members";
  }
}

TEST_F(Saver, ResetKeepsTheTypeWithItsDefaultRecords) {
  // Differs from the type set in SetUp, so a Reset that fell back to that one would be noticed.
  saver->SetSolutionType(sst_pillar_beam_join);
  ColumnBase();
  saver->SetSolName(L"Joint A");
  saver->SetFileDescription(L"text");
  saver->Reset();
  EXPECT_EQ(saver->GetSolutionType(), sst_pillar_beam_join);
  EXPECT_EQ(saver->GetSolName(), L"Типовое соединение");
  EXPECT_TRUE(saver->GetFileDescription().empty());
  std::vector<StandartSolutionBaseObject> records;
  // Asking with ssbt_unknown returns records across roles: here two, the pillar's and the beam's.
  saver->GetBaseObjects(records, ssbt_unknown);
  ASSERT_EQ(records.size(), 2u);
  // The column picked in ColumnBase is gone, but its record stays, ready for another pick.
  EXPECT_FALSE(records[0].body);
  EXPECT_EQ(records[1].objTyp, ssbt_beam);
  EXPECT_EQ(records[1].userHint, saver->GetDefaultUserHint(ssbt_beam));
  EXPECT_EQ(saver->GetKnotObjectIndex(IModelObjectPtr(Plate())), StdSolutionSaver::kNotInKnot);
}

TEST_F(Saver, SaveAddsTheEntryWithTypeTableAndObjectsInKnotCoordinates) {
  const IModelObjectPtr plate = ColumnBase();
  saver->SetSolName(L"Base 1");
  saver->SetFileDescription(L"Four anchors");
  ASSERT_TRUE(saver->IsComplete());
  // Counted after the column and plate are made, so any object the save left in the model would
  // show as a difference.
  const std::size_t before = document->GetTopPart()->GetModelObjects().size();
  std::wstring error;
  ASSERT_TRUE(saver->PerformSave(TempFile(), &error)) << error;
  EXPECT_FALSE(fs::exists(TempFile()));
  EXPECT_EQ(document->GetTopPart()->GetModelObjects().size(), before);  // the model is not touched

  std::vector<ZelkorAppl::LibraryEntry> entries;
  ASSERT_TRUE(ZelkorAppl::ListLibrary(library, entries));
  ASSERT_EQ(entries.size(), 1u);
  // The type's name serves as a folder and the solution's name as the file name, so the same name
  // under another type gives another path.
  EXPECT_EQ(entries[0].path, saver->GetCurrentSolutionTypeName() + L"/Base 1.zpd");
  EXPECT_EQ(entries[0].description, L"Four anchors");

  ExtractedSolution solution;
  // The entry is found by its file name alone, without the type folder that ListLibrary reports.
  ASSERT_TRUE(solution.Extract(library, L"Base 1.zpd", &error)) << error;
  EXPECT_EQ(ReadSolutionType(solution.Document()), sst_pillar_base);
  const auto objects = solution.Document()->GetTopPart()->GetModelObjects();
  ASSERT_EQ(objects.size(), 2u);  // the column's copy, then the plate
  // The mark on the body tells a copied base member from the objects of the knot.
  const zkapi::PropertyValue mark = ZelkorAppl::GetPropertyValue(
      ZelkorAppl::GetBodyObj(objects[0]), true, kBaseObjectMarkProperty, L"Ferrolan.vqz", nullptr, nullptr);
  EXPECT_EQ(mark, zkapi::PropertyValue(true));
  // Volume does not depend on placement, so it can be compared although the copy stands in knot
  // coordinates. The tolerance scales with the plate.
  EXPECT_NEAR(VolumeOf(objects[1]), VolumeOf(plate), 1e-6 * VolumeOf(plate));
  KnotParamTable table;
  ReadKnotParamsData(solution.Document(), table);
  ASSERT_EQ(table.size(), 1u);
  // A row maps object names to parameter sets. Only the plate has one; the column's copy, being a
  // base member, adds none.
  const KnotParamSingleData& row = table.at(kDefaultParamRowName);
  ASSERT_EQ(row.size(), 1u);
  // The key is the name of the object in the saved document, which is what a reader of that
  // document can look up.
  EXPECT_EQ(row.begin()->first, ObjectNameOf(objects[1]));
  EXPECT_EQ(row.begin()->second->GetType(), ptot_plate);
}

// A save that cannot be made or is refused reports failure and leaves the
// library as it was and no file behind.
TEST_F(Saver, RefusedSavesLeaveTheLibraryAsItWas) {
  ColumnBase();
  saver->SetSolName(L"Base 1");
  // This save must succeed: it gives the library an entry that a refused save could damage.
  ASSERT_TRUE(saver->PerformSave(TempFile()));
  // Whole file bytes are compared, so even a rewrite that leaves the listing unchanged would be
  // caught.
  const std::string before = test_files::FileBytes(folder / "lib.zla");

  std::wstring error;
  EXPECT_FALSE(saver->PerformSave(L"", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(saver->PerformSave(TempFile(), &error)) << "the same name again";
  // The error string still holds text from the refusal before, so looking for the name shows that
  // the message is about the duplicate.
  EXPECT_NE(error.find(L"Base 1"), std::wstring::npos);
  EXPECT_FALSE(fs::exists(TempFile()));
  EXPECT_EQ(test_files::FileBytes(folder / "lib.zla"), before);

  saver->GetWorkConfig()->m_standartSolutionLibName.SetFullFileName((folder / "none.zla").wstring());
  // A fresh name rules out the duplicate as the reason for refusal, leaving the library file that
  // does not exist. The save must not create it.
  saver->SetSolName(L"Base 2");
  EXPECT_FALSE(saver->PerformSave(TempFile()));
  EXPECT_FALSE(fs::exists(folder / "none.zla"));
  EXPECT_FALSE(fs::exists(TempFile()));
}

// Without a document there is nothing to save: no entry is written and the
// save is not reported as made.
TEST_F(Saver, WithoutADocumentNothingIsWritten) {
  // The manager is given a null document, which is what makes the save fail.
  auto lone = CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr());
  StdSolutionSaver empty(lone, false);
  std::wstring error;
  EXPECT_FALSE(empty.PerformSave(TempFile(), &error));
  EXPECT_FALSE(error.empty());
  std::vector<ZelkorAppl::LibraryEntry> entries;
  ASSERT_TRUE(ZelkorAppl::ListLibrary(library, entries));
  EXPECT_TRUE(entries.empty());
}

}  // namespace

namespace {

using P = MbCartPoint3D;

// Counts tree objects and the others together, because the saver returns them separately and a
// picked object's operations must be counted wherever they are held.
std::size_t KnotSize(const StdSolutionSaver& saver) {
  std::map<std::int32_t, IModelObjectPtr> tree;
  saver.GetTreeKnotObjects(tree);
  return tree.size() + saver.GetOtherObjects().size();
}

}  // namespace

// A pick takes an object into the joint with the operations built on it; a
// second takes them all out again.
TEST_F(Saver, KnotObjectsComeAndGoWithTheirOperations) {
  const IUserObject3DPtr plate = Plate();
  // Drilled before the pick, so the hole already exists when the plate's operations are gathered.
  const IModelObjectPtr hole = Drill(plate, P(0, 0, 0));
  saver->HandleKnotObject(IModelObjectPtr(plate));
  EXPECT_EQ(KnotSize(*saver), 2u);
  // The hole was never picked itself; it is in the knot only through its plate.
  EXPECT_NE(saver->GetKnotObjectIndex(hole), StdSolutionSaver::kNotInKnot);
  saver->HandleKnotObject(IModelObjectPtr(plate));
  EXPECT_EQ(KnotSize(*saver), 0u);
  // A null pick is accepted and changes nothing.
  saver->HandleKnotObject(IModelObjectPtr());
  EXPECT_EQ(KnotSize(*saver), 0u);
}

// Secondary beams are a list: each pick appends, a second pick of one takes
// it out and the others close up. The pillar is one: another body replaces
// it, the first leaving with its operations.
TEST_F(Saver, BaseMembersByRole) {
  saver->SetSolutionType(sst_main_beam_join);
  saver->Reset();
  const IBodyPtr main = BodyOf(Profile(P(0, 0, 3000), P(6000, 0, 3000)));
  std::vector<IBodyPtr> beams;
  for (double x : {1000.0, 2000.0, 3000.0}) beams.push_back(BodyOf(Profile(P(x, 100, 3000), P(x, 4000, 3000))));
  saver->HandleBaseObject(main, ssbt_mainBeam);
  for (const IBodyPtr& beam : beams) saver->HandleBaseObject(beam, ssbt_secondaryBeam);
  // Takes out the middle of three. The beam at x = 3000 moves from index 2 to index 1, which the
  // checks on records[1] confirm.
  saver->HandleBaseObject(beams[1], ssbt_secondaryBeam);
  std::vector<StandartSolutionBaseObject> records;
  saver->GetBaseObjects(records, ssbt_secondaryBeam);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(zkapi::SameObject(records[1].body, beams[2]));
  EXPECT_EQ(records[1].sameIndex, 1u);
  EXPECT_EQ(records[1].userHint, saver->GetDefaultUserHint(ssbt_secondaryBeam));
  EXPECT_TRUE(zkapi::SameObject(saver->GetBaseObjectBody(ssbt_mainBeam, 0), main));

  saver->SetSolutionType(sst_links);
  saver->Reset();
  const IUserObject3DPtr first = Plate(), second = Plate();
  // Only the first plate gets a hole, so the knot's size shows whose operations are in it: 1 with
  // the first body, 0 once the second replaces it.
  Drill(first, P(0, 0, 0));
  saver->HandleBaseObject(BodyOf(first), ssbt_baseObj);
  EXPECT_EQ(KnotSize(*saver), 1u);  // the member's hole group
  saver->HandleBaseObject(BodyOf(second), ssbt_baseObj);
  EXPECT_EQ(KnotSize(*saver), 0u);
  EXPECT_TRUE(zkapi::SameObject(saver->GetBaseObjectBody(ssbt_baseObj, 0), BodyOf(second)));
  saver->HandleBaseObject(BodyOf(second), ssbt_baseObj);  // picked again: out
  EXPECT_FALSE(saver->GetBaseObjectBody(ssbt_baseObj, 0));
  // The emptied record keeps its index. A null body therefore means a role waiting for a pick,
  // while kNoIndex means the type has no such record.
  EXPECT_NE(saver->GetBaseObjectIndex(ssbt_baseObj, 0), StdSolutionSaver::kNoIndex);
  // A role the type has no record for takes nothing.
  saver->HandleBaseObject(BodyOf(first), ssbt_mainBeam);
  EXPECT_EQ(saver->GetBaseObjectIndex(ssbt_mainBeam, 0), StdSolutionSaver::kNoIndex);
}

// A reference to an axis of the part survives a save whose knot keeps the
// model's axes, and goes where the knot turns them.
TEST_F(Saver, ReferencesToThePartsAxesAreKeptWhereTheKnotKeepsThem) {
  const IPartPtr part = document->GetTopPart();
  const IModelObjectPtr axisX = ZelkorAppl::GetDefaultObject(part, o3d_axisOX);
  ASSERT_TRUE(axisX);
  const std::vector<zkapi::ObjectRef> kept{axisX->GetRef()};
  struct Case {
    P from, to;  // the column
    // The upright column leaves the model's axes as they are, so the reference must survive; the
    // column lying along X turns the knot, so it must not.
    bool kept;
  } const cases[] = {{P(0, 0, 10), P(0, 0, 3000), true}, {P(0, 0, 10), P(3000, 0, 10), false}};
  int number = 0;
  for (const Case& c : cases) {
    // Columns and plates of the earlier case stay in the model, but Reset takes them out of the
    // selection.
    saver->Reset();
    const auto column = Profile(c.from, c.to);
    const IUserObject3DPtr plate = Plate();
    // The holes are made here instead of with Drill because the axis must be set before
    // CreateObject.
    HoleGroupEditor holes(Manager(), false);
    ASSERT_TRUE(holes.CreateNewObjectByConfig());
    holes.Place(P(0, 0, 0), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
    holes.AddRemoveObject(BodyOf(plate));
    ASSERT_TRUE(holes.SetAxisObject(1, axisX));
    ASSERT_TRUE(holes.CreateObject());
    holes.StopEditing();
    saver->HandleBaseObject(BodyOf(column), ssbt_pillar);
    saver->HandleKnotObject(IModelObjectPtr(plate));
    MbPlacement3D knot;
    saver->GetKnotPlace(knot);
    // Numbered names, "Axes 1" then "Axes 2", keep the second save from being refused as a
    // duplicate.
    const std::wstring name = L"Axes " + std::to_wstring(++number);
    saver->SetSolName(name);
    std::wstring error;
    ASSERT_TRUE(saver->PerformSave(TempFile(), &error)) << std::string(error.begin(), error.end());
    ExtractedSolution solution;
    ASSERT_TRUE(solution.Extract(library, name + L".zpd", &error));
    const auto objects = solution.Document()->GetTopPart()->GetModelObjects();
    ASSERT_EQ(objects.size(), 3u);  // the column's copy, the plate, its holes
    const auto axis = IUserParametersPtr(objects[2])->GetParam(L"axisObject1");
    // False both when the parameter is absent and when it holds another reference, so either
    // outcome counts as not kept.
    const bool hasAxis = axis && std::get<std::vector<zkapi::ObjectRef>>(*axis) == kept;
    EXPECT_EQ(hasAxis, c.kept) << "knot axis Z " << knot.GetAxisZ().x << " " << knot.GetAxisZ().y << " "
                               << knot.GetAxisZ().z << ", origin " << knot.GetOrigin().x;
  }
}

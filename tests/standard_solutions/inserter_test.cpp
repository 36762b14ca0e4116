// Applying a saved solution: a column base saved from one column is read
// back from the library, its slot filled by picks, and made again at other
// columns as the same plate moved there, under a macro that remembers the
// solution and its column.
#include <chrono>
#include <filesystem>

#include "library_support.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SolutionLibrary.h"
#include "standard_solutions/StdSolutionInserter.h"
#include "standard_solutions/StdSolutionLibrary.h"
#include "standard_solutions/StandartSolutionParamTable.h"
#include "standard_solutions/StdSolutionSaver.h"
#include "zkapi/macro.h"

namespace fs = std::filesystem;

namespace {

using P = MbCartPoint3D;

using std_test::BoxOf;
using std_test::VolumeOf;

class Inserter : public std_test::LibraryFixture {
protected:
  // Saves "Base" from a column standing at the origin with a plate under it
  // (and another object in the knot, when given).
  IModelObjectPtr SaveColumnBase(const IModelObjectPtr& other = {}) {
    column = Profile(P(0, 0, 10), P(0, 0, 3000));
    const IModelObjectPtr plate(Plate());
    StdSolutionSaver saver(mng, false);
    saver.GetWorkConfig()->m_standartSolutionLibName.SetFullFileName(library);
    saver.RewriteDefaultBaseObjParams(sst_pillar_base);
    EXPECT_TRUE(saver.SetBaseObjectBody(ssbt_pillar, 0, BodyOf(column)));
    saver.SetTreeBaseObjects({{0, IModelObjectPtr(column)}});
    saver.CalcKnotPlace();
    saver.AddTreeObj(1, plate);
    if (other) saver.AddTreeObj(2, other);
    saver.SetSolName(L"Base");
    std::wstring error;
    EXPECT_TRUE(saver.PerformSave((folder / "save.zpd").wstring(), &error)) << error;
    return plate;
  }

  std::unique_ptr<StdSolutionInserter> Load() {
    auto inserter = std::make_unique<StdSolutionInserter>(mng, false);
    std::wstring error;
    EXPECT_TRUE(inserter->LoadSolution(library, L"Base.zpd", &error)) << error;
    return inserter;
  }

  // Saves the current parameters as the row `row`, then inserts the entry
  // on a second column.
  std::unique_ptr<StdSolutionInserter> InsertWithRow(const wchar_t* row) {
    auto inserter = Load();
    inserter->SaveCurrentParamsAs(row);
    inserter->HandleBaseObject(BodyOf(Profile(P(5000, 0, 10), P(5000, 0, 3000))), ssbt_pillar, 0);
    std::wstring error;
    EXPECT_TRUE(inserter->CreateSolution(&error)) << error;
    return inserter;
  }

  IUserObject3DPtr column;
};

TEST_F(Inserter, SolutionIsReadWithItsSlotRecordsAndDefaultRow) {
  SaveColumnBase();
  auto inserter = Load();
  EXPECT_EQ(inserter->GetSolutionType(), sst_pillar_base);
  std::vector<StandartSolutionBaseObject> slots;
  inserter->GetBaseObjects(slots, ssbt_unknown);
  ASSERT_EQ(slots.size(), 1u);
  EXPECT_EQ(slots[0].objTyp, ssbt_pillar);
  EXPECT_FALSE(slots[0].body);
  EXPECT_EQ(inserter->GetKnotObjectNames().size(), 1u);
  EXPECT_EQ(inserter->GetParamTableObjectType(0), ptot_plate);
  EXPECT_EQ(inserter->GetParamTableObjectType(1), ptot_unknown);
  EXPECT_FALSE(inserter->GetKnotObjByIndex(1));
  EXPECT_EQ(inserter->GetCurrentRowName(), kDefaultParamRowName);
  EXPECT_FALSE(inserter->IsComplete());
  inserter->RemoveKnotObjByIndex(5);
  EXPECT_EQ(inserter->GetKnotObjectNames().size(), 1u);
}

// Picking fills the slot of the role and index; the same body again empties
// it, another body replaces it; a pick for no slot changes none.
TEST_F(Inserter, PicksFillAndEmptySlots) {
  SaveColumnBase();
  auto inserter = Load();
  const auto a = Profile(P(5000, 0, 10), P(5000, 0, 3000));
  const auto b = Profile(P(9000, 0, 10), P(9000, 0, 3000));
  struct Step {
    IUserObject3DPtr pick;
    StandartSolutionBaseObjectType role;
    std::uint32_t index;
    IUserObject3DPtr expected;
  } const steps[] = {
      {a, ssbt_pillar, 0, a},   {a, ssbt_pillar, 0, nullptr}, {a, ssbt_pillar, 0, a},
      {b, ssbt_pillar, 0, b},   {a, ssbt_beam, 0, b},         {a, ssbt_pillar, 1, b},
  };
  for (const Step& s : steps) {
    inserter->HandleBaseObject(BodyOf(s.pick), s.role, s.index);
    EXPECT_TRUE(zkapi::SameObject(inserter->GetBaseObjectBody(ssbt_pillar, 0),
                                  s.expected ? BodyOf(s.expected) : IBodyPtr()));
    EXPECT_EQ(inserter->IsComplete(), static_cast<bool>(s.expected));
  }
}

TEST_F(Inserter, AppliedAtThreeColumnsGivesTheSamePlateMovedToEach) {
  const IModelObjectPtr plate = SaveColumnBase();
  const MbCube original = BoxOf(plate);
  auto inserter = Load();
  const P places[] = {P(6000, 0, 0), P(0, 6000, 0), P(-4000, 7000, 0)};
  for (const P& at : places) {
    const auto other = Profile(P(at.x, at.y, at.z + 10), P(at.x, at.y, at.z + 3000));
    inserter->Reset();
    inserter->HandleBaseObject(BodyOf(other), ssbt_pillar, 0);
    ASSERT_TRUE(inserter->IsComplete());
    std::wstring error;
    const IModelObjectPtr macro = inserter->CreateSolution(&error);
    ASSERT_TRUE(macro) << error;
    EXPECT_TRUE(error.empty()) << error;
    std::vector<IModelObjectPtr> made;
    inserter->GetCreatedObjects(made);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(VolumeOf(made[0]), VolumeOf(plate), 1e-6 * VolumeOf(plate));
    const MbCube box = BoxOf(made[0]);
    EXPECT_NEAR(box.pmin.x - original.pmin.x, at.x, 1e-6);
    EXPECT_NEAR(box.pmin.y - original.pmin.y, at.y, 1e-6);
    EXPECT_NEAR(box.pmin.z - original.pmin.z, at.z, 1e-6);
    EXPECT_EQ(macro->GetName(), L"Base");
    const auto asMacro = zkapi::SmartPtr<zkapi::IMacroObject3D>(IUserObject3DPtr(macro)->GetParameterObject());
    EXPECT_EQ(asMacro->GetAssociationObject(0).object, BodyOf(other)->GetRef().object);
  }
}

// The orientation of a picked profile against its saved copy: reversed only
// when its start and the saved copy's start lie at different ends of the knot.
TEST_F(Inserter, PickedProfilesRunningTheOtherWayAreReversed) {
  SaveColumnBase();  // the saved column starts at the knot
  auto inserter = Load();
  struct Case {
    P from, to;
    bool reversed;
  } const cases[] = {
      {P(5000, 0, 10), P(5000, 0, 3000), false},
      {P(5000, 0, 3000), P(5000, 0, 10), true},
  };
  for (const Case& c : cases) {
    const auto picked = Profile(c.from, c.to);
    inserter->Reset();
    inserter->HandleBaseObject(BodyOf(picked), ssbt_pillar, 0);
    const auto reverse = inserter->ReverseData();
    ASSERT_EQ(reverse.size(), 1u);
    EXPECT_EQ(reverse.begin()->second, c.reversed) << c.from.z;
  }
}

TEST_F(Inserter, RowsAddedBeforeAnInsertionAreWrittenBackIntoTheEntry) {
  SaveColumnBase();
  InsertWithRow(L"Heavy");
  auto again = Load();
  const auto rows = again->GetParamTableRowsNames();
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), L"Heavy"), rows.end());
}

// A parameter table damaged in the library is named when the entry is taken
// and is never written over: an insertion leaves the entry's table as it is
// (a row of the user's in it may still be mended by hand), the rows read
// offered nothing of it.
TEST_F(Inserter, DamagedTableIsNamedAndNotWrittenOver) {
  SaveColumnBase();
  EXPECT_TRUE(InsertWithRow(L"Heavy")->GetDamagedTable().empty());
  const auto storedTable = [&] {
    ExtractedSolution copy;
    EXPECT_TRUE(copy.Extract(library, L"Base.zpd"));
    return StoredParamTable(copy.Document());
  };
  std::vector<std::uint8_t> damaged = storedTable();
  ASSERT_GT(damaged.size(), 8u);
  damaged.resize(damaged.size() - 5);  // the last row cut short
  {
    ExtractedSolution copy;
    ASSERT_TRUE(copy.Extract(library, L"Base.zpd"));
    ZelkorAppl::WriteObjectToStorage(zkapi::StorageValue(damaged), copy.Document(), kStdSolutionStorage,
                                     kParamTableItem);
    std::wstring error;
    ASSERT_TRUE(ZelkorAppl::SavePartDocument(copy.Document(), copy.Path(), &error)) << error;
    ASSERT_TRUE(ZelkorAppl::ReplaceLibraryEntry(library, L"Base.zpd", copy.Path(), &error)) << error;
  }
  ASSERT_EQ(storedTable(), damaged);

  auto inserter = Load();
  const std::wstring named = inserter->GetDamagedTable();
  EXPECT_NE(named.find(L"Base.zpd"), std::wstring::npos) << named;
  EXPECT_NE(named.find(library), std::wstring::npos) << named;
  EXPECT_NE(named.find(L"damaged"), std::wstring::npos) << named;
  inserter->HandleBaseObject(BodyOf(Profile(P(10000, 0, 10), P(10000, 0, 3000))), ssbt_pillar, 0);
  std::wstring error;
  EXPECT_TRUE(inserter->CreateSolution(&error)) << error;
  EXPECT_EQ(storedTable(), damaged);
}

// The table goes back into the entry only when it changed, and a row written
// again into the knot's objects builds only what it changes: an application
// after another (the knot read again after it, its row written into its
// objects again) leaves the library's file and the knot's plate as they are;
// a new row is written back, a new value builds the plate again.
TEST_F(Inserter, OnlyAChangedTableIsWrittenBackAndOnlyAChangedObjectBuilt) {
  SaveColumnBase();
  auto inserter = Load();
  const auto knotSolid = [&] { return zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(inserter->GetKnotObjByIndex(0))); };
  double x = 5000;
  const auto apply = [&] {
    inserter->HandleBaseObject(BodyOf(Profile(P(x, 0, 10), P(x, 0, 3000))), ssbt_pillar, 0);
    x += 5000;
    std::wstring error;
    EXPECT_TRUE(inserter->CreateSolution(&error)) << error;
    EXPECT_TRUE(error.empty()) << error;
  };
  const auto stale = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto rewritten = [&] {
    const bool written = fs::last_write_time(library) > stale;
    fs::last_write_time(library, stale);
    return written;
  };
  apply();
  rewritten();

  const SPtr<MbSolid> before = knotSolid();
  inserter->Reset();
  EXPECT_EQ(knotSolid(), before);
  apply();
  EXPECT_FALSE(rewritten());

  inserter->Reset();
  inserter->SaveCurrentParamsAs(L"Thick");
  inserter->SetParamToCurrentRow(inserter->GetKnotObjByIndex(0), ppt_thick, 20.0);
  inserter->ApplyCurrentParams();
  EXPECT_NE(knotSolid(), before);
  const double volume = before->CalculateMassProperties().volume;
  EXPECT_NEAR(VolumeOf(inserter->GetKnotObjByIndex(0)), 2 * volume, 1e-6 * volume);
  apply();
  EXPECT_TRUE(rewritten());
}

// A row chosen before the insertion gives the made objects its values; the
// entry itself changes only by the table written back.
TEST_F(Inserter, ChosenRowIsAppliedToTheObjectsMade) {
  const IModelObjectPtr plate = SaveColumnBase();
  auto inserter = Load();
  inserter->SaveCurrentParamsAs(L"Thick");
  inserter->SetParamToCurrentRow(inserter->GetKnotObjByIndex(0), ppt_thick, 20.0);
  inserter->ApplyCurrentParams();
  inserter->HandleBaseObject(BodyOf(Profile(P(5000, 0, 10), P(5000, 0, 3000))), ssbt_pillar, 0);
  ASSERT_TRUE(inserter->CreateSolution());
  std::vector<IModelObjectPtr> made;
  inserter->GetCreatedObjects(made);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(VolumeOf(made[0]), 2 * VolumeOf(plate), 1e-6 * VolumeOf(plate));
}

// A solution read again (a macro opened for editing) comes back with the row
// it was applied with, wherever that row sorts, and that row is the one its
// objects are made with; a row the table lacks leaves the first row current.
TEST_F(Inserter, RememberedRowIsCurrentAndApplied) {
  const IModelObjectPtr plate = SaveColumnBase();
  {
    auto first = Load();
    first->SaveCurrentParamsAs(L"Thick");  // "Thick" sorts before the default row
    first->SetParamToCurrentRow(first->GetKnotObjByIndex(0), ppt_thick, 20.0);
    first->SaveCurrentParams();
    first->HandleBaseObject(BodyOf(Profile(P(5000, 0, 10), P(5000, 0, 3000))), ssbt_pillar, 0);
    ASSERT_TRUE(first->CreateSolution());
  }
  struct Case {
    std::wstring remembered, current;
    double thicker;  // the made plate's volume against the saved one's
  } const cases[] = {
      {kDefaultParamRowName, kDefaultParamRowName, 1.0},
      {L"Thick", L"Thick", 2.0},
      {L"Missing", L"Thick", 2.0},
      {L"", L"Thick", 2.0},
  };
  double x = 10000;
  for (const Case& c : cases) {
    auto inserter = std::make_unique<StdSolutionInserter>(mng, false);
    inserter->GetParam().m_rowName = c.remembered;
    ASSERT_TRUE(inserter->LoadSolution(library, L"Base.zpd"));
    EXPECT_EQ(inserter->GetCurrentRowName(), c.current) << c.remembered;
    inserter->HandleBaseObject(BodyOf(Profile(P(x, 0, 10), P(x, 0, 3000))), ssbt_pillar, 0);
    x += 5000;
    ASSERT_TRUE(inserter->CreateSolution());
    std::vector<IModelObjectPtr> made;
    inserter->GetCreatedObjects(made);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(VolumeOf(made[0]), c.thicker * VolumeOf(plate), 1e-6 * VolumeOf(plate)) << c.remembered;
    EXPECT_EQ(inserter->GetParam().m_rowName, c.current);
  }
}

// An entry whose document holds an object that is no knot object (here a
// macro, as a library of another user may hold): only the plate comes into
// the knot, so applying it makes the plate alone.
TEST_F(Inserter, ObjectsThatAreNoKnotObjectsStayOutOfTheKnot) {
  const IPartPtr part(document->GetTopPart());
  const IUserObject3DPtr macro = part->CreateUserObject(zkapi::kMacroObjectKind, 0);
  ASSERT_TRUE(macro && part->AddObject(macro));
  const IModelObjectPtr plate = SaveColumnBase(IModelObjectPtr(macro));
  auto inserter = Load();
  EXPECT_EQ(inserter->GetKnotObjectNames(), std::vector<std::wstring>{plate->GetName()});
}

TEST_F(Inserter, ReadOutCopiesGoWithTheSolution) {
  SaveColumnBase();
  auto inserter = Load();
  const std::wstring first = inserter->GetFileName();
  ASSERT_TRUE(fs::exists(first));
  ASSERT_TRUE(inserter->LoadSolution(library, L"Base.zpd"));
  EXPECT_FALSE(fs::exists(first));
  const std::wstring second = inserter->GetFileName();
  inserter->Escape();
  EXPECT_FALSE(fs::exists(second));
  EXPECT_FALSE(inserter->IsComplete());
  EXPECT_FALSE(inserter->LoadSolution(library, L"Missing.zpd"));
  EXPECT_TRUE(inserter->GetFileName().empty());
}

}  // namespace

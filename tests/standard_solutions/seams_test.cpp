// Weld seams in standard solutions: a seam group picked into a knot brings
// its seam; the saved knot holds the seam after every other object, grouped,
// with the welding descriptions (a knot without seams has none); applied at
// another column the seam is made there after the macro, none of its
// objects, welding the picked column to the new plate.
#include "library_support.h"
#include "mardune/WeldingModule.h"
#include "mardune/ZelkorApplGeometry.h"
#include "standard_solutions/StdSolutionInserter.h"
#include "standard_solutions/StdSolutionLibrary.h"
#include "standard_solutions/StdSolutionSaver.h"
#include "zkapi/construction.h"
#include "zkapi/macro.h"
#include "zkapi/seams.h"

namespace {

using P = MbCartPoint3D;

constexpr const wchar_t* kDescriptions = L"WeldingProperties";

class Seams : public std_test::LibraryFixture {
protected:
  // A column at the origin with a plate under it; with a seam along an edge
  // of the column welding it to the plate, in its group.
  void MakeColumnBase(bool withSeam) {
    column = Profile(P(0, 0, 10), P(0, 0, 3000));
    plate = IModelObjectPtr(Plate());
    if (!withSeam) return;
    const IPartPtr part = document->GetTopPart();
    const IEdgePtr edge = BodyOf(column)->GetEdges().at(1);
    std::string error;
    const IUserObject3DPtr made = zkapi::CreateSeamObject(*part, IModelObjectPtr(edge), plate, &error);
    ASSERT_TRUE(made) << error;
    ASSERT_TRUE(part->AddObject(made));
    seam = IModelObjectPtr(made);
    const IUserObject3DPtr madeGroup = zkapi::CreateSeamGroup(*part, {seam}, &error);
    ASSERT_TRUE(madeGroup && part->AddObject(madeGroup)) << error;
    group = IModelObjectPtr(madeGroup);
  }

  std::unique_ptr<StdSolutionSaver> PickedSaver(const std::wstring& name = L"Base") {
    auto saver = std::make_unique<StdSolutionSaver>(mng, false);
    saver->GetWorkConfig()->m_standartSolutionLibName.SetFullFileName(library);
    saver->RewriteDefaultBaseObjParams(sst_pillar_base);
    saver->HandleBaseObject(BodyOf(column), ssbt_pillar);
    saver->HandleKnotObject(plate);
    if (group) saver->HandleKnotObject(group);
    saver->SetSolName(name);
    return saver;
  }

  void Save(const std::wstring& name = L"Base") {
    std::wstring error;
    ASSERT_TRUE(PickedSaver(name)->PerformSave((folder / "save.zpd").wstring(), &error)) << error;
  }

  IUserObject3DPtr column;
  IModelObjectPtr plate, seam, group;
};

std::vector<double> LineOf(const IModelObjectPtr& seam) {
  const auto points = IUserParametersPtr(seam)->GetParam(L"points");
  return points ? std::get<std::vector<double>>(*points) : std::vector<double>();
}

TEST_F(Seams, AGroupComesIntoTheKnotAndLeavesItAsItsSeam) {
  MakeColumnBase(true);
  auto saver = PickedSaver();
  EXPECT_TRUE(saver->IsGoodKnotObject(group));
  EXPECT_TRUE(saver->IsGoodKnotObject(seam));
  const std::size_t index = saver->GetKnotObjectIndex(seam);
  ASSERT_NE(index, StdSolutionSaver::kNotInKnot);
  EXPECT_EQ(saver->GetKnotObjectIndex(group), index);
  std::map<std::int32_t, IModelObjectPtr> knot;
  saver->GetTreeKnotObjects(knot);
  EXPECT_EQ(knot.size(), 2u);  // the plate and the seam; the group is none
  saver->HandleKnotObject(group);
  EXPECT_EQ(saver->GetKnotObjectIndex(group), StdSolutionSaver::kNotInKnot);
  EXPECT_EQ(saver->GetKnotObjectIndex(seam), StdSolutionSaver::kNotInKnot);
  // The seam's record names its group as its owner.
  SSolCreationParam record;
  saver->FillKnotObjectParam(seam, record);
  EXPECT_EQ(record.objType, o3d_UserDesignationObject3D);
  EXPECT_EQ(record.m_ownerObjType, o3d_UserDesignationCompObj);
  EXPECT_TRUE(StdSolutionBaseEditor::IsWeldSeamRecord(record));
}

TEST_F(Seams, TheSavedKnotHoldsTheSeamLastGroupedWithTheDescriptions) {
  for (const bool withSeam : {false, true}) {
    MakeColumnBase(withSeam);
    const std::wstring name = withSeam ? L"Welded" : L"Bare";
    Save(name);
    ExtractedSolution solution;
    std::wstring error;
    ASSERT_TRUE(solution.Extract(library, name + L".zpd", &error)) << error;
    const auto objects = solution.Document()->GetTopPart()->GetModelObjects();
    EXPECT_EQ(static_cast<bool>(solution.Document()->GetUserDataStorage(kDescriptions, false)), withSeam);
    if (!withSeam) {
      EXPECT_EQ(objects.size(), 2u);  // the column's copy and the plate
      continue;
    }
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_TRUE(zkapi::IsSeamObject(objects[2]));
    EXPECT_TRUE(zkapi::IsSeamGroup(objects[3]));
    EXPECT_EQ(zkapi::SeamsOfGroup(objects[3]).size(), 1u);
    // It welds the column's copy to the plate of the knot document.
    const auto joined = std::get<std::vector<zkapi::ObjectRef>>(*IUserParametersPtr(objects[2])->GetParam(L"joined"));
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[0].object, objects[0]->GetRef().object);
    EXPECT_EQ(joined[1].object, objects[1]->GetRef().object);
    EXPECT_TRUE(IFeaturePtr(objects[2])->IsValid());
    // No parameter set for a seam.
    KnotParamTable table;
    ReadKnotParamsData(solution.Document(), table);
    EXPECT_EQ(table.at(kDefaultParamRowName).size(), 1u);
  }
}

TEST_F(Seams, AppliedTheSeamIsMadeAfterTheMacroAtThePickedColumn) {
  MakeColumnBase(true);
  Save();
  const std::vector<double> saved = LineOf(seam);
  auto inserter = std::make_unique<StdSolutionInserter>(mng, false);
  std::wstring error;
  ASSERT_TRUE(inserter->LoadSolution(library, L"Base.zpd", &error)) << error;
  EXPECT_EQ(inserter->GetKnotObjectNames().size(), 2u);  // the plate and the seam
  for (const double x : {6000.0, -3000.0}) {
    const auto other = Profile(P(x, 0, 10), P(x, 0, 3000));
    inserter->Reset();
    inserter->HandleBaseObject(BodyOf(other), ssbt_pillar, 0);
    const IModelObjectPtr macro = inserter->CreateSolution(&error);
    ASSERT_TRUE(macro) << error;
    std::vector<IModelObjectPtr> made;
    inserter->GetCreatedObjects(made);
    ASSERT_EQ(made.size(), 1u);  // the plate alone is the macro's
    // The macro, the seam, its group, then the plate's specification object.
    const auto objects = document->GetTopPart()->GetModelObjects();
    ASSERT_GE(objects.size(), 4u);
    const IModelObjectPtr newSeam = objects[objects.size() - 3];
    EXPECT_TRUE(zkapi::SameObject(objects[objects.size() - 4], macro));
    ASSERT_TRUE(zkapi::IsSeamObject(newSeam));
    EXPECT_TRUE(zkapi::SameObject(zkapi::GroupOfSeam(newSeam), objects[objects.size() - 2]));
    EXPECT_TRUE(IFeaturePtr(newSeam)->IsValid());
    const auto content = zkapi::SmartPtr<zkapi::IMacroObject3D>(IUserObject3DPtr(macro)->GetParameterObject())->GetObjects();
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].object, made[0]->GetRef().object);
    // Moved with the column; welding it to the new plate.
    const std::vector<double> line = LineOf(newSeam);
    ASSERT_EQ(line.size(), saved.size());
    for (std::size_t i = 0; i < line.size(); ++i) EXPECT_NEAR(line[i] - saved[i], i % 3 == 0 ? x : 0.0, 1e-6) << i;
    const auto joined = std::get<std::vector<zkapi::ObjectRef>>(*IUserParametersPtr(newSeam)->GetParam(L"joined"));
    EXPECT_EQ(joined.at(0).object, other->GetRef().object);
    EXPECT_EQ(joined.at(1).object, made[0]->GetRef().object);
  }
  EXPECT_TRUE(WeldingModule::Instance().HasDescriptionOfProperties(document->GetTopPart()));
}

}  // namespace

// The import editor on the host model: a first import makes the objects, a
// repeated import of a file of the same name updates the members still there
// in their own objects and deletes the others, and a file that cannot be
// read changes nothing.
#include "build_counter.h"
#include "ifc_support.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/builders.h"

using namespace ifc_test;

namespace {

class ImportEditor : public IfcFixture {
protected:
  IPartPtr Part() const { return IZelkorDocument3DPtr(document)->GetWorkPart(); }
  std::vector<IModelObjectPtr> Objects() const { return Part()->GetModelObjects(); }
  IModelObjectPtr Named(const std::wstring& name) const {
    for (const IModelObjectPtr& object : Objects())
      if (object->GetName() == name)
        return object;
    return nullptr;
  }
  // One whole import, as the command runs it on a file choice and Enter;
  // the names of the members not built.
  std::vector<std::wstring> Import(const std::wstring& file) {
    IFCLoader& loader = Loader();
    loader.getMetalStructsWithIFC(file);
    loader.load(file);
    loader.createObjs(true);
    loader.deleteOldObjs();
    std::vector<std::wstring> unbuilt;
    for (const MetalStructIFCData* record : loader.unbuiltRecords())
      unbuilt.push_back(record->m_name);
    return unbuilt;
  }
};

}  // namespace

TEST_F(ImportEditor, RepeatedImportUpdatesKeptMembersAndDeletesTheOthers) {
  Import(Fixture("frame.ifc"));
  ASSERT_EQ(Objects().size(), 4u);
  const IModelObjectPtr beam = Named(L"B1");
  ASSERT_TRUE(beam);

  Import(Fixture("changed/frame.ifc"));  // the same short name from another folder
  EXPECT_EQ(Objects().size(), 3u);
  EXPECT_FALSE(Named(L"C2"));
  ASSERT_TRUE(Named(L"B1"));
  EXPECT_TRUE(zkapi::SameObject(Named(L"B1"), beam));
  const IMetalStructObject3DParamPtr params(IUserObject3DPtr(beam)->GetParameterObject());
  // Built from its placement's origin along the extrusion.
  EXPECT_TRUE(params->GetPoint(true).IsSame(MbCartPoint3D(0, 0, 3500)));
  EXPECT_TRUE(params->GetPoint(false).IsSame(MbCartPoint3D(6000, 0, 3500)));
}

TEST_F(ImportEditor, AnUnreadableFileOfTheSameNamePreparesAndDeletesNothing) {
  Import(Fixture("frame.ifc"));
  ASSERT_EQ(Objects().size(), 4u);
  const std::string path = Scratch("frame.ifc", ReadFile(Fixture("truncated.ifc")));
  IFCLoader& loader = Loader();
  loader.getMetalStructsWithIFC(Converters::FromUtf8(path));
  EXPECT_FALSE(loader.isEmpty());  // the earlier objects were found
  loader.load(Converters::FromUtf8(path));
  EXPECT_NE(loader.GetReadSummary().error, L"");
  EXPECT_TRUE(loader.isEmpty());
  EXPECT_TRUE(loader.GetUnmatchedObjects().empty());
  loader.deleteOldObjs();
  EXPECT_EQ(Objects().size(), 4u);
}

TEST_F(ImportEditor, MembersThatCannotBeBuiltAreNamedAndLeaveTheirObjectsAsTheyWere) {
  // The plate's outline crossing itself: a plate cannot be built on it.
  const std::wstring crossed = Converters::FromUtf8(Scratch("frame.ifc", ReadFile(Fixture("crossed_plate.ifc"))));
  const auto volume = [&] {
    const SPtr<MbSolid> solid = zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(Named(L"P1")));
    return solid ? solid->CalculateMassProperties(1.0).volume : 0.0;
  };

  EXPECT_EQ(Import(crossed), std::vector<std::wstring>{L"P1"});  // a new object: not made
  EXPECT_EQ(Objects().size(), 3u);
  EXPECT_FALSE(Named(L"P1"));

  EXPECT_TRUE(Import(Fixture("frame.ifc")).empty());
  ASSERT_TRUE(Named(L"P1"));
  EXPECT_NEAR(volume(), 400.0 * 300.0 * 10.0, 1e-3);

  EXPECT_EQ(Import(crossed), std::vector<std::wstring>{L"P1"});  // an earlier object: kept as it was
  EXPECT_EQ(Objects().size(), 4u);
  ASSERT_TRUE(Named(L"P1"));
  EXPECT_NEAR(volume(), 400.0 * 300.0 * 10.0, 1e-3);
}

TEST_F(ImportEditor, EachMemberIsBuiltOnceThroughTheCommandsEnd) {
  test_support::BuildCounter counter({mardune::kMetalStructKind, mardune::kPlateStructKind});
  {
    const TreeNeedRebuildUtil rebuild(IZelkorDocument3DPtr(document), true);
    Import(Fixture("frame.ifc"));
  }
  std::map<std::uint32_t, int> once;
  for (const IModelObjectPtr& object : Objects())
    once[object->GetRef().object] = 1;
  EXPECT_EQ(once.size(), 4u);
  EXPECT_EQ(counter.Take(), once);
}

// The import editor on the host model: a first import makes the objects, a
// repeated import of a file of the same name updates the members still there
// in their own objects and deletes the others, and a file that cannot be
// read changes nothing.
#include "ifc_support.h"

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
  // One whole import, as the command runs it on a file choice and Enter.
  void Import(const std::wstring& file) {
    IFCLoader& loader = Loader();
    loader.getMetalStructsWithIFC(file);
    loader.load(file);
    loader.createObjs(true);
    loader.deleteOldObjs();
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
  EXPECT_TRUE(params->GetPoint(true).IsSame(MbCartPoint3D(6000, 0, 3500)));
  EXPECT_TRUE(params->GetPoint(false).IsSame(MbCartPoint3D(0, 0, 3500)));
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

// The property sheet of a selected belt: the rows of an open and of a closed
// belt, what an applied row changes, and the caches between a choice and its
// application, which take only what this sheet chose.
#include <gtest/gtest.h>

#include "core/Ferrolan.h"
#include "core/ObjectKinds.h"
#include "mardune/ObjectProperties.h"
#include "plates/BeltEditor.h"
#include "plates/BeltLibProperties.h"
#include "res/Ferrolan_res.h"
#include "sheets_support.h"
#include "test_paths.h"
#include "zkapi/host_panel.h"

using namespace sheets_test;

namespace {

class BeltSheetTest : public ::testing::Test {
protected:
  void SetUp() override {
    library = host.app->AddLibrary(L"Ferrolan", test_paths::Plugin().wstring());
    std::string error;
    ASSERT_TRUE(library->GetHostDictionary()->LoadFile(
        (test_paths::PluginDir() / "Texts" / "Ferrolan.tsv").string(), &error))
        << error;
    ASSERT_TRUE(LoadZelkorLibrary(*host.app, actions));
    host.app->SetActiveDocument(SmartPtr<zkhost::HostDocument>(host.document));
    column = host.AddBox({0, 0, 0}, {200, 200, 1000});
  }
  void TearDown() override { FerrolanResModule.reset(); }

  std::shared_ptr<ShapeMng> Manager() const {
    return CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(host.document));
  }
  // A belt 100 x 10 in the middle of the column, made through the editor and
  // selected.
  IUserObject3DPtr MakeBelt(std::vector<int> faces) {
    BeltEditor editor(Manager(), false);
    EXPECT_TRUE(editor.CreateNewObjectByConfig());
    for (int face : faces)
      editor.AddOrRemoveBaseFace(host.FaceObject(column, face));
    const IBeltObjectParamPtr belt = editor.GetWorkBeltObjectParam();
    belt->SetWidth(100);
    belt->SetThick(10);
    belt->SetLocation(1);
    EXPECT_TRUE(editor.CreateObject());
    const IUserObject3DPtr object(editor.GetObjectByIndex(0));
    editor.StopEditing();
    host.document->GetSelectionManager()->UnselectAll();
    host.document->GetSelectionManager()->Select(IZelkorAPIObjectPtr(object));
    return object;
  }
  SmartPtr<BeltLibProperties> Sheet() {
    return SmartPtr<BeltLibProperties>(
        new BeltLibProperties(L"Ferrolan", GetFerrolanResModule(), IZelkorDocument3DPtr(host.document), false));
  }
  static IPropertyParamPtr Param(int id, const zkapi::PropertyValue& value = {}) {
    auto param = zkapi::MakeObject<zkhost::HostPropertyParam>();
    param->SetId(id);
    param->SetValue(value);
    return IPropertyParamPtr(param);
  }
  static IBeltObjectParamPtr Params(const IUserObject3DPtr& object) {
    return IBeltObjectParamPtr(object->GetParameterObject());
  }
  static std::vector<int> Ids(BeltLibProperties& sheet) {
    std::vector<int> ids;
    for (int i = 0; i < 28; ++i)
      ids.push_back(sheet.GetPropertyID(i));
    return ids;
  }

  Host host;
  SmartPtr<zkhost::ProceduresLibrary> library;
  zkhost::LibraryActions actions;
  IUserObject3DPtr column;
};

TEST_F(BeltSheetTest, AnOpenBeltListsItsEndingsAClosedOneItsGap) {
  MakeBelt({0, 2});
  auto open = Sheet();
  EXPECT_EQ(open->GetGroupName(), LoadStr(IDS_GROUP_BELT));
  std::vector<int> expected;
  for (int id = 3115; id <= 3141; ++id)
    expected.push_back(id == 3125 ? -1 : id);
  expected.push_back(0);
  EXPECT_EQ(Ids(*open), expected);

  MakeBelt({0, 2, 1, 3});
  auto closed = Sheet();
  for (int i = 0; i < 27; ++i)
    expected[i] = i < 16 ? 3115 + i : -1;
  EXPECT_EQ(Ids(*closed), expected);
}

TEST_F(BeltSheetTest, RowsShowTheBeltAndTheirEditability) {
  const IUserObject3DPtr belt = MakeBelt({0, 2});
  IBeltEndingParamPtr endings = Params(belt)->GetEndingParam();
  auto sheet = Sheet();
  const auto value = [&](int id) {
    IPropertyParamPtr param = Param(id);
    EXPECT_TRUE(sheet->UpdateProperty(param));
    return param;
  };
  EXPECT_EQ(std::get<double>(value(ID_PROP_BELT_WIDTH)->GetValue()), 100.0);
  EXPECT_EQ(std::get<std::wstring>(value(ID_PROP_BELT_LOCATION)->GetValue()), ZelkorAppl::LoadMarduneStr(30101));
  EXPECT_EQ(std::get<bool>(value(ID_PROP_BELT_WIDTH_SYMMETRY)->GetValue()), true);
  // Symmetric width: no direction to choose.
  EXPECT_FALSE(value(ID_PROP_BELT_WIDTH_BUILD_DIRECTION)->GetEditable());
  EXPECT_EQ(std::get<std::wstring>(value(ID_PROP_BELT_ENDINGS_TYP_1)->GetValue()), ZelkorAppl::LoadMarduneStr(30147));
  EXPECT_TRUE(value(ID_PROP_BELT_ENDINGS_OFFSET_2)->GetEditable());
  EXPECT_TRUE(value(ID_PROP_BELT_ENDINGS_SIZES_1)->GetEditable());

  // The location list is 30102, 30101, 30103 while the values 1, 2, 3 show
  // 30101, 30102, 30103.
  IPropertyParamPtr location = Param(0);
  ASSERT_TRUE(sheet->GetProperty(8, location));
  EXPECT_EQ(location->GetListItems(), (std::vector<std::wstring>{ZelkorAppl::LoadMarduneStr(30102),
                                                                  ZelkorAppl::LoadMarduneStr(30101),
                                                                  ZelkorAppl::LoadMarduneStr(30103)}));

  endings->SetSymmetric(true);
  endings->SetAuto(true, true);
  {
    BeltEditor editor(Manager(), true);
    editor.AddObject(IModelObjectPtr(belt));
    IBeltObjectParamPtr(editor.GetObjectParam(std::uint64_t{0}))->GetEndingParam()->SetSymmetric(true);
    IBeltObjectParamPtr(editor.GetObjectParam(std::uint64_t{0}))->GetEndingParam()->SetAuto(true, true);
    ASSERT_TRUE(editor.CreateObject());
    editor.StopEditing();
  }
  EXPECT_FALSE(value(ID_PROP_BELT_ENDINGS_OFFSET_2)->GetEditable());
  EXPECT_FALSE(value(ID_PROP_BELT_ENDINGS_SIZES_1)->GetEditable());
}

TEST_F(BeltSheetTest, AppliedRowsRebuildTheBelt) {
  const IUserObject3DPtr belt = MakeBelt({0, 2});
  const struct {
    int id;
    zkapi::PropertyValue value;
    double volume;
  } cases[] = {
      {ID_PROP_BELT_WIDTH, 150.0, 2 * 200.0 * 150.0 * 10.0},
      {ID_PROP_BELT_THICKNESS, 12.0, 2 * 200.0 * 150.0 * 12.0},
      {ID_PROP_BELT_WIDTH_SYMMETRY, false, 2 * 200.0 * 150.0 * 12.0},
      // Up from the top of the column: off the faces, refused.
      {ID_PROP_BELT_LOCATION, ZelkorAppl::LoadMarduneStr(30103), 2 * 200.0 * 150.0 * 12.0},
      {ID_PROP_BELT_WIDTH_BUILD_DIRECTION, std::int32_t(30465), 2 * 200.0 * 150.0 * 12.0},
      {ID_PROP_BELT_OFFSET, -300.0, 2 * 200.0 * 150.0 * 12.0},
      {ID_PROP_BELT_ENDINGS_OFFSET_1, 50.0, (400.0 - 50.0) * 150.0 * 12.0},
      // The pointed end (its first typesize, 50 long) keeps half its zone.
      {ID_PROP_BELT_ENDINGS_TYP_2, std::wstring(L"pointed.ENDING"), (350.0 * 150.0 - 50.0 * 150.0 / 2) * 12.0},
  };
  for (const auto& c : cases) {
    auto sheet = Sheet();
    EXPECT_EQ(sheet->ApplyProperty(Param(c.id, c.value)), 1);
    if (c.volume > 0.0) {
      EXPECT_NEAR(Volume(belt), c.volume, 1.0) << c.id;
    }
  }
  EXPECT_EQ(Params(belt)->GetLocation(), 1);
  EXPECT_NEAR(Bounds(belt).pmin.z, 50.0, 1e-6);
  EXPECT_EQ(Params(belt)->GetEndingParam()->GetEndingType(false), bet_userEnding);
  // A zero thickness is refused: the belt stays as it was.
  const double before = Volume(belt);
  Sheet()->ApplyProperty(Param(ID_PROP_BELT_THICKNESS, 0.0));
  EXPECT_NEAR(Volume(belt), before, 1.0);
  EXPECT_EQ(Params(belt)->GetThick(), 12.0);
  // The plain ending text makes the ending plain again.
  Sheet()->ApplyProperty(Param(ID_PROP_BELT_ENDINGS_TYP_2, ZelkorAppl::LoadMarduneStr(30147)));
  EXPECT_EQ(Params(belt)->GetEndingParam()->GetEndingType(false), bet_freeEnding);
}

// A belt in the materials section is counted by its mass, as every other
// object there; a section no specification has changes nothing.
TEST_F(BeltSheetTest, TheSpecificationSectionSetsHowTheBeltIsCounted) {
  const IUserObject3DPtr belt = MakeBelt({0, 2});
  Sheet()->ApplyProperty(Param(ID_PROP_BELT_SPC_SECTION, std::wstring(L"Materials")));
  EXPECT_EQ(Params(belt)->GetSpcSynchronizeParam()->GetSectionNum(), 35u);
  EXPECT_EQ(Params(belt)->GetSpcSynchronizeParam()->GetValueType(), 2u);
  Sheet()->ApplyProperty(Param(ID_PROP_BELT_SPC_SECTION, std::wstring(L"Drawings")));
  EXPECT_EQ(Params(belt)->GetSpcSynchronizeParam()->GetSectionNum(), 35u);
}

TEST_F(BeltSheetTest, TheSourceRowChangesOnlyTheSheet) {
  const IUserObject3DPtr belt = MakeBelt({0, 2});
  auto sheet = Sheet();
  sheet->ApplyProperty(Param(ID_PROP_BELT_SORTAMENT_TYPE, std::wstring(L"CATALOGUE SECTION")));
  EXPECT_EQ(sheet->GetSheetAssortmentType(), at_Tarsa);
  EXPECT_EQ(Params(belt)->GetAssortmentType(), at_Unknown);
  sheet->ApplyProperty(Param(ID_PROP_BELT_SORTAMENT_TYPE, std::wstring(L"other")));
  EXPECT_EQ(sheet->GetSheetAssortmentType(), at_Unknown);
}

// No code of the program stores a thickness under "CashedPropThickParams":
// applying the section of a Quorrel belt takes one only when a thickness
// above zero is stored, and a section another sheet cached is not this
// belt's choice.
TEST_F(BeltSheetTest, CachesTakeOnlyWhatIsThereAndWhatThisSheetChose) {
  const IUserObject3DPtr belt = MakeBelt({0, 2});
  {
    BeltEditor editor(Manager(), true);
    editor.AddObject(IModelObjectPtr(belt));
    editor.SetAssortmentType(at_Quorrel);
    ASSERT_TRUE(editor.CreateObject());
    editor.StopEditing();
  }
  const IZelkorDocument3DPtr document(host.document);
  ZelkorAppl::WriteObjectToStorage(std::vector<std::uint8_t>{1, 2, 3}, document, L"FerrolanCfg", L"CashedPropParams");
  auto sheet = Sheet();
  EXPECT_EQ(sheet->GetSheetAssortmentType(), at_Quorrel);
  sheet->ApplyProperty(Param(ID_PROP_BELT_SORTAMENT));
  EXPECT_EQ(Params(belt)->GetThick(), 10.0);
  EXPECT_TRUE(IFeaturePtr(belt)->IsValid());
  EXPECT_TRUE(Params(belt)->GetQuorrelParam()->GetPackedParams().empty());
  ZelkorAppl::WriteObjectToStorage(0.0, document, L"FerrolanCfg", L"CashedPropThickParams");
  sheet->ApplyProperty(Param(ID_PROP_BELT_SORTAMENT));
  EXPECT_EQ(Params(belt)->GetThick(), 10.0);
  ZelkorAppl::WriteObjectToStorage(14.0, document, L"FerrolanCfg", L"CashedPropThickParams");
  sheet->ApplyProperty(Param(ID_PROP_BELT_SORTAMENT));
  EXPECT_EQ(Params(belt)->GetThick(), 14.0);

  // Typesizes: nothing chosen, nothing applied (the ending keeps its own).
  Sheet()->ApplyProperty(Param(ID_PROP_BELT_ENDINGS_TYP_1, std::wstring(L"Tapered.ending")));
  const VariableMap sizes = Params(belt)->GetEndingParam()->GetTyposizes(true);
  ASSERT_FALSE(sizes.empty());
  Sheet()->ApplyProperty(Param(ID_PROP_BELT_ENDINGS_SIZES_1));
  EXPECT_EQ(Params(belt)->GetEndingParam()->GetTyposizes(true), sizes);

  // The sheet's own cache ends with it.
  sheet.reset();
  EXPECT_FALSE(ZelkorAppl::ReadObjectFromStorage(document, L"FerrolanCfg", L"CashedPropParams"));
}

}  // namespace

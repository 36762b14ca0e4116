// The property sheet of a selected plate: the sheet of the catalogue chosen
// through the reference book and applied through the cache with its
// thickness, and the caches this sheet did not write left alone.
#include "core/ObjectKinds.h"
#include "mardune/ObjectProperties.h"
#include "plates/PlateStructEditor.h"
#include "plates/PlateStructLibProperties.h"
#include "plugin_support.h"
#include "res/Ferrolan_res.h"

using namespace profiles_test;

namespace {

constexpr const wchar_t* kStorage = L"FerrolanCfg";
constexpr const wchar_t* kCache = L"CashedPropParams";
constexpr const wchar_t* kThickCache = L"CashedPropThickParams";

class PlateSheetTest : public PluginFixture {
protected:
  void SetUp() override {
    PluginFixture::SetUp();
    PlateStructEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    editor.GetWorkObjectParam()->SetThickness(12.0);
    editor.GetWorkObjectParam()->GetPointOnSurfaceParam()->SetPointIsSet(true);
    ASSERT_TRUE(editor.CreateObject());
    plate = IUserObject3DPtr(editor.GetObjectByIndex(0));
    editor.StopEditing();
    document->GetSelectionManager()->Select(IZelkorAPIObjectPtr(plate));
  }
  SmartPtr<PlateStructLibProperties> Sheet() {
    return SmartPtr<PlateStructLibProperties>(
        new PlateStructLibProperties(L"Ferrolan", GetFerrolanResModule(), IZelkorDocument3DPtr(document), false));
  }
  static IPropertyParamPtr Param(int id, const zkapi::PropertyValue& value = {}) {
    auto param = zkapi::MakeObject<zkhost::HostPropertyParam>();
    param->SetId(id);
    param->SetValue(value);
    return IPropertyParamPtr(param);
  }
  IPlateObject3DParamPtr Params() const { return IPlateObject3DParamPtr(plate->GetParameterObject()); }
  void SetSource(AssortmentType source) {
    PlateStructEditor editor(Manager(), true);
    IPlateObject3DParamPtr(editor.AddObject(IModelObjectPtr(plate)))->SetAssortmentType(source);
    ASSERT_TRUE(editor.CreateObject());
    editor.StopEditing();
  }

  IUserObject3DPtr plate;
};

TEST_F(PlateSheetTest, ChosenSheetIsAppliedWithItsThickness) {
  ScriptedDialogs dialogs;
  dialogs.dialogs.push_back(
      ChooseSection(QStringLiteral("Прокат листовой горячекатаный по ГОСТ 19903-2015"), QStringLiteral("20")));
  auto sheet = Sheet();
  sheet->ApplyProperty(Param(ID_PROP_PLATE_SORTAMENT_TYPE, LoadStr(30363)));
  EXPECT_EQ(sheet->GetSheetAssortmentType(), at_Tarsa);
  EXPECT_TRUE(sheet->OnChoiceProperty(Param(ID_PROP_PLATE_SORTAMENT)));
  // Chosen, not yet applied.
  EXPECT_DOUBLE_EQ(Params()->GetThickness(), 12.0);
  sheet->ApplyProperty(Param(ID_PROP_PLATE_SORTAMENT));
  EXPECT_EQ(Params()->GetAssortmentType(), at_Tarsa);
  EXPECT_DOUBLE_EQ(Params()->GetThickness(), 20.0);
  // 7850 kg/m3 of the sheet's standard.
  const auto density = IUserParametersPtr(plate)->GetParam(ZelkorAppl::kMassDensityKey);
  ASSERT_TRUE(density);
  EXPECT_DOUBLE_EQ(std::get<double>(*density), 7.85);
}

// The reference book offers sheets only; leaving it chooses nothing, and a
// sheet not set to the catalogue source opens no book at all.
TEST_F(PlateSheetTest, CancelledChoiceChangesNothing) {
  ScriptedDialogs dialogs;
  dialogs.dialogs.push_back(ChooseSection(QString(), QString()));
  auto sheet = Sheet();
  EXPECT_FALSE(sheet->OnChoiceProperty(Param(ID_PROP_PLATE_SORTAMENT)));
  EXPECT_EQ(dialogs.opened, 0);
  sheet->ApplyProperty(Param(ID_PROP_PLATE_SORTAMENT_TYPE, LoadStr(30363)));
  EXPECT_FALSE(sheet->OnChoiceProperty(Param(ID_PROP_PLATE_SORTAMENT)));
  EXPECT_EQ(dialogs.opened, 1);
  EXPECT_FALSE(ZelkorAppl::ReadObjectFromStorage(IZelkorDocument3DPtr(document), kStorage, kCache).has_value());
  sheet->ApplyProperty(Param(ID_PROP_PLATE_SORTAMENT));
  EXPECT_EQ(Params()->GetAssortmentType(), at_Unknown);
  EXPECT_DOUBLE_EQ(Params()->GetThickness(), 12.0);
}

// The profile sheet keeps its section under the same key, and nothing
// writes the thickness key: a sheet applies neither unless it chose the
// section itself.
TEST_F(PlateSheetTest, CachesThisSheetDidNotWriteAreNotApplied) {
  for (const AssortmentType source : {at_Tarsa, at_Quorrel}) {
    SCOPED_TRACE(static_cast<int>(source));
    SetSource(source);
    ZelkorAppl::WriteObjectToStorage(mardune::PackSection(CatalogueSection(L"GOST 8509-93", L"50x50x5")),
                                     IZelkorDocument3DPtr(document), kStorage, kCache);
    ZelkorAppl::WriteObjectToStorage(0.0, IZelkorDocument3DPtr(document), kStorage, kThickCache);
    const std::vector<std::uint8_t> before = Params()->GetTarsaParam()->GetPackedParams();
    Sheet()->ApplyProperty(Param(ID_PROP_PLATE_SORTAMENT));
    EXPECT_DOUBLE_EQ(Params()->GetThickness(), 12.0);
    EXPECT_EQ(Params()->GetTarsaParam()->GetPackedParams(), before);
    EXPECT_TRUE(IFeaturePtr(plate)->IsValid());
    // The sheet took both keys away when it went.
    EXPECT_FALSE(ZelkorAppl::ReadObjectFromStorage(IZelkorDocument3DPtr(document), kStorage, kThickCache));
  }
}

TEST_F(PlateSheetTest, PropertyIdsComeInTheirOrder) {
  std::vector<int> ids;
  auto sheet = Sheet();
  for (int i = -1; i < 18; ++i)
    ids.push_back(sheet->GetPropertyID(i));
  EXPECT_EQ(ids, (std::vector<int>{0, 3075, 3076, 3077, 3078, 3079, 3080, 3081, 3086, 3087, 3088, 3089, 3101, 3102,
                                   3103, 3104, 3105, 0, 0}));
  // The position point's resource ids run with the point types.
  EXPECT_EQ(PlateStructLibProperties::GetSpecialPointTypeByResID(13019), sp_Fisrt);
  EXPECT_EQ(PlateStructLibProperties::GetSpecialPointTypeByResID(13027), sp_Ninth);
  EXPECT_EQ(PlateStructLibProperties::GetSpecialPointTypeByResID(13028), sp_Unknown);
}

}  // namespace

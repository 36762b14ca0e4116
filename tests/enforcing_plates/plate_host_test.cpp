// Enforcing plates in the host model: the size maps a new or edited plate is
// given, what a created plate writes back to the configuration, and the
// property sheets (their rows, and the cache between a dialog's choice and
// the change it makes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <functional>

#include "core/Ferrolan.h"
#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "enforcing_plates/EnforcePlateSheets.h"
#include "mardune/Converters.h"
#include "mardune/DialogDriver.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"
#include "box_faces.h"
#include "queued_dialogs.h"
#include "test_paths.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"
#include "zkapi/host.h"

using mardune::EnforcePlateRecord;
using zkapi::SmartPtr;

namespace {

using Dialogs = test_support::QueuedDialogs;
using test_support::FaceWithNormal;

class PlateHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    app = zkapi::MakeObject<zkhost::HostApplication>();
    library = app->AddLibrary(L"Ferrolan", test_paths::Plugin().wstring());
    std::string error;
    ASSERT_TRUE(library->GetHostDictionary()->LoadFile(
        (test_paths::PluginDir() / "Texts" / "Ferrolan.tsv").string(), &error))
        << error;
    ASSERT_TRUE(LoadZelkorLibrary(*app, actions));
    document = SmartPtr<zkhost::HostDocument3D>(app->NewDocument(zkDocumentPart));
    app->SetActiveDocument(SmartPtr<zkhost::HostDocument>(document));
    // Two slabs 200 x 100 one above the other, 140 apart: the top of the
    // lower one and the underside of the upper one face each other.
    IPartPtr part = IZelkorDocument3DPtr(document)->GetWorkPart();
    const IUserObject3DPtr lower = zkapi::CreateBoxObject(*part, {0, 0, 0}, {200, 100, 10});
    const IUserObject3DPtr upper = zkapi::CreateBoxObject(*part, {0, 0, 150}, {200, 100, 10});
    ASSERT_TRUE(lower && part->AddObject(lower) && upper && part->AddObject(upper));
    face1 = FaceWithNormal(lower, 1);
    face2 = FaceWithNormal(upper, -1);
  }
  void TearDown() override {
    for (const auto& open : std::vector<SmartPtr<zkhost::HostDocument>>(app->Documents())) app->CloseDocument(open);
    document.reset();
    ZelkorAppl::ResetZelkor();
    FerrolanResModule.reset();
  }
  std::shared_ptr<ShapeMng> Manager() const {
    return CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(document));
  }
  // A plate made by an editor of the kind between the two faces.
  template <class Editor>
  IUserObject3DPtr MakePlate(std::int32_t form) {
    Editor editor(Manager(), false);
    EXPECT_TRUE(editor.CreateNewObjectByConfig());
    auto plate = editor.GetWorkObjectParam();
    plate->SetBaseFace(1, face1);
    plate->SetBaseFace(2, face2);
    plate->SetForm(form);
    EXPECT_TRUE(editor.CreateObject()) << (editor.GetBuildErrors().empty() ? std::string()
                                                                          : Converters::ToUtf8(editor.GetBuildErrors()[0]));
    const IUserObject3DPtr object(editor.GetObjectByIndex(0));
    editor.StopEditing();
    return object;
  }
  template <class Sheet>
  SmartPtr<Sheet> SheetOf(const IUserObject3DPtr& object) {
    document->GetSelectionManager()->UnselectAll();
    document->GetSelectionManager()->Select(IZelkorAPIObjectPtr(object));
    return SmartPtr<Sheet>(new Sheet(L"Ferrolan", GetFerrolanResModule(), IZelkorDocument3DPtr(document), false));
  }
  static std::vector<int> Ids(BaseLibProperies& sheet, int count = 17) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(sheet.GetPropertyID(i));
    return ids;
  }
  static IPropertyParamPtr Param(int id, const zkapi::PropertyValue& value = {}) {
    auto param = zkapi::MakeObject<zkhost::HostPropertyParam>();
    param->SetId(id);
    param->SetValue(value);
    return IPropertyParamPtr(param);
  }
  static EnforcePlateRecord Plate(const IUserObject3DPtr& object) {
    return *EnforcePlateRecord::Of(IAPIObjectPtr(object));
  }
  bool Stored(const wchar_t* key) const {
    return ZelkorAppl::ReadObjectFromStorage(IZelkorDocument3DPtr(document), L"FerrolanCfg", key).has_value();
  }

  SmartPtr<zkhost::HostApplication> app;
  SmartPtr<zkhost::ProceduresLibrary> library;
  zkhost::LibraryActions actions;
  SmartPtr<zkhost::HostDocument3D> document;
  zkapi::ObjectRef face1, face2;
};

// A sheet dialog answer: the catalogue's sheet of a thickness.
std::function<int(QDialog&)> ChooseSheet(const QString& thickness) {
  return [=](QDialog& dialog) {
    auto* standard = dialog.findChild<QComboBox*>(QStringLiteral("cb_standard"));
    auto* section = dialog.findChild<QComboBox*>(QStringLiteral("cb_section"));
    if (!standard || !section) return int(QDialog::Rejected);
    section->setCurrentIndex(section->findText(thickness));
    return int(QDialog::Accepted);
  };
}

}  // namespace

// The maps a plate is given: all forms' maps when the required ones hold
// sizes (an empty one among the others is given, and taken as no change),
// none when a required one is empty; a plate's own form is left out.
TEST(SizeMaps, GivenWhenTheRequiredFormsHoldSizes) {
  const VariableMap some{{L"a", 1}};
  struct Case {
    const char* what;
    FormMaps maps;
    std::int32_t skip;
    std::vector<std::int32_t> given;
  };
  const Case cases[] = {
      {"form 4 empty", {{1, some}, {2, some}, {3, some}, {5, some}}, 0, {2, 1, 3, 4, 5}},
      {"form 5 missing", {{1, some}, {2, some}, {3, some}, {4, some}}, 0, {}},
      {"form 1 empty", {{1, {}}, {2, some}, {3, some}, {4, some}, {5, some}}, 0, {}},
      {"an edited plate of form 3", {{1, some}, {2, some}, {3, some}, {4, some}, {5, some}}, 3, {2, 1, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormMaps maps = c.maps;
    std::vector<std::int32_t> given;
    for (const auto& [form, sizes] : SizeMapsToGive(maps, {2, 1, 3, 4, 5}, {2, 1, 3, 5}, c.skip)) given.push_back(form);
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(maps.size(), 5u);  // a form without a map has an empty one now
  }
}

TEST_F(PlateHostTest, AnEmptyMapLeavesAPlatesSizes) {
  const IUserObject3DPtr rib = MakePlate<StiffeningPlateEditor>(spf_rect_spec_v1);
  EnforcePlateRecord plate(rib->CloneParameters());
  const VariableMap before = plate.GetVariables(spf_rect_spec_v1);
  ASSERT_FALSE(before.empty());
  plate.SetVariables(spf_rect_spec_v1, {});
  EXPECT_EQ(plate.GetVariables(spf_rect_spec_v1), before);
}

// A stored placement between pipes out of the four (a damaged or foreign
// record) reads as the first, never as a value the builder does not know.
TEST_F(PlateHostTest, AStoredPipePlacementOutOfRangeReadsAsTheFirst) {
  const IUserObject3DPtr rib = MakePlate<StiffeningPlateEditor>(spf_rect_spec_v1);
  EnforcePlateRecord plate(rib->CloneParameters());
  EXPECT_EQ(plate.GetCylinderCylinderPosition(), spccp_one);
  plate.SetCylinderCylinderPosition(spccp_four);
  EXPECT_EQ(plate.GetCylinderCylinderPosition(), spccp_four);
  for (std::int32_t stored : {-1, 4, 1000}) {
    plate.Record()->SetParam(L"cylinderPosition", stored);
    EXPECT_EQ(plate.GetCylinderCylinderPosition(), spccp_one) << stored;
  }
}

TEST_F(PlateHostTest, ACreatedPlateIsTheNextPlatesStartAnEditedOneChangesNothing) {
  {
    StiffeningPlateEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    auto plate = editor.GetWorkObjectParam();
    plate->SetBaseFace(1, face1);
    plate->SetBaseFace(2, face2);
    plate->SetForm(spf_rect_spec_v2);
    plate->SetThickness(14);
    plate->SetVariableValue(spf_rect_spec_v2, L"a", 33);
    ASSERT_TRUE(editor.CreateObject());
    // The rectangle on a third face is kept as the rectangle on two.
    const FerrolanConfigPtr config = editor.GetWorkConfig();
    EXPECT_EQ(config->m_stiifeningPlateParam.m_form, spf_rect_spec_v1);
    EXPECT_EQ(config->m_stiifeningPlateParam.m_thickness, 14);
    EXPECT_EQ(config->m_stiifeningPlateParam.m_typosizes[spf_rect_spec_v2].at(L"a"), 33);
    editor.StopEditing();
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    EXPECT_EQ(editor.GetWorkObjectParam()->GetThickness(), 14);
    editor.StopEditing();
  }
  const IUserObject3DPtr rib = MakePlate<StiffeningPlateEditor>(spf_triangle);
  StiffeningPlateEditor editor(Manager(), true);
  editor.AddObject(IModelObjectPtr(rib));
  const StiffeningPlateCfg before = editor.GetWorkConfig()->m_stiifeningPlateParam;
  editor.SetThickness(30);
  ASSERT_TRUE(editor.CreateObject());
  EXPECT_EQ(editor.GetWorkConfig()->m_stiifeningPlateParam.m_thickness, before.m_thickness);
  EXPECT_EQ(Plate(rib).GetThickness(), 30);
}

TEST_F(PlateHostTest, ARibBetweenFacingFacesHasTheMassOfItsContour) {
  const IUserObject3DPtr rib = MakePlate<StiffeningPlateEditor>(spf_simple_plate);
  // The whole gap (the face distance) over the whole face, 10 thick.
  double volume = 0;
  for (const auto& body : IFeaturePtr(rib)->GetResultBodies())
    if (body) volume += zkapi::GetBodySolid(body)->CalculateMassProperties(1.0).volume;
  // The gap of 140 across the face (its 100, the thickness running along its
  // longer side), 10 thick.
  EXPECT_NEAR(volume, 140 * 100 * 10, 1);
  EXPECT_EQ(Plate(rib).Record()->GetParam(ZelkorAppl::kMassDensityKey).has_value(), true);
}

// The rows of the sheets by index: 0 ends the list, -1 is a row the plate
// has not now, and the rows after it still show.
TEST_F(PlateHostTest, SheetRowsByIndex) {
  const auto rect = SheetOf<StiffeningPlateStructLibProperties>(MakePlate<StiffeningPlateEditor>(spf_rect_spec_v1));
  EXPECT_EQ(Ids(*rect), (std::vector<int>{3024, 3027, 3029, 3030, 3031, 3032, 3033, 3034, 3035, -1, -1, 3106, 3107,
                                          3108, 3109, 3110, 0}));
  // A form without a size dialog: no size row, the rest stays.
  const auto plain = SheetOf<StiffeningPlateStructLibProperties>(MakePlate<StiffeningPlateEditor>(spf_simple_plate));
  EXPECT_EQ(Ids(*plain)[1], -1);
  EXPECT_EQ(Ids(*plain)[15], 3110);
  const auto butt = SheetOf<ButtKneeLibProperties>(MakePlate<ButtKneePlateEditor>(bkf_trapezoid));
  EXPECT_EQ(Ids(*butt), (std::vector<int>{3165, 3166, 3167, 3168, 3169, 3170, -1, -1, 3171, -1, -1, 3172, 3173, 3174,
                                          3175, 3176, 0}));
  const auto knee = SheetOf<KneePlateStructLibProperties>(MakePlate<KneePlateEditor>(spf_knee_form4));
  const std::vector<int> kneeIds = Ids(*knee, 32);
  EXPECT_EQ(kneeIds[1], 3146);
  EXPECT_EQ(kneeIds[11], -1);  // chamfers only for forms 1, 2, 3 and 6
  EXPECT_EQ(kneeIds[12], -1);
  EXPECT_EQ(kneeIds[18], -1);  // the flange only on form 1
  EXPECT_EQ(kneeIds[31], 0);
}

// The position-controls flag: a plate stored before it reads it clear (its
// location row stays); a point that places the plate sets it and the
// butt-knee plate's list leaves out its location, releasing the point
// clears it.
TEST_F(PlateHostTest, APointThatPlacesAButtKneePlateTakesItsLocationRow) {
  const IUserObject3DPtr butt = MakePlate<ButtKneePlateEditor>(bkf_trapezoid);
  EnforcePlateRecord plate = Plate(butt);
  plate.Record()->RemoveParam(L"hidePositionControls");
  EXPECT_FALSE(plate.GetHidePositionControls());
  EXPECT_EQ(Ids(*SheetOf<ButtKneeLibProperties>(butt))[5], 3170);
  plate.SetPositionPoint(MbCartPoint3D(100, 50, 80));
  EXPECT_TRUE(plate.GetHidePositionControls());
  EXPECT_EQ(Ids(*SheetOf<ButtKneeLibProperties>(butt))[5], -1);
  plate.SetPositionPoint(std::nullopt);
  EXPECT_FALSE(plate.GetHidePositionControls());
  EXPECT_EQ(Ids(*SheetOf<ButtKneeLibProperties>(butt))[5], 3170);
}

// The flange's rows of a knee plate of form 1 follow what the flange uses.
TEST_F(PlateHostTest, FlangeRowsFollowTheFlange) {
  struct RowsCase {
    const char* what;
    void (*change)(mardune::KneeFlange&);
    std::vector<int> ids;  // indices 18 to 30
  };
  const RowsCase cases[] = {
      {"flange off", [](mardune::KneeFlange& f) { f.use = false; },
       {3177, 3178, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"flange without cuts", [](mardune::KneeFlange& f) { f.use = true, f.useCut = false; },
       {3177, 3178, 3179, -1, -1, -1, -1, -1, -1, -1, 3187, 3188, 3189}},
      {"straight cuts", [](mardune::KneeFlange& f) { f.use = f.useCut = true, f.cutType = kfct_straight; },
       {3177, 3178, 3179, 3180, 3181, -1, 3183, 3184, -1, -1, 3187, 3188, 3189}},
      {"round cuts", [](mardune::KneeFlange& f) { f.use = f.useCut = true, f.cutType = kfct_round; },
       {3177, 3178, 3179, 3180, -1, 3182, -1, -1, 3185, 3186, 3187, 3188, 3189}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const IUserObject3DPtr object = MakePlate<KneePlateEditor>(spf_knee_form1);
    EnforcePlateRecord plate = Plate(object);
    mardune::KneeFlange flange = plate.GetFlange();
    c.change(flange);
    plate.SetFlange(flange);
    const std::vector<int> ids = Ids(*SheetOf<KneePlateStructLibProperties>(object), 32);
    EXPECT_EQ(std::vector<int>(ids.begin() + 18, ids.begin() + 31), c.ids);
  }
}

TEST_F(PlateHostTest, LocationTexts) {
  EXPECT_EQ(BaseEnforcePlateLibProperties::GetPlateLocationByStr(L"Centre"), 1u);
  EXPECT_EQ(BaseEnforcePlateLibProperties::GetPlateLocationByStr(L"LEFT"), 2u);
  EXPECT_EQ(BaseEnforcePlateLibProperties::GetPlateLocationByStr(L"right"), 3u);
  EXPECT_EQ(BaseEnforcePlateLibProperties::GetPlateLocationByStr(L""), 0u);
  EXPECT_EQ(BaseEnforcePlateLibProperties::GetPlateLocationByStr(L"Middle"), 0u);
}

// The size row: the dialog's sizes reach the plate through the cache; with
// no cache (another sheet closed and cleared it) the plate keeps its sizes.
TEST_F(PlateHostTest, SizesTravelThroughTheCacheAndNoCacheChangesNothing) {
  const IUserObject3DPtr rib = MakePlate<StiffeningPlateEditor>(spf_rect_spec_v1);
  Dialogs dialogs;
  dialogs.queue.push_back([](QDialog& dialog) {
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("sb_a"))->setValue(55);
    return int(QDialog::Accepted);
  });
  {
    auto sheet = SheetOf<StiffeningPlateStructLibProperties>(rib);
    ASSERT_TRUE(sheet->OnChoiceProperty(Param(3027)));
    sheet->ApplyProperty(Param(3027));
    EXPECT_EQ(Plate(rib).GetVariables(spf_rect_spec_v1).at(L"a"), 55);
  }
  EXPECT_TRUE(IZelkorDocument3DPtr(document)->GetUserDataStorage(L"CashedTyposizes", true)->GetKeys().empty());
  auto sheet = SheetOf<StiffeningPlateStructLibProperties>(rib);
  sheet->ApplyProperty(Param(3027));
  EXPECT_EQ(Plate(rib).GetVariables(spf_rect_spec_v1).at(L"a"), 55);
}

// A catalogue sheet chosen for a plate without a section takes effect at
// once: the sheet follows the choice before it fills the cache. The sheet's
// thickness becomes the plate's; closing the sheet clears the cache.
TEST_F(PlateHostTest, AChosenSheetReachesThePlate) {
  const IUserObject3DPtr rib = MakePlate<StiffeningPlateEditor>(spf_rect_spec_v1);
  Dialogs dialogs;
  dialogs.queue.push_back(ChooseSheet("12"));
  {
    auto sheet = SheetOf<StiffeningPlateStructLibProperties>(rib);
    ASSERT_EQ(sheet->GetAssortmentType(), at_Unknown);
    ASSERT_TRUE(sheet->OnChoiceProperty(Param(3030)));
    EXPECT_EQ(sheet->GetAssortmentType(), at_Tarsa);
    sheet->ApplyProperty(Param(3030));
    EXPECT_EQ(Plate(rib).GetAssortmentType(), at_Tarsa);
    EXPECT_EQ(Plate(rib).GetThickness(), 12);
    EXPECT_TRUE(Stored(L"CashedPropParams"));
  }
  EXPECT_FALSE(Stored(L"CashedPropParams"));
  // A section that is no sheet is refused and the plate keeps its own.
  dialogs.queue.push_back([](QDialog& dialog) {
    auto* standard = dialog.findChild<QComboBox*>(QStringLiteral("cb_standard"));
    return standard && standard->count() > 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  auto sheet = SheetOf<StiffeningPlateStructLibProperties>(rib);
  sheet->OnChoiceProperty(Param(3030));
  EXPECT_EQ(Plate(rib).GetThickness(), 12);
}

// A plate of the Quorrel source takes a thickness from the cache only when
// one above zero is stored.
TEST_F(PlateHostTest, AQuorrelPlateKeepsItsThicknessWithoutAStoredOne) {
  const IUserObject3DPtr rib = MakePlate<StiffeningPlateEditor>(spf_rect_spec_v1);
  {
    StiffeningPlateEditor editor(Manager(), true);
    editor.AddObject(IModelObjectPtr(rib));
    editor.SetThickness(16);
    editor.GetWorkObjectParam()->SetAssortmentType(at_Quorrel);
    ASSERT_TRUE(editor.CreateObject());
    editor.StopEditing();
  }
  auto sheet = SheetOf<StiffeningPlateStructLibProperties>(rib);
  ASSERT_EQ(sheet->GetAssortmentType(), at_Quorrel);
  ZelkorAppl::WriteObjectToStorage(std::vector<std::uint8_t>{}, IZelkorDocument3DPtr(document), L"FerrolanCfg",
                                   L"CashedPropParams");
  sheet->ApplyProperty(Param(3030));
  EXPECT_EQ(Plate(rib).GetThickness(), 16);
  ZelkorAppl::WriteObjectToStorage(0.0, IZelkorDocument3DPtr(document), L"FerrolanCfg", L"CashedPropThickParams");
  sheet->ApplyProperty(Param(3030));
  EXPECT_EQ(Plate(rib).GetThickness(), 16);
  ZelkorAppl::WriteObjectToStorage(8.0, IZelkorDocument3DPtr(document), L"FerrolanCfg", L"CashedPropThickParams");
  sheet->ApplyProperty(Param(3030));
  EXPECT_EQ(Plate(rib).GetThickness(), 8);
}

// The parameter panel of a solution's knot objects on the host's panel: a
// small command over a knot document with a plate, a stiffening plate and a
// hole group; what it shows for each object, what the user's changes write
// into the working row, and the objects rebuilt from it.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <cmath>
#include <cwchar>
#include <optional>

#include "box_faces.h"
#include "core/ObjectKinds.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "holes_fastenings/HoleGroupEditor.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SectionCatalogue.h"
#include "plates/SheetObjectConfig.h"
#include "queued_dialogs.h"
#include "standard_solutions/vp_StandartSolution.h"
#include "std_support.h"
#include "zkapi/construction.h"
#include "zkapi/host_actions.h"

using namespace param_panel;
using test_support::FaceWithNormal;
using ZelkorAppl::StorageValue;
using zkapi::SmartPtr;

namespace {

// The bytes a value holds; none for another alternative.
std::vector<std::uint8_t> BytesOf(const StorageValue& value) {
  const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
  return bytes ? *bytes : std::vector<std::uint8_t>();
}

enum Knot : std::uint32_t { kPlate = 0, kRib = 1, kHoles = 2, kProfile = 3 };

// The editor of a solution whose knot objects lie in the active document:
// its working row "A" holds a set per object, filled from it.
class KnotEditor : public std_test::Editor {
public:
  KnotEditor(ShapeMngPtr mng, std::vector<IModelObjectPtr> knot) : Editor(mng, true), objects(std::move(knot)) {
    for (const IModelObjectPtr& object : objects) {
      auto set = CreateTableObjParamByType(KindOf(object));
      set->FillParamByObject(GetOwner(), object);
      m_paramTable[L"A"].emplace(ObjectNameOf(object), set);
    }
    ChangeCurrentParams(L"A");
  }
  IZelkorDocument3DPtr GetKnotDocument() override { return GetDocument(); }
  IModelObjectPtr GetKnotObjByIndex(std::uint32_t index) override {
    return index < objects.size() ? objects[index] : IModelObjectPtr();
  }
  ParamTableObjectType GetParamTableObjectType(std::uint32_t index) override {
    return KindOf(GetKnotObjByIndex(index));
  }
  void ApplyCurrentParams() override {
    ++applied;
    for (const IModelObjectPtr& object : objects)
      m_currentParam.second.at(ObjectNameOf(object))->ApplyParamToObject(GetOwner(), object);
  }
  // Gives an object a set of its own in the working row.
  void ReplaceSet(std::uint32_t index, BaseTableObjParamPtr set) {
    m_currentParam.second[ObjectNameOf(objects[index])] = std::move(set);
  }
  ParamTableObjectType KindOf(const IModelObjectPtr& object) const {
    const IUserParametersPtr record(ZelkorAppl::GetFeatureObject(object));
    return record ? GetParamTableObjectTypeByUid(record->GetGUID()) : ptot_unknown;
  }

  std::vector<IModelObjectPtr> objects;
  int applied = 0;
};

// The command as the apply command derives it: its panel is the object
// group; it counts the previews asked for.
class PanelProcess : public ParamTableProcess {
public:
  explicit PanelProcess(std::shared_ptr<KnotEditor> editor)
      : ParamTableProcess(editor, ptCreateStandartSolution, IModelObjectPtr()) {}
  bool Start() {
    if (!PreparePanelProcess(GetDocument(), false, L"")) return false;
    AdviseProcess3DEvents();
    return StartProcess(false);
  }
  void ShowControls() override {
    BeginPropertyGroup(kPanelGroup, true);
    CreatePlateControls();
    CreateStiffeningPlateControls();
    CreateHolesControls();
    EndPropertyGroup();
    UpdateControls();
  }
  bool DrawPhantom(bool) override { return ++previews, true; }
  void Choose(std::uint32_t index) {
    m_currentObj = index;
    UpdateControls();
  }
  int previews = 0;
};

class ParamPanel : public std_test::Fixture {
protected:
  void SetUp() override {
    Fixture::SetUp();
    user = std::make_unique<zkhost::UserActions>(*app);
    plate = IModelObjectPtr(Plate());
    rib = IModelObjectPtr(Rib());
    holes = IModelObjectPtr(HoleGroup());
    profile = IModelObjectPtr(Profile(MbCartPoint3D(3000, 0, 0), MbCartPoint3D(3000, 0, 1000)));
    editor = std::make_shared<KnotEditor>(Manager(), std::vector<IModelObjectPtr>{plate, rib, holes, profile});
    process = std::make_shared<PanelProcess>(editor);
    ASSERT_TRUE(process->Start());
  }
  void TearDown() override {
    if (auto running = user->Running()) running->Stop();
    process.reset();
    editor.reset();
    user.reset();
    Fixture::TearDown();
  }

  IUserObject3DPtr Box(const MbCartPoint3D& corner, const MbVector3D& size) {
    const IPartPtr part = IZelkorDocument3DPtr(document)->GetWorkPart();
    const IUserObject3DPtr box = zkapi::CreateBoxObject(*part, corner, size);
    EXPECT_TRUE(box && part->AddObject(box));
    return box;
  }
  // A rib between two slabs 140 apart, away from the plate.
  IUserObject3DPtr Rib() {
    lower = Box({1000, 0, 0}, {200, 100, 10});
    upper = Box({1000, 0, 150}, {200, 100, 10});
    StiffeningPlateEditor made(Manager(), false);
    EXPECT_TRUE(made.CreateNewObjectByConfig());
    auto record = made.GetWorkObjectParam();
    record->SetBaseFace(1, FaceWithNormal(lower, 1));
    record->SetBaseFace(2, FaceWithNormal(upper, -1));
    record->SetForm(spf_triangle);
    EXPECT_TRUE(made.CreateObject());
    IUserObject3DPtr object(made.GetObjectByIndex(0));
    made.StopEditing();
    return object;
  }
  // One hole drilled through a slab.
  IUserObject3DPtr HoleGroup() {
    slab = Box({2000, 0, 0}, {100, 100, 10});
    HoleGroupEditor made(Manager(), false);
    EXPECT_TRUE(made.CreateNewObjectByConfig());
    made.Place(MbCartPoint3D(2050, 50, 10), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
    made.SetN1(1);
    made.SetN2(1);
    made.AddRemoveObject(BodyOf(slab));
    EXPECT_TRUE(made.CreateObject());
    IUserObject3DPtr object(made.GetObjectByIndex(0));
    made.StopEditing();
    return object;
  }

  StorageValue Row(Knot knot, std::uint32_t key) const {
    return editor->GetParamFromCurrentRow(editor->objects[knot], key);
  }
  SmartPtr<zkhost::HostControl> Ctl(std::uint32_t id) { return user->FindControl(static_cast<int>(id)); }
  bool Visible(std::uint32_t id) {
    const auto control = Ctl(id);
    return control && control->GetVisible();
  }
  std::wstring Shown(std::uint32_t id) { return Ctl(id)->GetValueText(); }
  void Check(const zkhost::ActionResult& result) { ASSERT_TRUE(result.ok) << result.error; }

  std::unique_ptr<zkhost::UserActions> user;  // the user at the host
  IModelObjectPtr plate, rib, holes, profile;
  IUserObject3DPtr lower, upper;  // the slabs the rib stands between
  IUserObject3DPtr slab;
  std::shared_ptr<KnotEditor> editor;
  std::shared_ptr<PanelProcess> process;
};

// Each kind of knot object shows its own controls, filled from the row;
// before a choice and for an object without a set nothing is shown.
TEST_F(ParamPanel, ControlsOfTheCurrentObjectAreShownFromTheRow) {
  const std::uint32_t plateIds[] = {kPreview, kThickness, kSymmetric, kLength, kWidth};
  const std::uint32_t ribIds[] = {kPreview, kThickness, kSymmetric, kForm, kSizes, kLocation, kOffset};
  const std::uint32_t holeIds[] = {kDiameter,  kRotation, kDistance1, kDistance2, kAxis,  kIncline,
                                   kOpenAngle, kCount1,   kStep1,     kMode1,     kScheme};
  const std::uint32_t all[] = {
      kPreview,          kThickness, kSymmetric, kLength,   kWidth,     kForm,      kSizes, kLocation, kOffset,
      kCylinderPosition, kAngle,     kDiameter,  kRotation, kDistance1, kDistance2, kAxis,  kIncline,  kOpenAngle,
      kCount1,           kCount2,    kStep1,     kStep2,    kMode1,     kMode2,     kScheme};
  struct Case {
    std::uint32_t current;
    std::vector<std::uint32_t> shown;
  } const cases[] = {
      {ParamTableProcess::kNoObject, {}},
      {kPlate, {std::begin(plateIds), std::end(plateIds)}},
      {kRib, {std::begin(ribIds), std::end(ribIds)}},
      {kHoles, {std::begin(holeIds), std::end(holeIds)}},
      {kProfile, {kPreview}},
      {7, {}},
  };
  for (const Case& c : cases) {
    process->Choose(c.current);
    for (const std::uint32_t id : all) {
      ASSERT_TRUE(Ctl(id)) << id;
      const bool expected = std::find(c.shown.begin(), c.shown.end(), id) != c.shown.end();
      EXPECT_EQ(Visible(id), expected) << "object " << c.current << ", control " << id;
    }
  }
  process->Choose(kPlate);
  EXPECT_EQ(Shown(kThickness), L"10");
  EXPECT_EQ(Shown(kLength), L"300");
  EXPECT_EQ(Shown(kWidth), L"200");
  process->Choose(kHoles);
  EXPECT_EQ(Shown(kDiameter), L"12");
  EXPECT_EQ(Shown(kCount1), L"1");
  process->Choose(kRib);
  const auto forms = SmartPtr<zkapi::IPropertyButtons>(Ctl(kForm));
  EXPECT_TRUE(forms->GetButtonChecked(kFormTriangle));
  EXPECT_FALSE(forms->GetButtonChecked(kFormMultiAngle));
}

// A typed value goes into the working row as its key's value and the object
// is rebuilt with it; a bad value is refused and changes nothing.
TEST_F(ParamPanel, TypedValuesChangeTheRowAndTheObject) {
  struct Case {
    Knot knot;
    std::uint32_t control;
    std::wstring value;
    std::uint32_t key;
    StorageValue stored;
  } const cases[] = {
      {kPlate, kThickness, L"20", ppt_thick, 20.0},
      {kPlate, kWidth, L"50", ppt_width, 50.0},
      {kRib, kThickness, L"16", sppt_thick, 16.0},
      {kHoles, kDiameter, L"30", ht_diameter, 30.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.control);
    process->Choose(c.knot);
    // The hole group changes the slab it drills.
    const IModelObjectPtr object = c.knot == kHoles ? IModelObjectPtr(slab) : editor->objects[c.knot];
    const double before = std_test::VolumeOf(object);
    const int previews = process->previews;
    Check(user->SetControl(static_cast<int>(c.control), c.value));
    EXPECT_TRUE(Row(c.knot, c.key) == c.stored);
    EXPECT_GT(std::abs(std_test::VolumeOf(object) - before), 1.0);
    EXPECT_EQ(process->previews, previews + 1);
  }
  // The plate: 300 x 50 x 20 now.
  EXPECT_NEAR(std_test::VolumeOf(plate), 300.0 * 50 * 20, 1e-6 * 300 * 50 * 20);

  process->Choose(kPlate);
  const int applied = editor->applied;
  for (const wchar_t* bad : {L"-5", L"abc", L"", L"1e400"}) {
    SCOPED_TRACE(testing::Message() << "typed " << std::string(bad, bad + std::wcslen(bad)));
    EXPECT_FALSE(user->SetControl(kThickness, bad).ok);
    EXPECT_TRUE(Row(kPlate, ppt_thick) == StorageValue(20.0));
  }
  EXPECT_EQ(editor->applied, applied);
  EXPECT_NEAR(std_test::VolumeOf(plate), 300.0 * 50 * 20, 1e-6 * 300 * 50 * 20);
}

// The buttons write their fixed values into the row, step by step; each
// step is applied and redrawn.
TEST_F(ParamPanel, ButtonsWriteTheirValues) {
  using IntValue = std::int32_t;
  struct Step {
    Knot knot;
    std::uint32_t control;
    std::uint32_t button;
    std::uint32_t key;
    StorageValue stored;
  } const steps[] = {
      {kPlate, kThickness, kDirectionButton, ppt_symm, IntValue{spbd_direct}},  // filled: 1 -> 2 -> 1
      {kPlate, kThickness, kDirectionButton, ppt_symm, IntValue{spbd_back}},
      {kRib, kForm, kFormMultiAngle, sppt_form, std::uint32_t{spf_multiAngle}},
      {kRib, kForm, kFormRectangle, sppt_form, IntValue{spf_rect_spec_v1}},  // two base faces
      {kRib, kForm, kFormTriangle, sppt_form, std::uint32_t{spf_triangle}},
      {kRib, kLocation, kLocationLeft, sppt_location, IntValue{spl_left}},
      {kRib, kLocation, kLocationRight, sppt_location, IntValue{spl_right}},
      {kHoles, kMode1, kModeOuter, ht_gridMode1, IntValue{gm_outer}},
      {kHoles, kScheme, 30444, ht_gridScheme, IntValue{gs_without_inner}},
      {kHoles, kScheme, 30502, ht_gridScheme, IntValue{gs_chess2}},
  };
  // The plate starts with its direction filled from the object; the first
  // click turns it to the other side and back.
  editor->SetParamToCurrentRow(plate, ppt_symm, IntValue{spbd_back});
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "control " << step.control << " button " << step.button);
    process->Choose(step.knot);
    const int previews = process->previews;
    Check(user->PressControl(static_cast<int>(step.control), static_cast<int>(step.button)));
    EXPECT_TRUE(Row(step.knot, step.key) == step.stored) << Row(step.knot, step.key).index();
    EXPECT_EQ(process->previews, previews + 1);
  }
  process->Choose(kRib);
  EXPECT_EQ(mardune::EnforcePlateRecord::Of(IAPIObjectPtr(rib))->GetLocation(), spl_right);
  const auto forms = SmartPtr<zkapi::IPropertyButtons>(Ctl(kForm));
  EXPECT_TRUE(forms->GetButtonChecked(kFormTriangle));
  process->Choose(kHoles);
  EXPECT_TRUE(SmartPtr<zkapi::IPropertyButtons>(Ctl(kScheme))->GetButtonChecked(30502));
  EXPECT_TRUE(SmartPtr<zkapi::IPropertyButtons>(Ctl(kMode1))->GetButtonChecked(kModeOuter));

  // The cylinder position cycles through its four places.
  process->Choose(kRib);
  editor->SetParamToCurrentRow(rib, sppt_cylCylPos, IntValue{spccp_one});
  for (const IntValue expected : {spccp_two, spccp_three, spccp_four, spccp_one}) {
    EXPECT_TRUE(process->OnControlCommand(IPropertyControlPtr(Ctl(kCylinderPosition)), 0));
    EXPECT_TRUE(Row(kRib, sppt_cylCylPos) == StorageValue(expected));
  }
  // Buttons of other controls, and controls of no knot object, are left to
  // the derived command.
  EXPECT_FALSE(process->OnControlCommand(IPropertyControlPtr(Ctl(kLocation)), 4711));
  EXPECT_FALSE(process->OnControlCommand(IPropertyControlPtr(Ctl(kThickness)), 4711));
}

// The symmetric box switches the direction to both sides and back to the
// first side, whatever it was; while it is on, the direction button is
// disabled and refuses a click.
TEST_F(ParamPanel, SymmetricThicknessAndDirection) {
  process->Choose(kPlate);
  editor->SetParamToCurrentRow(plate, ppt_symm, std::int32_t{spbd_back});
  process->UpdateControls();
  const auto thickness = Ctl(kThickness);
  EXPECT_TRUE(thickness->GetAdditionalButtonChecked(kDirectionButton));
  Check(user->SetControl(kSymmetric, L"1"));
  EXPECT_TRUE(Row(kPlate, ppt_symm) == StorageValue(std::int32_t{spbd_both}));
  EXPECT_FALSE(thickness->GetAdditionalButtonEnabled(kDirectionButton));
  EXPECT_EQ(Shown(kSymmetric), L"1");
  EXPECT_FALSE(process->OnControlCommand(IPropertyControlPtr(thickness), kDirectionButton));
  EXPECT_TRUE(Row(kPlate, ppt_symm) == StorageValue(std::int32_t{spbd_both}));
  Check(user->SetControl(kSymmetric, L"0"));
  EXPECT_TRUE(Row(kPlate, ppt_symm) == StorageValue(std::int32_t{spbd_direct}));
  EXPECT_TRUE(thickness->GetAdditionalButtonEnabled(kDirectionButton));
  EXPECT_FALSE(thickness->GetAdditionalButtonChecked(kDirectionButton));

  // A profile has no thickness of its own: the field and the box are hidden
  // and take nothing; the box and the direction are refused when they come
  // all the same.
  process->Choose(kProfile);
  const int applied = editor->applied;
  EXPECT_FALSE(user->SetControl(kThickness, L"7").ok);
  EXPECT_FALSE(user->SetControl(kSymmetric, L"1").ok);
  EXPECT_FALSE(process->OnChangeControlValue(IPropertyControlPtr(Ctl(kSymmetric))));
  EXPECT_FALSE(process->OnControlCommand(IPropertyControlPtr(thickness), kDirectionButton));
  EXPECT_EQ(editor->applied, applied);
}

// The hole group's axis link shows the count, step and step mode of one axis
// at a time; the values of both stay in the row.
TEST_F(ParamPanel, HoleAxisSwitchKeepsBothAxes) {
  process->Choose(kHoles);
  const double oneHole = std_test::VolumeOf(IModelObjectPtr(slab));
  Check(user->SetControl(kCount1, L"3"));
  Check(user->SetControl(kStep1, L"25"));
  Check(user->PressControl(kAxis, kSecondAxis));
  EXPECT_FALSE(Visible(kCount1));
  EXPECT_TRUE(Visible(kCount2));
  EXPECT_TRUE(Visible(kStep2));
  EXPECT_TRUE(Visible(kMode2));
  Check(user->SetControl(kCount2, L"2"));
  EXPECT_TRUE(Row(kHoles, ht_gridN1) == StorageValue(std::int32_t{3}));
  EXPECT_TRUE(Row(kHoles, ht_gridN2) == StorageValue(std::int32_t{2}));
  EXPECT_TRUE(Row(kHoles, ht_gridStep1) == StorageValue(25.0));
  Check(user->PressControl(kAxis, kFirstAxis));
  EXPECT_TRUE(Visible(kCount1));
  EXPECT_EQ(Shown(kCount1), L"3");
  EXPECT_EQ(Shown(kStep1), L"25");
  HoleGroupEditor check(Manager(), true);
  check.AddObject(holes);
  EXPECT_EQ(check.GetN1(), 3u);
  EXPECT_EQ(check.GetN2(), 2u);
  check.StopEditing();
  // More holes of 12 drilled through the 10 mm slab.
  const double hole = 3.14159265358979 * 6 * 6 * 10;
  EXPECT_LT(std_test::VolumeOf(IModelObjectPtr(slab)), oneHole - 2 * hole);
}

// Keys never filled stay out of what is applied: a plate whose set in the
// row holds only the width typed keeps its thickness and direction.
TEST_F(ParamPanel, KeysNeverFilledAreNotApplied) {
  editor->ReplaceSet(kPlate, CreateTableObjParamByType(ptot_plate));
  process->Choose(kPlate);
  Check(user->SetControl(kWidth, L"50"));
  EXPECT_TRUE(Row(kPlate, ppt_thick) == StorageValue(std::wstring()));
  EXPECT_NEAR(std_test::VolumeOf(plate), 300.0 * 50 * 10, 1e-6 * 300 * 50 * 10);
  PlateStructEditor check(Manager(), true);
  check.AddObject(plate);
  EXPECT_DOUBLE_EQ(check.GetThickness(), 10.0);
  EXPECT_EQ(check.GetThickDir(), spbd_direct);
  check.StopEditing();
}

// The sizes dialog of the rib's form: accepted, the rib is rebuilt with the
// sizes, which the row keeps; cancelled, nothing changes. The command is
// left to the derived command either way.
TEST_F(ParamPanel, TyposizeDialogOfTheRib) {
  process->Choose(kRib);
  test_support::QueuedDialogs dialogs;
  const double before = std_test::VolumeOf(rib);
  const auto sizes = IPropertyControlPtr(Ctl(kSizes));
  EXPECT_FALSE(process->OnControlCommand(sizes, kSizes));  // cancelled
  EXPECT_EQ(dialogs.opened, 1);
  EXPECT_DOUBLE_EQ(std_test::VolumeOf(rib), before);
  const StorageValue kept = Row(kRib, sppt_typosizes);

  dialogs.queue.push_back([](QDialog& dialog) {
    dialog.findChild<QDoubleSpinBox*>(QStringLiteral("sb_a"))->setValue(40);
    return int(QDialog::Accepted);
  });
  const int applied = editor->applied;
  EXPECT_FALSE(process->OnControlCommand(sizes, kSizes));
  EXPECT_EQ(editor->applied, applied + 1);
  EXPECT_EQ(mardune::EnforcePlateRecord::Of(IAPIObjectPtr(rib))->GetVariables(spf_triangle).at(L"a"), 40);
  EXPECT_LT(std_test::VolumeOf(rib), before - 1.0);
  EXPECT_FALSE(Row(kRib, sppt_typosizes) == kept);

  // The packed sizes of the row give another rib the same sizes.
  StiffeningPlateEditor other(Manager(), true);
  other.AddObject(rib);
  EXPECT_TRUE(other.SetPackedCurrentTyposizeParams(BytesOf(Row(kRib, sppt_typosizes))));
  EXPECT_FALSE(other.SetPackedCurrentTyposizeParams({1, 2, 3}));
  other.StopEditing();
}

// Packed sizes read back whole or not at all.
TEST(PackedTyposizes, ReadBackWholeOrNotAtAll) {
  const VariableMap sizes{{L"a", 80}, {L"b", 120.5}, {L"c", 15}};
  const std::vector<std::uint8_t> packed = PackTyposizes(sizes);
  ASSERT_EQ(UnpackTyposizes(packed), sizes);
  EXPECT_EQ(UnpackTyposizes(PackTyposizes({})), VariableMap());
  for (std::size_t n = 0; n < packed.size(); ++n)
    EXPECT_FALSE(UnpackTyposizes(std::vector<std::uint8_t>(packed.begin(), packed.begin() + n))) << "prefix " << n;
  // A count far beyond the bytes: no sizes are its only data, the count.
  std::vector<std::uint8_t> huge = PackTyposizes({});
  ASSERT_GE(huge.size(), 4u);
  std::fill(huge.end() - 4, huge.end(), std::uint8_t{0xFF});
  EXPECT_FALSE(UnpackTyposizes(huge));
}

// The sheet of a plate from the catalogue: the chosen sheet's thickness and
// bytes go into the row and the plate is rebuilt with them; a cancelled
// choice changes nothing.
TEST_F(ParamPanel, SheetChosenFromTheCatalogue) {
  process->Choose(kPlate);
  test_support::QueuedDialogs dialogs;
  Check(user->ControlMenu(kPreview, 104));
  EXPECT_EQ(dialogs.opened, 1);
  EXPECT_TRUE(Row(kPlate, ppt_thick) == StorageValue(10.0));

  dialogs.queue.push_back([](QDialog& dialog) {
    auto* section = dialog.findChild<QComboBox*>(QStringLiteral("cb_section"));
    if (!section) return int(QDialog::Rejected);
    section->setCurrentIndex(section->findText(QStringLiteral("12")));
    return int(QDialog::Accepted);
  });
  const int previews = process->previews;
  Check(user->ControlMenu(kPreview, 104));
  EXPECT_TRUE(Row(kPlate, ppt_thick) == StorageValue(12.0));
  EXPECT_TRUE(Row(kPlate, ppt_assortType) == StorageValue(std::uint32_t{at_Tarsa}));
  EXPECT_FALSE(BytesOf(Row(kPlate, ppt_Tarsa)).empty());
  EXPECT_NEAR(std_test::VolumeOf(plate), 300.0 * 200 * 12, 1e-6 * 300 * 200 * 12);
  EXPECT_EQ(process->previews, previews + 1);
  EXPECT_EQ(Shown(kPreview), process->GetMaterial(plate));
  EXPECT_FALSE(process->GetMaterial(plate).empty());

  // A profile is offered the catalogue's profiles; the section it has is
  // taken as it is.
  process->Choose(kProfile);
  dialogs.queue.push_back([](QDialog& dialog) {
    auto* standard = dialog.findChild<QComboBox*>(QStringLiteral("cb_standard"));
    return standard && standard->count() > 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  const double profileVolume = std_test::VolumeOf(profile);
  Check(user->ControlMenu(kPreview, 104));
  EXPECT_TRUE(Row(kProfile, mst_assortType) == StorageValue(std::uint32_t{at_Tarsa}));
  EXPECT_FALSE(BytesOf(Row(kProfile, mst_Tarsa)).empty());
  EXPECT_NEAR(std_test::VolumeOf(profile), profileVolume, 1e-6 * profileVolume);
  EXPECT_EQ(ErrorCount(), 0u);

  // A user section the user does not choose from the fragment library
  // changes nothing; other sources are not chosen here, nor is anything for
  // a hole group.
  EXPECT_FALSE(process->SetObjectMaterial(profile, at_User));
  EXPECT_TRUE(Row(kProfile, mst_assortType) == StorageValue(std::uint32_t{at_Tarsa}));
  for (const AssortmentType type : {at_Unknown, at_Quorrel, at_Import})
    EXPECT_FALSE(process->SetObjectMaterial(profile, type));
  process->Choose(kHoles);
  EXPECT_FALSE(process->SetObjectMaterial(holes, at_Tarsa));
  EXPECT_EQ(dialogs.opened, 4);
}

// A thickness typed in the row of a plate or rib of a catalogue sheet takes
// the catalogue's sheet of that thickness, its standard and steel grade
// kept; a thickness the catalogue has no sheet of leaves the catalogue, as
// the plate's own panel does. Either way the object's material is what it is
// made of now, never the sheet the thickness was typed over.
TEST_F(ParamPanel, TypedThicknessTakesTheCatalogueSheetOfIt) {
  struct Case {
    Knot knot;
    std::wstring typed;
    std::uint32_t source, sheet;  // the row's keys
    AssortmentType made;
    std::wstring material;
  } const cases[] = {
      {kPlate, L"20", ppt_assortType, ppt_Tarsa, at_Tarsa, L"Лист 20 ГОСТ 19903-2015"},
      {kPlate, L"33", ppt_assortType, ppt_Tarsa, at_Unknown, DefaultMaterialText()},
      {kRib, L"20", sppt_assortType, sppt_Tarsa, at_Tarsa, L"Лист 20 ГОСТ 19903-2015"},
      {kRib, L"33", sppt_assortType, sppt_Tarsa, at_Unknown, DefaultMaterialText()},
  };
  test_support::QueuedDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "object " << c.knot << ", typed " << std::string(c.typed.begin(), c.typed.end()));
    process->Choose(c.knot);
    dialogs.queue.push_back([](QDialog& dialog) {
      auto* section = dialog.findChild<QComboBox*>(QStringLiteral("cb_section"));
      auto* material = dialog.findChild<QComboBox*>(QStringLiteral("cb_material"));
      if (!section || !material) return int(QDialog::Rejected);
      section->setCurrentIndex(section->findText(QStringLiteral("16")));
      material->setCurrentIndex(material->findText(QStringLiteral("С345")));
      return int(QDialog::Accepted);
    });
    Check(user->ControlMenu(kPreview, 104));
    ASSERT_EQ(process->GetMaterial(editor->objects[c.knot]), L"Лист 16 ГОСТ 19903-2015");
    const std::vector<std::uint8_t> sixteen = BytesOf(Row(c.knot, c.sheet));

    Check(user->SetControl(kThickness, c.typed));
    EXPECT_TRUE(Row(c.knot, c.source) == StorageValue(static_cast<std::uint32_t>(c.made)));
    EXPECT_EQ(process->GetMaterial(editor->objects[c.knot]), c.material);
    const auto sheet = mardune::UnpackSection(BytesOf(Row(c.knot, c.sheet)));
    ASSERT_TRUE(sheet);
    if (c.made == at_Tarsa) {
      EXPECT_EQ(sheet->DesignationText(), c.material);
      EXPECT_EQ(sheet->material.grade, L"С345");
    } else {
      EXPECT_EQ(BytesOf(Row(c.knot, c.sheet)), sixteen);  // kept, not used
    }
  }
  EXPECT_EQ(ErrorCount(), 0u);
}

// Which faces a rib stands on decides which of its placing controls show.
TEST_F(ParamPanel, FacesOfTheRibChooseItsControls) {
  const IPartPtr part = IZelkorDocument3DPtr(document)->GetWorkPart();
  const auto planeObject = zkapi::CreatePlaneObject(*part, MbCartPoint3D(1000, 0, 10), MbVector3D(0, 0, 1));
  ASSERT_TRUE(planeObject && part->AddObject(planeObject));
  const auto face = FaceWithNormal(lower, 1), other = FaceWithNormal(upper, -1);
  const zkapi::ObjectRef plane = IModelObjectPtr(planeObject)->GetRef();
  struct Case {
    std::optional<zkapi::ObjectRef> first, second;
    mardune::StffeningPlateFacesTypes faces;
  } const cases[] = {
      {face, other, mardune::spface_planeFace_planeFace},
      {plane, other, mardune::spface_plane_planeFace},
      {face, plane, mardune::spface_plane_planeFace},
      {plane, plane, mardune::spface_plane_plane},
      {std::nullopt, other, mardune::spface_planeFace_planeFace},
  };
  process->Choose(kRib);
  auto record = *mardune::EnforcePlateRecord::Of(IAPIObjectPtr(rib));
  for (const Case& c : cases) {
    record.SetBaseFace(1, c.first);
    record.SetBaseFace(2, c.second);
    EXPECT_EQ(process->GetStiffeningPlateFacesType(rib), c.faces);
    EXPECT_EQ(process->IsVisibleParamControl(kLocation), c.faces != mardune::spface_plane_plane);
    EXPECT_TRUE(process->IsVisibleParamControl(kOffset));
    EXPECT_FALSE(process->IsVisibleParamControl(kAngle));
    EXPECT_FALSE(process->IsVisibleParamControl(kCylinderPosition));
  }
  EXPECT_EQ(process->GetStiffeningPlateFacesType(IModelObjectPtr()), mardune::spface_planeFace_planeFace);
  // A third base face makes the rectangular form the second one.
  EXPECT_FALSE(process->IsThreePlateStiffeningPlate(rib));
  record.SetBaseFace(3, plane);
  EXPECT_TRUE(process->IsThreePlateStiffeningPlate(rib));
  EXPECT_TRUE(process->OnControlCommand(IPropertyControlPtr(Ctl(kForm)), kFormRectangle));
  EXPECT_TRUE(Row(kRib, sppt_form) == StorageValue(std::int32_t{spf_rect_spec_v2}));
  process->UpdateControls();
  EXPECT_TRUE(SmartPtr<zkapi::IPropertyButtons>(Ctl(kForm))->GetButtonChecked(kFormRectangle));
}

}  // namespace

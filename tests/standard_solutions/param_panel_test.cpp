// The parameter panel of a solution's knot objects on the host's panel: a
// small command over a knot document with a plate, a stiffening plate and a
// hole group; what it shows for each object, what the user's changes write
// into the working row, and the objects rebuilt from it.
#include <cmath>

#include "core/ObjectKinds.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "holes_fastenings/HoleGroupEditor.h"
#include "mardune/ObjectProperties.h"
#include "standard_solutions/vp_StandartSolution.h"
#include "std_support.h"
#include "zkapi/construction.h"
#include "zkapi/host_actions.h"

using namespace param_panel;
using ZelkorAppl::StorageValue;
using zkapi::SmartPtr;

namespace {

enum Knot : std::uint32_t { kPlate = 0, kRib = 1, kHoles = 2 };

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
  ParamTableObjectType GetParamTableObjectType(std::uint32_t index) override { return KindOf(GetKnotObjByIndex(index)); }
  void ApplyCurrentParams() override {
    ++applied;
    for (const IModelObjectPtr& object : objects)
      m_currentParam.second.at(ObjectNameOf(object))->ApplyParamToObject(GetOwner(), object);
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
  bool ShowPhantom(bool) override { return ++previews, true; }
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
    editor = std::make_shared<KnotEditor>(Manager(), std::vector<IModelObjectPtr>{plate, rib, holes});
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
  static zkapi::ObjectRef FaceWithNormal(const IUserObject3DPtr& box, double z) {
    for (const auto& body : IFeaturePtr(box)->GetResultBodies())
      for (const auto& face : body ? body->GetFaces() : std::vector<IFacePtr>()) {
        const auto plane = zkapi::PlaneOfObject(IModelObjectPtr(face));
        if (plane && plane->GetAxisZ().z * z > 0.99) return IModelObjectPtr(face)->GetRef();
      }
    return {};
  }
  // A rib between two slabs 140 apart, away from the plate.
  IUserObject3DPtr Rib() {
    const auto lower = Box({1000, 0, 0}, {200, 100, 10});
    const auto upper = Box({1000, 0, 150}, {200, 100, 10});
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
  IModelObjectPtr plate, rib, holes;
  IUserObject3DPtr slab;
  std::shared_ptr<KnotEditor> editor;
  std::shared_ptr<PanelProcess> process;
};

// Each kind of knot object shows its own controls, filled from the row;
// before a choice and for an object without a set nothing is shown.
TEST_F(ParamPanel, ControlsOfTheCurrentObjectAreShownFromTheRow) {
  const std::uint32_t plateIds[] = {kPreview, kThickness, kSymmetric, kLength, kWidth};
  const std::uint32_t ribIds[] = {kPreview, kThickness, kSymmetric, kForm, kSizes, kLocation, kOffset};
  const std::uint32_t holeIds[] = {kDiameter, kRotation, kDistance1, kDistance2, kAxis, kIncline,
                                   kOpenAngle, kCount1, kStep1, kMode1, kScheme};
  const std::uint32_t all[] = {kPreview, kThickness, kSymmetric, kLength, kWidth, kForm, kSizes, kLocation,
                               kOffset, kCylinderPosition, kAngle, kDiameter, kRotation, kDistance1, kDistance2,
                               kAxis, kIncline, kOpenAngle, kCount1, kCount2, kStep1, kStep2, kMode1, kMode2,
                               kScheme};
  struct Case {
    std::uint32_t current;
    std::vector<std::uint32_t> shown;
  } const cases[] = {
      {ParamTableProcess::kNoObject, {}},
      {kPlate, {std::begin(plateIds), std::end(plateIds)}},
      {kRib, {std::begin(ribIds), std::end(ribIds)}},
      {kHoles, {std::begin(holeIds), std::end(holeIds)}},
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

}  // namespace

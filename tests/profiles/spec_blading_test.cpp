// Special bladings on profiles: the editor's table switching, attaching and
// indent limits, the brush from a profile, the command's states and the
// property sheet's rows and applied values.
#include <numbers>

#include "core/ObjectKinds.h"
#include "gemkern/SolidMaker.h"
#include "plates/SpecBladingEditor.h"
#include "plates/SpecialBladingLibProperties.h"
#include "plates/vp_SpecialBlading.h"
#include "plugin_support.h"

using namespace profiles_test;

namespace {

// The top centre of a section, a point of every end.
constexpr SpecificPointType kTop = sp_Eighth;

class BladingTest : public PluginFixture {
protected:
  void SetUp() override {
    PluginFixture::SetUp();
    beam = MakeProfile({0, 0, 0}, {1000, 0, 0});
    shortBeam = MakeProfile({0, 500, 0}, {300, 500, 0});
    ASSERT_TRUE(beam && shortBeam);
  }
  static IBodyPtr BodyOf(const IUserObject3DPtr& object) { return ZelkorAppl::GetBodyObj(IModelObjectPtr(object)); }
  // A profile of the configured section along the pieces of a path.
  IUserObject3DPtr ProfileAlong(const std::vector<MetalStructPathPiece>& pieces) {
    MetalStructEditor profileEditor(Manager(), false);
    EXPECT_TRUE(profileEditor.CreateNewObjectByConfig());
    const IMetalStructObject3DParamPtr path(profileEditor.GetObjectParam(std::uint64_t{0}));
    profileEditor.SetBuildingType(msb_Curve);
    path->SetPathPieces(pieces);
    EXPECT_TRUE(profileEditor.CreateObject());
    const IUserObject3DPtr made(profileEditor.GetObjectByIndex(0));
    profileEditor.StopEditing();
    return made;
  }
  // A new blading in an editor, its table and typesize chosen.
  std::unique_ptr<SpecBladingEditor> NewBlading(SpcBladingProfile table, const std::wstring& typosize) {
    auto editor = std::make_unique<SpecBladingEditor>(Manager(), false);
    EXPECT_TRUE(editor->CreateNewObjectByConfig());
    EXPECT_TRUE(editor->SetBladingSketchParam(table, typosize));
    return editor;
  }
  // A blading made at the top centre of the beam's end.
  IUserObject3DPtr MakeBlading(SpcBladingProfile table, const std::wstring& typosize, double indent) {
    auto editor = NewBlading(table, typosize);
    editor->AcceptNewAssociationObject(BodyOf(beam), false, kTop);
    EXPECT_TRUE(editor->SetIndent(indent));
    EXPECT_TRUE(editor->CreateObject());
    const IUserObject3DPtr object(editor->GetObjectByIndex(0));
    editor->StopEditing();
    return object;
  }
  static ISpecBladingOperationParamPtr ParamsOfBlading(const IUserObject3DPtr& object) {
    return ISpecBladingOperationParamPtr(object->GetParameterObject());
  }

  IUserObject3DPtr beam;
  IUserObject3DPtr shortBeam;
};

TEST_F(BladingTest, ATableChosenWithoutATypesizeTakesItsFirstRow) {
  struct Case {
    SpcBladingProfile table;
    const wchar_t* first;
    const wchar_t* thickness;  // the dimension that bounds the indent
  };
  for (const Case& c : {Case{bp_an8509, L"20x20x3", L"d"}, Case{bp_an8510, L"25x16x3", L"d"},
                        Case{bp_dt8239, L"10", L"e"}, Case{bp_ch8240, L"5", L"e"}}) {
    auto editor = NewBlading(bp_an8509, L"50x50x5");
    const ISpecBladingOperationParamPtr params = editor->GetBladingParam();
    EXPECT_TRUE(editor->SetBladingSketchParam(c.table, L""));
    EXPECT_EQ(params->GetProfileType(), c.table);
    EXPECT_EQ(params->GetTyposize(), c.first);
    EXPECT_EQ(params->GetVariables().count(c.thickness), 1u) << c.first;
  }
}

TEST_F(BladingTest, ATypesizeTheTableLacksChangesNothing) {
  auto editor = NewBlading(bp_an8509, L"50x50x5");
  const ISpecBladingOperationParamPtr params = editor->GetBladingParam();
  const VariableMap before = params->GetVariables();
  for (const auto& [table, name] : {std::pair{bp_an8509, L"50X50X5"}, std::pair{bp_ch8240, L"20П"},
                                    std::pair{bp_dt8239, L"50x50x5"}}) {
    EXPECT_FALSE(editor->SetBladingSketchParam(table, name));
    EXPECT_EQ(params->GetProfileType(), bp_an8509);
    EXPECT_EQ(params->GetTyposize(), L"50x50x5");
    EXPECT_EQ(params->GetVariables(), before);
  }
  EXPECT_EQ(before.at(L"b"), 50);
  EXPECT_EQ(before.at(L"d"), 5);
}

TEST_F(BladingTest, TheIndentStaysWithinTheBodyLessThePiecesThickness) {
  struct Case {
    SpcBladingProfile table;
    const wchar_t* typosize;
    double max;  // 1000 less "d" or "e"
  };
  for (const Case& c : {Case{bp_an8509, L"50x50x5", 995.0}, Case{bp_dt8239, L"10", 995.5}}) {
    auto editor = NewBlading(c.table, c.typosize);
    EXPECT_EQ(editor->GetMaxIndentLen(), 0.0);  // no body yet
    EXPECT_FALSE(editor->GetLargestIndentTaken());
    EXPECT_FALSE(editor->SetIndent(1.0));
    editor->AcceptNewAssociationObject(BodyOf(beam), false, kTop);
    EXPECT_DOUBLE_EQ(editor->GetMaxIndentLen(), c.max);
    // What the command's field and hot point offer, the editor takes.
    const std::optional<double> largest = editor->GetLargestIndentTaken();
    ASSERT_TRUE(largest);
    EXPECT_NEAR(*largest, c.max - SpecBladingEditor::kIndentStep, 1e-9);
    EXPECT_TRUE(editor->SetIndent(*largest));
    for (const auto& [value, taken] :
         {std::pair{-0.5, false}, std::pair{0.0, true}, std::pair{c.max - 0.1, true}, std::pair{c.max, false}}) {
      EXPECT_EQ(editor->SetIndent(value), taken) << value;
      EXPECT_DOUBLE_EQ(editor->GetBladingParam()->GetIndent(), taken ? value : editor->GetBladingParam()->GetIndent());
    }
  }
}

TEST_F(BladingTest, OnABentProfileOnlyTheStraightEndTakesABlading) {
  // Straight pieces of 300 and 200, then a quarter circle.
  const IUserObject3DPtr bent =
      ProfileAlong({{MetalStructPathPiece::Line, {0, 2000, 0}, {300, 2000, 0}, {}},
                    {MetalStructPathPiece::Line, {300, 2000, 0}, {500, 2000, 0}, {}},
                    {MetalStructPathPiece::Arc, {500, 2000, 0}, {570.71068, 2029.28932, 0}, {600, 2100, 0}}});
  ASSERT_TRUE(bent);

  auto editor = NewBlading(bp_an8509, L"50x50x5");
  EXPECT_TRUE(editor->IsCanDoBladingOnTheButt(BodyOf(bent), true));
  EXPECT_FALSE(editor->IsCanDoBladingOnTheButt(BodyOf(bent), false));
  EXPECT_TRUE(editor->IsGoodAssociationObject(BodyOf(bent)));
  // The points offered: the beginning's section points, none at the end.
  const ISpecificPoints3DParamPtr points = editor->GetBladingPoints(BodyOf(bent));
  ASSERT_TRUE(points);
  MbCartPoint3D point;
  EXPECT_TRUE(points->GetSpecificPoint(crp_buttBegin, kTop, point));
  EXPECT_NEAR(point.x, 0, 1e-9);
  EXPECT_FALSE(points->GetSpecificPoint(crp_buttEnd, kTop, point));
  // The curved end takes no blading.
  editor->AcceptNewAssociationObject(BodyOf(bent), false, kTop);
  EXPECT_FALSE(editor->GetAssociatedBody());
  editor->AcceptNewAssociationObject(BodyOf(bent), true, kTop);
  EXPECT_DOUBLE_EQ(editor->GetMaxIndentLen(), 495.0);
  EXPECT_FALSE(editor->SetIndent(495.0));
  EXPECT_TRUE(editor->SetIndent(494.9));
  EXPECT_FALSE(editor->SetIndent(-0.5));
  EXPECT_EQ(editor->GetBladingParam()->GetIndent(), 494.9);
  ASSERT_TRUE(editor->CreateObject());
  EXPECT_TRUE(IFeaturePtr(editor->GetObjectByIndex(0))->IsValid());
}

TEST_F(BladingTest, TheStraightRunOfAPathEndsAtACorner) {
  // Along a polyline of 300 and then 200 turning at a right angle: the
  // indent at either end stops at the corner.
  const IUserObject3DPtr corner = ProfileAlong({{MetalStructPathPiece::Line, {0, 3000, 0}, {300, 3000, 0}, {}},
                                                {MetalStructPathPiece::Line, {300, 3000, 0}, {300, 3200, 0}, {}}});
  ASSERT_TRUE(corner);

  for (const auto& [begin, max] : {std::pair{true, 295.0}, std::pair{false, 195.0}}) {
    auto editor = NewBlading(bp_an8509, L"50x50x5");
    editor->AcceptNewAssociationObject(BodyOf(corner), begin, kTop);
    EXPECT_DOUBLE_EQ(editor->GetMaxIndentLen(), max) << begin;
  }
}

TEST_F(BladingTest, AttachingMovesDetachesOrStartsAnewOnAnotherBody) {
  auto editor = NewBlading(bp_an8509, L"50x50x5");
  const ISpecBladingOperationParamPtr params = editor->GetBladingParam();
  editor->AcceptNewAssociationObject(BodyOf(beam), false, kTop);
  ASSERT_TRUE(editor->SetIndent(900));
  // Another point of the same end: the blading moves, the indent stays.
  editor->AcceptNewAssociationObject(BodyOf(beam), false, sp_Second);
  EXPECT_EQ(params->GetPoints(), (GroovePoints{{sp_Second, false}}));
  EXPECT_EQ(params->GetIndent(), 900);
  // A body too short for the old indent: it starts at 0 there.
  editor->AcceptNewAssociationObject(BodyOf(shortBeam), true, kTop);
  EXPECT_TRUE(zkapi::SameObject(editor->GetAssociatedBody(), BodyOf(shortBeam)));
  EXPECT_EQ(params->GetPoints(), (GroovePoints{{kTop, true}}));
  EXPECT_EQ(params->GetIndent(), 0);
  // The same point at the same end again: detached.
  editor->AcceptNewAssociationObject(BodyOf(shortBeam), true, kTop);
  EXPECT_TRUE(params->GetPoints().empty());
  EXPECT_FALSE(editor->GetAssociatedBody());
}

TEST_F(BladingTest, APieceHasTheTablesAreaOverItsLength) {
  struct Case {
    SpcBladingProfile table;
    const wchar_t* typosize;
    double volume;  // mm3: area x length less the chamfers
  };
  // 50x50x5: 4.80 cm2 x h 80 less two chamfers 15 x 15 / 2 x 5; 63x40x5
  // (its short leg free): 4.98 cm2 x h 90 less two chamfers 10 x 10 / 2 x 5.
  for (const Case& c : {Case{bp_an8509, L"50x50x5", 38400.0 - 1125.0}, Case{bp_an8510, L"63x40x5", 44820.0 - 500.0}}) {
    const IUserObject3DPtr blading = MakeBlading(c.table, c.typosize, 100);
    ASSERT_TRUE(blading);
    ASSERT_TRUE(IFeaturePtr(blading)->IsValid());
    const SPtr<MbSolid> solid = zkapi::GetBodySolid(BodyOf(blading));
    ASSERT_TRUE(solid);
    EXPECT_NEAR(solid->CalculateMassProperties(1.0).volume, c.volume, c.volume * 0.005) << c.typosize;
  }
  // An I-beam's piece is its section over L1 (type 1) or L2 (type 2), less
  // the slope cut off its lower flange (type 1) or the flange cut off
  // lengthwise (type 2).
  for (const SpcBladingType type : {bt_type1, bt_type2}) {
    auto editor = NewBlading(bp_dt8239, L"20");
    editor->GetBladingParam()->SetBladingType(type);
    editor->AcceptNewAssociationObject(BodyOf(beam), false, kTop);
    ASSERT_TRUE(editor->CreateObject());
    const IUserObject3DPtr piece(editor->GetObjectByIndex(0));
    editor->StopEditing();
    const VariableMap d = ParamsOfBlading(piece)->GetVariables();
    const double prism = d.at(L"area") * 100 * d.at(type == bt_type1 ? L"L1" : L"L2");
    const double volume = zkapi::GetBodySolid(BodyOf(piece))->CalculateMassProperties(1.0).volume;
    EXPECT_LT(volume, prism * 0.99) << type;
    EXPECT_GT(volume, prism * 0.3) << type;
  }
}

// The snipes c of an I-beam or a channel take the web's two corners at its
// flanges at the attached end: each at least the triangle c x c / 2 through
// the web, at most that with the fillets r beside the web, and nothing of
// the flanges. Measured against the same piece without snipes.
TEST_F(BladingTest, IBeamsAndChannelsAreSnipedAtTheAttachedEnd) {
  const auto pieceVolume = [&](SpcBladingProfile table, const std::wstring& typosize, bool sniped) {
    auto editor = NewBlading(table, typosize);
    VariableMap d = editor->GetBladingParam()->GetVariables();
    if (!sniped) d[L"c"] = 0.0;
    editor->GetBladingParam()->SetVariables(d);
    editor->AcceptNewAssociationObject(BodyOf(beam), false, kTop);
    EXPECT_TRUE(editor->CreateObject());
    const IUserObject3DPtr piece(editor->GetObjectByIndex(0));
    editor->StopEditing();
    EXPECT_TRUE(IFeaturePtr(piece)->IsValid());
    return std::pair(zkapi::GetBodySolid(BodyOf(piece)), d);
  };
  const auto volumeOf = [](const SPtr<MbSolid>& solid) { return solid->CalculateMassProperties(1.0).volume; };
  struct Case {
    SpcBladingProfile table;
    const wchar_t* typosize;
    int filletsPerSnipe;  // the I-beam's web has fillets on both sides
  };
  for (const Case& c : {Case{bp_dt8239, L"20", 2}, Case{bp_ch8240, L"16", 1}}) {
    const auto [whole, dimensions] = pieceVolume(c.table, c.typosize, false);
    const auto [sniped, d] = pieceVolume(c.table, c.typosize, true);
    const double snipe = d.at(L"c"), web = d.at(L"e"), r = d.at(L"r");
    const double triangle = snipe * snipe / 2 * web;
    const double fillets = c.filletsPerSnipe * (1 - std::numbers::pi / 4) * r * r * snipe;
    EXPECT_GE(volumeOf(whole) - volumeOf(sniped), 2 * triangle - 1e-3) << c.typosize;
    EXPECT_LE(volumeOf(whole) - volumeOf(sniped), 2 * (triangle + fillets)) << c.typosize;
  }
  // Where: the I-beam stands up from the beam's top at its end, its web in
  // the middle of x, its height along y. A probe in the web just under the
  // flange's root at the attached end is emptied; the same probe at the
  // free end keeps its material.
  const auto [whole, unused] = pieceVolume(bp_dt8239, L"20", false);
  const auto [sniped, d] = pieceVolume(bp_dt8239, L"20", true);
  const MbCube box = whole->GetBoundingBox();
  const double overhang = (d.at(L"width") - d.at(L"e")) / 2;
  const double root = d.at(L"flange_thickness") + d.at(L"slope") / 100.0 * overhang / 2;
  const double x = (box.pmin.x + box.pmax.x) / 2, y = box.pmax.y - root - 2;
  const auto inProbe = [&](const SPtr<MbSolid>& solid, double z) {
    const SPtr<MbSolid> probe = BoxSolid(MbPlacement3D(MbCartPoint3D(x - 1, y, z)), 2, 1, 1);
    const SPtr<MbSolid> common = BooleanSolid(*solid, *probe, MbeBooleanType::Common);
    return common ? volumeOf(common) : 0.0;
  };
  EXPECT_NEAR(inProbe(whole, box.pmin.z + 0.5), 2.0, 1e-6);
  EXPECT_NEAR(inProbe(sniped, box.pmin.z + 0.5), 0.0, 1e-6);
  EXPECT_NEAR(inProbe(sniped, box.pmax.z - 1.5), inProbe(whole, box.pmax.z - 1.5), 1e-6);
}

TEST_F(BladingTest, ThePhantomShowsTheFaceThePieceLiesOnTheBodyWith) {
  auto editor = NewBlading(bp_an8509, L"50x50x5");
  editor->AcceptNewAssociationObject(BodyOf(beam), false, kTop);
  ASSERT_TRUE(editor->ShowPhantom());
  const UserObjectParam& object = editor->GetWorkObjects().front();
  ASSERT_EQ(object.m_operationFaces.size(), 1u);
  // The leg along the beam's top (z = 25), its face on the beam facing down.
  MbPlacement3D plane;
  ASSERT_TRUE(object.m_operationFaces.front()->GetPlacement(plane));
  EXPECT_NEAR(plane.GetOrigin().z, 25.0, 1e-6);
  EXPECT_NEAR(std::fabs(plane.GetAxisZ().z), 1.0, 1e-9);
  ASSERT_TRUE(object.m_OperationFacesPhantom);
  EXPECT_TRUE(object.m_OperationFacesPhantom->IsVisible());
  // Detached, the blading has no piece and the overlay goes.
  editor->AcceptNewAssociationObject(BodyOf(beam), false, kTop);
  editor->ShowPhantom();
  EXPECT_FALSE(object.m_OperationFacesPhantom->IsVisible());
}

TEST_F(BladingTest, ARecordThatMakesNoPieceLeavesTheBladingInvalid) {
  struct Case {
    const wchar_t* key;
    zkapi::ParamValue value;
  };
  for (const Case& c : {Case{L"table", std::int32_t(7)}, Case{L"dim:d", 60.0}, Case{L"indent", -1.0},
                        Case{L"points", std::vector<double>{}}, Case{L"bodies", std::vector<zkapi::ObjectRef>{}},
                        Case{L"dim:h", 0.0}}) {
    const IUserObject3DPtr blading = MakeBlading(bp_an8509, L"50x50x5", 10);
    const IUserParametersPtr record = blading->CloneParameters();
    record->SetParam(c.key, c.value);
    blading->SetParameters(record);
    EXPECT_FALSE(IFeaturePtr(blading)->IsValid()) << c.key;
    EXPECT_TRUE(IFeaturePtr(blading)->GetResultBodies().empty() || !IFeaturePtr(blading)->GetResultBodies()[0])
        << c.key;
  }
  // A blading whose profile is gone.
  const IUserObject3DPtr blading = MakeBlading(bp_an8509, L"50x50x5", 10);
  ASSERT_TRUE(document->GetWorkPart()->RemoveObject(IModelObjectPtr(beam)));
  EXPECT_FALSE(IFeaturePtr(blading)->IsValid());
}

TEST_F(BladingTest, OnAPlateThePieceSitsOnTheChosenSide) {
  // 600 x 400 x 20, its length along X, its normal along Z.
  const IUserObject3DPtr plate = MakePlate(Manager(), 600, 400, 20);
  ASSERT_TRUE(plate && IFeaturePtr(plate)->IsValid());
  auto editor = NewBlading(bp_an8509, L"50x50x5");
  ASSERT_TRUE(editor->IsGoodAssociationObject(BodyOf(plate)));
  EXPECT_TRUE(SpecBladingEditor::IsPlate(BodyOf(plate)));
  EXPECT_FALSE(SpecBladingEditor::IsPlate(BodyOf(beam)));
  editor->AcceptNewAssociationObject(BodyOf(plate), true, sp_Third);
  EXPECT_DOUBLE_EQ(editor->GetMaxIndentLen(), 595.0);  // its length less d
  ASSERT_TRUE(editor->SetIndent(100));
  const ISpecBladingOperationParamPtr params = editor->GetBladingParam();
  // The face the piece lies on the plate with: the plate's faces, one side or the other.
  const auto contactHeight = [&] {
    editor->ShowPhantom();
    const auto& faces = editor->GetWorkObjects().front().m_operationFaces;
    MbPlacement3D plane;
    return faces.size() == 1 && faces.front()->GetPlacement(plane) ? std::optional(plane.GetOrigin().z) : std::nullopt;
  };
  const std::optional<double> top = contactHeight();
  params->SetPlatePos(true);
  const std::optional<double> bottom = contactHeight();
  ASSERT_TRUE(top && bottom);
  EXPECT_NEAR(*top - *bottom, 20.0, 1e-6);
  ASSERT_TRUE(editor->CreateObject());
  const IUserObject3DPtr blading(editor->GetObjectByIndex(0));
  EXPECT_TRUE(IFeaturePtr(blading)->IsValid());
  EXPECT_NEAR(zkapi::GetBodySolid(BodyOf(blading))->CalculateMassProperties(1.0).volume, 38400.0 - 1125.0, 192.0);
  // The same point picked again, at whichever end: detached.
  editor->AcceptNewAssociationObject(BodyOf(plate), false, sp_Third);
  EXPECT_FALSE(editor->GetAssociatedBody());
}

TEST_F(BladingTest, TheBrushTakesTheSectionOfAGostProfile) {
  struct Case {
    const wchar_t* standard;
    const wchar_t* section;
    bool taken;
    SpcBladingProfile table;
    const wchar_t* typosize;
  };
  for (const Case& c : {Case{L"GOST 8509-93", L"63x63x5", true, bp_an8509, L"63x63x5"},
                        Case{L"GOST 8510-86", L"63x40x5", true, bp_an8510, L"63x40x5"},
                        Case{L"GOST 8239-89", L"20", true, bp_dt8239, L"20"},
                        Case{L"GOST 8240-97 U", L"6.5У", true, bp_ch8240, L"6.5"},
                        Case{L"GOST 26020-83", L"20Б1", false, bp_an8509, L"20x20x3"}}) {
    const IUserObject3DPtr profile = MakeProfile({0, 0, 500}, {0, 1000, 500}, &CatalogueSection(c.standard, c.section));
    auto editor = NewBlading(bp_an8509, L"20x20x3");
    EXPECT_EQ(editor->TryBrushProfileParam(IModelObjectPtr(profile)), c.taken) << c.section;
    EXPECT_EQ(editor->GetBladingParam()->GetProfileType(), c.table);
    EXPECT_EQ(editor->GetBladingParam()->GetTyposize(), c.typosize);
  }
}

// ---- the command

class BladingCommandTest : public BladingTest {
protected:
  std::shared_ptr<SpecialBladingProc> Command() {
    return std::make_shared<SpecialBladingProc>(Manager(), ptCreateSpecBlading, IModelObjectPtr());
  }
};

TEST_F(BladingCommandTest, TheHintAndTheDirectionActionFollowTheTable) {
  struct Case {
    SpcBladingProfile table;
    int hint;
    bool turns;  // the direction action turns the unequal angle over
  };
  for (const Case& c : {Case{bp_an8509, IDS_SPEC_BLDNG_SEL_PROMPT, false}, Case{bp_an8510, 13427, true},
                        Case{bp_dt8239, IDS_SPEC_BLDNG_SEL_PROMPT, false}}) {
    auto command = Command();
    SpecBladingEditor* editor = command->GetSpecBldingEditor();
    ASSERT_TRUE(editor && editor->SetBladingSketchParam(c.table, L""));
    command->SetOtherMetalStructPositionPoint(BodyOf(beam), false, kTop);
    EXPECT_EQ(command->GetHint(), LoadStr(c.hint));
    const bool before = editor->GetBladingParam()->GetAngle2Pos();
    command->ChangeDirection();
    EXPECT_EQ(editor->GetBladingParam()->GetAngle2Pos(), c.turns ? !before : before);
  }
}

TEST_F(BladingCommandTest, OnAPlateTheDirectionTurnsAnIBeamToTheOtherSide) {
  const IUserObject3DPtr plate = MakePlate(Manager(), 600, 400, 20);
  auto command = Command();
  SpecBladingEditor* editor = command->GetSpecBldingEditor();
  ASSERT_TRUE(editor && editor->SetBladingSketchParam(bp_dt8239, L"10"));
  command->SetOtherMetalStructPositionPoint(BodyOf(plate), true, sp_Fifth);
  EXPECT_EQ(command->GetHint(), LoadStr(13427));
  EXPECT_FALSE(editor->GetBladingParam()->GetPlatePos());
  command->ChangeDirection();
  EXPECT_TRUE(editor->GetBladingParam()->GetPlatePos());
}

TEST_F(BladingCommandTest, TheMenuOffersTheBrushAndChecksItsOwnCommand) {
  auto command = Command();
  // The brush is an action: asked for its tick, it shows none.
  bool enable = false, checked = true;
  EXPECT_TRUE(command->ContextMenuState(CM_SPEC_BLADING_BRUSH, enable, checked, IZelkorDocument3DPtr(document)));
  EXPECT_TRUE(enable && !checked);
  EXPECT_TRUE(command->ContextMenuState(CREATE_SPEC_BLADING, enable, checked, IZelkorDocument3DPtr(document)));
  EXPECT_TRUE(enable && checked);
  EXPECT_FALSE(command->ContextMenuState(CM_SPEC_BLADING_BRUSH + 1, enable, checked, IZelkorDocument3DPtr(document)));
  EXPECT_TRUE(command->IsSameIdCommand(CREATE_SPEC_BLADING));
  EXPECT_FALSE(command->IsSameIdCommand(EDIT_CMD_SPEC_BLADING));
  EXPECT_EQ(command->GetProcessState(), spbs_bladingProfile);
}

TEST_F(BladingCommandTest, TheBrushTakesAProfilesSectionOrSaysItCannot) {
  auto command = Command();
  SpecBladingEditor* editor = command->GetSpecBldingEditor();
  ASSERT_TRUE(editor);
  const IUserObject3DPtr angle = MakeProfile({0, 0, 500}, {0, 1000, 500}, &CatalogueSection(L"GOST 8509-93", L"63x63x5"));
  const IUserObject3DPtr wide = MakeProfile({0, 0, 900}, {0, 1000, 900}, &CatalogueSection(L"GOST 26020-83", L"20Б1"));
  EXPECT_TRUE(command->BrushObject(IModelObjectPtr(angle)));
  EXPECT_EQ(editor->GetBladingParam()->GetTyposize(), L"63x63x5");
  app->GetJournal().Clear();
  EXPECT_FALSE(command->BrushObject(IModelObjectPtr(wide)));
  EXPECT_EQ(editor->GetBladingParam()->GetTyposize(), L"63x63x5");
  EXPECT_EQ(app->GetJournal().OfKind(zkhost::JournalEntry::MessageBox).size(), 1u);
}

TEST_F(BladingCommandTest, TheBrushFromAnotherBladingKeepsThisOnesPlace) {
  const IUserObject3DPtr other = MakeBlading(bp_an8510, L"63x40x5", 300);
  auto command = Command();
  SpecBladingEditor* editor = command->GetSpecBldingEditor();
  command->SetOtherMetalStructPositionPoint(BodyOf(shortBeam), true, sp_Second);
  ASSERT_TRUE(command->BrushObject(IModelObjectPtr(other)));
  const ISpecBladingOperationParamPtr params = editor->GetBladingParam();
  EXPECT_EQ(params->GetProfileType(), bp_an8510);
  EXPECT_EQ(params->GetTyposize(), L"63x40x5");
  EXPECT_TRUE(zkapi::SameObject(editor->GetAssociatedBody(), BodyOf(shortBeam)));
  EXPECT_EQ(params->GetPoints(), (GroovePoints{{sp_Second, true}}));
  EXPECT_EQ(params->GetIndent(), 0.0);
}

TEST_F(BladingCommandTest, TheIndentsHotPointSitsWhereTheIndentEnds) {
  auto command = Command();
  double value = 0;
  MbCartPoint3D position;
  EXPECT_FALSE(command->GetValueForHotPoint(SpecialBladingProc::kIndentHotPoint, value, position));
  command->SetOtherMetalStructPositionPoint(BodyOf(beam), false, kTop);
  EXPECT_TRUE(command->ApplyValueFromHotPoint(SpecialBladingProc::kIndentHotPoint, 120));
  ASSERT_TRUE(command->GetValueForHotPoint(SpecialBladingProc::kIndentHotPoint, value, position));
  EXPECT_EQ(value, 120);
  EXPECT_NEAR(position.x, 880, 1e-6);  // the beam's end at x = 1000, 120 in
  EXPECT_NEAR(position.z, 25, 1e-6);   // its top
  // A value the beam has no room for is not taken.
  command->ApplyValueFromHotPoint(SpecialBladingProc::kIndentHotPoint, 997);  // 1000 less d = 3
  ASSERT_TRUE(command->GetValueForHotPoint(SpecialBladingProc::kIndentHotPoint, value, position));
  EXPECT_EQ(value, 120);
  // On a beam shorter than the piece is thick there is no indent to drag.
  const IUserObject3DPtr stub = MakeProfile({0, 800, 0}, {2, 800, 0});
  command->SetOtherMetalStructPositionPoint(BodyOf(stub), false, kTop);
  EXPECT_FALSE(command->GetValueForHotPoint(SpecialBladingProc::kIndentHotPoint, value, position));
  EXPECT_FALSE(command->ApplyValueFromHotPoint(SpecialBladingProc::kIndentHotPoint, 0));
}

// ---- the property sheet

class BladingSheetTest : public BladingTest {
protected:
  SmartPtr<SpecialBladingLibProperties> SheetOf(const IUserObject3DPtr& blading) {
    document->GetSelectionManager()->UnselectAll();
    document->GetSelectionManager()->Select(IZelkorAPIObjectPtr(blading));
    return SmartPtr<SpecialBladingLibProperties>(
        new SpecialBladingLibProperties(L"Ferrolan", GetFerrolanResModule(), IZelkorDocument3DPtr(document), false));
  }
  static IPropertyParamPtr Param(int id, const zkapi::PropertyValue& value) {
    auto param = zkapi::MakeObject<zkhost::HostPropertyParam>();
    param->SetId(id);
    param->SetValue(value);
    return IPropertyParamPtr(param);
  }
};

TEST_F(BladingSheetTest, TheRowsFollowTheTable) {
  struct Case {
    SpcBladingProfile table;
    std::vector<int> ids;
  };
  for (const Case& c : {Case{bp_an8509, {3067, 3068, 3074, -1, -1, 0}}, Case{bp_an8510, {3067, 3069, 3074, 3072, -1, 0}},
                        Case{bp_dt8239, {3067, 3070, 3074, -1, 3073, 0}},
                        Case{bp_ch8240, {3067, 3071, 3074, -1, 3073, 0}}}) {
    auto sheet = SheetOf(MakeBlading(c.table, L"", 0));
    std::vector<int> ids;
    for (int index = 0; index < 6; ++index)
      ids.push_back(sheet->GetPropertyID(index));
    EXPECT_EQ(ids, c.ids) << c.table;
  }
  document->GetSelectionManager()->UnselectAll();
  auto empty = SmartPtr<SpecialBladingLibProperties>(
      new SpecialBladingLibProperties(L"Ferrolan", GetFerrolanResModule(), IZelkorDocument3DPtr(document), false));
  EXPECT_EQ(empty->GetPropertyID(0), 0);
  EXPECT_EQ(empty->ApplyProperty(Param(ID_PROP_SPEC_BLADING_INDENT, 1.0)), 1);
}

TEST_F(BladingSheetTest, AppliedValuesChangeTheBlading) {
  const IUserObject3DPtr blading = MakeBlading(bp_an8510, L"63x40x5", 100);
  auto sheet = SheetOf(blading);
  const auto params = [&] { return ParamsOfBlading(blading); };
  struct Case {
    int id;
    zkapi::PropertyValue value;
    std::function<bool()> holds;
  };
  const std::vector<Case> cases = {
      {ID_PROP_SPEC_BLADING_POS, LoadStr(IDB_ANGLE2_ALLOC3), [&] { return !params()->GetAngle2Pos(); }},
      {ID_PROP_SPEC_BLADING_POS, L"LONG LEG", [&] { return params()->GetAngle2Pos(); }},
      {ID_PROP_SPEC_BLADING_TYPOSIZES_8510, L"75x50x5",
       [&] { return params()->GetTyposize() == L"75x50x5" && params()->GetVariables().at(L"B") == 75; }},
      {ID_PROP_SPEC_BLADING_TYPOSIZES_8510, L"nothing", [&] { return params()->GetTyposize() == L"75x50x5"; }},
      {ID_PROP_SPEC_BLADING_TYPE, std::int32_t(IDS_BLADING_TYPE_TWO),
       [&] { return params()->GetBladingType() == bt_type2; }},
      {ID_PROP_SPEC_BLADING_INDENT, 7.5, [&] { return params()->GetIndent() == 7.5; }},
      {ID_PROP_SPEC_BLADING, 3.0, [&] { return params()->GetIndent() == 7.5; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheet->ApplyProperty(Param(c.id, c.value)), 1);
    EXPECT_TRUE(c.holds()) << c.id;
    EXPECT_TRUE(IFeaturePtr(blading)->IsValid());
  }
}

// An indent typed past the short body's other end is refused by the
// blading's build (the piece would stand off the member): the blading keeps
// the indent it was made with and stays whole; one within the room is taken.
TEST_F(BladingSheetTest, AnIndentBeyondTheBodysRoomIsRefusedByTheBuild) {
  // The short beam is 300 long: 8 less the leg's 5 leaves 3 on a body of 8.
  const IUserObject3DPtr tiny = MakeProfile({0, 900, 0}, {8, 900, 0});
  auto editor = NewBlading(bp_an8509, L"50x50x5");
  editor->AcceptNewAssociationObject(BodyOf(tiny), false, kTop);
  ASSERT_DOUBLE_EQ(editor->GetMaxIndentLen(), 3.0);
  ASSERT_TRUE(editor->CreateObject());
  const IUserObject3DPtr blading(editor->GetObjectByIndex(0));
  editor->StopEditing();
  auto sheet = SheetOf(blading);
  const double made = ParamsOfBlading(blading)->GetIndent();
  sheet->ApplyProperty(Param(ID_PROP_SPEC_BLADING_INDENT, 7.5));
  EXPECT_EQ(ParamsOfBlading(blading)->GetIndent(), made);
  EXPECT_TRUE(IFeaturePtr(blading)->IsValid());
  EXPECT_EQ(sheet->ApplyProperty(Param(ID_PROP_SPEC_BLADING_INDENT, 2.5)), 1);
  EXPECT_EQ(ParamsOfBlading(blading)->GetIndent(), 2.5);
  EXPECT_TRUE(IFeaturePtr(blading)->IsValid());
}

}  // namespace

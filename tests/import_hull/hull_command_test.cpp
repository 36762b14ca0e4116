// The hull import command on the host model: one undo step for what it
// makes, the import record each object keeps, an inverse stiffener's ends,
// and nothing made or picked without a confirmed file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/ObjectKinds.h"
#include "gemkern/SolidMaker.h"
#include "holes_fastenings/HoleGroupGeometry.h"
#include "import/import_constants.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PlateOperations.h"
#include "plugin_host.h"
#include "zkapi/host_actions.h"

namespace {

class HullCommandTest : public test_support::PluginHostFixture {
protected:
  void SetUp() override {
    PluginHostFixture::SetUp();
    library->SetCommandRunner(actions.runCommand);
    ui = std::make_unique<zkhost::UserActions>(*app);
  }
  void Choose(const std::string& sample) { ChooseFile(test_paths::TestData() / "hull" / sample); }
  void ChooseFile(const std::filesystem::path& path) {
    RunCommand(LOAD_METALSTRUCT_BY_XML, zkRunCommandNormal);
    ASSERT_TRUE(ui->Running());
    ASSERT_TRUE(ui->SetControl(30373, path.wstring()).ok);
  }
  std::vector<IModelObjectPtr> Objects() { return document->GetWorkPart()->GetModelObjects(); }
  static import_xml::ImportMetalStructData RecordOf(const IModelObjectPtr& object) {
    const IImportAssortmentParamPtr import(IUserObject3DPtr(object)->GetParameterObject());
    import_xml::ImportMetalStructData record;
    EXPECT_TRUE(import && record.load(import->GetImportRecord()));
    return record;
  }

  std::unique_ptr<zkhost::UserActions> ui;
};

TEST_F(HullCommandTest, EnterMakesTheObjectsInOneUndoStepWithTheirRecords) {
  Choose("flat_panel.xml");
  const std::size_t steps = document->UndoSteps().size();
  ASSERT_TRUE(ui->Enter().ok);
  EXPECT_FALSE(ui->Running());
  ASSERT_EQ(document->UndoSteps().size(), steps + 1);
  EXPECT_EQ(document->UndoSteps().back(), LoadStr(IDS_LOAD_BY_AVEVA_TAB_NAME));

  const std::vector<IModelObjectPtr> objects = Objects();
  ASSERT_EQ(objects.size(), 7u);
  // Plates first, then the stiffeners and the faceplate, each telling its
  // panel and component; then the cut-out and the hole of plate 1.
  const std::vector<std::tuple<std::wstring, std::wstring, std::int32_t>> expected = {
      {L"P100", L"Plate", 1},
      {L"P100", L"Plate", 2},
      {L"P100", L"Stiffener", 10},
      {L"P100", L"Stiffener", 11},
      {L"P100", L"Faceplate", 50}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const import_xml::ImportMetalStructData record = RecordOf(objects[i]);
    EXPECT_EQ(std::make_tuple(record.m_obj_id, record.m_comp_type, record.m_comp_id), expected[i]) << i;
  }
  // The inverse stiffener runs from its trace's end to its start.
  const IMetalStructObject3DParamPtr inverse(IUserObject3DPtr(objects[3])->GetParameterObject());
  ASSERT_TRUE(inverse);
  EXPECT_TRUE(inverse->GetPoint(true) == MbCartPoint3D(4500, 2000, 1000));
  EXPECT_TRUE(inverse->GetPoint(false) == MbCartPoint3D(4500, 0, 1000));
  EXPECT_EQ(inverse->GetImportParam()->GetImportDescription(), L"FB120x10");

  // One puncture cuts the oval cut-out out of plate 1 on the deck's plane;
  // its owner (ModelRef) is a plate, not a profile of the import, so none
  // is kept.
  const IPunctureOperationParamPtr puncture(IUserObject3DPtr(objects[5])->GetParameterObject());
  ASSERT_TRUE(puncture);
  EXPECT_EQ(puncture->GetPunctureType(), PunctureType::byImportContours);
  EXPECT_EQ(puncture->GetCuttingObjects(), (ObjectRefList{IBodyPtr(objects[0]->GetFeature()->GetResultBodies()[1])->GetRef()}));
  EXPECT_EQ(puncture->GetImportParam()->GetImportContours().size(), 1u);
  EXPECT_TRUE(puncture->GetImportOwners().empty());
  ASSERT_TRUE(puncture->GetImportPlane());
  EXPECT_DOUBLE_EQ(puncture->GetImportPlane()->GetOrigin().z, 1000.0);

  // The hole group keeps the hole's record.
  const IUserParametersPtr group = IUserObject3DPtr(objects[6])->CloneParameters();
  import_xml::ImportOperationData hole;
  ASSERT_TRUE(hole.load(mardune::ImportParamOf(group)->GetImportRecord()));
  EXPECT_EQ(std::make_tuple(hole.m_obj_id, hole.m_comp_type, hole.m_comp_id, hole.m_sizes),
            std::make_tuple(std::wstring(L"P100"), std::wstring(L"Hole"), 40, std::wstring(L"D30")));
}

// A 2D square contour of the export.
std::string Square(const char* element, double u, double v, double size) {
  const auto node = [](double a, double b) {
    return "<Segment2d><Node2d U=\"" + std::to_string(a) + "\" V=\"" + std::to_string(b) + "\"/></Segment2d>";
  };
  return std::string("<") + element + "><StartPoint2d U=\"" + std::to_string(u) + "\" V=\"" + std::to_string(v) +
         "\"/>" + node(u + size, v) + node(u + size, v + size) + node(u, v + size) + node(u, v) + "</" + element + ">";
}

// Plate A1 refers to a cut-out of its own panel (belonging to the panel's
// stiffener) and one of panel B, and to two holes; plate B2 refers only to a
// cut-out of panel A.
TEST_F(HullCommandTest, APlateGetsOnePunctureOfAllItsCutOutsAndOneHoleGroupAHole) {
  const auto plate = [](const char* id, const std::string& refs) {
    return std::string("<PlateGroup><Material><Thickness>10</Thickness></Material><Plate CompId=\"") + id + "\">" +
           Square("SimpleContour", 0, 0, 1000) + refs + "</Plate></PlateGroup>";
  };
  const auto cut = [](const char* kind, const char* id, double u) {
    return std::string("<") + kind + " CompId=\"" + id + "\">" + Square("Contour", u, 100, 100) + "</" + kind + ">";
  };
  const std::string text =
      "<Ship><Block><PlanePanel ObjId=\"A\">" +
      plate("1", "<CutoutRef ObjId=\"A\" CompId=\"30\"/><CutoutRef ObjId=\"B\" CompId=\"31\"/>"
                 "<HoleRef ObjId=\"A\" CompId=\"40\"/><HoleRef ObjId=\"A\" CompId=\"41\"/>") +
      "<StiffenerGroup><Material><BarShape BarSectionId=\"FB\">" + Square("Crossection", 0, 0, 10) +
      "</BarShape></Material><Stiffener CompId=\"10\"><Trace><StartPoint2d U=\"150\" V=\"0\"/><Segment2d>"
      "<Node2d U=\"150\" V=\"1000\"/></Segment2d></Trace></Stiffener></StiffenerGroup>"
      "<CutoutGroup><Cutout CompId=\"30\">" + Square("Contour", 100, 100, 100) +
      "<ModelRef ObjId=\"A\" CompId=\"10\"/></Cutout></CutoutGroup><HoleGroup><HoleShape HoleDefId=\"D10\"/>" +
      cut("Hole", "40", 600) + "</HoleGroup><HoleGroup><HoleShape HoleDefId=\"D20\"/>" + cut("Hole", "41", 800) +
      cut("Hole", "42", 900) + "</HoleGroup></PlanePanel><PlanePanel ObjId=\"B\">" +
      plate("2", "<CutoutRef ObjId=\"A\" CompId=\"30\"/>") + "<CutoutGroup>" + cut("Cutout", "31", 300) +
      "</CutoutGroup></PlanePanel></Block></Ship>";
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hull_command_refs.xml";
  std::ofstream(path) << text;
  ChooseFile(path);
  ASSERT_TRUE(ui->Enter().ok);
  std::filesystem::remove(path);
  // The hole no plate refers to is named; the others are used.
  std::vector<std::wstring> notes;
  for (const zkhost::JournalEntry& entry : app->GetJournal().OfKind(zkhost::JournalEntry::Note))
    if (entry.text.find(L"not imported") != std::wstring::npos) notes.push_back(entry.text);
  EXPECT_EQ(notes, std::vector<std::wstring>{L"Hull import: not imported: PlanePanel \"A\": Hole 42: no flat plate of "
                                             L"the file refers to it from its own panel"});

  const std::vector<IModelObjectPtr> objects = Objects();
  ASSERT_EQ(objects.size(), 6u);
  const IPunctureOperationParamPtr puncture(IUserObject3DPtr(objects[3])->GetParameterObject());
  ASSERT_TRUE(puncture);
  EXPECT_EQ(puncture->GetImportParam()->GetImportContours().size(), 2u);
  ASSERT_EQ(puncture->GetImportOwners().size(), 1u);
  EXPECT_EQ(puncture->GetImportOwners().front().object, objects[2]->GetRef().object);
  // Each hole referred to is a hole group of its own, with its record and
  // its shape's name.
  const std::pair<int, const wchar_t*> expected[] = {{40, L"D10"}, {41, L"D20"}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(IFeaturePtr(objects[4 + i])->IsValid());
    const IUserParametersPtr group = IUserObject3DPtr(objects[4 + i])->CloneParameters();
    EXPECT_EQ(group->GetGUID(), std::wstring(HOLEGROUP_GUID));
    EXPECT_EQ(mardune::ImportParamOf(group)->GetImportContours().size(), 1u);
    EXPECT_EQ(mardune::ImportParamOf(group)->GetImportDescription(), expected[i].second);
    import_xml::ImportOperationData hole;
    ASSERT_TRUE(hole.load(mardune::ImportParamOf(group)->GetImportRecord()));
    EXPECT_EQ(hole.m_comp_id, expected[i].first);
  }
  // Plate A1 less its two cut-outs and two holes; plate B2 whole.
  const auto volume = [](const IModelObjectPtr& object) {
    double sum = 0.0;
    for (const IBodyPtr& body : IFeaturePtr(object)->GetResultBodies())
      if (body) sum += zkapi::GetBodySolid(body)->CalculateMassProperties().volume;
    return sum;
  };
  EXPECT_NEAR(volume(objects[0]), (1000.0 * 1000.0 - 4 * 100.0 * 100.0) * 10.0, 1.0);
  EXPECT_NEAR(volume(objects[1]), 1000.0 * 1000.0 * 10.0, 1.0);
}

// A curved plate is previewed as the plate it makes (its facets thickened)
// and made as one layer without a boolean operation.
TEST_F(HullCommandTest, ACurvedPlateIsPreviewedAsItsPlateAndMadeWithoutBooleans) {
  std::string rows;
  for (int i = 0; i < 6; ++i) {
    rows += "<StripRow>";
    for (int j = 0; j < 6; ++j)
      rows += "<Point X=\"" + std::to_string(2000.0 * std::sin(0.05 * i)) + "\" Y=\"" + std::to_string(100.0 * j) +
              "\" Z=\"" + std::to_string(2000.0 * std::cos(0.05 * i)) + "\"/>";
    rows += "</StripRow>";
  }
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hull_command_curved.xml";
  std::ofstream(path) << "<Ship><Block><CurvedPanel ObjId=\"C\"><PlateGroup><Material><Thickness>12</Thickness>"
                         "</Material><Plate CompId=\"1\"><FacetSurface>" + rows +
                             "</FacetSurface></Plate></PlateGroup></CurvedPanel></Block></Ship>";
  const std::uint64_t before = BooleanOperationCount();
  ChooseFile(path);
  std::filesystem::remove(path);
  // Both faces of the plate and its edges: more than the 25 quads of one
  // side, two triangles each.
  std::size_t shown = 0;
  for (const auto& phantom : document->Tessellation()->Objects())
    if (phantom->IsVisible()) shown += phantom->Indices().size();
  EXPECT_GT(shown, 2u * 25u * 2u * 3u);
  ASSERT_TRUE(ui->Enter().ok);
  EXPECT_EQ(BooleanOperationCount(), before);
  ASSERT_EQ(Objects().size(), 1u);
  std::vector<IBodyPtr> bodies;
  for (const IBodyPtr& body : IFeaturePtr(Objects().front())->GetResultBodies())
    if (body) bodies.push_back(body);
  ASSERT_EQ(bodies.size(), 1u);
  // 500 mm along the bend (2000 x 0.25 rad, less the chords' sag) by 500 mm
  // by 12 mm.
  EXPECT_NEAR(zkapi::GetBodySolid(bodies.front())->CalculateMassProperties().volume, 500.0 * 500.0 * 12.0, 3000.0 * 12.0);
}

TEST_F(HullCommandTest, EscAndAMalformedFileMakeNothing) {
  const std::size_t steps = document->UndoSteps().size();
  Choose("flat_panel.xml");
  ASSERT_TRUE(ui->Esc().ok);
  Choose("bad_number.xml");
  // Enter stays open: it would build nothing.
  EXPECT_TRUE(ui->Running()->Panel()->GetButtonEnabled(pbEnter));
  EXPECT_EQ(Errors().size(), 1u);
  ASSERT_TRUE(ui->Esc().ok);
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(document->UndoSteps().size(), steps);
}

TEST_F(HullCommandTest, NoModelObjectIsPicked) {
  IUserObject3DPtr box = document->GetWorkPart()->CreateUserObject(L"{00000000-0000-0000-0000-000000000001}", 1);
  document->GetWorkPart()->AddObject(box);
  Choose("flat_panel.xml");
  bool accepted = true;
  ASSERT_TRUE(ui->HoverObject(IModelObjectPtr(box), accepted).ok);
  EXPECT_FALSE(accepted);
}

}  // namespace

// A plate of many holes: every hole of 30 mm (each written as the format
// writes a circle, two half arcs) is drilled by its own hole group, and the
// plate keeps the faces and the volume of the plate less its holes.
TEST_F(HullCommandTest, APlateKeepsEveryOneOfItsManyHoles) {
  constexpr int kHoles = 20;
  std::string refs, holes;
  for (int i = 0; i < kHoles; ++i) {
    const std::string id = std::to_string(100 + i);
    const double u = 100.0 + 100.0 * (i % 16), v = 100.0 + 100.0 * (i / 16);
    const auto node = [&](double at) {
      return "<Segment2d><Node2d U=\"" + std::to_string(at) + "\" V=\"" + std::to_string(v) +
             "\"/><Amplitude2d>15</Amplitude2d></Segment2d>";
    };
    refs += "<HoleRef ObjId=\"P1\" CompId=\"" + id + "\"/>";
    holes += "<Hole CompId=\"" + id + "\"><Contour><StartPoint2d U=\"" + std::to_string(u - 15) + "\" V=\"" +
             std::to_string(v) + "\"/>" + node(u + 15) + node(u - 15) + "</Contour></Hole>";
  }
  const std::string text = "<Ship><Block><PlanePanel ObjId=\"P1\"><PlateGroup><Material><Thickness>10</Thickness>"
                           "</Material><Plate CompId=\"1\" Name=\"P1-1\">" +
                           Square("SimpleContour", 0, 0, 1800) + refs +
                           "</Plate></PlateGroup><HoleGroup><HoleShape HoleDefId=\"D30\"/>" + holes +
                           "</HoleGroup></PlanePanel></Block></Ship>";
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hull_command_many_holes.xml";
  std::ofstream(path) << text;
  ChooseFile(path);
  ASSERT_TRUE(ui->Enter().ok);
  std::filesystem::remove(path);

  const std::vector<IModelObjectPtr> objects = Objects();
  ASSERT_EQ(objects.size(), 1u + kHoles);
  for (std::size_t i = 1; i < objects.size(); ++i) {
    EXPECT_TRUE(IFeaturePtr(objects[i])->IsValid());
    const IUserParametersPtr group = IUserObject3DPtr(objects[i])->CloneParameters();
    EXPECT_EQ(mardune::ImportParamOf(group)->GetImportContours().size(), 1u);
  }
  std::vector<SPtr<MbSolid>> plate;
  for (const IBodyPtr& body : IFeaturePtr(objects[0])->GetResultBodies())
    if (body) plate.push_back(zkapi::GetBodySolid(body));
  ASSERT_EQ(plate.size(), 1u);
  ASSERT_TRUE(plate.front());
  EXPECT_EQ(plate.front()->GetFacesCount(), 6u + 2 * kHoles);  // two half walls a hole
  EXPECT_NEAR(plate.front()->CalculateMassProperties().volume,
              (1800.0 * 1800.0 - kHoles * M_PI * 15.0 * 15.0) * 10.0, 1.0);
}

// A plate's holes, each a hole group, are cut in one boolean, at Enter and
// when the plate is built again: the plate they make is the one their cuts
// one by one make (each group's openings cut from the plate the groups
// before it made). Two holes overlap, one lies off the plate, one is square.
TEST_F(HullCommandTest, APlatesHolesCutTogetherMakeThePlateTheyMakeOneByOne) {
  const auto round = [](int id, double u, double v) {
    const auto node = [&](double at) {
      return "<Segment2d><Node2d U=\"" + std::to_string(at) + "\" V=\"" + std::to_string(v) +
             "\"/><Amplitude2d>15</Amplitude2d></Segment2d>";
    };
    return "<Hole CompId=\"" + std::to_string(id) + "\"><Contour><StartPoint2d U=\"" + std::to_string(u - 15) +
           "\" V=\"" + std::to_string(v) + "\"/>" + node(u + 15) + node(u - 15) + "</Contour></Hole>";
  };
  std::string refs;
  for (int id = 40; id <= 44; ++id) refs += "<HoleRef ObjId=\"P1\" CompId=\"" + std::to_string(id) + "\"/>";
  const std::string text = "<Ship><Block><PlanePanel ObjId=\"P1\"><PlateGroup><Material><Thickness>10</Thickness>"
                           "</Material><Plate CompId=\"1\" Name=\"P1-1\">" +
                           Square("SimpleContour", 0, 0, 500) + refs +
                           "</Plate></PlateGroup><HoleGroup><HoleShape HoleDefId=\"D30\"/>" + round(40, 100, 100) +
                           round(41, 300, 250) + round(42, 315, 250) + round(43, 2000, 2000) +
                           "<Hole CompId=\"44\">" + Square("Contour", 400, 400, 40) + "</Hole></HoleGroup>"
                           "</PlanePanel></Block></Ship>";
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hull_command_holes_together.xml";
  std::ofstream(path) << text;
  ChooseFile(path);
  std::uint64_t before = BooleanOperationCount();
  ASSERT_TRUE(ui->Enter().ok);
  std::filesystem::remove(path);

  const std::vector<IModelObjectPtr> objects = Objects();
  ASSERT_EQ(objects.size(), 6u);
  IBodyPtr plate;
  for (const IBodyPtr& body : IFeaturePtr(objects[0])->GetResultBodies())
    if (body) plate = body;
  ASSERT_TRUE(plate);
  ASSERT_TRUE(zkapi::GetBodySolid(plate));
  EXPECT_EQ(BooleanOperationCount() - before, 1u);
  // The plate less each group's openings, one cut a group.
  SPtr<MbSolid> oneByOne = zkapi::GetBodySolidBefore(plate, objects[1]->GetRef().object);
  for (std::size_t i = 1; i < objects.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(IFeaturePtr(objects[i])->IsValid());
    const IUserParametersPtr group = IUserObject3DPtr(objects[i])->CloneParameters();
    std::wstring error;
    oneByOne = mardune::CutContourOpenings(oneByOne, *ImportPlane(group),
                                           mardune::ImportParamOf(group)->GetImportContours(), error);
    ASSERT_TRUE(oneByOne) << std::string(error.begin(), error.end());
  }
  const double lens = 2 * 225.0 * std::acos(0.5) - 7.5 * std::sqrt(900.0 - 225.0);
  const double volume = (500.0 * 500.0 - 3 * M_PI * 225.0 + lens - 40.0 * 40.0) * 10.0;
  EXPECT_NEAR(oneByOne->CalculateMassProperties().volume, volume, 0.5);
  for (const char* when : {"at Enter", "built again"}) {
    SCOPED_TRACE(when);
    const SPtr<MbSolid> together = zkapi::GetBodySolid(plate);
    ASSERT_TRUE(together);
    EXPECT_NEAR(together->CalculateMassProperties().volume, oneByOne->CalculateMassProperties().volume, 1e-6 * volume);
    EXPECT_EQ(together->GetFacesCount(), oneByOne->GetFacesCount());
    before = BooleanOperationCount();
    ASSERT_TRUE(document->GetWorkPart()->Rebuild());
    zkapi::GetBodySolid(plate);
    EXPECT_EQ(BooleanOperationCount() - before, 1u);
  }
}

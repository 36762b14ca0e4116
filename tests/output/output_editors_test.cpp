// The plug-in's answers to the production-output generators: which kinds
// are drawn and how, which go into the specification and as what, the
// wizard's report, the lofting settings and the edit ids of linkages and
// allowances.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "core/Configuration.h"
#include "core/ObjectKinds.h"
#include "gemkern/SolidMaker.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ShapeMng.h"
#include "mardune/SpcWizzard.h"
#include "mardune/ZelkorApplModel.h"
#include "output/FerrolanDocumentationEditor.h"
#include "output/FerrolanLofting.h"
#include "output/FerrolanSpcWizzard.h"
#include "plugin_host.h"
#include "mardune/SheetParams.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"
#include "zkapi/host_model.h"

namespace {

const wchar_t* const kKinds[] = {METALSTRUCT_GUID,     PLATESTRUCT_GUID,      BELT_GUID,
                                 KNEE_PLATE_GUID,      BUTT_KNEE_PLATE_GUID,  STIFFENINGPLATE_GUID,
                                 FASTENINGELEMENT_GUID, SURFACEPLATE_GUID,    PATCH_GUID,
                                 PROFILEINSULATION_GUID, HOLEGROUP_GUID};

// Objects of every kind, each with a box body made by a stand-in builder of
// the kind (the kinds' own builders are put back afterwards).
class OutputEditors : public test_support::PluginHostFixture {
protected:
  void SetUp() override {
    PluginHostFixture::SetUp();
    for (const wchar_t* kind : kKinds) {
      m_saved.emplace_back(kind, zkapi::FindObjectBuilder(kind));
      zkapi::RegisterObjectBuilder(kind, [](zkapi::IBuildContext& context) {
        return static_cast<bool>(context.AddResultBody(0, BoxSolid(MbPlacement3D(), 100, 50, 10)));
      });
    }
  }
  void TearDown() override {
    for (const auto& [kind, builder] : m_saved) {
      if (builder) {
        zkapi::RegisterObjectBuilder(kind, builder);
      } else {
        zkapi::UnregisterObjectBuilder(kind);
      }
    }
    PluginHostFixture::TearDown();
  }
  IBodyPtr BodyOfKind(const wchar_t* kind) {
    const IPartPtr part = document->GetWorkPart();
    const IUserObject3DPtr object = part->CreateUserObject(kind, 0);
    EXPECT_TRUE(part->AddObject(object));
    const auto bodies = ZelkorAppl::GetResultBodies(IModelObjectPtr(object), true);
    return bodies.empty() ? IBodyPtr() : bodies.front();
  }
  std::vector<std::pair<std::wstring, zkapi::ObjectBuilder>> m_saved;
};

}  // namespace

TEST_F(OutputEditors, KindsAnswerAsTheDrawingAndTheSpecificationNeed) {
  struct Row {
    const wchar_t* kind;
    bool drawn, projectionView;
    double quota;
    bool specified;
    BaseSpcWizzard::ObjType type;
  } rows[] = {
      {METALSTRUCT_GUID, true, true, 0.2, true, BaseSpcWizzard::ot_profile},
      {PLATESTRUCT_GUID, true, false, 1.0, true, BaseSpcWizzard::ot_plate},
      // A belt without faces is not known to run straight.
      {BELT_GUID, true, true, 0.5, true, BaseSpcWizzard::ot_unknown},
      {KNEE_PLATE_GUID, true, false, 1.0, true, BaseSpcWizzard::ot_unknown},
      {BUTT_KNEE_PLATE_GUID, true, false, 1.0, true, BaseSpcWizzard::ot_unknown},
      {STIFFENINGPLATE_GUID, true, false, 1.0, true, BaseSpcWizzard::ot_splate},
      // A fastening element goes into the specification, untyped, and is
      // not drawn.
      {FASTENINGELEMENT_GUID, false, false, 1.0, true, BaseSpcWizzard::ot_unknown},
      // Every part with a bill-of-materials box gets its row.
      {SURFACEPLATE_GUID, false, false, 1.0, true, BaseSpcWizzard::ot_unknown},
      {PATCH_GUID, false, false, 1.0, true, BaseSpcWizzard::ot_unknown},
      {PROFILEINSULATION_GUID, false, false, 1.0, true, BaseSpcWizzard::ot_unknown},
      {HOLEGROUP_GUID, false, false, 1.0, false, BaseSpcWizzard::ot_unknown},
  };
  FerrolanDocEditor doc((IZelkorDocument3DPtr(document)));
  FerrolanSpcWizzard wizzard(Manager());
  for (const Row& row : rows) {
    const IBodyPtr body = BodyOfKind(row.kind);
    ASSERT_TRUE(body);
    SCOPED_TRACE(testing::Message() << ZelkorAppl::GetObjByBody(body)->GetName());
    EXPECT_EQ(doc.IsGoodAssociationObject(body), row.drawn);
    EXPECT_EQ(doc.NeedProjView(body), row.projectionView);
    EXPECT_DOUBLE_EQ(doc.GetMainViewQuota(body), row.quota);
    EXPECT_EQ(wizzard.IsGoodObject(body), row.specified);
    EXPECT_EQ(wizzard.GetObjectType(ZelkorAppl::GetObjByBody(body)), row.type);
  }
  EXPECT_EQ(doc.GetHelpId(), 26u);
  EXPECT_DOUBLE_EQ(doc.GetViewScaleK(), 0.5);
  EXPECT_EQ(wizzard.GetPropLibraryName(), L"Ferrolan.vqz");
  EXPECT_DOUBLE_EQ(wizzard.GetUserLenPropID(), 235833998283.0);
}

// A belt along one plane is drawn in one view over the whole area; one bent
// round a corner gets the projection view and half the area.
TEST_F(OutputEditors, StraightAndBentBelts) {
  const IPartPtr part = document->GetWorkPart();
  const auto box = zkapi::CreateBoxObject(*part, MbCartPoint3D(), MbVector3D(200, 200, 1000));
  ASSERT_TRUE(box && part->AddObject(box));
  const IBodyPtr boxBody = ZelkorAppl::GetBodyObj(IModelObjectPtr(box));
  ASSERT_TRUE(boxBody);
  const auto faces = boxBody->GetFaces();
  FerrolanDocEditor doc((IZelkorDocument3DPtr(document)));
  struct Case {
    std::vector<int> faces;
    bool straight;
  } cases[] = {{{0}, true}, {{0, 1}, false}, {{}, false}};
  for (const Case& c : cases) {
    const IUserObject3DPtr belt = part->CreateUserObject(BELT_GUID, 0);
    const IUserParametersPtr record = belt->CloneParameters();
    std::vector<zkapi::ObjectRef> refs;
    for (int face : c.faces) refs.push_back(faces[static_cast<std::size_t>(face)]->GetRef());
    IBeltObjectParamPtr(zkhost::MakeParameterObject(record))->SetBaseFaces(refs);
    ASSERT_TRUE(belt->SetParameters(record));
    ASSERT_TRUE(part->AddObject(belt));
    const IBodyPtr body = ZelkorAppl::GetResultBodies(IModelObjectPtr(belt), true).front();
    SCOPED_TRACE(c.faces.size());
    EXPECT_EQ(doc.IsStraight(body), c.straight);
    EXPECT_EQ(doc.NeedProjView(body), !c.straight);
    EXPECT_DOUBLE_EQ(doc.GetMainViewQuota(body), c.straight ? 1.0 : 0.5);
  }
}

TEST_F(OutputEditors, BodyWithoutModelObjectIsNeitherDrawnNorSpecified) {
  FerrolanDocEditor doc((IZelkorDocument3DPtr(document)));
  FerrolanSpcWizzard wizzard(Manager());
  EXPECT_FALSE(doc.IsGoodAssociationObject(IBodyPtr()));
  EXPECT_FALSE(doc.NeedProjView(IBodyPtr()));
  EXPECT_DOUBLE_EQ(doc.GetMainViewQuota(IBodyPtr()), 1.0);
  MbPlacement3D place(MbCartPoint3D(1, 2, 3));
  EXPECT_FALSE(doc.CalcViewPort(IBodyPtr(), place));
  EXPECT_TRUE(place.GetOrigin() == MbCartPoint3D(1, 2, 3));
  EXPECT_FALSE(wizzard.IsGoodObject(IBodyPtr()));
  EXPECT_FALSE(doc.GetSPCParam(IAPIObjectPtr()));
}

TEST_F(OutputEditors, WizzardReportsTheCountOrThatNothingWasFound) {
  FerrolanSpcWizzard wizzard(Manager());
  wizzard.ShowBaloon(0);
  wizzard.ShowBaloon(3);
  // Through the host's message call, not a balloon.
  const auto balloons = app->GetJournal().OfKind(zkhost::JournalEntry::MessageBox);
  ASSERT_EQ(balloons.size(), 2u);
  EXPECT_EQ(balloons[0].number, zkMessageWarning);
  EXPECT_EQ(balloons[0].text, LoadStr(IDS_SPC_WIZZARD_NO_OBJ_MSG));
  EXPECT_EQ(balloons[1].number, zkMessageInformation);
  EXPECT_EQ(balloons[1].text, L"Specification objects created: 3");
}

TEST_F(OutputEditors, ReportTextLongerThanAFixedBufferKeepsItsCount) {
  // A translation of 300 characters: the count still comes at its end.
  library->GetHostDictionary()->SetString(IDS_SPC_WIZZARD_REPORT_MSG, std::wstring(300, L'x') + L" %i");
  FerrolanSpcWizzard wizzard(Manager());
  wizzard.ShowBaloon(1234567);
  const auto balloons = app->GetJournal().OfKind(zkhost::JournalEntry::MessageBox);
  ASSERT_EQ(balloons.size(), 1u);
  EXPECT_EQ(balloons[0].text, std::wstring(300, L'x') + L" 1234567");
}

TEST_F(OutputEditors, WizzardSkipsBodiesWithoutObjectAndCountsWhatItMade) {
  FerrolanSpcWizzard wizzard(Manager());
  const IBodyPtr plate = BodyOfKind(PLATESTRUCT_GUID);
  const IBodyPtr surface = BodyOfKind(SURFACEPLATE_GUID);
  const auto box = zkapi::CreateBoxObject(*document->GetWorkPart(), MbCartPoint3D(), MbVector3D(10, 10, 10));
  ASSERT_TRUE(box && document->GetWorkPart()->AddObject(box));
  const IBodyPtr hostBody = ZelkorAppl::GetBodyObj(IModelObjectPtr(box));  // no part of the specification
  BaseSpcWizzard::LeftOut left;
  EXPECT_EQ(wizzard.MakeObjects({IBodyPtr(), plate, surface, hostBody}, left), 2);
  EXPECT_EQ(spc::ReadRows(document->GetWorkPart()).size(), 2u);
  EXPECT_EQ(left.notListed.size(), 1u);
  // Run again on the same plate: its object is brought up to date, not doubled.
  EXPECT_EQ(wizzard.MakeObjects({plate}), 1);
  EXPECT_EQ(spc::ReadRows(document->GetWorkPart()).size(), 2u);
  // Its box turned off: its row goes, and it is named.
  ZelkorAppl::SetBodyCreateSpcObject(plate, false);
  left = {};
  EXPECT_EQ(wizzard.MakeObjects({plate}, left), 0);
  EXPECT_EQ(spc::ReadRows(document->GetWorkPart()).size(), 1u);
  EXPECT_EQ(left.boxOff, std::vector<std::wstring>{ZelkorAppl::GetObjByBody(plate)->GetName()});
}

// The rows are found by the body they stand for, once for the whole run:
// a body met twice in one run (picked, and as a body of a picked object) has
// one row, made by the first and brought up to date by the second; a row
// that names no body (as rows were once written) is taken over by the body.
TEST_F(OutputEditors, WizzardFindsEachBodysRowWithinTheRun) {
  FerrolanSpcWizzard wizzard(Manager());
  const IPartPtr part = document->GetWorkPart();
  const IBodyPtr plate = BodyOfKind(PLATESTRUCT_GUID);
  EXPECT_EQ(wizzard.MakeObjects({plate, plate}), 2);
  ASSERT_EQ(spc::ReadRows(part).size(), 1u);

  const IBodyPtr other = BodyOfKind(PLATESTRUCT_GUID);
  const std::uint32_t source = ZelkorAppl::GetObjByBody(other)->GetRef().object;
  const IUserObject3DPtr old = part->CreateUserObject(SPCOBJECT_GUID, 0);
  const IUserParametersPtr record = old->CloneParameters();
  record->SetParam(spc::kSource, std::vector<zkapi::ObjectRef>{zkapi::ObjectRef{source}});
  ASSERT_TRUE(old->SetParameters(record) && part->AddObject(old));
  EXPECT_EQ(wizzard.MakeObjects({other, plate}), 2);
  const std::vector<SpcRow> rows = spc::ReadRows(part);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].source.object, source);
  EXPECT_EQ(rows[1].source.body, static_cast<std::int32_t>(other->GetResultNumber()));
}

TEST_F(OutputEditors, LoftingEditorTakesTheConfigurationOnEveryCall) {
  const auto manager = Manager();
  auto config = std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig());
  ASSERT_TRUE(config);
  config->GetLoftingParam().m_oneFilePerPart = false;
  config->GetLoftingParam().m_writeMarking = true;
  FLLoftingEditor editor(manager);
  EXPECT_FALSE(editor.m_oneFilePerPart);
  EXPECT_TRUE(editor.m_writeMarking);
  EXPECT_EQ(editor.GetLoftingParam(), &config->GetLoftingParam());
  EXPECT_NE(editor.GetXMLSettingDXFFile().find(L"DXF_Ferrolan_AutoCAD_2000.xml"), std::wstring::npos);
  config->m_settingExportDXFFileName.SetFullFileName(L"/elsewhere/other.xml");
  EXPECT_EQ(editor.GetXMLSettingDXFFile(), L"/elsewhere/other.xml");
}

TEST_F(OutputEditors, LinkagesAndAllowancesNameTheirEditIds) {
  const FLLinkageEditor linkage(Manager(), false);
  const FLAllowanceEditor allowance(Manager(), true);
  EXPECT_EQ(linkage.GetFolderObjectEditCommand(), 970);
  EXPECT_EQ(linkage.GetCompObjectEditCommand(), 969);
  EXPECT_EQ(linkage.GetSingleObjectEditCommand(), 968);
  EXPECT_EQ(allowance.GetFolderObjectEditCommand(), 973);
  EXPECT_EQ(allowance.GetCompObjectEditCommand(), 972);
  EXPECT_EQ(allowance.GetSingleObjectEditCommand(), 971);
  EXPECT_FALSE(linkage.IsEdit());
  EXPECT_TRUE(allowance.IsEdit());
  EXPECT_STREQ(KindOfEditCommand(969), LINKAGE_GUID);
  EXPECT_STREQ(KindOfEditCommand(972), ALLOWANCE_GUID);
  EXPECT_EQ(KindOfEditCommand(970), nullptr);
}

// A table that cannot be written whole (the disk full, stood for by a limit
// on the file size) is reported, and the file of an earlier run stays whole.
TEST_F(OutputEditors, TableThatCannotBeWrittenLeavesTheOldFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "ferrolan_table_limit_test.pdf";
  std::vector<spc::TableSection> table(1);
  table[0].name = L"Parts";
  for (int i = 1; i <= 200; ++i) {
    SpcRow row;
    row.designation = L"Part " + std::to_wstring(i);
    table[0].positions.push_back({i, row});
  }
  std::string error;
  ASSERT_TRUE(spc::WriteTable(table, path, error)) << error;
  const auto size = std::filesystem::file_size(path);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  rlimit small = limit;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = spc::WriteTable(table, path, error);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(std::filesystem::file_size(path), size);
  std::filesystem::remove(path);
}

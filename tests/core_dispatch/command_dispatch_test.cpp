// The host's command ids: which command kind or special action each reaches,
// and the checks made before (file version, help, the 3D document).
#include <string>
#include <vector>

#include "dispatch_support.h"

namespace dispatch_test {
namespace {

struct CommandCase {
  int id;
  std::wstring line;  // the one journal line the command leaves
};

std::wstring NotBuilt(const std::wstring& entry, int kind) {
  return L"note not built: " + entry + L" kind " + std::to_wstring(kind);
}
std::wstring Wireframe(int command) {
  return L"libcommand " + std::to_wstring(command) + L" Latticor3D/Latticor3D.zpx false";
}
std::wstring Welding(int command) {
  return L"libcommand " + std::to_wstring(command) + L" Sutura3D/Sutura3D.zpx false";
}

// Every id that reaches a feature or a sibling library, edit ids included.
const std::vector<CommandCase>& ActionCases() {
  static const std::vector<CommandCase> cases = {
      {4, Wireframe(1)},
      {5, Wireframe(2)},
      // The wizard with nothing selected.
      {23, L"balloon 48 " + LoadStr(IDS_SPC_WIZZARD_NO_OBJ_MSG)},
      {27, Welding(2)},
      {28, Welding(3)},
      {31, NotBuilt(L"CreateStandartSolution", 19)},
      {33, NotBuilt(L"CreateStandartSolution", 19)},
  };
  return cases;
}

// Ids inside and around the table that do nothing.
const std::vector<int> kIdsThatDoNothing = {-1, 0, 1, 18, 25, 35, 47, 52, 54, 968, 970, 971, 973, 994, 999, 2000};

// Every id of the table (help, settings, drawings and layer colours too).
std::vector<int> AllTableIds() {
  std::vector<int> ids;
  for (int id = 2; id <= 51; ++id) ids.push_back(id);
  ids.push_back(53);  // the hull XML import
  for (int id = 969; id <= 998; ++id) ids.push_back(id);
  return ids;
}

// The texts of the errors in the journal.
std::vector<std::wstring> ErrorsOf(zkhost::HostApplication& app) {
  std::vector<std::wstring> texts;
  for (const auto& entry : app.GetJournal().OfKind(zkhost::JournalEntry::Error)) texts.push_back(entry.text);
  return texts;
}

std::wstring ErrorNo3DDocument() { return L"error " + LoadStr(30316); }

using CommandDispatchTest = PluginTest;

TEST_F(CommandDispatchTest, EveryCommandAndEditIdReachesItsKindOrAction) {
  for (const auto& c : ActionCases()) {
    ClearJournal();
    RunCommand(c.id, zkRunCommandNormal);
    EXPECT_EQ(Journal(), std::vector<std::wstring>{c.line}) << "command " << c.id;
  }
  EXPECT_EQ(debug::AssertCount(), 0);
}

// The profile, plate, surface plate, belt and cutting commands and their
// edit ids (no object to edit: a new one).
TEST_F(CommandDispatchTest, TheProfileCommandsStartTheirCommands) {
  for (int id : {2, 998, 3, 997, 6, 996, 7, 11, 993, 37, 981, 38, 980, 9, 995, 10, 12, 992, 13, 14, 991, 48, 49,
                 972, 50, 969}) {
    ClearJournal();
    RunCommand(id, zkRunCommandNormal);
    ASSERT_TRUE(part->RunningProcess()) << id;
    EXPECT_TRUE(Journal().empty()) << id;
    part->RunningProcess()->Stop();
  }
  EXPECT_EQ(debug::AssertCount(), 0);
}

// The IFC import starts its command.
TEST_F(CommandDispatchTest, TheIfcImportStartsItsCommand) {
  RunCommand(LOAD_METALSTRUCT_BY_IFC, zkRunCommandNormal);
  ASSERT_TRUE(part->RunningProcess());
  EXPECT_TRUE(Journal().empty());
  part->RunningProcess()->Stop();
  EXPECT_EQ(debug::AssertCount(), 0);
}

// The save-standard-solution command starts its command.
TEST_F(CommandDispatchTest, TheSaveStandardSolutionStartsItsCommand) {
  RunCommand(SAVE_STANDART_SOLUTION, zkRunCommandNormal);
  ASSERT_TRUE(part->RunningProcess());
  EXPECT_TRUE(Journal().empty());
  part->RunningProcess()->Stop();
  EXPECT_EQ(debug::AssertCount(), 0);
}

// The insulation commands and their edit ids (no object to edit: a new one).
TEST_F(CommandDispatchTest, TheInsulationCommandsStartTheirCommands) {
  for (int id : {CREATE_SURFACE_INSULATION, 978, CREATE_BODY_INSULATION, 977, CREATE_PROFILE_INSULATION, 976}) {
    ClearJournal();
    RunCommand(id, zkRunCommandNormal);
    ASSERT_TRUE(part->RunningProcess()) << id;
    EXPECT_TRUE(Journal().empty()) << id;
    part->RunningProcess()->Stop();
  }
  EXPECT_EQ(debug::AssertCount(), 0);
}

// The enforcing plates, the special blading, the end and edge operations and
// the operations on plates, and their edit ids (nothing to edit: a new one).
TEST_F(CommandDispatchTest, TheEnforcingPlateAndOperationCommandsStart) {
  for (int id : {17, 988, 45, 975, 46, 974, static_cast<int>(CREATE_SPEC_BLADING), 986, static_cast<int>(CREATE_CHAMFER),
                 990, static_cast<int>(CREATE_GROOVE), 989, static_cast<int>(CREATE_ROUNDING), 985,
                 static_cast<int>(CREATE_PUNCTURE), 983, static_cast<int>(CREATE_UNSTITCH), 982,
                 static_cast<int>(CREATE_PATCH), 979}) {
    ClearJournal();
    RunCommand(id, zkRunCommandNormal);
    ASSERT_TRUE(part->RunningProcess()) << id;
    EXPECT_TRUE(Journal().empty()) << id;
    part->RunningProcess()->Stop();
  }
  EXPECT_EQ(debug::AssertCount(), 0);
}

// The hole-group and fastening commands and their edit ids, and the copy
// commands (to points, by place).
TEST_F(CommandDispatchTest, TheHoleFasteningAndCopyCommandsStart) {
  for (int id : {21, 987, 32, 984, 19, 20}) {
    ClearJournal();
    RunCommand(id, zkRunCommandNormal);
    ASSERT_TRUE(part->RunningProcess()) << id;
    EXPECT_TRUE(Journal().empty()) << id;
    part->RunningProcess()->Stop();
  }
  EXPECT_EQ(debug::AssertCount(), 0);
}

TEST_F(CommandDispatchTest, TheLayerColourAndNcExportCommandsOpenTheirPanels) {
  for (int id : {LAYERS_CONFIGURATION_COMMAND, CONVERT_2_NC}) {
    RunCommand(id, zkRunCommandNormal);
    ASSERT_TRUE(part->RunningProcess()) << id;
    EXPECT_TRUE(Journal().empty()) << id;
    part->RunningProcess()->Stop();
  }
}

TEST_F(CommandDispatchTest, IdsOutsideTheTableDoNothingWithADocument) {
  for (int id : kIdsThatDoNothing) {
    ClearJournal();
    RunCommand(id, zkRunCommandNormal);
    EXPECT_TRUE(Journal().empty()) << "command " << id;
  }
}

TEST_F(CommandDispatchTest, WithoutA3DDocumentEveryIdButHelpShowsTheError) {
  std::vector<int> ids = AllTableIds();
  ids.insert(ids.end(), kIdsThatDoNothing.begin(), kIdsThatDoNothing.end());
  for (bool drawing : {false, true}) {
    if (drawing)
      app->SetActiveDocument(app->NewDocument(zkDocumentDrawing));
    else
      app->SetActiveDocument(nullptr);
    for (int id : ids) {
      if (id == SHOW_HELP) continue;
      ClearJournal();
      RunCommand(id, zkRunCommandNormal);
      EXPECT_EQ(Journal(), std::vector<std::wstring>{ErrorNo3DDocument()})
          << "command " << id << " drawing " << drawing;
    }
  }
}

TEST_F(CommandDispatchTest, HelpNeedsNoDocument) {
  for (bool withDocument : {true, false}) {
    if (!withDocument) app->SetActiveDocument(nullptr);
    ClearJournal();
    RunCommand(SHOW_HELP, zkRunCommandNormal);
    EXPECT_EQ(Journal(), std::vector<std::wstring>{L"help Ferrolan 0"});
  }
}

TEST_F(CommandDispatchTest, AnOlderFileGetsTheWarningBalloonAndTheCommandStillRuns) {
  part->SetFileVersion(zkhost::kCurrentFileVersion - 1);
  const std::wstring balloon = L"balloon 48 " + LoadStr(30315);
  RunCommand(SHOW_HELP, zkRunCommandNormal);
  RunCommand(SPC_WIZZARD, zkRunCommandNormal);
  RunCommand(18, zkRunCommandNormal);
  EXPECT_EQ(Journal(), (std::vector<std::wstring>{balloon, L"help Ferrolan 0", balloon,
                                                  L"balloon 48 " + LoadStr(IDS_SPC_WIZZARD_NO_OBJ_MSG), balloon}));
}

// The drawing command takes the template flag and the template's full name
// from the configuration stored in the document when the command starts:
// with the flag set the template is read (the default one is not on this
// machine, and the command says so, naming it); without it the command runs
// on the plain sheet.
TEST_F(CommandDispatchTest, DrawingReadsTheTemplateOnlyWhenTheFlagIsSet) {
  auto stored = StoredConfig(part);
  ASSERT_TRUE(stored);
  const std::wstring fullName = stored->m_documentationTemplateFile.GetFullFileName();
  ASSERT_FALSE(fullName.empty());
  for (int stored_flag : {0, 1, 7, -3}) {
    auto manager = CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part));
    std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig())->m_templateEnabled = stored_flag;
    manager->WriteConfig();
    ClearJournal();
    RunCommand(CREATE_DRAWING, zkRunCommandNormal);
    if (stored_flag == 0) {
      ASSERT_TRUE(part->RunningProcess());
      EXPECT_TRUE(Journal().empty());
      part->RunningProcess()->Stop();
      continue;
    }
    EXPECT_FALSE(part->RunningProcess()) << stored_flag;
    const auto errors = ErrorsOf(*app);
    ASSERT_EQ(errors.size(), 1u) << stored_flag;
    EXPECT_NE(errors[0].find(fullName + L": no such file"), std::wstring::npos) << errors[0];
  }
}

TEST_F(CommandDispatchTest, CommandsOfAnotherDocumentUseThatDocumentsConfiguration) {
  auto second = NewPart();
  auto manager = CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(second));
  std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig())->m_templateEnabled = 1;
  manager->WriteConfig();
  RunCommand(CREATE_DRAWING, zkRunCommandNormal);
  EXPECT_EQ(ErrorsOf(*app).size(), 1u);
  EXPECT_FALSE(second->RunningProcess());
  app->SetActiveDocument(SmartPtr<zkhost::HostDocument>(part));
  RunCommand(CREATE_DRAWING, zkRunCommandNormal);
  EXPECT_EQ(ErrorsOf(*app).size(), 1u);
  ASSERT_TRUE(part->RunningProcess());
  part->RunningProcess()->Stop();
}

}  // namespace
}  // namespace dispatch_test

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
      {23, L"messagebox 48 " + LoadStr(IDS_SPC_WIZZARD_NO_OBJ_MSG)},
      {27, Welding(2)},
      {28, Welding(3)},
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

// The ids that start a command of the plug-in, by group; edit ids with no
// object to edit start a new one.
struct StartingIds {
  const char* group;
  std::vector<int> ids;
};

const std::vector<StartingIds>& CommandStartingIds() {
  static const std::vector<StartingIds> groups = {
      {"profiles, plates, surface plates, belts and cuts",
       {2, 998, 3, 997, 6, 996, 7, 11, 993, 37, 981, 38, 980, 9, 995, 10, 12, 992, 13, 14, 991, 48, 49, 972, 50, 969}},
      {"the IFC import", {LOAD_METALSTRUCT_BY_IFC}},
      {"saving a standard solution", {SAVE_STANDART_SOLUTION}},
      {"insulation", {CREATE_SURFACE_INSULATION, 978, CREATE_BODY_INSULATION, 977, CREATE_PROFILE_INSULATION, 976}},
      {"enforcing plates, special blading, end and plate operations",
       {17, 988, 45, 975, 46, 974, CREATE_SPEC_BLADING, 986, CREATE_CHAMFER, 990, CREATE_GROOVE, 989, CREATE_ROUNDING,
        985, CREATE_PUNCTURE, 983, CREATE_UNSTITCH, 982, CREATE_PATCH, 979}},
      {"hole groups, fastenings and copies", {21, 987, 32, 984, 19, 20}},
      {"the layer colour and NC export panels", {LAYERS_CONFIGURATION_COMMAND, CONVERT_2_NC}},
  };
  return groups;
}

TEST_F(CommandDispatchTest, CommandIdsStartTheirCommands) {
  for (const StartingIds& group : CommandStartingIds())
    for (int id : group.ids) {
      ClearJournal();
      RunCommand(id, zkRunCommandNormal);
      ASSERT_TRUE(part->RunningProcess()) << group.group << ": " << id;
      EXPECT_TRUE(Journal().empty()) << group.group << ": " << id;
      part->RunningProcess()->Stop();
    }
  EXPECT_EQ(debug::AssertCount(), 0);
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
                                                  L"messagebox 48 " + LoadStr(IDS_SPC_WIZZARD_NO_OBJ_MSG), balloon}));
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

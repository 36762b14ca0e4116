// The session verbs that act as a user does, on a library whose command is
// the test's box command.
#include <sstream>

#include "host_model_support.h"
#include "session.h"

namespace hostmodel {
namespace {

class Verbs : public ::testing::Test {
protected:
  Verbs() {
    RegisterTestBuilders();
    ZelkorAppl::SetZelkor(session.App());
    auto library = session.App().AddLibrary(L"Test", L"test.so");
    library->GetModule()->RegisterResourceID(L"ID_LENGTH", kLengthControl);
    library->GetModule()->RegisterCommandID(L"BOX_COMMAND", 5);
    library->GetModule()->RegisterCommandID(L"CM_SWAP", kMenuItem);
    auto& plugin = session.Plugin();
    plugin.name = L"Test";
    plugin.loaded = true;
    plugin.actions.runCommand = [this](std::uint32_t, zkRunCommandModeEnum) {
      auto document = session.Active3D();
      auto manager = std::make_shared<ShapeMng>(L"Test", nullptr, IZelkorDocument3DPtr(document), document->GetWorkPart());
      std::make_shared<BoxProcess>(std::make_shared<BoxEditor>(manager, false))->RunProcess();
    };
    library->SetCommandRunner(plugin.actions.runCommand);
  }

  // Runs the lines; the error text of the first failing one (empty: all ran).
  std::string Run(const std::string& script) {
    err.str("");
    std::istringstream in(script);
    session.RunScript(in, "test");
    return err.str();
  }

  std::ostringstream out, err;
  Session session{out, err};
};

TEST_F(Verbs, AUserMakesABoxThroughThePanelAndTheModelKeepsIt) {
  const std::string file = testing::TempDir() + "verbs_box.zkd";
  EXPECT_EQ(Run("new part\n"
                "command BOX_COMMAND\n"
                "expect running\n"
                "expect prompt Pick the start of the box\n"
                "expect control ID_LENGTH value 100\n"
                "expect control 102 items 2\n"
                "expect enter enabled\n"
                "set ID_LENGTH 250\n"
                "expect control 100 value 250.0\n"
                "set 102 right\n"
                "pick point 12.5 0 0\n"
                "key Shift+Space\n"
                "expect menu CM_SWAP\n"
                "menu CM_SWAP\n"
                "enter\n"
                "expect objects 1\n"
                "expect object 1 kind {6a1d0b52-3c1e-4f55-9c0b-0a5e10c0b0a1}\n"
                "expect object 1 type 900\n"
                "expect object 1 param length 250\n"
                "expect object 1 param x 12.5\n"
                "expect object 1 bodies 1\n"
                "expect body 1/b0 use 1\n"
                "expect running\n"
                "esc\n"
                "expect running none\n"
                "save " + file + "\n"
                "close\n"
                "open " + file + "\n"
                "expect objects 1\n"
                "expect object 1 param length 250\n"
                "expect object 1 valid\n"),
            "");
  std::remove(file.c_str());
}

TEST_F(Verbs, MistakesNameWhatWentWrong) {
  struct Case {
    std::string line;
    std::string error;
  };
  const Case cases[] = {
      {"set 999 1", "the panel has no control 999"},
      {"set ID_LENGTH long", "'long' is no value of the control 100"},
      {"set NO_SUCH_NAME 1", "no control, item or command is named 'NO_SUCH_NAME'"},
      {"pick object 7", "the model tree has no object 7"},
      {"menu 1234", "the command's context menu has no item 1234"},
      {"key Hyper+X", "unknown key 'Hyper+X'"},
      {"expect objects 3", "expected 3 objects in the model tree, it has 0"},
      {"expect control 100 value 7", "the control 100 shows '100'"},
      {"expect running none", "a command is running"},
      {"property 3075 1", "no object with properties is selected"},
      {"add point 1e20 0 0", "a coordinate is not a number within the model extent"},
      {"add line 0 0 0 0 0 -1e200", "a coordinate is not a number within the model extent"},
      {"add box 0 0 0 1e8 1 1", "a coordinate or size is not a number within the model extent"},
  };
  ASSERT_EQ(Run("new part\ncommand 5\n"), "");
  for (const auto& c : cases) {
    const std::string error = Run(c.line + "\n");
    EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " gave: " << error;
  }
}

TEST_F(Verbs, ObjectReferencesReachBodiesFacesAndEdges) {
  ASSERT_EQ(Run("new part\n"), "");
  AddBoxTo(*session.Active3D(), 30);
  EXPECT_TRUE(SmartPtr<HostBody>(session.FindObject("1/b0")));
  EXPECT_TRUE(SmartPtr<HostFace>(session.FindObject("1/f5")));
  EXPECT_TRUE(SmartPtr<HostEdge>(session.FindObject("1/e11")));
  EXPECT_THROW(session.FindObject("1/f6"), ScriptError);
  EXPECT_THROW(session.FindObject("1/b1"), ScriptError);
  EXPECT_THROW(session.FindObject("1/x1"), ScriptError);
  EXPECT_TRUE(SmartPtr<HostUserObject>(session.FindObject("Object 1")));
  const std::string refused = Run("command 5\nexpect refused 1\npick face 1 2\n");
  EXPECT_NE(refused.find("the command does not take Face 2"), std::string::npos) << refused;
  EXPECT_EQ(Run("pick object 1/b0\n"), "");
}


// "list" shows bytes (a packed section, a kept solid) by their count, not as
// kilobytes of hex; "quit" ends the script at once.
TEST_F(Verbs, ListShowsBytesByTheirCountAndQuitEndsTheScript) {
  ASSERT_EQ(Run("new part\n"), "");
  AddBoxTo(*session.Active3D(), 30)->SetParam(L"section", std::vector<std::uint8_t>(4096, 0xAB));
  out.str("");
  EXPECT_EQ(Run("list\nquit\necho never\n"), "");
  EXPECT_NE(out.str().find("    section = (4096 bytes)\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("abab"), std::string::npos);
  EXPECT_EQ(out.str().find("never"), std::string::npos);
  EXPECT_TRUE(session.QuitAsked());
}

// The listings name what a user can act on: the library's commands with
// their menu texts (no context menu or menu item among them), the running
// command's menu, a list's entries and the panel's controls with labels.
class Listings : public Verbs {
protected:
  Listings() {
    auto library = session.App().FindLibrary(L"Test");
    library->GetModule()->RegisterCommandID(L"ID_BOX_MENU", 13001);
    library->GetModule()->RegisterCommandID(L"STAIRS_COMMAND", 6);
    library->GetModule()->RegisterResourceID(L"ID_SIDE", kSideControl);
    library->GetHostDictionary()->SetString(5, L"Boxes");
    // A command with a menu text and no registered name: listed by number.
    library->GetHostDictionary()->SetString(9, L"Ramps");
    library->GetHostDictionary()->SetString(kLengthControl, L"Length");
  }
  // The lines a listing printed.
  std::vector<std::string> Listed(const std::string& line) {
    out.str("");
    EXPECT_EQ(Run(line + "\n"), "") << line;
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string text; std::getline(in, text);) lines.push_back(text);
    return lines;
  }
};

TEST_F(Listings, ShowCommandsMenuItemsAndControls) {
  ASSERT_EQ(Run("new part\n"), "");
  EXPECT_EQ(Listed("list commands"),
            (std::vector<std::string>{"5 BOX_COMMAND \"Boxes\" enabled", "6 STAIRS_COMMAND \"\" enabled",
                                      "9 - \"Ramps\" enabled"}));
  ASSERT_EQ(Run("command BOX_COMMAND\n"), "");
  EXPECT_EQ(Listed("list menu"), (std::vector<std::string>{"  7001 CM_SWAP \"Swap\""}));
  EXPECT_EQ(Listed("list items ID_SIDE"), (std::vector<std::string>{"  #0 \"left\"", "  #1 \"right\""}));
  const auto controls = Listed("list controls");
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_EQ(controls[1], "  100 ID_LENGTH \"Length\" number = \"100\"");
  EXPECT_EQ(controls[3], "  102 ID_SIDE \"\" list = \"\"");
}

// The host asks the plug-in for each command's state: the listing shows it,
// and a disabled command is refused without reaching the plug-in.
TEST_F(Listings, CommandsShowTheirStateAndADisabledOneIsRefused) {
  session.Plugin().actions.commandState = [](int comm, bool& enable, int& checked, std::wstring& reason) {
    enable = comm != 6;
    checked = comm == 5;
    if (comm == 6) reason = L"no stairs here";
  };
  ASSERT_EQ(Run("new part\n"), "");
  EXPECT_EQ(Listed("list commands"), (std::vector<std::string>{"5 BOX_COMMAND \"Boxes\" enabled checked",
                                                               "6 STAIRS_COMMAND \"\" disabled",
                                                               "9 - \"Ramps\" enabled"}));
  EXPECT_EQ(Run("expect command STAIRS_COMMAND disabled\nexpect command 5 enabled\n"), "");
  EXPECT_NE(Run("expect command BOX_COMMAND disabled\n").find("the command BOX_COMMAND is enabled, not disabled"),
            std::string::npos);
  EXPECT_NE(Run("command STAIRS_COMMAND\n").find("the command STAIRS_COMMAND is disabled now: no stairs here"),
            std::string::npos);
  EXPECT_EQ(Run("expect running none\ncommand BOX_COMMAND\nexpect running\n"), "");
}

// A button beside a control is named and tipped by what the command gave it:
// its number is the command's own (5 is also the box command's), so no
// command's name or text stands for it; without a tip it shows none.
TEST_F(Listings, AButtonBesideAControlShowsItsOwnTipOrNone) {
  session.App().FindLibrary(L"Test")->GetHostDictionary()->SetString(7002, L"Delete the ticked entries");
  ASSERT_EQ(Run("new part\ncommand BOX_COMMAND\n"), "");
  const auto length = session.Actions().FindControl(kLengthControl);
  ASSERT_TRUE(length);
  length->AddAdditionalButton(5, 0, 0);
  length->AddAdditionalButton(2, 0, 7002);
  const auto controls = Listed("list controls");
  ASSERT_EQ(controls.size(), 6u);
  EXPECT_EQ(controls[2], "    button 5  \"\"");
  EXPECT_EQ(controls[3], "    button 2  \"Delete the ticked entries\"");
  EXPECT_EQ(Run("hover control ID_LENGTH 5\nexpect tooltip none\n"
                "hover control ID_LENGTH 2\nexpect tooltip \"Delete the ticked entries\"\n"),
            "");
}

TEST_F(Listings, AListEntryIsChosenByIndexWithoutQuotes) {
  ASSERT_EQ(Run("new part\ncommand BOX_COMMAND\n"), "");
  EXPECT_EQ(Run("set 102 #1   # the second entry\nexpect control 102 value right\n"), "");
  EXPECT_EQ(Listed("list items 102"), (std::vector<std::string>{"  #0 \"left\"", "  #1 \"right\" current"}));
  EXPECT_NE(Run("list items 100\n").find("the control 100 is no list"), std::string::npos);
  EXPECT_NE(Run("esc\nlist menu\n").find("no command is running"), std::string::npos);
}

// A '#' inside quotes is text, also after an escaped quote; outside them it
// starts a comment.
TEST_F(Verbs, AHashInsideQuotesIsNoComment) {
  EXPECT_EQ(Run("echo \"a \\\" # b\"   # a comment\n"), "");
  EXPECT_NE(out.str().find("a \" # b"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace hostmodel

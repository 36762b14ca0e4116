// The display group of a command's panel: where the colour of the objects
// comes from, the colour, and the phantom link.
#include <string>
#include <vector>

#include "dispatch_support.h"
#include "test_objects.h"

namespace dispatch_test {
namespace {

// Runs a test command over the part, so that its panel holds real controls, and looks those up by
// id. Each command gets its own editor and manager; the tests reach the editor through the command
// to set or read the colour source and the colour.
class DisplayGroupTest : public PluginTest {
protected:
  std::shared_ptr<TestCommand> Command(bool phantomLink, bool showAll) {
    auto editor = std::make_shared<TestEditor>(
        CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part)), false);
    auto command = std::make_shared<TestCommand>(editor, ptCreatePlate, nullptr, true);
    // The three switches are set before RunProcess, so that they are in place when the panel is
    // built.
    command->displayGroup = true;
    command->phantomLink = phantomLink;
    command->showAllPhantoms = showAll;
    command->RunProcess();
    return command;
  }
  IPropertyControlPtr Control(const std::shared_ptr<TestCommand>& command, int id) {
    return command->GetPropertyManager()->FindControl(id);
  }

  BoxKind boxes;
};

TEST_F(DisplayGroupTest, TheGroupHoldsTheSourceListAndTheColour) {
  auto command = Command(false, false);
  IPropertyBmpListPtr list(Control(command, kDisplayColorSourceControl));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetKind(), zkControlBmpList);
  EXPECT_EQ(list->GetHintId(), 30352);
  EXPECT_EQ(list->GetTipId(), 30353);
  ASSERT_EQ(list->GetItemCount(), 3);
  // Texts and bitmaps are listed in item order: item 1, for example, must carry text 30574 and
  // bitmap 59481.
  const int texts[] = {30573, 30574, 30575};
  const int bitmaps[] = {60363, 59481, 60364};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list->GetItem(i).text, LoadStr(texts[i]));
    EXPECT_EQ(list->GetItem(i).bitmapId, bitmaps[i]);
  }
  IPropertyColorPtr colour(Control(command, kDisplayColorControl));
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->GetHintId(), 30355);
  // Without the phantom switch the link is absent, and the count below shows that nothing else was
  // added to the two controls.
  EXPECT_FALSE(Control(command, kPhantomLinkControl));
  EXPECT_EQ(command->GetPropertyManager()->GetCurrentControls()->GetCount(), 2);
}

TEST_F(DisplayGroupTest, TheProfileCommandsAddThePhantomLink) {
  for (bool showAll : {false, true}) {
    auto command = Command(true, showAll);
    // Two more controls than the plain group has: the phantom link checked below and one besides
    // it.
    EXPECT_EQ(command->GetPropertyManager()->GetCurrentControls()->GetCount(), 4);
    IPropertyLinkButtonPtr link(Control(command, kPhantomLinkControl));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetHintId(), 30437);
    const auto entries = link->GetButtons();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, kShowAllPhantomsEntry);
    EXPECT_EQ(entries[0].checked, showAll);
    // Ends this round's process before the next round runs another command on the same part.
    command->GetProcess()->Stop();
  }
}

TEST_F(DisplayGroupTest, TheControlsShowTheFirstObjectsSourceAndColour) {
  struct Case {
    UserObjectParam::UseColorType source;
    int item;
    bool colourEnabled;
  };
  // The colour can be edited only for the own colour. The owner's colour also shows as item 2, but
  // with the colour control disabled, so the item alone does not tell these two sources apart.
  const std::vector<Case> cases = {
      {UserObjectParam::useSourceColor, 0, false},
      {UserObjectParam::useLayerColor, 1, false},
      {UserObjectParam::useOwnColor, 2, true},
      {UserObjectParam::useOwnerColor, 2, false},  // no item of its own
  };
  auto command = Command(false, false);
  for (const auto& c : cases) {
    command->GetEditor()->SetUseColorType(c.source);
    command->GetEditor()->SetColor(0x00112233);
    // The process is already running when the editor's values change, so the controls are brought
    // up to date by an explicit call.
    command->UpdateDisplayGroupControls();
    EXPECT_EQ(IPropertyBmpListPtr(Control(command, kDisplayColorSourceControl))->GetCurrentIndex(), c.item);
    IPropertyColorPtr colour(Control(command, kDisplayColorControl));
    EXPECT_EQ(colour->GetColor(), 0x00112233u);
    EXPECT_EQ(colour->GetEnabled(), c.colourEnabled) << c.source;
  }
}

TEST_F(DisplayGroupTest, ChoosingAnItemSetsTheSourceAndAsksForARefresh) {
  const UserObjectParam::UseColorType sources[] = {UserObjectParam::useSourceColor, UserObjectParam::useLayerColor,
                                                   UserObjectParam::useOwnColor};
  auto command = Command(false, false);
  IPropertyControlPtr control = Control(command, kDisplayColorSourceControl);
  // Each item differs from the one before it, so every later step is a real change, and item 2 is
  // reached both first and from item 1.
  for (int item : {2, 0, 1, 2}) {
    IPropertyBmpListPtr(control)->SetCurrentIndex(item);
    // Starts as false, so a true value afterwards can only come from the call.
    bool refresh = false;
    EXPECT_TRUE(command->ChangeDisplayGroupControlValue(control, refresh));
    EXPECT_TRUE(refresh);
    // The item number is the index into the sources: choosing item 2 must give useOwnColor.
    EXPECT_EQ(command->GetEditor()->GetUseColorType(0), sources[item]);
  }
}

TEST_F(DisplayGroupTest, ChangingTheColourNeedsNoRefreshAndOtherControlsAreNotTheGroups) {
  auto command = Command(false, false);
  IPropertyControlPtr control = Control(command, kDisplayColorControl);
  IPropertyColorPtr(control)->SetColor(0x00445566);
  bool refresh = false;
  EXPECT_TRUE(command->ChangeDisplayGroupControlValue(control, refresh));
  EXPECT_FALSE(refresh);
  EXPECT_EQ(command->GetEditor()->GetColor(0), 0x00445566u);

  // This control sits in the same panel under an id outside the group, so being in the panel is
  // not enough to be handled.
  IPropertyControlPtr other = command->GetPropertyManager()->GetCurrentControls()->Add(zkControlEdit);
  other->SetId(777);
  // Set to true this time: the call must leave the flag as it finds it, not clear it, when the
  // control is not its own.
  refresh = true;
  EXPECT_FALSE(command->ChangeDisplayGroupControlValue(other, refresh));
  EXPECT_TRUE(refresh);

  // The control passed here is the group's own colour control, which was accepted above. The
  // refusal therefore comes from the missing editor, and the flag again stays unchanged.
  TestCommand withoutEditor(nullptr, ptCreatePlate, nullptr, false);
  refresh = false;
  EXPECT_FALSE(withoutEditor.ChangeDisplayGroupControlValue(control, refresh));
  EXPECT_FALSE(refresh);
}

}  // namespace
}  // namespace dispatch_test

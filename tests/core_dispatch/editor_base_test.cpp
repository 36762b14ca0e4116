// The plug-in's editor base: configuration, the phantom limit, the colours
// and layers of result bodies, and the kind check.
#include <string>
#include <vector>

#include "core/ObjectKinds.h"
#include "dispatch_support.h"
#include "mardune/ProcessHelpers.h"
#include "test_objects.h"

namespace dispatch_test {
namespace {

// Builds editors over fresh managers of the one part document. Configuration changes are made in
// the manager's memory and are not written to the document here, so they reach only the editor
// built over that manager. Layers, phantoms and boxes belong to the part and stay there from one
// editor to the next within a test.
class EditorBaseTest : public PluginTest {
protected:
  std::shared_ptr<ShapeMng> Manager() {
    return CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part));
  }
  // An editor over a manager whose configuration the test sets first.
  template <class Change>
  std::shared_ptr<TestEditor> Editor(Change change, bool editProc = false, int editCommand = 993) {
    auto manager = Manager();
    // The change comes before the editor is constructed, because the editor may take settings over
    // at construction, as the specification switch does. The cast result is used unchecked, so the
    // manager must hold a FerrolanConfig.
    change(*std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig()));
    return std::make_shared<TestEditor>(manager, editProc, editCommand);
  }
  std::shared_ptr<TestEditor> Editor(bool editProc = false, int editCommand = 993) {
    // An empty change leaves the configuration as the manager loaded it.
    return Editor([](FerrolanConfig&) {}, editProc, editCommand);
  }
  // Phantoms shown with a limit over a number of new objects.
  int ShownPhantoms(bool showAll, int limit, int objects) {
    auto editor = Editor([&](FerrolanConfig& c) {
      c.m_showAllPhantoms = showAll;
      c.m_showPhantomsCount = limit;
    });
    for (int i = 0; i < objects; ++i) editor->CreateNewObjectByConfig();
    EXPECT_TRUE(editor->ShowPhantom());
    // Counts the visible phantoms of the whole document, not just this editor's, so a caller that
    // runs several cases must hide the earlier ones first.
    return part->Tessellation()->VisibleCount();
  }
  zkhost::HostBody& FirstBody(const IModelObjectPtr& object) {
    // The object must have at least one body, as nothing is checked before the first is taken.
    return *SmartPtr<zkhost::HostUserObject>(object)->Bodies().begin()->second;
  }

  BoxKind boxes;
};

TEST_F(EditorBaseTest, TheSpecificationSwitchStartsAsTheProfileSetting) {
  // Both values are tried, so a switch that always started the same way would fail one round.
  for (bool create : {false, true}) {
    auto editor = Editor([&](FerrolanConfig& c) { c.m_metalStructParam.m_createSPCObject = create; });
    EXPECT_EQ(editor->GetCreateSpcObj(), create);
  }
}

TEST_F(EditorBaseTest, TheWorkConfigurationIsTheManagersOwn) {
  auto manager = Manager();
  TestEditor editor(manager, false);
  ASSERT_TRUE(editor.GetWorkConfig());
  // Compares the pointers, not the contents: a change made through the editor is seen by the
  // manager. Without a manager there is no configuration, and the editor answers null.
  EXPECT_EQ(editor.GetWorkConfig(), manager->GetWorkConfig());
  TestEditor orphan(nullptr, false);
  EXPECT_FALSE(orphan.GetWorkConfig());
}

TEST_F(EditorBaseTest, PhantomsAreShownUpToTheConfiguredCount) {
  struct Case {
    bool showAll;
    int limit;
    int objects;
    int shown;
  };
  // With a limit of 5 and 12 new objects, 5 phantoms are visible; with showAll set, the same limit
  // is passed over and all 12 are.
  const std::vector<Case> cases = {
      {false, 5, 12, 5},   // the limit holds
      {false, 50, 7, 7},   // fewer objects than the limit
      {true, 5, 12, 12},   // all shown
      {false, 0, 3, 0},    // none, and still a success
      {false, -1, 4, 4},   // a negative count limits nothing
  };
  for (const auto& c : cases) {
    // The redraw count must grow in every case, even when the limit is 0 and no phantom is shown.
    const int before = RefreshWindowUtil::RefreshCount(IZelkorDocument3DPtr(part));
    EXPECT_EQ(ShownPhantoms(c.showAll, c.limit, c.objects), c.shown) << c.limit << " of " << c.objects;
    EXPECT_GT(RefreshWindowUtil::RefreshCount(IZelkorDocument3DPtr(part)), before) << "the window is redrawn";
    // Hides this case's phantoms, or they would be added to the next case's count.
    for (const auto& phantom : part->Tessellation()->Objects()) phantom->Show(false);
  }
}

TEST_F(EditorBaseTest, AFailingPhantomFailsTheResultButTheOthersAreStillShown) {
  auto editor = Editor([](FerrolanConfig& c) { c.m_showAllPhantoms = true; });
  editor->CreateNewObjectByConfig();
  IPartPtr workPart = part->GetWorkPart();
  // The object whose phantom fails is put between two good ones. A count of 2 then shows that the
  // loop went on past the failure, while the result still reports it.
  editor->AddObject(IModelObjectPtr(workPart->CreateUserObject(L"{0BAD0000-0000-0000-0000-000000000000}", 1)));
  editor->CreateNewObjectByConfig();
  ASSERT_EQ(editor->GetObjectsCount(), 3u);
  EXPECT_FALSE(editor->ShowPhantom());
  EXPECT_EQ(part->Tessellation()->VisibleCount(), 2);
}

TEST_F(EditorBaseTest, TheColourSourceBecomesTheHostsColourUse) {
  struct Case {
    int source;
    zkUseColorEnum use;
    bool ownColour;
  };
  // The names cross over: the editor's source colour becomes the host's owner use, and the owner
  // colour the host's source use. A value outside the listed sources, such as 7, is treated as the
  // own colour.
  const std::vector<Case> cases = {
      {UserObjectParam::useLayerColor, useColorLayer, false},
      {UserObjectParam::useSourceColor, useColorOwner, false},
      {UserObjectParam::useOwnerColor, useColorSource, false},
      {UserObjectParam::useOwnColor, useColorOur, true},
      {7, useColorOur, true},
  };
  const IModelObjectPtr box = AddBox(part);
  auto editor = Editor();
  editor->AddObject(box);
  ASSERT_EQ(editor->GetObjectsCount(), 1u);
  for (const auto& c : cases) {
    // The body's colour is reset for each case, so that 0xFF8040 left by an own-colour case cannot
    // pass for a result. For the other sources the body must still have 0x101010 afterwards.
    FirstBody(box).SetColor(0x101010);
    auto& object = editor->GetWorkObjects()[0];
    object.m_useColorType = static_cast<UserObjectParam::UseColorType>(c.source);
    object.m_color = 0x00FF8040;
    editor->SetColorToBodies(object);
    EXPECT_EQ(FirstBody(box).GetUseColor(), c.use) << c.source;
    EXPECT_EQ(FirstBody(box).GetColor(), c.ownColour ? 0x00FF8040u : 0x101010u) << c.source;
  }
}

TEST_F(EditorBaseTest, WithTheBodyColourSwitchOffBodiesKeepTheirColour) {
  const IModelObjectPtr box = AddBox(part);
  auto editor = Editor();
  editor->AddObject(box);
  // Starts from a use that the own colour would replace with useColorOur, so an unchanged value
  // proves that the step was skipped.
  FirstBody(box).SetUseColor(useColorSource);
  editor->SetColorToBodiesEnabled(false);
  editor->GetWorkObjects()[0].m_useColorType = UserObjectParam::useOwnColor;
  editor->SetColorToBodies(editor->GetWorkObjects()[0]);
  EXPECT_EQ(FirstBody(box).GetUseColor(), useColorSource);
}

// New bodies go on the layer of the editor's kind, in the configured colour.
TEST_F(EditorBaseTest, NewBodiesGoOnTheKindsLayer) {
  const IModelObjectPtr box = AddBox(part);
  auto editor = Editor([](FerrolanConfig& c) { c.m_layersColorCfg.m_useLayers = true; });
  std::wstring layerName;
  std::uint32_t layerColour = 0;
  auto config = editor->GetWorkConfig();
  // The expected name and colour are read from the editor's own configuration under 993, the edit
  // command the helper gives by default, so the test does not depend on the table's actual values.
  ASSERT_TRUE(config->m_layersColorCfg.getLayerNameByCommand(993, layerName));
  ASSERT_TRUE(config->m_layersColorCfg.getLayerColorByCommand(993, layerColour));
  editor->AddObject(box);
  editor->SetColorToBodies(editor->GetWorkObjects()[0]);

  ILayer3DPtr layer = part->Manager()->Layers()->GetLayerByName(layerName);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->GetColor(), layerColour);
  EXPECT_EQ(FirstBody(box).GetLayerId(), layer->GetLayerId());

  // The layer is found again, and its colour set again.
  const int layers = part->Manager()->Layers()->GetCount();
  // The colour is altered by hand so that the second call has something to restore; the unchanged
  // layer count shows that it reused the layer and made no second one.
  layer->SetColor(0x123456);
  editor->SetColorToBodies(editor->GetWorkObjects()[0]);
  EXPECT_EQ(part->Manager()->Layers()->GetCount(), layers);
  EXPECT_EQ(layer->GetColor(), layerColour);
}

TEST_F(EditorBaseTest, BodiesStayOnTheirLayerWhenEditingOrWithoutALayerForTheKind) {
  struct Case {
    bool useLayers;
    bool editProc;
    int editCommand;
  };
  // Each row breaks one condition for moving bodies to a layer: the switch, a new object rather
  // than an edited one, or a layer row for the command.
  const std::vector<Case> cases = {
      {false, false, 993},  // layers switched off
      {true, true, 993},    // existing objects re-opened
      {true, false, 990},   // no layer row serves the kind
  };
  for (const auto& c : cases) {
    const IModelObjectPtr box = AddBox(part);
    auto editor = Editor([&](FerrolanConfig& config) { config.m_layersColorCfg.m_useLayers = c.useLayers; },
                         c.editProc, c.editCommand);
    editor->AddObject(box);
    // The colour source is set so that the last check can tell the colour step ran even though the
    // layer step did not.
    editor->GetWorkObjects()[0].m_useColorType = UserObjectParam::useLayerColor;
    editor->SetColorToBodies(editor->GetWorkObjects()[0]);
    EXPECT_EQ(FirstBody(box).GetLayerId(), 0) << c.editCommand << " " << c.editProc;
    EXPECT_EQ(FirstBody(box).GetUseColor(), useColorLayer) << "the colour step still runs";
  }
  // No case made a layer: the document still has only the one it started with.
  EXPECT_EQ(part->Manager()->Layers()->GetCount(), 1);
}

TEST_F(EditorBaseTest, LayersAreFoundByNameOrMade) {
  // Without a document the answer is null.
  EXPECT_FALSE(getOrCreateLayerBaName(nullptr, L"Beams"));
  IZelkorDocument3DPtr doc(part);
  ILayer3DPtr made = getOrCreateLayerBaName(doc, L"Beams");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName(), L"Beams");
  EXPECT_TRUE(zkapi::SameObject(getOrCreateLayerBaName(doc, L"Beams"), made));
  // The starting layer and Beams make two, so the second request for the name added nothing.
  EXPECT_EQ(part->Manager()->Layers()->GetCount(), 2);
}

TEST_F(EditorBaseTest, TheKindCheckIgnoresLetterCaseAndLooksThroughBodies) {
  IPartPtr workPart = part->GetWorkPart();
  IUserObject3DPtr profile = workPart->CreateUserObject(METALSTRUCT_GUID, 998);
  IModelObjectPtr object(profile);
  std::wstring lower = METALSTRUCT_GUID;
  // Only letters change; digits, hyphens and braces stay, so the text differs from the kind's own
  // spelling in case alone.
  for (auto& ch : lower) ch = static_cast<wchar_t>(towlower(ch));

  EXPECT_TRUE(zkapi::SameObject(GetUserObjCheckGUID(lower.c_str(), object), profile));
  EXPECT_TRUE(GetUserObjCheckGUID(METALSTRUCT_GUID, object));
  EXPECT_FALSE(GetUserObjCheckGUID(PLATESTRUCT_GUID, object));
  // A missing kind or a missing object gives null, the same answer as a kind that does not match.
  EXPECT_FALSE(GetUserObjCheckGUID(nullptr, object));
  EXPECT_FALSE(GetUserObjCheckGUID(METALSTRUCT_GUID, nullptr));

  const IModelObjectPtr box = AddBox(part);
  // Passes the box's body in place of the box. The check must return the owning object, not the
  // body, and must still refuse a kind that the owner does not have.
  IModelObjectPtr body(SmartPtr<zkapi::IBody>(&FirstBody(box)));
  EXPECT_TRUE(zkapi::SameObject(GetUserObjCheckGUID(kBoxGuid, body), box)) << "a body is checked by its object";
  EXPECT_FALSE(GetUserObjCheckGUID(METALSTRUCT_GUID, body));
}

}  // namespace
}  // namespace dispatch_test

// The object editor: working copies of records, CreateObject, colours of
// result bodies and phantoms.
#include "host_model_support.h"
#include "mardune/ZelkorApplModel.h"

namespace hostmodel {
namespace {

TEST(Editor, NewObjectsReachTheModelOnlyThroughCreateObject) {
  Host host;
  BoxEditor editor(host.Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  EXPECT_EQ(editor.GetObjectsCount(), 1u);
  EXPECT_FALSE(editor.GetObjectByIndex(1));
  EXPECT_FALSE(editor.GetObjectParam(std::uint64_t{1}));
  EXPECT_TRUE(host.document->TopPart()->Objects().empty());

  GetParameterRecord(editor.GetObjectParam(std::uint64_t{0}))->SetParam(L"length", 30.0);
  ASSERT_TRUE(editor.CreateObject());
  ASSERT_EQ(host.document->TopPart()->Objects().size(), 1u);
  auto object = host.document->TopPart()->Objects()[0];
  EXPECT_EQ(object->GetTypeNumber(), kBoxType);
  EXPECT_EQ(editor.GetWorkObjects()[0].m_resultsNum, std::set<std::uint32_t>{0});
  // The objects stay listed: CreateObject again changes the same object.
  GetParameterRecord(editor.GetObjectParam(std::uint64_t{0}))->SetParam(L"length", 40.0);
  ASSERT_TRUE(editor.CreateObject());
  EXPECT_EQ(host.document->TopPart()->Objects().size(), 1u);
  EXPECT_NEAR(object->Bodies().at(0)->GetSolid()->CalculateMassProperties().volume, 4000, 1e-6);

  editor.StopEditing();
  EXPECT_EQ(editor.GetObjectsCount(), 0u);
}

class CutEditor : public ShapeEditor {
public:
  using ShapeEditor::ShapeEditor;
  bool CreateNewObjectByConfig() override { return static_cast<bool>(CreateNewObject()); }
  std::wstring GetWorkObjectGuid() const override { return kCutGuid; }
  int GetEditCommand() const override { return kCutType; }
};

TEST(Editor, EnterBuildsEachObjectOnceAndWhatDoesNotBuildLeavesTheModelAsItWas) {
  Host host;
  const HostPart& tree = *host.document->TopPart();
  auto box = host.AddBox(100);
  BuildCounter counter;
  using Builds = std::map<std::uint32_t, int>;

  BoxEditor boxes(host.Manager(), false);
  ASSERT_TRUE(boxes.CreateNewObjectByConfig());
  ASSERT_TRUE(boxes.CreateObject());
  ASSERT_EQ(tree.Objects().size(), 2u);
  EXPECT_EQ(counter.Take(), (Builds{{tree.Objects()[1]->GetId(), 1}})) << "a new object";

  // A cut that fails after it cut its first target: it stays out with the
  // reason, the box keeps its solid; the same object, mended, is added.
  CutEditor cuts(host.Manager(), false);
  ASSERT_TRUE(cuts.CreateNewObjectByConfig());
  const IUserParametersPtr cut = GetParameterRecord(cuts.GetObjectParam(std::uint64_t{0}));
  cut->SetParam(L"targets", std::vector<zkapi::ObjectRef>{box->GetRef(), zkapi::ObjectRef{99999}});
  EXPECT_FALSE(cuts.CreateObject());
  EXPECT_EQ(cuts.GetBuildErrors(), std::vector<std::wstring>{L"the object cannot be built"});
  EXPECT_EQ(tree.Objects().size(), 2u);
  EXPECT_NEAR(Volume(box), 100 * 10 * 10, 1e-6);
  cut->SetParam(L"targets", std::vector<zkapi::ObjectRef>{box->GetRef()});
  counter.Take();
  ASSERT_TRUE(cuts.CreateObject());
  ASSERT_EQ(tree.Objects().size(), 3u);
  EXPECT_TRUE(zkapi::SameObject(IModelObjectPtr(tree.Objects()[2].get()), cuts.GetObjectByIndex(0)));
  EXPECT_EQ(counter.Take(), (Builds{{tree.Objects()[2]->GetId(), 1}})) << "a new operation";
  EXPECT_NEAR(Volume(box), 50 * 10 * 10, 1e-6);

  // An edit: built once with what depends on it; one that does not build
  // keeps the last good record, and the cut stands as it was.
  BoxEditor edit(host.Manager(), true);
  const IUserParametersPtr length = GetParameterRecord(edit.AddObject(IModelObjectPtr(box.get())));
  length->SetParam(L"length", 80.0);
  ASSERT_TRUE(edit.CreateObject());
  EXPECT_EQ(counter.Take(), (Builds{{box->GetId(), 1}, {tree.Objects()[2]->GetId(), 1}})) << "an edit";
  length->SetParam(L"length", -1.0);
  EXPECT_FALSE(edit.CreateObject());
  EXPECT_EQ(edit.GetBuildErrors(), std::vector<std::wstring>{L"the length must be positive"});
  EXPECT_DOUBLE_EQ(Number(IUserParametersPtr(box.get()), L"length", 0), 80);
  EXPECT_TRUE(box->IsValid());
  EXPECT_TRUE(tree.Objects()[2]->IsValid());
  EXPECT_NEAR(Volume(box), 50 * 10 * 10, 1e-6);
}

TEST(Editor, AnEditedObjectChangesOnlyWhenCommitted) {
  Host host;
  auto box = host.AddBox(10);
  BoxEditor editor(host.Manager(), true);
  auto params = editor.AddObject(IModelObjectPtr(box.get()));
  ASSERT_TRUE(params);
  EXPECT_EQ(editor.AddObject(IModelObjectPtr(box.get())).get(), params.get());  // listed once
  EXPECT_FALSE(editor.AddObject(IModelObjectPtr(box->Bodies().at(0))));       // a body is no user object
  GetParameterRecord(params)->SetParam(L"length", 99.0);
  EXPECT_DOUBLE_EQ(Number(IUserParametersPtr(box.get()), L"length", 0), 10);

  editor.ReleaseParams(false);  // dropped: a fresh copy of the object's record
  EXPECT_DOUBLE_EQ(Number(GetParameterRecord(editor.GetObjectParam(std::uint64_t{0})), L"length", 0), 10);
  GetParameterRecord(editor.GetObjectParam(std::uint64_t{0}))->SetParam(L"length", 20.0);
  editor.ReleaseParams(true);
  EXPECT_DOUBLE_EQ(Number(IUserParametersPtr(box.get()), L"length", 0), 20);
  EXPECT_NEAR(box->Bodies().at(0)->GetSolid()->CalculateMassProperties().volume, 2000, 1e-6);
  EXPECT_TRUE(editor.RemoveObject(IModelObjectPtr(box.get())));
  EXPECT_FALSE(editor.RemoveObject(std::uint64_t{0}));
}

TEST(Editor, ColourSourcesMapOntoTheBodiesAndBack) {
  struct Case {
    UserObjectParam::UseColorType source;
    zkUseColorEnum onBody;
  };
  const Case cases[] = {{UserObjectParam::useLayerColor, useColorLayer},
                        {UserObjectParam::useSourceColor, useColorOwner},
                        {UserObjectParam::useOwnerColor, useColorSource},
                        {UserObjectParam::useOwnColor, useColorOur}};
  for (const auto& c : cases) {
    Host host;
    BoxEditor editor(host.Manager(), false);
    editor.CreateNewObjectByConfig();
    editor.SetUseColorType(c.source);
    editor.SetColor(0x00AA11);
    ASSERT_TRUE(editor.CreateObject());
    auto body = host.document->TopPart()->Objects()[0]->Bodies().at(0);
    EXPECT_EQ(body->GetUseColor(), c.onBody) << c.source;
    EXPECT_EQ(body->GetColor() == 0x00AA11u, c.source == UserObjectParam::useOwnColor) << c.source;
    EXPECT_GE(body->UpdateCount(), 1);

    // Editing the object reads the same source back from its body.
    BoxEditor again(host.Manager(), true);
    again.AddObject(host.document->TopPart()->GetModelObjects()[0]);
    EXPECT_EQ(again.GetUseColorType(0), c.source);
  }
}

TEST(Editor, TheBodyColourSwitchLeavesBodiesAlone) {
  Host host;
  BoxEditor editor(host.Manager(), false);
  editor.SetColorToBodiesEnabled(false);
  editor.CreateNewObjectByConfig();
  editor.SetUseColorType(UserObjectParam::useOwnColor);
  editor.CreateObject();
  EXPECT_EQ(host.document->TopPart()->Objects()[0]->Bodies().at(0)->GetUseColor(), useColorOwner);
}

TEST(Editor, PhantomsShowTheWorkingRecordAndGoWithTheEdit) {
  Host host;
  BoxEditor editor(host.Manager(), false);
  editor.CreateNewObjectByConfig();
  editor.CreateNewObjectByConfig();
  ASSERT_TRUE(editor.ShowPhantom());
  auto tess = host.document->Tessellation();
  EXPECT_EQ(tess->VisibleCount(), 2);
  EXPECT_FALSE(tess->Objects()[0]->Points().empty());
  EXPECT_TRUE(editor.GetShapeSolid(1));
  EXPECT_TRUE(host.document->TopPart()->Objects().empty());  // nothing reached the model
  EXPECT_EQ(host.document->RefreshCount(), 1);

  editor.HidePhantom();
  EXPECT_EQ(tess->VisibleCount(), 0);
  // A record its builder refuses has no phantom.
  GetParameterRecord(editor.GetObjectParam(std::uint64_t{1}))->SetParam(L"length", -5.0);
  EXPECT_FALSE(editor.ShowPhantom());
  EXPECT_EQ(tess->VisibleCount(), 1);
  editor.StopEditing();
  EXPECT_TRUE(tess->Objects().empty());
}

TEST(Editor, APhantomIsBuiltAgainWhenWhatItShowsChanged) {
  Host host;
  auto box = host.AddBox(100);
  BoxEditor boxes(host.Manager(), false);
  boxes.CreateNewObjectByConfig();
  CutEditor cuts(host.Manager(), false);
  cuts.CreateNewObjectByConfig();
  auto cut = GetParameterRecord(cuts.GetObjectParam(std::uint64_t{0}));
  cut->SetParam(L"targets", std::vector<zkapi::ObjectRef>{box->GetRef()});
  cut->SetParam(L"at", 60.0);
  const auto volume = [](ShapeEditor& editor) {
    const auto solid = editor.GetShapeSolid(1);
    return solid ? solid->CalculateMassProperties().volume : 0.0;
  };
  const auto shownPoints = [&](ShapeEditor& editor) {
    return SmartPtr<HostTessellationObject>(editor.GetWorkObjects()[0].m_sectionPhantom)->Points().size();
  };

  // The same record again: the same solid, shown again.
  ASSERT_TRUE(boxes.ShowPhantom());
  const MbSolid* first = boxes.GetShapeSolid(1).get();
  ASSERT_TRUE(boxes.ShowPhantom());
  EXPECT_EQ(boxes.GetShapeSolid(1).get(), first);
  EXPECT_TRUE(boxes.GetWorkObjects()[0].m_sectionPhantom->IsVisible());
  // A changed record, or a phantom cleared meanwhile, builds it again.
  GetParameterRecord(boxes.GetObjectParam(std::uint64_t{0}))->SetParam(L"length", 40.0);
  ASSERT_TRUE(boxes.ShowPhantom());
  EXPECT_NEAR(volume(boxes), 40 * 100, 1e-6);
  boxes.ClearPhantom();
  ASSERT_TRUE(boxes.ShowPhantom());
  EXPECT_GT(shownPoints(boxes), 0u);

  // A phantom made from the model follows the model, its record unchanged.
  ASSERT_TRUE(cuts.ShowPhantom());
  EXPECT_NEAR(volume(cuts), 60 * 100, 1e-6);
  box->SetParam(L"length", 50.0);
  box->Update();
  ASSERT_TRUE(cuts.ShowPhantom());
  EXPECT_NEAR(volume(cuts), 50 * 100, 1e-6);

  // One made from bodies its record names is kept while those bodies keep
  // their solids, and made again when one changes.
  cut->SetParam(L"targets", std::vector<zkapi::ObjectRef>{ZelkorAppl::GetBodyObj(IModelObjectPtr(box))->GetRef()});
  cut->SetParam(L"at", 30.0);
  ASSERT_TRUE(cuts.ShowPhantom());
  const MbSolid* shown = cuts.GetShapeSolid(1).get();
  EXPECT_NEAR(volume(cuts), 30 * 100, 1e-6);
  ASSERT_TRUE(cuts.ShowPhantom());
  EXPECT_EQ(cuts.GetShapeSolid(1).get(), shown);
  box->SetParam(L"x", 10.0);
  box->Update();
  ASSERT_TRUE(cuts.ShowPhantom());
  EXPECT_NEAR(volume(cuts), 20 * 100, 1e-6);
}

TEST(Editor, OwnerGivesDocumentPartAndPhantomManager) {
  Host host;
  BoxEditor editor(host.Manager(), false);
  EXPECT_EQ(editor.GetDocument().get(), static_cast<zkapi::IZelkorDocument3D*>(host.document.get()));
  EXPECT_TRUE(editor.GetWorkPart());
  EXPECT_TRUE(editor.GetTessMng());
  EXPECT_FALSE(editor.IsUseLCS());
  BoxEditor orphan(nullptr, false);
  EXPECT_FALSE(orphan.GetDocument());
  EXPECT_FALSE(orphan.GetWorkPart());
  EXPECT_FALSE(orphan.CreateNewObjectByConfig());
  std::wstring marking = L"M-1";
  orphan.SetMarking(marking);
  orphan.SetMarking(orphan.GetMarking());
  EXPECT_EQ(orphan.GetMarking(), L"M-1");
}

}  // namespace
}  // namespace hostmodel

// The model tree: user objects, their builds, bodies with faces and edges,
// operations on earlier objects, layers, selection and highlighting.
#include "host_model_support.h"

namespace hostmodel {
namespace {

double Volume(const SmartPtr<HostUserObject>& object) {
  const auto& bodies = object->Bodies();
  return bodies.empty() ? 0.0 : bodies.begin()->second->GetSolid()->CalculateMassProperties().volume;
}

TEST(ModelTree, ObjectsAreBuiltInCreationOrderAndFoundByReference) {
  Host host;
  auto first = host.AddBox(100);
  auto second = host.AddBox(40, 200);
  ASSERT_EQ(host.document->TopPart()->Objects().size(), 2u);
  EXPECT_EQ(host.document->TopPart()->GetModelObjects()[0].get(),
            static_cast<zkapi::IModelObject*>(static_cast<zkapi::IUserObject3D*>(first.get())));
  EXPECT_NEAR(Volume(first), 100 * 10 * 10, 1e-6);
  EXPECT_NEAR(Volume(second), 40 * 10 * 10, 1e-6);
  EXPECT_NE(first->GetId(), second->GetId());

  // The parameter record answers for the object, ignoring case of the kind.
  EXPECT_EQ(first->GetTypeNumber(), kBoxType);
  EXPECT_TRUE(SameGuid(first->GetGUID(), L"{6a1d0b52-3c1e-4f55-9c0b-0a5e10c0b0a1}"));

  // References reach the object, its body, a face and an edge.
  auto body = first->Bodies().at(0);
  EXPECT_TRUE(zkapi::SameObject(host.document->FindObject(first->GetRef()), IModelObjectPtr(first.get())));
  EXPECT_TRUE(zkapi::SameObject(host.document->FindObject(body->GetRef()), IModelObjectPtr(body)));
  auto face = body->GetHostFace(3);
  EXPECT_TRUE(zkapi::SameObject(host.document->FindObject(face->GetRef()), IModelObjectPtr(face)));
  EXPECT_FALSE(host.document->FindObject({first->GetId(), 7, -1, -1}));
  EXPECT_FALSE(host.document->FindObject({999, -1, -1, -1}));
}

TEST(ModelTree, ABoxHasSixFacesAndTwelveCreasedEdges) {
  Host host;
  auto body = host.AddBox(100)->Bodies().at(0);
  ASSERT_EQ(body->GetFaces().size(), 6u);
  const auto edges = body->GetEdges();
  ASSERT_EQ(edges.size(), 12u);
  for (const auto& edge : edges) {
    EXPECT_FALSE(edge->IsSmooth());
    ASSERT_TRUE(edge->GetFacePlus());
    ASSERT_TRUE(edge->GetFaceMinus());
    EXPECT_NE(edge->GetFacePlus().get(), edge->GetFaceMinus().get());
  }
  // Each face of a box meets four edges.
  for (const auto& face : body->GetFaces()) EXPECT_EQ(face->GetEdges().size(), 4u);
  EXPECT_EQ(ZelkorAppl::GetBodyObj(IModelObjectPtr(body->GetHostFace(0))).get(), static_cast<zkapi::IBody*>(body.get()));
}

TEST(ModelTree, FacesMeetingTangentiallyJoinSmoothly) {
  // A slot: a box with a half-round end whose flat sides run into the round.
  Host host;
  ShapeBuilders::Register(L"{slot}", [](zkapi::IBuildContext& context) {
    auto box = BoxSolid(MbPlacement3D(MbCartPoint3D(0, -5, 0)), 10, 10, 3);
    auto round = CylinderSolid(MbPlacement3D(MbCartPoint3D(10, 0, 0)), 5, 3);
    context.AddResultBody(0, BooleanSolid(*box, *round, MbeBooleanType::Union));
    return true;
  });
  auto object = host.document->GetWorkPart()->CreateUserObject(L"{slot}", 1);
  ASSERT_TRUE(host.document->GetWorkPart()->AddObject(object));
  SmartPtr<HostUserObject> slot(object);
  // The edge found nearest a point, and whether it joins its faces smoothly.
  auto smoothAt = [&](const MbCartPoint3D& near) {
    SmartPtr<HostEdge> best;
    for (const auto& e : slot->Bodies().at(0)->GetEdges()) {
      SmartPtr<HostEdge> edge(e);
      if (!best || edge->GetMiddle().DistanceToPoint(near) < best->GetMiddle().DistanceToPoint(near)) best = edge;
    }
    EXPECT_LT(best->GetMiddle().DistanceToPoint(near), 1e-3);
    EXPECT_EQ(ZelkorAppl::isSmoothMathEdge(IModelObjectPtr(best)), best->IsSmooth());
    return best->IsSmooth();
  };
  // Where the flat sides run into the round the faces join smoothly; the
  // rim of the round and the corners of the box are creases.
  EXPECT_TRUE(smoothAt(MbCartPoint3D(10, 5, 1.5)));
  EXPECT_TRUE(smoothAt(MbCartPoint3D(10, -5, 1.5)));
  EXPECT_FALSE(smoothAt(MbCartPoint3D(10 + 5 * M_SQRT1_2, 5 * M_SQRT1_2, 3)));
  EXPECT_FALSE(smoothAt(MbCartPoint3D(0, 5, 1.5)));
  ShapeBuilders::Unregister(L"{slot}");
}

TEST(ModelTree, AnOperationChangesEarlierBodiesOnceAtEveryRebuild) {
  Host host;
  auto box = host.AddBox(100);
  auto cut = host.document->GetWorkPart()->CreateUserObject(kCutGuid, kCutType);
  cut->SetParameters([&] {
    auto record = cut->CloneParameters();
    record->SetParam(L"targets", std::vector<zkapi::ObjectRef>{box->GetRef()});
    record->SetParam(L"at", 60.0);
    return record;
  }());
  ASSERT_TRUE(host.document->GetWorkPart()->AddObject(cut));
  EXPECT_NEAR(Volume(box), 60 * 100, 1e-6);

  // Rebuilding the tree does not cut twice; changing the box rebuilds the cut.
  ASSERT_TRUE(host.document->GetWorkPart()->Rebuild());
  EXPECT_NEAR(Volume(box), 60 * 100, 1e-6);
  box->SetParam(L"length", 50.0);
  EXPECT_TRUE(box->Update());
  EXPECT_NEAR(Volume(box), 50 * 100, 1e-6);

  // Taking the cut out gives the box its whole length again.
  EXPECT_TRUE(host.document->GetWorkPart()->RemoveObject(IModelObjectPtr(cut)));
  EXPECT_NEAR(Volume(box), 50 * 100, 1e-6);
  box->SetParam(L"length", 80.0);
  box->Update();
  EXPECT_NEAR(Volume(box), 80 * 100, 1e-6);
}

TEST(ModelTree, AFailedBuildLeavesTheObjectInvalidWithoutBodies) {
  Host host;
  auto box = host.AddBox(100);
  auto body = box->Bodies().at(0);
  box->SetParam(L"length", -1.0);
  EXPECT_FALSE(box->Update());
  EXPECT_FALSE(box->IsValid());
  EXPECT_TRUE(box->Bodies().empty());
  EXPECT_EQ(box->GetBuildError(), L"the length must be positive");
  // A body the plug-in still holds no longer belongs to the model.
  EXPECT_FALSE(body->GetFeature());
  EXPECT_FALSE(body->Update());
}

TEST(ModelTree, BodyLooksSurviveRebuilds) {
  Host host;
  auto box = host.AddBox(100);
  auto layer = host.document->GetDocument3DManager()->GetLayers()->AddLayer();
  layer->SetName(L"Steel");
  layer->SetColor(0x0000FF);
  auto body = box->Bodies().at(0);
  body->SetUseColor(useColorLayer);
  ASSERT_TRUE(body->SetLayerId(layer->GetLayerId()));
  EXPECT_FALSE(body->SetLayerId(77));
  EXPECT_EQ(body->GetShownColor(), 0x0000FFu);

  box->SetParam(L"length", 20.0);
  box->Update();
  EXPECT_EQ(box->Bodies().at(0).get(), body.get());  // the same body, new geometry
  EXPECT_EQ(body->GetLayerId(), layer->GetLayerId());
  EXPECT_EQ(body->GetUseColor(), useColorLayer);
}

TEST(Layers, FindAddNameAndColour) {
  Host host;
  auto layers = host.document->GetDocument3DManager()->GetLayers();
  ASSERT_EQ(layers->GetCount(), 1);  // layer "0"
  EXPECT_TRUE(layers->GetLayerByName(L"0"));
  EXPECT_FALSE(layers->GetLayerByName(L"Plates"));
  auto plates = layers->AddLayer();
  plates->SetName(L"Plates");
  plates->SetColor(0x341C0A);
  EXPECT_TRUE(plates->Update());
  EXPECT_TRUE(host.document->GetDocument3DManager()->Update());
  auto found = layers->GetLayerByName(L"Plates");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetColor(), 0x341C0Au);
  EXPECT_NE(found->GetLayerId(), 0);
  EXPECT_EQ(host.document->Manager()->UpdateCount(), 1);
}

TEST(Selection, ChooseManagerKeepsLevelsAndUnchoosesByLevel) {
  Host host;
  auto a = IZelkorAPIObjectPtr(host.AddBox(10)->Bodies().at(0));
  auto b = IZelkorAPIObjectPtr(host.AddBox(20)->Bodies().at(0));
  Highlighter highlighter(IZelkorDocument3DPtr(host.document));
  auto choose = host.document->Choose();
  choose->SetChooseType(zkChMLevel1Color2);
  EXPECT_TRUE(highlighter.ChooseObjects({IModelObjectPtr(a)}, zkChMLevel1Color1));
  EXPECT_TRUE(highlighter.ChooseObject(IModelObjectPtr(b), zkChMLevel2Color1));
  EXPECT_EQ(choose->GetChooseType(), zkChMLevel1Color2);  // level restored
  EXPECT_FALSE(highlighter.ChooseObjects({}, zkChMLevel1Color1));
  EXPECT_EQ(choose->GetChooseType(), zkChMLevel1Color2);
  choose->UnChooseAll(zkChMLevel1Color1);
  EXPECT_FALSE(choose->IsChosen(a));
  EXPECT_TRUE(choose->IsChosen(b));
  choose->UnChooseAll(zkChMAllColors);
  EXPECT_TRUE(choose->Chosen().empty());
}

TEST(Undo, NestedGroupsMakeOneStep) {
  Host host;
  {
    Undo3DHelper outer(IZelkorDocument3DPtr(host.document), false, L"Create");
    EditFeatureHelper inner(IZelkorDocument3DPtr(host.document), IFeaturePtr());
    EXPECT_EQ(host.document->OpenUndoGroups(), 2);
  }
  EXPECT_EQ(host.document->OpenUndoGroups(), 0);
  EXPECT_EQ(host.document->UndoSteps(), std::vector<std::wstring>{L"Create"});
  {
    // Kept out of the history (a property sheet's cache): no step.
    Undo3DHelper outside(IZelkorDocument3DPtr(host.document), true);
    EXPECT_EQ(host.document->OpenUndoGroups(), 0);
  }
  EXPECT_EQ(host.document->UndoSteps(), std::vector<std::wstring>{L"Create"});
}

TEST(Refresh, TheWindowIsRedrawnOnceWhileAUtilityIsHeld) {
  Host host;
  IZelkorDocument3DPtr document(host.document);
  {
    auto util = RefreshWindowUtil::GetUtil(document);
    EXPECT_EQ(RefreshWindowUtil::GetUtil(document).get(), util.get());
    RefreshWindowUtil::tryRefreshWindow(document);
    RefreshWindowUtil::tryRefreshWindow(document);
    EXPECT_EQ(RefreshWindowUtil::RefreshCount(document), 0);
  }
  EXPECT_EQ(RefreshWindowUtil::RefreshCount(document), 1);
  RefreshWindowUtil::tryRefreshWindow(document);
  EXPECT_EQ(RefreshWindowUtil::RefreshCount(document), 2);
}

}  // namespace
}  // namespace hostmodel

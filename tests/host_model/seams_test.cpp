// Weld seams of the host: a bead along an edge of one body welding it to
// another, kept in a seam group; saved and opened with the document, a
// damaged record opening as an invalid seam with why; a group taken out
// takes its seams.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "host_model_support.h"
#include "mardune/WeldingModule.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/construction.h"
#include "zkapi/seams.h"

namespace hostmodel {
namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("seams_" + std::to_string(::getpid()) + "_" + name)).string();
}

// Two construction boxes standing side by side, and a seam along an edge of
// the first welding it to the second, in a group of its own.
struct Welded {
  Host host;
  SmartPtr<HostUserObject> left, right, seam, group;

  Welded() {
    IPartPtr part = host.document->GetWorkPart();
    left = Add(zkapi::CreateBoxObject(*part, MbCartPoint3D(0, 0, 0), MbVector3D(100, 100, 100)));
    right = Add(zkapi::CreateBoxObject(*part, MbCartPoint3D(100, 0, 0), MbVector3D(100, 100, 100)));
    std::string error;
    seam = Add(zkapi::CreateSeamObject(*part, IModelObjectPtr(SharedEdge()), IModelObjectPtr(right), &error));
    EXPECT_TRUE(seam) << error;
    group = Add(zkapi::CreateSeamGroup(*part, {IModelObjectPtr(seam)}, &error));
    EXPECT_TRUE(group) << error;
  }
  SmartPtr<HostUserObject> Add(const IUserObject3DPtr& object) {
    if (!object) return {};
    host.document->GetWorkPart()->AddObject(object);
    return SmartPtr<HostUserObject>(object);
  }
  static SmartPtr<zkapi::IEdge> Edge(HostUserObject& object, int index) {
    return SmartPtr<zkapi::IEdge>(object.Bodies().at(1)->GetHostEdge(index));
  }
  // An edge of the first box on the face the second stands against (x 100).
  SmartPtr<zkapi::IEdge> SharedEdge() {
    for (int index = 0;; ++index) {
      const SmartPtr<HostEdge> edge = left->Bodies().at(1)->GetHostEdge(index);
      if (!edge) return {};
      if (edge->GetBeginPoint().x == 100.0 && edge->GetEndPoint().x == 100.0) return SmartPtr<zkapi::IEdge>(edge);
    }
  }
};

double Volume(HostUserObject& object) {
  const auto& bodies = object.Bodies();
  return bodies.empty() || !bodies.begin()->second->GetSolid()
             ? 0.0
             : bodies.begin()->second->GetSolid()->CalculateMassProperties().volume;
}

TEST(Seams, ABeadAlongTheEdgeInAGroupThatTheHostTypesTellApart) {
  Welded w;
  ASSERT_TRUE(w.seam && w.group);
  EXPECT_TRUE(w.seam->IsValid()) << ToUtf8(w.seam->GetBuildError());
  // A round bead of the leg's diameter along the 100 mm edge.
  EXPECT_NEAR(Volume(*w.seam), M_PI * 3.0 * 3.0 * 100.0, 1.0);
  EXPECT_EQ(ZelkorAppl::GetObjectType(IModelObjectPtr(w.seam)), o3d_UserDesignationObject3D);
  EXPECT_EQ(ZelkorAppl::GetObjectType(IModelObjectPtr(w.group)), o3d_UserDesignationCompObj);
  EXPECT_TRUE(zkapi::SameObject(ZelkorAppl::GetOwnFeatureObject(IModelObjectPtr(w.seam)), IModelObjectPtr(w.group)));
  EXPECT_FALSE(ZelkorAppl::GetOwnFeatureObject(IModelObjectPtr(w.left)));
  const auto seams = zkapi::SeamsOfGroup(IModelObjectPtr(w.group));
  ASSERT_EQ(seams.size(), 1u);
  EXPECT_TRUE(zkapi::SameObject(seams[0], IModelObjectPtr(w.seam)));
  // The seam keeps the two bodies it welds.
  const auto joined = w.seam->Record()->GetParam(L"joined");
  ASSERT_TRUE(joined);
  const auto& refs = std::get<std::vector<zkapi::ObjectRef>>(*joined);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0].object, w.left->GetId());
  EXPECT_EQ(refs[1].object, w.right->GetId());
}

TEST(Seams, WhatMakesNoSeamOrGroupIsRefusedWithAReason) {
  Welded w;
  IPartPtr part = w.host.document->GetWorkPart();
  const IModelObjectPtr edge(Welded::Edge(*w.left, 0));
  const IModelObjectPtr face(w.left->Bodies().at(1)->GetHostFace(0));
  const struct {
    IModelObjectPtr along, other;
    const char* reason;
  } seams[] = {
      {face, IModelObjectPtr(w.right), "a seam runs along an edge of a body"},
      {IModelObjectPtr(w.right), edge, "a seam runs along an edge of a body"},
      {edge, IModelObjectPtr(w.group), "a seam welds the edge's body to another body"},
      {edge, face, "a seam welds two bodies, not a body to itself"},
  };
  for (const auto& c : seams) {
    std::string error;
    EXPECT_FALSE(zkapi::CreateSeamObject(*part, c.along, c.other, &error)) << c.reason;
    EXPECT_EQ(error, c.reason);
  }
  std::string error;
  EXPECT_FALSE(zkapi::CreateSeamGroup(*part, {}, &error));
  EXPECT_EQ(error, "a seam group holds seams");
  EXPECT_FALSE(zkapi::CreateSeamGroup(*part, {IModelObjectPtr(w.left)}, &error));
  EXPECT_EQ(error, "a seam group holds seams of its part");
}

TEST(Seams, SavedAndOpenedTheyComeBackAndADamagedSeamOpensInvalidWithWhy) {
  Welded w;
  const auto path = TempPath("welded.zkd");
  ASSERT_TRUE(SaveDocument(*w.host.document, path).ok);
  SmartPtr<HostDocument> loaded;
  auto opened = LoadDocument(path, loaded);
  ASSERT_TRUE(opened.ok) << opened.error;
  const auto& objects = SmartPtr<HostDocument3D>(loaded)->TopPart()->Objects();
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[2]->Record()->Values(), w.seam->Record()->Values());
  EXPECT_NEAR(Volume(*objects[2]), Volume(*w.seam), 1e-6);
  EXPECT_EQ(zkapi::SeamsOfGroup(IModelObjectPtr(objects[3])).size(), 1u);

  // Records a file may hold that make no seam: it opens invalid, saying why.
  const struct {
    const wchar_t* key;
    zkapi::ParamValue value;
    const wchar_t* why;
  } damaged[] = {
      {L"points", std::vector<double>{0, 0, 0, 1, 1}, L"the seam has no line to run along"},
      {L"points", std::vector<double>{0, 0, 0, 0, 0, 0}, L"the seam has no line to run along"},
      {L"curveKind", std::int32_t{7}, L"the seam has no line to run along"},
      {L"leg", 0.0, L"the leg of the seam is not above 0 and up to 100 mm"},
      {L"leg", 101.0, L"the leg of the seam is not above 0 and up to 100 mm"},
      {L"leg", std::nan(""), L"the leg of the seam is not above 0 and up to 100 mm"},
      {L"joined", std::vector<zkapi::ObjectRef>{}, L"the seam does not name the two bodies it welds"},
      {L"joined", std::vector<zkapi::ObjectRef>{{1, 1}, {1, 1}}, L"the seam welds a body to itself"},
      {L"joined", std::vector<zkapi::ObjectRef>{{1, 1}, {99, 1}}, L"a body the seam welds is gone"},
  };
  for (const auto& c : damaged) {
    Welded bad;
    auto record = bad.seam->CloneParameters();
    record->SetParam(c.key, c.value);
    bad.seam->SetParameters(record);
    ASSERT_TRUE(SaveDocument(*bad.host.document, path).ok);
    SmartPtr<HostDocument> again;
    ASSERT_TRUE(LoadDocument(path, again).ok);
    const auto& seam = SmartPtr<HostDocument3D>(again)->TopPart()->Objects()[2];
    EXPECT_FALSE(seam->IsValid());
    EXPECT_EQ(seam->GetBuildError(), c.why);
    EXPECT_TRUE(seam->Bodies().empty());
  }
  std::remove(path.c_str());
}

TEST(Seams, TheBeadFollowsAnArcAndAMovedRecord) {
  Host host;
  IPartPtr part = host.document->GetWorkPart();
  auto arc = zkapi::CreateCurveObject(*part, zkapi::ConstructionCurve::Arc,
                                      {MbCartPoint3D(0, 0, 0), MbCartPoint3D(100, 100, 0), MbCartPoint3D(200, 0, 0)});
  auto record = arc->CloneParameters();
  // An arc keeps its three points; a moved record carries them.
  const auto curve = zkapi::CurveOfRecord(*record);
  ASSERT_TRUE(curve);
  auto seamRecord = part->CreateUserObject(zkapi::kWeldSeamKind, 0)->CloneParameters();
  ASSERT_TRUE(zkapi::WriteCurveRecord(*seamRecord, *curve));
  EXPECT_EQ(std::get<std::int32_t>(*seamRecord->GetParam(L"curveKind")), 3);
  ASSERT_TRUE(zkapi::TransformRecord(*seamRecord, MbMatrix3D::Translation(MbVector3D(0, 0, 500))));
  const auto moved = zkapi::CurveOfRecord(*seamRecord);
  ASSERT_TRUE(moved);
  EXPECT_NEAR(moved->PointOn(moved->GetTMin()).z, 500.0, 1e-9);
  EXPECT_NEAR(moved->GetLength(), curve->GetLength(), 1e-6);
}

TEST(Seams, AGroupTakenOutTakesItsSeams) {
  Welded w;
  IPartPtr part = w.host.document->GetWorkPart();
  ASSERT_TRUE(part->RemoveObject(IModelObjectPtr(w.group)));
  EXPECT_EQ(w.host.document->TopPart()->Objects().size(), 2u);
  EXPECT_FALSE(w.seam->IsInModel());
}

// A group is nothing without seams: it goes with its last one, not before.
TEST(Seams, AGroupGoesWithItsLastSeam) {
  Welded w;
  IPartPtr part = w.host.document->GetWorkPart();
  std::vector<SmartPtr<zkapi::IEdge>> shared;
  for (int index = 0; const SmartPtr<HostEdge> edge = w.left->Bodies().at(1)->GetHostEdge(index); ++index)
    if (edge->GetBeginPoint().x == 100.0 && edge->GetEndPoint().x == 100.0) shared.emplace_back(edge);
  ASSERT_GE(shared.size(), 3u);
  std::string error;
  const auto first = w.Add(zkapi::CreateSeamObject(*part, IModelObjectPtr(shared[1]), IModelObjectPtr(w.right), &error));
  const auto second = w.Add(zkapi::CreateSeamObject(*part, IModelObjectPtr(shared[2]), IModelObjectPtr(w.right), &error));
  const auto pair = w.Add(zkapi::CreateSeamGroup(*part, {IModelObjectPtr(first), IModelObjectPtr(second)}, &error));
  ASSERT_TRUE(pair) << error;

  ASSERT_TRUE(part->RemoveObject(IModelObjectPtr(first)));
  EXPECT_TRUE(pair->IsInModel());
  EXPECT_EQ(zkapi::SeamsOfGroup(IModelObjectPtr(pair)).size(), 1u);
  ASSERT_TRUE(part->RemoveObject(IModelObjectPtr(second)));
  EXPECT_FALSE(pair->IsInModel());

  // The first group's one seam: the group goes with it, the bodies stay.
  ASSERT_TRUE(part->RemoveObject(IModelObjectPtr(w.seam)));
  EXPECT_FALSE(w.group->IsInModel());
  EXPECT_EQ(w.host.document->TopPart()->Objects().size(), 2u);
}

TEST(Seams, TheWeldingModuleDescribesItsPropertiesOnceAndGroupsSeams) {
  Welded w;
  IPartPtr part = w.host.document->GetWorkPart();
  WeldingModule& welding = WeldingModule::Instance();
  EXPECT_FALSE(welding.HasDescriptionOfProperties(part));
  EXPECT_TRUE(welding.AddDescriptionOfProperties(part));
  EXPECT_TRUE(welding.AddDescriptionOfProperties(part));
  EXPECT_TRUE(welding.HasDescriptionOfProperties(part));
  const auto storage = w.host.document->GetUserDataStorage(L"WeldingProperties", false);
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->GetValue(L"Leg"), zkapi::StorageValue(std::int32_t{zkPropertyTypeDouble}));

  // Seams are grouped; anything else given is passed over.
  const IModelObjectPtr group = welding.MakeGroupsSeams({IZelkorAPIObjectPtr(w.seam), IZelkorAPIObjectPtr(w.left)});
  ASSERT_TRUE(group);
  EXPECT_EQ(zkapi::SeamsOfGroup(group).size(), 1u);
  EXPECT_FALSE(welding.MakeGroupsSeams({IZelkorAPIObjectPtr(w.left)}));
}

}  // namespace
}  // namespace hostmodel

// The copy editor's parts that decide what is copied and where: the kinds it
// takes, the copy points, the chosen set with the operations it carries, and
// the (source, copy) pairs through which copies are linked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>

#include "copying/CopyPoint.h"
#include "copying/ed_CopyEditor.h"
#include "core/ObjectKinds.h"
#include "plugin_host.h"
#include "zkapi/construction.h"

namespace {

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

class CopyEditorTest : public test_support::PluginHostFixture {
protected:
  // A user object of a kind, in the part's tree (no builder needed).
  IModelObjectPtr UserObject(const std::wstring& guid) {
    const IPartPtr part = document->GetTopPart();
    auto object = part->CreateUserObject(guid, 0);
    part->AddObject(object);
    return IModelObjectPtr(object);
  }
  IModelObjectPtr Point(double x, double y, double z, const std::wstring& name) {
    const IPartPtr part = document->GetTopPart();
    auto point = zkapi::CreatePointObject(*part, MbCartPoint3D(x, y, z));
    point->SetName(name);
    part->AddObject(point);
    return IModelObjectPtr(point);
  }
};

TEST_F(CopyEditorTest, KindsChosenAndCarriedAlong) {
  struct Case {
    const wchar_t* guid;
    bool chosen, carried;
  };
  const Case cases[] = {
      {METALSTRUCT_GUID, true, false},          {PLATESTRUCT_GUID, true, false},
      {STIFFENINGPLATE_GUID, true, false},      {KNEE_PLATE_GUID, true, false},
      {BUTT_KNEE_PLATE_GUID, true, false},      {SHAPEOPERATIONLENGTH_GUID, false, true},
      {SHAPEOPERATIONCUT_GUID, false, true},    {JOINTOPERATIONCUT_GUID, false, true},
      {SHAPEOPERATIONANGLECUT_GUID, false, true}, {CHAMFER_GUID, false, true},
      {GROOVE_GUID, false, true},               {HOLEGROUP_GUID, false, true},
      {SPECBLADING_GUID, false, true},          {ROUNDING_GUID, false, true},
      // Neither chosen nor carried along.
      {BELT_GUID, false, false},                {SURFACEPLATE_GUID, false, false},
      {PUNCTURE_GUID, false, false},            {PATCH_GUID, false, false},
      {UNSTITCH_GUID, false, false},            {FASTENINGELEMENT_GUID, false, false},
      {PROFILEINSULATION_GUID, false, false},   {zkapi::kConstructionPointKind, false, false},
  };
  for (const Case& c : cases)
    for (const std::wstring& guid : {std::wstring(c.guid), Lower(c.guid)}) {
      const IModelObjectPtr object = UserObject(guid);
      EXPECT_EQ(CopyEditor::IsGoodAssociationObject(object), c.chosen) << std::string(guid.begin(), guid.end());
      EXPECT_EQ(CopyEditor::IsGoodOperation(object), c.carried) << std::string(guid.begin(), guid.end());
    }
  EXPECT_FALSE(CopyEditor::IsGoodAssociationObject(nullptr));
  EXPECT_FALSE(CopyEditor::IsGoodOperation(nullptr));
}

TEST_F(CopyEditorTest, ModelPointsAsCopyPoints) {
  const IModelObjectPtr a = Point(1, 2, 3, L"A"), b = Point(4, 5, 6, L"B");
  const IModelObjectPtr body = UserObject(METALSTRUCT_GUID);
  CopyPoint pointA(IAPIObjectPtr(a), sp_Unknown, true);
  MbCartPoint3D at;
  ASSERT_TRUE(pointA.GetPoint(at, IZelkorDocument3DPtr(document)));
  EXPECT_EQ(at, MbCartPoint3D(1, 2, 3));
  EXPECT_EQ(pointA.GetName(), L"A");
  EXPECT_TRUE(zkapi::SameObject(pointA.GetHighlightObj(), a));
  const ShapeBaseReferencePtr reference = pointA.GetPointReference();
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->m_refType, rt_base);

  struct Case {
    const char* name;
    CopyPoint point;
    bool equal;
  };
  const Case cases[] = {
      {"the same point picked again", CopyPoint(IAPIObjectPtr(a), sp_Unknown, false), true},
      {"from its reference", CopyPoint(reference), true},
      {"another point", CopyPoint(IAPIObjectPtr(b), sp_Unknown, true), false},
      {"a specific point of a body", CopyPoint(IAPIObjectPtr(body), sp_Fifth, true), false},
      {"no object", CopyPoint(IAPIObjectPtr(), sp_Unknown, true), false},
  };
  for (const Case& c : cases) EXPECT_EQ(pointA == c.point, c.equal) << c.name;

  // A body with no point type is a model point that gives no coordinates;
  // a point without an object gives neither coordinates nor a name.
  const CopyPoint bodyPoint(IAPIObjectPtr(body), sp_Unknown, true);
  EXPECT_EQ(bodyPoint.m_pointBuildType, pb_ModelPoint);
  EXPECT_FALSE(bodyPoint.GetPoint(at, IZelkorDocument3DPtr(document)));
  EXPECT_EQ(at, MbCartPoint3D());
  const CopyPoint none(IAPIObjectPtr(), sp_Unknown, true);
  EXPECT_FALSE(none.GetPoint(at, IZelkorDocument3DPtr(document)));
  EXPECT_EQ(none.GetName(), L"");
  EXPECT_FALSE(none == none);
}

TEST_F(CopyEditorTest, SpecificPointsAreEqualAtTheSameEndOnly) {
  const IModelObjectPtr body = UserObject(METALSTRUCT_GUID), other = UserObject(METALSTRUCT_GUID);
  const CopyPoint begin(IAPIObjectPtr(body), sp_Third, true);
  EXPECT_EQ(begin.m_pointBuildType, pb_SpecificPoint);
  EXPECT_TRUE(begin == CopyPoint(IAPIObjectPtr(body), sp_Third, true));
  EXPECT_FALSE(begin == CopyPoint(IAPIObjectPtr(body), sp_Third, false));
  EXPECT_FALSE(begin == CopyPoint(IAPIObjectPtr(body), sp_Fourth, true));
  EXPECT_FALSE(begin == CopyPoint(IAPIObjectPtr(other), sp_Third, true));
  EXPECT_EQ(CopyPoint(begin.GetPointReference()).m_pointType, sp_Third);
  EXPECT_FALSE(begin.GetHighlightObj());
  // The name carries the point's number and shows nothing to the user.
  body->SetName(L"Beam");
  const std::size_t boxes = app->GetJournal().OfKind(zkhost::JournalEntry::MessageBox).size();
  EXPECT_EQ(begin.GetName(), L"Beam (point 3)");
  EXPECT_EQ(begin.GetName(), L"Beam (point 3)");
  EXPECT_EQ(app->GetJournal().OfKind(zkhost::JournalEntry::MessageBox).size(), boxes);
}

TEST(CopyReferencePairs, ASourceLeadsToItsOwnCopy) {
  // (main id, tree index) of two sources and their copies.
  const CopyReferencePairs pairs = {{{11, 0}, {21, 5}}, {{12, 1}, {22, 6}}};
  struct Case {
    std::int64_t main;
    std::optional<CopyOneReferenceData> copy;
  };
  const Case cases[] = {
      {11, CopyOneReferenceData{21, 5}},
      {12, CopyOneReferenceData{22, 6}},
      // A copy's own id is no source: nothing maps it back or across.
      {21, std::nullopt},
      {13, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCopyOf(pairs, c.main), c.copy) << c.main;
}

// The chosen set as the editor keeps it: each chosen object and its
// operations, an operation shared by two chosen objects held once.
class ChosenSet : public CopyEditorInPoints {
public:
  using CopyEditorInPoints::CopyEditorInPoints;
  using CopyEditor::AddTreeObj;
  using CopyEditor::RemoveTreeObj;
};

TEST_F(CopyEditorTest, AnOperationOfTwoChosenObjectsStaysUntilBothAreLeft) {
  ChosenSet editor(Manager(), false);
  const IModelObjectPtr cut = UserObject(SHAPEOPERATIONANGLECUT_GUID);
  editor.AddTreeObj(3, cut);
  editor.AddTreeObj(3, cut);
  std::vector<IModelObjectPtr> shown;
  editor.GetHighlightObjs(shown);
  EXPECT_EQ(shown.size(), 1u);
  editor.RemoveTreeObj(3);
  shown.clear();
  editor.GetHighlightObjs(shown);
  EXPECT_EQ(shown.size(), 1u);
  editor.RemoveTreeObj(3);
  editor.RemoveTreeObj(3);  // nothing left to take
  shown.clear();
  editor.GetHighlightObjs(shown);
  EXPECT_TRUE(shown.empty());
}

TEST_F(CopyEditorTest, InsertPointsToggleAndTheBasePointDefaults) {
  CopyEditorInPoints editor(Manager(), false);
  const IModelObjectPtr a = Point(0, 0, 0, L"A"), b = Point(0, 4000, 0, L"B");
  editor.AddOrRemovePoint(std::make_shared<CopyPoint>(IAPIObjectPtr(a), sp_Unknown, true));
  editor.AddOrRemovePoint(std::make_shared<CopyPoint>(IAPIObjectPtr(b), sp_Unknown, true));
  // A new copy point of a listed point removes it.
  editor.AddOrRemovePoint(std::make_shared<CopyPoint>(IAPIObjectPtr(a), sp_Unknown, true));
  std::vector<CopyPointPtr> points;
  editor.GetInsertPoints(points);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points.front()->GetName(), L"B");
  std::vector<IModelObjectPtr> shown;
  editor.GetHighlightObjs(shown);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(zkapi::SameObject(shown.front(), b));
  // Nothing chosen: the base point is the origin and no copy point.
  MbCartPoint3D base(7, 7, 7);
  EXPECT_FALSE(editor.GetBasePoint(base));
  EXPECT_EQ(base, MbCartPoint3D());
  editor.SetBasePoint(std::make_shared<CopyPoint>(IAPIObjectPtr(b), sp_Unknown, true));
  EXPECT_TRUE(editor.GetBasePoint(base));
  EXPECT_EQ(base, MbCartPoint3D(0, 4000, 0));
}

}  // namespace

// Moving a record by its positions, finding the record moved among others,
// and re-linking the references a record holds.
#include <gtest/gtest.h>

#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/RecordMove.h"
#include "zkapi/construction.h"
#include "zkapi/host_model.h"

namespace {

using Numbers = std::vector<double>;

IUserParametersPtr Record(const std::wstring& guid) {
  return IUserParametersPtr(zkapi::MakeObject<zkhost::HostParameterRecord>(guid, 0));
}

Numbers NumbersOf(const IUserParametersPtr& record, const std::wstring& key) {
  const auto value = record->GetParam(key);
  const auto* numbers = value ? std::get_if<Numbers>(&*value) : nullptr;
  return numbers ? *numbers : Numbers{};
}

const std::wstring kTestKind = L"{0D3C6E43-5C1B-4C2B-9E0B-7A5F1F6C0001}";

TEST(RecordMove, EachLayoutMovesItsPointsOnly) {
  using P = mardune::StoredPosition;
  mardune::RegisterRecordPositions(kTestKind, {{L"point", P::Point},
                                               {L"place", P::PlaceOrigin},
                                               {L"pieces", P::PathPieces},
                                               {L"list", P::PointList},
                                               {L"badPoint", P::Point}});
  struct Case {
    const wchar_t* key;
    Numbers before, after;
  };
  const Case cases[] = {
      {L"point", {1, 2, 3}, {11, 22, 33}},
      // The origin moves; the normal and the X axis stay.
      {L"place", {1, 2, 3, 0, 0, 1, 1, 0, 0}, {11, 22, 33, 0, 0, 1, 1, 0, 0}},
      // Ten numbers a piece: its kind stays, its three points move.
      {L"pieces", {1, 0, 0, 0, 1, 1, 1, 2, 2, 2}, {1, 10, 20, 30, 11, 21, 31, 12, 22, 32}},
      {L"list", {0, 0, 0, 5, 5, 5}, {10, 20, 30, 15, 25, 35}},
      // A value not laid out as its key says is left as it is.
      {L"badPoint", {1, 2}, {1, 2}},
      {L"other", {1, 2, 3}, {1, 2, 3}},
  };
  const IUserParametersPtr record = Record(kTestKind);
  for (const Case& c : cases) record->SetParam(c.key, c.before);
  record->SetParam(L"text", std::wstring(L"kept"));
  mardune::MoveRecord(*record, MbVector3D(10, 20, 30));
  for (const Case& c : cases) EXPECT_EQ(NumbersOf(record, c.key), c.after) << std::wstring(c.key).size();
  EXPECT_EQ(std::get<std::wstring>(*record->GetParam(L"text")), L"kept");
}

TEST(RecordMove, TheBasePointIsTheFirstStoredPosition) {
  const IUserParametersPtr profile = Record(mardune::kMetalStructKind);
  EXPECT_FALSE(mardune::RecordBasePoint(*profile));
  profile->SetParam(L"endPoint", Numbers{6000, 0, 0});
  EXPECT_EQ(mardune::RecordBasePoint(*profile)->x, 6000);
  profile->SetParam(L"beginPoint", Numbers{1, 2, 3});
  EXPECT_EQ(mardune::RecordBasePoint(*profile)->z, 3);
}

TEST(RecordMove, APlateOnAPointTakesItsPlaneAlong) {
  // Put on a point without a plane, the plate lies in the plane of its
  // directions through the origin: a move across that plane writes it out.
  const IUserParametersPtr plate = Record(mardune::kPlateStructKind);
  plate->SetParam(L"pos.point", Numbers{100, 200, 0});
  plate->SetParam(L"mainDir", Numbers{0, 0, 1});
  plate->SetParam(L"secondDir", Numbers{1, 0, 0});
  const IUserParametersPtr original = Record(mardune::kPlateStructKind);
  for (const auto& [key, value] : zkapi::ValuesOf(*plate)) original->SetParam(key, value);
  mardune::MoveRecord(*plate, MbVector3D(0, 0, 500));
  EXPECT_EQ(NumbersOf(plate, L"pos.point"), (Numbers{100, 200, 500}));
  EXPECT_EQ(NumbersOf(plate, L"pos.planePlace"), (Numbers{0, 0, 500, 0, 0, 1, 1, 0, 0}));
  // The plate without a plane is found at the new place as the moved one,
  // which has its plane written out.
  EXPECT_TRUE(mardune::IsMovedRecord(*original, *plate, MbVector3D(0, 0, 500), 1e-6));
  EXPECT_FALSE(mardune::IsMovedRecord(*original, *plate, MbVector3D(0, 0, 400), 1e-6));
}

TEST(RecordMove, APlateOnARaisedPointKeepsItsHeight) {
  // The plane written out runs through the point, so that the moved plate is
  // not brought down onto a plane through the origin; its planar objects'
  // planes move with it.
  const IUserParametersPtr plate = Record(mardune::kPlateStructKind);
  plate->SetParam(L"pos.pointSet", true);
  plate->SetParam(L"pos.point", Numbers{100, 200, 2000});
  plate->SetParam(L"pos.planar1Place", Numbers{1000, 0, 0, 1, 0, 0, 0, 1, 0});
  mardune::MoveRecord(*plate, MbVector3D(10, 0, 500));
  EXPECT_EQ(NumbersOf(plate, L"pos.point"), (Numbers{110, 200, 2500}));
  EXPECT_EQ(NumbersOf(plate, L"pos.planePlace"), (Numbers{110, 200, 2500, 0, 0, 1, 1, 0, 0}));
  EXPECT_EQ(NumbersOf(plate, L"pos.planar1Place"), (Numbers{1010, 0, 500, 1, 0, 0, 0, 1, 0}));
}

TEST(RecordMove, AMovedRecordIsFoundOnlyWithEveryOtherValueEqual) {
  const IUserParametersPtr point = Record(zkapi::kConstructionPointKind);
  point->SetParam(L"point", Numbers{1, 2, 3});
  const MbVector3D shift(0, 4000, 0);
  struct Case {
    const char* name;
    std::wstring guid;
    Numbers at;
    bool extraKey;
    bool found;
  };
  const Case cases[] = {
      {"moved", zkapi::kConstructionPointKind, {1, 4002, 3}, false, true},
      {"within the tolerance", zkapi::kConstructionPointKind, {1, 4002 + 1e-9, 3}, false, true},
      {"beside", zkapi::kConstructionPointKind, {1, 4002.01, 3}, false, false},
      {"not moved", zkapi::kConstructionPointKind, {1, 2, 3}, false, false},
      {"another kind", zkapi::kConstructionPlaneKind, {1, 4002, 3}, false, false},
      {"another key", zkapi::kConstructionPointKind, {1, 4002, 3}, true, false},
  };
  for (const Case& c : cases) {
    const IUserParametersPtr candidate = Record(c.guid);
    candidate->SetParam(L"point", c.at);
    if (c.extraKey) candidate->SetParam(L"name", std::wstring(L"x"));
    EXPECT_EQ(mardune::IsMovedRecord(*point, *candidate, shift, 1e-6), c.found) << c.name;
  }
}

TEST(RecordMove, ReferencesAreChangedWhereTheyAreAndDroppedWhenEmptied) {
  const IUserParametersPtr record = Record(kTestKind);
  record->SetParam(L"operated", std::vector<zkapi::ObjectRef>{{5, 1, -1, -1}, {6, 1, 3, -1}, {7, 0, -1, -1}});
  record->SetParam(L"forming", std::vector<zkapi::ObjectRef>{{6, 1, -1, -1}});
  record->SetParam(L"size", 12.0);
  // 5 becomes 50, 6 becomes 60 (its body and face kept), 7 goes.
  mardune::ChangeReferences(*record, [](zkapi::ObjectRef& ref) { ref.object = ref.object == 7 ? 0 : ref.object * 10; });
  EXPECT_EQ(std::get<std::vector<zkapi::ObjectRef>>(*record->GetParam(L"operated")),
            (std::vector<zkapi::ObjectRef>{{50, 1, -1, -1}, {60, 1, 3, -1}}));
  EXPECT_EQ(std::get<std::vector<zkapi::ObjectRef>>(*record->GetParam(L"forming")),
            (std::vector<zkapi::ObjectRef>{{60, 1, -1, -1}}));
  EXPECT_EQ(std::get<double>(*record->GetParam(L"size")), 12.0);
}

}  // namespace

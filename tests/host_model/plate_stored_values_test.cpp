// A plate's stored sizes and directions as a document written by hand or by
// another program may hold them. A whole number is a number; a text, a list
// or a flag where a number belongs, and a direction of no length or a
// length direction along the normal, make no plate and are named with the
// key and the value (they were read as 0, or as the default axes, without a
// word or with another reason).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mardune/Converters.h"
#include "mardune/EnforcePlate.h"
#include "mardune/PlateBuilder.h"
#include "stored_record.h"
#include "zkapi/host_model.h"

namespace {

using stored_record::Stored;

IUserParametersPtr Record(const wchar_t* kind, const Stored& values) { return stored_record::Make(kind, values, 993); }

// A plate 300 x 200 x 10 at the origin, its normal Z, its length along X.
const Stored kSoundPlate = {{L"thickness", 10.0},
                            {L"length", 300.0},
                            {L"width", 200.0},
                            {L"mainDir", std::vector<double>{0, 0, 1}},
                            {L"secondDir", std::vector<double>{1, 0, 0}},
                            {L"pos.pointSet", true},
                            {L"pos.point", std::vector<double>{0, 0, 0}}};

struct PlateCase {
  const char* name;
  Stored changed;
  std::string reason;  // empty: the plate is made
  double area = 0.0, thickness = 0.0;
  MbVector3D normal = {}, lengthDirection = {};
};

TEST(PlateStoredValues, FlatPlate) {
  const MbVector3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const PlateCase cases[] = {
      {"whole numbers are numbers", {{L"length", 300}, {L"thickness", 12}}, "", 60000, 12, z, x},
      {"a turn of a whole number", {{L"angle", 90}}, "", 60000, 10, z, y},
      {"a thickness as a text", {{L"thickness", std::wstring(L"10")}}, "\"thickness\" holds \"10\", not a number"},
      {"a length as a flag", {{L"length", true}}, "\"length\" holds true, not a number"},
      {"a width as a list", {{L"width", std::vector<double>{200}}}, "\"width\" holds [200], not a number"},
      {"a thickness without end", {{L"thickness", INFINITY}}, "\"thickness\" holds inf, not a number"},
      {"a thickness below the least a plate takes",
       {{L"thickness", 1e-7}},
       "\"thickness\" holds 1e-07, below 0.1 mm, the least thickness a plate takes"},
      {"the least thickness", {{L"thickness", 0.1}}, "", 60000, 0.1, z, x},
      {"a normal of no length",
       {{L"mainDir", std::vector<double>{0, 0, 0}}},
       "\"mainDir\" holds [0,0,0], no direction (three numbers, not all zero)"},
      {"a normal of two numbers", {{L"mainDir", std::vector<double>{0, 1}}}, "\"mainDir\" holds [0,1], no direction"},
      {"a length direction of no length",
       {{L"secondDir", std::vector<double>{0, 0, 0}}},
       "\"secondDir\" holds [0,0,0], no direction"},
      {"a length direction along the normal",
       {{L"mainDir", std::vector<double>{-2, 0, 0}}},
       "\"mainDir\" holds [-2,0,0], along \"secondDir\" ([1,0,0]): the plate's length direction cannot lie along its "
       "normal"},
      {"an upright plate", {{L"mainDir", std::vector<double>{0, 1, 0}}, {L"secondDir", std::vector<double>{0, 0, 1}}},
       "", 60000, 10, y, z},
      // A plate put on a plane takes the plane's directions: the others
      // are not read.
      {"directions of a plate on a plane",
       {{L"mainDir", std::vector<double>{0, 0, 0}},
        {L"pos.planePlace", std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0}}},
       "", 60000, 10, x, y},
  };
  for (const PlateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Stored values = kSoundPlate;
    values.insert(values.end(), c.changed.begin(), c.changed.end());
    std::wstring error;
    const std::optional<mardune::PlateGeometry> plate =
        mardune::PlateGeometry::Make(*Record(mardune::kPlateStructKind, values), &error);
    EXPECT_EQ(plate.has_value(), c.reason.empty()) << Converters::ToUtf8(error);
    if (!plate) {
      EXPECT_EQ(Converters::ToUtf8(error).substr(0, c.reason.size()), c.reason);
      continue;
    }
    EXPECT_NEAR(plate->Region().GetArea(), c.area, 1e-6);
    EXPECT_DOUBLE_EQ(plate->Thickness(), c.thickness);
    EXPECT_TRUE(plate->Frame().GetAxisZ().IsSame(c.normal, 1e-9));
    EXPECT_TRUE(plate->Frame().GetAxisX().IsSame(c.lengthDirection, 1e-9));
  }
}

// A rib of the rectangular form: its length, height and chamfer.
const Stored kSoundRib = {
    {L"form", 3}, {L"size.3.L1", 100.0}, {L"size.3.a", 80.0}, {L"size.3.c", 15.0}, {L"chamfer1", 0.0}};

TEST(PlateStoredValues, EnforcingPlateSizes) {
  const std::pair<Stored, std::string> cases[] = {
      {{}, ""},
      {{{L"size.3.L1", 100}, {L"chamfer1", 5}}, ""},
      {{{L"size.3.c", std::wstring(L"15")}}, "\"size.3.c\" holds \"15\", not a number"},
      {{{L"size.3.L1", std::vector<double>{100}}}, "\"size.3.L1\" holds [100], not a number"},
      {{{L"size.3.a", false}}, "\"size.3.a\" holds false, not a number"},
      {{{L"chamfer1", std::wstring(L"")}}, "\"chamfer1\" holds \"\", not a number"},
      {{{L"size.3.L1", -180}}, "\"size.3.L1\" holds -180, below zero"},
      // Another form's sizes are not read.
      {{{L"size.4.c", std::wstring(L"15")}}, ""},
  };
  for (const auto& [changed, reason] : cases) {
    SCOPED_TRACE(reason);
    Stored values = kSoundRib;
    values.insert(values.end(), changed.begin(), changed.end());
    const mardune::EnforcePlateRecord rib(Record(mardune::kStiffeningPlateKind, values));
    const std::optional<std::wstring> found = rib.DamagedSizeReason(rib.GetForm());
    EXPECT_EQ(found.has_value(), !reason.empty());
    if (found)
      EXPECT_EQ(Converters::ToUtf8(*found).substr(0, reason.size()), reason);
  }
}

}  // namespace

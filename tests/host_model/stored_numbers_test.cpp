// Numbers of records as a document written by hand or by another program may
// store them, read where the kinds read them by the one reader of a stored
// number: a whole number is the number (a cut's offset of 5 was refused as
// damaged, a member's density of 8 was replaced by its section's), and a text,
// a list or a flag where a number belongs is named with the key and the value
// (an enforcing plate's thickness "10" read as 0, "not above zero").
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "mardune/Converters.h"
#include "mardune/EnforcePlate.h"
#include "mardune/MetalStructParam.h"
#include "mardune/OperationParams.h"
#include "mardune/StoredNumber.h"
#include "stored_record.h"
#include "zkapi/host_model.h"
#include "zkapi/opening.h"
#include "zkapi/specification.h"
#include "zkapi/specification_shape.h"

namespace {

using stored_record::Stored;

IUserParametersPtr Record(const wchar_t* kind, const Stored& values) { return stored_record::Make(kind, values, 994); }

// What a kind makes of its record: the reason it refuses or mends the value
// (empty when it takes it) and the number then read under the key.
struct Reading {
  std::string reason;
  double number = NAN;
};

// A cut by one plane, refused when its record says no cut.
Reading ReadCut(const wchar_t* key, const zkapi::ParamValue& value) {
  const IUserParametersPtr record = Record(mardune::kShapeCutKind, {{L"operated", std::vector<zkapi::ObjectRef>{{1}}},
                                                                   {L"borders", std::vector<zkapi::ObjectRef>{{2}}},
                                                                   {L"directions", std::vector<double>{0}},
                                                                   {key, value}});
  const std::optional<std::wstring> damaged = mardune::DamagedCutRecord(*record);
  return {damaged ? Converters::ToUtf8(*damaged) : "", mardune::msrecord::GetDouble(*record, key, NAN)};
}

// A member as the document opens: the checks of an opened object mend it.
Reading ReadOpenedMember(const wchar_t* key, const zkapi::ParamValue& value) {
  const IUserParametersPtr record = Record(mardune::kMetalStructKind, {{key, value}});
  std::string said;
  for (const zkapi::OpenedObjectCheck& check : zkapi::OpenedObjectChecks())
    if (const std::optional<std::wstring> warning = check(*record)) said += Converters::ToUtf8(*warning);
  return {said, mardune::msrecord::GetDouble(*record, key, NAN)};
}

// A rectangular rib 100 x 80 with a chamfer of 15, 10 thick.
Reading ReadRib(const wchar_t* key, const zkapi::ParamValue& value) {
  const mardune::EnforcePlateRecord rib(Record(mardune::kStiffeningPlateKind, {{L"form", 3},
                                                                                {L"size.3.L1", 100.0},
                                                                                {L"size.3.a", 80.0},
                                                                                {L"size.3.c", 15.0},
                                                                                {L"thickness", 10.0},
                                                                                {key, value}}));
  const std::optional<std::wstring> damaged = rib.DamagedSizeReason(rib.GetForm());
  return {damaged ? Converters::ToUtf8(*damaged) : "", rib.GetThickness()};
}

// A row of the bill of materials as the document opens: a row holding a
// value it cannot take is dropped, naming the key, the value and the range.
Reading ReadBillRow(const wchar_t* key, const zkapi::ParamValue& value) {
  const IUserParametersPtr record = Record(zkapi::kSpecificationObjectKind, {{key, value}});
  const std::optional<zkapi::SpecificationValueFault> fault = zkapi::FindSpecificationValueFault(*record);
  return {fault ? Converters::ToUtf8(fault->key + L" " + fault->stored + L": " + fault->wanted) : "",
          mardune::msrecord::GetDouble(*record, key, NAN)};
}

struct StoredRow {
  const char* name;
  Reading (*read)(const wchar_t* key, const zkapi::ParamValue& value);
  const wchar_t* key;
  zkapi::ParamValue value;
  std::string reason;  // its start; empty: taken
  double number;       // read once taken or mended
};

TEST(StoredNumbers, WholeNumbersAreNumbersOtherValuesAreNamed) {
  const StoredRow rows[] = {
      {"a cut's whole offset", ReadCut, L"offset", 5, "", 5},
      {"a cut's offset", ReadCut, L"offset", -5.5, "", -5.5},
      {"a cut's offset as a text", ReadCut, L"offset", std::wstring(L"5"), "\"offset\" holds \"5\", not a number", NAN},
      {"a cut's offset as a list", ReadCut, L"offset", std::vector<double>{5}, "\"offset\" holds [5], not a number", NAN},
      {"a cut's offset as a flag", ReadCut, L"offset", true, "\"offset\" holds true, not a number", NAN},
      {"a cut's whole offset beyond the model",
       ReadCut,
       L"offset",
       2000000000,
       "the offset (\"offset\" holds 2000000000) is not a length within +/-10000000 mm",
       2e9},
      {"a member's whole density", ReadOpenedMember, L"massDensity", 8, "", 8},
      {"a member's density as a text",
       ReadOpenedMember,
       L"massDensity",
       std::wstring(L"7.85"),
       "\"massDensity\" holds \"7.85\", no density a material has",
       7.856},
      {"a member's whole density of none", ReadOpenedMember, L"massDensity", 0, "\"massDensity\" holds 0, no density",
       7.856},
      {"a bill row's whole length", ReadBillRow, L"length", 1000, "", 1000},
      {"a bill row's whole mass", ReadBillRow, L"mass", 15, "", 15},
      // The row of a plate 9,999,999 mm square of 10 mm sheet, which the panel
      // takes and the bill writes.
      {"a bill row's mass of a plate the model holds", ReadBillRow, L"mass", 7849998430.000077, "", 7849998430.000077},
      {"a bill row's mass beyond all the model holds", ReadBillRow, L"mass", 1e18, "mass 1e+18: a mass from 0 to", NAN},
      {"a bill row's mass as a text", ReadBillRow, L"mass", std::wstring(L"15"), "mass 15: a mass from 0 to", NAN},
      {"a rib's whole thickness", ReadRib, L"thickness", 12, "", 12},
      {"a rib's thickness as a text", ReadRib, L"thickness", std::wstring(L"10"),
       "\"thickness\" holds \"10\", not a number", 0},
      {"a rib's thickness as a list", ReadRib, L"thickness", std::vector<double>{10},
       "\"thickness\" holds [10], not a number", 0},
  };
  for (const StoredRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Reading reading = row.read(row.key, row.value);
    EXPECT_EQ(reading.reason.substr(0, row.reason.size()), row.reason);
    EXPECT_EQ(reading.reason.empty(), row.reason.empty()) << reading.reason;
    if (!std::isnan(row.number))
      EXPECT_NEAR(reading.number, row.number, 1e-9);
  }
}

// A bill row's shape as a damaged document may hold it: one no solid has
// split a position of two equal parts in two without a word.
TEST(StoredNumbers, ABillRowsShapeIsOneASolidHas) {
  const std::pair<std::vector<double>, bool> shapes[] = {
      {{}, true},                                        // a row without a solid
      {{24, 480101.09, 1.6e8, 6.1e15, 7.4e21, 1}, true},  // with its hand
      {{24, 480101.09, 1.6e8, 6.1e15, 7.4e21}, true},     // kept before the hand was
      {{24, -480101.09, 1.6e8, 6.1e15, 7.4e21, 7}, false},
      {{24, 480101.09, 1.6e8, 6.1e15, 7.4e21, 7}, false},
      {{24, -480101.09, 1.6e8, 6.1e15, 7.4e21, 0}, false},
      {{24.5, 480101.09, 1.6e8, 6.1e15, 7.4e21, 0}, false},
      {{1e308, 1e308, 1e308, 1e308, 1e308, 1}, false},
      {{24, 480101.09, 1.6e8, -6.1e15, 7.4e21, 0}, false},
      {{24, 480101.09, 1.6e8, 6.1e15, INFINITY, 0}, false},
      {{12}, false},
      {{24, 480101.09, 1.6e8, 6.1e15, 7.4e21, 1, 0, 0, 0, 0}, false},
  };
  for (const auto& [shape, sound] : shapes) {
    SCOPED_TRACE(::testing::PrintToString(shape));
    const std::string reason = ReadBillRow(zkapi::kSpecificationShapeKey, shape).reason;
    EXPECT_EQ(reason.empty(), sound) << reason;
    if (!sound)
      EXPECT_EQ(reason.find("shape "), 0u) << reason;
  }
  EXPECT_FALSE(ReadBillRow(zkapi::kSpecificationShapeKey, std::wstring(L"24,480101.09")).reason.empty());
}

}  // namespace

namespace {

// A number as the panel, the property list and the messages show it: in
// plain decimals while they stay readable (a plate 2,000,000 mm long read
// "2e+06"), every text reading back as the number, never a negative zero.
TEST(ShownNumbers, ReadableFiguresAreWrittenInPlainDecimals) {
  const struct {
    double value;
    const wchar_t* text;
  } cases[] = {
      {2000000, L"2000000"},   {10000000, L"10000000"}, {1234567.5, L"1234567.5"}, {0.000001, L"0.000001"},
      {-0.0, L"0"},            {1e-7, L"1e-07"},        {1e15, L"1e+15"},          {-1e300, L"-1e+300"},
      {7.85e-6, L"0.00000785"}, {0.1, L"0.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zkhost::FormatParamValue(zkapi::ParamValue(c.value)), c.text) << c.value;
    EXPECT_EQ(std::stod(Converters::ToUtf8(c.text)), c.value) << c.value;
  }
}

}  // namespace

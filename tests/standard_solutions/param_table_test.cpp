// Parameter sets and the parameter table: the stored form byte by byte, its
// round trip through a document, damaged stored forms, the row operations,
// and sets applied to real objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/ObjectKinds.h"
#include "mardune/ObjectProperties.h"
#include "std_support.h"
#include "stream_bytes.h"

using stream_bytes::Builder;
using stream_bytes::Bytes;
using ZelkorAppl::StorageValue;

namespace {

// The math version picks the stream form: this one writes each object's kind and the keys of its
// values. The one below it, a single step before the first 32-bit version, leaves both out.
constexpr VERSION kMath = Math::DefaultMathVersion;
constexpr VERSION kMath16 = Math::FirstVersion32bit - 1;

// Row "A": a plate (name 3) with its thickness and assortment type filled,
// and a fastening element (name 5), which has no keys.
KnotParamTable RowA() {
  // Only two of the plate's seven seeded keys get a value; the other five keep their empty text,
  // and the byte image below counts on that. The type is given as an explicit unsigned 32-bit
  // value because the alternative held decides the tag written.
  auto plate = CreateTableObjParamByType(ptot_plate);
  plate->SetParam(ppt_thick, 8.0);
  plate->SetParam(ppt_assortType, std::uint32_t{2});
  KnotParamTable table;
  table[L"A"].emplace(MbName(3), plate);
  table[L"A"].emplace(MbName(5), CreateTableObjParamByType(ptot_fast));
  return table;
}

Bytes StreamData(const KnotParamTable& table, VERSION math) {
  membuf buffer;
  auto out = writer::CreateMemWriter(buffer, io::out);
  // Set before the table is written, since the version decides which fields go out.
  out->SetVersionsContainer(VersionContainer(math, 25));
  WriteParamTable(*out, table);
  return buffer.GetData();
}

// The table is passed on as it comes, not emptied, so a caller can fill it first to see what
// reading merges with or leaves alone. The version must match the one the bytes were written with,
// as it is what tells the two forms apart.
bool Read(const Bytes& data, KnotParamTable& table, VERSION math = kMath) {
  membuf buffer;
  buffer.Data() = data;
  buffer.SetVersionsContainer(VersionContainer(math, 25));
  auto in = reader::CreateMemReader(buffer, io::in);
  return ReadParamTable(*in, table);
}

// Row A field by field; a 16-bit stream has no kinds and keys.
Bytes ExpectedRowA(bool wide) {
  Builder b(wide);
  b.Count(1).Text("A").Count(2);
  // An object's name is stored as a count of simple names, then the names themselves. Name 3 comes
  // before name 5, in the table's order.
  b.Count(1);
  b.U32(3);  // the name's simple name is 32-bit in either stream
  if (wide) b.U32(ptot_plate);
  b.Count(7);
  // The seeded keys run from 1 to 7 and go out in ascending order. The 16-bit form still writes
  // all seven values, just without the key before each.
  for (std::uint32_t key = 1; key <= 7; ++key) {
    if (wide) b.U32(key);
    // A value is a tag byte and then its data: 12 for a double, 6 for an unsigned 32-bit number,
    // 14 for a text. 8.0 is 2^3, so its exponent field is 1023 + 3 = 1026 = 0x402 and the mantissa
    // is zero.
    if (key == ppt_thick) b.U8(12).U64(0x4020000000000000ull);  // 8.0
    else if (key == ppt_assortType) b.U8(6).U32(2);
    else b.U8(14).Text("");  // never filled: an empty text
  }
  b.Count(1).U32(5);
  if (wide) b.U32(ptot_fast);
  // A set without keys still writes its key count, in both forms.
  b.Count(0);
  return b.bytes;
}

void ExpectSameTable(const KnotParamTable& a, const KnotParamTable& b) {
  // Equal sizes, plus each name of one table found in the other, make the names the same on both
  // sides, so one direction of the loop is enough.
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [name, row] : a) {
    ASSERT_TRUE(b.count(name)) << "row missing";
    const auto& other = b.at(name);
    ASSERT_EQ(row.size(), other.size());
    for (const auto& [object, set] : row) {
      ASSERT_TRUE(other.count(object));
      EXPECT_EQ(set->GetType(), other.at(object)->GetType());
      // Compares the stored keys and values, not the set pointers, which differ after a read.
      EXPECT_TRUE(set->GetParams() == other.at(object)->GetParams());
    }
  }
}

}  // namespace

TEST(ParamTableStream, GoldenImageOfOneRow) {
  EXPECT_EQ(StreamData(RowA(), kMath), ExpectedRowA(true));
  EXPECT_EQ(StreamData(RowA(), kMath16), ExpectedRowA(false));
}

TEST(ParamTableStream, RoundTripKeepsKindsValuesAndAlternatives) {
  KnotParamTable table = RowA();
  auto hole = CreateTableObjParamByType(ptot_hole);
  hole->SetParam(ht_gridN1, std::int32_t{4});  // a count written as int stays int
  hole->SetParam(ht_gridStep1, StorageValue());  // made valueless
  table[L"B"].emplace(MbName(std::vector<SimpleName>{7, 1}), hole);
  table[L"B"].emplace(MbName(9), CreateTableObjParamByType(ptot_metalStruct));
  // The set is reached through its pointer, so this changes the one already in the table. It puts
  // a block of bytes into the round trip beside the numbers and texts.
  table[L"B"].at(MbName(9))->SetParam(mst_Tarsa, std::vector<std::uint8_t>{1, 2, 3});
  // Indexing alone creates the row; the size comparison then fails if an empty row is lost on the
  // way.
  table[L"C"];  // a row without objects

  KnotParamTable read;
  ASSERT_TRUE(Read(StreamData(table, kMath), read));
  ExpectSameTable(table, read);
  // Index 5 is the signed 32-bit alternative and 6 the unsigned one, so a 4 that came back
  // unsigned would be caught here.
  EXPECT_EQ(read[L"B"].at(MbName(std::vector<SimpleName>{7, 1}))->GetParam(ht_gridN1).index(), 5u);
}

TEST(ParamTableStream, ReadingMergesAndDropsWhatNoSetHolds) {
  // Stored: row A with a plate set carrying an unknown key 40 and an
  // unknown kind 9, the same object name twice, and row N.
  Builder b;
  b.Count(2).Text("A").Count(3);
  // 0x405 is 1029, an exponent of 6, and 64 * 1.5625 = 100. The value of key 40 has to be read in
  // full although it is dropped, or the next object would start at the wrong byte.
  b.Count(1).U32(3).U32(ptot_plate).Count(2).U32(ppt_len).U8(12).U64(0x4059000000000000ull)  // 100.0
      .U32(40).U8(5).U32(1);
  // No set can be made for kind 9, but its key and value must still be consumed to reach the third
  // object.
  b.Count(1).U32(4).U32(9).Count(1).U32(1).U8(5).U32(1);
  // Name 3 again, now with length 0.0; had the later set replaced the first, the length check
  // below would find 0 instead of 100.
  b.Count(1).U32(3).U32(ptot_plate).Count(1).U32(ppt_len).U8(12).U64(0);
  b.Text("N").Count(0);

  KnotParamTable table;
  // The stored row N is empty, so merging must neither clear this row nor replace it.
  table[L"N"].emplace(MbName(1), CreateTableObjParamByType(ptot_fast));  // already there: stays
  ASSERT_TRUE(Read(b.bytes, table));
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[L"N"].size(), 1u);
  const auto& row = table[L"A"];
  ASSERT_EQ(row.size(), 1u);  // the unknown kind has no entry
  const auto& plate = row.at(MbName(3));
  EXPECT_EQ(plate->GetParams().size(), 7u);  // key 40 dropped
  EXPECT_TRUE(plate->GetParam(ppt_len) == StorageValue(100.0));  // the first set of a repeated name
  EXPECT_TRUE(plate->GetParam(ppt_thick) == StorageValue(std::wstring()));  // not stored: seeded
}

TEST(ParamTableStream, SixteenBitStreamTakesNoSets) {
  KnotParamTable read;
  // Reading succeeds and creates the row, but with no kind in the stream there is nothing to make
  // a set from, so both objects are passed over.
  ASSERT_TRUE(Read(StreamData(RowA(), kMath16), read, kMath16));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(read[L"A"].empty());
}

TEST(ParamTableStream, DamagedStreamsAddNothing) {
  const Bytes good = StreamData(RowA(), kMath);
  std::vector<std::pair<std::string, Bytes>> damaged;
  // Runs from the empty stream up to one byte short of the whole image; the whole image itself is
  // left out because it reads well.
  for (std::size_t n = 0; n < good.size(); ++n)
    damaged.emplace_back("prefix " + std::to_string(n), Bytes(good.begin(), good.begin() + n));
  Builder rows;
  rows.U32(0x80000000u);
  damaged.emplace_back("row count 2^31", rows.bytes);
  Builder objects;
  objects.Count(1).Text("A").U32(0x80000000u);
  damaged.emplace_back("object count 2^31", objects.bytes);
  Builder keys;
  // All fields before the key count are well formed, so the read gets as far as that count before
  // it must fail.
  keys.Count(1).Text("A").Count(1).Count(1).U32(3).U32(ptot_plate).U32(0x80000000u);
  damaged.emplace_back("key count 2^31", keys.bytes);
  Builder names;
  // 2^30 simple names of four bytes each come to 2^32 bytes, which is 0 in 32-bit arithmetic, so a
  // size check done in that width would let the count through.
  names.Count(1).Text("A").Count(1).U32(0x40000000u).U32(3);
  damaged.emplace_back("name count 2^30", names.bytes);
  Builder tag;
  tag.Count(1).Text("A").Count(1).Count(1).U32(3).U32(ptot_plate).Count(1).U32(1).U8(77).U32(0);
  damaged.emplace_back("bad variant tag", tag.bytes);
  for (const auto& [what, bytes] : damaged) {
    SCOPED_TRACE(what);
    KnotParamTable table;
    // A row present beforehand shows both halves of the rule: a failed read leaves it in place,
    // and adds no row A even when the cut comes after the row's name.
    table[L"kept"];
    EXPECT_FALSE(Read(bytes, table));
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.count(L"kept"));
  }
}

TEST(ParamTableSets, SeededKeysAndFactory) {
  const std::pair<ParamTableObjectType, std::size_t> kinds[] = {
      {ptot_plate, 7}, {ptot_splate, 11}, {ptot_hole, 13}, {ptot_fast, 0}, {ptot_metalStruct, 4}};
  for (const auto& [kind, keys] : kinds) {
    SCOPED_TRACE(kind);
    auto set = CreateTableObjParamByType(kind);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetType(), kind);
    EXPECT_EQ(set->GetParams().size(), keys);
    EXPECT_EQ(set->GetParam(0).index(), 0u);
    // Keys are numbered from 1 to the count, so 0 and count + 1 are the nearest keys outside on
    // either side. Reading one gives the valueless alternative, index 0; writing one is refused
    // and adds no entry.
    EXPECT_EQ(set->GetParam(static_cast<std::uint32_t>(keys + 1)).index(), 0u);
    EXPECT_FALSE(set->SetParam(static_cast<std::uint32_t>(keys + 1), 2.5));
    EXPECT_EQ(set->GetParams().size(), keys);
  }
  // A kind with no set of its own gives a null pointer, so callers must test the result before
  // use.
  EXPECT_FALSE(CreateTableObjParamByType(ptot_unknown));
  EXPECT_FALSE(CreateTableObjParamByType(static_cast<ParamTableObjectType>(6)));

  auto plate = CreateTableObjParamByType(ptot_plate);
  EXPECT_TRUE(plate->SetParam(ppt_thick, 2.5));
  // The copy owns its values: writing 4.0 into it must leave 2.5 in the original.
  auto copy = plate->CreateCopy();
  copy->SetParam(ppt_thick, 4.0);
  EXPECT_TRUE(plate->GetParam(ppt_thick) == StorageValue(2.5));
  EXPECT_TRUE(copy->GetParam(ppt_thick) == StorageValue(4.0));
}

// A filled value the object's own field would not take is refused, named;
// a value it takes, or a key never filled, is not.
TEST(ParamTableSets, ValuesOutOfTheFieldsRangesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    ParamTableObjectType kind;
    std::uint32_t key;
    StorageValue value;
    const wchar_t* named;  // nullptr: taken
  };
  // The refused values cover not-a-number, too large, zero and negative. 1.35e306 is finite, so a
  // test for NaN alone would not stop it. A distance may be negative, as -40 shows. Where the
  // expected text has no number, only the field's name is checked.
  const Case cases[] = {
      {ptot_hole, ht_diameter, 22.0, nullptr},
      {ptot_hole, ht_diameter, nan, L"the hole diameter nan"},
      {ptot_hole, ht_diameter, 1.35e306, L"the hole diameter"},
      {ptot_hole, ht_diameter, -22.0, L"the hole diameter -22"},
      {ptot_hole, ht_gridN1, std::int32_t(3), nullptr},
      {ptot_hole, ht_gridN1, std::int32_t(2147483647), L"the count of holes along the first direction"},
      {ptot_hole, ht_gridN2, std::int32_t(0), L"the count of holes along the second direction 0"},
      {ptot_hole, ht_gridStep1, nan, L"the first step nan"},
      {ptot_hole, ht_gridStep2, 0.0, L"the second step 0"},
      {ptot_hole, ht_distance1, -40.0, nullptr},
      {ptot_plate, ppt_thick, 16.0, nullptr},
      {ptot_plate, ppt_thick, nan, L"the plate's thickness nan"},
      {ptot_plate, ppt_thick, -30.0, L"the plate's thickness -30"},
      {ptot_plate, ppt_width, 1e9, L"the plate's width"},
      {ptot_splate, sppt_thick, nan, L"the stiffening plate's thickness nan"},
      {ptot_splate, sppt_angle, 45.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " key " << c.key);
    auto set = CreateTableObjParamByType(c.kind);
    EXPECT_TRUE(set->Refusal().empty()) << "a set never filled";
    // Setting a value does not check its range: a bad one is stored, and only the refusal text
    // reports it.
    ASSERT_TRUE(set->SetParam(c.key, c.value));
    const std::wstring refusal = set->Refusal();
    // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the refusal begins with the expected text.
    if (!c.named)
      EXPECT_TRUE(refusal.empty()) << testing::PrintToString(refusal);
    else
      EXPECT_EQ(refusal.rfind(c.named, 0), 0u) << testing::PrintToString(refusal);
  }
}

class ParamTableDocument : public std_test::Fixture {};

TEST_F(ParamTableDocument, StoredInTheDocumentAndReadBack) {
  const IZelkorDocument3DPtr doc(document);
  WriteKnotParamsData(doc, RowA());
  KnotParamTable read;
  ReadKnotParamsData(doc, read);
  ExpectSameTable(RowA(), read);
  // The stored block: application version 25 and the image.
  const Bytes stored = ZelkorAppl::GetSafeBufferValueFromStorageValue(
      ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage, kParamTableItem));
  // Asserted first so that the index below stays inside the block.
  ASSERT_GE(stored.size(), 16u);
  EXPECT_EQ(stored[0], 25);
}

TEST_F(ParamTableDocument, DamagedStoredFormsChangeNothing) {
  const IZelkorDocument3DPtr doc(document);
  WriteKnotParamsData(doc, RowA());
  const Bytes good = ZelkorAppl::GetSafeBufferValueFromStorageValue(
      ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage, kParamTableItem));
  std::vector<Bytes> damaged;
  // Cuts at every third length, starting from an empty block, as each one costs a write to the
  // document and a read back.
  for (std::size_t n = 0; n < good.size(); n += 3) damaged.emplace_back(good.begin(), good.begin() + n);
  Bytes flipped = good;
  // XOR with 0xFF inverts all eight bits, so the byte is sure to change.
  flipped[good.size() - 20] ^= 0xFF;
  damaged.push_back(flipped);
  for (const Bytes& bytes : damaged) {
    // Written straight to the storage item, past the table writer, so that the reader meets the
    // damaged bytes as they are.
    ZelkorAppl::WriteObjectToStorage(zkapi::StorageValue(bytes), doc, kStdSolutionStorage, kParamTableItem);
    KnotParamTable table;
    table[L"kept"];
    ReadKnotParamsData(doc, table);
    EXPECT_TRUE(table.size() == 1 || table.size() == 2);  // a flip inside a value may still read
    EXPECT_TRUE(table.count(L"kept"));
  }
}

class ParamTableRows : public std_test::Fixture {
protected:
  void SetUp() override {
    std_test::Fixture::SetUp();
    editor = MakeEditor();
    plate = Plate();
    auto set = CreateTableObjParamByType(ptot_plate);
    editor->GetParamTable()[L"A"].emplace(ObjectNameOf(IModelObjectPtr(plate)), set);
    // Row B gets a copy; with the same pointer in both rows, an edit saved to A would show up in B
    // too.
    editor->GetParamTable()[L"B"].emplace(ObjectNameOf(IModelObjectPtr(plate)), set->CreateCopy());
  }
  std::unique_ptr<std_test::Editor> editor;
  IUserObject3DPtr plate;
};

TEST_F(ParamTableRows, CurrentRowIsACopyUntilSaved) {
  const IModelObjectPtr object(plate);
  editor->ChangeCurrentParams(L"A");
  EXPECT_EQ(editor->GetParam().m_rowName, L"A");
  editor->SetParamToCurrentRow(object, ppt_thick, 12.0);
  EXPECT_TRUE(editor->GetParamFromCurrentRow(object, ppt_thick) == StorageValue(12.0));
  // Each row holds one object, so the first entry is the plate's set. It still has the seeded
  // empty text while the working row already gives 12.
  EXPECT_TRUE(editor->GetParamTable()[L"A"].begin()->second->GetParam(ppt_thick) == StorageValue(std::wstring()));

  editor->SetParamToCurrentRow(object, ppt_width, 50.0);
  editor->SaveCurrentParams();  // the stored row takes copies of the working row's sets
  EXPECT_TRUE(editor->GetParamTable()[L"A"].begin()->second->GetParam(ppt_thick) == StorageValue(12.0));
  // Saving must copy as well as loading: if the stored row shared its sets with the working row,
  // this 60 would reach it unsaved.
  editor->SetParamToCurrentRow(object, ppt_width, 60.0);  // an edit after saving stays unsaved
  EXPECT_TRUE(editor->GetParamTable()[L"A"].begin()->second->GetParam(ppt_width) == StorageValue(50.0));
  editor->ChangeCurrentParams(L"A");  // the saved row comes back
  EXPECT_TRUE(editor->GetParamFromCurrentRow(object, ppt_width) == StorageValue(50.0));

  // An unknown name is ignored, and the working row and the current name both stay at A.
  editor->ChangeCurrentParams(L"missing");
  EXPECT_EQ(editor->GetCurrentRowName(), L"A");
  EXPECT_EQ(editor->GetParam().m_rowName, L"A");

  // Adds the row under the new name and also makes it the current one.
  editor->SaveCurrentParamsAs(L"C");
  EXPECT_EQ(editor->GetParamTableRowsNames(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
  EXPECT_EQ(editor->GetParam().m_rowName, L"C");
}

TEST_F(ParamTableRows, RemovingRows) {
  editor->ChangeCurrentParams(L"B");
  // Removing the current row moves the editor on to a row that remains, here A.
  EXPECT_TRUE(editor->RemoveCurrentRow());
  EXPECT_EQ(editor->GetCurrentRowName(), L"A");
  EXPECT_FALSE(editor->RemoveCurrentRow());  // the last row stays
  EXPECT_EQ(editor->GetParamTableRowsNames(), std::vector<std::wstring>{L"A"});
}

TEST_F(ParamTableRows, GuidsMapToKindsIgnoringCase) {
  std::wstring lower = PLATESTRUCT_GUID;
  for (auto& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  EXPECT_EQ(editor->GetParamTableObjectTypeByUid(lower), ptot_plate);
  EXPECT_EQ(editor->GetParamTableObjectTypeByUid(METALSTRUCT_GUID), ptot_metalStruct);
  EXPECT_EQ(editor->GetParamTableObjectTypeByUid(L""), ptot_unknown);
}

// A row whose keys were never filled leaves the object as it is: only the
// filled thickness is applied.
TEST_F(ParamTableRows, ApplyingSkipsKeysNeverFilled) {
  const IModelObjectPtr object(plate);
  PlateStructEditor before(Manager(), true);
  before.AddObject(object);
  // Direction, source and length are noted before the set is applied, as these are the values its
  // unfilled keys must not touch.
  const PlateThickDirection dir = before.GetThickDir();
  const AssortmentType source = before.GetAssortmentType();
  const double length = before.GetLength();
  before.StopEditing();

  auto set = CreateTableObjParamByType(ptot_plate);
  set->SetParam(ppt_thick, 14.0);
  set->ApplyParamToObject(Manager(), object);

  // A new editor reads the plate afresh, so the checks see what the object holds and not what the
  // first editor had loaded.
  PlateStructEditor after(Manager(), true);
  after.AddObject(object);
  EXPECT_DOUBLE_EQ(after.GetThickness(), 14.0);
  EXPECT_EQ(after.GetThickDir(), dir);
  EXPECT_EQ(after.GetAssortmentType(), source);
  EXPECT_DOUBLE_EQ(after.GetLength(), length);
  after.StopEditing();

  // Filled from the object and applied to a second plate, the set carries everything.
  auto filled = CreateTableObjParamByType(ptot_plate);
  filled->FillParamByObject(Manager(), object);
  EXPECT_TRUE(filled->GetParam(ppt_thick) == StorageValue(14.0));
  // Index 6 is the unsigned 32-bit alternative, the same one the stored form writes with tag 6.
  EXPECT_EQ(filled->GetParam(ppt_assortType).index(), 6u);
}

// The names of a table's objects are their numbers in the document: saved
// and opened again, the table still names the same objects.
TEST_F(ParamTableDocument, NamesSurviveSavingAndOpening) {
  const IModelObjectPtr first(Plate()), second(Plate());
  KnotParamTable table;
  table[L"A"].emplace(ObjectNameOf(first), CreateTableObjParamByType(ptot_plate));
  table[L"A"].emplace(ObjectNameOf(second), CreateTableObjParamByType(ptot_plate));
  // Only the second plate gets a thickness, so the two names cannot be swapped unnoticed.
  table[L"A"].at(ObjectNameOf(second))->SetParam(ppt_thick, 6.0);
  WriteKnotParamsData(IZelkorDocument3DPtr(document), table);

  // The process id keeps test runs going on at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("std-names-" + std::to_string(::getpid()) + ".zkd");
  ASSERT_TRUE(zkhost::SaveDocument(*document, path.string()).ok);
  zkapi::SmartPtr<zkhost::HostDocument> loaded;
  ASSERT_TRUE(zkhost::LoadDocument(path.string(), loaded).ok);
  std::filesystem::remove(path);

  const zkapi::SmartPtr<zkapi::IZelkorDocument3D> reopened(loaded);
  KnotParamTable read;
  ReadKnotParamsData(reopened, read);
  ExpectSameTable(table, read);
  // Equal tables alone would not show that the names still mean anything, so each one is also
  // looked up among the objects of the reopened document.
  std::vector<MbName> names;
  for (const auto& object : reopened->GetTopPart()->GetModelObjects()) names.push_back(ObjectNameOf(object));
  for (const auto& [name, set] : read[L"A"])
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
  EXPECT_TRUE(read[L"A"].at(ObjectNameOf(second))->GetParam(ppt_thick) == StorageValue(6.0));
}

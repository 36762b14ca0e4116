// The structure imports' shared vocabulary: material sides and the text form
// of the records stored on imported objects.
#include <gtest/gtest.h>

#include <gemkern/MbArc.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbLineSegment.h>

#include "import/import_constants.h"

using namespace import_xml;

namespace {

SPtr<MbContour> Outline() {
  SPtr<MbContour> contour(new MbContour());
  contour->AddSegment(SPtr<MbCurve>(new MbLineSegment(MbCartPoint(0, 0), MbCartPoint(400, 0))));
  contour->AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(400, 100), 100, MbCartPoint(400, 0),
                                              MbCartPoint(400, 200), 1)));
  contour->AddSegment(SPtr<MbCurve>(new MbLineSegment(MbCartPoint(400, 200), MbCartPoint(0, 0))));
  contour->SetClosed(true);
  return contour;
}

ImportMetalStructData FullRecord() {
  ImportMetalStructData record;
  record.m_comp_id = 17;
  record.m_comp_type = L"Faceplate";
  record.m_file_name = L"/верфь/секция 3.xml";
  record.m_obj_id = L"P-12";
  record.m_sizes = L"FlatBar 120x10";
  record.m_name = L"a\"b<c>&d";
  record.m_profileMark = L"FB120";
  record.m_place = MbPlacement3D(MbCartPoint3D(1.5, -2, 3e5), MbVector3D(0, 1, 1), MbVector3D(1, 0, 0));
  record.m_length = 2345.125;
  record.m_extrudedDir = MbVector3D(0, 0.6, 0.8);
  record.m_sectionContours = {Outline(), nullptr, Outline()};
  record.m_pluginType = ImportPluginType::faceplate;
  record.m_materialSide = MaterialSideEnum::Starboard;
  record.m_facetSurface = L"<FacetSurface>\n\t<StripRow/>\n</FacetSurface>";
  record.m_traceCurve = L"<Trace><StartPoint3d X=\"0\"/></Trace>";
  record.m_inverse = true;
  record.m_coordSys = L"0 0 0 1 0 0 0 0 1";
  record.m_offset = -12.5;
  record.m_thick = 10;
  record.m_thickDir = true;
  record.m_width = 120;
  record.m_web = L"<Web MaterialDirection=\"Positive\"/>";
  record.m_operations = {{L"P-12", {ImportPluginType::cutout, 4}},
                         {L"P-9", {ImportPluginType::hole, 1}},
                         {L"P-12", {ImportPluginType::hole, 2}}};
  return record;
}

void ExpectSameContour(const SPtr<MbContour>& a, const SPtr<MbContour>& b) {
  ASSERT_EQ(bool(a), bool(b));
  if (!a)
    return;
  EXPECT_EQ(a->IsClosed(), b->IsClosed());
  ASSERT_EQ(a->GetSegmentsCount(), b->GetSegmentsCount());
  for (double t = 0; t <= a->GetTMax(); t += 0.25)
    EXPECT_EQ(a->PointOn(t), b->PointOn(t)) << t;
}

std::wstring Saved(const ImportMetalStructData& record) {
  std::wstring text;
  record.save(text);
  return text;
}

}  // namespace

TEST(ImportVocabulary, MaterialSidesMatchOnlyTheExactTexts) {
  const std::pair<const wchar_t*, MaterialSideEnum> known[] = {
      {L"Aft", MaterialSideEnum::Aft},   {L"Forward", MaterialSideEnum::Forward},
      {L"Portside", MaterialSideEnum::Portside}, {L"Starboard", MaterialSideEnum::Starboard},
      {L"Top", MaterialSideEnum::Top},   {L"Bottom", MaterialSideEnum::Bottom},
      {L"In", MaterialSideEnum::In},     {L"Out", MaterialSideEnum::Out}};
  for (const auto& [text, side] : known) {
    const auto found = materialSideData.find(text);
    ASSERT_NE(found, materialSideData.end()) << text;
    EXPECT_EQ(found->second, side);
  }
  for (const wchar_t* text : {L"top", L"TOP", L" Top", L"Top ", L"", L"Up"})
    EXPECT_EQ(materialSideData.count(text), 0u) << text;
}

TEST(ImportVocabulary, NewRecordsStartDefined) {
  const ImportMetalStructData record;
  EXPECT_EQ(record.m_comp_id, 0);
  EXPECT_EQ(record.m_pluginType, ImportPluginType::unknown);
  EXPECT_EQ(record.m_materialSide, MaterialSideEnum::Aft);
  EXPECT_TRUE(record.m_place.IsSame(MbPlacement3D()));
  EXPECT_EQ(record.m_extrudedDir, MbVector3D(0, 0, 0));
  const ImportOperationData operation;
  EXPECT_EQ(operation.m_comp_id, 0);
  EXPECT_EQ(operation.m_pluginType, ImportPluginType::unknown);
  EXPECT_EQ(operation.m_ref, std::make_pair(std::wstring(), 0));
}

TEST(ImportVocabulary, CopiesShareTheContours) {
  const ImportMetalStructData record = FullRecord();
  const std::size_t before = record.m_sectionContours[0].use_count();
  const ImportMetalStructData copy = record;
  EXPECT_EQ(copy.m_sectionContours[0].get(), record.m_sectionContours[0].get());
  EXPECT_EQ(copy.m_sectionContours[2].get(), record.m_sectionContours[2].get());
  EXPECT_EQ(record.m_sectionContours[0].use_count(), before + 1);
}

TEST(ImportVocabulary, ObjectRecordTextGivesBackEveryField) {
  const ImportMetalStructData written = FullRecord();
  ImportMetalStructData read;
  ASSERT_TRUE(read.load(Saved(written)));
  EXPECT_EQ(read.m_comp_id, written.m_comp_id);
  EXPECT_EQ(read.m_comp_type, written.m_comp_type);
  EXPECT_EQ(read.m_file_name, written.m_file_name);
  EXPECT_EQ(read.m_obj_id, written.m_obj_id);
  EXPECT_EQ(read.m_sizes, written.m_sizes);
  EXPECT_EQ(read.m_name, written.m_name);
  EXPECT_EQ(read.m_profileMark, written.m_profileMark);
  EXPECT_TRUE(read.m_place.IsSame(written.m_place, 1e-12));
  EXPECT_EQ(read.m_length, written.m_length);
  EXPECT_EQ(read.m_extrudedDir, written.m_extrudedDir);
  ASSERT_EQ(read.m_sectionContours.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    ExpectSameContour(read.m_sectionContours[i], written.m_sectionContours[i]);
  EXPECT_EQ(read.m_pluginType, written.m_pluginType);
  EXPECT_EQ(read.m_materialSide, written.m_materialSide);
  EXPECT_EQ(read.m_facetSurface, written.m_facetSurface);
  EXPECT_EQ(read.m_traceCurve, written.m_traceCurve);
  EXPECT_EQ(read.m_inverse, written.m_inverse);
  EXPECT_EQ(read.m_coordSys, written.m_coordSys);
  EXPECT_EQ(read.m_offset, written.m_offset);
  EXPECT_EQ(read.m_thick, written.m_thick);
  EXPECT_EQ(read.m_thickDir, written.m_thickDir);
  EXPECT_EQ(read.m_width, written.m_width);
  EXPECT_EQ(read.m_web, written.m_web);
  EXPECT_EQ(read.m_operations, written.m_operations);  // equal keys in their order
}

TEST(ImportVocabulary, OperationRecordTextGivesBackEveryField) {
  ImportOperationData written;
  written.m_comp_id = -4;
  written.m_comp_type = L"Hole";
  written.m_file_name = L"hull.xml";
  written.m_obj_id = L"P-1";
  written.m_sizes = L"D22";
  written.m_sectionContours = {Outline()};
  written.m_pluginType = ImportPluginType::hole;
  written.m_ref = {L"P-1", 9};
  std::wstring text;
  written.save(text);
  ImportOperationData read;
  ASSERT_TRUE(read.load(text));
  EXPECT_EQ(read.m_comp_id, written.m_comp_id);
  EXPECT_EQ(read.m_comp_type, written.m_comp_type);
  EXPECT_EQ(read.m_file_name, written.m_file_name);
  EXPECT_EQ(read.m_obj_id, written.m_obj_id);
  EXPECT_EQ(read.m_sizes, written.m_sizes);
  ASSERT_EQ(read.m_sectionContours.size(), 1u);
  ExpectSameContour(read.m_sectionContours[0], written.m_sectionContours[0]);
  EXPECT_EQ(read.m_pluginType, written.m_pluginType);
  EXPECT_EQ(read.m_ref, written.m_ref);
}

TEST(ImportVocabulary, DamagedTextsAreRefusedAndLeaveTheRecord) {
  const std::wstring good = Saved(FullRecord());
  auto replaced = [&](const std::wstring& from, const std::wstring& to) {
    std::wstring text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::wstring::npos) << from;
    return text.replace(at, from.size(), to);
  };
  auto geometryEnd = [&](const std::wstring& extra) {
    std::wstring text = good;
    return text.insert(text.find(L'"', text.find(L"geometry=\"") + 10), extra);
  };
  const std::wstring damaged[] = {
      L"",
      L"not xml",
      good.substr(0, good.size() / 2),                         // truncated
      replaced(L"ImportMetalStructData", L"ImportOperationData"),  // another record
      replaced(L"comp_id=\"17\"", L"comp_id=\"17x\""),
      replaced(L"comp_id=\"17\"", L"comp_id=\"99999999999\""),
      replaced(L"pluginType=\"7\"", L"pluginType=\"8\""),
      replaced(L"materialSide=\"3\"", L"materialSide=\"-1\""),
      replaced(L"length=\"2345.125\"", L"length=\"long\""),
      replaced(L"geometry=\"", L"geometry=\"zz"),
      replaced(L"geometry=\"", L"geometry=\"00"),
      geometryEnd(L"00"),  // bytes after the geometry
  };
  for (const std::wstring& text : damaged) {
    ImportMetalStructData record;
    record.m_name = L"kept";
    EXPECT_FALSE(record.load(text)) << text;
    EXPECT_EQ(record.m_name, L"kept");
    EXPECT_TRUE(record.m_sectionContours.empty());
  }
}

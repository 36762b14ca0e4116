// The import record of imported objects and its XML text.
#include <gtest/gtest.h>

#include <gemkern/MbContour.h>

#include "IFC/MetalStructIFCData.h"
#include "core/ed_Ferrolan.h"

namespace {

// The texts mix Cyrillic with quotes, angle brackets and an ampersand, so a round trip fails if
// either encoding or escaping loses a character.
MetalStructIFCData SampleRecord() {
  MetalStructIFCData record;
  record.m_ifc_id = 12;
  record.m_name = L"Балка \"B-1\" <верх> & низ";
  record.m_ifc_guid = L"2O2Fr$t4X7Zf8NOew3FLOH";
  record.m_ifc_file_name = L"/проекты/цех 1.ifc";
  record.m_profileMark = L"I20Б1";
  record.m_profileType = ImportProfileType::ishape;
  record.m_length = 6000;
  record.m_materialData = {L"С245", 7850, 0x00FF8040};
  return record;
}

// The text starts out filled, so save must replace what is there; appended output would break the
// exact comparisons below.
std::wstring SaveText(const MetalStructIFCData& record) {
  std::wstring text = L"previous content";
  record.save(text);
  return text;
}

}  // namespace

TEST(MetalStructIFCData, SavedTextHasTheFixedLayout) {
  MetalStructIFCData record;
  record.m_ifc_id = -3;
  record.m_name = L"a\"b<c>&d";
  record.m_ifc_guid = L"g";
  record.m_ifc_file_name = L"f.ifc";
  record.m_profileMark = L"L50x5";
  record.m_profileType = ImportProfileType::lshape;
  // 0.1 has no exact binary form. It is written with 17 significant digits, enough to read back
  // the same double, while whole numbers such as 7850 stay short.
  record.m_length = 0.1;
  // The largest 32-bit value must come out as an unsigned number and not as -1.
  record.m_materialData = {L"steel", 7850, 4294967295u};
  EXPECT_EQ(SaveText(record),
            L"<MetalStructIFCData ifc_id=\"-3\" name=\"a&quot;b&lt;c>&amp;d\" ifc_guid=\"g\" "
            L"ifc_file_name=\"f.ifc\" profileMark=\"L50x5\" profileType=\"3\" length=\"0.10000000000000001\">\n"
            L"\t<materialParams name=\"steel\" density=\"7850\" color=\"4294967295\" />\n"
            L"</MetalStructIFCData>\n");
}

// Empty and zero members are written too and not left out.
TEST(MetalStructIFCData, DefaultRecordWritesEveryAttribute) {
  EXPECT_EQ(SaveText(MetalStructIFCData()),
            L"<MetalStructIFCData ifc_id=\"0\" name=\"\" ifc_guid=\"\" ifc_file_name=\"\" profileMark=\"\" "
            L"profileType=\"0\" length=\"0\">\n"
            L"\t<materialParams name=\"\" density=\"0\" color=\"0\" />\n"
            L"</MetalStructIFCData>\n");
}

TEST(MetalStructIFCData, StoredMembersReadBackAndTheOthersStay) {
  const MetalStructIFCData written = SampleRecord();
  MetalStructIFCData read;
  // These three members are not part of the text. They get values that differ from a fresh record,
  // so a load that reset them would be noticed.
  read.needInverseBeamDir = true;
  read.m_pluginType = import_xml::ImportPluginType::plate;
  read.m_desc = createDesc(ImportProfileType::rectangle);
  ASSERT_TRUE(read.load(SaveText(written)));
  EXPECT_EQ(read.m_ifc_id, 12);
  EXPECT_EQ(read.m_name, written.m_name);
  EXPECT_EQ(read.m_ifc_guid, written.m_ifc_guid);
  EXPECT_EQ(read.m_ifc_file_name, written.m_ifc_file_name);
  EXPECT_EQ(read.m_profileMark, written.m_profileMark);
  EXPECT_EQ(read.m_profileType, ImportProfileType::ishape);
  EXPECT_EQ(read.m_length, 6000);
  EXPECT_EQ(read.m_materialData.m_name, L"С245");
  EXPECT_EQ(read.m_materialData.m_density, 7850);
  EXPECT_EQ(read.m_materialData.m_color, 0x00FF8040u);
  // Members the text does not hold keep their values.
  EXPECT_TRUE(read.needInverseBeamDir);
  EXPECT_EQ(read.m_pluginType, import_xml::ImportPluginType::plate);
  EXPECT_TRUE(read.m_desc);

  // The editors take the material for the host's mass in g/cm3.
  std::wstring material;
  double density = 0;
  // The record's density of 7850 comes out as 7.85, divided by 1000.
  FerrolanShapeEditor::getImportParams(read.m_materialData, material, density);
  EXPECT_EQ(material, L"С245");
  EXPECT_DOUBLE_EQ(density, 7.85);
}

// XML parsers commonly turn raw line breaks and tabs in attribute values into spaces, so the text
// has to hold them in a form that survives this. The double space must not collapse either.
TEST(MetalStructIFCData, LineBreaksAndTabsInTextsSurviveTheText) {
  MetalStructIFCData written;
  written.m_name = L"two\nlines\tand  spaces";
  MetalStructIFCData read;
  ASSERT_TRUE(read.load(SaveText(written)));
  EXPECT_EQ(read.m_name, written.m_name);
}

TEST(MetalStructIFCData, ElementOfAnotherNameLoadsTheSame) {
  MetalStructIFCData read;
  // Neither the element's name nor the order of its attributes matters: values are looked up by
  // attribute name. Type 5 reads as the C shape.
  ASSERT_TRUE(read.load(L"<Other ifc_id=\"7\" length=\"250.5\" profileType=\"5\">"
                        L"<materialParams name=\"m\" density=\"7800\" color=\"9\"/></Other>"));
  EXPECT_EQ(read.m_ifc_id, 7);
  EXPECT_EQ(read.m_length, 250.5);
  EXPECT_EQ(read.m_profileType, ImportProfileType::cshape);
  EXPECT_EQ(read.m_materialData.m_density, 7800);
  EXPECT_EQ(read.m_materialData.m_color, 9u);
}

TEST(MetalStructIFCData, MissingMaterialAndAttributesGiveDefaults) {
  // Starting from a filled record shows that a successful load resets stored members the text
  // lacks, rather than leaving the old values.
  MetalStructIFCData read = SampleRecord();
  // "x" is no number and "nan" is not accepted as a length; both read as 0, and the load still
  // succeeds.
  ASSERT_TRUE(read.load(L"<MetalStructIFCData ifc_id=\"x\" length=\"nan\" />"));
  EXPECT_EQ(read.m_ifc_id, 0);
  EXPECT_EQ(read.m_length, 0);
  EXPECT_EQ(read.m_name, L"");
  EXPECT_EQ(read.m_profileType, ImportProfileType::unknown);
  EXPECT_EQ(read.m_materialData.m_name, L"");
  EXPECT_EQ(read.m_materialData.m_density, 0);
  EXPECT_EQ(read.m_materialData.m_color, 0u);
}

TEST(MetalStructIFCData, TextWithoutElementOrMalformedChangesNothing) {
  // In the last two texts ifc_id="99" comes before the error, so the whole text has to parse
  // before anything is stored in the record.
  const wchar_t* texts[] = {
      L"",
      L"no markup",
      L"<MetalStructIFCData ifc_id=\"99\" length=\"1\">",
      L"<MetalStructIFCData ifc_id=\"99\"><materialParams density=\"1\"></MetalStructIFCData>",
  };
  for (const wchar_t* text : texts) {
    MetalStructIFCData record = SampleRecord();
    EXPECT_FALSE(record.load(text));
    // Comparing the saved texts covers all the stored members at once.
    EXPECT_EQ(SaveText(record), SaveText(SampleRecord()));
  }
}

TEST(MetalStructIFCData, CopiesShareTheImportGeometry) {
  MetalStructIFCData source = SampleRecord();
  source.needInverseBeamDir = true;
  source.m_pluginType = import_xml::ImportPluginType::curvedMetalStruct;
  source.m_sectionPlace = std::make_shared<MbPlacement3D>();
  source.m_desc = createDesc(ImportProfileType::lshape);
  source.m_sectionContours.push_back(SPtr<MbContour>(new MbContour()));

  // Copy construction and assignment onto a default record are separate paths, and both are held
  // to the same checks below.
  const MetalStructIFCData copy(source);
  MetalStructIFCData assigned;
  assigned = source;
  for (const MetalStructIFCData* record : std::initializer_list<const MetalStructIFCData*>{&copy, &assigned}) {
    EXPECT_EQ(SaveText(*record), SaveText(source));
    EXPECT_TRUE(record->needInverseBeamDir);
    EXPECT_EQ(record->m_pluginType, import_xml::ImportPluginType::curvedMetalStruct);
    // Comparing pointers checks for the same object, not an equal one. A change made to the
    // placement through one record is therefore seen in the others.
    EXPECT_EQ(record->m_sectionPlace, source.m_sectionPlace);
    EXPECT_EQ(record->m_desc, source.m_desc);
    ASSERT_EQ(record->m_sectionContours.size(), 1u);
    EXPECT_EQ(record->m_sectionContours[0], source.m_sectionContours[0]);
  }
  // The contour lists are separate, but their entries point to one contour held by the source, the
  // copy and the assigned record.
  EXPECT_EQ(source.m_sectionContours[0].use_count(), 3u);
}

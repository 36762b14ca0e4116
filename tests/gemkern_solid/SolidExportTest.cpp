// STEP and glb files of solids.

#include <gemkern/MbContour.h>
#include <gemkern/MbRegion.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SolidExport.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SolidExport : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("gemkern_solid_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
    const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), 1000, 2000, 3000);
    const SPtr<MbSolid> drill = CylinderSolid(MbPlacement3D(MbCartPoint3D(500, 500, -1)), 100, 3002);
    const SPtr<MbSolid> holed = BooleanSolid(*plate, *drill, MbeBooleanType::Cut);
    m_items = {{plate, "Плита 1", 255, 0, 0}, {holed, "Beam", 10, 120, 250}};
    ASSERT_TRUE(m_items[1].solid);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // The names in a folder, sorted: a finished export leaves no temporary file.
  static std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::uint32_t Word(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;  // glb is little-endian, as is this machine
  }
  // The points of a glb file's meshes where they stand in its world: each
  // node's translation (metres, Y up) plus its mesh's positions.
  static std::vector<std::array<double, 3>> WorldPoints(const std::string& glb) {
    const std::uint32_t jsonLength = Word(glb, 12);
    const nlohmann::json json = nlohmann::json::parse(glb.substr(20, jsonLength));
    const std::size_t binAt = 20 + jsonLength + 8;
    std::vector<std::array<double, 3>> points;
    for (const auto& node : json["nodes"]) {
      const std::vector<double> move = node.value("translation", std::vector<double>{0, 0, 0});
      for (const auto& primitive : json["meshes"][node["mesh"].get<std::size_t>()]["primitives"]) {
        const auto& accessor = json["accessors"][primitive["attributes"]["POSITION"].get<std::size_t>()];
        const auto& view = json["bufferViews"][accessor["bufferView"].get<std::size_t>()];
        const std::size_t at = binAt + view.value("byteOffset", 0u) + accessor.value("byteOffset", 0u);
        const std::size_t stride = view.value("byteStride", 12u);
        for (std::size_t i = 0; i < accessor["count"].get<std::size_t>(); ++i) {
          float xyz[3];
          std::memcpy(xyz, glb.data() + at + i * stride, sizeof xyz);
          points.push_back({move[0] + xyz[0], move[1] + xyz[1], move[2] + xyz[2]});
        }
      }
    }
    return points;
  }
  // The box round points: its lowest and its highest corner.
  static std::array<std::array<double, 3>, 2> BoxOf(const std::vector<std::array<double, 3>>& points) {
    std::array<std::array<double, 3>, 2> box{{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}}};
    for (const auto& point : points)
      for (int k = 0; k < 3; ++k) {
        box[0][k] = std::min(box[0][k], point[k]);
        box[1][k] = std::max(box[1][k], point[k]);
      }
    return box;
  }

  fs::path m_dir;
  std::vector<MbExportItem> m_items;
};

} // namespace

TEST_F(SolidExport, StepRoundTripKeepsVolumesNamesAndColours) {
  const fs::path path = m_dir / "parts.step";
  std::string error;
  // The exchange libraries report on the console unless silenced.
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const bool written = WriteStepFile(path, m_items, &error);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(written) << error;
  const std::string text = Read(path);
  EXPECT_NE(text.find("AUTOMOTIVE_DESIGN"), std::string::npos);  // the AP214 schema
  EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"parts.step"});
  // Names outside ASCII in the format's own encoding; nothing but ASCII in
  // the file.
  EXPECT_NE(text.find("'\\X2\\041F043B043804420430\\X0\\ 1'"), std::string::npos);
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));

  std::vector<MbExportItem> back;
  ASSERT_TRUE(ReadStepFile(path, back, &error)) << error;
  ASSERT_EQ(back.size(), m_items.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(m_items[i].name);
    const double volume = m_items[i].solid->CalculateMassProperties().volume;
    EXPECT_NEAR(back[i].solid->CalculateMassProperties().volume, volume, volume * 1e-9);
    EXPECT_EQ(back[i].name, m_items[i].name);
    EXPECT_NEAR(back[i].red, m_items[i].red, 1);
    EXPECT_NEAR(back[i].green, m_items[i].green, 1);
    EXPECT_NEAR(back[i].blue, m_items[i].blue, 1);
  }
}

// A control character in a name is no character of a STEP text: each is
// written as a blank, and the name reads back so.
TEST_F(SolidExport, StepWritesControlCharactersOfNamesAsBlanks) {
  const fs::path path = m_dir / "controls.step";
  m_items[1].name = "Beam\x0B" "1\n2\t3\x7F" "4";
  std::string error;
  ASSERT_TRUE(WriteStepFile(path, m_items, &error)) << error;
  const std::string text = Read(path);
  EXPECT_NE(text.find("'Beam 1 2 3 4'"), std::string::npos);
  EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F;
  }));
  std::vector<MbExportItem> back;
  ASSERT_TRUE(ReadStepFile(path, back, &error)) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].name, "Beam 1 2 3 4");
}

// A model larger than the part the writer transfers at a time is written in
// pieces joined into one file: every item comes back with its solid, name
// and colour, also names holding the characters the joining must pass over
// (a quote, an entity number's #) and names outside ASCII in a later piece.
TEST_F(SolidExport, StepOfManyItemsIsOneFileOfThemAll) {
  std::vector<MbExportItem> items;
  for (int i = 0; i < 300; ++i) {
    const double size = 10.0 + i;
    const std::string name = i % 3 == 0 ? "Rib #" + std::to_string(i) + " 'A'" : i % 3 == 1 ? "Ребро " + std::to_string(i) : "Beam";
    items.push_back({BoxSolid(MbPlacement3D(MbCartPoint3D(100.0 * i, 0, 0)), size, 20, 30), name,
                     static_cast<std::uint8_t>(i % 256), 7, 200});
  }
  const fs::path path = m_dir / "model.step";
  std::string error;
  ASSERT_TRUE(WriteStepFile(path, items, &error)) << error;
  EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"model.step"});
  std::vector<MbExportItem> back;
  ASSERT_TRUE(ReadStepFile(path, back, &error)) << error;
  ASSERT_EQ(back.size(), items.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(back[i].solid->CalculateMassProperties().volume, (10.0 + i) * 600.0, 1e-6);
    EXPECT_EQ(back[i].name, items[i].name);
    EXPECT_NEAR(back[i].red, items[i].red, 1);
    EXPECT_NEAR(back[i].blue, items[i].blue, 1);
  }
}

// Equal prisms (one shape placed twice in the kernel) are written as two
// solids of their own, each where it stands, to STEP and to glb.
TEST_F(SolidExport, EqualPrismsAreSolidsOfTheirOwn) {
  MbContour square;
  square.InitByPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
  const MbRegion region(square);
  std::vector<MbExportItem> items;
  for (const double x : {0.0, 500.0, -800.0})
    items.push_back({ExtrudeSolid(MbPlacement3D(MbCartPoint3D(x, 0, 0)), region, {0, 0, 30}), "Plate", 1, 2, 3});
  ASSERT_TRUE(std::all_of(items.begin(), items.end(), [](const MbExportItem& item) { return item.solid; }));
  const fs::path path = m_dir / "equal.step";
  std::string error;
  ASSERT_TRUE(WriteStepFile(path, items, &error)) << error;
  const std::string text = Read(path);
  std::size_t solids = 0;
  for (std::size_t at = text.find("MANIFOLD_SOLID_BREP"); at != std::string::npos;
       at = text.find("MANIFOLD_SOLID_BREP", at + 1))
    ++solids;
  EXPECT_EQ(solids, items.size());
  EXPECT_EQ(text.find("MAPPED_ITEM"), std::string::npos);
  std::vector<MbExportItem> back;
  ASSERT_TRUE(ReadStepFile(path, back, &error)) << error;
  ASSERT_EQ(back.size(), items.size());
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(i);
    const MbCube box = back[i].solid->GetBoundingBox();
    EXPECT_NEAR(box.pmin.x, items[i].solid->GetBoundingBox().pmin.x, 1e-6);
    EXPECT_NEAR(back[i].solid->CalculateMassProperties().volume, 300000.0, 1e-6);
  }
  ASSERT_TRUE(WriteGlbFile(m_dir / "equal.glb", items, MbStepData(ist_SpaceStep, 1.0), &error)) << error;
  const std::string glb = Read(m_dir / "equal.glb");
  const nlohmann::json json = nlohmann::json::parse(glb.substr(20, Word(glb, 12)));
  EXPECT_EQ(json["meshes"].size(), items.size());
}

TEST_F(SolidExport, StepHeaderNamesTheFileAndTheSystem) {
  const fs::path path = m_dir / "Рама 1.step";
  std::string error;
  ASSERT_TRUE(WriteStepFile(path, m_items, &error, "Host 2")) << error;
  const std::string text = Read(path);
  const auto header = text.find("FILE_NAME(");
  ASSERT_NE(header, std::string::npos);
  const std::string fileName = text.substr(header, text.find(");", header) - header);
  EXPECT_EQ(fileName.rfind("FILE_NAME('\\X2\\04200430043C0430\\X0\\ 1.step',", 0), 0u) << fileName;
  EXPECT_NE(fileName.find("'Host 2'"), std::string::npos) << fileName;
}

// Characters outside ASCII become \X2\ (basic plane) or \X4\ runs closed
// by \X0\; a byte that is no UTF-8 is taken as a Latin-1 character.
TEST(StepText, EncodesWhatLiesOutsideAscii) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"'Beam 1'", "'Beam 1'"},
      {"'Балка'", "'\\X2\\04110430043B043A0430\\X0\\'"},
      {"'a\u00e9b\u00e9'", "'a\\X2\\00E9\\X0\\b\\X2\\00E9\\X0\\'"},
      {"'\U0001F600'", "'\\X4\\0001F600\\X0\\'"},
      {"'\u00e9\U0001F600\u00e9'", "'\\X2\\00E9\\X0\\\\X4\\0001F600\\X0\\\\X2\\00E9\\X0\\'"},
      {"'\xff'", "'\\X2\\00FF\\X0\\'"},
      {"'\xd0'", "'\\X2\\00D0\\X0\\'"},  // a sequence cut short
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeStepText(c.in), c.out) << c.in;
}

TEST_F(SolidExport, GlbHasHeaderJsonAndBinaryChunks) {
  const fs::path path = m_dir / "parts.glb";
  std::string error;
  ASSERT_TRUE(WriteGlbFile(path, m_items, MbStepData(ist_SpaceStep, 1.0), &error)) << error;
  const std::string bytes = Read(path);
  ASSERT_GE(bytes.size(), 28u);
  EXPECT_EQ(bytes.substr(0, 4), "glTF");
  EXPECT_EQ(Word(bytes, 4), 2u);
  EXPECT_EQ(Word(bytes, 8), bytes.size());

  const std::uint32_t jsonLength = Word(bytes, 12);
  EXPECT_EQ(Word(bytes, 16), 0x4E4F534Au);  // "JSON"
  ASSERT_LE(20u + jsonLength + 8u, bytes.size());
  const nlohmann::json json = nlohmann::json::parse(bytes.substr(20, jsonLength));
  const std::size_t binAt = 20 + jsonLength;
  EXPECT_EQ(Word(bytes, binAt + 4), 0x004E4942u);  // "BIN"
  EXPECT_EQ(Word(bytes, binAt), json["buffers"][0]["byteLength"].get<std::uint32_t>());

  EXPECT_EQ(json["asset"]["version"], "2.0");
  std::vector<std::string> names;
  for (const auto& node : json["nodes"])
    names.push_back(node.value("name", ""));
  EXPECT_EQ(names, (std::vector<std::string>{"Плита 1", "Beam"}));
  EXPECT_EQ(json["materials"].size(), 2u);
  // One mesh of one primitive per solid, however many faces it has.
  ASSERT_EQ(json["meshes"].size(), 2u);
  for (const auto& mesh : json["meshes"])
    EXPECT_EQ(mesh["primitives"].size(), 1u);

  // Metres, Y up: the 1 x 2 x 3 m box spans x 0..1, y 0..3, z -2..0.
  const auto box = BoxOf(WorldPoints(bytes));
  const std::vector<double> expectedLow{0, 0, -2}, expectedHigh{1, 3, 0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(box[0][k], expectedLow[k], 1e-6);
    EXPECT_NEAR(box[1][k], expectedHigh[k], 1e-6);
  }
}

// A member far out keeps its shape in the glb: its points are written
// round the node's place, not as world coordinates in 32-bit floats (a 5 mm
// leg 9,999 m out was 4.9 or 5.9 mm, about a millimetre a float's step).
TEST_F(SolidExport, GlbKeepsFarSolidsToAThousandth) {
  for (const double out : {0.0, 1000.0, 9999000.0, -9999876.5}) {
    SCOPED_TRACE(out);
    const MbCartPoint3D corner(out, out + 0.25, -out);
    const std::vector<MbExportItem> items{{BoxSolid(MbPlacement3D(corner), 100, 5, 5), "Far", 1, 2, 3}};
    const fs::path path = m_dir / "far.glb";
    std::string error;
    ASSERT_TRUE(WriteGlbFile(path, items, MbStepData(ist_SpaceStep, 1.0), &error)) << error;
    const auto box = BoxOf(WorldPoints(Read(path)));
    // Metres, Y up: (x, y, z) mm is (x, z, -y) / 1000.
    const std::array<double, 3> low{corner.x / 1000, corner.z / 1000, -(corner.y + 5) / 1000};
    const std::array<double, 3> size{0.1, 0.005, 0.005};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(box[0][k], low[k], 1e-6) << k;
      EXPECT_NEAR(box[1][k] - box[0][k], size[k], 1e-6) << k;
    }
  }
}

TEST_F(SolidExport, FailuresWriteNothing) {
  const fs::path existing = m_dir / "old.step";
  std::ofstream(existing) << "older contents";
  std::string error;
  EXPECT_FALSE(WriteStepFile(existing, {}, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(WriteGlbFile(existing, {{SPtr<MbSolid>(), "none"}}, MbStepData(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(existing), "older contents");

  error.clear();
  EXPECT_FALSE(WriteStepFile(m_dir / "missing" / "parts.step", m_items, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(WriteGlbFile(m_dir / "missing" / "parts.glb", m_items, MbStepData(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(m_dir / "missing"));

  std::vector<MbExportItem> items;
  error.clear();
  EXPECT_FALSE(ReadStepFile(m_dir / "absent.step", items, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ReadStepFile(existing, items));
  EXPECT_TRUE(items.empty());
}

// A folder whose name is no UTF-8 text (an older code page's "é") is refused
// naming it: the kernel library would read the byte before the slash with the
// next letters as one character and write the file into the folder above.
TEST_F(SolidExport, AFolderNamedInNoUtf8IsRefusedAndNothingWrittenAnywhere) {
  const fs::path folder = m_dir / "out\xe9";
  fs::create_directories(folder);
  std::string error;
  EXPECT_FALSE(WriteStepFile(folder / "m.step", m_items, &error));
  EXPECT_NE(error.find("no UTF-8"), std::string::npos) << error;
  error.clear();
  EXPECT_FALSE(WriteGlbFile(folder / "m.glb", m_items, MbStepData(ist_SpaceStep, 0.5), &error));
  EXPECT_NE(error.find("no UTF-8"), std::string::npos) << error;
  std::vector<MbExportItem> items;
  EXPECT_FALSE(ReadStepFile(folder / "m.step", items));
  EXPECT_TRUE(FilesIn(folder).empty());
  EXPECT_EQ(FilesIn(m_dir), std::vector<std::string>{"out\xe9"});
}

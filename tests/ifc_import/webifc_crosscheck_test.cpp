// The IFC import checked against an independent reader (the web-ifc package,
// run by node): on every authored IFC file both find the same beams,
// columns and plates with the same extrusion depths in millimetres, and the
// objects the import builds have the centroids of the reader's meshes (a
// member built mirrored, turned or shifted in its section keeps its volume
// and often its box, not its centroid). Volumes are not compared: the
// reader's meshes of rounded sections are not exact.
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "ifc_support.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/builders.h"

using namespace ifc_test;
using import_xml::ImportPluginType;

namespace {

std::filesystem::path Helper() { return test_paths::TestData().parent_path() / "webifc" / "members.js"; }

bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

// The members the independent reader lists (GlobalId to kind, depth and,
// when it meshes the member, volume and centroid).
struct Member {
  std::string kind;
  double depth;
  std::optional<double> volume;
  std::optional<MbCartPoint3D> centroid;
};
using Members = std::map<std::string, Member>;

Members ParseMembers(const nlohmann::json& list) {
  Members members;
  for (const auto& entry : list) {
    Member& member = members[entry.at("guid").get<std::string>()];
    member = {entry.at("kind").get<std::string>(), entry.at("depth").get<double>(), std::nullopt, std::nullopt};
    if (entry.contains("volume")) {
      const auto& c = entry.at("centroid");
      member.volume = entry.at("volume").get<double>();
      member.centroid = MbCartPoint3D(c.at(0).get<double>(), c.at(1).get<double>(), c.at(2).get<double>());
    }
  }
  return members;
}

// The reader's members of each file, by the file's path: one run of node
// for them all (its start and the reader's compilation cost more than a
// file's reading).
std::map<std::filesystem::path, Members> ReadWithWebIfc(const std::vector<std::filesystem::path>& files) {
  std::string command = "node '" + Helper().string() + "'";
  for (const std::filesystem::path& file : files)
    command += " '" + file.string() + "'";
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  EXPECT_TRUE(pipe);
  std::string output, line;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe))
    output += buffer;
  const int status = pipe ? ::pclose(pipe) : -1;
  EXPECT_EQ(status, 0) << output;
  std::map<std::filesystem::path, Members> read;
  std::istringstream lines(output);
  auto file = files.begin();
  while (file != files.end() && std::getline(lines, line)) {
    if (line.rfind("MEMBERS ", 0) != 0)
      continue;
    const nlohmann::json list = nlohmann::json::parse(line.substr(8));
    if (list.is_null())
      ADD_FAILURE() << "web-ifc cannot read " << file->string() << ": " << output;
    else
      read[*file] = ParseMembers(list);
    ++file;
  }
  if (file != files.end())
    ADD_FAILURE() << "no member list from web-ifc for " << file->string() << ": " << output;
  return read;
}

// What the import built of each member: volume and centroid by GlobalId.
struct Built {
  double volume;
  MbCartPoint3D centroid;
};

class CrossCheck : public IfcFixture {
protected:
  // Imports the file into an emptied part and measures the objects made.
  std::map<std::string, Built> Build(const std::wstring& file) {
    const IPartPtr part = IZelkorDocument3DPtr(document)->GetWorkPart();
    for (const IModelObjectPtr& object : part->GetModelObjects())
      part->RemoveObject(object);
    IFCLoader& loader = Loader();
    loader.load(file);
    loader.createObjs(false);
    std::map<std::string, Built> built;
    for (const IModelObjectPtr& object : part->GetModelObjects()) {
      const IUserObject3DPtr user(object);
      const IAPIObjectPtr params = user ? user->GetParameterObject() : nullptr;
      IImportAssortmentParamPtr import;
      if (const IMetalStructObject3DParamPtr profile{params})
        import = profile->GetImportParam();
      else if (const IPlateObject3DParamPtr plate{params})
        import = plate->GetImportParam();
      MetalStructIFCData record;
      const SPtr<MbSolid> solid = zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(object));
      if (!import || !record.load(import->GetImportRecord()) || !solid)
        continue;
      const MbMassProperties mass = solid->CalculateMassProperties(1.0);
      built[Converters::ToUtf8(record.m_ifc_guid)] = {mass.volume, mass.centre};
    }
    return built;
  }
};

}  // namespace

TEST_F(CrossCheck, EveryFixtureReadsAsWebIfcReadsIt) {
  if (!HaveNode())
    GTEST_SKIP() << "node is not installed: the check against the web-ifc reader is skipped";
  ASSERT_TRUE(std::filesystem::exists(Helper().parent_path() / "node_modules" / "web-ifc"))
      << "the web-ifc package is missing: scripts/setup installs it";
  // Members web-ifc lists that the import leaves out on purpose: in the
  // placements file (and its copy with a moved mapping origin), a beam whose
  // placements loop and a plate whose section curve is made of itself; a
  // column placed alone beyond the model extent; a column of no depth; a
  // plate whose section's void encloses its outline; plates whose outlines
  // have an ellipse or a B-spline side; columns on grid crossings that
  // cannot be found (parallel axes, a bent axis).
  const std::map<std::string, std::size_t> leftOut = {{"placements.ifc", 2},
                                                      {"mapping_origin.ifc", 2},
                                                      {"one_member_far.ifc", 1},
                                                      {"flat_column.ifc", 1},
                                                      {"openings_unsound.ifc", 1},
                                                      {"composite_outlines.ifc", 2},
                                                      {"grid_placements.ifc", 2}};
  // Members the import builds otherwise on purpose: plates whose openings
  // it cannot cut soundly are left whole of them (across the edge, a blind
  // recess, overlapping or touching another, enclosing the plate). The other
  // reader's mesh of a plate whose section's void stops short of its start
  // is not closed (its volume and centroid are off); the import closes the
  // void as it closes an opening's outline, which that reader cuts as a
  // square.
  const std::set<std::string> otherShape = {"2Opppppppppppppppppppp", "P17xxxxxxxxxxxxxxxxxxx", "P20xxxxxxxxxxxxxxxxxxx",
                                            "P25xxxxxxxxxxxxxxxxxxx", "P30xxxxxxxxxxxxxxxxxxx", "P33xxxxxxxxxxxxxxxxxxx",
                                            "OpnVOID000000000000000"};
  // A file whose site lies at survey coordinates: the import reads its
  // members relative to the site (its own scenario shows where), while the
  // other reader's meshes lie out there, in single precision.
  const std::set<std::string> movedToTheSite = {"georeferenced.ifc"};
  // Members placed on grid crossings, which the other reader does not place
  // (it puts them at the origin); their places are checked by hand in the
  // import's scenario.
  const std::set<std::string> notPlacedByThem = {"grid_placements.ifc"};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test_paths::TestData() / "ifc")) {
    if (entry.path().extension() != ".ifc" || entry.path().filename() == "truncated.ifc" ||
        entry.path().filename() == "bad_coordinate.ifc" || entry.path().filename() == "no_schema.ifc")
      continue;
    files.push_back(entry.path());
  }
  const std::map<std::filesystem::path, Members> read = ReadWithWebIfc(files);
  for (const std::filesystem::path& path : files) {
    SCOPED_TRACE(path.string());
    const auto listed = read.find(path);
    if (listed == read.end())
      continue;  // named by the reading
    const Members& theirs = listed->second;
    const std::wstring file = Converters::FromUtf8(path.string());
    IFCLoader& loader = Loader();
    loader.getDataFromIFC(file);
    ASSERT_EQ(loader.GetReadSummary().error, L"");
    const auto extra = leftOut.find(path.filename().string());
    EXPECT_EQ(theirs.size(), loader.GetRecords().size() + (extra == leftOut.end() ? 0 : extra->second));
    for (const MetalStructIFCData& record : loader.GetRecords()) {
      const auto found = theirs.find(Converters::ToUtf8(record.m_ifc_guid));
      ASSERT_NE(found, theirs.end()) << Converters::ToUtf8(record.m_name);
      EXPECT_EQ(found->second.kind, record.m_pluginType == ImportPluginType::plate ? "plate" : "metalStruct");
      EXPECT_NEAR(found->second.depth, record.m_length, 1e-6) << Converters::ToUtf8(record.m_name);
    }
    for (const auto& [guid, made] : Build(file)) {
      const Member& member = theirs.at(guid);
      const std::string name = path.filename().string();
      if (!member.centroid || otherShape.count(guid) || movedToTheSite.count(name) || notPlacedByThem.count(name))
        continue;
      SCOPED_TRACE(guid);
      // Their meshes of rounded corners move a centroid by a few tenths.
      EXPECT_LT(made.centroid.DistanceToPoint(*member.centroid), 3.0)
          << "built at " << made.centroid.x << ", " << made.centroid.y << ", " << made.centroid.z;
    }
  }
  EXPECT_GE(files.size(), 6u);
}

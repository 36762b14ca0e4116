// The IFC import checked against an independent reader (the web-ifc package,
// run by node): on every authored IFC file both find the same beams,
// columns and plates with the same extrusion depths in millimetres.
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "ifc_support.h"

using namespace ifc_test;
using import_xml::ImportPluginType;

namespace {

std::filesystem::path Helper() { return test_paths::TestData().parent_path() / "webifc" / "members.js"; }

bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

// The members the independent reader lists (GlobalId to kind and depth).
struct Member {
  std::string kind;
  double depth;
};
std::map<std::string, Member> ReadWithWebIfc(const std::wstring& file) {
  const std::string command = "node '" + Helper().string() + "' '" + Converters::ToUtf8(file) + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  EXPECT_TRUE(pipe);
  std::string output, line;
  char buffer[4096];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe))
    output += buffer;
  const int status = pipe ? ::pclose(pipe) : -1;
  EXPECT_EQ(status, 0) << output;
  std::map<std::string, Member> members;
  std::istringstream lines(output);
  while (std::getline(lines, line)) {
    if (line.rfind("MEMBERS ", 0) != 0)
      continue;
    for (const auto& entry : nlohmann::json::parse(line.substr(8)))
      members[entry.at("guid").get<std::string>()] = {entry.at("kind").get<std::string>(), entry.at("depth").get<double>()};
    return members;
  }
  ADD_FAILURE() << "no member list from web-ifc: " << output;
  return members;
}

using CrossCheck = IfcFixture;

}  // namespace

TEST_F(CrossCheck, EveryFixtureReadsAsWebIfcReadsIt) {
  if (!HaveNode())
    GTEST_SKIP() << "node is not installed: the check against the web-ifc reader is skipped";
  ASSERT_TRUE(std::filesystem::exists(Helper().parent_path() / "node_modules" / "web-ifc"))
      << "the web-ifc package is missing: scripts/setup installs it";
  // Members web-ifc lists that the import leaves out on purpose: in the
  // placements file, a beam whose placements loop and a plate whose section
  // curve is made of itself.
  const std::map<std::string, std::size_t> leftOut = {{"placements.ifc", 2}};
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test_paths::TestData() / "ifc")) {
    if (entry.path().extension() != ".ifc" || entry.path().filename() == "truncated.ifc" ||
        entry.path().filename() == "bad_coordinate.ifc")
      continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    const std::wstring file = Converters::FromUtf8(entry.path().string());
    const std::map<std::string, Member> theirs = ReadWithWebIfc(file);
    IFCLoader& loader = Loader();
    loader.getDataFromIFC(file);
    ASSERT_EQ(loader.GetReadSummary().error, L"");
    const auto extra = leftOut.find(entry.path().filename().string());
    EXPECT_EQ(theirs.size(), loader.GetRecords().size() + (extra == leftOut.end() ? 0 : extra->second));
    for (const MetalStructIFCData& record : loader.GetRecords()) {
      const auto found = theirs.find(Converters::ToUtf8(record.m_ifc_guid));
      ASSERT_NE(found, theirs.end()) << Converters::ToUtf8(record.m_name);
      EXPECT_EQ(found->second.kind, record.m_pluginType == ImportPluginType::plate ? "plate" : "metalStruct");
      EXPECT_NEAR(found->second.depth, record.m_length, 1e-6) << Converters::ToUtf8(record.m_name);
    }
  }
  EXPECT_GE(files, 6u);
}

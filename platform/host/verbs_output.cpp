// Session verbs of production output: the specification of the active part
// written as a table.
#include <iomanip>
#include <sstream>

#include "mardune/SpcWizzard.h"
#include "session.h"

namespace zkhost {
namespace {

const VerbGroup group(45, "Production output");

// "export specification FILE": the part's specification objects as a table,
// CSV or PDF by the file's extension; prints the positions and the mass.
const VerbRegistrar exportSpecification(
    "export specification", "export specification FILE.csv|FILE.pdf", [](Session& s, const Words& args) {
      if (args.size() != 1) throw ScriptError("usage: export specification FILE.csv|FILE.pdf");
      const zkapi::SmartPtr<zkapi::IPart> part(s.Active3D()->GetWorkPart());
      const auto table = spc::MakeTable(spc::ReadRows(part), zkapi::SmartPtr<zkapi::IAPIObject>(part));
      std::string error;
      if (!spc::WriteTable(table, args[0], error)) throw ScriptError(error);
      std::size_t positions = 0;
      for (const auto& section : table) positions += section.positions.size();
      std::ostringstream mass;
      mass.imbue(std::locale::classic());
      mass << std::fixed << std::setprecision(2) << spc::TotalMass(table);
      s.Out() << s.Say(HostText::Specification, {std::to_string(positions), mass.str(), args[0]}) << "\n";
    });

}  // namespace
}  // namespace zkhost

#pragma once
// The GOST section tables of the special blading: equal and unequal angles,
// I-beams and channels, one SQLite file each beside the plug-in, read on
// first use and kept until the plug-in is unloaded.
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mardune/ConfigStorage.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/Singleton.h"

// One table: (typesize name, its named dimensions), in the order the database
// returned the rows. Names are not made unique.
using SpecBladingProfileParams = std::vector<std::pair<std::wstring, VariableMap>>;

// Reads the table of a database file into target (rows are appended). The
// table is the one named after the file's stem; column 0 is ignored, column 1
// is the typesize name, columns 2... are dimensions named by names (in order)
// and, past the end of names, by the database's own column names. A NULL
// dimension cell is left out and a NULL name reads as empty; rows of fewer
// than two columns are skipped. Every other cell is one decimal number as a
// whole ("50", "5.5", "1e3"): a cell that is not ("50mm", " 50", "1,5",
// "nan", "1e400") stops the read, and fault (when given) names its row and
// column. For one of the four tables (profile), a row whose piece does not
// fit its section (a chamfer wider than the free leg, a gauge outside the
// leg, a piece no longer than its chamfers, a cut height outside the
// section) stops the read likewise. False for a missing file, a failed query
// or such a cell or row, and then target is as it was before.
bool ReadSpecBladingTable(SpecBladingProfileParams& target, const std::filesystem::path& path,
                          const std::vector<std::wstring>& names, std::wstring* fault = nullptr,
                          SpcBladingProfile profile = bp_unknown);

class SpecBladingDataLoader : public Singleton<SpecBladingDataLoader> {
public:
  // The typesize names of a table in table order; empty (and the framework's
  // assertion) for a table that is not one of the four or that stays empty.
  std::vector<std::wstring> GetTyposizesNames(SpcBladingProfile profile);
  // The dimensions of a typesize (exact, case-sensitive name). An empty name
  // selects the first row and receives its name. False (map untouched) when
  // no row has the name; false with the framework's assertion for a table
  // that is not one of the four or that stays empty.
  bool GetVariables(SpcBladingProfile profile, std::wstring& typosize, VariableMap& variables);

protected:
  // Tables are looked for beside the plug-in.
  SpecBladingDataLoader() = default;
  // Tables are looked for in folder (relative names resolve there).
  explicit SpecBladingDataLoader(std::wstring folder) : m_folder(std::move(folder)) {}
  ~SpecBladingDataLoader() override = default;

private:
  SpecBladingProfileParams* Table(SpcBladingProfile profile);
  // The table filled if it is empty; null for a value outside the four.
  const SpecBladingProfileParams* Loaded(SpcBladingProfile profile);
  bool ReadParams(SpcBladingProfile profile);

  std::wstring m_folder;  // empty: the plug-in's folder
  SpecBladingProfileParams bladingData8509;
  SpecBladingProfileParams bladingData8510;
  SpecBladingProfileParams bladingData8239;
  SpecBladingProfileParams bladingData8240;
  std::set<std::wstring> m_toldFaults;  // the faults of tables told to the user
};

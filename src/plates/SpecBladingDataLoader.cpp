#include "plates/SpecBladingDataLoader.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

#include "mardune/Converters.h"
#include "mardune/DataBase.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/debug.h"
#include "res/Ferrolan_res.h"
#include "zkapi/text_number.h"

namespace {

constexpr int kDamagedTableText = 14130;  // the file and the cell that is no number

struct TableSource {
  const wchar_t* file;
  std::vector<std::wstring> names;
};

const TableSource* SourceOf(SpcBladingProfile profile) {
  static const TableSource an8509{L"Sys/GOST-8509-93.db", {L"b", L"d", L"a", L"h", L"c", L"r"}};
  static const TableSource an8510{L"Sys/GOST-8510-86.db", {L"B", L"b", L"d", L"a", L"a1", L"h", L"c", L"r"}};
  static const TableSource dt8239{L"Sys/GOST-8239-89.db",
                                  {L"a", L"e", L"r", L"L1", L"h1", L"l1", L"c", L"L2", L"h2"}};
  static const TableSource ch8240{L"Sys/GOST-8240-89.db",
                                  {L"a", L"e", L"r", L"L1", L"h1", L"l1", L"c", L"L2", L"h2"}};
  switch (profile) {
    case bp_an8509: return &an8509;
    case bp_an8510: return &an8510;
    case bp_dt8239: return &dt8239;
    case bp_ch8240: return &ch8240;
    default: return nullptr;
  }
}

constexpr int kMisfitText = 19030;  // the row, the column, the value and the rule it breaks
constexpr int kChamferRule = 19031;
constexpr int kGaugeRule = 19032;
constexpr int kPieceLengthRule = 19033;
constexpr int kStraightRule = 19034;
constexpr int kCutHeightRule = 19035;

// A dimension of a blading piece that does not fit the section it is cut
// from: its name and the text of the rule it breaks.
struct Misfit {
  const wchar_t* name;
  int rule;
};

// The first dimension of a row of the table that does not fit its section,
// or none. Only dimensions the row holds are compared.
std::optional<Misfit> MisfitOf(SpcBladingProfile profile, const VariableMap& row) {
  const auto at = [&row](const wchar_t* name) {
    const auto found = row.find(name);
    return found == row.end() ? std::nullopt : std::optional<double>(found->second);
  };
  const auto outside = [](std::optional<double> value, double low, double high) {
    return value && !(*value > low && *value < high);
  };
  const double unbounded = HUGE_VAL;
  if (profile == bp_an8509 || profile == bp_an8510) {
    // The chamfers are cut from the free leg: the shorter one (b) of an
    // unequal angle laid on its long leg.
    const auto b = at(L"b"), d = at(L"d"), c = at(L"c");
    if (b && d && c && !(*c >= 0 && *c < *b - *d)) return Misfit{L"c", kChamferRule};
    if (outside(at(L"a"), 0, at(L"B").value_or(b.value_or(unbounded)))) return Misfit{L"a", kGaugeRule};
    if (outside(at(L"a1"), 0, b.value_or(unbounded))) return Misfit{L"a1", kGaugeRule};
    if (outside(at(L"h"), 2 * c.value_or(0), unbounded)) return Misfit{L"h", kPieceLengthRule};
    return std::nullopt;
  }
  if (profile != bp_dt8239 && profile != bp_ch8240) return std::nullopt;
  const double height = at(L"height").value_or(unbounded);
  if (const auto c = at(L"c"); c && !(*c >= 0)) return Misfit{L"c", kChamferRule};
  if (outside(at(L"a"), 0, at(L"width").value_or(unbounded))) return Misfit{L"a", kGaugeRule};
  if (outside(at(L"L1"), 0, unbounded)) return Misfit{L"L1", kPieceLengthRule};
  if (outside(at(L"L2"), 0, unbounded)) return Misfit{L"L2", kPieceLengthRule};
  if (outside(at(L"l1"), 0, at(L"L1").value_or(unbounded))) return Misfit{L"l1", kStraightRule};
  if (outside(at(L"h1"), 0, height)) return Misfit{L"h1", kCutHeightRule};
  if (outside(at(L"h2"), 0, height)) return Misfit{L"h2", kCutHeightRule};
  return std::nullopt;
}

struct RowTarget {
  SpecBladingProfileParams* rows;
  std::vector<std::wstring> names;  // the reader's own copy of the column names
  SpcBladingProfile profile;        // whose pieces the rows describe
  std::wstring fault;               // why the read stopped at a cell
  int row = 0;
};

// The fault of a row whose dimension does not fit its section, naming the
// column as the database has it.
std::wstring MisfitFault(const RowTarget& target, const std::wstring& rowName, const Misfit& misfit, int columns,
                         char** values, char** columnNames) {
  for (int k = 2; k < columns; ++k) {
    const auto index = static_cast<size_t>(k - 2);
    if (index >= target.names.size() || target.names[index] != misfit.name || !values[k]) continue;
    const std::wstring column = columnNames[k] ? Converters::FromUtf8(columnNames[k]) : std::wstring(misfit.name);
    return ZelkorAppl::FormatText(LoadStr(kMisfitText), {static_cast<long long>(target.row), rowName, column,
                                                          Converters::FromUtf8(values[k]), LoadStr(misfit.rule)});
  }
  return ZelkorAppl::FormatText(LoadStr(kMisfitText),
                                {static_cast<long long>(target.row), rowName, std::wstring(misfit.name), std::wstring(), LoadStr(misfit.rule)});
}

// Stops the query (non-zero) at a cell that is no number, naming the row and
// the column as the database has them.
int AddRow(void* user, int columns, char** values, char** columnNames) {
  auto* target = static_cast<RowTarget*>(user);
  if (!target || columns < 2) return 0;
  ++target->row;
  const std::wstring rowName = values[1] ? Converters::FromUtf8(values[1]) : std::wstring();
  VariableMap variables;
  for (int k = 2; k < columns; ++k) {
    if (!values[k]) continue;
    const std::wstring column = columnNames[k] ? Converters::FromUtf8(columnNames[k]) : std::to_wstring(k + 1);
    // A cell is one decimal number as a whole ("50mm", " 50", "1,5" are none).
    const std::optional<double> value = zkapi::TextNumber(values[k]);
    if (!value) {
      target->fault = L"row " + std::to_wstring(target->row) + L" \"" + rowName + L"\", column \"" + column +
                      L"\": \"" + Converters::FromUtf8(values[k]) + L"\" is not a number";
      return 1;
    }
    const auto index = static_cast<size_t>(k - 2);
    variables.emplace(index < target->names.size() ? target->names[index] : column, *value);
  }
  if (const std::optional<Misfit> misfit = MisfitOf(target->profile, variables)) {
    target->fault = MisfitFault(*target, rowName, *misfit, columns, values, columnNames);
    return 1;
  }
  target->rows->emplace_back(rowName, std::move(variables));
  return 0;
}

// The query of the table named after the file's stem, the stem quoted.
std::string QueryOf(const std::filesystem::path& path) {
  std::string query = "SELECT * FROM '";
  for (char ch : path.filename().stem().string()) {
    query += ch;
    if (ch == '\'') query += '\'';
  }
  return query + "'";
}

}  // namespace

bool ReadSpecBladingTable(SpecBladingProfileParams& target, const std::filesystem::path& path,
                          const std::vector<std::wstring>& names, std::wstring* fault, SpcBladingProfile profile) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  DataBase db(path);
  RowTarget rows{&target, names, profile, {}};
  const size_t before = target.size();
  const bool read = db.ExecuteQuery(QueryOf(path), &AddRow, &rows);
  db.Close();
  // A query that broke off must not leave half a table behind: it would never
  // be read again.
  if (!read) target.resize(before);
  if (!read && fault) *fault = rows.fault;
  return read;
}

SpecBladingProfileParams* SpecBladingDataLoader::Table(SpcBladingProfile profile) {
  switch (profile) {
    case bp_an8509: return &bladingData8509;
    case bp_an8510: return &bladingData8510;
    case bp_dt8239: return &bladingData8239;
    case bp_ch8240: return &bladingData8240;
    default: return nullptr;
  }
}

const SpecBladingProfileParams* SpecBladingDataLoader::Loaded(SpcBladingProfile profile) {
  SpecBladingProfileParams* table = Table(profile);
  if (table && table->empty()) ReadParams(profile);
  return table;
}

bool SpecBladingDataLoader::ReadParams(SpcBladingProfile profile) {
  const TableSource* source = SourceOf(profile);
  SpecBladingProfileParams* table = Table(profile);
  if (!source || !table) return false;
  const std::wstring full = m_folder.empty() ? ZelkorAppl::GetFullFileName(source->file, GetFerrolanResModule())
                                             : ZelkorAppl::JoinPath(m_folder, source->file);
  std::wstring fault;
  const bool read = ReadSpecBladingTable(*table, std::filesystem::path(Converters::ToUtf8(full)), source->names, &fault,
                                         profile);
  // The table is asked for again while it stays empty: a fault is told once.
  if (!fault.empty() && m_toldFaults.insert(std::wstring(source->file) + L": " + fault).second)
    ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(kDamagedTableText), {std::wstring(source->file), fault}));
  return read;
}

std::vector<std::wstring> SpecBladingDataLoader::GetTyposizesNames(SpcBladingProfile profile) {
  const SpecBladingProfileParams* table = Loaded(profile);
  if (!table || table->empty()) {
    MARDUNE_ASSERT_FALSE();
    return {};
  }
  std::vector<std::wstring> names;
  names.reserve(table->size());
  for (const auto& row : *table) names.push_back(row.first);
  return names;
}

bool SpecBladingDataLoader::GetVariables(SpcBladingProfile profile, std::wstring& typosize, VariableMap& variables) {
  const SpecBladingProfileParams* table = Loaded(profile);
  if (!table || table->empty()) {
    MARDUNE_ASSERT_FALSE();
    return false;
  }
  if (typosize.empty()) {
    typosize = table->front().first;
    variables = table->front().second;
    return true;
  }
  for (const auto& [name, dimensions] : *table) {
    if (name == typosize) {
      variables = dimensions;
      return true;
    }
  }
  return false;
}

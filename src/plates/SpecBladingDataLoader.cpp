#include "plates/SpecBladingDataLoader.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <system_error>

#include "mardune/Converters.h"
#include "mardune/DataBase.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/debug.h"
#include "res/Ferrolan_res.h"

namespace {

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

// A decimal number with '.' as the point whatever the process locale; text
// that does not start with a number gives 0.
double ToDouble(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  if (*text == '+') ++text;
  double value = 0;
  const auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
  (void)end;
  return ec == std::errc() ? value : 0.0;
}

struct RowTarget {
  SpecBladingProfileParams* rows;
  std::vector<std::wstring> names;  // the reader's own copy of the column names
};

int AddRow(void* user, int columns, char** values, char** columnNames) {
  auto* target = static_cast<RowTarget*>(user);
  if (!target || columns < 2) return 0;
  VariableMap variables;
  for (int k = 2; k < columns; ++k) {
    if (!values[k]) continue;
    const auto index = static_cast<size_t>(k - 2);
    std::wstring name = index < target->names.size() ? target->names[index]
                        : columnNames[k]             ? Converters::FromUtf8(columnNames[k])
                                                     : std::wstring();
    variables.emplace(std::move(name), ToDouble(values[k]));
  }
  target->rows->emplace_back(values[1] ? Converters::FromUtf8(values[1]) : std::wstring(), std::move(variables));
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
                          const std::vector<std::wstring>& names) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  DataBase db(path);
  RowTarget rows{&target, names};
  const size_t before = target.size();
  const bool read = db.ExecuteQuery(QueryOf(path), &AddRow, &rows);
  db.Close();
  // A query that broke off must not leave half a table behind: it would never
  // be read again.
  if (!read) target.resize(before);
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
  return ReadParam(*table, std::filesystem::path(Converters::ToUtf8(full)), source->names);
}

bool SpecBladingDataLoader::ReadParam(SpecBladingProfileParams& target, const std::filesystem::path& path,
                                      const std::vector<std::wstring>& names) {
  return ReadSpecBladingTable(target, path, names);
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

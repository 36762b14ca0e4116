// Build-time generator of the SQLite files staged beside the plug-in.
//
//   tablegen table <out.db> <table> <csv>
//       One table named <table>: column 0 "id" (the row's ordinal), then the
//       CSV's columns in order, every cell kept as the text the CSV holds.
//       The first CSV column is the row name; every other cell must be a
//       decimal number.
//   tablegen catalogue <out.db> <tables folder>
//       The section catalogue, from <folder>/catalogue/standards.csv,
//       <folder>/catalogue/dimensions.csv, the section tables these name and
//       the steel grades of <folder>/catalogue/materials.csv (the first one
//       is the default material).
//
// The output is written to a temporary file that replaces <out.db> only when
// everything was read and checked, so a failed run leaves no partial file.
#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------- CSV

struct Csv {
  std::string file;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> lines;  // source line of each row, for messages

  size_t Column(const std::string& name) const {
    for (size_t i = 0; i < header.size(); ++i)
      if (header[i] == name) return i;
    throw Error(file + ": no column \"" + name + "\"");
  }
  std::string Where(size_t row) const { return file + ":" + std::to_string(lines[row]); }
};

// Splits one record; quoted fields may hold commas and doubled quotes.
std::vector<std::string> SplitRecord(const std::string& line, const std::string& where) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        fields.back() += ch;
      }
    } else if (ch == '"' && fields.back().empty()) {
      quoted = true;
    } else if (ch == ',') {
      fields.emplace_back();
    } else {
      fields.back() += ch;
    }
  }
  if (quoted) throw Error(where + ": unterminated quoted field");
  return fields;
}

Csv ReadCsv(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(path.string() + ": cannot be read");
  Csv csv;
  csv.file = path.string();
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (line.empty()) continue;
    const std::string where = csv.file + ":" + std::to_string(number);
    auto fields = SplitRecord(line, where);
    if (csv.header.empty()) {
      std::set<std::string> seen;
      for (const auto& name : fields)
        if (name.empty() || !seen.insert(name).second)
          throw Error(where + ": empty or repeated column name \"" + name + "\"");
      csv.header = std::move(fields);
      continue;
    }
    if (fields.size() != csv.header.size())
      throw Error(where + ": " + std::to_string(fields.size()) + " fields, the header has " +
                  std::to_string(csv.header.size()));
    csv.rows.push_back(std::move(fields));
    csv.lines.push_back(number);
  }
  if (csv.header.empty()) throw Error(csv.file + ": no header");
  return csv;
}

// A whole cell that is a finite decimal number ("12", "6.5", "-0.25").
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty() || text.find_first_not_of("0123456789.-+eE") != std::string::npos) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

double Number(const Csv& csv, size_t row, size_t column) {
  double value = 0;
  if (!ParseNumber(csv.rows[row][column], value))
    throw Error(csv.Where(row) + ": column \"" + csv.header[column] + "\" holds \"" + csv.rows[row][column] +
                "\", not a number");
  return value;
}

// ---------------------------------------------------------------- SQLite

class Db {
public:
  explicit Db(const fs::path& path) : m_path(path) {
    fs::remove(path);
    if (sqlite3_open_v2(path.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
      throw Error(path.string() + ": cannot be created");
  }
  ~Db() { sqlite3_close(m_db); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string text = message ? message : "unknown error";
      sqlite3_free(message);
      throw Error(m_path.string() + ": " + text + " in: " + sql);
    }
  }

  // One prepared statement run once per call of Insert with bound values.
  class Statement {
  public:
    Statement(Db& db, const std::string& sql) : m_db(db) {
      if (sqlite3_prepare_v2(db.m_db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK)
        throw Error(std::string("cannot prepare: ") + sqlite3_errmsg(db.m_db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
      Check(sqlite3_bind_text(m_stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
      return *this;
    }
    Statement& Bind(int index, double value) {
      Check(sqlite3_bind_double(m_stmt, index, value));
      return *this;
    }
    Statement& Bind(int index, sqlite3_int64 value) {
      Check(sqlite3_bind_int64(m_stmt, index, value));
      return *this;
    }
    void Run(const std::string& where) {
      if (sqlite3_step(m_stmt) != SQLITE_DONE)
        throw Error(where + ": " + sqlite3_errmsg(m_db.m_db));
      sqlite3_reset(m_stmt);
      sqlite3_clear_bindings(m_stmt);
    }

  private:
    void Check(int rc) {
      if (rc != SQLITE_OK) throw Error(std::string("cannot bind: ") + sqlite3_errmsg(m_db.m_db));
    }
    Db& m_db;
    sqlite3_stmt* m_stmt = nullptr;
  };

private:
  fs::path m_path;
  sqlite3* m_db = nullptr;
};

std::string QuoteIdentifier(const std::string& name) {
  std::string quoted = "\"";
  for (char ch : name) {
    quoted += ch;
    if (ch == '"') quoted += '"';
  }
  return quoted + "\"";
}

// Writes into a temporary file beside the target and moves it into place.
template <class Fill>
void WriteDatabase(const fs::path& out, Fill fill) {
  if (out.has_parent_path()) fs::create_directories(out.parent_path());
  const fs::path temporary = fs::path(out).concat(".tmp");
  try {
    {
      Db db(temporary);
      db.Exec("BEGIN");
      fill(db);
      db.Exec("COMMIT");
    }
    fs::rename(temporary, out);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
}

// ---------------------------------------------------------------- table mode

void BuildTable(const fs::path& out, const std::string& table, const fs::path& csvPath) {
  const Csv csv = ReadCsv(csvPath);
  for (size_t r = 0; r < csv.rows.size(); ++r) {
    if (csv.rows[r][0].empty()) throw Error(csv.Where(r) + ": empty name");
    for (size_t c = 1; c < csv.header.size(); ++c) Number(csv, r, c);
  }
  WriteDatabase(out, [&](Db& db) {
    std::string create = "CREATE TABLE " + QuoteIdentifier(table) + " (id INTEGER PRIMARY KEY";
    std::string insert = "INSERT INTO " + QuoteIdentifier(table) + " VALUES (?";
    for (const auto& name : csv.header) {
      create += ", " + QuoteIdentifier(name) + " TEXT NOT NULL";
      insert += ", ?";
    }
    db.Exec(create + ")");
    Db::Statement statement(db, insert + ")");
    for (size_t r = 0; r < csv.rows.size(); ++r) {
      statement.Bind(1, static_cast<sqlite3_int64>(r + 1));
      for (size_t c = 0; c < csv.header.size(); ++c) statement.Bind(static_cast<int>(c + 2), csv.rows[r][c]);
      statement.Run(csv.Where(r));
    }
  });
}

// ---------------------------------------------------------------- catalogue mode

const std::set<std::string> kShapes = {"i-beam",        "channel",           "equal-angle", "unequal-angle",
                                       "square-hollow", "rectangular-hollow", "round-pipe",  "sheet"};

// Replaces each "{column}" of a pattern with that column's text in the row.
std::string Expand(const std::string& pattern, const Csv& csv, size_t row) {
  std::string result;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') {
      result += pattern[i];
      continue;
    }
    const size_t close = pattern.find('}', i);
    if (close == std::string::npos) throw Error("pattern \"" + pattern + "\" lacks a closing brace");
    result += csv.rows[row][csv.Column(pattern.substr(i + 1, close - i - 1))];
    i = close;
  }
  return result;
}

struct Dimension {
  std::string key, column, name;
};

std::map<std::string, std::vector<Dimension>> ReadDimensions(const fs::path& path) {
  const Csv csv = ReadCsv(path);
  const size_t standard = csv.Column("standard"), key = csv.Column("key"), column = csv.Column("column"),
               name = csv.Column("name");
  std::map<std::string, std::vector<Dimension>> result;
  for (const auto& row : csv.rows) result[row[standard]].push_back({row[key], row[column], row[name]});
  return result;
}

void AddStandard(Db& db, const fs::path& folder, const Csv& standards, size_t s, sqlite3_int64 ordinal,
                 const std::vector<Dimension>& dimensions, sqlite3_int64& nextSection) {
  auto field = [&](const char* name) { return standards.rows[s][standards.Column(name)]; };
  const std::string where = standards.Where(s);
  if (!kShapes.count(field("shape"))) throw Error(where + ": unknown shape \"" + field("shape") + "\"");
  if (dimensions.empty()) throw Error(where + ": no dimensions listed for \"" + field("key") + "\"");
  const double density = Number(standards, s, standards.Column("density"));
  if (density <= 0) throw Error(where + ": density must be positive");

  Db::Statement standard(db,
                         "INSERT INTO standards (ordinal, key, shape, code, document, title, quorrel_title, product, "
                         "sortament, location, density) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
  standard.Bind(1, ordinal).Bind(2, field("key")).Bind(3, field("shape")).Bind(4, field("code"));
  standard.Bind(5, field("document")).Bind(6, field("title")).Bind(7, field("quorrel_title"));
  standard.Bind(8, field("product")).Bind(9, field("sortament")).Bind(10, field("location")).Bind(11, density);
  standard.Run(where);

  Db::Statement dimension(db, "INSERT INTO dimensions (standard, ordinal, key, name) VALUES (?,?,?,?)");
  for (size_t d = 0; d < dimensions.size(); ++d) {
    dimension.Bind(1, ordinal).Bind(2, static_cast<sqlite3_int64>(d)).Bind(3, dimensions[d].key);
    dimension.Bind(4, dimensions[d].name).Run(where + ": dimension \"" + dimensions[d].key + "\"");
  }

  const Csv table = ReadCsv(folder / field("file"));
  const size_t area = table.Column(field("area")), mass = table.Column(field("mass"));
  std::vector<size_t> columns;
  for (const auto& d : dimensions) columns.push_back(table.Column(d.column));
  Db::Statement section(db,
                        "INSERT INTO sections (id, standard, designation, quorrel, area, mass) VALUES (?,?,?,?,?,?)");
  Db::Statement value(db, "INSERT INTO section_values (section, dimension, value) VALUES (?,?,?)");
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const std::string designation = Expand(field("designation"), table, r);
    if (designation.empty()) throw Error(table.Where(r) + ": empty designation");
    const double a = Number(table, r, area), m = Number(table, r, mass);
    if (a <= 0 || m <= 0) throw Error(table.Where(r) + ": area and mass must be positive");
    const sqlite3_int64 id = nextSection++;
    section.Bind(1, id).Bind(2, ordinal).Bind(3, designation).Bind(4, Expand(field("quorrel"), table, r));
    section.Bind(5, a).Bind(6, m).Run(table.Where(r) + " (\"" + designation + "\")");
    for (size_t d = 0; d < columns.size(); ++d) {
      const double v = Number(table, r, columns[d]);
      if (v <= 0) throw Error(table.Where(r) + ": dimension \"" + dimensions[d].key + "\" must be positive");
      value.Bind(1, id).Bind(2, static_cast<sqlite3_int64>(d)).Bind(3, v).Run(table.Where(r));
    }
  }
}

void AddMaterials(Db& db, const Csv& materials) {
  if (materials.rows.empty()) throw Error(materials.file + ": no materials");
  const size_t grade = materials.Column("grade"), document = materials.Column("document"),
               density = materials.Column("density");
  Db::Statement material(db, "INSERT INTO materials (ordinal, grade, document, density) VALUES (?,?,?,?)");
  for (size_t r = 0; r < materials.rows.size(); ++r) {
    const std::string& name = materials.rows[r][grade];
    if (name.empty()) throw Error(materials.Where(r) + ": empty grade");
    const double d = Number(materials, r, density);
    if (d <= 0) throw Error(materials.Where(r) + ": density must be positive");
    material.Bind(1, static_cast<sqlite3_int64>(r)).Bind(2, name).Bind(3, materials.rows[r][document]).Bind(4, d);
    material.Run(materials.Where(r) + " (\"" + name + "\")");
  }
}

void BuildCatalogue(const fs::path& out, const fs::path& folder) {
  const Csv standards = ReadCsv(folder / "catalogue" / "standards.csv");
  const auto dimensions = ReadDimensions(folder / "catalogue" / "dimensions.csv");
  const Csv materials = ReadCsv(folder / "catalogue" / "materials.csv");
  const size_t key = standards.Column("key");
  for (const auto& [standard, list] : dimensions) {
    bool known = false;
    for (const auto& row : standards.rows) known = known || row[key] == standard;
    if (!known) throw Error("dimensions.csv names the unknown standard \"" + standard + "\"");
  }
  WriteDatabase(out, [&](Db& db) {
    db.Exec("PRAGMA user_version = 2");
    db.Exec(
        "CREATE TABLE standards (ordinal INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, shape TEXT NOT NULL, "
        "code TEXT NOT NULL, document TEXT NOT NULL, title TEXT NOT NULL, quorrel_title TEXT NOT NULL, "
        "product TEXT NOT NULL, sortament TEXT NOT NULL, location TEXT NOT NULL, density REAL NOT NULL)");
    db.Exec(
        "CREATE TABLE dimensions (standard INTEGER NOT NULL REFERENCES standards(ordinal), ordinal INTEGER NOT NULL, "
        "key TEXT NOT NULL, name TEXT NOT NULL, PRIMARY KEY (standard, ordinal), UNIQUE (standard, key), "
        "UNIQUE (standard, name))");
    db.Exec(
        "CREATE TABLE sections (id INTEGER PRIMARY KEY, standard INTEGER NOT NULL REFERENCES standards(ordinal), "
        "designation TEXT NOT NULL, quorrel TEXT NOT NULL, area REAL NOT NULL, mass REAL NOT NULL, "
        "UNIQUE (standard, designation))");
    db.Exec(
        "CREATE TABLE section_values (section INTEGER NOT NULL REFERENCES sections(id), dimension INTEGER NOT NULL, "
        "value REAL NOT NULL, PRIMARY KEY (section, dimension))");
    db.Exec(
        "CREATE TABLE materials (ordinal INTEGER PRIMARY KEY, grade TEXT NOT NULL UNIQUE, document TEXT NOT NULL, "
        "density REAL NOT NULL)");
    AddMaterials(db, materials);
    sqlite3_int64 nextSection = 1;
    for (size_t s = 0; s < standards.rows.size(); ++s) {
      const auto found = dimensions.find(standards.rows[s][key]);
      AddStandard(db, folder, standards, s, static_cast<sqlite3_int64>(s + 1),
                  found == dimensions.end() ? std::vector<Dimension>{} : found->second, nextSection);
    }
  });
}

int Usage() {
  std::cerr << "usage: tablegen table <out.db> <table> <csv>\n"
               "       tablegen catalogue <out.db> <tables folder>\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 4 && args[0] == "table") {
      BuildTable(args[1], args[2], args[3]);
    } else if (args.size() == 3 && args[0] == "catalogue") {
      BuildCatalogue(args[1], args[2]);
    } else {
      return Usage();
    }
  } catch (const std::exception& e) {
    std::cerr << "tablegen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

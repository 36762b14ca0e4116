#pragma once
// Helpers of the data-table tests: the staged plug-in folder, scratch folders
// and small SQLite files written by the tests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "test_paths.h"

namespace data_tables_test {

namespace fs = std::filesystem;

// The folder of the staged plug-in (FERROLAN_PLUGIN names libFerrolan.so).
inline fs::path PluginDir() { return test_paths::PluginDir(); }

// A fresh folder removed with everything in it at the end of the test.
class ScratchDir {
public:
  ScratchDir() {
    static int made = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_path = fs::temp_directory_path() /
             ("ferrolan_data_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
              std::to_string(::getpid()) + "_" + std::to_string(++made));
    fs::remove_all(m_path);
    fs::create_directories(m_path / "Sys");
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  const fs::path& path() const { return m_path; }
  std::wstring wpath() const { return m_path.wstring(); }

private:
  fs::path m_path;
};

// Runs SQL on a database file (made when missing).
inline void RunSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text << " in: " << sql;
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Mass per metre agrees with area (cm²) at 7850 kg/m³ within the rounding of
// the standards' tables (areas to 3 significant digits, masses to 0.01).
inline bool MassAgreesWithArea(double areaCm2, double massKgPerM) {
  return std::abs(massKgPerM - areaCm2 * 0.785) <= 0.005 * massKgPerM + 0.006;
}

}  // namespace data_tables_test

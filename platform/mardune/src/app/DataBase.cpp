#include "mardune/DataBase.h"

#include <sqlite3.h>

#include "zkapi/files.h"

namespace {

constexpr std::uintmax_t kMaxDatabaseBytes = 256u << 20;

}  // namespace

DataBase::DataBase(const std::filesystem::path& path) {
  if (std::string why = zkapi::CheckOutsideFile(path.string(), kMaxDatabaseBytes); !why.empty()) {
    m_error = path.string() + ": " + why;
    return;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    m_db = db;
    return;
  }
  m_error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
}

DataBase::~DataBase() { Close(); }

void DataBase::Close() {
  sqlite3_close(m_db);
  m_db = nullptr;
}

bool DataBase::ExecuteQuery(const std::string& query, RowCallback callback, void* user) {
  if (!m_db) {
    if (m_error.empty()) m_error = "the database is not open";
    return false;
  }
  char* message = nullptr;
  const int rc = sqlite3_exec(m_db, query.c_str(), callback, user, &message);
  m_error = rc == SQLITE_OK ? std::string() : std::string(message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

#pragma once
// The framework's reader of a database file: opened by path (read only),
// queried with a UTF-8 text, one callback per result row.
#include <filesystem>
#include <string>

struct sqlite3;

class DataBase {
public:
  // Per row: the user pointer, the number of columns, the column texts (a
  // NULL cell is a null pointer) and the column names. A non-zero result
  // stops the query, which then reports failure.
  using RowCallback = int (*)(void* user, int columns, char** values, char** names);

  // Opens an existing file; nothing is created. IsOpen tells the outcome.
  explicit DataBase(const std::filesystem::path& path);
  ~DataBase();
  DataBase(const DataBase&) = delete;
  DataBase& operator=(const DataBase&) = delete;

  bool IsOpen() const { return m_db != nullptr; }
  // Runs the query; false when the file is not open, the query fails (also a
  // file that is not a database) or the callback stopped it.
  bool ExecuteQuery(const std::string& query, RowCallback callback, void* user);
  void Close();
  // The text of the last failure; empty after success.
  const std::string& LastError() const { return m_error; }

private:
  sqlite3* m_db = nullptr;
  std::string m_error;
};

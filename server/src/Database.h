#pragma once
// A small RAII layer over one SQLite connection: prepared statements with bound parameters only.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace zeko::server {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    Statement(Statement&& other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt) { other.m_stmt = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::int64_t value);
    Statement& BindNull(int index);
    // True while there is a row; false at the end. A failure (disk full, corruption) ends the
    // statement like the end of the rows and is remembered in Failed().
    bool Step();
    Result<void> Run();  // steps to the end
    void Reset();

    std::int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool IsNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    std::string Text(int column) const;
    bool Failed() const { return m_failed; }
    std::string ErrorText() const { return sqlite3_errmsg(m_db); }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

class Database {
public:
    // path ":memory:" keeps the database in memory.
    static Result<std::unique_ptr<Database>> Open(const std::string& path);
    ~Database();

    Result<void> Exec(const char* sql);
    Statement Prepare(const char* sql);
    // Held around every use of the connection: requests come from many threads.
    std::mutex& Mutex() { return m_mutex; }

private:
    explicit Database(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
    std::mutex m_mutex;
};

} // namespace zeko::server

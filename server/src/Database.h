#pragma once
// A small RAII layer over SQLite: one writer connection for scans and a pool of reader connections
// for requests, so answers from the index run side by side. Statements are prepared once per
// connection and bound with parameters only.
#include <sqlite3.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/result.h"

namespace zeko::server {

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // The statement stays prepared in its connection; leaving the scope only resets it.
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
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    bool m_failed = false;
};

class Database {
    struct Connection;

public:
    // A connection held for a while: the writer (one at a time) or a reader from the pool.
    class Lease {
    public:
        Lease(Database& db, Connection* connection, bool writer) : m_db(db), m_connection(connection), m_writer(writer) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        // The SQL text must be a string literal: prepared statements are kept per connection by its address.
        Statement Prepare(const char* sql);
        Result<void> Exec(const char* sql);

    private:
        Database& m_db;
        Connection* m_connection;
        bool m_writer;
    };

    // path ":memory:" keeps the index in a temporary file, unlinked once its connections are
    // open, so that readers can run side by side as with a real file and nothing outlives the
    // process.
    static Result<std::unique_ptr<Database>> Open(const std::string& path);
    ~Database();

    Lease Write();
    Lease Read();

private:
    struct Connection {
        sqlite3* db = nullptr;
        std::unordered_map<const char*, sqlite3_stmt*> statements;
        ~Connection();
    };

    Database() = default;
    Result<std::unique_ptr<Connection>> Connect();

    std::string m_path;
    bool m_temporary = false;
    bool m_fixedPool = false;  // readers are only those opened at the start
    std::condition_variable m_poolSignal;
    std::unique_ptr<Connection> m_writer;
    std::mutex m_writerMutex;
    std::mutex m_poolMutex;
    std::vector<std::unique_ptr<Connection>> m_idle;
};

} // namespace zeko::server

/*
 * Hands out SQLite connections as scoped leases and runs prepared statements on them. Open sets up
 * the writer connection and, for a temporary index, the whole set of readers. Read and Write then
 * return a Lease whose destructor gives the connection back. Prepare lends out statements cached
 * in that connection, so a Statement must end before its Lease, and a Lease before the Database.
 * The writer is guarded by one mutex, the idle readers by another together with a condition
 * variable.
 */
#include "Database.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <thread>

namespace zeko::server {

// Resetting ends the read a half-stepped SELECT would otherwise hold open on a connection that
// goes back to the pool.
Statement::~Statement() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::BindNull(int index) {
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) m_failed = true;
    return false;
}

Result<void> Statement::Run() {
    // Rows are thrown away. The loop ends both on completion and on failure, so m_failed has to
    // tell them apart.
    while (Step()) {
    }
    if (m_failed) return Error{ErrorText()};
    return {};
}

void Statement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_failed = false;
}

std::string Statement::Text(int column) const {
    // The text is fetched before its byte count, since the fetch may convert the value and change
    // its length. NULL comes back as an empty string; IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_stmt, column)));
}

Database::Connection::~Connection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
    sqlite3_close(db);
}

Database::Lease::~Lease() {
    if (m_writer) {
        m_db.m_writerMutex.unlock();
        return;
    }
    {
        // The lock is dropped before the signal below, so a woken reader does not run straight
        // into a held mutex.
        std::lock_guard lock(m_db.m_poolMutex);
        m_db.m_idle.emplace_back(m_connection);
    }
    m_db.m_poolSignal.notify_one();
}

Statement Database::Lease::Prepare(const char* sql) {
    // A new key starts as a null pointer, which the prepare call fills in place. Two live
    // Statements from the same literal on one lease share one sqlite3_stmt, so stepping one moves
    // the other.
    auto& cached = m_connection->statements[sql];
    if (!cached) {
        const int rc = sqlite3_prepare_v3(m_connection->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &cached, nullptr);
        assert(rc == SQLITE_OK && "invalid SQL");
        (void)rc;
    }
    return Statement(m_connection->db, cached);
}

Result<void> Database::Lease::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_connection->db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        return Error{text};
    }
    return {};
}

Result<std::unique_ptr<Database::Connection>> Database::Connect() {
    auto connection = std::make_unique<Connection>();
    // NOMUTEX turns off SQLite's own locking per connection. This holds only because a lease gives
    // its connection to one user at a time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open usually still yields a handle, which carries the error text and is closed by
    // the Connection destructor.
    if (sqlite3_open_v2(m_path.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
        return Error{"cannot open the index " + m_path + ": " + (connection->db ? sqlite3_errmsg(connection->db) : "out of memory")};
    }
    sqlite3_busy_timeout(connection->db, 5000);
    return connection;
}

Result<std::unique_ptr<Database>> Database::Open(const std::string& path) {
    std::unique_ptr<Database> database(new Database());
    database->m_path = path;
    std::string folder;
    if (path == ":memory:") {
        // A private folder, so that nothing else can take the names once they are unlinked.
        folder = (std::filesystem::temp_directory_path() / "zeko-server-index-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so folder holds the real name from here
        // on.
        if (!mkdtemp(folder.data())) return Error{"cannot make a temporary index folder"};
        database->m_path = folder + "/index.sqlite";
        database->m_temporary = true;
    }
    const auto removeTemporary = [&] {
        if (folder.empty()) return;
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    };
    auto writer = database->Connect();
    if (!writer) {
        removeTemporary();
        return Error{writer.error()};
    }
    database->m_writer = std::move(*writer);
    char* message = nullptr;
    // WAL lets readers go on while the writer writes. The mode is stored in the database file, so
    // readers need not set it.
    if (sqlite3_exec(database->m_writer->db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        removeTemporary();
        return Error{"index " + database->m_path + ": " + text};
    }
    if (database->m_temporary) {
        // Every connection is opened now and has its write-ahead log and shared memory open;
        // then the files are unlinked, so that a crash or a kill leaves nothing behind. Readers
        // wait for a free connection instead of opening one (there is no name left to open).
        // A database still empty has no write-ahead log a reader could open: write its header first.
        if (sqlite3_exec(database->m_writer->db, "CREATE TABLE IF NOT EXISTS temporary_index(unused)", nullptr, nullptr, nullptr) != SQLITE_OK) {
            removeTemporary();
            return Error{"index: cannot write the temporary index"};
        }
        // hardware_concurrency may return 0, which gives 4 readers; 64 cores give 16.
        const unsigned readers = std::clamp(std::thread::hardware_concurrency(), 4u, 16u);
        for (unsigned i = 0; i < readers; ++i) {
            auto reader = database->Connect();
            if (!reader) {
                removeTemporary();
                return Error{reader.error()};
            }
            // SQLite opens its files lazily, so a real read is needed before the names disappear.
            if (sqlite3_exec((*reader)->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
                removeTemporary();
                return Error{"index: cannot read the temporary index"};
            }
            database->m_idle.push_back(std::move(*reader));
        }
        database->m_fixedPool = true;
        removeTemporary();
    }
    return database;
}

// No lease may be alive here. Readers close first, leaving the writer as the last connection.
Database::~Database() {
    m_idle.clear();
    m_writer.reset();
}

Database::Lease Database::Write() {
    // The mutex is not recursive: a thread holding a writer lease must not ask for another, and
    // must release it itself.
    m_writerMutex.lock();
    return Lease(*this, m_writer.get(), true);
}

Database::Lease Database::Read() {
    {
        std::unique_lock lock(m_poolMutex);
        if (m_fixedPool) m_poolSignal.wait(lock, [&] { return !m_idle.empty(); });
        if (!m_idle.empty()) {
            Connection* connection = m_idle.back().release();
            m_idle.pop_back();
            return Lease(*this, connection, false);
        }
    }
    // Opened outside the pool lock, so others are not held up. The new connection joins the pool
    // when its lease ends.
    auto connection = Connect();
    // A reader that cannot be opened (out of file handles) falls back to waiting for the writer's
    // connection, so a request is answered late rather than not at all.
    if (!connection) return Write();
    return Lease(*this, connection->release(), false);
}

} // namespace zeko::server

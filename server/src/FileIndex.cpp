/*
 * Keeps one table row per scope and path, where a scope is "room/" or "group/" followed by an id.
 * Apply compares a scan with the rows and records when each path changed or vanished; vanished
 * paths keep their row with a deletion time. StampsOf reduces those times to one stamp per list,
 * and ChangedSince and DeletedSince answer which paths moved at or after a given time. Init has to
 * create the table before the others run.
 */
#include "FileIndex.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>

namespace zeko::server {

namespace {

// These strings are stored in the table and spelled out again in the queries below, so a new or
// renamed class has to be changed in both places.
const char* ClassName(FileClass cls) {
    switch (cls) {
    case FileClass::Content: return "file";
    case FileClass::Text: return "text";
    case FileClass::DesignPicture: return "design";
    case FileClass::Records: return "records";
    case FileClass::DesignRecords: return "designrecords";
    }
    return "file";
}

// One path as the scan found it. Apply fills it by position, so the order of the members matters.
struct Current {
    std::string cls;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::string hash;
};

std::int64_t Seconds(std::int64_t ns) { return ns / 1'000'000'000; }

} // namespace

Result<void> FileIndex::Init() {
    auto db = m_db.Write();
    return db.Exec(
        "CREATE TABLE IF NOT EXISTS entries("
        "  scope TEXT NOT NULL, path TEXT NOT NULL, class TEXT NOT NULL,"
        "  size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, hash TEXT NOT NULL,"
        "  changed INTEGER NOT NULL, deleted INTEGER,"
        "  PRIMARY KEY(scope, path));"
        "CREATE INDEX IF NOT EXISTS entries_changed ON entries(scope, changed);"
        "CREATE INDEX IF NOT EXISTS entries_deleted ON entries(scope, deleted);");
}

// An error returns at once with the earlier row changes already made, so the caller has to roll
// its transaction back to keep the index whole.
Result<RescanReport> FileIndex::Apply(Database::Lease& db, const Content& content, std::int64_t now) {
    const auto started = std::chrono::steady_clock::now();
    std::unordered_map<std::string, std::unordered_map<std::string, Current>> scopes;
    std::unordered_map<std::string, std::int64_t> targetBirth;  // the room.yaml's time, for fresh targets
    for (const auto& room : content.rooms) {
        auto& entries = scopes["room/" + room.id];
        std::int64_t recordsTime = 0;
        for (const auto& file : room.files) {
            entries[file.path] = {ClassName(file.cls), file.size, file.mtimeNs, file.hash};
            if (file.cls == FileClass::Records) recordsTime = Seconds(file.mtimeNs);
        }
        // A target has no file of its own and borrows the time of the room's records file, cut to
        // whole seconds, or 0 when the room has none. The loop over the files must therefore run
        // first.
        for (const auto& target : room.targets) entries["targets/" + target.id] = {"target", 0, recordsTime * 1'000'000'000, ""};
    }
    for (const auto& group : content.groups) {
        auto& entries = scopes["group/" + group.id];
        for (const auto& file : group.files) entries[file.path] = {ClassName(file.cls), file.size, file.mtimeNs, file.hash};
    }

    RescanReport report;
    // Has to be settled before the first insert. Rows that only record deletions also count, so an
    // index whose content has all vanished is not fresh.
    bool fresh = true;
    {
        Statement any = db.Prepare("SELECT 1 FROM entries LIMIT 1");
        fresh = !any.Step();
    }
    Statement select = db.Prepare("SELECT path, class, size, mtime_ns, hash, deleted FROM entries WHERE scope = ?1");
    // Serves new, changed and returning paths alike: on a conflict it overwrites the row and
    // clears the deletion time.
    Statement insert = db.Prepare(
        "INSERT INTO entries(scope, path, class, size, mtime_ns, hash, changed, deleted) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, NULL) "
        "ON CONFLICT(scope, path) DO UPDATE SET class = ?3, size = ?4, mtime_ns = ?5, hash = ?6, changed = ?7, deleted = NULL");
    // Leaves the change time alone, so a file that was merely touched does not enter the changed
    // list.
    Statement touch = db.Prepare("UPDATE entries SET size = ?3, mtime_ns = ?4 WHERE scope = ?1 AND path = ?2");
    // The row stays with its class, which DeletedSince needs to list the deletion and to tell a
    // target from a file.
    Statement remove = db.Prepare("UPDATE entries SET deleted = ?3 WHERE scope = ?1 AND path = ?2");
    Statement liveScopes = db.Prepare("SELECT DISTINCT scope FROM entries WHERE deleted IS NULL");

    // Scopes with live rows are joined to the scanned ones, so that a room or group that has gone
    // entirely still gets its rows marked as deleted.
    std::unordered_set<std::string> known;
    while (liveScopes.Step()) known.insert(liveScopes.Text(0));
    for (const auto& [scope, entries] : scopes) known.insert(scope);

    for (const auto& scope : known) {
        const auto found = scopes.find(scope);
        static const std::unordered_map<std::string, Current> kNone;
        const auto& entries = found == scopes.end() ? kNone : found->second;
        std::unordered_set<std::string> seen;
        select.Reset();
        select.Bind(1, scope);
        while (select.Step()) {
            const std::string path = select.Text(0);
            const auto current = entries.find(path);
            const bool wasDeleted = !select.IsNull(5);
            if (current == entries.end()) {
                // A path already marked keeps its first deletion time; stamping it again would
                // report the deletion anew after every scan.
                if (!wasDeleted) {
                    remove.Reset();
                    remove.Bind(1, scope).Bind(2, path).Bind(3, now);
                    if (auto r = remove.Run(); !r) return Error{"index: " + r.error()};
                    ++report.deleted;
                }
                continue;
            }
            seen.insert(path);
            const Current& c = current->second;
            // Only the hash and the class decide whether a path changed. A deleted path that
            // returns with the same hash still goes on to the insert, because clients may have
            // dropped it.
            if (!wasDeleted && select.Text(4) == c.hash && select.Text(1) == c.cls) {
                if (static_cast<std::uint64_t>(select.Int(2)) != c.size || select.Int(3) != c.mtimeNs) {
                    touch.Reset();
                    touch.Bind(1, scope).Bind(2, path).Bind(3, static_cast<std::int64_t>(c.size)).Bind(4, c.mtimeNs);
                    if (auto r = touch.Run(); !r) return Error{"index: " + r.error()};
                }
                ++report.unchanged;
                continue;
            }
            insert.Reset();
            insert.Bind(1, scope).Bind(2, path).Bind(3, c.cls).Bind(4, static_cast<std::int64_t>(c.size)).Bind(5, c.mtimeNs).Bind(6, c.hash).Bind(7, now);
            if (auto r = insert.Run(); !r) return Error{"index: " + r.error()};
            if (wasDeleted) ++report.added;
            else ++report.changed;
        }
        // Checked before the new paths are added: after a broken read, rows not yet visited would
        // be missing from seen and be stamped as changed.
        if (select.Failed()) return Error{"index: " + select.ErrorText()};
        for (const auto& [path, c] : entries) {
            if (seen.count(path)) continue;
            // In a fresh index with now = 1000, a file modified at 900 gets 900, while one dated
            // 1200 gets 1000, so no change time lies in the future.
            const std::int64_t changed = fresh ? std::min(now, Seconds(c.mtimeNs)) : now;
            insert.Reset();
            insert.Bind(1, scope).Bind(2, path).Bind(3, c.cls).Bind(4, static_cast<std::int64_t>(c.size)).Bind(5, c.mtimeNs).Bind(6, c.hash).Bind(7, changed);
            if (auto r = insert.Run(); !r) return Error{"index: " + r.error()};
            ++report.added;
        }
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

Stamps FileIndex::StampsOf(Database::Lease& db, const Content& content, std::int64_t now) {
    // Lists answer "changed at or after the stamp". A stamp equal to the newest change would send
    // the newest second's files again on every update; once that second is over, no later scan can
    // record a change in it, so the stamp moves one second past it.
    const auto newest = [&](const char* sql, const std::string& scope) {
        Statement statement = db.Prepare(sql);
        statement.Bind(1, scope);
        const std::int64_t changed = statement.Step() ? statement.Int(0) : std::int64_t{0};
        // With now = 1000, a newest change at 990 gives 991, but one at 1000 stays 1000, since
        // another change may still be recorded in that second. A scope without rows counts as 0.
        return changed < now ? changed + 1 : changed;
    };
    Stamps stamps;
    for (const auto& room : content.rooms) {
        // Wider than the changed list: a new records file or target moves this stamp, though
        // ChangedSince names only files and texts.
        stamps.roomContent[room.id] = newest("SELECT max(coalesce(max(changed), 0), coalesce(max(deleted), 0)) FROM entries "
                                             "WHERE scope = ?1 AND class IN ('file', 'text', 'target', 'records')",
                                             "room/" + room.id);
        stamps.roomDesign[room.id] = newest("SELECT max(coalesce(max(changed), 0), coalesce(max(deleted), 0)) FROM entries "
                                            "WHERE scope = ?1 AND class IN ('design', 'designrecords')",
                                            "room/" + room.id);
    }
    for (const auto& group : content.groups) {
        stamps.group[group.id] = newest("SELECT max(coalesce(max(changed), 0), coalesce(max(deleted), 0)) FROM entries WHERE scope = ?1",
                                        "group/" + group.id);
    }
    return stamps;
}

std::vector<std::string> FileIndex::ChangedSince(const std::string& room, Listing listing, std::int64_t since) {
    auto db = m_db.Read();
    Statement statement = db.Prepare(listing == Listing::RoomContent
                                           ? "SELECT path FROM entries WHERE scope = ?1 AND class IN ('file', 'text') "
                                             "AND deleted IS NULL AND changed >= ?2 ORDER BY path"
                                           : "SELECT path FROM entries WHERE scope = ?1 AND class = 'design' "
                                             "AND deleted IS NULL AND changed >= ?2 ORDER BY path");
    statement.Bind(1, "room/" + room).Bind(2, since);
    std::vector<std::string> paths;
    while (statement.Step()) paths.push_back(statement.Text(0));
    return paths;
}

// A path that has come back is not listed, because Apply cleared its deletion time.
std::vector<Deletion> FileIndex::DeletedSince(const std::string& room, Listing listing, std::int64_t since) {
    auto db = m_db.Read();
    Statement statement = db.Prepare(listing == Listing::RoomContent
                                           ? "SELECT path, class FROM entries WHERE scope = ?1 AND class IN ('file', 'text', 'target') "
                                             "AND deleted IS NOT NULL AND deleted >= ?2 ORDER BY deleted, path"
                                           : "SELECT path, class FROM entries WHERE scope = ?1 AND class = 'design' "
                                             "AND deleted IS NOT NULL AND deleted >= ?2 ORDER BY deleted, path");
    statement.Bind(1, "room/" + room).Bind(2, since);
    std::vector<Deletion> deletions;
    while (statement.Step()) deletions.push_back({statement.Text(0), statement.Text(1) == "target"});
    return deletions;
}

} // namespace zeko::server

/*
 * Keeps a flat table with one row for each room and one for each of its search items, and answers
 * text, date and notification queries from it. Init has to create the table before anything else
 * runs. Replace then rebuilds it from the content through the caller's write lease, while the
 * queries take read leases, filter by group and share Rows to turn results into records.
 */
#include "SearchIndex.h"

#include "Dates.h"
#include "TextRules.h"

namespace zeko::server {

namespace {

// The row columns, in the order Rows() reads them; every query starts with them.
#define ZEKO_SEARCH_ROW_COLUMNS "SELECT first, record_id, title, room_title, picture, room_id, account, kind, date_text FROM search_items "

} // namespace

// An existing table is left as it is, so a changed column list does not reach a database that
// already has one. published is the nullable column: null marks an item without a searchable date.
Result<void> SearchIndex::Init() {
    auto db = m_db.Write();
    return db.Exec(
        "CREATE TABLE IF NOT EXISTS search_items("
        "  seq INTEGER PRIMARY KEY, group_id TEXT NOT NULL, room_id TEXT NOT NULL, account TEXT NOT NULL,"
        "  room_title TEXT NOT NULL, kind TEXT NOT NULL, first TEXT NOT NULL, record_id TEXT NOT NULL,"
        "  title TEXT NOT NULL, picture TEXT NOT NULL, haystack TEXT NOT NULL, published INTEGER, date_text TEXT NOT NULL);"
        "CREATE INDEX IF NOT EXISTS search_items_published ON search_items(group_id, published);");
}

// Empties the table and fills it again. An error returns at once with the table empty or half
// filled, so the caller has to roll its transaction back.
Result<void> SearchIndex::Replace(Database::Lease& db, const Content& content, const std::unordered_map<std::string, std::int64_t>& roomStamps) {
    if (auto r = db.Exec("DELETE FROM search_items"); !r) return Error{"search index: " + r.error()};
    Statement insert = db.Prepare(
        "INSERT INTO search_items(group_id, room_id, account, room_title, kind, first, record_id, title, picture, haystack, published, date_text) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    const auto add = [&](const Room& room, const std::string& kind, const std::string& first, const std::string& recordId,
                         const std::string& title, const std::string& picture, const std::string& haystack,
                         const std::optional<Published>& published, bool dated, const std::string& fallbackDate) -> Result<void> {
        // The one prepared statement serves all rows, and SQLite takes new bindings only after a
        // reset.
        insert.Reset();
        insert.Bind(1, room.group).Bind(2, room.id).Bind(3, room.account).Bind(4, room.title).Bind(5, kind).Bind(6, first);
        insert.Bind(7, recordId).Bind(8, title).Bind(9, picture).Bind(10, haystack);
        // A null fails every range comparison, which keeps undated items out of date searches and
        // notifications while text search still finds them. An undated item with a published value
        // still shows that value's text.
        if (dated && published) insert.Bind(11, published->seconds);
        else insert.BindNull(11);
        insert.Bind(12, published ? published->text : fallbackDate);
        return insert.Run();
    };
    for (const Group& group : content.groups) {
        for (const std::string& roomId : group.rooms) {
            const Room& room = *content.FindRoom(roomId);
            // The date shown falls back from the room's own date to its stamp, and to time 0 when
            // it has neither.
            const std::string fallbackDate = room.published ? room.published->text : FormatDateTime(roomStamps.count(room.id) ? roomStamps.at(room.id) : 0);
            Result<void> r = add(room, "Search_Room", room.description, room.id, "", room.picture,
                                 FoldForSearch(room.title + "\n" + room.description), room.published, true, fallbackDate);
            for (const SearchItem& item : room.searchItems) {
                // Stops at the first failed insert, including that of the room's own row; the
                // check after the loop reports either.
                if (!r) break;
                r = add(room, item.kind, item.target, item.recordId, item.title, item.picture, item.haystack, item.published, item.dated,
                        fallbackDate);
            }
            if (!r) return Error{"search index: " + r.error()};
        }
    }
    return {};
}

// Reads columns by position, so the numbers here must change together with the SELECT list in
// ZEKO_SEARCH_ROW_COLUMNS.
std::vector<Record> SearchIndex::Rows(Statement& statement) {
    std::vector<Record> rows;
    while (statement.Step()) {
        rows.push_back(MakeRecord("SEARCHROW", {{"target", statement.Text(0)}, {"recordId", statement.Text(1)}, {"title", statement.Text(2)},
                                                {"roomTitle", statement.Text(3)}, {"picture", statement.Text(4)}, {"room", statement.Text(5)},
                                                {"account", statement.Text(6)}, {"kind", statement.Text(7)}, {"date", statement.Text(8)}}));
    }
    return rows;
}

std::vector<Record> SearchIndex::Text(const std::string& group, const std::string& foldedQuery) {
    auto db = m_db.Read();
    // instr compares plain text, so '%' and '_' in a query have no special meaning as they would
    // with LIKE. seq follows insertion, which puts a room before its items.
    Statement statement = db.Prepare(ZEKO_SEARCH_ROW_COLUMNS "WHERE group_id = ?1 AND instr(haystack, ?2) > 0 ORDER BY seq");
    statement.Bind(1, group).Bind(2, foldedQuery);
    return Rows(statement);
}

std::vector<Record> SearchIndex::Dated(const std::string& group, std::int64_t from, std::int64_t to) {
    auto db = m_db.Read();
    Statement statement = db.Prepare(ZEKO_SEARCH_ROW_COLUMNS "WHERE group_id = ?1 AND published >= ?2 AND published < ?3 ORDER BY published, seq");
    statement.Bind(1, group).Bind(2, from).Bind(3, to);
    return Rows(statement);
}

std::vector<Record> SearchIndex::Notifications(const std::string& group, std::int64_t since, std::int64_t now) {
    auto db = m_db.Read();
    // The upper bound holds back items dated in the future until their time comes. An item
    // published exactly at since is included.
    Statement statement = db.Prepare(ZEKO_SEARCH_ROW_COLUMNS "WHERE group_id = ?1 AND published >= ?2 AND published <= ?3 ORDER BY published DESC, seq");
    statement.Bind(1, group).Bind(2, since).Bind(3, now);
    return Rows(statement);
}

std::int64_t SearchIndex::CountNotifications(const std::string& group, std::int64_t since, std::int64_t now) {
    auto db = m_db.Read();
    // The condition has to stay the same as in Notifications, or the count and the list it
    // announces would differ.
    Statement statement = db.Prepare("SELECT count(*) FROM search_items WHERE group_id = ?1 AND published >= ?2 AND published <= ?3");
    statement.Bind(1, group).Bind(2, since).Bind(3, now);
    return statement.Step() ? statement.Int(0) : 0;
}

} // namespace zeko::server

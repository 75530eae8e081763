#pragma once
// Search, date search and notifications over the content records of a group's rooms, kept in
// the index database and queried with bound parameters only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ContentModel.h"
#include "Database.h"

namespace zeko::server {

class SearchIndex {
public:
    explicit SearchIndex(Database& db) : m_db(db) {}
    Result<void> Init();

    // Replaces every item, inside the caller's transaction on the writer. A room's stamp gives the
    // date shown for its items that have none of their own.
    Result<void> Replace(Database::Lease& writer, const Content& content, const std::unordered_map<std::string, std::int64_t>& roomStamps);

    std::vector<Record> Text(const std::string& group, const std::string& foldedQuery);
    // Published within [from, to), oldest first.
    std::vector<Record> Dated(const std::string& group, std::int64_t from, std::int64_t to);
    // Published within [since, now], newest first.
    std::vector<Record> Notifications(const std::string& group, std::int64_t since, std::int64_t now);
    std::int64_t CountNotifications(const std::string& group, std::int64_t since, std::int64_t now);

private:
    std::vector<Record> Rows(Statement& statement);
    Database& m_db;
};

} // namespace zeko::server

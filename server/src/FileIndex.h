#pragma once
// The file index: every served file, record file and target of the content with its size, hash,
// change time and deletion time. Time stamps and the changed and deleted lists come from here.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ContentModel.h"
#include "Database.h"
#include "zeko/server/ContentServer.h"

namespace zeko::server {

enum class Listing {
    RoomContent,     // files and texts of a room: the changed list
    RoomDesign,      // a room's design pictures
};

struct Deletion {
    std::string path;
    bool isTarget = false;
};

// Newest change or deletion, per room (content and design) and per group.
struct Stamps {
    std::unordered_map<std::string, std::int64_t> roomContent;
    std::unordered_map<std::string, std::int64_t> roomDesign;
    std::unordered_map<std::string, std::int64_t> group;
};

class FileIndex {
public:
    explicit FileIndex(Database& db) : m_db(db) {}
    Result<void> Init();

    // Brings the index in line with the content as scanned at now (Unix seconds), inside the
    // caller's transaction on the writer. When the index is empty the files' modification times
    // serve as their change times, so a fresh index gives the same time stamps as the last run for
    // unchanged content.
    Result<RescanReport> Apply(Database::Lease& writer, const Content& content, std::int64_t now);
    // The stamps as the writer sees them, before its transaction is committed.
    Stamps StampsOf(Database::Lease& writer, const Content& content, std::int64_t now);

    // Paths (design pictures: names) present and changed at or after since, sorted.
    std::vector<std::string> ChangedSince(const std::string& room, Listing listing, std::int64_t since);
    // Deleted at or after since, oldest first.
    std::vector<Deletion> DeletedSince(const std::string& room, Listing listing, std::int64_t since);

private:
    Database& m_db;
};

} // namespace zeko::server

#pragma once
// The file index: every served file, record file and target of the content with its size, hash,
// change time and deletion time. Time stamps and the changed and deleted lists come from here.
#include <cstdint>
#include <string>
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

class FileIndex {
public:
    explicit FileIndex(Database& db) : m_db(db) {}
    Result<void> Init();

    // Brings the index in line with the content as scanned at now (Unix seconds). When the index
    // is empty the files' modification times serve as their change times, so a fresh in-memory
    // index gives the same time stamps as the last run for unchanged content.
    Result<RescanReport> Apply(const Content& content, std::int64_t now);

    // Newest change or deletion.
    std::int64_t RoomContentStamp(const std::string& room);
    std::int64_t RoomDesignStamp(const std::string& room);
    std::int64_t GroupStamp(const std::string& group);

    // Paths (design pictures: names) present and changed at or after since, sorted.
    std::vector<std::string> ChangedSince(const std::string& room, Listing listing, std::int64_t since);
    // Deleted at or after since, oldest first.
    std::vector<Deletion> DeletedSince(const std::string& room, Listing listing, std::int64_t since);

private:
    Database& m_db;
};

} // namespace zeko::server

#pragma once
// The content folder as loaded: groups, rooms, their files and the records built from the YAML.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "RecordSchema.h"

namespace zeko::server {

// Maps keyed by text that file requests look up with pieces of the request path, without copies.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

enum class FileClass {
    Content,        // listed by the file lists, fetched as a file
    Text,           // ".dat"/".txt": sent inline by the text requests, fetched when changed
    DesignPicture,  // a room's DesignApp/ picture: listed by the design answers only
    Records,        // room.yaml, group.yaml: never served
    DesignRecords,  // design.yaml, routes-and-pins.txt: never served, count for the design stamp
};

struct ContentFile {
    std::string path;  // relative to the room or group root, as on the wire; for records the file's name
    std::filesystem::path absolute;
    FileClass cls = FileClass::Content;
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::string hash;  // SHA-256, hex
    std::string text;  // texts only: the UTF-8 content without byte-order mark
    // Small content files only (up to kKeptFileSize, within kKeptBytesBudget per load): the bytes
    // the scan hashed, served from memory.
    std::shared_ptr<const std::string> bytes;
};

inline constexpr std::uint64_t kKeptFileSize = 64 * 1024;
inline constexpr std::uint64_t kKeptBytesBudget = 128 * 1024 * 1024;

// A point in time written in the content ("published"), as Unix seconds and as sent on the wire.
struct Published {
    std::int64_t seconds = 0;
    std::string text;  // "YYYY-MM-DD HH:MM:SS"
};

struct Target {
    std::string id;
    // Fields 1 to 7 of the target control answer: first panel, video, audio, text, gallery,
    // preview picture uploaded, audio picture uploaded.
    std::array<std::string, 7> control;
    std::string title;
    std::string description;
    std::string place;
    std::optional<Published> published;
};

// One thing search can find; rows are built from it with the room's titles and ids.
struct SearchItem {
    std::string kind;      // "Search_Target", "Search_Audio", ...
    std::string target;    // target id (column 0 of content hits)
    std::string recordId;  // column 1
    std::string title;     // column 2
    std::string picture;   // column 4, relative to the group root
    std::string haystack;  // folded text that text search looks in
    std::optional<Published> published;  // the date shown in column 12
    bool dated = false;                  // found by date search and notifications (by published)
};

struct Room {
    std::string id;
    std::string account;
    std::string group;
    std::string title;
    std::string description;
    std::string picture;   // relative to the group root
    std::string category;  // empty: a room outside categories
    std::optional<Published> published;

    std::vector<std::string> design;  // DesignApp values in field order
    std::string routesAndPins;
    std::vector<Target> targets;
    std::vector<Record> contentRecords;
    std::vector<SearchItem> searchItems;

    std::vector<ContentFile> files;  // below files/, plus the record files
    TextMap<size_t> fileByPath;  // wire path → files index (served classes only)
    TextMap<size_t> designPictureByName;
};

struct TopNews {
    std::string target;
    std::string room;
    std::string picture;
    std::string text;
};

struct RoomCategory {
    std::string id;
    std::string label;
};

struct Group {
    std::string id;
    std::vector<std::string> design;  // DesignMultiApp values in field order
    std::vector<RoomCategory> categories;
    std::vector<std::string> rooms;  // room ids in list order
    std::vector<TopNews> topNews;
    std::vector<ContentFile> files;
    TextMap<size_t> fileByPath;
    // "RoomFiles/<room>/<path>": the pictures search rows point to, in list order, and where they lie.
    std::vector<std::string> roomPictures;
    TextMap<std::pair<std::string, std::string>> roomPictureSource;  // → room id, path in the room
};

struct Content {
    std::filesystem::path root;
    std::vector<Group> groups;
    std::vector<Room> rooms;
    TextMap<size_t> groupById;
    TextMap<size_t> roomById;
    std::vector<std::string> warnings;

    const Group* FindGroup(std::string_view id) const {
        auto it = groupById.find(id);
        return it == groupById.end() ? nullptr : &groups[it->second];
    }
    const Room* FindRoom(std::string_view id) const {
        auto it = roomById.find(id);
        return it == roomById.end() ? nullptr : &rooms[it->second];
    }
};

// The picture a search row shows for a target: its thumbnail, else its marker picture, as a path
// below the group root ("RoomFiles/<room>/thumbs/<id>.jpg").
std::string RoomFilePathInGroup(const std::string& roomId, const std::string& pathInRoom);
inline constexpr std::string_view kRoomFilesFolder = "RoomFiles/";

} // namespace zeko::server

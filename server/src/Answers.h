#pragma once
// The answers that depend only on the loaded content and its time stamps, built once per scan,
// and the helpers that write the dynamic lists.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ContentModel.h"
#include "FileIndex.h"

namespace zeko::server {

struct RoomAnswers {
    std::int64_t contentStamp = 0;
    std::int64_t designStamp = 0;
    std::string designPictures;  // every design picture name, '}'-ended
    std::string designJson;
    std::string targetControl;
    std::string contentControl;
    std::string texts;
    std::string fileList;
};

struct GroupAnswers {
    std::int64_t stamp = 0;
    std::string firstInit;
    std::string design;
    std::string texts;
};

// One consistent state of the content: requests take a reference to the current snapshot, and a
// rescan replaces it whole.
struct Snapshot {
    Content content;
    std::unordered_map<std::string, RoomAnswers> rooms;
    std::unordered_map<std::string, GroupAnswers> groups;
};

std::shared_ptr<const Snapshot> BuildSnapshot(Content content, const Stamps& stamps);

// A flat JSON object of string members, one per field in record order.
std::string DesignJson(std::span<const std::string_view> fields, const std::vector<std::string>& values);

// Pieces ended by '}'.
std::string PathList(const std::vector<std::string>& paths);

} // namespace zeko::server

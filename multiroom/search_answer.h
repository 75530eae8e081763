#pragma once
// The pure pieces of the group's result lists: the search answer split into its hit records, the
// date of a hit as the lists show it, and the table of hit kinds with their labels, symbols and
// taps.
#include <optional>
#include <string>
#include <string_view>

#include "common/string_table.h"

namespace zeko {

struct DesignApp;

// Hit record columns.
namespace hit {
constexpr std::size_t kTargetOrDescription = 0, kRecordId = 1, kContentTitle = 2, kRoomTitle = 3, kPicture = 4,
                      kRoomId = 5, kUserId = 6, kKind = 11, kDate = 12;
// A record needs every column up to the date.
constexpr std::size_t kFieldCount = 13;
} // namespace hit

struct SearchAnswer {
    StringTable rows;   // the hits, in the answer's order
    int refused = 0;    // records left out (too few fields, or cut off), each logged
};

// The first "|||" part of a search answer split into its '}'-ended records of '{'-separated
// fields. Empty pieces are skipped; a record with too few fields, and a last record the answer
// cut off before its '}', give no hit and are logged.
SearchAnswer ParseSearchAnswer(std::string_view body);

// "2026-03-05 18:30:00" (seconds optional, also with "T") as "05.03.2026, (18:30)"; none for text
// that is no date and time.
std::optional<std::string> FormatHitDate(std::string_view text);

enum class HitTap { None, OpenTarget, EnterRoom };

struct HitKind {
    const char* kind;          // column 11
    const char* label;         // "Bilder", "Video", ...
    // The single-room design's icon that replaces the symbol when set; null for none.
    std::string DesignApp::*designIcon;
    int symbol;                // index into the controller's kind symbols
    HitTap tap;
};

// The kind symbols, in the order the controller keeps them.
enum HitSymbol { kSymbolTarget, kSymbolCategory, kSymbolRoute, kSymbolVideo, kSymbolAudio, kSymbolText, kSymbolGallery, kSymbolOrt, kSymbolCount };
inline constexpr const char* kHitSymbolNames[kSymbolCount] = {
    "ContentSymbolTarget", "ContentSymbolCategory", "ContentSymbolRoute", "ContentSymbolVideo",
    "ContentSymbolAudio",  "ContentSymbolText",     "ContentSymbolGallery", "ContentSymbolOrt"};

// The entry of a content kind; none for "Search_Room" and for kinds the table does not know.
const HitKind* FindHitKind(std::string_view kind);

} // namespace zeko

#pragma once
// The first-init answer ("T{K{N": top news, room categories, rooms) and the choice it makes
// between single-room and multi-room operation.
#include <string_view>

#include "engine/result.h"

namespace zeko {

struct FirstInitCounts {
    int topNews = 0;         // MultiAppTopNewsCount
    int roomCategories = 0;  // MultiAppRoomsCatrgorysCount
    int rooms = 0;           // MultiAppRoomsCount
};

// The first three '{'-separated decimal integers (white space around each allowed); further
// pieces are ignored. Fewer than three, or one that is no integer, is outside the protocol.
Result<FirstInitCounts> ParseFirstInitCounts(std::string_view body);

// How the multi-room start screen is laid out before its design arrives.
enum class MultiRoomLayout {
    Unchanged,            // top news present: the scene's layout stays
    CategoriesOnly,       // no top news, no categories: top news and category slider hidden, panel at (0, 0)
    SliderAndCategories,  // no top news, categories: top news hidden, slider at (0, 0), panel at (0, -188)
};

struct FirstInitDecision {
    bool multiApp = false;
    MultiRoomLayout layout = MultiRoomLayout::Unchanged;
};

// One room and nothing else is single-room operation; anything more is multi-room.
FirstInitDecision DecideFirstInit(const FirstInitCounts& counts);

} // namespace zeko

/*
 * Turns the first-init answer into three counts, then derives from them the operating mode and the
 * start layout; neither step touches shared state.
 */
#include "sync/first_init.h"

#include <charconv>
#include <string>

#include "common/text_records.h"
#include "common/text_trim.h"

namespace zeko {

Result<FirstInitCounts> ParseFirstInitCounts(std::string_view body) {
    const StringRow pieces = SplitFields(body);
    if (pieces.size() < 3) return Error{"first-init answer has fewer than three counts: \"" + std::string(body) + "\""};
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string_view piece = Trim(pieces[i]);
        const auto end = piece.data() + piece.size();
        const auto [ptr, ec] = std::from_chars(piece.data(), end, values[i]);
        // The whole trimmed piece must be one int: "12x" stops before its end and "99999999999" is
        // out of range, so both are refused.
        if (piece.empty() || ec != std::errc() || ptr != end)
            return Error{"first-init answer holds no count at place " + std::to_string(i) + ": \"" + std::string(body) + "\""};
    }
    return FirstInitCounts{values[0], values[1], values[2]};
}

FirstInitDecision DecideFirstInit(const FirstInitCounts& c) {
    FirstInitDecision d;
    // Counts 0, 0, 1 stay single-room; 0, 2, 1 are multi-room with SliderAndCategories.
    d.multiApp = c.topNews > 0 || c.roomCategories > 0 || c.rooms > 1;
    if (!d.multiApp || c.topNews != 0) return d;
    d.layout = c.roomCategories == 0 ? MultiRoomLayout::CategoriesOnly : MultiRoomLayout::SliderAndCategories;
    return d;
}

} // namespace zeko

/*
 * Checks the percentage text for a number of files present out of a total: rounding to a whole
 * percent first, then the inputs for which there is no text.
 */
#include "common/progress_text.h"

#include <gtest/gtest.h>

namespace zeko {
namespace {

TEST(Common, ProgressTextRoundsHalfAwayFromZero) {
    const struct {
        int present, total;
        const char* text;
    } cases[] = {
        {1, 8, "13 %"}, {3, 8, "38 %"}, {5, 8, "63 %"}, {1, 3, "33 %"}, {2, 3, "67 %"}, {3, 3, "100 %"},
        {0, 5, "0 %"},  {1, 200, "1 %"}, {1, 400, "0 %"}, {199, 200, "100 %"},
    };
    // 1 of 8 is 12.5 and gives 13, where rounding half to even would give 12. 199 of 200 is 99.5,
    // so "100 %" can appear with one file still absent.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.present) + "/" + std::to_string(c.total));
        EXPECT_EQ(ProgressPercentText(c.present, c.total), std::optional<std::string>(c.text));
    }
}

TEST(Common, ProgressTextIsMissingAboveAHundredOrWithoutFiles) {
    EXPECT_EQ(ProgressPercentText(4, 3), std::nullopt);
    // A total of zero has no percentage, not even "0 %" when nothing is present.
    EXPECT_EQ(ProgressPercentText(1, 0), std::nullopt);
    EXPECT_EQ(ProgressPercentText(0, 0), std::nullopt);
}

}  // namespace
}  // namespace zeko

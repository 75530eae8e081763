/*
 * Checks the two steps that pick the kind of start: parsing the first answer into three counts,
 * and deciding from these counts between a single room and the multi-room app with its layout.
 * Both are plain functions, so each table row is a full test case.
 */
#include <gtest/gtest.h>

#include "sync/first_init.h"

namespace zeko {
namespace {

struct ParseCase {
    const char* body;
    bool ok;
    FirstInitCounts counts;
};

class SyncFirstInitParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SyncFirstInitParse, ReadsTheFirstThreeCounts) {
    const ParseCase c = GetParam();
    auto counts = ParseFirstInitCounts(c.body);
    ASSERT_EQ(counts.ok(), c.ok) << c.body;
    // A refused answer has no counts to read, so the comparison ends here.
    if (!c.ok) return;
    EXPECT_EQ(counts->topNews, c.counts.topNews);
    EXPECT_EQ(counts->roomCategories, c.counts.roomCategories);
    EXPECT_EQ(counts->rooms, c.counts.rooms);
}

// Blanks and a line feed around a number are accepted and pieces after the third are ignored. A
// missing, empty or partly numeric piece refuses the whole answer: "0{0{1x" does not count as 1.
INSTANTIATE_TEST_SUITE_P(Cases, SyncFirstInitParse,
                         ::testing::Values(ParseCase{"0{0{1", true, {0, 0, 1}},          // the server's form, no '}'
                                           ParseCase{"2{3{4}", false, {}},               // '}' makes the last no number
                                           ParseCase{" 1 {0{ 12 \n", true, {1, 0, 12}},
                                           ParseCase{"0{0{2{extra{pieces", true, {0, 0, 2}},
                                           ParseCase{"0{0", false, {}}, ParseCase{"", false, {}},
                                           ParseCase{"a{0{1", false, {}}, ParseCase{"0{{1", false, {}},
                                           ParseCase{"0{0{1x", false, {}}));

struct DecisionCase {
    FirstInitCounts counts;
    bool multiApp;
    MultiRoomLayout layout;
};

class SyncFirstInitDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SyncFirstInitDecision, OneRoomAndNothingElseIsSingleRoom) {
    const DecisionCase c = GetParam();
    const FirstInitDecision d = DecideFirstInit(c.counts);
    EXPECT_EQ(d.multiApp, c.multiApp);
    EXPECT_EQ(d.layout, c.layout);
}

using L = MultiRoomLayout;
// Zero rooms are treated like one room. A nonzero first count leaves the layout unchanged even
// with 2 categories and 5 rooms, while {0, 3, 1} selects the slider because of its 3 categories.
INSTANTIATE_TEST_SUITE_P(Cases, SyncFirstInitDecision,
                         ::testing::Values(DecisionCase{{0, 0, 1}, false, L::Unchanged},
                                           DecisionCase{{0, 0, 0}, false, L::Unchanged},
                                           DecisionCase{{0, 0, 2}, true, L::CategoriesOnly},
                                           DecisionCase{{0, 3, 1}, true, L::SliderAndCategories},
                                           DecisionCase{{1, 0, 1}, true, L::Unchanged},
                                           DecisionCase{{2, 2, 5}, true, L::Unchanged}));

} // namespace
} // namespace zeko

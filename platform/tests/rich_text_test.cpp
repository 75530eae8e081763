/*
 * Checks ParseRichText by comparing the runs it returns with a table of expected ones. Each run is
 * flattened to a short string, so a row states text and styling together and a failed comparison
 * prints something readable. A separate test reads the colour and size values, which the flattened
 * form reduces to present or absent.
 */
#include <gtest/gtest.h>

#include "platform/text/rich_text.h"

namespace zeko::platform {
namespace {

struct RunCase {
    const char* text;
    bool rich;
    // The runs as "text|flags", flags b, i, c (colour), s (size).
    std::vector<std::string> expected;
};
// GoogleTest finds this overload through the argument's namespace and prints a row by its text;
// without it a failing row would be shown as raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Flags are appended in the fixed order b, i, c, s, so "both" inside bold and italic gives
// "both|bi" however the tags are nested.
std::string Describe(const TextRun& run) {
    std::string flags;
    if (run.bold) flags += 'b';
    if (run.italic) flags += 'i';
    if (run.color) flags += 'c';
    if (run.size) flags += 's';
    return run.text + "|" + flags;
}

class RichTextRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(RichTextRuns, SplitIntoStyledRuns) {
    const RunCase& c = GetParam();
    std::vector<std::string> got;
    for (const TextRun& run : ParseRichText(c.text, c.rich)) got.push_back(Describe(run));
    EXPECT_EQ(got, c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RichTextRuns,
    ::testing::Values(
        RunCase{"", true, {}},
        RunCase{"plain", true, {"plain|"}},
        RunCase{"a <b>bold</b> c", true, {"a |", "bold|b", " c|"}},
        RunCase{"<i>it</i><b><i>both</i></b>", true, {"it|i", "both|bi"}},
        RunCase{"<b>open only", true, {"<b>open only|"}},
        RunCase{"close only</b>", true, {"close only</b>|"}},
        RunCase{"<u>unknown</u>", true, {"<u>unknown</u>|"}},
        RunCase{"<b>x</b>", false, {"<b>x</b>|"}},
        RunCase{"<color=#FF0000>red</color>!", true, {"red|c", "!|"}},
        RunCase{"<color=nonsense>x</color>", true, {"<color=nonsense>x</color>|"}},
        RunCase{"<size=60>big</size>", true, {"big|s"}},
        RunCase{"<size=-3>x</size>", true, {"<size=-3>x</size>|"}},
        RunCase{"Grüße <b>aus</b>\nKöln", true, {"Grüße |", "aus|b", "\nKöln|"}},
        RunCase{"<b><b>twice</b></b>", true, {"twice|b"}},
        RunCase{"a < b > c", true, {"a < b > c|"}}));

TEST(RichText, ColourAndSizeValuesAreKept) {
    auto runs = ParseRichText("<color=#00FF00><size=12>x</size></color>", true);
    ASSERT_EQ(runs.size(), 1u);
    // Stops the test here if either optional is empty, since the lines below dereference both.
    ASSERT_TRUE(runs[0].color && runs[0].size);
    EXPECT_FLOAT_EQ(runs[0].color->g, 1);
    EXPECT_FLOAT_EQ(runs[0].color->r, 0);
    EXPECT_FLOAT_EQ(*runs[0].size, 12);
}

} // namespace
} // namespace zeko::platform

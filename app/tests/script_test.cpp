/*
 * Feeds script text to ParseScript, which returns either the list of steps or an error. One test
 * checks the fields of each parsed step, the other the message and line number for malformed
 * input.
 */
#include <gtest/gtest.h>

#include "app/script.h"

namespace zeko::app {
namespace {

using K = ScriptStep::Kind;

// Comment and blank lines give no step, so these 14 lines make 12 steps. The show after quit is
// still parsed.
TEST(App, ScriptParsesEveryStep) {
    auto steps = ParseScript(
        "# a comment\n"
        "tap ButtonPromptDownloadFilesPanel\n"
        "tap Root/CanvasSyncPrompts/NoInternetPanel/RetryInternetButton\n"
        "\n"
        "drag HomePagerView -720 0.5\n"
        "type SearchField Alte Meister  \n"
        "wait 2.5\r\n"
        "frames 30\n"
        "settle\n"
        "orientation landscape-left\n"
        "screenshot out/shot one.png\n"
        "dump out/a.json\n"
        "quit\n"
        "show CalenderPopUpPanel\n",
        "s.txt");
    ASSERT_TRUE(steps.ok()) << steps.error();
    // Stops the test here on a wrong count, since the checks below index up to s[11].
    ASSERT_EQ(steps->size(), 12u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].kind, K::Tap);
    EXPECT_EQ(s[0].name, "ButtonPromptDownloadFilesPanel");
    EXPECT_EQ(s[0].line, 2);
    EXPECT_EQ(s[1].name, "Root/CanvasSyncPrompts/NoInternetPanel/RetryInternetButton");
    EXPECT_EQ(s[2].kind, K::Drag);
    EXPECT_EQ(s[2].name, "HomePagerView");
    EXPECT_EQ(s[2].delta, Vec2(-720, 0.5f));
    EXPECT_EQ(s[2].line, 5);
    EXPECT_EQ(s[3].kind, K::Type);
    EXPECT_EQ(s[3].name, "SearchField");
    // Spaces inside the text are kept, the two at the end are dropped.
    EXPECT_EQ(s[3].text, "Alte Meister");
    EXPECT_EQ(s[4].kind, K::Wait);
    // This line ends in "\r\n"; the carriage return must not spoil the number.
    EXPECT_FLOAT_EQ(s[4].seconds, 2.5f);
    EXPECT_EQ(s[5].frames, 30);
    EXPECT_EQ(s[6].kind, K::Settle);
    EXPECT_EQ(s[7].orientation, DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(s[8].path, "out/shot one.png");
    EXPECT_EQ(s[9].kind, K::Dump);
    EXPECT_EQ(s[10].kind, K::Quit);
    EXPECT_EQ(s[11].kind, K::Show);
    EXPECT_EQ(s[11].name, "CalenderPopUpPanel");
}

TEST(App, ScriptErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // One bad line fails the whole script, even after a good one, as in the first case. Numbers
    // are checked for range and form as well: "wait -1" and "frames 2.5" are both refused.
    const Case cases[] = {
        {"tap A\ntapp B\n", "s.txt:2: unknown step 'tapp'"},
        {"tap\n", "s.txt:1: tap needs an element name"},
        {"show\n", "s.txt:1: show needs an element name"},
        {"drag A 10\n", "s.txt:1: expected 'drag NAME DX DY'"},
        {"drag A ten 10\n", "s.txt:1: expected 'drag NAME DX DY'"},
        {"wait soon\n", "s.txt:1: expected 'wait SECONDS'"},
        {"wait -1\n", "s.txt:1: expected 'wait SECONDS'"},
        {"frames 2.5\n", "s.txt:1: expected 'frames N'"},
        {"orientation upside-down\n", "s.txt:1: expected 'orientation portrait|landscape-left|landscape-right'"},
        {"\n\nscreenshot\n", "s.txt:3: expected 'screenshot PATH'"},
        {"quit now\n", "s.txt:1: 'quit' takes nothing after it"},
    };
    for (const Case& c : cases) {
        auto steps = ParseScript(c.text, "s.txt");
        ASSERT_FALSE(steps.ok()) << c.text;
        // Looks for the expected text anywhere in the error, so wording around it may change.
        EXPECT_NE(steps.error().find(c.expected), std::string::npos) << steps.error();
    }
}

} // namespace
} // namespace zeko::app

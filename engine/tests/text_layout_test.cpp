/*
 * Checks text measuring, the built-in sprites, the two layout fitters and the log sinks without a
 * window. The measurer and the sprite library are called directly, while the layout tests add
 * elements to a test scene and read their sizes back. The fitters act during a frame, so those
 * tests run Frames(1) between changing a component and checking the element.
 */
#include <gtest/gtest.h>

#include "engine/headless_services.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine_test.h"

namespace zeko {
namespace {

struct MeasureCase {
    const char* text;
    float wrapWidth;
    float lineSpacing;
    Vec2 expected;  // at font size 40: 20 per code point, 46 per line
};

TEST(EngineHeadlessText, MeasuresWithFixedMetrics) {
    // A wrap width of 0 means no wrapping. At 100, "aa bb" is 5 code points × 20 = 100 and still
    // fits, so only "cc" moves down; a word that is too long is not split, giving 11 × 20 = 220. A
    // trailing newline counts as a second line, and tags take no width.
    const MeasureCase cases[] = {
        {"", 0, 1, {0, 0}},
        {"abc", 0, 1, {60, 46}},
        {"a\nbb", 0, 1, {40, 92}},
        {"line\n", 0, 1, {80, 92}},
        {"aa bb cc", 100, 1, {100, 92}},
        {"aa bb cc", 0, 1, {160, 46}},
        {"toolongword x", 100, 1, {220, 92}},
        {"<b>ab</b> <i>c</i>", 0, 1, {80, 46}},
        {"Grüße", 0, 1, {100, 46}},
        {"ab", 0, 2, {40, 92}},
    };
    HeadlessTextMeasurer measurer;
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.fontSize = 40;
        style.lineSpacing = c.lineSpacing;
        const Vec2 size = measurer.Measure(c.text, style, c.wrapWidth);
        EXPECT_FLOAT_EQ(size.x, c.expected.x);
        EXPECT_FLOAT_EQ(size.y, c.expected.y);
    }
}

TEST(EngineHeadlessSprites, MakesOneSmallBuiltinPicturePerName) {
    HeadlessSpriteLibrary library;
    auto dot = library.Get("Dot");
    // Compares pointers: asking twice for a name must give the same shared sprite.
    EXPECT_EQ(dot, library.Get("Dot"));
    EXPECT_NE(dot, library.Get("Bell"));
    EXPECT_TRUE(dot->builtin);
    EXPECT_EQ(dot->name, "Dot");
    EXPECT_EQ(dot->rect, (Rect{0, 0, 4, 4}));
    // 4 × 4 pixels at 4 bytes each.
    EXPECT_EQ(dot->texture->rgba.size(), 64u);
}

using EngineTextLayout = test::EngineTest;

TEST_F(EngineTextLayout, PreferredSizeWrapsAtTheElementsWidth) {
    Element& e = Add("Label", nullptr, {0, 0, 120, 10});
    auto* text = e.AddComponent<Text>();
    text->text = "Hello World";
    text->fontSize = 40;
    // The preferred width ignores wrapping: 11 code points × 20 = 220, although the element is 120
    // wide.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 220);
    EXPECT_FLOAT_EQ(text->preferredHeight(), 92);
    text->wrap = false;
    EXPECT_FLOAT_EQ(text->preferredHeight(), 46);
}

TEST_F(EngineTextLayout, ContentSizeFitterTakesThePreferredHeightAtLayout) {
    Element& e = Add("Label", nullptr, {0, 0, 120, 10});
    auto* text = e.AddComponent<Text>();
    text->text = "Hello World";
    text->fontSize = 40;
    e.AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frames(1);
    EXPECT_FLOAT_EQ(e.rect().height, 92);
    // "Hello", "World" and "again" are 100 wide each, so at 120 every word gets its own line: 3 ×
    // 46 = 138.
    text->text += " again";
    Frames(1);
    EXPECT_FLOAT_EQ(e.rect().height, 138);
}

struct AspectCase {
    AspectRatioFitter::AspectMode mode;
    float ratio;
    Vec2 size;
};

TEST_F(EngineTextLayout, AspectRatioFitterModes) {
    using Mode = AspectRatioFitter::AspectMode;
    const AspectCase cases[] = {
        {Mode::None, 2, {200, 100}},
        {Mode::WidthControlsHeight, 2, {200, 100}},
        {Mode::WidthControlsHeight, 0.5f, {200, 400}},
        {Mode::HeightControlsWidth, 4, {400, 100}},
        {Mode::FitInParent, 1, {500, 500}},
        {Mode::FitInParent, 4, {1000, 250}},
        {Mode::EnvelopeParent, 1, {1000, 1000}},
        {Mode::EnvelopeParent, 4, {2000, 500}},
    };
    Element& parent = Add("Parent", nullptr, {0, 0, 1000, 500});
    for (const AspectCase& c : cases) {
        // Puts mode and ratio into one number for the failure message: FitInParent with ratio 4
        // reads 304.
        SCOPED_TRACE(int(c.mode) * 100 + c.ratio);
        Element& e = Add("Picture", &parent, {10, 10, 200, 100});
        auto* fitter = e.AddComponent<AspectRatioFitter>();
        fitter->aspectMode = c.mode;
        fitter->aspectRatio = c.ratio;
        Frames(1);
        EXPECT_EQ(e.size(), c.size);
        scene->DestroyImmediate(&e);
    }
}

// The fitter clamps the ratio to 0.001, so the width becomes 100 × 0.001 = 0.1 rather than 0.
TEST_F(EngineTextLayout, AZeroAspectRatioStaysFinite) {
    Element& e = Add("Picture", nullptr, {0, 0, 200, 100});
    auto* fitter = e.AddComponent<AspectRatioFitter>();
    fitter->aspectMode = AspectRatioFitter::AspectMode::HeightControlsWidth;
    fitter->aspectRatio = 0;
    Frames(1);
    EXPECT_TRUE(std::isfinite(e.size().x));
    EXPECT_GT(e.size().x, 0);
}

TEST(EngineLog, SinksReceiveBothLevelsUntilRemoved) {
    std::vector<std::pair<LogLevel, std::string>> got;
    SetConsoleLog(false);
    // The sink writes to `got` by reference, so it must be removed before `got` goes out of scope.
    // Each line is copied into a string, as a view may not outlive the call.
    const int id = AddLogSink([&](LogLevel level, std::string_view line) { got.emplace_back(level, line); });
    Log("plain line");
    LogError("error line");
    RemoveLogSink(id);
    Log("not seen");
    // Restored before the ASSERT, which leaves the test on failure and would otherwise keep the
    // console off for later tests.
    SetConsoleLog(true);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (std::pair<LogLevel, std::string>{LogLevel::Plain, "plain line"}));
    EXPECT_EQ(got[1], (std::pair<LogLevel, std::string>{LogLevel::Error, "error line"}));
}

} // namespace
} // namespace zeko

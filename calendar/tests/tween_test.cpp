/*
 * Checks a tween manager that fades the colours of images and texts, and the conversion between
 * byte and float colours. The tests advance the manager by hand with chosen frame times, so the
 * results do not depend on a real clock. They then read the element's colour, the list of running
 * fades and what the completion callbacks recorded. The fixture also collects log lines through a
 * sink that lives as long as the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/ui_tween_manager.h"
#include "engine/log.h"
#include "engine/ui_graphics.h"

namespace zeko {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

class Tweens : public ::testing::Test {
protected:
    Tweens() : m_sink(AddLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); })) { SetConsoleLog(false); }
    // The sink's lambda writes into this object, so it is removed before the members are
    // destroyed. Console output is switched back on for the tests that follow.
    ~Tweens() override {
        RemoveLogSink(m_sink);
        SetConsoleLog(true);
    }
    static Color32 Of(const Image& i) { return Color32::From(i.color); }
    static Color32 Of(const Text& t) { return Color32::From(t.color); }

    UITweenManager manager;
    Image image;
    Text text;
    std::vector<std::string> lines;

private:
    // Declared after lines, so the list already exists when the sink is registered and can receive
    // its first line.
    int m_sink;
};

TEST_F(Tweens, HalfWayThroughAFadeTruncatesEachChannel) {
    image.color = kBlack.ToColor();
    manager.Tween(image, kWhite, nullptr, 0.1f);
    manager.Step(0.05f);
    // Half of 255 is 127.5, and the fade cuts the fraction off.
    EXPECT_EQ(Of(image), (Color32{127, 127, 127, 255}));
    EXPECT_TRUE(manager.IsItemCurrentlyTweening(InstanceIdOf(image)));
}

TEST_F(Tweens, ALongFrameEndsTheFadeAtTheTargetAndCompletesOnce) {
    text.color = kWhite.ToColor();
    int completed = 0;
    manager.Tween(text, Color32{10, 20, 30, 40}, [&] { ++completed; }, 0.1f);
    // Five times the fade's length: progress stops at the target instead of running past it.
    manager.Step(0.5f);
    EXPECT_EQ(Of(text), (Color32{10, 20, 30, 40}));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(manager.items().empty());
    manager.Step(0.5f);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, DurationZeroEndsInTheCallThatStartsIt) {
    // Both forms: no item, the target at once, the completion before the call returns.
    for (bool force : {false, true}) {
        image.color = kBlack.ToColor();
        int completed = 0;
        if (force)
            manager.ForceTween(image, kWhite, [&] { ++completed; }, 0);
        else
            manager.Tween(image, kWhite, [&] { ++completed; }, 0);
        EXPECT_EQ(Of(image), kWhite) << force;
        EXPECT_EQ(completed, 1) << force;
        EXPECT_TRUE(manager.items().empty()) << force;
        // A later frame has nothing left to apply, so the colour stays.
        manager.Step(0.016f);
        EXPECT_EQ(Of(image), kWhite) << force;
    }
}

TEST_F(Tweens, ForceTweenDropsARunningFadeWithoutItsCompletion) {
    image.color = kBlack.ToColor();
    bool oldCompleted = false;
    manager.Tween(image, kWhite, [&] { oldCompleted = true; }, 0.1f);
    manager.Step(0.05f);
    manager.ForceTween(image, Color32{0, 0, 0, 0}, nullptr, 0);
    EXPECT_EQ(Of(image), (Color32{0, 0, 0, 0}));
    EXPECT_TRUE(manager.items().empty());
    // Long enough to finish the old fade had it survived, which would have turned the image white
    // and called its completion.
    manager.Step(1);
    EXPECT_FALSE(oldCompleted);
}

TEST_F(Tweens, ASecondTweenOnAFadingElementIsDroppedAndLogged) {
    image.color = kBlack.ToColor();
    bool secondCompleted = false;
    manager.Tween(image, kWhite, nullptr, 0.1f);
    manager.Tween(image, Color32{255, 0, 0, 255}, [&] { secondCompleted = true; }, 0.1f);
    // The first fade wins: the second request adds no item, and its completion is never called.
    EXPECT_EQ(lines, std::vector<std::string>{"Item is already tweening"});
    EXPECT_EQ(manager.items().size(), 1u);
    manager.Step(0.2f);
    EXPECT_EQ(Of(image), kWhite);
    EXPECT_FALSE(secondCompleted);
}

TEST_F(Tweens, OfTwoFadesEndingInOneFrameTheSecondEndsInTheNext) {
    Image other;
    image.color = other.color = kBlack.ToColor();
    std::vector<std::string> order;
    manager.Tween(image, kWhite, [&] { order.push_back("first"); }, 0.1f);
    manager.Tween(other, kWhite, [&] { order.push_back("second"); }, 0.1f);
    manager.Step(0.2f);
    // Both fades are due after 0.2 s, but ending the first removes it from the list during the
    // pass, and the second slips past the loop until the next step.
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_EQ(Of(other), kBlack);   // moved up into the first one's place, not stepped
    manager.Step(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Of(other), kWhite);
}

TEST_F(Tweens, CancelDropsTheFadeAndCallsOnlyTheGivenAction) {
    image.color = kBlack.ToColor();
    bool fadeCompleted = false, cancelled = false;
    manager.Tween(image, kWhite, [&] { fadeCompleted = true; }, 0.1f);
    manager.CancelTween(InstanceIdOf(image), [&] { cancelled = true; });
    EXPECT_FALSE(manager.IsItemCurrentlyTweening(InstanceIdOf(image)));
    manager.Step(1);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(fadeCompleted);
    // Cancelling leaves the colour where it was; no step had run, so it is still black.
    EXPECT_EQ(Of(image), kBlack);
}

TEST_F(Tweens, ACompletionThatColoursTheElementAgainKeepsItsColour) {
    image.color = kBlack.ToColor();
    // The completion calls back into the manager while Step is still running. The target colour
    // must be written before it, or white would overwrite the colour set here.
    manager.Tween(image, kWhite, [&] { manager.ForceTween(image, Color32{1, 2, 3, 4}, nullptr, 0); }, 0.1f);
    manager.Step(0.2f);
    EXPECT_EQ(Of(image), (Color32{1, 2, 3, 4}));
}

TEST(TweenColours, FloatChannelsAreClampedAndRounded) {
    // 0.5 * 255 = 127.5 rounds up to 128 here, whereas a running fade cuts it to 127. Values
    // outside 0 to 1 are clamped, so 2 gives 255 and -1 gives 0.
    EXPECT_EQ(Color32::From({0.5f, 2, 1, -1}), (Color32{128, 255, 255, 0}));
    EXPECT_EQ((Color32{127, 0, 0, 255}.ToColor().r), 127 / 255.0f);
}

} // namespace
} // namespace zeko

/*
 * Checks a vertical scroll area together with its scrollbar. The fixture builds a 1000-unit view
 * over 3000 units of content, so the content's anchored y runs from 0 at the top to 2000 at the
 * bottom, while the normalized value runs the other way, from 1 to 0. Tests move the content by
 * drags, wheel events, the scrollbar or direct writes and then read the position. Scrollbar and
 * content are brought into line during a frame, so a Frames call usually stands between a change
 * and its check.
 */
#include <gtest/gtest.h>

#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll.h"
#include "engine_test.h"

namespace zeko {
namespace {

// A 1000 × 1000 viewport at (0, 500) with a top-pivoted content and a vertical scrollbar.
class EngineScroll : public test::EngineTest {
protected:
    // Members are initialised in the order of their declaration, so view and bar must stay
    // declared before the elements that take them as parents.
    EngineScroll()
        : view(Add("View", nullptr, {0, 500, 1000, 1000})),
          content(Add("Content", &view)),
          bar(Add("Bar", &view, {980, 0, 20, 1000})),
          handle(Add("Handle", &bar)) {
        view.AddComponent<Image>();
        // Anchored to the view's top edge with its pivot at its own top, the content shows its
        // start at y = 0 and moves up as y grows.
        content.rt.anchorMin = {0, 1};
        content.rt.anchorMax = {1, 1};
        content.rt.pivot = {0.5f, 1};
        content.rt.sizeDelta = {0, 3000};
        scrollbar = bar.AddComponent<Scrollbar>();
        scrollbar->handleRect = &handle;
        scroll = view.AddComponent<ScrollRect>();
        scroll->content = &content;
        scroll->verticalScrollbar = scrollbar;
        scroll->horizontal = false;
        // One frame sets the scrollbar and its handle from the content, so the tests start from a
        // settled state.
        Frames(1);
    }

    // Down at the centre, dragging at once, the given moves (pixels, +y up), up.
    void Drag(std::initializer_list<float> moves, bool release = true) {
        Vec2 at{500, 1000};
        Press(at, true);
        for (float dy : moves) {
            at.y += dy;
            MoveTo(at);
        }
        // Without a release the drag stays in progress, which lets a test look at the position
        // before any spring or glide begins.
        if (release) Release(at);
    }
    float Y() const { return content.rt.anchoredPosition.y; }

    Element& view;
    Element& content;
    Element& bar;
    Element& handle;
    Scrollbar* scrollbar = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(EngineScroll, ScrollbarIsActiveOnlyWhileTheContentIsLonger) {
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_FLOAT_EQ(scrollbar->value(), 1);
    EXPECT_FLOAT_EQ(scrollbar->size(), 1.0f / 3);
    // The handle's lower anchor is value * (1 - size): with value 1 and size 1/3 it spans the top
    // third of the bar, from 2/3 to 1.
    EXPECT_FLOAT_EQ(handle.rt.anchorMin.y, 1 - 1.0f / 3);
    EXPECT_EQ(handle.rt.anchorMax.y, 1);
    content.rt.sizeDelta.y = 800;
    Frames(1);
    EXPECT_FALSE(bar.activeSelf());
    content.rt.sizeDelta.y = 1000.005f;  // within a hair of the viewport: still fits
    Frames(1);
    EXPECT_FALSE(bar.activeSelf());
    content.rt.sizeDelta.y = 1200;
    Frames(1);
    EXPECT_TRUE(bar.activeSelf());
}

TEST_F(EngineScroll, DraggingUpScrollsDownAndGrowsTheAnchoredPosition) {
    // Without inertia the content stays where the drag left it, so the position can be compared
    // exactly.
    scroll->inertia = false;
    Drag({250, 250});
    EXPECT_EQ(Y(), 500);
    Frames(1);
    // 500 of the 2000 scrollable units are used: 1 - 500 / 2000 = 0.75.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
    EXPECT_FLOAT_EQ(scrollbar->value(), 0.75f);
}

TEST_F(EngineScroll, DragDistancesArePixelsConvertedToLayoutUnits) {
    scene->screen().width = 1080;  // 0.75 pixels per unit
    scene->screen().height = 1920;
    scroll->inertia = false;
    Frames(1);
    Press({300, 600}, true);
    MoveTo({300, 900});
    // 300 pixels at 0.75 pixels per unit are 400 units.
    EXPECT_FLOAT_EQ(Y(), 400);
}

TEST_F(EngineScroll, AtAndPastTheBottomTheHandlesLowerAnchorIsExactlyZero) {
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(Y(), 2000);
    Frames(1);
    EXPECT_EQ(scrollbar->value(), 0);
    // Compared exactly, not within a tolerance: a tiny remainder from rounding would already fail
    // here.
    EXPECT_EQ(handle.rt.anchorMin.y, 0);
    Drag({150, 150}, false);
    // While the pointer is held the content may be beyond its limit, yet the handle's anchor must
    // not go below zero.
    EXPECT_GT(Y(), 2000);
    EXPECT_EQ(handle.rt.anchorMin.y, 0);
    // The point where the drag ended: 1000 + 150 + 150.
    Release({500, 1300});
    Frames(120);
    // The spring must end exactly on the limit and not merely close to it.
    EXPECT_EQ(Y(), 2000);
    EXPECT_FALSE(scroll->IsMoving());
    EXPECT_EQ(handle.rt.anchorMin.y, 0);
}

TEST_F(EngineScroll, AHandleAnchorWrittenByCodeStaysUntilValueOrSizeChange) {
    scroll->SetVerticalNormalizedPosition(0);
    Frames(1);
    // The preceding frame has already taken in the scroll to the bottom; from here value and size
    // stay the same, so nothing overwrites the anchor.
    handle.rt.anchorMin = {0, 0.25f};
    Frames(5);
    EXPECT_EQ(handle.rt.anchorMin.y, 0.25f);
    // The content grows to 3527 units, of which 2527 can be scrolled. Its y stays at 2000, which
    // leaves 527 below the view, so both value and size change and the handle is written again.
    content.rt.sizeDelta.y += 527;
    Frames(1);
    const float value = 527.0f / 2527;
    EXPECT_FLOAT_EQ(scrollbar->value(), value);
    EXPECT_FLOAT_EQ(handle.rt.anchorMin.y, value * (1 - 1000.0f / 3527));
}

TEST_F(EngineScroll, ElasticOverscrollPastTheTopIsNegativeAndSpringsBackToZero) {
    Drag({-150, -150}, false);
    // Rubber band: 300 units past the edge of a 1000-unit view show as about 141.6.
    EXPECT_NEAR(Y(), -141.63f, 0.05f);
    Release({500, 700});
    // The way back to the edge counts as pending work, and ends only once the position is exactly
    // 0 and the velocity is zero.
    EXPECT_TRUE(scene->HasPendingWork());
    Frames(90);
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(scroll->velocity, Vec2{});
    EXPECT_FALSE(scene->HasPendingWork());
    EXPECT_EQ(scrollbar->value(), 1);
}

TEST_F(EngineScroll, InertiaGlidesAfterReleaseAndComesToRest) {
    Drag({40, 40, 40});
    const float released = Y();
    // Dragging up gives a positive velocity, the same direction in which the anchored y grows.
    EXPECT_GT(scroll->velocity.y, 0);
    Frames(10);
    EXPECT_GT(Y(), released);
    Frames(600);
    EXPECT_FALSE(scroll->IsMoving());
    // The glide may not come to rest beyond the bottom.
    EXPECT_LE(Y(), 2000);
    const float rest = Y();
    Frames(10);
    EXPECT_EQ(Y(), rest);
}

TEST_F(EngineScroll, NoInertiaStopsAtRelease) {
    scroll->inertia = false;
    Drag({40, 40, 40});
    const float released = Y();
    Frames(10);
    EXPECT_EQ(Y(), released);
}

TEST_F(EngineScroll, MovingTheScrollbarScrollsTheContent) {
    scrollbar->SetValue(0.5f);
    Frames(1);
    // The value 0.5 leaves half of the 2000 units above the view: (1 - 0.5) * 2000.
    EXPECT_FLOAT_EQ(Y(), 1000);
    // Dragging the handle: its centre follows the pointer along the bar.
    Press({990, 500 + 1000.0f / 6}, true);  // the handle's centre at the bottom end
    // The handle is a third of the bar's 1000 units, so its centre cannot go lower than 1000 / 6
    // above the bar's end. The press there sets the value at once; the content follows in the next
    // frame.
    EXPECT_EQ(scrollbar->value(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Y(), 2000);
}

TEST_F(EngineScroll, SwitchedOffScrollingIgnoresDragsAndLeavesTheScrollbarAlone) {
    scroll->enabled = false;
    bar.SetActive(false);
    Drag({200});
    Frames(2);
    EXPECT_EQ(Y(), 0);
    // The content is longer than the view, so an enabled scroll area would switch the bar on
    // again.
    EXPECT_FALSE(bar.activeSelf());
}

TEST_F(EngineScroll, ClampedMovementNeverLeavesTheBounds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({-200}, false);
    // Checked while the pointer is still down: there is no rubber band to spring back from.
    EXPECT_EQ(Y(), 0);
}

// The wheel steps of one event, the sensitivity, and the content's y before and after it.
struct WheelCase {
    const char* name;
    Vec2 steps;
    float sensitivity;
    float startY;
    float expectedY;
};

// The fixture already derives from a test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class EngineWheel : public EngineScroll, public ::testing::WithParamInterface<WheelCase> {};

// Of the two wheel axes the larger one counts: {0.5, -1} moves 160 units, not a sum of both, and a
// purely sideways {1, 0} scrolls the list as well.
TEST_P(EngineWheel, MovesTheContentByItsStepsWithinTheLimits) {
    const WheelCase& c = GetParam();
    scroll->scrollSensitivity = c.sensitivity;
    content.rt.anchoredPosition.y = c.startY;
    // The event waits in the queue until the next frame handles it.
    scene->input().pointerQueue.push_back({PointerAction::Scroll, 0, {500, 1000}, false, c.steps});
    Frames(1);
    EXPECT_FLOAT_EQ(Y(), c.expectedY);
    EXPECT_FLOAT_EQ(content.rt.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(scrollbar->value(), 1 - c.expectedY / 2000);
}

// The content may sit between 0 (top) and 2000 (bottom); a step is kWheelStep (160) units.
INSTANTIATE_TEST_SUITE_P(Steps, EngineWheel,
                         ::testing::Values(WheelCase{"OneStepTowardsTheUser", {0, -1}, 1, 0, 160},
                                           WheelCase{"OneStepAway", {0, 1}, 1, 1000, 840},
                                           WheelCase{"AwayAtTheTopStays", {0, 1}, 1, 0, 0},
                                           WheelCase{"ManyStepsStopAtTheBottom", {0, -20}, 1, 0, 2000},
                                           WheelCase{"TouchpadFraction", {0, -0.25f}, 1, 0, 40},
                                           WheelCase{"Sensitivity", {0, -1}, 0.5f, 0, 80},
                                           WheelCase{"SidewaysWheelOnAListScrollsIt", {1, 0}, 1, 0, 160},
                                           WheelCase{"MostlyUpright", {0.5f, -1}, 1, 0, 160}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

TEST_F(EngineScroll, WheelReachesTheListThroughItsRowsWithoutPressingThem) {
    Element& row = Add("Row", &content, {0, 2700, 1000, 300});  // the top row, on screen at 1200..1500
    row.AddComponent<Image>();
    int clicks = 0;
    row.AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    scroll->velocity = {0, 900};  // a glide from an earlier drag
    Frames(1);
    // Read after the frame, because the glide has already moved the content by then.
    const float before = Y();
    scene->input().pointerQueue.push_back({PointerAction::Scroll, 0, {500, 1400}, false, {0, -1}});
    Frames(1);
    EXPECT_FLOAT_EQ(Y(), before + 160);
    // A wheel step ends the glide; otherwise the remaining velocity would add to the 160 units.
    EXPECT_EQ(scroll->velocity, Vec2{});
    EXPECT_EQ(clicks, 0);

    // Outside every scroll area a wheel moves nothing.
    scene->input().pointerQueue.push_back({PointerAction::Scroll, 0, {500, 100}, false, {0, -1}});
    // The pointer at y = 100 is below the view, which starts at 500.
    Frames(1);
    EXPECT_FLOAT_EQ(Y(), before + 160);
}

} // namespace
} // namespace zeko

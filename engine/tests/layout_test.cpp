/*
 * Checks the layout arithmetic at three levels. Parameterised tables feed single RectTransforms to
 * ResolveRect and the offset setters, scene tests check how canvas scale, parent scale, rotation
 * and pivots combine into screen positions, and the last tests cover quaternions and colour
 * parsing. Expected values are worked out by hand, with y pointing up and a rectangle's x and y at
 * its lower left corner. Results that pass through trigonometry are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/layout.h"
#include "engine/ui_scroll.h"
#include "engine_test.h"

namespace zeko {
namespace {

// One row of the table: the transform's inputs, then the parent's size and pivot, then the
// expected size and pivot position, the latter measured from the parent's pivot.
struct ResolveCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 parentSize, parentPivot;
    Vec2 size, pivotInParent;
};

class EngineResolveRect : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(EngineResolveRect, ComputesSizeAndPivot) {
    const ResolveCase& c = GetParam();
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    const ResolvedRect r = ResolveRect(rt, c.parentSize, c.parentPivot);
    EXPECT_EQ(r.size, c.size);
    EXPECT_EQ(r.pivotInParent, c.pivotInParent);
    // The local rectangle has its origin at the pivot, so its corner is minus pivot times size:
    // pivot {1, 0} with size {40, 60} gives {-40, 0, 40, 60}.
    EXPECT_EQ(r.Local(c.pivot), (Rect{-c.pivot.x * c.size.x, -c.pivot.y * c.size.y, c.size.x, c.size.y}));
}

// Size is the parent's size times the anchor span, plus sizeDelta; the pivot is the point at the
// pivot's fraction between the anchors, plus anchoredPosition. For the inset case the size is 1000
// - 20 by 500 - 40. Its pivot {0, 1} picks the parent's upper left corner, {-500, 250} from the
// centre, and adding {10, -5} gives {-490, 245}.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineResolveRect,
    ::testing::Values(
        ResolveCase{"CentredInCentredParent", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {1000, 500}, {.5f, .5f}, {100, 100}, {0, 0}},
        ResolveCase{"CentredInCornerPivotedParent", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {1000, 500}, {0, 0}, {100, 100}, {500, 250}},
        ResolveCase{"StretchedFully", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {1000, 500}, {.5f, .5f}, {1000, 500}, {0, 0}},
        ResolveCase{"StretchedWithInsetsTopLeftPivot", {0, 0}, {1, 1}, {0, 1}, {10, -5}, {-20, -40}, {1000, 500}, {.5f, .5f}, {980, 460}, {-490, 245}},
        ResolveCase{"TopAnchoredScrollContent", {0, 1}, {1, 1}, {.5f, 1}, {0, 120}, {0, 3000}, {1000, 800}, {.5f, .5f}, {1000, 3000}, {0, 520}},
        ResolveCase{"PointAnchorRightPivot", {.25f, .75f}, {.25f, .75f}, {1, 0}, {-5, 5}, {40, 60}, {200, 100}, {0, 0}, {40, 60}, {45, 80}},
        ResolveCase{"EmptyParent", {0, 0}, {1, 1}, {.5f, .5f}, {3, 4}, {10, 20}, {0, 0}, {0, 0}, {10, 20}, {3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// The transform before, the offset to set and its new value, then the anchoredPosition and
// sizeDelta expected afterwards.
struct OffsetCase {
    const char* name;
    Vec2 pivot, anchoredPosition, sizeDelta;
    bool setMin;  // otherwise offsetMax
    Vec2 value;
    Vec2 anchoredAfter, sizeAfter;
};

class EngineOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(EngineOffsets, SetterMovesOneEdgeOnly) {
    const OffsetCase& c = GetParam();
    RectTransform rt;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    // Read before the change, since the test must show that the opposite edge stays where it was.
    const Vec2 otherBefore = c.setMin ? rt.offsetMax() : rt.offsetMin();
    if (c.setMin) rt.SetOffsetMin(c.value);
    else rt.SetOffsetMax(c.value);
    EXPECT_EQ(rt.anchoredPosition, c.anchoredAfter);
    EXPECT_EQ(rt.sizeDelta, c.sizeAfter);
    EXPECT_EQ(c.setMin ? rt.offsetMin() : rt.offsetMax(), c.value);
    EXPECT_EQ(c.setMin ? rt.offsetMax() : rt.offsetMin(), otherBefore);
}

// With d as the move of the edge, a new minimum takes d off sizeDelta and adds d * (1 - pivot) to
// anchoredPosition; a new maximum adds d to sizeDelta and d * pivot to anchoredPosition. In the
// last case d is {-20, -30}, so the size grows to {120, 130} and the position falls from {20, 30}
// to {0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineOffsets,
    ::testing::Values(
        // offsetMin = (0,0) - (100,50)*0.5 = (-50,-25); d = (10, 5).
        OffsetCase{"MinCentredPivot", {.5f, .5f}, {0, 0}, {100, 50}, true, {-40, -20}, {5, 2.5f}, {90, 45}},
        // offsetMax = (0,0) + (100,50)*0.5 = (50,25); d = (-10, 15).
        OffsetCase{"MaxCentredPivot", {.5f, .5f}, {0, 0}, {100, 50}, false, {40, 40}, {-5, 7.5f}, {90, 65}},
        // Bottom edge of a top-pivoted area: offsetMin.y = 0 - 90*1 = -90 -> 0; d.y = 90, the pivot stays.
        OffsetCase{"MinTopPivot", {.5f, 1}, {0, 0}, {0, 90}, true, {0, 0}, {0, 0}, {0, 0}},
        // Upper offset of a stretched panel, as "upper offset (0, -310)": offsetMax = (0,0) -> (0,-310).
        OffsetCase{"MaxStretchedPanel", {.5f, .5f}, {0, 0}, {0, 0}, false, {0, -310}, {0, -155}, {0, -310}},
        OffsetCase{"MinLowerLeftPivot", {0, 0}, {20, 30}, {100, 100}, true, {0, 0}, {0, 0}, {120, 130}}),
    [](const auto& info) { return std::string(info.param.name); });

using EngineWorld = test::EngineTest;

TEST_F(EngineWorld, RootSpansTheScreenAtTheCanvasScale) {
    scene->screen().width = 1080;
    scene->screen().height = 1920;
    // 0.75 pixels per unit turns 1080 by 1920 pixels into a layout of 1440 by 2560 units.
    EXPECT_FLOAT_EQ(scene->ScaleFactor(), 0.75f);
    EXPECT_EQ(scene->LayoutSize(), (Vec2{1440, 2560}));
    EXPECT_EQ(scene->root().rect(), (Rect{0, 0, 1440, 2560}));
    Element& e = Add("E", nullptr, {100, 200, 40, 40});
    // Positions on the screen are in pixels: 100 * 0.75 = 75 and 200 * 0.75 = 150.
    EXPECT_EQ(e.position(), (Vec2{75, 150}));
    EXPECT_EQ(e.ScreenRect(), (Rect{75, 150, 30, 30}));
    e.SetPosition({540, 960});
    // SetPosition takes pixels and divides by the scale: 540 / 0.75 = 720 and 960 / 0.75 = 1280.
    EXPECT_EQ(e.rt.anchoredPosition, (Vec2{720, 1280}));
}

TEST_F(EngineWorld, ScaleAndRotationComposeDownTheTree) {
    Element& parent = Add("Parent", nullptr, {500, 500, 100, 100});
    parent.rt.localScale = {2, 2, 1};
    parent.SetLocalEulerAngles({0, 0, 90});
    Element& child = Add("Child", &parent, {10, 0, 100, 100});
    // The offset {10, 0} is doubled to {20, 0}, turned by 90 degrees to {0, 20} and added to the
    // parent's {500, 500}.
    const Vec2 p = child.position();
    EXPECT_NEAR(p.x, 500, 1e-3f);
    EXPECT_NEAR(p.y, 520, 1e-3f);
    EXPECT_EQ(child.rect(), (Rect{0, 0, 100, 100}));  // unscaled
    // The child's 100 units become 200 under the parent's scale. The quarter turn makes them
    // extend to the left of and above {500, 520}, so x runs from 300 to 500 and y from 520 to 720.
    const Rect s = child.ScreenRect();
    EXPECT_NEAR(s.x, 300, 1e-3f);
    EXPECT_NEAR(s.y, 520, 1e-3f);
    EXPECT_NEAR(s.width, 200, 1e-3f);
    EXPECT_NEAR(s.height, 200, 1e-3f);
}

TEST_F(EngineWorld, SetPositionUndoesTheParentsScale) {
    Element& parent = Add("Parent", nullptr, {100, 100, 100, 100});
    parent.rt.localScale = {2, 2, 1};
    Element& child = Add("Child", &parent, {0, 0, 10, 10});
    child.SetPosition({300, 100});
    // 200 pixels right of the parent are 100 units inside it, because the parent is scaled by 2.
    EXPECT_EQ(child.rt.anchoredPosition, (Vec2{100, 0}));
    EXPECT_EQ(child.position(), (Vec2{300, 100}));
}

TEST_F(EngineWorld, LocalPositionIsThePivotRelativeToTheParentsPivot) {
    Element& parent = Add("Parent", nullptr, {0, 0, 400, 400});
    parent.rt.pivot = {.5f, .5f};
    Element& child = Add("Child", &parent);
    child.rt.anchorMin = child.rt.anchorMax = {1, 1};
    child.rt.pivot = {.5f, .5f};
    child.rt.anchoredPosition = {-50, -50};
    // The anchor at the upper right corner lies {200, 200} from the parent's centred pivot; the
    // anchored position takes 50 off each axis.
    EXPECT_EQ(child.localPosition(), (Vec3{150, 150, 0}));
    child.SetLocalPosition({0, 0, 5});
    // Moving onto the parent's pivot has to cancel the whole anchor distance of 200, while z is
    // kept separately in localZ.
    EXPECT_EQ(child.rt.anchoredPosition, (Vec2{-200, -200}));
    EXPECT_EQ(child.rt.localZ, 5);
}

TEST_F(EngineWorld, SizeWithCurrentAnchorsWritesSizeDelta) {
    Element& parent = Add("Parent", nullptr, {0, 0, 400, 400});
    Element& child = Add("Child", &parent);
    child.rt.anchorMin = {0, 0};
    child.rt.anchorMax = {1, 1};
    // The first argument selects the vertical axis. The anchors already span the parent's 400
    // units, so a height of 100 needs a sizeDelta of 100 - 400.
    child.SetSizeWithCurrentAnchors(true, 100);
    EXPECT_EQ(child.rt.sizeDelta.y, -300);
    EXPECT_EQ(child.rect().height, 100);
}

TEST_F(EngineWorld, VisibleRectIsClippedByTheScrollViewport) {
    Element& view = Add("View", nullptr, {0, 1000, 500, 500});
    view.AddComponent<ScrollRect>();
    Element& content = Add("Content", &view, {0, 0, 500, 2000});
    Element& row = Add("Row", &content, {0, 400, 500, 200});
    // The view covers 1000 to 1500 on the screen and the row 1400 to 1600, which leaves 100 of the
    // row's 200 units.
    EXPECT_EQ(VisibleScreenRect(row), (Rect{0, 1400, 500, 100}));
    row.rt.anchoredPosition.y = 600;
    // At 1600 to 1800 nothing of the row is inside the view, and the result is empty rather than a
    // rectangle of zero size.
    EXPECT_FALSE(VisibleScreenRect(row).has_value());
}

TEST(EngineMath, EulerAnglesReadBackInZeroTo360) {
    const Vec3 z = Quat::Euler({0, 0, -30}).EulerAngles();
    EXPECT_NEAR(z.z, 330, 1e-3f);
    const Vec3 e = Quat::Euler({30, 45, 60}).EulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.y, 45, 1e-3f);
    EXPECT_NEAR(e.z, 60, 1e-3f);
    // Two turns about the same axis add up: 10 and 20 degrees read back as 30.
    const Vec3 turned = (Quat::Euler({0, 0, 10}) * Quat::Euler({0, 0, 20})).EulerAngles();
    EXPECT_NEAR(turned.z, 30, 1e-3f);
    // A positive angle about z turns the x axis towards the y axis.
    const Vec3 v = Quat::AngleAxis(90, {0, 0, 1}).Rotate({1, 0, 0});
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_NEAR(v.y, 1, 1e-6f);
}

TEST(EngineMath, ParsesHtmlColours) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Short forms double each digit, so the alpha 8 becomes 88, which is 136. Hex digits need the
    // leading #, and wrong digits, wrong lengths and empty text give no colour.
    const Case cases[] = {
        {"#FF0000", Color{1, 0, 0, 1}},
        {"#f00", Color{1, 0, 0, 1}},
        {"#00FF0080", Color{0, 1, 0, 128 / 255.0f}},
        {"#00f8", Color{0, 0, 1, 136 / 255.0f}},
        {"red", Color{1, 0, 0, 1}},
        {"FF0000", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#12345", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Color::ParseHtml(c.text), c.expected);
    }
    EXPECT_EQ(Color::ParseHtml("#1A2B3C4D")->ToHex(), "#1A2B3C4D");
    // 0.5 * 255 is 127.5, which must round up to 128, written as 80; the alpha is written even
    // when it is full.
    EXPECT_EQ((Color{0.5f, 0, 1, 1}).ToHex(), "#8000FFFF");
}

} // namespace
} // namespace zeko

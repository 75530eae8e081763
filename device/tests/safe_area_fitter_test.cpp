/*
 * Checks the panel's anchors at the moments the fitter can act: on attachment, in a frame where
 * the safe area changed, once a screen size appears, and in the first frame of a panel built
 * outside the scene. Expected anchors are the area's edges over the screen size, except the top,
 * which is fixed at 0.97. SetScreen changes size and area together, since the fitter divides one
 * by the other.
 */
#include "device/safe_area_fitter.h"

#include "device_test.h"

using namespace zeko;

namespace {
void SetScreen(Scene& scene, int width, int height, Rect safeArea) {
    scene.screen().width = width;
    scene.screen().height = height;
    scene.screen().safeArea = safeArea;
}

void ExpectAnchors(const Element& e, Vec2 min, Vec2 max) {
    EXPECT_FLOAT_EQ(e.rt.anchorMin.x, min.x);
    EXPECT_FLOAT_EQ(e.rt.anchorMin.y, min.y);
    EXPECT_FLOAT_EQ(e.rt.anchorMax.x, max.x);
    EXPECT_FLOAT_EQ(e.rt.anchorMax.y, max.y);
}
} // namespace

TEST_F(Device, SafeAreaFitsPanelAtCreation) {
    struct Case {
        const char* name;
        int width, height;
        Rect safeArea;
        Vec2 anchorMin, anchorMax;
    };
    // In the landscape case the right edge is 132 + 2076 = 2208 of 2340. The last area ends at
    // 1000 of 1920, yet the top stays at 0.97.
    const Case cases[] = {
        {"full portrait screen", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 0.97f}},
        {"notch and gesture bar", 1080, 2340, {0, 96, 1080, 2148}, {0, 96.0f / 2340}, {1, 0.97f}},
        {"landscape cut-out", 2340, 1080, {132, 0, 2076, 1080}, {132.0f / 2340, 0}, {2208.0f / 2340, 0.97f}},
        {"area lower than the top anchor", 1080, 1920, {0, 0, 1080, 1000}, {0, 0}, {1, 0.97f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(scene, c.width, c.height, c.safeArea);
        Element& panel = Add("SafeArea");
        // No frame is run, so the fit has to come from attaching the component.
        auto* fitter = panel.AddComponent<SafeAreaFitter>();
        EXPECT_EQ(fitter->Panel, &panel);
        EXPECT_EQ(fitter->LastSafeArea, c.safeArea);
        ExpectAnchors(panel, c.anchorMin, c.anchorMax);
    }
}

TEST_F(Device, SafeAreaUnchangedLeavesAnchorsAlone) {
    Element& panel = Add("SafeArea");
    panel.AddComponent<SafeAreaFitter>();
    Frames(1);
    // Anchors written by someone else stay while the safe area does not change.
    panel.rt.anchorMin = {0.25f, 0.25f};
    panel.rt.anchorMax = {0.75f, 0.75f};
    // Update still runs in these frames, but the area equals LastSafeArea, so nothing is written.
    Frames(3);
    ExpectAnchors(panel, {0.25f, 0.25f}, {0.75f, 0.75f});
}

TEST_F(Device, SafeAreaChangedByRotationReanchorsInTheSameFrame) {
    SetScreen(scene, 1080, 2340, {0, 96, 1080, 2148});
    Element& panel = Add("SafeArea");
    panel.AddComponent<SafeAreaFitter>();
    Frames(2);
    SetScreen(scene, 2340, 1080, {132, 0, 2076, 1080});
    scene.screen().orientation = DeviceOrientation::LandscapeLeft;
    Frames(1);
    ExpectAnchors(panel, {132.0f / 2340, 0}, {2208.0f / 2340, 0.97f});
}

TEST_F(Device, SafeAreaWaitsForAScreenSize) {
    SetScreen(scene, 0, 0, {0, 0, 0, 0});
    Element& panel = Add("SafeArea");
    const RectTransform before = panel.rt;
    auto* fitter = panel.AddComponent<SafeAreaFitter>();
    // The area is known but the size is not. The fitter must not record this area yet, or the
    // later frame would see no change and skip the fit.
    scene.screen().safeArea = {0, 0, 1080, 1920};
    Frames(1);
    ExpectAnchors(panel, before.anchorMin, before.anchorMax);
    SetScreen(scene, 1080, 1920, {0, 0, 1080, 1920});
    Frames(1);
    EXPECT_EQ(fitter->LastSafeArea, (Rect{0, 0, 1080, 1920}));
    ExpectAnchors(panel, {0, 0}, {1, 0.97f});
}

TEST_F(Device, SafeAreaFitsAPanelBuiltOutsideTheSceneAtItsFirstFrame) {
    SetScreen(scene, 1080, 2340, {0, 96, 1080, 2148});
    auto detached = std::make_unique<Element>("SafeArea");
    // There is no scene yet, so attaching sets Panel but fits nothing.
    detached->AddComponent<SafeAreaFitter>();
    Element& panel = *scene.root().AppendChild(std::move(detached));
    Frames(1);
    ExpectAnchors(panel, {0, 96.0f / 2340}, {1, 0.97f});
}

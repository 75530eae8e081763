/*
 * Checks which components a visibility toggle reaches: the graphics of an element without a
 * canvas, or the canvas alone when there is one. It also covers an element with nothing to draw,
 * and a template whose copy must toggle without affecting the original.
 */
#include "device/toggle_renderer.h"

#include "device/space_prefab.h"
#include "device_test.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"

using namespace zeko;

TEST_F(Device, ToggleVisibilitySwitchesTheGraphicsOnAndOff) {
    Element& e = Add("Badge");
    auto* image = e.AddComponent<Image>();
    auto* text = e.AddComponent<Text>();
    text->enabled = false;  // a mixed state follows the first graphic
    auto* toggle = e.AddComponent<ToggleRenderer>();

    // The image starts enabled, so the first toggle turns both off, the text being off already;
    // the second turns both on, and the two stay in step from there.
    const bool expected[] = {false, true, false};
    for (bool enabled : expected) {
        toggle->ToggleVisibility();
        EXPECT_EQ(image->enabled, enabled);
        EXPECT_EQ(text->enabled, enabled);
    }
    // Toggling works on the components' enabled flags, so the element itself stays active.
    EXPECT_TRUE(e.activeSelf());
}

TEST_F(Device, ToggleVisibilitySwitchesACanvasAndLeavesItsGraphics) {
    Element& e = Add("Layer");
    auto* canvas = e.AddComponent<Canvas>();
    auto* rawImage = e.AddComponent<RawImage>();
    auto* toggle = e.AddComponent<ToggleRenderer>();

    toggle->ToggleVisibility();
    EXPECT_FALSE(canvas->enabled);
    EXPECT_TRUE(rawImage->enabled);
    toggle->ToggleVisibility();
    EXPECT_TRUE(canvas->enabled);
}

TEST_F(Device, ToggleVisibilityWithNothingToDrawReportsTheElement) {
    Element& e = Add("Empty");
    e.AddComponent<ToggleRenderer>()->ToggleVisibility();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Empty"), std::string::npos);
}

TEST_F(Device, ToggleRendererAndSpacePrefabCopyWithTheirTemplate) {
    auto tmpl = std::make_unique<Element>("Spacer");
    tmpl->AddComponent<SpacePrefab>();
    tmpl->AddComponent<Image>();
    tmpl->AddComponent<ToggleRenderer>();
    Element* copy = scene.Instantiate(*tmpl, &scene.root());
    ASSERT_NE(copy->GetComponent<SpacePrefab>(), nullptr);
    ASSERT_NE(copy->GetComponent<ToggleRenderer>(), nullptr);
    copy->GetComponent<ToggleRenderer>()->ToggleVisibility();
    EXPECT_FALSE(copy->GetComponent<Image>()->enabled);
    // The copy has its own Image, so switching that off must leave the template's enabled.
    EXPECT_TRUE(tmpl->GetComponent<Image>()->enabled);
}

/*
 * The tests build small element trees and check the commands that BuildDrawList makes of them, in
 * order and in their values. Layout has its origin at the lower left and y pointing up, while a
 * command's rectangle is given by its top left corner in pixels with y pointing down. Most
 * expected rectangles are therefore written as the screen height minus the upper edge. The
 * fixture's screen makes one unit one pixel, unless a test sets another size.
 */
#include <gtest/gtest.h>

#include "engine/draw_list.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "engine_test.h"

namespace zeko {
namespace {

class EngineDrawList : public test::EngineTest {
protected:
    Element& Picture(const std::string& name, Element* parent, Rect r, Color color = Color::White()) {
        Element& e = Add(name, parent, r);
        e.AddComponent<Image>()->color = color;
        return e;
    }
    // Flattens a list to strings so that order and nesting can be compared in one go; a clip shows
    // up as a pair around the content it applies to.
    std::vector<std::string> Names(const std::vector<DrawCommand>& list) {
        std::vector<std::string> out;
        for (const DrawCommand& c : list) {
            switch (c.kind) {
            case DrawCommand::Kind::PushClip: out.push_back("push:" + c.element->name()); break;
            case DrawCommand::Kind::PopClip: out.push_back("pop"); break;
            default: out.push_back(c.element->name());
            }
        }
        return out;
    }
};

// Invisible is active but has a fully transparent colour, which is enough to leave it out.
// Switching off the canvas drops what is below Layer while Layer itself stays active, as the last
// check shows.
TEST_F(EngineDrawList, ParentsBeforeChildrenSkippingInactiveAndSwitchedOffCanvases) {
    Element& panel = Picture("Panel", nullptr, {0, 0, 1000, 1000});
    Picture("Child", &panel, {0, 0, 10, 10});
    Picture("Hidden", &panel, {0, 0, 10, 10}).SetActive(false);
    Element& layer = Add("Layer", nullptr, {0, 0, 10, 10});
    auto* canvas = layer.AddComponent<Canvas>();
    Picture("InLayer", &layer, {0, 0, 10, 10});
    Picture("Sibling", nullptr, {0, 0, 10, 10});
    Picture("Invisible", nullptr, {0, 0, 10, 10}, Color::Clear());
    EXPECT_EQ(Names(BuildDrawList(*scene)), (std::vector<std::string>{"Panel", "Child", "InLayer", "Sibling"}));
    canvas->enabled = false;
    EXPECT_EQ(Names(BuildDrawList(*scene)), (std::vector<std::string>{"Panel", "Child", "Sibling"}));
    EXPECT_TRUE(layer.activeInHierarchy());
}

// A film's picture before its first frame has no texture: it draws nothing rather than a plain
// rectangle in its tint; once the frame is there it draws the texture.
TEST_F(EngineDrawList, ARawPictureDrawsOnlyOnceItHasATexture) {
    Element& film = Add("Film", nullptr, {0, 0, 100, 100});
    auto* raw = film.AddComponent<RawImage>();
    EXPECT_TRUE(BuildDrawList(*scene).empty());
    raw->texture = Texture::Create(4, 4, "frame");
    const auto list = BuildDrawList(*scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Texture);
    EXPECT_EQ(list[0].texture, raw->texture);
}

TEST_F(EngineDrawList, RectanglesAreTopLeftPixels) {
    scene->screen().width = 1080;
    scene->screen().height = 1920;
    Picture("E", nullptr, {100, 200, 400, 800});
    const auto list = BuildDrawList(*scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Solid);
    // The scale is 1080 / 1440 = 0.75, so x is 100 * 0.75 = 75 and the size 300 by 600. The upper
    // edge lies at (200 + 800) * 0.75 = 750 from the bottom, which is 1170 from the top.
    EXPECT_EQ(list[0].rect, (Rect{75, 1920 - 750, 300, 600}));
    // The pivot is flipped along with y: the lower left corner (0, 0) becomes (0, 1).
    EXPECT_EQ(list[0].pivot, (Vec2{0, 1}));
    EXPECT_EQ(list[0].rotationDegrees, 0);
}

TEST_F(EngineDrawList, RotationIsAboutThePivot) {
    Element& e = Picture("E", nullptr, {500, 500, 200, 100});
    // Moving the pivot to the centre makes (500, 500) the middle of the picture, so it now spans
    // 400 to 600 across and 450 to 550 upwards. The command keeps this unrotated rectangle and
    // carries the angle separately.
    e.rt.pivot = {0.5f, 0.5f};
    e.SetLocalEulerAngles({0, 0, 90});
    const auto list = BuildDrawList(*scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].rotationDegrees, 90, 1e-3f);
    EXPECT_NEAR(list[0].rect.x, 400, 1e-3f);
    EXPECT_NEAR(list[0].rect.y, 2560 - 550, 1e-3f);
    EXPECT_EQ(list[0].pivot, (Vec2{0.5f, 0.5f}));
}

// The viewport covers y from 1000 to 1500. Row lies at 1000 to 1200 and is drawn, while Far begins
// at 2800 and is dropped altogether. After is a sibling of the view, so it has to come behind the
// pop.
TEST_F(EngineDrawList, ScrollViewportsClipTheirContent) {
    Element& view = Picture("View", nullptr, {0, 1000, 500, 500});
    view.AddComponent<ScrollRect>();
    Element& content = Add("Content", &view, {0, 0, 500, 2000});
    Picture("Row", &content, {0, 0, 500, 200});
    Picture("Far", &content, {0, 1800, 500, 200});  // outside the viewport
    Picture("After", nullptr, {0, 0, 10, 10});
    const auto list = BuildDrawList(*scene);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"View", "push:View", "Row", "pop", "After"}));
    EXPECT_EQ(list[1].rect, (Rect{0, 2560 - 1500, 500, 500}));
}

TEST_F(EngineDrawList, ImagesCarryFillSpriteAndFittedAspect) {
    Element& bar = Picture("Bar", nullptr, {0, 0, 300, 400});
    auto* image = bar.GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillAmount = 0.25f;
    Element& icon = Picture("Icon", nullptr, {100, 200, 300, 400});
    auto* picture = icon.GetComponent<Image>();
    picture->sprite = sprites.Get("dot");  // 4 × 4
    picture->preserveAspect = true;
    const auto list = BuildDrawList(*scene);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(list[0].fillAmount, 0.25f);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(list[1].sprite->name, "dot");
    // A square fitted into 300 × 400, held at the pivot (the lower edge).
    EXPECT_EQ(list[1].rect, (Rect{100, 2560 - 500, 300, 300}));
}

// The screen scale of 0.75 times the menu's local scale of 2 gives 1.5 pixels per unit, and the
// font size stays at 40 units beside it. The parameter "open" is not set anywhere, so the pose for
// false applies and its alpha of 0.5 reaches the label below the menu. The text without content
// adds no command.
TEST_F(EngineDrawList, TextsCarryTheirPixelScaleAndAreFadedByTheirAnimator) {
    scene->screen().width = 1080;
    scene->screen().height = 1920;
    Element& menu = Add("Menu", nullptr, {0, 0, 500, 500});
    menu.rt.localScale = {2, 2, 1};
    auto* animator = menu.AddComponent<Animator>();
    Animator::Transition fade;
    fade.parameter = "open";
    fade.whenFalse.alpha = 0.5f;
    fade.whenTrue.alpha = 1.0f;
    animator->transitions.push_back(fade);
    Element& label = Add("Label", &menu, {0, 0, 500, 100});
    auto* text = label.AddComponent<Text>();
    text->text = "Hallo";
    text->fontSize = 40;
    Add("Empty", &menu).AddComponent<Text>();
    Frames(1);
    const auto list = BuildDrawList(*scene);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list[0].text, "Hallo");
    EXPECT_FLOAT_EQ(list[0].style.fontSize, 40);
    EXPECT_FLOAT_EQ(list[0].pixelsPerUnit, 1.5f);
    EXPECT_FLOAT_EQ(list[0].color.a, 0.5f);
}

} // namespace
} // namespace zeko

#include <gtest/gtest.h>

#include "platform/images/sdl_image_codec.h"
#include "platform/images/surface_texture.h"
#include "platform/images/svg_sprite_library.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/renderer.h"
#include "platform/text/text_engine.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

using test::Channels;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

std::shared_ptr<Texture> Filled(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    auto t = Texture::Create(w, h, "test");
    t->rgba.resize(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < t->rgba.size(); i += 4) {
        t->rgba[i] = r;
        t->rgba[i + 1] = g;
        t->rgba[i + 2] = b;
        t->rgba[i + 3] = a;
    }
    return t;
}

class RendererTest : public ::testing::Test {
protected:
    RendererTest() : m_text(0.75f), m_sprites(test::SpritesDir()) {
        m_canvas = std::move(OffscreenCanvas::Create(200, 200).value());
        m_renderer = std::make_unique<Renderer>(m_canvas->renderer(), m_text, &m_sprites);
    }
    void Render(const std::vector<DrawCommand>& commands, Color clear = Color::Black()) { m_renderer->Render(commands, clear); }
    std::uint32_t At(int x, int y) const { return m_canvas->PixelAt(x, y); }

    TextEngine m_text;
    SvgSpriteLibrary m_sprites;
    std::unique_ptr<OffscreenCanvas> m_canvas;
    std::unique_ptr<Renderer> m_renderer;
};

TEST_F(RendererTest, SolidRectanglesCoverExactlyTheirPixels) {
    Render({test::Solid({50, 60, 20, 10}, Color{1, 0, 0, 1})});
    EXPECT_EQ(At(50, 60), kRed);
    EXPECT_EQ(At(69, 69), kRed);
    EXPECT_EQ(At(49, 60), kBlack);
    EXPECT_EQ(At(70, 60), kBlack);
    EXPECT_EQ(At(50, 70), kBlack);
}

TEST_F(RendererTest, TintMultipliesThePictureAndAlphaBlends) {
    auto white = Sprite::FromTexture(Filled(8, 8, 255, 255, 255), "white");
    auto grey = Sprite::FromTexture(Filled(8, 8, 128, 128, 128), "grey");
    Render({test::SpriteCommand(white, {0, 0, 100, 100}, Color{0, 1, 0, 1}),
            test::SpriteCommand(grey, {100, 0, 100, 100}, Color{1, 0, 1, 1}),
            test::SpriteCommand(white, {0, 100, 100, 100}, Color{1, 1, 1, 0.5f})},
           Color{0, 0, 1, 1});
    EXPECT_EQ(At(50, 50), 0xFF00FF00u);
    auto magenta = Channels(At(150, 50));
    EXPECT_NEAR(magenta.r, 128, 1);
    EXPECT_EQ(magenta.g, 0);
    EXPECT_NEAR(magenta.b, 128, 1);
    auto half = Channels(At(50, 150));  // white at half over blue
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 255, 1);
    EXPECT_EQ(At(150, 150), kBlue);
}

TEST_F(RendererTest, NestedClipsIntersectAndPopRestores) {
    Render({test::Clip({20, 20, 100, 100}), test::Clip({60, 0, 100, 200}),
            test::Solid({0, 0, 200, 200}, Color::White()),  // only 60..120 × 20..120 shows
            test::Unclip(),
            test::Solid({0, 150, 200, 10}, Color{1, 0, 0, 1}),  // outer clip again: nothing at y 150
            test::Unclip(),
            test::Solid({0, 190, 10, 10}, Color{0, 0, 1, 1}),  // no clip left
            test::Unclip()});                                  // an extra pop is harmless
    EXPECT_EQ(At(60, 20), kWhite);
    EXPECT_EQ(At(119, 119), kWhite);
    EXPECT_EQ(At(59, 50), kBlack);
    EXPECT_EQ(At(120, 50), kBlack);
    EXPECT_EQ(At(100, 19), kBlack);
    EXPECT_EQ(At(100, 155), kBlack);
    EXPECT_EQ(At(5, 195), kBlue);
}

TEST_F(RendererTest, ClipWithoutAreaHidesEverything) {
    Render({test::Clip({0, 0, 100, 100}), test::Clip({150, 150, 10, 10}), test::Solid({0, 0, 200, 200}, Color::White())});
    EXPECT_EQ(test::InkBounds(*m_canvas, kBlack).w, 0);
}

TEST_F(RendererTest, OneColourPicturesScaledMatchTheStretchedPicture) {
    // The same half-transparent orange, once as a one-colour picture and once with one odd pixel
    // in a corner, so that only the second is stretched pixel by pixel.
    auto plain = Filled(4, 4, 255, 128, 64, 160);
    auto odd = Filled(4, 4, 255, 128, 64, 160);
    odd->rgba[0] = 0;
    Color tint{0.5f, 1, 1, 0.8f};
    Render({test::SpriteCommand(Sprite::FromTexture(plain, "plain"), {0, 0, 100, 150}, tint),
            test::SpriteCommand(Sprite::FromTexture(odd, "odd"), {100, 0, 100, 150}, tint)},
           Color{0, 0, 1, 1});
    auto fast = Channels(At(50, 120)), stretched = Channels(At(150, 120));
    EXPECT_NEAR(fast.r, stretched.r, 1);
    EXPECT_NEAR(fast.g, stretched.g, 1);
    EXPECT_NEAR(fast.b, stretched.b, 1);
    EXPECT_NEAR(fast.a, stretched.a, 1);
    EXPECT_EQ(At(50, 150), kBlue);  // nothing below the rectangle
}

// A content picture's loader decodes it again at the size it is drawn at: the renderer notes that
// size, and the copy (its sprite still counting in the picture's own units) drawn there gives the
// pixels of the picture scaled by the renderer, on every draw and with the prepared copies too.
TEST_F(RendererTest, APictureDecodedAtItsDrawnSizeDrawsTheSamePixelsAsTheScaledPicture) {
    auto full = Texture::Create(150, 120, "file:///picture.png");
    full->rgba.resize(std::size_t(150) * 120 * 4);
    for (std::size_t i = 0; i < full->rgba.size(); ++i) full->rgba[i] = i % 4 == 3 ? 255 : std::uint8_t(i * 37 % 251);
    const Rect target{13, 21, 97, 61};
    std::vector<std::vector<std::uint32_t>> scaled;
    auto sprite = Sprite::FromTexture(full, full->source);
    for (int frame = 0; frame < 3; ++frame) {
        Render({test::SpriteCommand(sprite, target, Color::White())});
        scaled.emplace_back();
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) scaled.back().push_back(At(x, y));
        EXPECT_EQ(full->drawnWidth, 97);
        EXPECT_EQ(full->drawnHeight, 61);
    }
    auto copy = ScaledTexture(*full, 97, 61);
    ASSERT_TRUE(copy.ok()) << copy.error();
    (*copy)->unitWidth = 150;
    (*copy)->unitHeight = 120;
    sprite->texture = *copy;
    for (int frame = 0; frame < 3; ++frame) {
        Render({test::SpriteCommand(sprite, target, Color::White())});
        int differing = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) differing += At(x, y) != scaled[std::size_t(frame)][std::size_t(y * 200 + x)];
        EXPECT_EQ(differing, 0) << "frame " << frame;
    }
}

TEST_F(RendererTest, OpaqueCoverOfTheWholeOutputHidesWhatCameBeforeAndKeepsTheClips) {
    Render({test::Solid({0, 0, 50, 50}, Color{1, 0, 0, 1}),
            test::Clip({100, 100, 50, 50}),
            test::Solid({0, 0, 200, 200}, Color{1, 0, 0, 1}),  // clipped: covers only part
            test::Unclip(),
            test::Solid({-5, -5, 210, 210}, Color::White()),  // the whole output, opaque
            test::Clip({0, 0, 100, 200}),
            test::Solid({0, 0, 200, 10}, Color{0, 0, 1, 1}),
            test::Unclip()},
           Color{0, 1, 0, 1});
    EXPECT_EQ(At(10, 100), kWhite);
    EXPECT_EQ(At(120, 120), kWhite);
    EXPECT_EQ(At(50, 5), kBlue);
    EXPECT_EQ(At(150, 5), kWhite);  // the clip pushed after the cover still holds
    // A cover that is not opaque, or not the whole output, hides nothing.
    Render({test::Solid({0, 0, 50, 50}, Color{1, 0, 0, 1}), test::Solid({0, 0, 200, 200}, Color{1, 1, 1, 0.5f}),
            test::Solid({1, 0, 199, 200}, Color::White())});
    auto under = Channels(At(0, 10));
    EXPECT_NEAR(under.r, 255, 1);
    EXPECT_NEAR(under.g, 128, 2);
}

struct FillCase {
    Image::FillMethod method;
    float amount;
    std::vector<std::pair<int, int>> filled, empty;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << "method " << int(c.method) << " amount " << c.amount; }

class FillAmount : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, DrawsOnlyTheFilledPart) {
    auto white = Sprite::FromTexture(Filled(16, 16, 255, 255, 255), "white");
    DrawCommand c = test::SpriteCommand(white, {0, 0, 200, 200});
    c.fillMethod = GetParam().method;
    c.fillAmount = GetParam().amount;
    Render({c});
    for (auto [x, y] : GetParam().filled) EXPECT_EQ(At(x, y), kWhite) << x << "," << y;
    for (auto [x, y] : GetParam().empty) EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillAmount,
    ::testing::Values(
        FillCase{Image::FillMethod::Horizontal, 0.3f, {{2, 100}, {57, 100}}, {{62, 100}, {190, 100}}},
        FillCase{Image::FillMethod::Vertical, 0.25f, {{100, 198}, {100, 152}}, {{100, 148}, {100, 10}}},
        // From the bottom, clockwise: a quarter is the lower left quadrant.
        FillCase{Image::FillMethod::Radial360, 0.25f, {{40, 160}, {10, 190}}, {{160, 160}, {40, 40}, {160, 40}}},
        FillCase{Image::FillMethod::Radial360, 0.75f, {{40, 160}, {40, 40}, {160, 40}}, {{160, 160}}},
        FillCase{Image::FillMethod::Horizontal, 0, {}, {{0, 0}, {100, 100}}}));

TEST_F(RendererTest, SolidsFillToo) {
    DrawCommand c = test::Solid({0, 0, 200, 200}, Color::White());
    c.fillMethod = Image::FillMethod::Horizontal;
    c.fillAmount = 0.5f;
    Render({c});
    EXPECT_EQ(At(90, 100), kWhite);
    EXPECT_EQ(At(110, 100), kBlack);
}

TEST_F(RendererTest, RotationTurnsAboutThePivotCounterClockwise) {
    // A bar from the pivot to the right; a quarter turn points it up on screen.
    DrawCommand bar = test::Solid({100, 95, 80, 10}, Color::White());
    bar.pivot = {0, 0.5f};
    bar.rotationDegrees = 90;
    Render({bar});
    EXPECT_EQ(At(100, 40), kWhite);
    EXPECT_EQ(At(150, 100), kBlack);
    EXPECT_EQ(At(100, 150), kBlack);

    // Turned and half transparent, after an opaque solid: it still blends.
    DrawCommand glass = test::Solid({0, 0, 40, 40}, Color{1, 1, 1, 0.5f});
    glass.rotationDegrees = 45;
    Render({test::Solid({0, 0, 1, 1}, Color{0, 0, 1, 1}), glass});
    auto blended = Channels(At(20, 20));
    EXPECT_NEAR(blended.r, 128, 2);

    auto white = Sprite::FromTexture(Filled(8, 8, 255, 255, 255), "white");
    DrawCommand picture = test::SpriteCommand(white, {100, 95, 80, 10});
    picture.pivot = {0, 0.5f};
    picture.rotationDegrees = -90;  // clockwise: points down
    Render({picture});
    EXPECT_EQ(At(100, 160), kWhite);
    EXPECT_EQ(At(100, 40), kBlack);
}

TEST_F(RendererTest, PreserveAspectLeavesBandsAroundAWidePicture) {
    auto wide = Sprite::FromTexture(Filled(40, 20, 255, 255, 255), "wide");
    DrawCommand c = test::SpriteCommand(wide, {0, 0, 200, 200});
    c.preserveAspect = true;
    Render({c});
    EXPECT_EQ(At(100, 45), kBlack);
    EXPECT_EQ(At(100, 55), kWhite);
    EXPECT_EQ(At(100, 145), kWhite);
    EXPECT_EQ(At(100, 155), kBlack);
}

TEST_F(RendererTest, SpriteRectanglePicksPartOfTheTextureCountedFromTheBottom) {
    auto t = Filled(2, 2, 255, 0, 0);
    // Bottom row blue: rows are stored top first.
    for (int i = 8; i < 16; i += 4) t->rgba[std::size_t(i)] = 0, t->rgba[std::size_t(i) + 2] = 255;
    auto sprite = Sprite::FromTexture(t, "parts");
    sprite->rect = {0, 0, 2, 1};  // the bottom row
    Render({test::SpriteCommand(sprite, {0, 0, 200, 200})});
    EXPECT_EQ(At(100, 100), kBlue);
}

TEST_F(RendererTest, RawTexturesAreUploadedAgainWhenTheirVersionChanges) {
    auto texture = Filled(4, 4, 255, 0, 0);
    DrawCommand c = test::TextureCommand(texture, {0, 0, 200, 200});
    Render({c});
    EXPECT_EQ(At(100, 100), kRed);

    // New pixels without a new version: the uploaded copy stays.
    auto blue = Filled(4, 4, 0, 0, 255);
    texture->rgba = blue->rgba;
    Render({c});
    EXPECT_EQ(At(100, 100), kRed);

    texture->version++;
    Render({c});
    EXPECT_EQ(At(100, 100), kBlue);
}

TEST_F(RendererTest, RawTextureUvRectangleCountsFromTheBottom) {
    auto texture = Filled(2, 2, 255, 0, 0);
    for (int i = 8; i < 16; i += 4) texture->rgba[std::size_t(i)] = 0, texture->rgba[std::size_t(i) + 2] = 255;
    Render({test::TextureCommand(texture, {0, 0, 200, 200}, {0, 0.5f, 1, 0.5f})});  // the upper half
    EXPECT_EQ(At(100, 100), kRed);
}

TEST_F(RendererTest, RawImageWithoutTextureIsAPlainRectangle) {
    DrawCommand c = test::TextureCommand(nullptr, {0, 0, 100, 100});
    c.color = Color{1, 0, 0, 1};
    Render({c});
    EXPECT_EQ(At(50, 50), kRed);
    c.texture = std::make_shared<Texture>();  // a player's, no pixels yet
    Render({c});
    EXPECT_EQ(At(50, 50), kBlack);
}

TEST_F(RendererTest, FilmFramesInTheRenderersOwnLayoutDrawWithTheirColours) {
    // Blue, green, red, alpha per pixel: a red frame, then a half-transparent one over blue.
    auto frame = Filled(4, 4, 0, 0, 255);
    frame->order = Texture::Order::Bgra;
    frame->opaque = true;
    DrawCommand c = test::TextureCommand(frame, {0, 0, 200, 200});
    Render({c});
    EXPECT_EQ(At(100, 100), kRed);
    for (std::size_t i = 3; i < frame->rgba.size(); i += 4) frame->rgba[i] = 0;
    frame->opaque = false;
    frame->version++;
    Render({c}, Color{0, 0, 1, 1});
    EXPECT_EQ(At(100, 100), kBlue);
    // Keyed by the material, the layout is read the same way.
    auto green = Filled(4, 4, 30, 230, 20);
    green->order = Texture::Order::Bgra;
    DrawCommand keyed = test::TextureCommand(green, {0, 0, 200, 200});
    keyed.material = "GreenScreen";
    Render({keyed}, Color{0, 0, 1, 1});
    EXPECT_EQ(At(100, 100), kBlue);
}

TEST_F(RendererTest, GreenScreenMaterialKeysOutTheGreen) {
    auto green = Filled(4, 4, 20, 230, 30);
    DrawCommand c = test::TextureCommand(green, {0, 0, 200, 200});
    c.material = "GreenScreen";
    Render({c}, Color{0, 0, 1, 1});
    EXPECT_EQ(At(100, 100), kBlue);
    c.material.clear();
    Render({c}, Color{0, 0, 1, 1});
    EXPECT_EQ(Channels(At(100, 100)).g, 230);

    DrawCommand picture = test::SpriteCommand(Sprite::FromTexture(green, "green"), {0, 0, 200, 200});
    picture.material = "GreenScreen";
    Render({picture}, Color{0, 0, 1, 1});
    EXPECT_EQ(At(100, 100), kBlue);
}

// The width of the soft edge where a built-in picture's red disc meets the white background:
// a picture scaled up from its small texture smears it over several pixels.
int EdgeWidth(const OffscreenCanvas& canvas, int y) {
    int soft = 0;
    for (int x = 0; x < canvas.width(); ++x) {
        auto c = Channels(canvas.PixelAt(x, y));
        if (c.g > 10 && c.g < 245) ++soft;
    }
    return soft;
}

TEST_F(RendererTest, BuiltinPicturesAreRedrawnSharpAtTheirDrawnSize) {
    auto canvas = std::move(OffscreenCanvas::Create(600, 600).value());
    auto dot = m_sprites.Get("DotActive");
    ASSERT_TRUE(dot->builtin);
    Renderer crisp(canvas->renderer(), m_text, &m_sprites);
    DrawCommand c = test::SpriteCommand(dot, {0, 0, 600, 600});
    crisp.Render({c}, Color::White());
    int sharp = EdgeWidth(*canvas, 300);

    // Without the library the picture's own pixels are scaled.
    ASSERT_TRUE(m_sprites.EnsurePixels(*dot->texture));
    Renderer scaled(canvas->renderer(), m_text, nullptr);
    scaled.Render({c}, Color::White());
    int blurred = EdgeWidth(*canvas, 300);
    EXPECT_LE(sharp, 4);
    EXPECT_GT(blurred, 2 * sharp);

    // A sprite of one's own made from the picture's texture is redrawn sharp as well.
    auto copy = Sprite::FromTexture(dot->texture, "copy", {0, 0});
    crisp.Render({test::SpriteCommand(copy, {0, 0, 600, 600})}, Color::White());
    EXPECT_EQ(EdgeWidth(*canvas, 300), sharp);
}

TEST_F(RendererTest, BuiltinPicturesAreDrawnAtTheSizeTheCopyTakes) {
    // A copy into 100.7 pixels takes 100: the picture drawn for it is the one drawn for 100,
    // not one of 101 squeezed by a pixel.
    auto dot = m_sprites.Get("DotActive");
    Render({test::SpriteCommand(dot, {10, 10, 100, 100})}, Color::White());
    std::vector<std::uint32_t> exact;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) exact.push_back(At(x, y));
    Render({test::SpriteCommand(dot, {10, 10, 100.7f, 100.7f})}, Color::White());
    std::vector<std::uint32_t> fractional;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) fractional.push_back(At(x, y));
    EXPECT_EQ(exact, fractional);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheCanvas) {
    Render({test::Solid({0, 0, 100, 200}, Color{1, 0, 0, 1}), test::Solid({100, 0, 100, 200}, Color{0, 0, 1, 1})});
    auto path = (test::OutputDir() / "halves.png").string();
    ASSERT_TRUE(m_canvas->SavePng(path));
    SdlImageCodec codec;
    auto decoded = codec.DecodeFile(path);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded.value()->width, 200);
    EXPECT_EQ(decoded.value()->height, 200);
    const auto& px = decoded.value()->rgba;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[2], 0);
    std::size_t right = (10 * 200 + 150) * 4;
    EXPECT_EQ(px[right], 0);
    EXPECT_EQ(px[right + 2], 255);
}

} // namespace
} // namespace zeko::platform

// Pictures kept scaled and tinted to their drawn size on the software renderer: the frames that
// use such a copy show the pixels of the first frame, which scales and tints while it draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/images/svg_sprite_library.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/texture_cache.h"
#include "platform/text/text_engine.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

constexpr int kWidth = 300, kHeight = 200;

// A photo-like picture: smooth gradients, and a ring of alpha when `transparent`.
std::shared_ptr<Texture> Photo(int w, int h, bool transparent) {
    auto t = Texture::Create(w, h, "photo");
    t->rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &t->rgba[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(x * 255 / w);
            p[1] = std::uint8_t(y * 255 / h);
            p[2] = std::uint8_t((x * 7 + y * 3) & 0xFF);
            p[3] = transparent ? std::uint8_t((x + y) * 255 / (w + h)) : 255;
        }
    return t;
}

std::vector<std::uint32_t> Pixels(const OffscreenCanvas& canvas) {
    std::vector<std::uint32_t> out;
    out.reserve(std::size_t(canvas.width()) * canvas.height());
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) out.push_back(canvas.PixelAt(x, y));
    return out;
}

int LargestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(int(a[i] >> shift & 0xFF) - int(b[i] >> shift & 0xFF)));
    return largest;
}

struct PreparedCase {
    const char* name;
    std::function<std::vector<DrawCommand>()> commands;
    int tolerance;   // largest channel difference allowed against the frame that scaled itself
    friend void PrintTo(const PreparedCase& c, std::ostream* out) { *out << c.name; }
};

DrawCommand Picture(std::shared_ptr<Texture> t, Rect r, Color tint = Color::White()) {
    return test::SpriteCommand(Sprite::FromTexture(std::move(t), "photo"), r, tint);
}

class PreparedPictures : public ::testing::TestWithParam<PreparedCase> {
protected:
    PreparedPictures() : m_text(0.75f), m_sprites(test::SpritesDir()) {
        m_canvas = std::move(OffscreenCanvas::Create(kWidth, kHeight).value());
        m_renderer = std::make_unique<Renderer>(m_canvas->renderer(), m_text, &m_sprites);
    }
    TextEngine m_text;
    SvgSpriteLibrary m_sprites;
    std::unique_ptr<OffscreenCanvas> m_canvas;
    std::unique_ptr<Renderer> m_renderer;
};

TEST_P(PreparedPictures, LaterFramesShowTheFirstFramesPixels) {
    const PreparedCase& c = GetParam();
    auto commands = c.commands();
    const Color background{0.2f, 0.4f, 0.6f, 1};
    m_renderer->Render(commands, background);   // scales while drawing; asks for a copy
    auto first = Pixels(*m_canvas);
    m_renderer->Render(commands, background);   // makes the copies and draws them
    auto second = Pixels(*m_canvas);
    m_renderer->Render(commands, background);   // draws the kept copies
    auto third = Pixels(*m_canvas);
    EXPECT_LE(LargestDifference(first, second), c.tolerance);
    EXPECT_EQ(second, third);
    if (c.tolerance == 0) {
        EXPECT_EQ(first, second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreparedPictures,
    ::testing::Values(
        PreparedCase{"OpaqueScaledUp", [] { return std::vector{Picture(Photo(64, 48, false), {10.3f, 20.6f, 150.7f, 101.2f})}; }, 0},
        PreparedCase{"OpaqueScaledDownAndTinted",
                     [] { return std::vector{Picture(Photo(400, 300, false), {5, 5, 120, 90}, Color{0.8f, 0.6f, 1, 1})}; }, 0},
        PreparedCase{"TransparentScaledAndBlended", [] { return std::vector{Picture(Photo(90, 70, true), {20, 10, 233, 171})}; }, 0},
        PreparedCase{"PartlyOffTheOutput", [] { return std::vector{Picture(Photo(64, 48, false), {-30.5f, 150, 200, 100})}; }, 0},
        PreparedCase{"PartOfARawTexture",
                     [] { return std::vector{test::TextureCommand(Photo(80, 80, false), {10, 10, 250, 170}, {0.25f, 0.25f, 0.5f, 0.5f})}; }, 0},
        // Blending a tinted copy takes the renderer's plain blend instead of its tinting one,
        // whose rounding differs a little where pixels are partly transparent.
        PreparedCase{"TransparentTintedAndFaded",
                     [] { return std::vector{Picture(Photo(90, 70, true), {20, 10, 233, 171}, Color{1, 0.5f, 0.5f, 0.7f})}; }, 2}),
    [](const ::testing::TestParamInfo<PreparedCase>& info) { return std::string(info.param.name); });

// A scaled draw cut by a clip scales the part that shows on its own, which shifts it by up to half
// a picture pixel; the copy is cut instead, so it shows the uncut picture's pixels.
TEST_F(PreparedPictures, ACopyCutByAClipShowsTheUncutPicturesPixels) {
    auto photo = Photo(64, 48, false);
    const Rect where{10.5f, 10, 250, 170};
    m_renderer->Render({Picture(photo, where)}, Color::Black());
    auto uncut = Pixels(*m_canvas);
    const SDL_Rect clip{40, 30, 150, 100};
    std::vector<DrawCommand> commands{test::Clip({40, 30, 150, 100}), Picture(photo, where), test::Unclip()};
    for (int frame = 0; frame < 3; ++frame) m_renderer->Render(commands, Color::Black());
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            wrong += m_canvas->PixelAt(x, y) != (inside ? uncut[std::size_t(y) * kWidth + x] : 0xFF000000u);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PreparedPictures, MakingACopyInTheMiddleOfAFrameKeepsTheClip) {
    std::vector<DrawCommand> commands{test::Clip({0, 0, 100, 100}), Picture(Photo(64, 48, false), {0, 0, 150, 150}),
                                      test::Solid({0, 0, 300, 200}, Color::White()), test::Unclip()};
    for (int frame = 0; frame < 3; ++frame) {
        m_renderer->Render(commands, Color::Black());
        EXPECT_EQ(m_canvas->PixelAt(50, 50), 0xFFFFFFFFu) << frame;
        EXPECT_EQ(m_canvas->PixelAt(120, 120), 0xFF000000u) << frame;
    }
}

TEST_F(PreparedPictures, NewPixelsOfAPictureAreShownFromTheFrameTheyArrive) {
    auto photo = Photo(32, 32, false);
    std::vector<DrawCommand> commands{Picture(photo, {0, 0, 300, 200})};
    for (int frame = 0; frame < 3; ++frame) m_renderer->Render(commands, Color::Black());
    for (auto& p : photo->rgba) p = 255;
    photo->version++;
    for (int frame = 0; frame < 3; ++frame) {
        m_renderer->Render(commands, Color::Black());
        EXPECT_EQ(m_canvas->PixelAt(150, 100), 0xFFFFFFFFu) << frame;
    }
}

// The cache itself: when copies are made, how long they stay and how much memory they take.
class PreparedCopies : public ::testing::Test {
protected:
    static constexpr std::size_t kCopyBytes = 100 * 100 * 4;
    PreparedCopies() { m_canvas = std::move(OffscreenCanvas::Create(kWidth, kHeight).value()); }

    UploadedTexture Source(TextureCache& cache) { return cache.Get(m_photo, false); }
    static UploadedTexture Copy(TextureCache& cache, const UploadedTexture& source, int width = 100, int height = 100) {
        return cache.Prepared(source, {0, 0, 64, 48}, width, height, {255, 255, 255, 255});
    }

    std::unique_ptr<OffscreenCanvas> m_canvas;
    std::shared_ptr<Texture> m_photo = Photo(64, 48, false);
};

TEST_F(PreparedCopies, MadeOnTheSecondRequestAndKeptWhileDrawn) {
    TextureCache cache(m_canvas->renderer());
    UploadedTexture source = Source(cache);
    EXPECT_EQ(Copy(cache, source).texture, nullptr);
    cache.EndFrame();
    UploadedTexture made = Copy(cache, source);
    ASSERT_NE(made.texture, nullptr);
    EXPECT_EQ(made.width, 100);
    EXPECT_EQ(made.height, 100);
    EXPECT_TRUE(made.opaque);
    EXPECT_NE(made.id, source.id);
    for (std::uint64_t frame = 0; frame < 3 * TextureCache::kKeepFrames; ++frame) {
        cache.EndFrame();
        Source(cache);
        EXPECT_EQ(Copy(cache, source).texture, made.texture);
    }
    EXPECT_EQ(cache.preparedCount(), 1u);
    EXPECT_EQ(cache.preparedBytes(), kCopyBytes);
}

TEST_F(PreparedCopies, ASizeOrTintThatChangesEveryFrameMakesNone) {
    TextureCache cache(m_canvas->renderer());
    for (int frame = 0; frame < 50; ++frame) {
        UploadedTexture source = Source(cache);
        EXPECT_EQ(Copy(cache, source, 100 + frame).texture, nullptr);
        EXPECT_EQ(cache.Prepared(source, {0, 0, 64, 48}, 100, 100, {255, 255, 255, Uint8(200 + frame)}).texture, nullptr);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.preparedCount(), 0u);
    EXPECT_EQ(cache.preparedBytes(), 0u);
}

TEST_F(PreparedCopies, DroppedWhenNotDrawnForTheKeepFrames) {
    TextureCache cache(m_canvas->renderer());
    UploadedTexture source = Source(cache);
    Copy(cache, source);
    ASSERT_NE(Copy(cache, source).texture, nullptr);
    cache.EndFrame();   // the frame that drew it
    for (std::uint64_t frame = 0; frame < TextureCache::kKeepFrames; ++frame) cache.EndFrame();
    EXPECT_EQ(cache.preparedCount(), 1u);
    cache.EndFrame();
    EXPECT_EQ(cache.preparedCount(), 0u);
    EXPECT_EQ(cache.preparedBytes(), 0u);
}

TEST_F(PreparedCopies, TheBudgetBoundsTheMemoryAndSparesWhatTheFrameDraws) {
    TextureCache cache(m_canvas->renderer(), 2 * kCopyBytes);
    UploadedTexture source = Source(cache);
    auto made = [&](int height) {
        Copy(cache, source, 100, height);
        return Copy(cache, source, 100, height).texture != nullptr;
    };
    EXPECT_TRUE(made(100));
    EXPECT_TRUE(made(99));
    // Both drawn in this frame: no room for a third.
    EXPECT_FALSE(made(98));
    EXPECT_EQ(cache.preparedCount(), 2u);
    cache.EndFrame();
    // In the next frame the least recently drawn one makes room.
    Source(cache);
    Copy(cache, source, 100, 99);
    EXPECT_TRUE(made(98));
    EXPECT_EQ(cache.preparedCount(), 2u);
    EXPECT_LE(cache.preparedBytes(), 2 * kCopyBytes);
    EXPECT_NE(Copy(cache, source, 100, 99).texture, nullptr);
    // Larger than the whole budget: never made.
    EXPECT_EQ(Copy(cache, source, 300, 300).texture, nullptr);
    EXPECT_EQ(Copy(cache, source, 300, 300).texture, nullptr);
}

// A 288 x 288 picture (nine tiles a side) that shows only its four 40 x 40 corners, partly see-through.
std::shared_ptr<Texture> Corners(Texture::Order order) {
    auto t = Photo(288, 288, false);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 288; ++x) {
            const bool corner = (x < 40 || x >= 248) && (y < 40 || y >= 248);
            t->rgba[(std::size_t(y) * 288 + x) * 4 + 3] = corner ? std::uint8_t(120 + x % 100) : 0;
        }
    t->order = order;
    return t;
}

TEST(SeeThroughPictures, OnlyTheStripsThatShowAreKeptForAMostlySeeThroughPicture) {
    auto canvas = std::move(OffscreenCanvas::Create(kWidth, kHeight).value());
    TextureCache cache(canvas->renderer());
    UploadedTexture corners = cache.Get(Corners(Texture::Order::Rgba), false);
    ASSERT_TRUE(corners.shows);
    // Two rows of tiles at the top and two at the bottom, each with a strip at either side.
    const std::vector<SDL_Rect> expected{{0, 0, 64, 32},    {224, 0, 64, 32},    {0, 32, 64, 32},    {224, 32, 64, 32},
                                         {0, 224, 64, 32},  {224, 224, 64, 32},  {0, 256, 64, 32},   {224, 256, 64, 32}};
    ASSERT_EQ(corners.shows->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const SDL_Rect& a = (*corners.shows)[i];
        const SDL_Rect& b = expected[i];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h) << i;
    }
    // A picture that shows almost everywhere, or a small one, is copied whole.
    EXPECT_FALSE(cache.Get(Photo(288, 288, true), false).shows);
    EXPECT_FALSE(cache.Get(Photo(64, 48, true), false).shows);
}

// Drawn at its own size, by its strips, such a picture gives the pixels of the same picture
// copied whole (a frame in the renderer's own layout, which is never cut into strips).
TEST(SeeThroughPictures, CopiedByTheirStripsTheyShowThePixelsOfAWholeCopy) {
    struct Case {
        Rect at;
        Color tint;
    } cases[] = {{{5.6f, 7.2f, 288, 288}, Color::White()}, {{-20.5f, -30.3f, 288, 288}, Color{1, 1, 1, 0.9f}},
                 {{10, 0, 288, 288}, Color{0.5f, 1, 0.8f, 1}}};
    TextEngine text(0.75f);
    SvgSpriteLibrary sprites(test::SpritesDir());
    for (const Case& c : cases) {
        std::vector<std::uint32_t> drawn[2];
        for (int whole = 0; whole < 2; ++whole) {
            auto canvas = std::move(OffscreenCanvas::Create(kWidth, kHeight).value());
            Renderer renderer(canvas->renderer(), text, &sprites);
            auto picture = Corners(whole ? Texture::Order::Bgra : Texture::Order::Rgba);
            if (whole)
                for (std::size_t i = 0; i < picture->rgba.size(); i += 4) std::swap(picture->rgba[i], picture->rgba[i + 2]);
            DrawCommand command = test::TextureCommand(picture, c.at);
            command.color = c.tint;
            const std::vector<DrawCommand> commands{test::Solid({0, 0, kWidth, kHeight}, Color{0.2f, 0.4f, 0.6f, 1}), command};
            for (int frame = 0; frame < 3; ++frame) renderer.Render(commands, Color::Black());
            drawn[whole] = Pixels(*canvas);
        }
        EXPECT_EQ(drawn[0], drawn[1]) << c.at.x;
    }
}

} // namespace
} // namespace zeko::platform

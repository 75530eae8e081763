/*
 * Times the drawing of a fixed home screen into an offscreen canvas, and separately the measuring
 * of a long paragraph. The screen is a flat list of draw commands laid out in a 1440 x 2560 design
 * space and scaled to 1080 x 1920 pixels. Its pictures come from the sprite library or are
 * generated as pixels, so no download takes part. The two frame benchmarks render the same list
 * and differ in whether the renderer is kept between iterations or made anew. List order matters:
 * clips must be pushed and popped around what they bound, and overlays follow what they cover.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/images/svg_sprite_library.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/renderer.h"
#include "platform/text/text_engine.h"

namespace {

using namespace zeko;
using namespace zeko::platform;

constexpr int kWidth = 1080, kHeight = 1920;
// Pixels per design unit: 1080 / 1440 = 0.75, which also maps the design height 2560 to 1920.
constexpr float kUnit = kWidth / 1440.0f;

// The environment variable wins over the directory compiled in, so the binary can run against
// another source tree.
std::string SpritesDir() {
    const char* dir = std::getenv("ZEKO_SOURCE_DIR");
    return (std::filesystem::path(dir ? dir : ZEKO_BENCH_SOURCE_DIR) / "assets" / "sprites").string();
}

// An opaque photo-like picture with a smooth gradient, as downloaded pictures are.
std::shared_ptr<Texture> Photo(int w, int h, int seed) {
    auto t = Texture::Create(w, h, "photo" + std::to_string(seed));
    t->rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &t->rgba[(std::size_t(y) * w + x) * 4];
            // The seed shifts red and blue so that pictures differ. The mask wraps the sum into a
            // byte: with w = 1280, x = 1279 and seed 1 it is 254 + 40 = 294, stored as 38.
            p[0] = std::uint8_t((x * 255 / w + seed * 40) & 0xFF);
            p[1] = std::uint8_t(y * 255 / h);
            p[2] = std::uint8_t((x + y + seed * 17) & 0xFF);
            p[3] = 255;
        }
    return t;
}

DrawCommand Solid(Rect r, Color c) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Solid;
    d.rect = r;
    d.color = c;
    return d;
}

DrawCommand Picture(std::shared_ptr<const Sprite> s, Rect r, bool keepAspect = false) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Sprite;
    d.sprite = std::move(s);
    d.rect = r;
    d.preserveAspect = keepAspect;
    return d;
}

// The rectangle is expected in pixels, but the size stays in design units: the text engine is
// constructed with kUnit, so callers must not scale the size themselves.
DrawCommand Label(std::string text, Rect r, float size, Color c, TextAnchor a, bool bold = false) {
    DrawCommand d;
    d.kind = DrawCommand::Kind::Text;
    d.text = std::move(text);
    d.rect = r;
    d.color = c;
    d.style.font = "DejaVu Sans";
    d.style.fontSize = size;
    d.style.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    d.alignment = a;
    return d;
}

// Design units to pixels: U(60, 240, 1320, 860) gives {45, 180, 990, 645}.
Rect U(float x, float y, float w, float h) { return {x * kUnit, y * kUnit, w * kUnit, h * kUnit}; }

// The home screen of a single room: top bar, pager with a photo and its dots, the themes and
// routes switch, six category tiles with titles, the navigation bar with five buttons.
std::vector<DrawCommand> StartScreen(SvgSpriteLibrary& sprites) {
    const Color red{0.847f, 0.008f, 0.008f, 1}, ink{0.17f, 0.17f, 0.17f, 1}, grey{0.45f, 0.45f, 0.45f, 1};
    std::vector<DrawCommand> list{Solid({0, 0, float(kWidth), float(kHeight)}, {0.96f, 0.96f, 0.96f, 1})};
    list.push_back(Picture(sprites.Get("TopBarBackground"), U(0, 0, 1440, 200)));
    list.push_back(Picture(sprites.Get("Hamburger"), U(40, 50, 100, 100)));
    list.push_back(Picture(sprites.Get("StartSiteLogo"), U(620, 30, 200, 140), true));
    list.push_back(Picture(sprites.Get("BellWithBadge"), U(1300, 50, 100, 100)));

    DrawCommand clip;
    clip.kind = DrawCommand::Kind::PushClip;
    clip.rect = U(0, 200, 1440, 940);
    list.push_back(clip);
    auto pager = Sprite::FromTexture(Photo(1280, 853, 1), "pager");
    list.push_back(Picture(pager, U(60, 240, 1320, 860), true));
    list.push_back(Solid(U(60, 960, 1320, 140), {0, 0, 0, 0.45f}));
    list.push_back(Label("Die Sammlung: Meisterwerke aus fünf Jahrhunderten", U(100, 970, 1240, 120), 52, Color::White(),
                         TextAnchor::MiddleLeft, true));
    DrawCommand unclip;
    unclip.kind = DrawCommand::Kind::PopClip;
    list.push_back(unclip);
    for (int i = 0; i < 5; ++i)
        list.push_back(Picture(sprites.Get(i == 0 ? "DotActive" : "DotInactive"), U(620 + float(i) * 44, 1160, 28, 28)));

    list.push_back(Label("Themen", U(100, 1220, 600, 90), 50, red, TextAnchor::MiddleCenter, true));
    list.push_back(Label("Routen", U(740, 1220, 600, 90), 50, grey, TextAnchor::MiddleCenter));
    list.push_back(Solid(U(100, 1310, 600, 8), red));

    // Pushes a copy of the pager's clip command and changes the rectangle in that copy only; it
    // ends at 2320, where the navigation bar begins.
    list.push_back(clip);
    list.back().rect = U(0, 1340, 1440, 980);
    const char* titles[] = {"Malerei", "Skulptur", "Fotografie", "Grafik", "Kunsthandwerk", "Architektur"};
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows: tile 4 has column 1 and row 1, so x = 510 and y = 1790.
        float x = 60 + float(i % 3) * 450, y = 1370 + float(i / 3) * 420;
        list.push_back(Solid(U(x, y, 420, 370), Color::White()));
        // Seeds 2 to 7 keep the tiles different from each other and from the pager's photo, which
        // has seed 1.
        list.push_back(Picture(Sprite::FromTexture(Photo(600, 450, i + 2), "tile"), U(x, y, 420, 280)));
        list.push_back(Label(titles[i], U(x + 20, y + 290, 380, 70), 40, ink, TextAnchor::MiddleLeft));
    }
    list.push_back(unclip);

    list.push_back(Picture(sprites.Get("NavBarContentFive"), U(0, 2320, 1440, 240)));
    const char* icons[] = {"HomeBttnActive", "MapBttnDeActive", "ScanBttnDeactive", "PersonBttnDeActive", "FavoriteBttnDeActive"};
    const char* labels[] = {"Start", "Karte", "Scan", "Personen", "Favoriten"};
    for (int i = 0; i < 5; ++i) {
        // Centres of five equal columns of 1440 / 5 = 288 units, starting half a column in; the
        // third is at 720.
        float cx = 144 + float(i) * 288;
        list.push_back(Picture(sprites.Get(icons[i]), U(cx - 55, 2360, 110, 110), true));
        list.push_back(Label(labels[i], U(cx - 140, 2475, 280, 60), 34, i == 0 ? red : grey, TextAnchor::MiddleCenter));
    }
    return list;
}

struct Setup {
    TextEngine text{kUnit};
    SvgSpriteLibrary sprites{SpritesDir()};
    std::unique_ptr<OffscreenCanvas> canvas = std::move(OffscreenCanvas::Create(kWidth, kHeight).value());
};

// The render before the loop keeps the renderer's first-frame work out of the timing. The renderer
// is declared after the setup, so it is destroyed before the canvas it draws on.
void BM_StartScreenFrameWarm(benchmark::State& state) {
    Setup s;
    Renderer renderer(s.canvas->renderer(), s.text, &s.sprites);
    auto list = StartScreen(s.sprites);
    renderer.Render(list, Color::Black());
    for (auto _ : state) {
        renderer.Render(list, Color::Black());
        benchmark::DoNotOptimize(s.canvas->PixelAt(0, 0));
    }
}
BENCHMARK(BM_StartScreenFrameWarm)->Unit(benchmark::kMillisecond);

// Only the renderer is new in each iteration, and its construction and destruction are timed too.
// The sprites, text engine and command list live across iterations, so whatever they retain stays
// warm.
void BM_StartScreenFrameCold(benchmark::State& state) {
    Setup s;
    auto list = StartScreen(s.sprites);
    for (auto _ : state) {
        Renderer renderer(s.canvas->renderer(), s.text, &s.sprites);
        renderer.Render(list, Color::Black());
        benchmark::DoNotOptimize(s.canvas->PixelAt(0, 0));
    }
}
BENCHMARK(BM_StartScreenFrameCold)->Unit(benchmark::kMillisecond);

void BM_MeasureParagraph(benchmark::State& state) {
    TextEngine text(kUnit);
    TextStyle style;
    style.font = "DejaVu Sans";
    style.fontSize = 40;
    std::string paragraph = "Die Ausstellung zeigt Gemälde, Skulpturen und Fotografien aus fünf Jahrhunderten. ";
    // Each pass doubles the text, so four passes give 16 copies of the sentence.
    for (int i = 0; i < 4; ++i) paragraph += paragraph;
    // Picks the wrap width: 4096 values from 1200 to 2223.75 in steps of 0.25, after which the
    // widths repeat.
    int n = 0;
    for (auto _ : state) {
        // A new width each time, so the layout is really done and not taken from the cache.
        benchmark::DoNotOptimize(text.Measure(paragraph, style, 1200 + float(n++ % 4096) * 0.25f));
    }
}
BENCHMARK(BM_MeasureParagraph)->Unit(benchmark::kMicrosecond);

} // namespace

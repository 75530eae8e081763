/*
 * Exercises the platform layer through its public entry points, mostly offscreen and once with a
 * real SDL window. Each test builds its own app from options, and the caller keeps the Screen and
 * Input that are passed into the calls. ApplyScreen writes the app's size into the Screen,
 * PollInput reports whether to keep running, and Render draws a command list at the Screen's size.
 * Pictures are checked by a round trip: a screenshot is saved after a render, then decoded again
 * through the app's own image service to compare its size.
 */
#include <gtest/gtest.h>

#include "platform/platform_app.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

// Sets only the size and the assets folder, so display and vsync keep their defaults until a test
// overrides them. Sizes pass through unchecked: 0 × 0 leaves the choice to the app, and a negative
// width reaches Create, which has to refuse it.
PlatformOptions Headless(int width, int height) {
    PlatformOptions o;
    o.width = width;
    o.height = height;
    o.assetsFolder = (test::SourceDir() / "assets").string();
    return o;
}

// Something shaped like the app's start screen: bars, icons, a title, a text that wraps.
std::vector<DrawCommand> StartScreen(PlatformApp& app, const Screen& screen) {
    float w = float(screen.width), h = float(screen.height), u = screen.ScaleFactor();
    auto& sprites = app.sprites();
    // List order is paint order, so the opaque background has to come first or it would cover the
    // rest.
    std::vector<DrawCommand> list{test::Solid({0, 0, w, h}, Color{0.96f, 0.96f, 0.96f, 1}),
                                  test::SpriteCommand(sprites.Get("TopBarBackground"), {0, 0, w, 200 * u}),
                                  test::SpriteCommand(sprites.Get("Hamburger"), {40 * u, 50 * u, 100 * u, 100 * u}),
                                  test::SpriteCommand(sprites.Get("StartSiteLogo"), {w / 2 - 300 * u, 300 * u, 600 * u, 600 * u})};
    list.push_back(test::TextCommand("Willkommen im Museum", {80 * u, 950 * u, w - 160 * u, 120 * u}, 80, Color{0.85f, 0.01f, 0.01f, 1},
                                     TextAnchor::MiddleCenter));
    list.push_back(test::TextCommand("Entdecken Sie Gemälde, Skulpturen und Fotografien aus fünf Jahrhunderten. "
                                     "Tippen Sie auf ein Bild, um mehr zu erfahren.",
                                     {120 * u, 1100 * u, w - 240 * u, 400 * u}, 48, Color{0.2f, 0.2f, 0.2f, 1}, TextAnchor::UpperCenter));
    list.push_back(test::SpriteCommand(sprites.Get("NavBarContentFive"), {0, h - 260 * u, w, 260 * u}));
    // Icons and labels are paired by index; entry 0 is the selected tab, with the active icon and
    // a red label.
    const char* icons[] = {"HomeBttnActive", "MapBttnDeActive", "ScanBttnDeactive", "PersonBttnDeActive", "FavoriteBttnDeActive"};
    for (int i = 0; i < 5; ++i) {
        // Centre of one of five equal columns: at a width of 540 the first is at 54 and the last
        // at 486.
        float cx = w * (float(i) + 0.5f) / 5;
        auto icon = test::SpriteCommand(sprites.Get(icons[i]), {cx - 55 * u, h - 220 * u, 110 * u, 110 * u});
        icon.preserveAspect = true;
        list.push_back(icon);
        const char* labels[] = {"Start", "Karte", "Scan", "Personen", "Favoriten"};
        list.push_back(test::TextCommand(labels[i], {cx - 140 * u, h - 100 * u, 280 * u, 60 * u}, 34,
                                         i == 0 ? Color{0.85f, 0.01f, 0.01f, 1} : Color{0.2f, 0.2f, 0.2f, 1},
                                         TextAnchor::MiddleCenter));
    }
    return list;
}

TEST(PlatformApp, HeadlessDrawsOffscreenAndSavesTheScreen) {
    // Created before the app, so that errors logged during its creation count too.
    test::LogCapture log;
    auto app = PlatformApp::Create(Headless(540, 960));
    ASSERT_TRUE(app) << app.error();
    Screen screen;
    app.value()->ApplyScreen(screen);
    EXPECT_EQ(screen.width, 540);
    EXPECT_EQ(screen.height, 960);
    Services services = app.value()->services();
    EXPECT_TRUE(services.text && services.sprites && services.images && services.urls);
    // Nothing has been rendered yet, so saving must report failure.
    EXPECT_FALSE(app.value()->SaveScreenshot((test::OutputDir() / "nothing.png").string()));

    // Without a window, PollInput must leave alone the input its caller has filled in.
    Input input;
    input.typedText = "set by the driver";
    EXPECT_TRUE(app.value()->PollInput(input, screen));
    EXPECT_EQ(input.typedText, "set by the driver");

    app.value()->Render(StartScreen(*app.value(), screen), screen);
    auto path = test::OutputDir() / "start_screen.png";
    ASSERT_TRUE(app.value()->SaveScreenshot(path.string()));
    auto shot = app.value()->services().images->DecodeFile(path.string());
    ASSERT_TRUE(shot) << shot.error();
    EXPECT_EQ(shot.value()->width, 540);
    EXPECT_EQ(shot.value()->height, 960);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    std::cout << "start screen picture: " << path.string() << "\n";
}

TEST(PlatformApp, HeadlessDefaultIsThePhoneScreen) {
    auto app = PlatformApp::Create(Headless(0, 0));
    ASSERT_TRUE(app) << app.error();
    Screen screen;
    // A wrong width to start with, which shows that ApplyScreen overwrites it.
    screen.width = 1;
    app.value()->ApplyScreen(screen);
    EXPECT_EQ(screen.width, 1080);
    EXPECT_EQ(screen.height, 1920);
    EXPECT_FALSE(PlatformApp::Create(Headless(-5, 100)));
}

TEST(PlatformApp, HeadlessCanvasFollowsTheScreenSize) {
    auto app = PlatformApp::Create(Headless(100, 100));
    ASSERT_TRUE(app);
    Screen screen;
    // ApplyScreen is left out on purpose: the size given to Render must win over the 100 × 100 of
    // the options.
    screen.width = 120;
    screen.height = 240;
    app.value()->Render({test::Solid({0, 0, 120, 240}, Color{0, 1, 0, 1})}, screen);
    auto path = test::OutputDir() / "resized.png";
    ASSERT_TRUE(app.value()->SaveScreenshot(path.string()));
    auto shot = app.value()->services().images->DecodeFile(path.string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot.value()->width, 120);
    EXPECT_EQ(shot.value()->height, 240);
}

TEST(PlatformApp, TextsTakeTheScaleOfTheScreen) {
    auto app = PlatformApp::Create(Headless(1440, 2560));
    ASSERT_TRUE(app);
    Screen screen;
    app.value()->ApplyScreen(screen);
    EXPECT_FLOAT_EQ(app.value()->text().scale(), 1.0f);
    // Only the width changes, and PollInput alone must pass it on to the text engine: 720 / 1440 =
    // 0.5.
    screen.width = 720;
    Input input;
    app.value()->PollInput(input, screen);
    EXPECT_FLOAT_EQ(app.value()->text().scale(), 0.5f);
}

TEST(PlatformApp, WindowShowsTheScreenAndEndsOnQuit) {
    // The offscreen video driver gives a real SDL window without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    PlatformOptions options = Headless(0, 0);  // the default window: 450 × 800, shrunk to fit
    options.display = Display::Window;
    options.vsync = VSync::Off;
    // SDL chooses its video driver when video starts, so the hint must already be set here.
    auto app = PlatformApp::Create(options);
    ASSERT_TRUE(app) << app.error();
    Screen screen;
    app.value()->ApplyScreen(screen);
    EXPECT_GT(screen.width, 0);
    // The window may have been shrunk, so the shape is checked instead of a fixed size; the
    // tolerance allows for whole pixels.
    EXPECT_NEAR(float(screen.width) / float(screen.height), 450.0f / 800.0f, 0.01f);

    Input input;
    EXPECT_TRUE(app.value()->PollInput(input, screen));
    app.value()->Render(StartScreen(*app.value(), screen), screen);
    auto path = test::OutputDir() / "window.png";
    ASSERT_TRUE(app.value()->SaveScreenshot(path.string()));
    auto shot = app.value()->services().images->DecodeFile(path.string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot.value()->width, screen.width);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, where the next PollInput finds it and returns false.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app.value()->PollInput(input, screen));
}

} // namespace
} // namespace zeko::platform

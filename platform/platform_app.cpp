/*
 * Owns SDL's video start-up, the text, picture and URL services, and a window or an offscreen
 * canvas, and draws frames through whichever is in use. Create picks the mode, ApplyScreen sizes a
 * scene's screen, and each frame then goes through PollInput and Render. Render keeps the
 * commands, colour and size it was given, so that SaveScreenshot can draw a window's last frame
 * again offscreen. The renderers share one text engine, whose scale ApplyScreen, PollInput and
 * Render each set from the screen.
 */
#include "platform/platform_app.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/scene.h"

namespace zeko::platform {
namespace {

constexpr std::string_view kWindowIcon = "ZEKOApp";
// How long a window's frame waits for built-in pictures still being drawn; the rest comes a
// frame later. Offscreen frames are screenshots and wait for all of them.
constexpr std::chrono::milliseconds kWindowPictureWait{8};

SpriteLibraryOptions SpriteOptions(const PlatformOptions& options) {
    SpriteLibraryOptions sprites;
    sprites.cacheFolder = options.cacheFolder;
    sprites.buildVersion = options.buildVersion;
    return sprites;
}

} // namespace

PlatformApp::PlatformApp(const PlatformOptions& options, Uint32 sdlSystems)
    : m_sdlSystems(sdlSystems),
      m_sprites((std::filesystem::path(options.assetsFolder) / "sprites").string(), SpriteOptions(options)),
      m_urls(options.urls) {
    // m_sprites is declared before m_images and so outlives it, which keeps this pointer valid.
    m_images.SetBuiltinPictures(&m_sprites);
}

PlatformApp::~PlatformApp() {
    // Everything drawn through SDL goes before SDL itself.
    m_canvasRenderer.reset();
    // Each renderer was built on its canvas's or window's SDL renderer, so it is destroyed first
    // in both pairs.
    m_canvas.reset();
    m_windowRenderer.reset();
    m_window.reset();
    if (m_sdlSystems) SDL_QuitSubSystem(m_sdlSystems);
}

Result<std::unique_ptr<PlatformApp>> PlatformApp::Create(const PlatformOptions& requested) {
    PlatformOptions options = requested;
    bool window = options.display == Display::Window;
    // The defaults apply when both sizes are 0; a single 0, such as 0 x 800, falls through to the
    // error below.
    if (options.width == 0 && options.height == 0) {
        options.width = window ? 450 : 1080;
        options.height = window ? 800 : 1920;
    }
    if (options.width <= 0 || options.height <= 0)
        return Error{"bad screen size " + std::to_string(options.width) + "x" + std::to_string(options.height)};
    Uint32 systems = window ? SDL_INIT_VIDEO : 0;
    if (systems && SDL_InitSubSystem(systems) != 0) return Error{std::string("cannot start SDL video: ") + SDL_GetError()};
    // From here the app owns the started SDL system: if the window cannot be made, the early
    // return destroys the app, and its destructor shuts SDL video down again.
    std::unique_ptr<PlatformApp> app(new PlatformApp(options, systems));
    if (window) {
        auto made = AppWindow::Create(options.title, options.width, options.height, options.vsync);
        if (!made) return Error{made.error()};
        app->m_window = std::move(made.value());
        app->m_sprites.Get(kWindowIcon);
        if (SurfacePtr icon = app->m_sprites.Rasterise(kWindowIcon, 64, 64)) SDL_SetWindowIcon(app->m_window->window(), icon.get());
        app->m_windowRenderer = std::make_unique<Renderer>(app->m_window->renderer(), app->m_text, &app->m_sprites);
        app->m_windowRenderer->SetPictureWait(kWindowPictureWait);
    } else {
        // The canvas is made by the first frame drawn: an app that never draws one (headless
        // without screenshots) never holds its pixels.
        app->m_headlessWidth = options.width;
        app->m_headlessHeight = options.height;
    }
    if (!std::filesystem::is_directory(app->m_sprites.folder()))
        LogError("Platform: the sprites folder " + app->m_sprites.folder() + " does not exist; built-in pictures show the fallback");
    return app;
}

Services PlatformApp::services() {
    return Services{&m_text, &m_sprites, &m_images, &m_urls};
}

Result<void> PlatformApp::EnsureCanvas(int width, int height) {
    if (m_canvas && m_canvas->width() == width && m_canvas->height() == height) return {};
    // The renderer draws through the old canvas, so it goes before that canvas is replaced.
    m_canvasRenderer.reset();
    auto canvas = OffscreenCanvas::Create(width, height);
    if (!canvas) return Error{canvas.error()};
    m_canvas = std::move(canvas.value());
    m_canvasRenderer = std::make_unique<Renderer>(m_canvas->renderer(), m_text, &m_sprites);
    return {};
}

// Needs a window. The screen takes the drawable's pixels, which on a high-density display can
// outnumber the window's units (450 x 800 units may be 900 x 1600 pixels); the input mapper gets
// both sizes.
void PlatformApp::UpdateView(Screen& screen) {
    SDL_Point window = m_window->WindowSize();
    SDL_Point pixels = m_window->PixelSize();
    screen.width = pixels.x;
    screen.height = pixels.y;
    screen.safeArea = {0, 0, float(pixels.x), float(pixels.y)};
    m_input.SetView({window.x, window.y, pixels.x, pixels.y});
}

void PlatformApp::ApplyScreen(Screen& screen) {
    if (m_window) {
        UpdateView(screen);
    } else {
        // Before the first frame there is no canvas yet, so the size settled in Create is used.
        screen.width = m_canvas ? m_canvas->width() : m_headlessWidth;
        screen.height = m_canvas ? m_canvas->height() : m_headlessHeight;
        screen.safeArea = {0, 0, float(screen.width), float(screen.height)};
    }
    m_text.SetScale(screen.ScaleFactor());
}

bool PlatformApp::PollInput(Input& input, Screen& screen) {
    bool running = true;
    if (m_window) {
        m_input.BeginFrame(input);
        SDL_Event event;
        // The queue is drained even after a quit event, so the frame's input is complete and
        // EndFrame still runs.
        while (SDL_PollEvent(&event)) {
            switch (m_input.Handle(event, input, screen)) {
            case InputOutcome::Quit: running = false; break;
            case InputOutcome::Resized: UpdateView(screen); break;
            case InputOutcome::None: break;
            }
        }
        m_input.EndFrame(input);
    }
    // Set after the events, since a resize among them may have changed the scale.
    m_text.SetScale(screen.ScaleFactor());
    return running;
}

void PlatformApp::Render(Scene& scene, Color clearColor) {
    Render(BuildDrawList(scene), scene.screen(), clearColor);
}

void PlatformApp::Render(const std::vector<DrawCommand>& commands, const Screen& screen, Color clearColor) {
    m_text.SetScale(screen.ScaleFactor());
    m_lastFrame = commands;
    m_lastClear = clearColor;
    m_lastWidth = screen.width;
    m_lastHeight = screen.height;
    if (m_window) {
        m_windowRenderer->Render(commands, clearColor);
        m_window->Present();
        return;
    }
    if (auto canvas = EnsureCanvas(screen.width, screen.height); !canvas) {
        LogError("Platform: " + canvas.error());
        return;
    }
    m_canvasRenderer->Render(commands, clearColor);
}

Result<void> PlatformApp::SaveScreenshot(const std::string& path) {
    if (m_lastWidth <= 0 || m_lastHeight <= 0) return Error{"no frame has been drawn yet"};
    if (m_window) {
        // A window's frame is drawn again on the canvas, whose renderer was not given the window's
        // short picture wait.
        if (auto canvas = EnsureCanvas(m_lastWidth, m_lastHeight); !canvas) return canvas;
        m_canvasRenderer->Render(m_lastFrame, m_lastClear);
    }
    // Reached headless when the first frame's canvas could not be made: Render had already stored
    // the size.
    if (!m_canvas) return Error{"no frame has been drawn yet"};
    return m_canvas->SavePng(path);
}

} // namespace zeko::platform

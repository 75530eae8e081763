#pragma once
// The platform in one object: SDL start-up, a window or an offscreen canvas, the renderer and
// the engine's services. See platform/README.md for the frame loop that uses it.
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/result.h"
#include "engine/services.h"
#include "platform/images/sdl_image_codec.h"
#include "platform/images/svg_sprite_library.h"
#include "platform/sdl/app_window.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/renderer.h"
#include "platform/text/text_engine.h"
#include "platform/url/xdg_url_opener.h"

namespace zeko {
class Scene;
}

namespace zeko::platform {

enum class Display {
    Headless,   // no display needed: frames are drawn offscreen at the screen's size
    Window,     // a resizable window; the screen is the window's drawable area
};

struct PlatformOptions {
    Display display = Display::Headless;
    // Headless: the screen in pixels (0: 1080 × 1920). Window: the window's size before it is
    // fitted to the display (0: 450 × 800, phone-shaped); the screen then follows the window.
    int width = 0;
    int height = 0;
    std::string assetsFolder;   // holds sprites/, e.g. the source tree's assets
    std::string title = "Zeko Guide";
    UrlOpenMode urls = UrlOpenMode::DryRun;   // a window usually wants Launch
    VSync vsync = VSync::On;
    // Where pictures the platform draws are kept between launches (empty: nowhere), and the
    // build's name in their keys.
    std::string cacheFolder;
    std::string buildVersion;
};

class PlatformApp {
public:
    static Result<std::unique_ptr<PlatformApp>> Create(const PlatformOptions& options);
    ~PlatformApp();
    PlatformApp(const PlatformApp&) = delete;
    PlatformApp& operator=(const PlatformApp&) = delete;

    // The services to hand to the scene; they live as long as this object.
    Services services();

    // Sets the screen's size (and safe area) to what this platform shows. Call once for a new
    // scene; PollInput keeps it up to date while a window is resized.
    void ApplyScreen(Screen& screen);

    // Before each frame. With a window: the frame's events into `input` (the pointer queue, typed
    // text and keys are replaced, touches advance) and `screen`; false once the user closed the
    // window. Headless: `input` is left to the caller. Both: texts take the screen's scale.
    bool PollInput(Input& input, Screen& screen);

    // Draws the scene's draw list (and shows it in the window).
    void Render(Scene& scene, Color clearColor = Color::Black());
    void Render(const std::vector<DrawCommand>& commands, const Screen& screen, Color clearColor = Color::Black());

    // The last frame as a PNG file at the screen's size, drawn offscreen also with a window.
    Result<void> SaveScreenshot(const std::string& path);

    TextEngine& text() { return m_text; }
    SvgSpriteLibrary& sprites() { return m_sprites; }
    XdgUrlOpener& urls() { return m_urls; }

private:
    PlatformApp(const PlatformOptions& options, Uint32 sdlSystems);
    Result<void> EnsureCanvas(int width, int height);
    void UpdateView(Screen& screen);

    Uint32 m_sdlSystems;
    TextEngine m_text;
    SvgSpriteLibrary m_sprites;
    SdlImageCodec m_images;
    XdgUrlOpener m_urls;
    InputMapper m_input;
    std::unique_ptr<AppWindow> m_window;
    std::unique_ptr<Renderer> m_windowRenderer;
    std::unique_ptr<OffscreenCanvas> m_canvas;
    std::unique_ptr<Renderer> m_canvasRenderer;
    std::vector<DrawCommand> m_lastFrame;
    Color m_lastClear = Color::Black();
    int m_lastWidth = 0, m_lastHeight = 0;
    int m_headlessWidth = 0, m_headlessHeight = 0;
};

} // namespace zeko::platform

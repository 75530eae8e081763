#include "platform/sdl/app_window.h"

#include <algorithm>

#include "engine/log.h"

namespace zeko::platform {

AppWindow::AppWindow(WindowPtr window, RendererPtr renderer) : m_window(std::move(window)), m_renderer(std::move(renderer)) {}

Result<std::unique_ptr<AppWindow>> AppWindow::Create(const std::string& title, int width, int height, VSync vsync) {
    // A phone-sized window must still fit a laptop screen: keep the shape, shrink the size.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        float fit = std::min({1.0f, 0.9f * float(usable.w) / float(width), 0.9f * float(usable.h) / float(height)});
        width = std::max(1, int(float(width) * fit));
        height = std::max(1, int(float(height) * fit));
    }
    // The window draws with SDL's software renderer, as screenshots do and as the renderer is made
    // for: where the GPU is emulated (Mesa's llvmpipe) a GL context alone costs 100-200 ms of the
    // start and draws no faster. A renderer named in SDL_RENDER_DRIVER is used instead.
    const char* named = SDL_getenv("SDL_RENDER_DRIVER");
    const bool software = !named || !*named || SDL_strcasecmp(named, "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) return Error{std::string("cannot open a window: ") + SDL_GetError()};
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync == VSync::On ? SDL_RENDERER_PRESENTVSYNC : 0);
    RendererPtr renderer;
    if (!software) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1, flags));
        if (!renderer) Log(std::string("Window: no hardware renderer (") + SDL_GetError() + "); drawing in software");
    }
    if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) return Error{std::string("cannot draw into the window: ") + SDL_GetError()};
    SDL_StartTextInput();
    return std::unique_ptr<AppWindow>(new AppWindow(std::move(window), std::move(renderer)));
}

SDL_Point AppWindow::WindowSize() const {
    SDL_Point size{};
    SDL_GetWindowSize(m_window.get(), &size.x, &size.y);
    return size;
}

SDL_Point AppWindow::PixelSize() const {
    SDL_Point size{};
    SDL_GetRendererOutputSize(m_renderer.get(), &size.x, &size.y);
    return size;
}

} // namespace zeko::platform

#pragma once
// The app's window and its renderer.
#include <memory>
#include <string>

#include "engine/result.h"
#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

enum class VSync { Off, On };

class AppWindow {
public:
    // A resizable window of about width × height, made smaller to fit the display if needed,
    // with a hardware renderer when there is one and the software renderer otherwise. Needs the
    // SDL video subsystem.
    static Result<std::unique_ptr<AppWindow>> Create(const std::string& title, int width, int height, VSync vsync);

    SDL_Window* window() const { return m_window.get(); }
    SDL_Renderer* renderer() const { return m_renderer.get(); }
    // The window in the units of mouse events, and in drawable pixels; they differ on
    // high-density displays.
    SDL_Point WindowSize() const;
    SDL_Point PixelSize() const;
    void Present() { SDL_RenderPresent(m_renderer.get()); }

private:
    AppWindow(WindowPtr window, RendererPtr renderer);
    // The renderer must go before its window.
    WindowPtr m_window;
    RendererPtr m_renderer;
};

} // namespace zeko::platform

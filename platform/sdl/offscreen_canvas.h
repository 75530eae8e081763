#pragma once
// A picture in memory with a software renderer on it: drawing without a display.
#include <memory>
#include <string>

#include "engine/result.h"
#include "platform/sdl/sdl_handles.h"

namespace zeko::platform {

class OffscreenCanvas {
public:
    static Result<std::unique_ptr<OffscreenCanvas>> Create(int width, int height);

    SDL_Renderer* renderer() const { return m_renderer.get(); }
    SDL_Surface* surface() const { return m_surface.get(); }
    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }

    // What has been drawn so far, as a PNG file.
    Result<void> SavePng(const std::string& path) const;
    // One pixel as 0xAARRGGBB, for checks.
    std::uint32_t PixelAt(int x, int y) const;

private:
    OffscreenCanvas(SurfacePtr surface, RendererPtr renderer);
    SurfacePtr m_surface;
    RendererPtr m_renderer;
};

} // namespace zeko::platform

/*
 * Pairs a 32-bit surface with a software renderer that draws into its memory, so pictures and
 * pixels are read straight from the surface once queued drawing is flushed.
 */
#include "platform/sdl/offscreen_canvas.h"

#include <SDL_image.h>

namespace zeko::platform {

OffscreenCanvas::OffscreenCanvas(SurfacePtr surface, RendererPtr renderer)
    : m_surface(std::move(surface)), m_renderer(std::move(renderer)) {}

Result<std::unique_ptr<OffscreenCanvas>> OffscreenCanvas::Create(int width, int height) {
    if (width <= 0 || height <= 0)
        return Error{"offscreen canvas: bad size " + std::to_string(width) + "x" + std::to_string(height)};
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return Error{std::string("offscreen canvas: ") + SDL_GetError()};
    // The renderer keeps using the surface without owning it; members are destroyed in reverse
    // order, so the renderer goes first.
    RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return Error{std::string("offscreen canvas: ") + SDL_GetError()};
    return std::unique_ptr<OffscreenCanvas>(new OffscreenCanvas(std::move(surface), std::move(renderer)));
}

Result<void> OffscreenCanvas::SavePng(const std::string& path) const {
    // SDL may still hold batched draw commands, which the file would otherwise lack.
    SDL_RenderFlush(m_renderer.get());
    if (IMG_SavePNG(m_surface.get(), path.c_str()) != 0) return Error{"cannot write " + path + ": " + IMG_GetError()};
    return {};
}

std::uint32_t OffscreenCanvas::PixelAt(int x, int y) const {
    // Outside the picture gives 0, indistinguishable from a transparent black pixel.
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    SDL_RenderFlush(m_renderer.get());
    // Pitch counts bytes and may include padding, so step rows before casting to pixels.
    auto* row = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

} // namespace zeko::platform

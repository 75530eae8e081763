/*
 * Writes a canvas to disk through one shared routine, Save, which resolves the pixels, creates the
 * parent folder, wraps the pixels in an SDL surface and lets SDL_image encode them. SaveJpeg and
 * SavePng only choose the format.
 */
#include "image_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace zeko::demo {

namespace {

Result<void> Save(const Canvas& canvas, const std::filesystem::path& path, bool jpeg, int quality)
{
    std::vector<uint32_t> pixels = canvas.Resolve();
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return Error{"cannot create " + path.parent_path().string() + ": " + ec.message()};
    // The surface borrows the pixel memory instead of copying it, so the vector has to outlive the
    // surface. The row pitch is four bytes a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.Width(), canvas.Height(), 32,
                                                              canvas.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return Error{std::string("cannot wrap picture pixels: ") + SDL_GetError()};
    int rc = jpeg ? IMG_SaveJPG(surface, path.c_str(), quality) : IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0)
        return Error{"cannot write " + path.string() + ": " + IMG_GetError()};
    return {};
}

} // namespace

Result<void> SaveJpeg(const Canvas& canvas, const std::filesystem::path& path, int quality)
{
    return Save(canvas, path, true, quality);
}

Result<void> SavePng(const Canvas& canvas, const std::filesystem::path& path)
{
    // The quality of 0 has no effect, as Save passes it on for JPEG only.
    return Save(canvas, path, false, 0);
}

} // namespace zeko::demo

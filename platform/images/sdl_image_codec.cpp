/*
 * Turns encoded pictures into RGBA textures through SDL_image, and textures back into PNG bytes.
 * Both ways of decoding check the declared size first, because SDL_image allocates by it, then
 * load a surface and copy it into a texture. Decoding at a size is a plain decode followed by a
 * scaling step; encoding lays a surface over the texture's pixels and streams the PNG into a
 * vector.
 */
#include "platform/images/sdl_image_codec.h"

#include <SDL_image.h>

#include "platform/images/picture_limits.h"
#include "platform/images/surface_texture.h"
#include "platform/images/svg_sprite_library.h"

namespace zeko::platform {
namespace {

// An SDL write stream that appends to a byte vector, so a PNG can be encoded in memory.
SDL_RWops* VectorWriter(std::vector<std::uint8_t>& out) {
    // The stream only points at `out`, which must outlive it; closing frees the stream and leaves
    // the vector alone.
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size()); };
    // Writes only append, so the current position and the end are both the vector's size. Asking
    // for either works, while a real move reports an error.
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        if (whence == RW_SEEK_CUR && offset == 0) return Sint64(bytes->size());
        if (whence == RW_SEEK_END && offset == 0) return Sint64(bytes->size());
        return SDL_SetError("PNG writer cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts objects, not bytes: size 4 and count 10 append 40 bytes and return 10.
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        auto* p = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG | IMG_INIT_WEBP);
}

Result<std::shared_ptr<Texture>> SdlImageCodec::Decode(const std::vector<std::uint8_t>& bytes, std::string source) {
    if (bytes.empty()) return Error{"cannot decode " + source + ": no bytes"};
    if (auto checked = CheckPictureLimits(bytes, source); !checked) return Error{checked.error()};
    // The stream reads `bytes` in place without copying. The 1 passed to IMG_Load_RW makes it
    // close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SurfacePtr surface(IMG_Load_RW(rw, 1));
    if (!surface) return Error{"cannot decode " + source + ": " + IMG_GetError()};
    return TextureFromSurface(surface.get(), std::move(source));
}

Result<std::shared_ptr<Texture>> SdlImageCodec::DecodeFile(const std::string& path) {
    if (auto checked = CheckPictureFileLimits(path); !checked) return Error{checked.error()};
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) return Error{"cannot decode " + path + ": " + IMG_GetError()};
    return TextureFromSurface(surface.get(), path);
}

Result<std::shared_ptr<Texture>> SdlImageCodec::DecodeFileAtSize(const std::string& path, int width, int height) {
    auto natural = DecodeFile(path);
    // An error, a size of zero or less and a picture already at the wanted size all return the
    // first result unscaled.
    if (!natural || width <= 0 || height <= 0 || ((*natural)->width == width && (*natural)->height == height)) return natural;
    return ScaledTexture(**natural, width, height);
}

Result<std::vector<std::uint8_t>> SdlImageCodec::EncodePng(const Texture& texture) {
    // Must come before SurfaceOverTexture, which gives null for a texture whose pixels are not
    // there yet.
    if (m_builtins) m_builtins->EnsurePixels(texture);
    SurfacePtr surface = SurfaceOverTexture(texture);
    if (!surface) return Error{"cannot encode " + texture.source + " as PNG: the texture holds no pixels"};
    std::vector<std::uint8_t> png;
    SDL_RWops* rw = VectorWriter(png);
    if (!rw || IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
        return Error{"cannot encode " + texture.source + " as PNG: " + IMG_GetError()};
    return png;
}

} // namespace zeko::platform

#pragma once
// Picture decoding (JPEG, PNG, SVG, WebP, ...) and PNG encoding with SDL_image.
#include "engine/services.h"

namespace zeko::platform {

class SvgSpriteLibrary;

class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    // Built-in vector pictures get their pixels on request; encoding one asks `library` for them
    // (on the main thread, as the library is used; decoding may run on any thread).
    void SetBuiltinPictures(SvgSpriteLibrary* library) { m_builtins = library; }
    Result<std::shared_ptr<Texture>> Decode(const std::vector<std::uint8_t>& bytes, std::string source) override;
    Result<std::shared_ptr<Texture>> DecodeFile(const std::string& path) override;
    // Scaled as the software renderer scales a picture it draws at another size (linear), so the
    // copy drawn plainly gives the pixels of the scaled draw.
    Result<std::shared_ptr<Texture>> DecodeFileAtSize(const std::string& path, int width, int height) override;
    Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture) override;

private:
    SvgSpriteLibrary* m_builtins = nullptr;
};

} // namespace zeko::platform

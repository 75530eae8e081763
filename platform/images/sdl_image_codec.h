#pragma once
// Picture decoding (JPEG, PNG, SVG, WebP, ...) and PNG encoding with SDL_image.
#include "engine/services.h"

namespace zeko::platform {

class SdlImageCodec : public ImageCodec {
public:
    SdlImageCodec();
    Result<std::shared_ptr<Texture>> Decode(const std::vector<std::uint8_t>& bytes, std::string source) override;
    Result<std::shared_ptr<Texture>> DecodeFile(const std::string& path) override;
    Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture) override;
};

} // namespace zeko::platform

#pragma once
// An image codec for tests and benchmarks of the screens: pictures "decode" to the size written in
// the file ("640 480"), or 4 × 3, without pixels — enough to see which file a picture came from and
// its aspect ratio.
#include "engine/services.h"

namespace zeko::screentest {

class SizeOnlyImageCodec final : public ImageCodec {
public:
    Result<std::shared_ptr<Texture>> Decode(const std::vector<std::uint8_t>& bytes, std::string source) override;
    Result<std::shared_ptr<Texture>> DecodeFile(const std::string& path) override;
    Result<std::vector<std::uint8_t>> EncodePng(const Texture&) override { return Error{"not in tests"}; }
    int decoded = 0;
};

} // namespace zeko::screentest

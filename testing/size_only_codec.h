#pragma once
// The picture codec stand-in of the test scenes: a picture "decodes" to the size written in its
// bytes ("640 480"), or 4 × 3 when they hold no size, without pixels — enough to see which file a
// picture came from and its aspect ratio. Bytes that begin with "corrupt" fail to decode, as a
// damaged file does with the real codec. Safe to call from several threads at once.
#include <atomic>
#include <functional>
#include <string>

#include "engine/services.h"

namespace zeko::testscene {

class SizeOnlyImageCodec final : public ImageCodec {
public:
    static constexpr const char* kCorrupt = "corrupt";

    Result<std::shared_ptr<Texture>> Decode(const std::vector<std::uint8_t>& bytes, std::string source) override;
    // The texture is named "file://" + path, the address a local load is made from.
    Result<std::shared_ptr<Texture>> DecodeFile(const std::string& path) override;
    Result<std::vector<std::uint8_t>> EncodePng(const Texture&) override { return Error{"not in tests"}; }
    std::atomic<int> decoded{0};
    // Called before each decode on the decoding thread, with the file's path or the source; set
    // it before any decode starts (tests use it to see the thread and to hold a decode back).
    std::function<void(const std::string&)> onDecode;
};

} // namespace zeko::testscene

/*
 * Both ways of decoding call onDecode, count the attempt and pass the bytes as text to one shared
 * parser, so a picture that fails as corrupt is counted too.
 */
#include "testing/size_only_codec.h"

#include <sstream>

#include "common/tests/temp_folder.h"

namespace zeko::testscene {
namespace {

Result<std::shared_ptr<Texture>> FromText(const std::string& text, const std::string& source) {
    if (text.rfind(SizeOnlyImageCodec::kCorrupt, 0) == 0) return Error{"corrupt picture data"};
    int width = 4, height = 3;
    std::istringstream in(text);
    // Width and height are taken only as a pair: "640 480" is used, while "640" or "0 480" leaves
    // both defaults in place.
    if (int w = 0, h = 0; in >> w >> h && w > 0 && h > 0) {
        width = w;
        height = h;
    }
    auto texture = Texture::Create(0, 0, source);
    texture->width = width;
    texture->height = height;
    return texture;
}

} // namespace

Result<std::shared_ptr<Texture>> SizeOnlyImageCodec::Decode(const std::vector<std::uint8_t>& bytes, std::string source) {
    if (onDecode) onDecode(source);
    ++decoded;
    return FromText(std::string(bytes.begin(), bytes.end()), source);
}

Result<std::shared_ptr<Texture>> SizeOnlyImageCodec::DecodeFile(const std::string& path) {
    if (onDecode) onDecode(path);
    ++decoded;
    return FromText(testing::FileBytes(path), "file://" + path);
}

} // namespace zeko::testscene

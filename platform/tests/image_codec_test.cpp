/*
 * Checks SdlImageCodec by sending pictures through it and inspecting the resulting Texture bytes.
 * PNG is compared byte for byte because it is lossless, JPEG only within bounds. Small pictures
 * are built in code, so no test needs an image file to exist beforehand. Failures are expected to
 * come back as results whose error text contains the source name given by the caller.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <SDL_image.h>

#include "platform/images/sdl_image_codec.h"
#include "platform/images/surface_texture.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

// Binary mode keeps newline bytes untouched; a file that cannot be opened yields an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 3 × 2 picture: top row red, green, blue; bottom row half-transparent white, clear, black.
std::shared_ptr<Texture> Pattern() {
    auto t = Texture::Create(3, 2, "pattern");
    // Four bytes per pixel, top row first: the bottom row starts at byte 12, and its alpha values
    // are 128, 0 and 255.
    t->rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128, 0, 0, 0, 0, 0, 0, 0, 255};
    return t;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
    SdlImageCodec codec;
    auto png = codec.EncodePng(*Pattern());
    ASSERT_TRUE(png) << png.error();
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(png->begin(), png->begin() + 4), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    auto back = codec.Decode(png.value(), "memory.png");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value()->width, 3);
    EXPECT_EQ(back.value()->height, 2);
    EXPECT_EQ(back.value()->rgba, Pattern()->rgba);
    EXPECT_EQ(back.value()->source, "memory.png");
}

TEST(ImageCodec, JpegFileDecodesTopRowFirst) {
    // Top half red, bottom half blue, written by SDL_image as a JPEG file.
    auto t = Texture::Create(16, 16, "halves");
    t->rgba.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Row 15, column 0 gives (15 * 16 + 0) * 4 = byte 960.
            std::uint8_t* p = &t->rgba[std::size_t(y * 16 + x) * 4];
            p[0] = y < 8 ? 255 : 0;
            p[1] = 0;
            p[2] = y < 8 ? 0 : 255;
            p[3] = 255;
        }
    auto path = test::OutputDir() / "halves.jpg";
    SurfacePtr surface = SurfaceOverTexture(*t);
    ASSERT_EQ(IMG_SaveJPG(surface.get(), path.string().c_str(), 95), 0) << IMG_GetError();

    SdlImageCodec codec;
    // Both routes, by path and by bytes, must give the same orientation and channel order.
    for (auto decoded : {codec.DecodeFile(path.string()), codec.Decode(ReadBytes(path), "bytes.jpg")}) {
        ASSERT_TRUE(decoded) << decoded.error();
        const auto& px = decoded.value()->rgba;
        // JPEG is lossy, so the colours are only bounded, not compared exactly.
        EXPECT_GT(px[0], 200);                          // top left red
        EXPECT_LT(px[2], 60);
        std::size_t bottom = std::size_t(15 * 16) * 4;  // bottom left blue
        EXPECT_LT(px[bottom], 60);
        EXPECT_GT(px[bottom + 2], 200);
        // JPEG stores no alpha, so decoding has to fill in opaque.
        EXPECT_EQ(px[3], 255);
    }
}

TEST(ImageCodec, SvgBytesDecodeAtTheirOwnSize) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20"><rect width="40" height="20" fill="#00FF00"/></svg>)";
    SdlImageCodec codec;
    auto decoded = codec.Decode(std::vector<std::uint8_t>(svg.begin(), svg.end()), "icon.svg");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded.value()->width, 40);
    EXPECT_EQ(decoded.value()->height, 20);
    // Byte 1 is the green channel of the top left pixel.
    EXPECT_EQ(decoded.value()->rgba[1], 255);
}

TEST(ImageCodec, BadInputGivesAnErrorNamingTheSource) {
    SdlImageCodec codec;
    auto empty = codec.Decode({}, "empty.jpg");
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().find("empty.jpg"), std::string::npos);
    auto garbage = codec.Decode({'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}, "garbage.png");
    ASSERT_FALSE(garbage);
    EXPECT_NE(garbage.error().find("garbage.png"), std::string::npos);
    auto missing = codec.DecodeFile("/nonexistent/zeko/picture.jpg");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("picture.jpg"), std::string::npos);
    // Claims 4 × 4 pixels, which need 64 bytes, but rgba is not filled; encoding must fail instead
    // of reading past its end.
    Texture hollow;
    hollow.width = 4;
    hollow.height = 4;
    EXPECT_FALSE(codec.EncodePng(hollow));
}

} // namespace
} // namespace zeko::platform

/*
 * Builds minimal picture headers in memory and checks which declared sizes CheckPictureLimits
 * accepts. The helpers append bytes in the order each format requires and mostly stop after the
 * size fields, because no pixels are needed to judge a size. The last test sends such a header
 * through SdlImageCodec to show that the same check runs ahead of decoding.
 */
#include <gtest/gtest.h>

#include "platform/images/picture_limits.h"
#include "platform/images/sdl_image_codec.h"

namespace zeko::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A plain literal ends at its first zero byte here; headers with embedded zeros must pass a
// string_view with a length.
Bytes Of(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Most significant byte first: 13 becomes 00 00 00 0D.
void Be32(Bytes& b, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) b.push_back(std::uint8_t(v >> shift));
}
void Le16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Low half first: 40 becomes 28 00 00 00.
void Le32(Bytes& b, std::uint32_t v) {
    Le16(b, v & 0xFFFF);
    Le16(b, v >> 16);
}

// A PNG header: signature and IHDR chunk declaring width × height (the CRC is not checked before
// the size is).
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes b = Of("\x89PNG\r\n\x1A\n");
    // The chunk length counts only the data: 4 + 4 bytes of size and the 5 bytes below, not the
    // type or the CRC.
    Be32(b, 13);
    Bytes chunk = Of("IHDR");
    Be32(chunk, width);
    Be32(chunk, height);
    for (std::uint8_t v : {8, 6, 0, 0, 0}) chunk.push_back(v);
    b.insert(b.end(), chunk.begin(), chunk.end());
    Be32(b, 0);
    return b;
}

// Cutting a PNG header at 20 bytes keeps the width (bytes 16 to 19) but loses the height.
Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

Bytes Jpeg(std::uint32_t width, std::uint32_t height, std::size_t metadataBytes) {
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE1};
    // The segment length includes its own two bytes: 60000 is stored as 60002, EA 62. It has 16
    // bits, so metadataBytes may be at most 65533.
    b.push_back(std::uint8_t((metadataBytes + 2) >> 8));
    b.push_back(std::uint8_t(metadataBytes + 2));
    b.insert(b.end(), metadataBytes, 'x');
    for (std::uint8_t v : {0xFF, 0xFF, 0xC0, 0x00, 0x11, 0x08}) b.push_back(v);  // a fill byte, then SOF0
    // JPEG stores the height before the width.
    b.push_back(std::uint8_t(height >> 8));
    b.push_back(std::uint8_t(height));
    b.push_back(std::uint8_t(width >> 8));
    b.push_back(std::uint8_t(width));
    return b;
}

Bytes Gif(std::uint32_t width, std::uint32_t height) {
    Bytes b = Of("GIF89a");
    Le16(b, width);
    Le16(b, height);
    b.resize(20, 0);
    return b;
}

Bytes Bmp(std::int32_t width, std::int32_t height) {
    Bytes b = Of("BM");
    b.resize(14, 0);
    Le32(b, 40);
    Le32(b, std::uint32_t(width));
    // A negative height marks rows stored top-down: -50 is written as CE FF FF FF and must be read
    // back as signed.
    Le32(b, std::uint32_t(height));
    b.resize(40, 0);
    return b;
}

Bytes WebpX(std::uint32_t width, std::uint32_t height) {
    Bytes b = Of(std::string_view("RIFF\0\0\0\0WEBPVP8X", 16));
    b.resize(24, 0);
    // WebP stores each side less one in 24 bits: 800 becomes 799, written 1F 03 00. Zero would
    // wrap round, so sizes start at 1.
    for (std::uint32_t v : {width - 1, height - 1})
        for (int shift : {0, 8, 16}) b.push_back(std::uint8_t(v >> shift));
    b.resize(32, 0);
    return b;
}

Bytes Qoi(std::uint32_t width, std::uint32_t height) {
    Bytes b = Of("qoif");
    Be32(b, width);
    Be32(b, height);
    b.resize(14, 0);
    return b;
}

TEST(PictureLimits, DeclaredSizesAreReadFromTheHeaderAndCheckedAgainstTheLimit) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool accepted;
    };
    // The rows bracket two separate limits: 8193 x 1 fails on its side length alone, while 8192 x
    // 8192 has permitted sides but 67,108,864 pixels, twice the accepted 8192 x 4096. For SVG,
    // units count (3000 mm is about 11,339 pixels at 96 per inch), a viewBox can stand in for a
    // missing size, and the width of an inner element does not.
    const Case cases[] = {
        {"PNG 4032 x 3024", PngHeader(4032, 3024), true},
        {"PNG 20000 x 20000", PngHeader(20000, 20000), false},
        {"PNG 8192 x 4096", PngHeader(8192, 4096), true},
        {"PNG 8192 x 8192 (beyond the pixel budget)", PngHeader(8192, 8192), false},
        {"PNG 8193 x 1", PngHeader(8193, 1), false},
        {"PNG 0 x 10", PngHeader(0, 10), false},
        {"PNG cut in its header", Cut(PngHeader(1, 1), 20), false},
        {"JPEG after 60 KiB of metadata", Jpeg(640, 480, 60000), true},
        {"JPEG 30000 x 30000", Jpeg(30000, 30000, 10), false},
        {"JPEG without a frame header", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, false},
        {"GIF 300 x 200", Gif(300, 200), true},
        {"GIF 65535 x 65535", Gif(65535, 65535), false},
        {"BMP bottom-up 100 x 50", Bmp(100, 50), true},
        {"BMP top-down 100 x -50", Bmp(100, -50), true},
        {"BMP 100000 x 2", Bmp(100000, 2), false},
        {"WebP 16000 x 16000", WebpX(16000, 16000), false},
        {"WebP 800 x 600", WebpX(800, 600), true},
        {"QOI 4294967295 x 1", Qoi(0xFFFFFFFF, 1), false},
        {"SVG 40 x 20", Of(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)"), true},
        {"SVG 20000 x 20000", Of(R"(<?xml version="1.0"?><svg width="20000" height="20000"/>)"), false},
        {"SVG 3 m wide", Of(R"(<svg width="3000mm" height="10mm"/>)"), false},
        {"SVG viewBox only", Of(R"(<svg viewBox="0,0 64 64"/>)"), true},
        {"SVG viewBox beyond", Of(R"(<svg viewBox="0 0 1e9 1e9"/>)"), false},
        {"SVG without a size", Of(R"(<svg><rect width="9"/></svg>)"), false},
        {"not a picture", Of("not a picture"), false},
        {"TGA-like bytes without a magic", Bytes(40, 0), false},
    };
    for (const Case& c : cases) {
        const auto checked = CheckPictureLimits(c.bytes, c.name);
        // EXPECT lets the remaining rows run after a failure.
        EXPECT_EQ(bool(checked), c.accepted) << c.name << (checked ? "" : ": " + checked.error());
        if (!checked) {
            EXPECT_NE(checked.error().find(c.name), std::string::npos) << checked.error();
        }
    }
}

TEST(PictureLimits, TheCodecRefusesAHugeDeclaredPictureBeforeDecoding) {
    // 69 bytes: a header that declares 20,000 × 20,000 pixels, then one empty IDAT and the end.
    Bytes png = PngHeader(20000, 20000);
    for (const char* chunk : {"IDAT", "IEND"}) {
        // An empty chunk is length 0, type and CRC, 12 bytes, so the total is 33 + 2 * 12 = 57.
        Be32(png, 0);
        png.insert(png.end(), chunk, chunk + 4);
        Be32(png, 0);
    }
    ASSERT_EQ(png.size(), 57u);
    png.resize(69, 0);
    SdlImageCodec codec;
    auto decoded = codec.Decode(png, "huge.png");
    ASSERT_FALSE(decoded);
    // Decoding this file would fail anyway for lack of pixel data, so only the wording proves that
    // the size check refused it first.
    EXPECT_NE(decoded.error().find("refused picture huge.png: it declares 20000 x 20000 pixels"), std::string::npos)
        << decoded.error();
}

} // namespace
} // namespace zeko::platform

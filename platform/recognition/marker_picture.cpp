/*
 * Takes a picture file to a grey matrix with the cheap checks first: file size before the bytes
 * are loaded, header dimensions before the codec decodes, then the decoded picture against its
 * header. The first failure returns an Error and ends the work. GreyFromRgba is the shared last
 * step, also used for camera frames, and it trusts the dimensions it is given. Nothing is kept
 * between calls.
 */
#include "platform/recognition/marker_picture.h"

#include <filesystem>
#include <fstream>

#include <opencv2/imgproc.hpp>

namespace zeko::recognition {
namespace {

int Be16(const std::vector<std::uint8_t>& b, std::size_t at) { return (b[at] << 8) | b[at + 1]; }

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Walks the segments that follow the two-byte start marker until one carries the frame size. Every
// pass that continues moves `at` forward, so damaged data cannot loop for ever.
Result<PictureSize> JpegSize(const std::vector<std::uint8_t>& b) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return Error{"not a JPEG file (bad segment marker)"};
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) { ++at; continue; }  // fill byte
        // These markers stand alone; reading a length here would take the next segment's bytes for
        // one.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { at += 2; continue; }
        if (marker == 0xD9 || marker == 0xDA) break;  // end of picture or start of scan before a frame header
        const int length = Be16(b, at + 2);
        if (length < 2) return Error{"not a JPEG file (bad segment length)"};
        // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC), carry the frame size.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > b.size()) break;
            return PictureSize{Be16(b, at + 7), Be16(b, at + 5)};
        }
        // The length counts its own two bytes but not the marker's: a length of 4 at offset 2
        // leads to offset 8.
        at += 2 + std::size_t(length);
    }
    return Error{"not a JPEG file (no frame header)"};
}

} // namespace

Result<PictureSize> ReadPictureSize(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 24 && std::equal(png, png + 8, b.begin()) && std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) {
        const std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
        if (w > 1u << 30 || h > 1u << 30) return Error{"PNG header with an impossible size"};
        return PictureSize{int(w), int(h)};
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) return JpegSize(b);
    return Error{"neither a JPEG nor a PNG file"};
}

cv::Mat GreyFromRgba(const std::uint8_t* rgba, int width, int height, int longSide, float* scale) {
    // Wraps the caller's pixels without a copy and only reads them; cvtColor allocates `grey`, so
    // the result outlives `rgba`.
    cv::Mat wrapped(height, width, CV_8UC4, const_cast<std::uint8_t*>(rgba));
    cv::Mat grey;
    cv::cvtColor(wrapped, grey, cv::COLOR_RGBA2GRAY);
    const int longer = std::max(width, height);
    float factor = 1;
    if (longer > longSide) {
        factor = float(longSide) / float(longer);
        cv::Mat smaller;
        // 1280 x 720 with a longSide of 640 gives factor 0.5 and 640 x 360. The minimum of 1 keeps
        // a very thin picture from rounding to a zero side.
        cv::resize(grey, smaller, cv::Size(std::max(1, int(width * factor + 0.5f)), std::max(1, int(height * factor + 0.5f))), 0, 0,
                   cv::INTER_AREA);
        grey = smaller;
    }
    if (scale) *scale = factor;
    return grey;
}

Result<cv::Mat> ReadMarkerPicture(const std::string& path, ImageCodec& codec, int longSide, const PictureLimits& limits) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) return Error{"missing"};
    if (bytes > limits.maxFileBytes)
        return Error{"file too large (" + std::to_string(bytes) + " bytes, at most " + std::to_string(limits.maxFileBytes) + ")"};
    std::vector<std::uint8_t> data(bytes);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()))) return Error{"cannot be read"};
    auto size = ReadPictureSize(data);
    if (!size) return Error{"corrupt: " + size.error()};
    // By default 8000 x 5000 just passes at 40,000,000 pixels, while 8000 x 6000 is refused though
    // each side fits.
    if (size->width <= 0 || size->height <= 0 || size->width > limits.maxSide || size->height > limits.maxSide ||
        std::int64_t(size->width) * size->height > limits.maxPixels)
        return Error{"picture too large (" + std::to_string(size->width) + " x " + std::to_string(size->height) + ")"};
    auto texture = codec.Decode(data, path);
    if (!texture) return Error{"corrupt: " + texture.error()};
    const Texture& t = **texture;
    if (t.width != size->width || t.height != size->height || t.rgba.size() != std::size_t(t.width) * t.height * 4)
        return Error{"corrupt: the decoded picture does not match its header"};
    return GreyFromRgba(t.rgba.data(), t.width, t.height, longSide);
}

} // namespace zeko::recognition

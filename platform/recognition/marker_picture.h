#pragma once
// Marker pictures come from the content server: they are read with bounds on the file size and on
// the picture's dimensions (read from the file's header before anything is decoded), then turned
// into the grey picture that features are taken from.
#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/result.h"
#include "engine/services.h"

namespace zeko::recognition {

struct PictureLimits {
    std::uintmax_t maxFileBytes = 16u << 20;
    int maxSide = 8192;
    std::int64_t maxPixels = 40'000'000;
};

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Width and height from a JPEG (SOFn) or PNG (IHDR) header; an error for anything else.
Result<PictureSize> ReadPictureSize(const std::vector<std::uint8_t>& bytes);

// The picture at `path`, checked against `limits`, decoded by `codec`, as 8-bit grey, scaled so
// that its longer side is at most `longSide` pixels.
Result<cv::Mat> ReadMarkerPicture(const std::string& path, ImageCodec& codec, int longSide,
                                  const PictureLimits& limits = {});

// An RGBA picture (top row first) as 8-bit grey, scaled so its longer side is at most `longSide`;
// `scale` receives the factor applied (1 when none).
cv::Mat GreyFromRgba(const std::uint8_t* rgba, int width, int height, int longSide, float* scale = nullptr);

} // namespace zeko::recognition

// zeko-scan-walk: the demo's recorded camera, a walk past three exhibits of the demo room. Each
// marker picture comes into view from the side in perspective, is held (with a little shake) long
// enough to be recognised, and leaves; plain wall comes between them. Written as numbered JPEG
// pictures (0000.jpg, ...) that the app plays as a camera at 10 pictures a second.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/tests/synthetic_frames.h"

namespace {

namespace fs = std::filesystem;

bool SaveJpeg(const cv::Mat& rgba, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uchar*>(rgba.data), rgba.cols, rgba.rows, 32, int(rgba.step),
                                                        SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SaveJPG(s, path.c_str(), 85) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zeko-scan-walk TARGETS_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string targets = argv[1];
    const fs::path output = argv[2];
    fs::remove_all(output);
    fs::create_directories(output);
    zeko::platform::SdlImageCodec codec;
    const auto walls = zeko::recognition::test::ClutterBackgrounds(3, 41);
    const cv::Size frameSize(640, 480);
    std::mt19937 rng(5);
    std::normal_distribution<float> shake(0, 1.5f);
    int n = 0;
    auto write = [&](const cv::Mat& frame) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.jpg", n++);
        return SaveJpeg(frame, (output / name).string());
    };
    const char* exhibits[] = {"SM02", "SM05", "SM12"};
    for (int e = 0; e < 3; ++e) {
        auto picture = codec.DecodeFile(targets + "/" + exhibits[e] + ".jpg");
        if (!picture) {
            std::fprintf(stderr, "zeko-scan-walk: %s\n", picture.error().c_str());
            return 1;
        }
        cv::Mat marker((*picture)->height, (*picture)->width, CV_8UC4, (*picture)->rgba.data());
        cv::Mat wall;
        cv::resize(walls[e], wall, frameSize);
        cv::cvtColor(wall, wall, cv::COLOR_GRAY2RGBA);
        for (int i = 0; i < 8; ++i) {
            cv::Mat frame = wall.clone();
            if (!write(frame)) return 1;
        }
        // 12 pictures coming in, 24 held, 10 going out; the view turns from 35 degrees to square.
        const int frames = 46;
        for (int i = 0; i < frames; ++i) {
            const float in = std::min(1.0f, i / 12.0f), out = std::max(0.0f, (i - 36) / 10.0f);
            const float cx = 320 + 420 * (1 - in) - 460 * out + shake(rng), cy = 240 + shake(rng);
            const float w = 400 * (0.8f + 0.2f * in), h = w * marker.rows / marker.cols;
            const float tilt = 0.25f * (1 - in) + 0.25f * out;
            std::vector<cv::Point2f> quad = {{cx - w / 2, cy - h / 2 * (1 - tilt)}, {cx + w / 2, cy - h / 2 * (1 + tilt)},
                                             {cx + w / 2, cy + h / 2 * (1 + tilt)}, {cx - w / 2, cy + h / 2 * (1 - tilt)}};
            std::vector<cv::Point2f> box = {{0, 0}, {float(marker.cols), 0}, {float(marker.cols), float(marker.rows)}, {0, float(marker.rows)}};
            const cv::Mat h3 = cv::getPerspectiveTransform(box, quad);
            cv::Mat frame = wall.clone(), warped, mask;
            cv::warpPerspective(marker, warped, h3, frameSize);
            cv::warpPerspective(cv::Mat(marker.size(), CV_8UC1, cv::Scalar(255)), mask, h3, frameSize, cv::INTER_NEAREST);
            warped.copyTo(frame, mask);
            if (i < 12 || i >= 36) cv::GaussianBlur(frame, frame, cv::Size(0, 0), 1.5);  // moving: motion blur
            if (!write(frame)) return 1;
        }
    }
    std::printf("zeko-scan-walk: %d pictures in %s\n", n, output.c_str());
    return 0;
}

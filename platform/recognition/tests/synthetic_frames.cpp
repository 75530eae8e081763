/*
 * Builds grey test frames by laying a warped marker, or nothing, over a random crop of a
 * background and then blurring it and adding noise. Each generator seeds one random engine and
 * hands it down through the helpers, so an added or removed draw changes everything generated
 * after it. Marker pictures come from the demo folder and backgrounds are painted here; both are
 * only read while frames are made, so one set can serve many calls.
 */
#include "platform/recognition/tests/synthetic_frames.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include <opencv2/imgproc.hpp>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/marker_picture.h"

namespace zeko::recognition::test {
namespace {

const cv::Size kFrame(640, 480);

// Resizing into a new Mat gives the caller a frame it may paint on without touching the shared
// picture. The picture must be at least 32 x 24, or the crop would not fit inside it.
cv::Mat Background(const cv::Mat& picture, std::mt19937& rng) {
    // A random crop of the picture, so backgrounds differ between frames.
    std::uniform_real_distribution<float> share(0.6f, 1.0f);
    const float s = share(rng);
    // An 800 x 600 picture at a share of 0.6 gives a 480 x 360 crop, whose corner can lie up to
    // 320 across and 240 down.
    const int w = std::max(32, int(picture.cols * s)), h = std::max(24, int(picture.rows * s));
    std::uniform_int_distribution<int> x(0, picture.cols - w), y(0, picture.rows - h);
    cv::Mat out;
    cv::resize(picture(cv::Rect(x(rng), y(rng), w, h)), out, kFrame, 0, 0, cv::INTER_LINEAR);
    return out;
}

// Blur comes before noise, because a blur afterwards would smooth the noise away. A sigma of 0
// skips its step.
void Finish(cv::Mat& frame, double blurSigma, double noiseSigma, std::mt19937& rng) {
    if (blurSigma > 0) cv::GaussianBlur(frame, frame, cv::Size(0, 0), blurSigma);
    if (noiseSigma > 0) {
        cv::Mat noise(frame.size(), CV_16SC1);
        // randn draws from OpenCV's own generator, so it is seeded from ours to make the noise
        // repeatable.
        cv::theRNG().state = rng();
        cv::randn(noise, 0, noiseSigma);
        cv::Mat wide;
        // Signed 16-bit values hold negative noise and sums above 255. The conversion back
        // saturates: 250 + 12 becomes 255 and 3 - 10 becomes 0.
        frame.convertTo(wide, CV_16SC1);
        wide += noise;
        wide.convertTo(frame, CV_8UC1);
    }
}

} // namespace

// Neither list may be empty, since the frame number is taken modulo their sizes. A count of 0
// gives no frames.
std::vector<SyntheticFrame> FramesWithMarkers(const std::vector<NamedPicture>& markers, const std::vector<cv::Mat>& backgrounds,
                                              int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<SyntheticFrame> frames;
    for (int i = 0; i < count; ++i) {
        const NamedPicture& marker = markers[i % markers.size()];
        cv::Mat frame = Background(backgrounds[i % backgrounds.size()], rng);
        // Marker and kind advance together: 5 markers meet all 6 kinds within 30 frames, while 6
        // markers would each keep a single kind.
        const int kind = i % 6;
        // The marker's size in the frame (its width as a share of the frame's), its turn, and how
        // far each corner moves towards or away from the centre (the perspective).
        float width = 0.45f + 0.2f * unit(rng), turn = (unit(rng) - 0.5f) * 20, tilt = 0.05f, blur = 0.6f, noise = 3;
        bool cover = false;
        std::string how;
        // Each case changes one property and leaves the others at their mild defaults, so a
        // failure points to one distortion.
        switch (kind) {
            case 0: tilt = 0.22f + 0.08f * unit(rng); how = "perspective"; break;
            case 1: width = 1.0f / 3.0f; how = "a third"; break;
            case 2: turn = 30 + 150 * unit(rng); how = "rotated"; break;
            case 3: blur = 2.0f + unit(rng); how = "blurred"; break;
            case 4: noise = 12; how = "noisy"; break;
            case 5: cover = true; how = "partly covered"; break;
        }
        const float w = kFrame.width * width;
        const float h = w * float(marker.grey.rows) / float(marker.grey.cols);
        // An upright marker without tilt stays 10 pixels inside the frame: at 288 wide, its centre
        // lies between 154 and 486. Turned or tilted corners may still reach past the edge, where
        // the warp cuts them off.
        std::uniform_real_distribution<float> cx(w / 2 + 10, kFrame.width - w / 2 - 10), cy(h / 2 + 10, kFrame.height - h / 2 - 10);
        const cv::Point2f centre(cx(rng), std::clamp(cy(rng), 0.0f, float(kFrame.height)));
        std::vector<cv::Point2f> quad;
        const float rad = turn * float(CV_PI) / 180;
        // Corners run from the top left through top right and bottom right, relative to the
        // centre. `source` must keep the same order, because the transform pairs points by index.
        const cv::Point2f corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        // A tilt about a random axis: the corners on one side shrink towards the centre, the others grow.
        const float axis = unit(rng) * 2 * float(CV_PI);
        for (const cv::Point2f& c : corners) {
            // The cosine is 1 for a corner on the axis and -1 for one opposite, so a tilt of 0.3
            // scales their distances by 1.3 and 0.7.
            const float side = std::cos(std::atan2(c.y, c.x) - axis);
            const cv::Point2f p = c * (1 + tilt * side);
            quad.emplace_back(centre.x + p.x * std::cos(rad) - p.y * std::sin(rad), centre.y + p.x * std::sin(rad) + p.y * std::cos(rad));
        }
        const std::vector<cv::Point2f> source = {{0, 0}, {float(marker.grey.cols), 0},
                                                 {float(marker.grey.cols), float(marker.grey.rows)}, {0, float(marker.grey.rows)}};
        const cv::Mat homography = cv::getPerspectiveTransform(source, quad);
        cv::Mat warped, mask;
        cv::warpPerspective(marker.grey, warped, homography, kFrame, cv::INTER_LINEAR);
        // A white picture warped the same way marks the marker's pixels. Nearest-neighbour
        // sampling keeps the mask at 0 or 255, so the black around the warped marker is not
        // copied.
        cv::warpPerspective(cv::Mat(marker.grey.size(), CV_8UC1, cv::Scalar(255)), mask, homography, kFrame, cv::INTER_NEAREST);
        warped.copyTo(frame, mask);
        if (cover) {
            // A hand over a third of the marker, from one side.
            const cv::Rect box = cv::boundingRect(quad);
            // The hand starts at 60% of the box's width and runs past its right side: a box from
            // 100 to 400 is covered from 280 on.
            const cv::Rect hand(box.x + int(box.width * 0.6f), box.y - 10, box.width, box.height + 20);
            cv::rectangle(frame, hand & cv::Rect(cv::Point(0, 0), kFrame), cv::Scalar(60 + 60 * unit(rng)), cv::FILLED);
        }
        Finish(frame, blur, noise, rng);
        frames.push_back({frame, marker.id, how + " " + marker.id});
    }
    return frames;
}

std::vector<SyntheticFrame> FramesWithoutMarkers(const std::vector<cv::Mat>& backgrounds, int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<SyntheticFrame> frames;
    for (int i = 0; i < count; ++i) {
        cv::Mat frame = Background(backgrounds[i % backgrounds.size()], rng);
        // Blur cycles through 0.6, 1.6 and 2.6 and noise through 3 and 7, so six frames cover each
        // pairing.
        Finish(frame, 0.6 + (i % 3), 3 + 4 * (i % 2), rng);
        frames.push_back({frame, "", "background " + std::to_string(i)});
    }
    return frames;
}

std::string DemoTargetsFolder() { return std::string(ZEKO_DEMO_CONTENT_DIR) + "/groups/26/rooms/122/files/targets"; }

std::vector<NamedPicture> DemoMarkers() {
    platform::SdlImageCodec codec;
    std::vector<NamedPicture> markers;
    // Throws if the folder cannot be opened. Pictures that cannot be read are skipped below.
    for (const auto& entry : std::filesystem::directory_iterator(DemoTargetsFolder())) {
        if (entry.path().extension() != ".jpg") continue;
        auto grey = ReadMarkerPicture(entry.path().string(), codec, 640);
        if (grey) markers.push_back({entry.path().stem().string(), *grey});
    }
    // Directory order is unspecified; sorting by id lets a test pick a marker by index.
    std::sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return markers;
}

std::vector<cv::Mat> ClutterBackgrounds(int count, unsigned seed) {
    // Rooms without a marker: walls, furniture edges, signs and lettering as random grey shapes.
    // (The demo's other pictures cannot serve: its generator paints them with the markers' motifs.)
    std::mt19937 rng(seed);
    // Positions reach 100 pixels past the 800 x 600 picture on each side, so some shapes are cut
    // by its edge.
    std::uniform_int_distribution<int> x(-100, 900), y(-100, 700), grey(0, 255), size(10, 250), thick(1, 6);
    std::vector<cv::Mat> backgrounds;
    for (int n = 0; n < count; ++n) {
        cv::Mat b(600, 800, CV_8UC1);
        // A vertical gradient from 80 in the top row to 179 in the bottom one, in integer steps.
        for (int row = 0; row < b.rows; ++row) b.row(row).setTo(cv::Scalar(80 + 100 * row / b.rows));
        for (int i = 0; i < 60; ++i) {
            const cv::Point p(x(rng), y(rng));
            const cv::Scalar c(grey(rng));
            switch (i % 4) {
                case 0: cv::rectangle(b, cv::Rect(p.x, p.y, size(rng), size(rng)), c, cv::FILLED); break;
                // Circles alternate between filled (i = 1, 9, ...) and outlined (i = 5, 13, ...).
                case 1: cv::circle(b, p, size(rng) / 2, c, i % 8 == 1 ? cv::FILLED : thick(rng), cv::LINE_AA); break;
                case 2: cv::line(b, p, cv::Point(x(rng), y(rng)), c, thick(rng), cv::LINE_AA); break;
                case 3: cv::putText(b, "Raum " + std::to_string(grey(rng)), p, cv::FONT_HERSHEY_SIMPLEX, 0.5 + size(rng) / 200.0, c,
                                    thick(rng), cv::LINE_AA); break;
            }
        }
        backgrounds.push_back(b);
    }
    return backgrounds;
}

} // namespace zeko::recognition::test

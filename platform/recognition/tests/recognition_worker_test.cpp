// The recogniser's thread: it learns the markers off the caller's thread and recognises the newest
// frame, dropping frames that were overtaken while it was busy.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/recognition_worker.h"
#include "platform/recognition/tests/synthetic_frames.h"

namespace zeko::recognition::test {
namespace {

using namespace std::chrono_literals;

// The Mat views the texture's own bytes, so cvtColor writes the RGBA pixels straight into them.
// The resize must come first, and size and type must match what cvtColor produces, or OpenCV would
// allocate a buffer of its own and leave the texture unfilled.
std::shared_ptr<Texture> RgbaFrame(const cv::Mat& grey, std::uint64_t version) {
    auto t = Texture::Create(grey.cols, grey.rows);
    t->rgba.resize(std::size_t(grey.cols) * grey.rows * 4);
    cv::Mat rgba(grey.rows, grey.cols, CV_8UC4, t->rgba.data());
    cv::cvtColor(grey, rgba, cv::COLOR_GRAY2RGBA);
    t->version = version;
    return t;
}

TEST(RecognitionWorker, RecognisesTheNewestFrameAndDropsTheOvertakenOnes) {
    platform::SdlImageCodec codec;
    RecognitionWorker worker(codec);
    const auto markers = DemoMarkers();
    std::vector<MarkerFile> files;
    for (const auto& m : markers) files.push_back({m.id, DemoTargetsFolder() + "/" + m.id + ".jpg"});
    // This id must fail to load: the checks below expect one error that names it and a marker
    // count without it.
    files.push_back({"GONE", DemoTargetsFolder() + "/GONE.jpg"});
    worker.LearnMarkers(files);
    ASSERT_TRUE(worker.WaitForIndex(1, 120s));
    EXPECT_EQ(worker.markerCount(), markers.size());
    const auto log = worker.TakeLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].level, LogLevel::Error);
    EXPECT_NE(log[0].text.find("marker GONE"), std::string::npos);
    EXPECT_NE(log[1].text.find(std::to_string(markers.size()) + " markers learned"), std::string::npos) << log[1].text;

    const auto empty = FramesWithoutMarkers(ClutterBackgrounds(12, 17), 1, 3)[0].grey;
    // markers[4] needs at least five demo pictures. A count of 1 gives only frame 0, which is the
    // perspective kind.
    const auto shown = FramesWithMarkers({markers[4]}, ClutterBackgrounds(12, 17), 1, 5)[0];
    constexpr int kFrames = 12;
    // Versions 1 to 11 show no marker and version 12 does, so a detection can only come from the
    // last frame.
    for (int v = 1; v < kFrames; ++v) worker.Submit(RgbaFrame(empty, v));
    worker.Submit(RgbaFrame(shown.grey, kFrames));
    ASSERT_TRUE(worker.WaitForFrames(60s));

    const auto results = worker.TakeResults();
    ASSERT_FALSE(results.empty());
    for (std::size_t i = 1; i < results.size(); ++i) EXPECT_LT(results[i - 1].frame, results[i].frame);
    // Each submitted frame ends either as a result or as a drop: 3 results need 9 drops to make
    // 12.
    EXPECT_EQ(int(results.size()) + worker.framesDropped(), kFrames);
    const FrameResult& last = results.back();
    EXPECT_EQ(last.frame, std::uint64_t(kFrames));  // the newest frame is never the one dropped
    ASSERT_TRUE(last.detection);
    EXPECT_EQ(last.detection->id, shown.markerId);
    EXPECT_EQ(last.frameWidth, 640);
    for (std::size_t i = 0; i + 1 < results.size(); ++i) EXPECT_FALSE(results[i].detection);
}

} // namespace
} // namespace zeko::recognition::test

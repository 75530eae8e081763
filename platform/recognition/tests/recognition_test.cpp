// The recogniser on synthetic camera frames made from the demo room's markers: how many it gets
// right, and that frames without a marker open nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/frame_recogniser.h"
#include "platform/recognition/tests/synthetic_frames.h"

namespace zeko::recognition::test {
namespace {

// The marker's id names both the picture file and the target, so a detection's id can be compared
// directly with a frame's markerId.
std::vector<MarkerFile> DemoMarkerFiles() {
    std::vector<MarkerFile> files;
    for (const auto& m : DemoMarkers()) files.push_back({m.id, DemoTargetsFolder() + "/" + m.id + ".jpg"});
    return files;
}

TEST(Recogniser, RecognisesDistortedViewsOfTheDemoMarkersAndNothingInFramesWithoutOne) {
    platform::SdlImageCodec codec;
    const RecogniserOptions options;
    IndexReport report;
    auto index = BuildMarkerIndex(DemoMarkerFiles(), nullptr, codec, options, &report);
    ASSERT_GE(index->markers().size(), 20u);
    // The message is evaluated only on failure, when the list is not empty, so front() is valid
    // there. The same holds for d->id in the messages below.
    EXPECT_TRUE(report.leftOut.empty()) << report.leftOut.front();

    const auto markers = DemoMarkers();
    const auto backgrounds = ClutterBackgrounds(12, 17);
    ASSERT_FALSE(backgrounds.empty());
    int right = 0;
    std::string misses;
    double slowest = 0, total = 0;
    for (const SyntheticFrame& f : FramesWithMarkers(markers, backgrounds, 50, 7)) {
        // Times the recognition alone; making the frames is outside the measured span.
        const auto start = std::chrono::steady_clock::now();
        auto d = RecogniseFrame(*index, f.grey, options);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ms);
        total += ms;
        // A wrong id counts as a miss here and also fails the test below, whereas an unrecognised
        // frame only lowers the count.
        if (d && d->id == f.markerId) ++right;
        else misses += "\n  " + f.how + ": " + (d ? "took it for " + d->id : std::string("not recognised"));
        // A wrong marker would open the wrong exhibit: never acceptable, whatever the count.
        EXPECT_TRUE(!d || d->id == f.markerId) << f.how << " taken for " << d->id;
    }
    // Two of the 50 frames may go unrecognised.
    EXPECT_GE(right, 48) << "missed:" << misses;
    for (const SyntheticFrame& f : FramesWithoutMarkers(ClutterBackgrounds(20, 29), 20, 11)) {
        auto d = RecogniseFrame(*index, f.grey, options);
        EXPECT_FALSE(d) << f.how << " taken for " << d->id;
    }
    // Times are for reading, not a test (bench/recognition measures them).
    std::printf("recognised %d of 50; %.1f ms a frame on average, %.1f ms at most\n", right, total / 50, slowest);
}

// Corners run top left, top right, bottom right, bottom left, with y growing downwards. Mirroring
// reverses that turn, and the twisted outline crosses itself. The perspective case is still
// accepted with a left edge of 240 pixels against 160 on the right. The sliver is 400 x 10, and
// the speck's 25 x 22 is under 0.2 % of the frame.
TEST(Recogniser, OutlineMustBeAPlausibleViewOfAFlatPicture) {
    const cv::Size frame(640, 480);
    struct Case {
        const char* what;
        std::array<cv::Point2f, 4> corners;
        bool plausible;
    } cases[] = {
        {"upright", {{{100, 100}, {400, 100}, {400, 320}, {100, 320}}}, true},
        {"in perspective", {{{120, 100}, {380, 140}, {380, 300}, {120, 340}}}, true},
        {"mirrored", {{{400, 100}, {100, 100}, {100, 320}, {400, 320}}}, false},
        {"twisted", {{{100, 100}, {400, 320}, {400, 100}, {100, 320}}}, false},
        {"a sliver", {{{100, 100}, {500, 100}, {500, 110}, {100, 110}}}, false},
        {"a speck", {{{100, 100}, {125, 100}, {125, 122}, {100, 122}}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PlausibleOutline(c.corners, frame), c.plausible) << c.what;
}

} // namespace
} // namespace zeko::recognition::test

// The app's camera scan on real GStreamer and OpenCV: the demo walk played as a camera is
// recognised, and a camera that goes away while scanning stops its picture and says so.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/camera_scan.h"

namespace zeko::app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Calls Recognise like the frame loop until `done`, at most 60 s; the sightings go to `seen`.
bool Frames(CameraScan& scan, const std::function<bool()>& done, std::vector<ScanSighting>* seen = nullptr) {
    for (const auto limit = Clock::now() + std::chrono::seconds(60); Clock::now() < limit;) {
        auto s = scan.Recognise();
        if (seen) seen->insert(seen->end(), s.begin(), s.end());
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return false;
}

TEST(CameraScan, RecognisesTheDemoWalkAndSaysSoWhenTheCameraGoesAway) {
    const fs::path walk = fs::temp_directory_path() / ("zeko-walk-" + std::to_string(::getpid()));
    fs::remove_all(walk);
    fs::copy(ZEKO_TEST_DEMO_WALK_DIR, walk);
    CameraScan scan(*camera::ParseCameraSetting("pictures:" + walk.string()));
    const std::string targets = std::string(ZEKO_TEST_DEMO_CONTENT_DIR) + "/groups/26/rooms/122/files/targets/";
    scan.LearnMarkers({{"SM02", targets + "SM02.jpg"}, {"SM05", targets + "SM05.jpg"}, {"SM12", targets + "SM12.jpg"}});
    EXPECT_EQ(scan.CameraState(), ScanCameraState::Off);
    // As a 9:16 screen's scan view asks before the camera starts.
    scan.SetPictureSize(270, 480);
    scan.SetScanning(true);

    std::vector<ScanSighting> seen;
    ASSERT_TRUE(Frames(scan, [&] { return std::any_of(seen.begin(), seen.end(), [](auto& s) { return s.id == "SM02"; }); }, &seen));
    EXPECT_EQ(scan.CameraState(), ScanCameraState::Running);
    // The shown picture comes at its drawn size and shape: the middle of the 640 x 480 walk.
    ScanPicture picture = scan.CameraPicture();
    ASSERT_TRUE(picture.texture);
    EXPECT_EQ(picture.texture->width, 270);
    EXPECT_EQ(picture.texture->height, 480);
    EXPECT_EQ(picture.texture->order, Texture::Order::Bgra);
    EXPECT_TRUE(picture.texture->opaque);
    EXPECT_NEAR(picture.part.x, 185.0f / 640, 1e-6);
    EXPECT_NEAR(picture.part.width, 270.0f / 640, 1e-6);
    EXPECT_EQ(picture.part.height, 1.0f);
    for (const auto& s : seen) {
        if (s.id.empty()) continue;
        for (Vec2 corner : s.outline) EXPECT_TRUE(corner.x > -0.5f && corner.x < 1.5f && corner.y > -0.5f && corner.y < 1.5f);
    }

    fs::remove_all(walk);
    ASSERT_TRUE(Frames(scan, [&] { return scan.CameraState() == ScanCameraState::Missing; }));
    EXPECT_FALSE(scan.CameraPicture().texture);
    scan.SetScanning(false);
    EXPECT_EQ(scan.CameraState(), ScanCameraState::Off);
}

} // namespace
} // namespace zeko::app

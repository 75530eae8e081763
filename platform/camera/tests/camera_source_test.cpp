// The camera source on real GStreamer pipelines: a film and a picture folder played as a camera,
// a camera that is not there, and one that goes away while it runs.
#include <gtest/gtest.h>

#include <gst/gst.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/camera/camera_source.h"

namespace zeko::camera {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class CameraSourceTest : public ::testing::Test {
protected:
    CameraSourceTest() : m_dir(fs::temp_directory_path() / ("zeko-camera-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        gst_init(nullptr, nullptr);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~CameraSourceTest() override { fs::remove_all(m_dir); }

    static void Make(const std::string& pipeline) {
        GError* error = nullptr;
        GstElement* p = gst_parse_launch(pipeline.c_str(), &error);
        ASSERT_TRUE(p && !error) << pipeline;
        gst_element_set_state(p, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(p);
        GstMessage* m = gst_bus_timed_pop_filtered(bus, 30 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        ASSERT_TRUE(m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS) << pipeline;
        gst_message_unref(m);
        gst_object_unref(bus);
        gst_element_set_state(p, GST_STATE_NULL);
        gst_object_unref(p);
    }

    // Polls like the frame loop until `done` or 20 s; returns whether it happened.
    static bool PollUntil(CameraSource& camera, const std::function<bool()>& done, std::string* lost = nullptr) {
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < limit) {
            std::string why = camera.Poll();
            if (lost && !why.empty()) *lost = why;
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path m_dir;
};

TEST_F(CameraSourceTest, AFilmPlaysAsACameraAndStartsAgainAtItsEnd) {
    const std::string film = (m_dir / "walk.webm").string();
    Make("videotestsrc num-buffers=10 ! video/x-raw,width=320,height=240,framerate=30/1 ! vp8enc deadline=1 ! webmmux ! filesink location=" + film);
    CameraSource camera(*ParseCameraSetting("film:" + film));
    int delivered = 0;
    camera.onFrame = [&](std::shared_ptr<const Texture>) { ++delivered; };
    ASSERT_TRUE(camera.Start().ok());
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.frames() > 15; }));  // more than the film holds
    EXPECT_EQ(camera.state(), CameraSource::State::Running);
    auto newest = camera.Newest();
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->width, 640);
    EXPECT_EQ(newest->height, 480);
    EXPECT_EQ(newest->rgba.size(), 640u * 480 * 4);
    camera.Stop();
    EXPECT_GE(delivered, 15);
    EXPECT_EQ(camera.state(), CameraSource::State::Off);
    EXPECT_FALSE(camera.Newest());
}

TEST_F(CameraSourceTest, APictureFolderThatGoesAwayStopsTheCameraWithTheReason) {
    const fs::path pictures = m_dir / "pictures";
    fs::create_directories(pictures);
    Make("videotestsrc num-buffers=4 ! video/x-raw,width=160,height=120 ! pngenc ! multifilesink location=" + (pictures / "%04d.png").string());
    CameraSource camera(*ParseCameraSetting("pictures:" + pictures.string()));
    ASSERT_TRUE(camera.Start().ok());
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.frames() >= 2; }));
    fs::remove_all(pictures);
    std::string lost;
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.state() == CameraSource::State::Lost; }, &lost));
    EXPECT_FALSE(lost.empty());
    EXPECT_FALSE(camera.Newest());
}

TEST_F(CameraSourceTest, ACameraThatIsNotThereDoesNotStart) {
    for (const std::string setting : {"none", "/dev/video-none", "film:/nonexistent/walk.webm", "pictures:/nonexistent"}) {
        CameraSource camera(*ParseCameraSetting(setting));
        auto started = camera.Start();
        EXPECT_FALSE(started.ok()) << setting;
        EXPECT_EQ(camera.state(), CameraSource::State::Off) << setting;
    }
    EXPECT_FALSE(ParseCameraSetting("webcam please").ok());
    EXPECT_EQ(ParseCameraSetting("").value().kind, CameraSetting::Kind::FirstDevice);
}

} // namespace
} // namespace zeko::camera

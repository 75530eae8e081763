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

// Collects shown frames like the frame loop until one of width x height came; its part in `part`.
bool ShownAt(CameraSource& camera, Texture& texture, int width, int height, Rect* part = nullptr) {
    const auto limit = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < limit) {
        if (!camera.Poll().empty()) return false;
        if (auto p = camera.CollectShown(texture); p && texture.width == width && texture.height == height) {
            if (part) *part = *p;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(CameraSourceTest, TheShownPictureComesCroppedToItsShapeAndScaledToItsSizeAsTheSizeChanges) {
    // An odd size, as a camera may have: the recogniser's frame is 640 x 482.
    const fs::path pictures = m_dir / "pictures";
    fs::create_directories(pictures);
    Make("videotestsrc num-buffers=3 ! video/x-raw,width=333,height=251 ! pngenc ! multifilesink location=" + (pictures / "%04d.png").string());
    CameraSource camera(*ParseCameraSetting("pictures:" + pictures.string()));
    // Asked for before the start: the first frames already come at that size.
    camera.SetShownSize(90, 160);
    ASSERT_TRUE(camera.Start().ok());
    Texture shown;
    Rect part;
    ASSERT_TRUE(ShownAt(camera, shown, 90, 160, &part));
    EXPECT_EQ(shown.order, Texture::Order::Bgra);
    EXPECT_TRUE(shown.opaque);
    EXPECT_EQ(shown.rgba.size(), 90u * 160 * 4);
    for (std::size_t i = 3; i < shown.rgba.size(); i += 4) ASSERT_EQ(shown.rgba[i], 0xFF) << i;
    const Crop tall = CentredCrop(640, 482, 90, 160);
    EXPECT_FLOAT_EQ(part.x, float(tall.left) / 640);
    EXPECT_FLOAT_EQ(part.width, float(640 - tall.left - tall.right) / 640);
    EXPECT_EQ(part.y, 0);
    EXPECT_EQ(part.height, 1);
    // The recogniser's branch runs on a thread of its own: its first frame may come a little later.
    ASSERT_TRUE(PollUntil(camera, [&] { return camera.Newest() != nullptr; }));
    auto recognised = camera.Newest();
    EXPECT_EQ(recognised->width, 640);  // the recogniser's frames stay whole
    EXPECT_EQ(recognised->height, 482);

    // Sizes changed while it runs, each taken with its own crop; the camera keeps running.
    struct Step {
        int width, height;
        Rect part;
    } steps[] = {{320, 100, {0, float(CentredCrop(640, 482, 320, 100).top) / 482, 1, 200.0f / 482}},
                 {160, 50, {0, float(CentredCrop(640, 482, 320, 100).top) / 482, 1, 200.0f / 482}},  // the same shape
                 {0, 0, {0, 0, 1, 1}},                                                                // the whole frame
                 {77, 77, {float(CentredCrop(640, 482, 77, 77).left) / 640, 0, 482.0f / 640, 1}}};
    for (const Step& step : steps) {
        camera.SetShownSize(step.width, step.height);
        const int w = step.width ? step.width : 640, h = step.height ? step.height : 482;
        ASSERT_TRUE(ShownAt(camera, shown, w, h, &part)) << step.width << "x" << step.height;
        EXPECT_NEAR(part.x, step.part.x, 1e-6) << step.width;
        EXPECT_NEAR(part.y, step.part.y, 1e-6) << step.width;
        EXPECT_NEAR(part.width, step.part.width, 1e-6) << step.width;
        EXPECT_NEAR(part.height, step.part.height, 1e-6) << step.width;
    }
    EXPECT_EQ(camera.state(), CameraSource::State::Running);
    camera.Stop();
    EXPECT_FALSE(camera.CollectShown(shown));
}

TEST_F(CameraSourceTest, ACameraWhosePictureChangesItsSizeKeepsRunningWithEachCroppedAnew) {
    // A tall picture, then a short one: the tall one's crop would not fit into the short one.
    const fs::path pictures = m_dir / "pictures";
    fs::create_directories(pictures);
    Make("videotestsrc num-buffers=1 ! video/x-raw,width=320,height=600 ! pngenc ! filesink location=" + (pictures / "0000.png").string());
    Make("videotestsrc num-buffers=1 ! video/x-raw,width=320,height=240 ! pngenc ! filesink location=" + (pictures / "0001.png").string());
    CameraSource camera(*ParseCameraSetting("pictures:" + pictures.string()));
    camera.SetShownSize(160, 50);
    ASSERT_TRUE(camera.Start().ok());
    Texture shown;
    bool tall = false, shortOne = false;
    std::string lost;
    for (const auto limit = Clock::now() + std::chrono::seconds(20); Clock::now() < limit && lost.empty() && !(tall && shortOne);) {
        lost = camera.Poll();
        // The recogniser's frames keep their shape whatever the shown picture cuts.
        if (auto recognised = camera.Newest()) {
            ASSERT_TRUE(recognised->height == 1200 || recognised->height == 480) << recognised->height;
        }
        if (auto part = camera.CollectShown(shown)) {
            ASSERT_EQ(shown.width, 160);
            ASSERT_EQ(shown.height, 50);
            tall = tall || std::abs(part->height - 200.0f / 1200) < 1e-6f;
            shortOne = shortOne || std::abs(part->height - 200.0f / 480) < 1e-6f;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(lost, "");
    EXPECT_TRUE(tall);
    EXPECT_TRUE(shortOne);
}

TEST_F(CameraSourceTest, ASizeChangedOnEveryPollWhileTheCameraStartsNeverStopsIt) {
    const std::string film = (m_dir / "walk.webm").string();
    Make("videotestsrc num-buffers=30 ! video/x-raw,width=320,height=240,framerate=30/1 ! vp8enc deadline=1 ! webmmux ! filesink location=" + film);
    CameraSource camera(*ParseCameraSetting("film:" + film));
    ASSERT_TRUE(camera.Start().ok());
    Texture shown;
    int step = 0, collected = 0;
    std::string lost;
    for (const auto limit = Clock::now() + std::chrono::seconds(5); Clock::now() < limit && lost.empty(); ++step) {
        camera.SetShownSize(20 + (step * 7) % 60, 12 + (step * 5) % 50);
        lost = camera.Poll();
        collected += camera.CollectShown(shown).has_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(lost, "");
    EXPECT_EQ(camera.state(), CameraSource::State::Running);
    EXPECT_GT(collected, 10);
    camera.SetShownSize(64, 48);
    EXPECT_TRUE(ShownAt(camera, shown, 64, 48));
}

TEST(CentredCrop, KeepsTheMiddleInTheShapeAskedFor) {
    struct Case {
        int pictureWidth, pictureHeight, width, height;
        Crop crop;
    } cases[] = {
        {640, 480, 1080, 1920, {185, 185, 0, 0}},  // a 4:3 camera on a 9:16 screen
        {640, 480, 1920, 1080, {0, 0, 60, 60}},    // on a landscape one
        {640, 480, 320, 240, {0, 0, 0, 0}},        // the same shape
        {640, 482, 90, 160, {184, 185, 0, 0}},     // an odd cut goes one pixel more to the right
        {640, 480, 0, 0, {0, 0, 0, 0}},            // no size: all of it
        {640, 480, 1, 100000, {319, 320, 0, 0}},   // never less than a pixel
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredCrop(c.pictureWidth, c.pictureHeight, c.width, c.height), c.crop)
            << c.pictureWidth << "x" << c.pictureHeight << " to " << c.width << "x" << c.height;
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

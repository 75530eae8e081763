/*
 * Tests sound rows end to end, with a real HTTP client, a loopback server and GStreamer with
 * silent output. A press goes through PressRow: a URL is downloaded into the cache folder and
 * played from there, while a local path is played directly. The results show in the row's picture,
 * load bar, slider and label and in the modal's sound_plays flag. Downloads and playback take real
 * time, so tests wait with RunUntil, which pumps HTTP and runs frames, and check directly after
 * PressRow only what the press itself must have done. Errors logged meanwhile are collected
 * through a log sink.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "common/tests/temp_folder.h"
#include "engine/log.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll.h"
#include "media/audio_slider_panel.h"
#include "media/media_pump.h"
#include "media/sound_cache.h"
#include "media/sound_playback.h"
#include "media/tests/media_scene.h"
#include "platform/http/curl_http_client.h"
#include "platform/media/gst_media_service.h"
#include "platform/media/tests/test_media.h"

namespace zeko::mediatest {
namespace {

using namespace std::chrono_literals;

// The part of the screen around the rows. The fixture finds these elements by name and hands them
// to the modal. The scroll rect starts out disabled.
constexpr const char* kPanel = R"(
elements:
  - name: AllAudioPanel
    stretch: true
    children:
      - name: AudioListContent
        stretch: true
  - name: OneAudioDescription
    image: {color: "#FFFFFFE6"}
    scrollRect: {content: DescriptionOfEachAudio, horizontal: false, enabled: false}
    children:
      - name: DescriptionOfEachAudio
        text: {text: ""}
  - name: ImgDescOfEachAudio
)";

// A plain row for most tests. It is a template, so nothing appears until MakeRows or a test
// instantiates it under AudioListContent.
constexpr const char* kRow = R"(
templates:
  - name: AudioSliderPanelMW
    anchor: top-stretch
    sizeDelta: [0, 340]
    children:
      - {name: AudioPlayButton, anchor: left, sizeDelta: [150, 150], image: {sprite: Play}, button: {}}
      - {name: AudioText, anchor: top-stretch, sizeDelta: [0, 80], text: {text: ""}}
      - name: sliderAudio
        anchor: bottom-stretch
        sizeDelta: [0, 40]
        slider: {}
      - {name: LoadBar, anchor: bottom-left, sizeDelta: [10, 12], image: {color: "#D80202"}}
      - {name: AudioCurrentTimeText, anchor: bottom-right, sizeDelta: [300, 40], text: {text: ""}}
)";

// A loopback server for the sounds: whole files, a slow one, a missing one and one whose
// connection is cut halfway; it counts the requests per path.
class SoundServer {
public:
    // The handlers run on the server's own threads, so what they change in this object goes
    // through Count and its lock. The two routes do not overlap: the second allows no further
    // slash after /sounds/, so slow and cut paths reach the first one alone.
    explicit SoundServer(std::string folder) : m_folder(std::move(folder)) {
        m_server.Get(R"(/sounds/(slow|cut)/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            const bool cut = req.matches[1] == "cut";
            // Shared, because the content provider is still called for further pieces after this
            // handler has returned.
            auto bytes = std::make_shared<std::string>(testing::FileBytes(m_folder + "/" + std::string(req.matches[2])));
            // The full size is announced up front even for a cut file, so the client can tell that
            // the body ended too early.
            res.set_content_provider(bytes->size(), "audio/mpeg", [bytes, cut](size_t offset, size_t, httplib::DataSink& sink) {
                // Returning false breaks off the response once half of the bytes are out.
                if (cut && offset >= bytes->size() / 2) return false;
                // A pause before each piece of at most 2048 bytes spreads the download over many
                // frames, so a test can watch the load bar or press another row in between.
                std::this_thread::sleep_for(40ms);
                const size_t n = std::min<size_t>(2048, bytes->size() - offset);
                sink.write(bytes->data() + offset, n);
                return true;
            });
        });
        m_server.Get(R"(/sounds/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Counted before the file is looked up, so requests answered with 404 are included.
            Count(req.path);
            const std::string path = m_folder + "/" + std::string(req.matches[1]);
            if (!std::filesystem::exists(path)) {
                res.status = 404;
                return;
            }
            res.set_content(testing::FileBytes(path), "audio/mpeg");
        });
        // The system picks a free port, so the tests depend on no fixed one. Url needs the number,
        // so it is settled before the thread starts.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // The constructor then waits for the loop to run, so neither a request nor the
        // destructor's stop can come before it.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The stop makes the listening call return, so that the join can finish. The thread has to be
    // joined before it and the server are destroyed.
    ~SoundServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // A path never asked for gives 0, as the map creates its entry on first access. The lock is
    // needed because a handler may be counting at the same moment.
    int Requests(const std::string& path) {
        std::lock_guard lock(m_mutex);
        return m_requests[path];
    }

private:
    void Count(const std::string& path) {
        std::lock_guard lock(m_mutex);
        ++m_requests[path];
    }
    std::string m_folder;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::map<std::string, int> m_requests;
};

class SoundPlaybackTest : public ::testing::Test, public MediaScene {
protected:
    void SetUp() override {
        for (const char* name : {"a.mp3", "b.mp3"}) ASSERT_TRUE(platform::test::MakeMp3(media / name, 1));
        // The description of a sound is the text file beside it with the same base name. Only
        // a.mp3 has one here.
        testing::PutFile(media / "a.txt", "Station 1: Der Markt");
        // Plain text under an .mp3 name: the file exists but cannot be decoded.
        testing::PutFile(media / "broken.mp3", "kein Ton, nur Text\n");
        server = std::make_unique<SoundServer>(media.path());
        platform::GstMediaSettings settings;
        settings.audio = platform::AudioOutput::Silent;
        auto created = platform::GstMediaService::Create(settings);
        ASSERT_TRUE(created) << created.error();
        service = std::move(*created);
        auto loaded = LoadSceneText(*scene, kPanel, "audio panel");
        ASSERT_TRUE(loaded) << loaded.error();
        // A virtual call, so a derived fixture can supply other rows. It works because SetUp runs
        // after the whole object has been constructed.
        auto row = LoadRowTemplate();
        ASSERT_TRUE(row) << row.error();
        modal->AllAudioPanel = &E("AllAudioPanel");
        modal->DescriptionOfEachAudio = E("DescriptionOfEachAudio").GetComponent<Text>();
        modal->ImgDescOfEachAudio = &E("ImgDescOfEachAudio");
        modal->OneAudioDescription = E("OneAudioDescription").GetComponent<ScrollRect>();
        E("Systems").AddComponent<MediaPump>(service.get());
        playback = E("Systems").AddComponent<SoundPlayback>(service.get(), &http, cache.path());
        playback->objMW = modal;
        // The sink keeps a pointer to this fixture, so TearDown has to remove it before the
        // fixture goes away.
        sink = AddLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        Frames(1);
    }
    void TearDown() override { RemoveLogSink(sink); }
    virtual Result<std::vector<Element*>> LoadRowTemplate() { return LoadSceneText(*scene, kRow, "sound row"); }

    // Makes n fresh rows, each with its own sound target, and puts them in place of the rows
    // playback held. Elements of an earlier call stay in the list. Each panel is bound here,
    // before SetRows, whereas TakeRows accepts bare elements.
    void MakeRows(int n) {
        std::vector<AudioSliderPanel*> rows;
        for (int i = 0; i < n; ++i) {
            Element* row = scene->Instantiate(*scene->Template("AudioSliderPanelMW"), &E("AudioListContent"));
            auto* panel = row->AddComponent<AudioSliderPanel>();
            ASSERT_TRUE(panel->Bind(service.get()));
            rows.push_back(panel);
        }
        playback->SetRows(rows);
        Frames(1);
    }
    AudioSliderPanel* Row(int i) { return playback->sampleButtonSliderAudioARR[i]; }
    const Sprite* Picture(int i) { return Row(i)->AudioButtonPicture->sprite.get(); }

    // Runs frames (pumping HTTP, as the driver does) until the condition holds; bounded in real time.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the time limit and before any frame, so one that already
        // holds returns true without advancing the scene.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.Pump();
            Frames(1);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    std::vector<std::string> CacheFiles() {
        std::vector<std::string> names;
        // With an error code instead of an exception, a cache whose sounds folder does not exist
        // yet simply yields an empty list.
        std::error_code ec;
        for (auto& f : std::filesystem::directory_iterator(cache / "sounds", ec)) names.push_back(f.path().filename().string());
        return names;
    }

    testing::TempFolder media, cache;
    std::unique_ptr<SoundServer> server;
    CurlHttpClient http;
    std::unique_ptr<platform::GstMediaService> service;
    SoundPlayback* playback = nullptr;
    std::vector<std::string> errors;
    int sink = 0;
};

TEST_F(SoundPlaybackTest, DownloadsIntoTheCacheWithProgressThenPlaysToTheEnd) {
    MakeRows(1);
    const std::string url = server->Url("/sounds/slow/a.mp3");
    // Nothing is pumped between the press and the next checks, so the loading picture, the
    // description and its background must be set by PressRow itself.
    playback->PressRow(0, url, media / "a.mp3");
    EXPECT_EQ(Picture(0), playback->butt_loadsound_sprite.get());
    EXPECT_EQ(modal->DescriptionOfEachAudio->text, "Station 1: Der Markt");
    EXPECT_TRUE(modal->ImgDescOfEachAudio->activeSelf());
    EXPECT_TRUE(E("OneAudioDescription").GetComponent<Image>()->enabled);
    std::vector<float> widths;
    ASSERT_TRUE(RunUntil([&] {
        // The condition doubles as a probe: it notes the bar's width once per pass, until the
        // sound plays.
        widths.push_back(Row(0)->LoadBarWidth());
        return modal->sound_plays;
    }));
    // The bar grew in steps while the bytes came, and is full at the end.
    std::vector<float> partial;
    // Keeps widths strictly between empty and full and skips repeats. With 10 as empty and 100 as
    // full, the widths 10, 40, 40, 70, 100 would leave 40 and 70.
    for (float w : widths)
        if (w > AudioSliderPanel::kLoadBarEmpty && w < AudioSliderPanel::kLoadBarFull && (partial.empty() || w != partial.back()))
            partial.push_back(w);
    EXPECT_GE(partial.size(), 2u);
    // Sorted means that the bar did not shrink at any time during the download.
    EXPECT_TRUE(std::is_sorted(partial.begin(), partial.end()));
    EXPECT_EQ(Row(0)->LoadBarWidth(), AudioSliderPanel::kLoadBarFull);
    EXPECT_EQ(Picture(0), playback->butt_pausesound_sprite.get());
    EXPECT_EQ(playback->clipTarget, SoundCachePath(cache.path(), url));
    EXPECT_EQ(testing::FileBytes(playback->clipTarget), testing::FileBytes(media / "a.mp3"));
    // A single file means that no temporary one is left beside the finished sound.
    EXPECT_EQ(CacheFiles().size(), 1u);

    // The main screen's per-frame check follows it to the end.
    ASSERT_TRUE(RunUntil([&] { return Row(0)->sliderAudio->value() > 0.3f; }));
    ASSERT_TRUE(RunUntil([&] { return !modal->sound_plays; }));
    EXPECT_EQ(Row(0)->sliderAudio->value(), 0);
    EXPECT_EQ(Picture(0), playback->butt_playsound_sprite.get());
    EXPECT_TRUE(errors.empty()) << errors.front();

    // A sound complete in the cache plays without a new download, also for the rows of a new open.
    MakeRows(1);
    playback->PressRow(0, url, media / "a.mp3");
    ASSERT_TRUE(RunUntil([&] { return modal->sound_plays && Row(0)->soundTarget->time() > 0; }));
    EXPECT_EQ(server->Requests("/sounds/slow/a.mp3"), 1);
}

// The rows as the app's own scene makes them.
class SoundPlaybackOnAppRowsTest : public SoundPlaybackTest {
protected:
    // Reads the rows from the source tree, so the layout under test is the one in the app's scene
    // file and not kRow.
    Result<std::vector<Element*>> LoadRowTemplate() override {
        return LoadSceneFile(*scene, std::filesystem::path(ZEKO_TEST_SOURCE_DIR) / "assets/scene/main/list_rows.yaml");
    }
};

TEST_F(SoundPlaybackOnAppRowsTest, AWholeSoundsLoadingBarSpansTheRowsSlider) {
    // One sound already in the cache, which needs no download, and one downloaded now.
    const std::string cached = server->Url("/sounds/a.mp3");
    // Put exactly where playback looks for this URL, so the press finds a finished download and
    // the server is not asked.
    testing::PutFile(SoundCachePath(cache.path(), cached), testing::FileBytes(media / "a.mp3"));
    MakeRows(2);
    playback->PressRow(0, cached, media / "a.mp3");
    ASSERT_TRUE(RunUntil([&] { return modal->sound_plays; }));
    EXPECT_EQ(server->Requests("/sounds/a.mp3"), 0);
    playback->PressRow(1, server->Url("/sounds/b.mp3"), media / "b.mp3");
    // The first sound may still be playing, so sound_plays alone could hold too early. The row
    // number shows that the second has taken over.
    ASSERT_TRUE(RunUntil([&] { return modal->sound_plays && playback->current_sound == 1; }));
    for (int i : {0, 1}) {
        const Rect bar = Row(i)->LoadBar->ScreenRect();
        const Rect slider = Row(i)->sliderAudio->element().ScreenRect();
        // Left and right edges must agree to within one unit, for the cached and the downloaded
        // sound alike.
        EXPECT_NEAR(bar.x, slider.x, 1) << i;
        EXPECT_NEAR(bar.Max().x, slider.Max().x, 1) << i;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SoundPlaybackTest, PressingAnotherRowCancelsTheLoadAndLeavesNoPartialFile) {
    MakeRows(2);
    playback->PressRow(0, server->Url("/sounds/slow/b.mp3"), media / "b.mp3");
    ASSERT_TRUE(RunUntil([&] { return Row(0)->LoadBarWidth() > AudioSliderPanel::kLoadBarEmpty; }));
    // Pressed again while it loads: still one load of that row.
    playback->PressRow(0, server->Url("/sounds/slow/b.mp3"), media / "b.mp3");
    // Two presses but one request in flight: the second press does not add a load beside the
    // first.
    EXPECT_EQ(http.InFlight(), 1);
    ASSERT_TRUE(RunUntil([&] { return Row(0)->LoadBarWidth() > AudioSliderPanel::kLoadBarEmpty; }));
    playback->PressRow(1, server->Url("/sounds/a.mp3"), media / "a.mp3");
    // No frame has run since the press on row 1, so the first load has ended, its bar is empty and
    // its picture is back to play within PressRow.
    EXPECT_FALSE(playback->ThreadPlaySound[0].running());
    EXPECT_EQ(Row(0)->LoadBarWidth(), AudioSliderPanel::kLoadBarEmpty);
    EXPECT_EQ(Picture(0), playback->butt_playsound_sprite.get());
    // One flag per row, set for the row pressed last.
    EXPECT_EQ(playback->ThreadPlaySoundFlagPlay, (std::vector<int>{0, 1}));
    ASSERT_TRUE(RunUntil([&] { return modal->sound_plays; }));
    EXPECT_EQ(playback->current_sound, 1);
    // Only the second sound is in the cache, with nothing left of the first. The file name is
    // derived from the URL, so the test obtains it from SoundCachePath too.
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{std::filesystem::path(SoundCachePath(cache.path(), server->Url("/sounds/a.mp3"))).filename().string()});
}

TEST_F(SoundPlaybackTest, PressingThePlayingRowPausesAndAgainPlaysFromTheBeginning) {
    MakeRows(2);
    // A local path needs no download and goes straight to the player.
    playback->PressRow(0, media / "a.mp3", media / "a.mp3");
    ASSERT_TRUE(RunUntil([&] { return Row(0)->soundTarget->time() > 0.4f; }));
    playback->PressRow(0, media / "a.mp3", media / "a.mp3");
    EXPECT_FALSE(modal->sound_plays);
    EXPECT_EQ(Picture(0), playback->butt_playsound_sprite.get());
    EXPECT_EQ(Picture(1), playback->butt_playsound_sprite.get());
    // The flag and the picture change at once, but the player may pause a little later, so the
    // position is read only after it has stopped.
    ASSERT_TRUE(RunUntil([&] { return !Row(0)->soundTarget->isPlaying(); }));
    const float pausedAt = Row(0)->soundTarget->time();
    EXPECT_GT(pausedAt, 0.3f);
    playback->PressRow(0, media / "a.mp3", media / "a.mp3");
    EXPECT_TRUE(modal->sound_plays);
    EXPECT_EQ(Picture(0), playback->butt_pausesound_sprite.get());
    // Waits for the sound to move again. A position above 0 but below pausedAt shows a new start,
    // where resuming would have gone on from pausedAt.
    ASSERT_TRUE(RunUntil([&] { return Row(0)->soundTarget->time() > 0; }));
    EXPECT_LT(Row(0)->soundTarget->time(), pausedAt);
    // Switching rows stops the first.
    playback->PressRow(1, media / "b.mp3", media / "b.mp3");
    ASSERT_TRUE(RunUntil([&] { return Row(1)->soundTarget->time() > 0; }));
    EXPECT_FALSE(Row(0)->soundTarget->isPlaying());
    EXPECT_EQ(playback->current_sound, 1);
    EXPECT_EQ(Picture(0), playback->butt_playsound_sprite.get());
}

TEST_F(SoundPlaybackTest, AFailedDownloadKeepsTheRowLoadingAndLeavesNothingInTheCache) {
    // Two ways to fail: an answer of 404, and a connection that breaks off after half of the file.
    for (std::string path : {"/sounds/missing.mp3", "/sounds/cut/b.mp3"}) {
        // The fixture is shared by both paths, so errors from the first must not count for the
        // second.
        errors.clear();
        MakeRows(1);
        const std::string url = server->Url(path);
        playback->PressRow(0, url, media / "missing.mp3");
        // The end of the load is the only sign to wait for, as sound_plays stays false after a
        // failure.
        ASSERT_TRUE(RunUntil([&] { return !playback->ThreadPlaySound[0].running(); })) << path;
        EXPECT_FALSE(modal->sound_plays);
        EXPECT_EQ(Picture(0), playback->butt_loadsound_sprite.get()) << path;
        EXPECT_LT(Row(0)->LoadBarWidth(), AudioSliderPanel::kLoadBarFull);
        EXPECT_TRUE(CacheFiles().empty()) << path;
        ASSERT_FALSE(errors.empty()) << path;
        // The last logged error must name the URL that failed.
        EXPECT_NE(errors.back().find(url), std::string::npos) << errors.back();
        // Pressing again asks the server again.
        playback->PressRow(0, url, media / "missing.mp3");
        ASSERT_TRUE(RunUntil([&] { return !playback->ThreadPlaySound[0].running(); }));
        // Two presses, two requests: a failure is not remembered, and no partial file is taken for
        // a finished one.
        EXPECT_EQ(server->Requests(path), 2) << path;
    }
}

TEST_F(SoundPlaybackTest, AnUndecodableSoundSaysSoInItsRow) {
    MakeRows(1);
    playback->PressRow(0, media / "broken.mp3", media / "broken.mp3");
    // The row's time label carries the message. The picture returns to play here, unlike after a
    // failed download, which keeps the loading picture.
    ASSERT_TRUE(RunUntil([&] { return Row(0)->AudioCurrentTimeText->text == SoundPlayback::kCannotPlay; }));
    EXPECT_FALSE(modal->sound_plays);
    EXPECT_EQ(Picture(0), playback->butt_playsound_sprite.get());
    EXPECT_FALSE(errors.empty());
}

TEST_F(SoundPlaybackTest, TheRowsTimeLabelShowsPositionAndLength) {
    MakeRows(1);
    playback->PressRow(0, media / "a.mp3", media / "a.mp3");
    // The length is known only once the player has opened the file, and both the label and the
    // seek are computed from it.
    ASSERT_TRUE(RunUntil([&] { return Row(0)->soundTarget->length() > 0; }));
    Row(0)->sliderAudio->SetValue(0.5f);
    // Half of a sound of about 1 s is 0.5 s. Whole seconds are shown, so the position reads 00:00
    // and the length 00:01.
    Row(0)->ChangeAudioTime();
    EXPECT_EQ(Row(0)->AudioCurrentTimeText->text, "00:00 / 00:01");
    EXPECT_EQ(Row(0)->tmpTotalTime, "00:01");
    // The seek takes effect a little later and the sound plays on meanwhile, hence the wait and
    // the tolerance of 0.15 s.
    EXPECT_TRUE(RunUntil([&] { return std::abs(Row(0)->soundTarget->time() - 0.5f * Row(0)->soundTarget->length()) < 0.15f; }));
}

} // namespace
} // namespace zeko::mediatest

namespace zeko::mediatest {
namespace {

// The rows as the audio panel hands them over: bound here, their slider seeks when the visitor
// moves it, and the per-frame progress moving it along shows the time without seeking.
TEST_F(SoundPlaybackTest, TakenRowsSeekWhenTheirSliderIsMoved) {
    // Four seconds leave room for a seek that is clearly apart from normal progress.
    ASSERT_TRUE(platform::test::MakeMp3(media / "long.mp3", 4));
    std::vector<Element*> elements;
    for (int i = 0; i < 2; ++i) elements.push_back(scene->Instantiate(*scene->Template("AudioSliderPanelMW"), &E("AudioListContent")));
    // TakeRows gets bare elements and adds and binds the panels itself, keeping their order.
    playback->TakeRows(elements);
    ASSERT_EQ(playback->sampleButtonSliderAudioARR.size(), 2u);
    EXPECT_EQ(&Row(1)->element(), elements[1]);
    ASSERT_NE(Row(0)->sliderAudio, nullptr);

    playback->PressRow(0, media / "long.mp3", media / "long.mp3");
    ASSERT_TRUE(RunUntil([&] { return Row(0)->soundTarget->time() > 0.2f && Row(0)->soundTarget->length() > 3; }));
    // Followed along: the label shows the position, the sound is not sent back.
    ASSERT_TRUE(RunUntil([&] { return !Row(0)->AudioCurrentTimeText->text.empty(); }));
    // Skips the five characters of the position, which depends on timing, and compares just the
    // length.
    EXPECT_EQ(Row(0)->AudioCurrentTimeText->text.substr(5), " / 00:04");
    EXPECT_LT(Row(0)->soundTarget->time(), 2);

    // 0.75 × 4 s = 3 s. The wait accepts 2.9 to allow for a length that is not exactly 4 s.
    Row(0)->sliderAudio->SetValue(0.75f);
    ASSERT_TRUE(RunUntil([&] { return Row(0)->soundTarget->time() >= 2.9f; }, 5s));
    // While the seek settles the player may still report the old position; the label follows.
    EXPECT_TRUE(RunUntil([&] { return Row(0)->AudioCurrentTimeText->text.starts_with("00:03"); }, 5s))
        << Row(0)->AudioCurrentTimeText->text;
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace zeko::mediatest

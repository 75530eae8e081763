/*
 * Drives real players through the service on films and sounds generated into a temporary folder,
 * and checks the address mapping and the frame mailbox on their own. Players report nothing by
 * themselves: frames, preparation, ends and errors become visible only while the service is
 * pumped, so nearly every step asks for something and then waits in PumpUntil for its effect.
 * Error lines from the log are gathered beside this, so a test can also tell that a film played
 * without complaint.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <string>
#include <thread>

#include "common/tests/temp_folder.h"
#include "engine/log.h"
#include "platform/media/frame_mailbox.h"
#include "platform/media/gst_media_service.h"
#include "platform/media/tests/pump.h"
#include "platform/media/tests/test_media.h"

namespace zeko::platform {
namespace {

using test::PumpUntil;

// The members are destroyed in reverse order, so the service goes before the folder that holds the
// films its players read.
class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GstMediaSettings settings;
        settings.audio = AudioOutput::Silent;
        // Short enough for a test to see a stalled preparation fail, long for these tiny files.
        settings.prepareTimeout = std::chrono::seconds(5);
        auto created = GstMediaService::Create(settings);
        // A fatal failure here keeps the test body from running, so no test meets a null service.
        ASSERT_TRUE(created) << created.error();
        media = std::move(*created);
        // The sink captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        sink = AddLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override { RemoveLogSink(sink); }

    std::string Film(const std::string& name, test::FilmSpec spec = {}) {
        std::string path = folder / name;
        auto made = test::MakeFilm(path, spec);
        // An ASSERT cannot be used in a function that returns a value, so a failed film is only
        // recorded and the path is returned all the same.
        EXPECT_TRUE(made) << made.error();
        return path;
    }

    testing::TempFolder folder;
    std::unique_ptr<GstMediaService> media;
    std::vector<std::string> errors;
    int sink = 0;
};

// The default film lasts one second at 30 frames a second, 64 × 48, which is where the expected
// numbers come from.
TEST_F(MediaPlayerTest, PlaysAFilmToItsEndEvent) {
    auto player = media->CreatePlayer();
    player->SetSource(Film("film.webm"));
    int ends = 0;
    player->loopPointReached.AddListener([&](MediaPlayer&) { ++ends; });
    player->Prepare();
    ASSERT_TRUE(PumpUntil(*media, [&] { return player->isPrepared(); }));
    // Prepared means the first frame is there to show.
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_EQ(player->texture()->width, 64);
    EXPECT_EQ(player->texture()->height, 48);
    EXPECT_EQ(player->texture()->rgba.size(), 64u * 48u * 4u);
    EXPECT_NEAR(player->length(), 1.0, 0.05);
    EXPECT_EQ(player->frameCount(), 30u);
    EXPECT_FALSE(player->isPlaying());

    // Collecting a new frame raises the texture's version, so a higher one after the end proves
    // that playing delivered more than the prepared frame.
    const auto firstVersion = player->texture()->version;
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_TRUE(PumpUntil(*media, [&] { return ends > 0; }));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_GT(player->texture()->version, firstVersion);
    // Frames count from 0, so the last of 30 is number 29; the lower bound leaves some slack.
    EXPECT_GE(player->frame(), 25);
    EXPECT_NEAR(player->time(), player->length(), 0.05);
    EXPECT_TRUE(errors.empty());

    // Play after the end starts again from the beginning.
    player->Play();
    ASSERT_TRUE(PumpUntil(*media, [&] { return ends == 2; }));
}

TEST_F(MediaPlayerTest, PlaysAnMp3ToItsEndEventWithoutFrames) {
    std::string path = folder / "tone.mp3";
    ASSERT_TRUE(test::MakeMp3(path, 1));
    auto player = media->CreatePlayer();
    player->SetSource(path);
    bool ended = false;
    player->loopPointReached.AddListener([&](MediaPlayer&) { ended = true; });
    const auto started = std::chrono::steady_clock::now();
    // Play without Prepare must start the preparation by itself and go on to play. The clock
    // starts before it, so the measured span includes preparing.
    player->Play();
    ASSERT_TRUE(PumpUntil(*media, [&] { return player->isPrepared(); }));
    EXPECT_NEAR(player->length(), 1.0, 0.1);
    ASSERT_TRUE(PumpUntil(*media, [&] { return ended; }));
    // The silent sink keeps real time: a one-second sound takes about a second.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(800));
    // Sound alone never delivers a frame, and without one the player hands out no texture.
    EXPECT_EQ(player->texture(), nullptr);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MediaPlayerTest, SeeksByTimeAndByFrameWithinTheFilm) {
    auto player = media->CreatePlayer();
    player->SetSource(Film("two.webm", {.seconds = 2}));
    // A seek asked before the preparation is taken once it is prepared.
    player->SetTime(0.5);
    player->Prepare();
    // At 30 frames a second, 0.5 s is frame 15. Being prepared is not enough here, as the frame
    // shown must also be the one sought.
    ASSERT_TRUE(PumpUntil(*media, [&] { return player->isPrepared() && player->frame() == 15; }));
    struct Case {
        const char* what;
        std::function<void()> seek;
        std::int64_t frame;
    };
    // The film has 60 frames, numbered 0 to 59. A time of 1.0 s is frame 30, and targets outside
    // the film are held to its first or last frame.
    const Case cases[] = {
        {"by time", [&] { player->SetTime(1.0); }, 30},
        {"by frame", [&] { player->SetFrame(45); }, 45},
        {"before the start", [&] { player->SetTime(-7); }, 0},
        {"past the end", [&] { player->SetTime(99); }, 59},
    };
    // The cases share one player and run in order. Each expects another frame than the one before
    // it (15, 30, 45, 0, 59), so a wait cannot succeed on the frame still showing from the
    // previous seek.
    for (const Case& c : cases) {
        c.seek();
        EXPECT_TRUE(PumpUntil(*media, [&] { return player->frame() == c.frame; }, std::chrono::seconds(5)))
            << c.what << ": at frame " << player->frame();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MediaPlayerTest, FramesComeInTheRenderersLayoutAtTheSizeTheyAreDrawnAt) {
    auto player = media->CreatePlayer();
    // The colour is written as alpha, red, green, blue, so this film is opaque red.
    player->SetSource(Film("sized.webm", {.seconds = 2, .pattern = "solid-color", .colour = 0xFFFF0000}));
    player->Play();
    ASSERT_TRUE(PumpUntil(*media, [&] { return player->texture() != nullptr; }));
    EXPECT_EQ(player->texture()->order, Texture::Order::Bgra);
    EXPECT_TRUE(player->texture()->opaque);
    // Red in BGRA: blue, green, red, alpha.
    const auto& first = player->texture()->rgba;
    // The limits are loose because encoding and colour conversion shift the values a little. The
    // reference is read before the next pump, which may replace the texture's pixels.
    EXPECT_LT(first[0], 40);
    EXPECT_GT(first[2], 200);
    EXPECT_EQ(first[3], 255);
    player->SetOutputSize(32, 18, MediaPlayer::FrameSize::Exactly);
    // Frames of the old size may still arrive after the change, so the test waits for the new
    // width rather than for the next frame.
    ASSERT_TRUE(PumpUntil(*media, [&] { return player->texture()->width == 32; }, std::chrono::seconds(5)));
    EXPECT_EQ(player->texture()->height, 18);
    EXPECT_EQ(player->texture()->rgba.size(), 32u * 18u * 4u);
    // A box keeps the film's aspect (64 × 48 into 40 × 40 is 40 × 30), also for a new preparation.
    player->SetSource(Film("boxed.webm"));
    player->SetOutputSize(40, 40, MediaPlayer::FrameSize::AtMost);
    player->Prepare();
    ASSERT_TRUE(PumpUntil(*media, [&] { return player->isPrepared(); }));
    // The tighter side decides the scale: 40 / 64 = 0.625 against 40 / 48 = 0.83, so the height
    // becomes 48 × 0.625 = 30.
    EXPECT_EQ(player->texture()->width, 40);
    EXPECT_EQ(player->texture()->height, 30);
    EXPECT_TRUE(errors.empty());
}

// The drawn size changes while a film prepares and starts (the panel lays out around it): the
// stream must follow, never stop with a negotiation error.
TEST_F(MediaPlayerTest, SizeChangesWhilePreparingNeverStopTheFilm) {
    const std::string film = Film("resized.webm", {.seconds = 1});
    // How a size change falls against the preparation depends on thread timing, so the film is
    // started afresh several times.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        auto player = media->CreatePlayer();
        player->SetSource(film);
        player->Play();
        int step = 0;
        // The condition also does the work: each time it is checked, it asks for another size, so
        // the changes fall between pumps.
        const bool framed = PumpUntil(*media, [&] {
            ++step;
            // Step 1 asks for exactly 27 × 17, step 2 for at most 34 × 22. Widths stay within 20
            // to 59 and heights within 12 to 41, so no size is ever zero.
            player->SetOutputSize(20 + (step * 7) % 40, 12 + (step * 5) % 30,
                                  step % 2 ? MediaPlayer::FrameSize::Exactly : MediaPlayer::FrameSize::AtMost);
            // An early frame does not end the round; at least 41 changes are made first, which
            // carries them past the preparation's beginning.
            return step > 40 && player->texture() && player->texture()->width > 0;
        });
        EXPECT_TRUE(framed);
        EXPECT_TRUE(player->error().empty()) << player->error();
    }
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MediaPlayerTest, GreenScreenKeyMakesGreenTransparent) {
    // The run without the key is the control: the same green must stay opaque there.
    for (bool key : {false, true}) {
        auto player = media->CreatePlayer();
        player->SetGreenScreenKey(key);
        player->SetSource(Film(key ? "keyed.webm" : "plain.webm", {.pattern = "solid-color", .colour = 0xFF00FF00}));
        player->Prepare();
        ASSERT_TRUE(PumpUntil(*media, [&] { return player->isPrepared(); }));
        const auto& rgba = player->texture()->rgba;
        // Row 24, column 32 of the 64 × 48 picture, at four bytes a pixel: byte 6272. The alpha
        // lies three bytes further on.
        const std::size_t middle = (24 * 64 + 32) * 4;
        EXPECT_EQ(rgba[middle + 3], key ? 0 : 255) << "key " << key;
        // The flag must follow the key, since a keyed frame has transparent pixels even though the
        // film itself has none.
        EXPECT_EQ(player->texture()->opaque, !key);
    }
}

TEST_F(MediaPlayerTest, BadFilesReportGstreamersErrorAndNeverPrepare) {
    std::string good = Film("good.webm", {.seconds = 2, .width = 160, .height = 120, .pattern = "ball"});
    std::string bytes = testing::FileBytes(good);
    // The first third still holds the film's beginning, so the failure comes in mid-play, while
    // the 300 bytes below end near the file's start.
    testing::PutFile(folder / "truncated.webm", bytes.substr(0, bytes.size() / 3));
    testing::PutFile(folder / "header.webm", bytes.substr(0, 300));
    testing::PutFile(folder / "text.webm", "Das ist kein Film, nur ein Text.\n");
    testing::PutFile(folder / "empty.webm", "");
    // (An MP3 cut short cannot be told from a shorter one: GStreamer takes its length from the
    // file's size when the Xing header disagrees, so it plays what is there and ends.)
    for (std::string name : {"missing.webm", "truncated.webm", "header.webm", "text.webm", "empty.webm"}) {
        // Cleared for each file, so that the first line looked at below belongs to this one.
        errors.clear();
        auto player = media->CreatePlayer();
        std::string message;
        int ends = 0;
        // The listeners are in place before Play, so an early failure cannot be missed.
        player->errorReceived.AddListener([&](MediaPlayer&, const std::string& m) { message = m; });
        player->loopPointReached.AddListener([&](MediaPlayer&) { ++ends; });
        player->SetSource(folder / name);
        player->Play();
        // A file cut short plays its first part, then says so instead of ending.
        ASSERT_TRUE(PumpUntil(*media, [&] { return !message.empty() || ends > 0; })) << name;
        // The wait above also accepts an end, so a file wrongly played as complete fails here at
        // once instead of running into the timeout.
        EXPECT_FALSE(message.empty()) << name << " gave no error";
        EXPECT_EQ(ends, 0) << name;
        // This holds for the truncated file too: a failure withdraws the prepared state, even
        // after part of the film has played.
        EXPECT_FALSE(player->isPrepared()) << name;
        EXPECT_FALSE(player->isPlaying()) << name;
        EXPECT_EQ(player->error(), message);
        ASSERT_FALSE(errors.empty()) << name;
        // The log line may carry more than the message, so it only has to contain it.
        EXPECT_NE(errors.front().find(message), std::string::npos) << errors.front();
    }
}

TEST_F(MediaPlayerTest, PauseStopAndPlayInEveryState) {
    auto player = media->CreatePlayer();
    // Nothing set: every call is harmless.
    player->Pause();
    player->Stop();
    player->SetTime(3);
    // Without a source, the time asked for above must not show up as the player's position.
    EXPECT_EQ(player->time(), 0);
    player->SetSource(Film("states.webm"));
    player->Pause();
    player->Stop();
    player->Play();
    player->Pause();
    // Pausing straight after Play withdraws only the wish to play; the preparation it started
    // still has to finish.
    ASSERT_TRUE(PumpUntil(*media, [&] { return player->isPrepared(); }));
    EXPECT_FALSE(player->isPlaying());
    player->Stop();
    EXPECT_FALSE(player->isPrepared());
    bool ended = false;
    player->loopPointReached.AddListener([&](MediaPlayer&) { ended = true; });
    // Stop gave up the preparation but not the source, so Play alone must prepare the film again
    // and run it to its end.
    player->Play();
    ASSERT_TRUE(PumpUntil(*media, [&] { return ended; }));
}

TEST_F(MediaPlayerTest, DestroyingPlayersWhileFramesArriveIsSafe) {
    std::string path = Film("busy.webm", {.seconds = 2, .width = 320, .height = 240});
    for (int round = 0; round < 3; ++round) {
        auto player = media->CreatePlayer();
        player->SetSource(path);
        player->Play();
        // The version to pass grows by round, from 0 to 3 to 6, so the player is destroyed at
        // different points of the stream. The result is ignored because reaching that point is not
        // what is tested.
        PumpUntil(*media, [&] { return player->texture() && player->texture()->version > std::uint64_t(round * 3); });
        player.reset();
        // The destroyed player must have left the registry by now, or this pump would call into
        // freed memory.
        media->Pump();
    }
    // A listener may destroy its own player, and another one, during the service's pump.
    auto first = media->CreatePlayer();
    auto second = media->CreatePlayer();
    // At 0.2 s against 2 s, this film ends while the other is still running.
    first->SetSource(Film("short.webm", {.seconds = 0.2}));
    second->SetSource(path);
    // This runs inside the first player's own Pump, so that call must touch no member afterwards.
    // The second player is still in the service's copy of the list and is skipped because the
    // registry no longer holds it.
    first->loopPointReached.AddListener([&](MediaPlayer&) {
        first.reset();
        second.reset();
    });
    first->Play();
    second->Play();
    EXPECT_TRUE(PumpUntil(*media, [&] { return !first; }));
    EXPECT_EQ(media->players(), 0);
}

TEST_F(MediaPlayerTest, StreamsAFilmOverHttpAndReportsAMissingOne) {
    Film("served.webm", {.seconds = 1});
    httplib::Server server;
    ASSERT_TRUE(server.set_mount_point("/files", folder.path()));
    // The port is bound before the thread starts, so it is known here and cannot clash with one in
    // use.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto player = media->CreatePlayer();
    bool ended = false;
    player->loopPointReached.AddListener([&](MediaPlayer&) { ended = true; });
    player->SetSource("http://127.0.0.1:" + std::to_string(port) + "/files/served.webm");
    player->Play();
    // From here on only EXPECT is used: an ASSERT would return early and destroy a thread that is
    // still joinable, which ends the whole process.
    EXPECT_TRUE(PumpUntil(*media, [&] { return ended; }));
    EXPECT_NE(player->texture(), nullptr);

    std::string message;
    player->errorReceived.AddListener([&](MediaPlayer&, const std::string& m) { message = m; });
    // The same player is reused, so a new source must replace the finished film and still report
    // its own failure.
    player->SetSource("http://127.0.0.1:" + std::to_string(port) + "/files/none.webm");
    player->Play();
    EXPECT_TRUE(PumpUntil(*media, [&] { return !message.empty(); }));
    EXPECT_NE(message.find("Not Found"), std::string::npos) << message;
    // The player goes first, so it is no longer reading from the server when that stops; only then
    // can the thread be joined.
    player.reset();
    server.stop();
    thread.join();
}

TEST(MediaUri, LocalPathsBecomeFileUrisAndMappedHostsTheirTarget) {
    GstMediaSettings settings;
    settings.connectTo = {"zeko-demo.invalid:80:127.0.0.1:41234"};
    struct Case {
        std::string location, uri;
    };
    // The entry names port 80, so an http address matches with or without the port written out.
    // The https address stands for port 443 and therefore stays as it is, even though the host is
    // the same.
    const Case cases[] = {
        {"", ""},
        {"/data/targets/SM03/video/film.webm", "file:///data/targets/SM03/video/film.webm"},
        {"file:///data/a b.webm", "file:///data/a%20b.webm"},
        {"http://zeko-demo.invalid/Qm/room/film.webm", "http://127.0.0.1:41234/Qm/room/film.webm"},
        {"http://zeko-demo.invalid:80/x.webm", "http://127.0.0.1:41234/x.webm"},
        {"http://other.example/x.webm", "http://other.example/x.webm"},
        {"https://zeko-demo.invalid/x.webm", "https://zeko-demo.invalid/x.webm"},
    };
    for (const Case& c : cases) EXPECT_EQ(MediaUri(c.location, settings), c.uri) << c.location;
}

TEST(FrameMailbox, TheNewestFrameWinsAndBuffersAreReused) {
    FrameMailbox mailbox;
    Texture texture;
    EXPECT_FALSE(mailbox.Collect(texture));
    // Three frames are posted with no Collect in between, so each replaces the one before it, and
    // frames 0 and 1 count as dropped.
    for (int i = 0; i < 3; ++i) {
        FrameMailbox::Frame frame = mailbox.TakeSpare();
        frame.width = 2;
        frame.height = 1;
        frame.number = i;
        frame.part = {0.25f * float(i), 0, 0.5f, 1};
        // Two pixels of four bytes each, filled with the frame's number so that the pixels show
        // which frame arrived.
        frame.rgba.assign(8, std::uint8_t(i));
        mailbox.Post(std::move(frame));
    }
    auto collected = mailbox.Collect(texture);
    ASSERT_TRUE(collected);
    EXPECT_EQ(collected->number, 2);
    EXPECT_EQ(collected->part, (Rect{0.5f, 0, 0.5f, 1}));
    // The pixels have moved into the texture; the returned frame carries only its other fields,
    // such as the number and the part (0.25 × 2 = 0.5).
    EXPECT_TRUE(collected->rgba.empty());
    EXPECT_EQ(texture.rgba, std::vector<std::uint8_t>(8, 2));
    // The version counts frames collected, not frames posted, so it is 1 after three posts.
    EXPECT_EQ(texture.version, 1u);
    EXPECT_EQ(mailbox.dropped(), 2u);
    // A frame is handed out once; with nothing newer posted, the mailbox is empty again.
    EXPECT_FALSE(mailbox.Collect(texture));
    // The pixels the texture gave up come back as the next spare buffer.
    EXPECT_GE(mailbox.TakeSpare().rgba.capacity(), 8u);
}

} // namespace
} // namespace zeko::platform

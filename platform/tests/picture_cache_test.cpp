// Built-in pictures drawn on first draw and kept in the cache folder: the files read back exactly,
// damaged ones are dropped, a second start draws nothing, and a frame never waits beyond its budget.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "common/tests/temp_folder.h"
#include "platform/images/raster_file_cache.h"
#include "platform/images/svg_sprite_library.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/renderer.h"
#include "platform/text/text_engine.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

namespace fs = std::filesystem;

// The shared fresh test folder, as a path.
struct TempDir {
    testing::TempFolder folder;
    fs::path path() const { return folder.path(); }
};

// Each pixel depends on its position, so shifted or swapped rows show up: (1, 1) is 0x80070533.
// From x = 37 the red term exceeds 255 and its carry is ORed into alpha; that does no harm, as the
// result is only compared with the same pattern.
SurfacePtr Gradient(int w, int h) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0x80000000u | Uint32(x * 7) << 16 | Uint32(y * 5) << 8 | 0x33;
    return s;
}

// Compares row by row because the two surfaces may have different pitches, and leaves the padding
// bytes out. Both must use four bytes per pixel; the formats themselves are not compared.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch, static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        std::size_t(a.w) * 4) != 0)
            return false;
    return true;
}

TEST(PictureFiles, APictureReadsBackExactlyUnderItsKeyOnly) {
    TempDir temp;
    RasterFileCache files(temp.path() / "pictures");
    SurfacePtr picture = Gradient(37, 23);
    // The literal is split because a hex escape takes every hex digit that follows: "\x1f37x23"
    // would not be the byte 0x1F followed by 37.
    ASSERT_TRUE(files.Write("Dot\x1f" "37x23", *picture));
    SurfacePtr back = files.Read("Dot\x1f" "37x23");
    ASSERT_TRUE(back);
    EXPECT_TRUE(SamePixels(*picture, *back));
    // One pixel of difference in width makes another key, so a picture is not served at the wrong
    // size.
    EXPECT_FALSE(files.Read("Dot\x1f" "38x23"));
}

TEST(PictureFiles, ADamagedFileReadsAsMissingAndIsRemoved) {
    // apply receives the bytes of an intact file and returns the damaged version. Flipping a bit
    // with XOR guarantees that the byte really changes, whatever it held.
    struct Damage {
        const char* what;
        std::function<std::string(const std::string&)> apply;
    };
    const Damage damages[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"header cut", [](const std::string& b) { return b.substr(0, 12); }},
        {"pixels cut", [](const std::string& b) { return b.substr(0, b.size() - 1); }},
        {"a pixel changed", [](std::string b) { b[b.size() - 9] ^= 0x01; return b; }},
        {"the key changed", [](std::string b) { b[40] ^= 0x01; return b; }},
        {"longer", [](const std::string& b) { return b + "x"; }},
        {"the size changed", [](std::string b) { b[16] ^= 0x02; return b; }},
    };
    for (const Damage& d : damages) {
        // A fresh folder for each case keeps one kind of damage from affecting the next.
        TempDir temp;
        RasterFileCache files(temp.path());
        ASSERT_TRUE(files.Write("Picture\x1f" "10x10", *Gradient(10, 10)));
        const fs::path file = files.FileOf("Picture\x1f" "10x10");
        testing::PutFile(file, d.apply(testing::FileBytes(file)));
        EXPECT_FALSE(files.Read("Picture\x1f" "10x10")) << d.what;
        // Removal matters as well as the miss: a file left behind would be read and rejected again
        // at the next start.
        EXPECT_FALSE(fs::exists(file)) << d.what;
    }
}

TEST(PictureFiles, AFolderThatCannotBeWrittenKeepsNothingAndSaysSoOnce) {
    TempDir temp;
    // A plain file stands where a parent folder is needed, so creating the folder fails even for a
    // user whom permissions would not stop.
    testing::PutFile(temp.path() / "file", "not a folder");
    test::LogCapture log;
    RasterFileCache files(temp.path() / "file" / "pictures");
    EXPECT_FALSE(files.Write("A\x1f" "4x4", *Gradient(4, 4)));
    EXPECT_FALSE(files.Write("B\x1f" "4x4", *Gradient(4, 4)));
    EXPECT_FALSE(files.Read("A\x1f" "4x4"));
    // Two writes and a read fail, yet the log holds one error; otherwise a read-only disk would
    // produce one for each picture.
    EXPECT_EQ(log.ErrorsContaining("cannot keep drawn pictures"), 1);
}

TEST(PictureFiles, InstancesWritingTheSameKeyLeaveAWholeFile) {
    TempDir temp;
    std::vector<std::thread> writers;
    for (int i = 0; i < 4; ++i)
        writers.emplace_back([&] {
            // Each thread has its own instance, so a lock inside the object could not order the
            // writers. They meet only in the folder, as separate processes would.
            RasterFileCache files(temp.path());
            for (int n = 0; n < 20; ++n) files.Write("Shared\x1f" "64x64", *Gradient(64, 64));
        });
    for (auto& w : writers) w.join();
    SurfacePtr back = RasterFileCache(temp.path()).Read("Shared\x1f" "64x64");
    ASSERT_TRUE(back);
    EXPECT_TRUE(SamePixels(*back, *Gradient(64, 64)));
    int leftovers = 0;
    // The comparison adds 1 for each temporary file that was not renamed or removed.
    for (const auto& entry : fs::directory_iterator(temp.path())) leftovers += entry.path().extension() == ".tmp";
    EXPECT_EQ(leftovers, 0);
}

TEST(PictureFiles, TheSweepDropsStaleTemporariesAndTheLeastRecentlyUsedBeyondTheBudget) {
    TempDir temp;
    RasterFileCache files(temp.path());
    const auto now = fs::file_time_type::clock::now();
    for (const char* key : {"Old", "Middle", "New"}) ASSERT_TRUE(files.Write(key, *Gradient(32, 32)));
    // The modification time serves as the time of last use, so setting it back simulates age
    // without waiting.
    fs::last_write_time(files.FileOf("Old"), now - std::chrono::hours(3));
    fs::last_write_time(files.FileOf("Middle"), now - std::chrono::hours(2));
    // Two temporaries that differ in age: one five minutes old counts as abandoned, a new one may
    // belong to a writer still at work and must survive.
    testing::PutFile(temp.path() / "Killed.raster.1-0.tmp", "half");
    fs::last_write_time(temp.path() / "Killed.raster.1-0.tmp", now - std::chrono::minutes(5));
    testing::PutFile(temp.path() / "Writing.raster.2-0.tmp", "being written");
    const auto one = fs::file_size(files.FileOf("New"));
    // Room for two pictures but not three. The 16 spare bytes absorb small differences in file
    // size, such as those from keys of different length.
    files.Sweep(2 * one + 16);
    EXPECT_FALSE(fs::exists(files.FileOf("Old")));
    EXPECT_TRUE(fs::exists(files.FileOf("Middle")));
    EXPECT_TRUE(fs::exists(files.FileOf("New")));
    EXPECT_FALSE(fs::exists(temp.path() / "Killed.raster.1-0.tmp"));
    EXPECT_TRUE(fs::exists(temp.path() / "Writing.raster.2-0.tmp"));
    // Reading a picture counts as using it.
    ASSERT_TRUE(files.Read("Middle"));
    // New is now an hour old. Had the read not refreshed Middle, that file would still be two
    // hours old and would be the one dropped by the next sweep.
    fs::last_write_time(files.FileOf("New"), now - std::chrono::hours(1));
    files.Sweep(one + 16);
    EXPECT_TRUE(fs::exists(files.FileOf("Middle")));
    EXPECT_FALSE(fs::exists(files.FileOf("New")));
}

// A frame drawn by a renderer on its own canvas with a library on `cache`.
struct Frame {
    Frame(const std::string& sprites, const fs::path& cache, std::string build = "1")
        : library(sprites, SpriteLibraryOptions{cache.string(), std::move(build), 2}),
          canvas(std::move(OffscreenCanvas::Create(120, 120).value())),
          renderer(canvas->renderer(), text, &library) {}
    // Places the pictures side by side in 40 pixel squares from the top left; the canvas is 120
    // wide, so three fit.
    void Draw(const std::vector<std::string>& names) {
        std::vector<DrawCommand> commands;
        float x = 0;
        for (const auto& name : names) {
            commands.push_back(test::SpriteCommand(library.Get(name), {x, 0, 40, 40}));
            x += 40;
        }
        renderer.Render(commands, Color::White());
    }
    // Reads only the top 40 rows, the strip that Draw fills, as 120 * 40 = 4800 values.
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x) out.push_back(canvas->PixelAt(x, y));
        return out;
    }
    // The order of the members matters: the renderer is built from the canvas, the text engine and
    // the library, so it must be created after them and destroyed before them.
    TextEngine text{1};
    SvgSpriteLibrary library;
    std::unique_ptr<OffscreenCanvas> canvas;
    Renderer renderer;
};

TEST(BuiltinPictures, ASecondStartDrawsNothingAndShowsTheSamePixels) {
    TempDir temp;
    const std::vector<std::string> names{"DotActive", "HomeBttnActive", "Bell"};
    Frame first(test::SpritesDir(), temp.path());
    first.Draw(names);
    EXPECT_EQ(first.library.rasterCounts().drawn, 3);

    // Shares nothing with the first frame but the cache folder, so a picture that is not drawn
    // must have come from a file.
    Frame second(test::SpritesDir(), temp.path());
    second.Draw(names);
    EXPECT_EQ(second.library.rasterCounts().drawn, 0);
    EXPECT_EQ(second.library.rasterCounts().readFromFiles, 3);
    EXPECT_EQ(second.Pixels(), first.Pixels());

    // Another build draws its own.
    Frame other(test::SpritesDir(), temp.path(), "2");
    other.Draw(names);
    EXPECT_EQ(other.library.rasterCounts().drawn, 3);
    EXPECT_EQ(other.Pixels(), first.Pixels());
}

TEST(BuiltinPictures, AChangedDrawingIsDrawnAnew) {
    TempDir temp;
    fs::create_directories(temp.path() / "sprites");
    // Overwrites the same file name, so between the two runs only the content of the drawing
    // differs, not its name, size or build.
    const auto square = [&](const char* colour) {
        testing::PutFile(temp.path() / "sprites" / "Square.svg",
                 std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill=")") +
                     colour + R"("/></svg>)");
    };
    square("#FF0000");
    Frame red((temp.path() / "sprites").string(), temp.path() / "cache");
    red.Draw({"Square"});
    // (20, 20) is the middle of the 40 pixel square, away from smoothed edges; values are ARGB.
    EXPECT_EQ(red.canvas->PixelAt(20, 20), 0xFFFF0000u);
    square("#0000FF");
    Frame blue((temp.path() / "sprites").string(), temp.path() / "cache");
    blue.Draw({"Square"});
    EXPECT_EQ(blue.library.rasterCounts().drawn, 1);
    EXPECT_EQ(blue.canvas->PixelAt(20, 20), 0xFF0000FFu);
}

TEST(BuiltinPictures, AFrameWithoutWaitingDrawsWithoutALatePictureAndTheNextHasIt) {
    TempDir temp;
    Frame frame(test::SpritesDir(), {});
    // With no waiting time Render must return without the picture instead of holding up the frame.
    frame.renderer.SetPictureWait(std::chrono::milliseconds(0));
    // Drawn large (tens of milliseconds of drawing), so it cannot be ready the moment it is asked for.
    const std::vector<DrawCommand> dot{test::SpriteCommand(frame.library.Get("DotActive"), {-1440, -1440, 3000, 3000})};
    // The square runs from -1440 to 1560, so its centre falls on (60, 60), the pixel checked
    // below.
    frame.renderer.Render(dot, Color::White());
    EXPECT_EQ(frame.canvas->PixelAt(60, 60), 0xFFFFFFFFu) << "the picture is still being drawn";
    // Takes a point in time, not a duration. The 30 seconds are only an upper bound for slow
    // machines.
    frame.library.WaitForPending(std::chrono::steady_clock::now() + std::chrono::seconds(30));
    frame.renderer.Render(dot, Color::White());
    EXPECT_NE(frame.canvas->PixelAt(60, 60), 0xFFFFFFFFu);
}

TEST(BuiltinPictures, NothingIsDrawnBeforeAFrameAsksForIt) {
    Frame frame(test::SpritesDir(), {});
    // Get alone hands out a sprite without drawing it, so a start that looks up many sprites does
    // not pay for those it never shows.
    for (const char* name : {"ScanCameraView", "NavBarContentFive", "MainPage"}) frame.library.Get(name);
    EXPECT_EQ(frame.library.rasterCounts().drawn, 0);
    frame.Draw({"MainPage"});
    // Only the picture that was rendered counts; the other two remain undrawn.
    EXPECT_EQ(frame.library.rasterCounts().drawn, 1);
}

} // namespace
} // namespace zeko::platform

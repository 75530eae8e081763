// The viewer's picture loads with real components: SDL_image decoding real picture files on the
// worker threads, and libcurl fetching server pictures from a loopback server into the cache.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>

#include "common/tests/temp_folder.h"
#include "platform/http/curl_http_client.h"
#include "platform/http/tests/loopback_server.h"
#include "platform/images/sdl_image_codec.h"
#include "screens/picture_loads.h"
#include "testing/size_only_codec.h"

namespace zeko {
namespace {

using namespace std::chrono_literals;

std::string PngBytes(int width, int height) {
    platform::SdlImageCodec codec;
    auto texture = Texture::Create(width, height, "made");
    for (std::size_t i = 0; i < texture->rgba.size(); ++i) texture->rgba[i] = std::uint8_t(i * 7);
    auto png = codec.EncodePng(*texture);
    EXPECT_TRUE(png.ok()) << png.error();
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// Pumps the client and the loads until `finished` holds; the network counts real time, so the
// bound is a generous wall-clock one that only a hang reaches.
bool PumpUntil(PictureLoads& loads, HttpClient* http, const std::function<bool()>& finished) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < end) {
        if (http) http->Pump();
        loads.WaitForDecodes(100ms);
        loads.Pump();
        if (finished()) return true;
        if (http) http->WaitForActivity(20ms);
    }
    return false;
}

TEST(PictureLoads, RealPicturesDecodeAndDamagedOnesFailWithTheirFile) {
    testing::TempFolder folder;
    const std::string png = PngBytes(320, 200);
    testing::PutFile(folder / "good.png", png);
    testing::PutFile(folder / "truncated.png", png.substr(0, png.size() / 2));
    testing::PutFile(folder / "garbage.jpg", "this is no picture at all");
    testing::PutFile(folder / "empty.jpg", "");
    platform::SdlImageCodec codec;
    PictureLoads loads(&codec, nullptr, folder / "cache");
    std::vector<ImageLoaderPtr> loaders;
    for (const char* name : {"good.png", "truncated.png", "garbage.jpg", "empty.jpg", "missing.jpg"})
        loaders.push_back(StartImageLoader("file://" + folder / name));
    loads.StartAll(loaders, LoadPriority::Foreground);
    ASSERT_TRUE(PumpUntil(loads, nullptr, [&] {
        return std::all_of(loaders.begin(), loaders.end(), [](const ImageLoaderPtr& l) { return l->done(); });
    }));

    ASSERT_TRUE(loaders[0]->picture()) << loaders[0]->error();
    EXPECT_EQ(loaders[0]->picture()->width, 320);
    EXPECT_EQ(loaders[0]->picture()->height, 200);
    EXPECT_EQ(loaders[0]->picture()->rgba.size(), 320u * 200 * 4);
    EXPECT_EQ(loaders[0]->picture()->source, loaders[0]->address());
    for (std::size_t k = 1; k <= 3; ++k) {
        EXPECT_FALSE(loaders[k]->picture()) << loaders[k]->address();
        EXPECT_NE(loaders[k]->error().find(loaders[k]->LocalPath()), std::string::npos) << loaders[k]->error();
    }
    EXPECT_EQ(loaders[4]->error(), ImageLoader::kNotFound);
    EXPECT_EQ(loads.HeldBytes(), 320 * 200 * 4);
    loaders[0]->Release();
    EXPECT_EQ(loads.HeldBytes(), 0);
}

TEST(PictureLoads, ServerPicturesAreFetchedIntoTheCacheOnceAndFailuresEndTheLoad) {
    testing::TempFolder folder;
    const std::string png = PngBytes(64, 48);
    std::atomic<int> served{0};
    testing::LoopbackServer server;
    server.server().Get("/pictures/a.png", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content(png, "image/png");
    });
    // Announces the whole picture, sends half of it and drops the connection.
    server.server().Get("/pictures/cut.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(png.size(), "image/png", [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset > 0) return false;
            sink.write(png.data(), png.size() / 2);
            return true;
        });
    });
    server.Start();
    CurlHttpClient http;
    platform::SdlImageCodec codec;
    PictureLoads loads(&codec, &http, folder / "cache");
    auto good = StartImageLoader(server.Base() + "/pictures/a.png");
    auto missing = StartImageLoader(server.Base() + "/pictures/missing.png");
    auto cut = StartImageLoader(server.Base() + "/pictures/cut.png");
    loads.StartAll({good, missing, cut}, LoadPriority::Foreground);
    ASSERT_TRUE(PumpUntil(loads, &http, [&] { return good->done() && missing->done() && cut->done(); }));

    ASSERT_TRUE(good->picture()) << good->error();
    EXPECT_EQ(good->picture()->width, 64);
    EXPECT_EQ(good->picture()->source, good->address());
    EXPECT_EQ(testing::FileBytes(loads.CachePathOf(good->address())), png);
    EXPECT_FALSE(missing->picture());
    EXPECT_NE(missing->error().find("404"), std::string::npos) << missing->error();
    EXPECT_FALSE(cut->picture());
    EXPECT_FALSE(cut->error().empty());
    EXPECT_FALSE(std::filesystem::exists(loads.CachePathOf(cut->address())));
    EXPECT_FALSE(std::filesystem::exists(loads.CachePathOf(missing->address())));

    // Released and asked for again, the picture comes from the cache.
    good->Release();
    loads.Start(good, LoadPriority::Foreground);
    ASSERT_TRUE(PumpUntil(loads, &http, [&] { return good->done(); }));
    EXPECT_TRUE(good->picture());
    EXPECT_EQ(served.load(), 1);
}

TEST(PictureLoads, TheBudgetHoldsBackgroundDecodesButNeverTheOpenTargets) {
    testing::TempFolder folder;
    for (const char* name : {"a", "b", "c"}) testing::PutFile(folder / (std::string(name) + ".jpg"), "800 600");
    testscene::SizeOnlyImageCodec codec;
    // Room for one decoded picture, with one worker so that the order is fixed.
    PictureLoads loads(&codec, nullptr, folder / "cache", 1, 800 * 600 * 4);
    auto a = StartImageLoader("file://" + folder / "a.jpg");
    auto b = StartImageLoader("file://" + folder / "b.jpg");
    auto c = StartImageLoader("file://" + folder / "c.jpg");
    loads.StartAll({a, b}, LoadPriority::Background);
    ASSERT_TRUE(PumpUntil(loads, nullptr, [&] { return a->done(); }));
    ASSERT_TRUE(loads.WaitForDecodes(20s));
    loads.Pump();
    EXPECT_FALSE(b->done());
    EXPECT_TRUE(b->loading());

    loads.Start(c, LoadPriority::Foreground);
    ASSERT_TRUE(PumpUntil(loads, nullptr, [&] { return c->done(); }));
    EXPECT_TRUE(c->picture());
    EXPECT_FALSE(b->done());

    // Released pictures make room for the background queue again.
    a->Release();
    c->Release();
    ASSERT_TRUE(PumpUntil(loads, nullptr, [&] { return b->done(); }));
    EXPECT_TRUE(b->picture());
    EXPECT_EQ(loads.HeldBytes(), 800 * 600 * 4);
}

TEST(PictureLoads, LoadersDroppedOrReleasedWhileDecodingGetNothingAndLeaveNoBytesCounted) {
    testing::TempFolder folder;
    testing::PutFile(folder / "a.jpg", "800 600");
    testscene::SizeOnlyImageCodec codec;
    PictureLoads loads(&codec, nullptr, folder / "cache", 1);
    auto released = StartImageLoader("file://" + folder / "a.jpg");
    auto dropped = StartImageLoader("file://" + folder / "a.jpg");
    loads.StartAll({released, dropped}, LoadPriority::Foreground);
    released->Release();
    dropped.reset();
    ASSERT_TRUE(loads.WaitForDecodes(20s));
    loads.Pump();
    EXPECT_FALSE(released->done());
    EXPECT_FALSE(released->picture());
    EXPECT_EQ(loads.HeldBytes(), 0);
}

// What the renderer does when it draws the picture: it notes the whole-pixel size on the texture.
void Draw(const std::shared_ptr<Sprite>& sprite, int width, int height) {
    static std::uint64_t frame = 0;
    sprite->texture->drawnWidth = width;
    sprite->texture->drawnHeight = height;
    sprite->texture->drawnFrame = ++frame;
}

// A 400 × 300 picture of a list, shown through a sprite and kept at its drawn size.
struct FittedTile {
    testing::TempFolder folder;
    platform::SdlImageCodec codec;
    PictureLoads loads{&codec, nullptr, folder / "cache"};
    ImageLoaderPtr loader;
    std::shared_ptr<Sprite> sprite;
    FittedTile() {
        testing::PutFile(folder / "tile.png", PngBytes(400, 300));
        loader = StartImageLoader("file://" + folder / "tile.png");
        EXPECT_TRUE(loader->texture(&codec));
        sprite = loader->MakeSprite({0, 0});
        loads.Fit(loader);
    }
};

TEST(PictureLoads, AListPictureIsKeptAtItsDrawnSizeAndDecodedLargerWhenDrawnLarger) {
    FittedTile t;
    auto& [folder, codec, loads, loader, sprite] = t;
    const std::weak_ptr<const Texture> full = loader->picture();

    struct Case {
        int drawnWidth, drawnHeight;  // the size the renderer draws it at
        int width, height;            // the copy held then
    };
    for (Case c : {Case{200, 150, 200, 150}, Case{300, 226, 300, 226}, Case{800, 600, 400, 300}, Case{120, 90, 120, 90}}) {
        SCOPED_TRACE(std::to_string(c.drawnWidth) + "x" + std::to_string(c.drawnHeight));
        // The first draw at a size may come before the layout settles: the second one counts.
        Draw(sprite, c.drawnWidth, c.drawnHeight);
        loads.Pump();
        EXPECT_EQ(loads.Pending(), 0);
        Draw(sprite, c.drawnWidth, c.drawnHeight);
        ASSERT_TRUE(PumpUntil(loads, nullptr, [&] { return loader->picture()->width == c.width && loads.Pending() == 0; }));
        EXPECT_EQ(loader->picture()->height, c.height);
        EXPECT_EQ(sprite->texture, loader->picture());
        EXPECT_EQ(sprite->texture->rgba.size(), std::size_t(c.width) * c.height * 4);
        // Layouts read the sprite and the loader: both keep the picture's own size.
        EXPECT_EQ(sprite->rect.width, 400);
        EXPECT_EQ(sprite->rect.height, 300);
        EXPECT_EQ(loader->naturalWidth(), 400);
        const bool smaller = c.width < 400;
        EXPECT_EQ(sprite->texture->unitWidth, smaller ? 400 : 0);
        EXPECT_EQ(sprite->texture->unitHeight, smaller ? 300 : 0);
    }
    // The full-size decode of the first load is gone (on a worker).
    EXPECT_TRUE(PumpUntil(loads, nullptr, [&] { return full.expired(); }));

    // Drawn at the size it has, nothing more is decoded.
    for (int draw = 0; draw < 2; ++draw) {
        Draw(sprite, 120, 90);
        loads.Pump();
    }
    EXPECT_EQ(loads.Pending(), 0);
}

TEST(PictureLoads, AFitThatCannotDecodeKeepsThePictureAndADroppedSpriteEndsTheFitting) {
    FittedTile t;
    auto& [folder, codec, loads, loader, sprite] = t;
    // The file is damaged after it was shown: the copy shown stays.
    testing::PutFile(folder / "tile.png", "damaged");
    Draw(sprite, 200, 150);
    loads.Pump();
    Draw(sprite, 200, 150);
    ASSERT_TRUE(PumpUntil(loads, nullptr, [&] { return loads.Pending() == 0; }));
    EXPECT_EQ(sprite->texture->width, 400);
    EXPECT_EQ(sprite->texture, loader->picture());
    // And is not asked for again.
    for (int draw = 0; draw < 2; ++draw) {
        Draw(sprite, 100, 75);
        loads.Pump();
    }
    EXPECT_EQ(loads.Pending(), 0);

    // A list rebuilt drops its sprites: the loader is not kept for them.
    testing::PutFile(folder / "tile.png", PngBytes(400, 300));
    auto other = StartImageLoader("file://" + folder / "tile.png");
    ASSERT_TRUE(other->texture(&codec));
    auto shown = other->MakeSprite({0, 0});
    loads.Fit(other);
    const std::weak_ptr<ImageLoader> weak = other;
    other.reset();
    shown.reset();
    loads.Pump();
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace zeko

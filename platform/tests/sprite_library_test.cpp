/*
 * Runs the sprite library on the project's real picture folder and compares it with the folder's
 * README and with SDL_image. Get hands out a sprite whose size is known but whose pixels are still
 * empty; EnsurePixels fills that same texture later, and Rasterise makes separate surfaces at a
 * requested size. Unknown or unusable names lead to a fallback picture and a logged error instead
 * of a null sprite.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include <SDL_image.h>

#include "platform/images/fallback_picture.h"
#include "platform/images/sdl_image_codec.h"
#include "platform/images/svg_sprite_library.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

// Every name the sprites README lists, written there as `Name` at the start of a table row.
std::set<std::string> ListedNames() {
    // If the README cannot be opened the set stays empty, which the minimum count in the test
    // below reports.
    std::ifstream in(std::filesystem::path(test::SpritesDir()) / "README.md");
    std::set<std::string> names;
    // The bar, the space and the backquotes must stand at the very start of the line, so heading
    // and separator rows do not match. The group captures the name without its quotes.
    std::regex row(R"(^\| `([A-Za-z0-9_-]+)` \|)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) names.insert(m[1]);
    }
    return names;
}

// Reduces each picture file to its name without extension, the form the README uses. The README
// itself drops out by its extension, and two files differing only in extension would count as one.
std::set<std::string> FilesInFolder() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test::SpritesDir())) {
        auto ext = entry.path().extension();
        if (ext == ".svg" || ext == ".png") names.insert(entry.path().stem().string());
    }
    return names;
}

// Alpha is the last of a pixel's four bytes, so starting at 3 and stepping by 4 looks at alpha
// alone. An empty buffer counts as no ink.
bool HasInk(const Texture& t) {
    for (std::size_t i = 3; i < t.rgba.size(); i += 4)
        if (t.rgba[i] > 0) return true;
    return false;
}

TEST(SpriteLibrary, ReadmeListsExactlyThePicturesInTheFolder) {
    auto listed = ListedNames();
    EXPECT_GT(listed.size(), 40u);
    EXPECT_EQ(listed, FilesInFolder());
}

// The size SDL_image itself gives the file when asked for none.
std::pair<int, int> DrawnNaturally(const std::string& name) {
    std::string path = test::SpritesDir() + "/" + name + ".svg";
    SurfacePtr s(IMG_Load(path.c_str()));
    // IMG_Load gives null on failure; 0 by 0 then makes the size comparison fail with the
    // picture's name instead of crashing.
    return s ? std::pair{s->w, s->h} : std::pair{0, 0};
}

TEST(SpriteLibrary, EveryPictureLoadsAtItsOwnSizeAndGetsItsPixelsOnRequest) {
    test::LogCapture log;
    SvgSpriteLibrary library(test::SpritesDir());
    for (const std::string& name : FilesInFolder()) {
        auto sprite = library.Get(name);
        ASSERT_TRUE(sprite && sprite->texture) << name;
        EXPECT_EQ(sprite->name, name);
        EXPECT_TRUE(sprite->builtin) << name;
        // Known without drawing: the size SDL_image draws the file at.
        EXPECT_EQ((std::pair{sprite->texture->width, sprite->texture->height}), DrawnNaturally(name)) << name;
        // Has to be checked before EnsurePixels below, which fills this very buffer.
        EXPECT_TRUE(sprite->texture->rgba.empty()) << name << " was drawn before anyone asked";
        EXPECT_EQ(sprite->rect, (Rect{0, 0, float(sprite->texture->width), float(sprite->texture->height)})) << name;
        EXPECT_EQ(library.Get(name), sprite) << "one sprite per name";
        ASSERT_TRUE(library.EnsurePixels(*sprite->texture)) << name;
        EXPECT_EQ(sprite->texture->rgba.size(), std::size_t(sprite->texture->width) * sprite->texture->height * 4) << name;
        EXPECT_TRUE(HasInk(*sprite->texture)) << name << " is fully transparent";
    }
    // Every picture has its pixels by now, yet this count must still be 0: filling a texture
    // through EnsurePixels is not counted as drawn.
    EXPECT_EQ(library.rasterCounts().drawn, 0);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST(SpriteLibrary, MissingNameGivesTheFallbackAndIsLoggedOnce) {
    test::LogCapture log;
    SvgSpriteLibrary library(test::SpritesDir());
    auto first = library.Get("NoSuchPicture");
    auto second = library.Get("NoSuchPicture");
    ASSERT_TRUE(first && first->texture);
    // Compares the pointers: a repeated miss must return the same sprite, just as the error may be
    // logged only once.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->name, kMissingPictureName);
    EXPECT_TRUE(library.EnsurePixels(*first->texture));
    EXPECT_TRUE(HasInk(*first->texture));
    EXPECT_EQ(log.ErrorsContaining("NoSuchPicture"), 1);
    EXPECT_FALSE(library.Has("NoSuchPicture"));
}

TEST(SpriteLibrary, NamesThatCouldLeaveTheFolderAreMissing) {
    test::LogCapture log;
    SvgSpriteLibrary library(test::SpritesDir());
    // Covers a parent step, a subfolder, an absolute path, an empty name, a space and a file
    // extension. DotActive itself is found at the end, so the refusals come from the form of the
    // name, not from an absent file.
    for (const char* name : {"../sprites/DotActive", "sprites/DotActive", "/etc/passwd", "", "Dot Active", "DotActive.svg"}) {
        EXPECT_FALSE(library.Has(name)) << name;
        EXPECT_EQ(library.Get(name)->name, kMissingPictureName) << name;
    }
    EXPECT_TRUE(library.Has("DotActive"));
}

TEST(SpriteLibrary, MissingFolderStillGivesTheFallback) {
    test::LogCapture log;
    SvgSpriteLibrary library("/nonexistent/zeko/sprites");
    auto sprite = library.Get("DotActive");
    ASSERT_TRUE(sprite && sprite->texture);
    EXPECT_TRUE(library.EnsurePixels(*sprite->texture));
    EXPECT_TRUE(HasInk(*sprite->texture));
    EXPECT_EQ(log.ErrorsContaining("DotActive"), 1);
}

TEST(SpriteLibrary, VectorPicturesRasteriseAtAnySize) {
    SvgSpriteLibrary library(test::SpritesDir());
    library.Get("NavBarContentFive");
    // The sizes are wide, square and very tall on purpose: the surface must have exactly the
    // requested size, not the largest one that keeps the picture's proportions.
    for (auto [w, h] : {std::pair{1080, 190}, std::pair{37, 37}, std::pair{3, 400}}) {
        SurfacePtr s = library.Rasterise("NavBarContentFive", w, h);
        ASSERT_TRUE(s) << w << "x" << h;
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
    }
    // An unknown name gives a null surface here, not the fallback. The fallback has to be
    // requested by its own name, which works without an earlier Get.
    EXPECT_FALSE(library.Rasterise("NeverHandedOut", 10, 10));
    EXPECT_TRUE(library.Rasterise(kMissingPictureName, 10, 10));
}

TEST(SpriteLibrary, SharePictureIsReadableAndEncodesAsPng) {
    SvgSpriteLibrary library(test::SpritesDir());
    auto share = library.Get("ZEKOApp");
    // Get returns the fallback for a missing picture, so only the name proves that the real one
    // was loaded.
    ASSERT_EQ(share->name, "ZEKOApp");
    EXPECT_GE(share->texture->width, 256);
    SdlImageCodec codec;
    // The texture from Get has no pixels yet; through the library the codec can have them drawn
    // when it encodes.
    codec.SetBuiltinPictures(&library);
    auto png = codec.EncodePng(*share->texture);
    ASSERT_TRUE(png) << png.error();
    auto back = codec.Decode(png.value(), "shared img.png");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value()->width, share->texture->width);
    EXPECT_EQ(back.value()->rgba, share->texture->rgba);
}

} // namespace
} // namespace zeko::platform

/*
 * Pins down the drawing geometry: fitting and cropping rectangles, radial fills, rotation, hidden
 * commands and the cut to whole pixels. The expected values are worked out by hand with y pointing
 * down. Small helpers build the commands for the hidden-command table, each changing one property
 * that decides whether a command can cover others.
 */
#include <gtest/gtest.h>

#include "platform/images/green_screen_key.h"
#include "platform/sdl/draw_geometry.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

// The tolerance takes up the rounding of sines and cosines in the rotated and radial points.
void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

struct AspectCase {
    Rect rect;
    Vec2 pivot;
    float aspect;
    Rect expected;
};

class FitAspectTable : public ::testing::TestWithParam<AspectCase> {};

TEST_P(FitAspectTable, KeepsTheRatioInsideTheRectangle) {
    const AspectCase& c = GetParam();
    Rect r = FitAspect(c.rect, c.pivot, c.aspect);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3);
}

// The pivot shares out the space left over. Ratio 2 in a 100 × 100 rectangle gives a height of 50
// and leaves 50: pivot 0.5 moves the top down by 25, and pivot 1 in a rectangle at y 20 moves it
// to 70.
INSTANTIATE_TEST_SUITE_P(
    Table, FitAspectTable,
    ::testing::Values(
        AspectCase{{0, 0, 100, 100}, {0.5f, 0.5f}, 2, {0, 25, 100, 50}},       // wide picture, centred
        AspectCase{{0, 0, 100, 100}, {0.5f, 0.5f}, 0.5f, {25, 0, 50, 100}},    // tall picture
        AspectCase{{10, 20, 100, 100}, {0, 0}, 2, {10, 20, 100, 50}},          // pivot top left keeps the top
        AspectCase{{10, 20, 100, 100}, {1, 1}, 2, {10, 70, 100, 50}},          // pivot bottom right keeps the bottom
        AspectCase{{0, 0, 200, 100}, {0.5f, 0.5f}, 2, {0, 0, 200, 100}},       // same ratio: unchanged
        AspectCase{{0, 0, 100, 100}, {0.5f, 0.5f}, 0, {0, 0, 100, 100}}));     // no ratio: unchanged

struct FillCase {
    Image::FillMethod method;
    float amount;
    Rect target;
    Rect source;
};

class CropForFillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(CropForFillTable, KeepsTheFilledPart) {
    const FillCase& c = GetParam();
    FillCrop crop = CropForFill({0, 0, 200, 100}, c.method, c.amount);
    EXPECT_EQ(crop.target, c.target);
    EXPECT_EQ(crop.source, c.source);
}

// Targets are in pixels, sources in fractions of the picture. A vertical fill grows from the
// bottom, so 0.25 of a height of 100 starts at 75 and shows the picture from 0.75 on. An amount of
// 2 acts like 1, and 0 leaves a rectangle of no height at the bottom edge.
INSTANTIATE_TEST_SUITE_P(
    Table, CropForFillTable,
    ::testing::Values(
        FillCase{Image::FillMethod::Horizontal, 0.25f, {0, 0, 50, 100}, {0, 0, 0.25f, 1}},
        FillCase{Image::FillMethod::Horizontal, 1, {0, 0, 200, 100}, {0, 0, 1, 1}},
        FillCase{Image::FillMethod::Horizontal, 2, {0, 0, 200, 100}, {0, 0, 1, 1}},
        FillCase{Image::FillMethod::Vertical, 0.25f, {0, 75, 200, 25}, {0, 0.75f, 1, 0.25f}},
        FillCase{Image::FillMethod::Vertical, 0, {0, 100, 200, 0}, {0, 1, 1, 0}}));

TEST(RadialFillFan, QuarterTurnFromTheBottomCoversTheLowerLeftQuadrant) {
    // After the centre the outline starts at the bottom and runs clockwise on screen, with a point
    // for each corner it passes.
    auto fan = RadialFillFan({0, 0, 100, 100}, 0.25f);
    ASSERT_EQ(fan.size(), 4u);
    ExpectNear(fan[0], {50, 50});   // centre
    ExpectNear(fan[1], {50, 100});  // bottom centre (y down)
    ExpectNear(fan[2], {0, 100});   // bottom left corner
    ExpectNear(fan[3], {0, 50});    // left centre
}

TEST(RadialFillFan, FullTurnPassesEveryCorner) {
    auto fan = RadialFillFan({0, 0, 200, 100}, 1);
    // The centre, the start, four corners and the end, which is the start again and closes the
    // shape.
    ASSERT_EQ(fan.size(), 7u);
    ExpectNear(fan[1], {100, 100});
    ExpectNear(fan[2], {0, 100});
    ExpectNear(fan[3], {0, 0});
    ExpectNear(fan[4], {200, 0});
    ExpectNear(fan[5], {200, 100});
    ExpectNear(fan[6], {100, 100});
}

TEST(RadialFillFan, NothingFilledIsJustTheCentre) {
    // One point makes no triangle, so nothing is drawn.
    EXPECT_EQ(RadialFillFan({0, 0, 10, 10}, 0).size(), 1u);
}

TEST(RotateAbout, CounterClockwiseOnScreen) {
    // y points down: a point to the right of the centre turns up, i.e. to a smaller y.
    ExpectNear(RotateAbout({10, 0}, {0, 0}, 90), {0, -10});
    ExpectNear(RotateAbout({10, 0}, {0, 0}, -90), {0, 10});
    // About a centre other than the origin: the offset (10, 0) turns to (-10, 0), which added to
    // (5, 5) gives (-5, 5).
    ExpectNear(RotateAbout({15, 5}, {5, 5}, 180), {-5, 5});
}

// A 200 × 200 output; which commands later opaque rectangles paint over.
struct HiddenCase {
    // Also used as the test's name, so it may hold only letters, digits and underscores and must
    // be unique in the table.
    const char* name;
    std::vector<DrawCommand> commands;
    // One flag for each command, in the same order; clips and unclips have theirs too.
    std::vector<bool> hidden;
    // True when the commands fill the whole output, so that clearing it first would not be seen.
    bool clear;
    friend void PrintTo(const HiddenCase& c, std::ostream* out) { *out << c.name; }
};

DrawCommand Picture(Rect rect) {
    auto texture = Texture::Create(2, 2, "picture");
    // All 16 bytes are 255, so the pixels are opaque, and yet the table expects such a sprite not
    // to cover what is under it.
    texture->rgba.assign(16, 255);
    return test::SpriteCommand(Sprite::FromTexture(texture, "picture"), rect);
}

DrawCommand Turned(DrawCommand c, float degrees) {
    c.rotationDegrees = degrees;
    return c;
}

DrawCommand PartlyFilled(DrawCommand c, float amount) {
    c.fillAmount = amount;
    return c;
}

// Alpha 1 is what lets a solid cover; the table shows 0.99 failing to.
const Color kRed{1, 0, 0, 1};

// A 2 × 2 raw texture, opaque as a film's or the camera's frames are when `opaque`.
DrawCommand Frame(Rect rect, bool opaque = true, Rect uv = {0, 0, 1, 1}) {
    auto texture = Texture::Create(2, 2, "frame");
    texture->rgba.assign(16, 255);
    texture->opaque = opaque;
    return test::TextureCommand(texture, rect, uv);
}

DrawCommand Keyed(DrawCommand c) {
    // Keying can make pixels see-through, so the texture's opaque flag no longer settles whether
    // the frame covers.
    c.material = std::string(kGreenScreenMaterial);
    return c;
}

DrawCommand WithoutPixels(DrawCommand c) {
    auto texture = Texture::Create(2, 2, "frame");
    // Still marked opaque, so the missing pixels are the one reason left for not covering.
    texture->opaque = true;
    texture->rgba.clear();
    c.texture = texture;
    return c;
}

class HiddenCommandsTable : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenCommandsTable, OnlyWhatALaterOpaqueRectanglePaintsOver) {
    const HiddenCase& c = GetParam();
    // The output size decides the clear flag: a cover has to reach all 200 × 200 pixels.
    HiddenCommands found = FindHiddenCommands(c.commands, 200, 200);
    EXPECT_EQ(found.hidden, c.hidden);
    EXPECT_EQ(found.clear, c.clear);
}

// A command counts as reaching one pixel beyond its rectangle, and a cover as filling only whole
// pixels. A cover from x 11 thus hides a picture at 12 but not one at 11, which reaches 10. With
// the cover's rows 1 to 98, the solid at y 2 is hidden and the one at y 1 still shows. A solid
// 199.5 wide leaves column 199 open, so the clear stays. Clips narrow both sides: a 200 × 200
// solid clipped to 40 × 40 is hidden by a later 50 × 50 one.
INSTANTIATE_TEST_SUITE_P(
    Table, HiddenCommandsTable,
    ::testing::Values(
        HiddenCase{"LaterSolidCovers", {test::Solid({10, 10, 50, 50}, kRed), test::Solid({0, 0, 100, 100}, kRed)}, {true, false}, false},
        HiddenCase{"EarlierSolidCoversNothing", {test::Solid({0, 0, 100, 100}, kRed), test::Solid({10, 10, 50, 50}, kRed)}, {false, false}, false},
        HiddenCase{"SeeThroughSolidCoversNothing",
                   {test::Solid({10, 10, 50, 50}, kRed), test::Solid({0, 0, 100, 100}, Color{1, 1, 1, 0.99f})}, {false, false}, false},
        HiddenCase{"PicturesAreHiddenButNeverCover",
                   {Picture({10, 10, 50, 50}), Picture({0, 0, 100, 100}), test::Solid({5, 5, 60, 60}, kRed)}, {true, false, false}, false},
        HiddenCase{"OnePixelPastTheCoverShows", {Picture({11, 10, 50, 50}), test::Solid({11, 0, 100, 100}, kRed)}, {false, false}, false},
        HiddenCase{"APictureReachesAPixelAroundItsRectangle", {Picture({12, 12, 40, 40}), test::Solid({11, 11, 100, 100}, kRed)}, {true, false}, false},
        // Filled are only the pixels wholly inside: rows 1 to 98 of 0.5 + 99.4.
        HiddenCase{"FractionalEdgesCoverOnlyWholePixels",
                   {test::Solid({10, 2, 10, 10}, kRed), test::Solid({10, 1, 10, 10}, kRed), test::Solid({0, 0.5f, 100, 99.4f}, kRed)},
                   {true, false, false}, false},
        HiddenCase{"ACoverInAClipCoversOnlyTheClip",
                   {test::Solid({10, 10, 20, 20}, kRed), test::Solid({100, 100, 20, 20}, kRed), test::Clip({0, 0, 50, 50}),
                    test::Solid({0, 0, 200, 200}, kRed), test::Unclip()},
                   {true, false, false, false, false}, false},
        HiddenCase{"AClippedCommandCountsOnlyInItsClip",
                   {test::Clip({0, 0, 40, 40}), test::Solid({0, 0, 200, 200}, kRed), test::Unclip(), test::Solid({0, 0, 50, 50}, kRed)},
                   {false, true, false, false}, false},
        HiddenCase{"TextsAndTurnedCommandsAlwaysShow",
                   {test::TextCommand("Hallo", {10, 10, 50, 20}, 12), Turned(test::Solid({10, 10, 20, 20}, kRed), 10),
                    test::Solid({0, 0, 200, 200}, kRed)},
                   {false, false, false}, true},
        HiddenCase{"TurnedOrPartlyFilledSolidsDoNotCover",
                   {test::Solid({10, 10, 20, 20}, kRed), Turned(test::Solid({0, 0, 100, 100}, kRed), 10),
                    PartlyFilled(test::Solid({0, 0, 100, 100}, kRed), 0.5f)},
                   {false, false, false}, false},
        HiddenCase{"AnOpaqueFrameCoversWhatIsUnderIt",
                   {test::Solid({0, 0, 200, 200}, kRed), Picture({0, 0, 200, 200}), Frame({0, 0, 200, 200}, true, {0.2f, 0, 0.6f, 1})},
                   {true, true, false}, true},
        HiddenCase{"FramesNotKnownOpaqueKeyedWithoutPixelsOrPastTheirTextureDoNotCover",
                   {test::Solid({10, 10, 20, 20}, kRed), Frame({0, 0, 100, 100}, false), Keyed(Frame({0, 0, 100, 100})),
                    WithoutPixels(Frame({0, 0, 100, 100})), Frame({0, 0, 100, 100}, true, {-0.1f, 0, 1, 1})},
                   {false, false, false, false, false}, false},
        HiddenCase{"WholeOutputCoverHidesTheClear", {test::Solid({-5, -5, 210, 210}, kRed)}, {false}, true},
        HiddenCase{"AlmostWholeOutputKeepsTheClear", {test::Solid({0, 0, 199.5f, 200}, kRed)}, {false}, false}),
    [](const ::testing::TestParamInfo<HiddenCase>& info) { return std::string(info.param.name); });

TEST(DrawnPixels, EachValueIsCutOnItsOwn) {
    SDL_Rect r = DrawnPixels({10.7f, 5.5f, 16.5f, 20.9f});
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 5);
    // Cutting the edges instead would give 17, as 10.7 + 16.5 is 27.2.
    EXPECT_EQ(r.w, 16);   // not 27 - 10
    EXPECT_EQ(r.h, 20);
}

} // namespace
} // namespace zeko::platform

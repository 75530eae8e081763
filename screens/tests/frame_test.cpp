// The per-frame checks: the open-request mailbox, the sound progress, the gallery's orientation and
// the pinch zoom of the full-window picture.
#include "engine/ui_controls.h"
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using Frame = ScreenTest;

// Posting a request opens nothing by itself: right after the call the flag is up and the back
// label reads "Scan", but no log line exists yet. The next frame carries it out, even though
// ReadyFilesModalWindows is still false, and takes the flag down again.
TEST_F(Frame, ARequestPostedBeforeTheFirstRebuildIsCarriedOutInTheNextFrame) {
    EXPECT_FALSE(modal->ReadyFilesModalWindows);
    EXPECT_TRUE(modal->CallOnTargetFoundModalWindow("T7"));
    EXPECT_TRUE(modal->OnTargetFoundModalWindowBool);
    EXPECT_EQ(modal->strFlagBackButton, "Scan");
    EXPECT_FALSE(Logged("OnTargetFoundModalWindowBool: true"));
    Frames(1);
    EXPECT_TRUE(Logged("OnTargetFoundModalWindowBool: true"));
    EXPECT_TRUE(Logged("OnTargetFoundModalWindow: T7"));
    EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
    EXPECT_FALSE(E("HomePanel").activeSelf());
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_FALSE(modal->ReadyFilesModalWindows);
    // A second frame shows that the request was consumed: had the flag stayed up, T7 would be
    // logged twice.
    Frames(1);
    EXPECT_EQ(LoggedCount("OnTargetFoundModalWindow: T7"), 1);
}

// OpenHomePanel leaves Search_Target false, the state in which an open is refused. The pager call
// sets it to true again, and without that the next frame could not open T1.
TEST_F(Frame, AHomePagerRequestSetsTheSliderHomeBackLabelAndArmsTheOpen) {
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->OpenHomePanel();
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_TRUE(modal->CallOnTargetHomePagerPlayFavorit("T1"));
    EXPECT_TRUE(modal->Search_Target);
    EXPECT_TRUE(modal->HomePagerPlayFavorit);
    modal->strFlagBackButton = "Scan";  // whatever came in between, the pager's request wins
    Frames(1);
    EXPECT_FALSE(modal->HomePagerPlayFavorit);
    EXPECT_EQ(modal->strFlagBackButton, "SliderHome");
    EXPECT_EQ(modal->TargetNameFound, "T1");
    // T1 is the sole row of the rebuilt table, so the open resolves its name to index 0.
    EXPECT_EQ(modal->intTargetNum, 0);
    EXPECT_TRUE(E("HomeButtonImageActive").activeSelf());
    EXPECT_FALSE(E("NavigationPanel").activeSelf());
}

// The latch is Search_Target, which OpenHomePanel switches off. Calling the open directly, without
// arming it first, must leave the name empty and the home view as it was.
TEST_F(Frame, OpeningWhileTheLatchIsOffChangesNothing) {
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->OpenHomePanel();
    modal->OnTargetFoundModalWindow("T1");
    EXPECT_EQ(modal->TargetNameFound, "");
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
    EXPECT_TRUE(E("HomeButtonImageActive").activeSelf());
}

TEST_F(Frame, SoundProgressFollowsTheClipAndEndsExactlyAtItsLength) {
    Slider* slider = E("Systems").AddComponent<Slider>();
    Image* button = E("Systems").AddComponent<Image>();
    float played = 1;
    // The position callback reads the local variable played by reference, so the test moves the
    // clip by assigning to it between frames. The length stays at 4 seconds.
    modal->currentSound = {slider, button, m_services.sprites.Get("Play"), [&] { return played; }, [] { return 4.0f; }};
    modal->sound_plays = true;
    Frames(1);
    // One second played out of four gives 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    played = 4;
    Frames(1);
    // At 4 of 4 the slider does not rest at 1: reaching the length counts as the end, which puts
    // the slider back to 0, clears sound_plays and gives the button its "Play" sprite.
    EXPECT_EQ(slider->value(), 0);
    EXPECT_FALSE(modal->sound_plays);
    EXPECT_EQ(button->sprite->name, "Play");
}

TEST_F(Frame, GalleryFullScreenFollowsTheOrientation) {
    struct Case {
        DeviceOrientation orientation;
        int fullScreen;
        bool changes;
        bool galleryFullscreen;
    };
    // Landscape takes effect from state 0 and portrait from state 1. Face up and upside down are
    // neither, so they leave the flag alone in whichever state they arrive.
    for (const Case& c : {Case{DeviceOrientation::LandscapeLeft, 0, true, true}, Case{DeviceOrientation::LandscapeRight, 0, true, true},
                          Case{DeviceOrientation::Portrait, 1, true, false}, Case{DeviceOrientation::FaceUp, 1, false, true},
                          Case{DeviceOrientation::PortraitUpsideDown, 0, false, true}}) {
        modal->fullwindowActive = true;
        modal->current_FullScreenGallery = c.fullScreen;
        // The flag starts as the opposite of the listed value, so a frame that sets it can be told
        // from one that does nothing.
        modal->gallery_fullscreen = !c.galleryFullscreen;
        scene->screen().orientation = c.orientation;
        Frames(1);
        EXPECT_EQ(modal->gallery_fullscreen, c.changes ? c.galleryFullscreen : !c.galleryFullscreen) << int(c.orientation);
    }
}

// A pinch changes the full-window picture's scale by 1/200 of the change in finger distance, within
// the gesture component's limits 0.4 and 1.4.
TEST_F(Frame, PinchingShrinksOrEnlargesTheFullWindowPictureWithinLimits) {
    struct Case {
        float scale;
        float spread;  // pixels the fingers moved apart since the last frame (negative: together)
        float expected;
    };
    // A step that would cross a limit is dropped whole, not cut to the limit: 1.38 + 10/200 = 1.43
    // is above 1.4, so 1.38 stays. Likewise 0.42 - 0.05 = 0.37 is refused, while 0.46 - 0.05 =
    // 0.41 is still allowed.
    const std::vector<Case> cases = {{1.0f, 20, 1.1f},  {1.3f, 10, 1.35f}, {1.38f, 10, 1.38f}, {1.0f, -20, 0.9f},
                                     {0.42f, -10, 0.42f}, {0.46f, -10, 0.41f}, {1.0f, 0, 1.0f}};
    Element& artwork = E("Systems");
    modal->ArtworkImage = &artwork;
    modal->fullwindowActive = true;
    for (const Case& c : cases) {
        artwork.rt.localScale = {c.scale, c.scale, c.scale};
        // Both fingers share the movement. Taking the deltas off the positions puts them at 500
        // and 100 in the last frame, 400 apart, and now they are 400 + spread apart.
        const float half = c.spread / 2;
        scene->input().touches = {{0, {500 + half, 1000}, {half, 0}, TouchPhase::Moved},
                                  {1, {100 - half, 1000}, {-half, 0}, TouchPhase::Moved}};
        Frames(1);
        EXPECT_NEAR(artwork.rt.localScale.x, c.expected, 1e-5) << c.scale << " " << c.spread;
        EXPECT_NEAR(artwork.rt.localScale.z, c.expected, 1e-5) << c.scale << " " << c.spread;
    }
    // One finger, or no full window: nothing.
    scene->input().touches.resize(1);
    // The last case left the scale at 1.0, which is the value expected here.
    Frames(1);
    EXPECT_NEAR(artwork.rt.localScale.x, 1.0f, 1e-5);
    modal->fullwindowActive = false;
    scene->input().touches = {{0, {600, 1000}, {100, 0}, TouchPhase::Moved}, {1, {100, 1000}, {-100, 0}, TouchPhase::Moved}};
    Frames(1);
    EXPECT_NEAR(artwork.rt.localScale.x, 1.0f, 1e-5);
}

} // namespace
} // namespace zeko::screentest

namespace zeko::screentest {
namespace {

using FavouritesPaging = ScreenTest;

// Lists the row names in child order. A row being destroyed can still be among the children, so
// pending ones are skipped, or a replaced row would be counted beside its successor.
std::vector<std::string> Rows(ScreenTest& t) {
    std::vector<std::string> names;
    for (const auto& row : t.E("FavouritesContentField").children())
        if (!row->IsDestroyPending()) names.push_back(row->name());
    return names;
}

// Seven favourites: six rows; scrolling to the bottom brings the seventh, back to the top the first.
TEST_F(FavouritesPaging, ScrollingTheListReplacesRowsAtItsEnds) {
    std::string file;
    StringTable content;
    for (int n = 0; n < 7; ++n) {
        file += "T" + std::to_string(n) + "{Ziel}\n";
        content.push_back(TargetRecord("T" + std::to_string(n), "Ziel " + std::to_string(n)));
    }
    PutRoomFile("MyFavorites.txt", file);
    Rebuild({}, content);
    modal->OpenMyFavouritesPanel();
    Frames(2);
    ASSERT_EQ(Rows(*this), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));

    Drag("MyFavouritesScroll", 0, 2500);  // the list moves up: its bottom comes into view
    Frames(30);
    EXPECT_EQ(Rows(*this), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    // With rows 1 to 6 on show, the top position is the index just above the first row and the
    // bottom position is the last row's own index. Back at the top, with row 0 first, the top
    // position is therefore -1.
    EXPECT_EQ(modal->slots[2].intTopPosition, 0);
    EXPECT_EQ(modal->slots[2].intBootomPosition, 6);

    // Twice the distance of the first drag, so the list surely overshoots its top and has to
    // settle there with row 0 in place.
    Drag("MyFavouritesScroll", 0, -5000);  // pulled down past the top
    Frames(30);
    EXPECT_EQ(Rows(*this), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(modal->slots[2].intTopPosition, -1);
    EXPECT_FALSE(modal->slots[2].TopDestroy);
}

} // namespace
} // namespace zeko::screentest

// The home page pager: its pages and dots, the release thresholds, the page moves, the bounds, the
// smooth movement and a tap that opens a page's target.
#include <cmath>

#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

// Builds a home page with a chosen number of pages and drags it by shares of the screen width.
// Positions are compared with x0, the resting place of the first page, so the expected values are
// plain offsets.
class Pager : public ScreenTest {
protected:
    // `pages` home targets, the last of them the table's last record.
    void BuildPages(int pages) {
        // Neither record is a home target: the first is a route, the second lacks the flag. They
        // stand before the pages, so a page number is not the same as a table index.
        StringTable content = {ListRecord("R1", "ROUTE", "", "Weg"), TargetRecord("X", "Nicht auf der Startseite")};
        for (int n = 1; n <= pages; ++n) {
            const std::string id = "T" + std::to_string(n);
            content.push_back(TargetRecord(id, "Seite " + std::to_string(n), true, false, id + ".jpg"));
        }
        // Only the first page gets a picture file; the others have to show the placeholder.
        PutRoomFile("targets/T1.jpg", "1000 750");
        Rebuild({TargetRow("T1")}, content);
        ASSERT_TRUE(pager->startReady);
        // Read after the pager is ready, when the first page is at rest. A failed ASSERT above
        // returns before this line and leaves x0 unchanged.
        x0 = pager->panelLocation.x;
    }
    float X() const { return scene->Find("HomePageHolder")->position().x; }
    // A sideways drag of the share w of the screen width over the first page (positive: to the left).
    void Swipe(float w) {
        // The drag starts on the button of the current page, which is the one on screen. A share
        // of 0.21 becomes -302.4, a move to the left.
        Drag("ImageButtonTopForm" + std::to_string(pager->currentPage), -w * 1440, 0);
        // Longer than the half-second glide, so callers see the final position.
        RunSeconds(0.6f);
    }
    float x0 = 0;
};

TEST_F(Pager, BuildsOnePagePerHomeTargetAndPlacesTheDots) {
    struct Case {
        int pages;
        std::vector<float> dots;  // empty: the scene's positions
    };
    // In the row of eight the dots stand 46 apart, centred near zero; two and three pages have
    // positions of their own.
    for (const Case& c : {Case{3, {-45.9f, 0, 46}}, Case{2, {-28.3f, 20}}, Case{8, {-160.8f, -114.8f, -68.8f, -22.8f, 23.2f, 69.2f, 115.2f, 161.2f}}}) {
        // Cleared before each build, because BuildPages() asserts it: a true left over from the
        // round before would pass even if the new build never finished.
        pager->startReady = false;
        BuildPages(c.pages);
        EXPECT_EQ(pager->totalPages, c.pages);
        EXPECT_EQ(pager->intRuntimeCarusel, c.pages);
        for (int n = 1; n <= 10; ++n) {
            const std::string s = std::to_string(n);
            EXPECT_EQ(E("IMGDESC" + s).activeSelf(), n <= c.pages) << c.pages << " pages, page " << n;
            EXPECT_EQ(E("Dot" + s).activeSelf(), n <= c.pages) << c.pages << " pages, dot " << n;
            if (n <= int(c.dots.size())) {
                EXPECT_EQ(E("Dot" + s).rt.anchoredPosition, (Vec2{c.dots[n - 1], -10.7f}));
            }
        }
        // The last record of the table is a page like any other.
        EXPECT_EQ(E("TopFormDesc" + std::to_string(c.pages)).GetComponent<Text>()->text, "Seite " + std::to_string(c.pages));
    }
    EXPECT_EQ(E("ImageButtonTopForm1").GetComponent<Image>()->sprite->name, "file://" + RoomRoot() + "targets/T1.jpg");
    EXPECT_FLOAT_EQ(E("ImageButtonTopForm1").GetComponent<AspectRatioFitter>()->aspectRatio, 1000.0f / 750);
    EXPECT_EQ(E("ImageButtonTopForm2").GetComponent<Image>()->sprite, modal->imgFavoriteNotExists);
}

TEST_F(Pager, OneHomeTargetShowsNoDot) {
    BuildPages(1);
    // The page itself shows, but a single page has nothing to choose between, so its dot is hidden
    // too.
    EXPECT_FALSE(E("Dot1").activeSelf());
    EXPECT_TRUE(E("IMGDESC1").activeSelf());
}

TEST_F(Pager, ReleaseThresholdIsAFifthOfTheScreenWidth) {
    BuildPages(3);
    // A fifth of 1440 is 288. This swipe covers 273.6 and must snap back; the one of 0.21 covers
    // 302.4 and must turn the page.
    Swipe(0.19f);
    EXPECT_EQ(pager->currentPage, 1);
    EXPECT_FLOAT_EQ(X(), x0);
    EXPECT_TRUE(Logged("percentage is now: " + std::to_string(0.19f)));
    Swipe(0.21f);
    EXPECT_EQ(pager->currentPage, 2);
    EXPECT_NEAR(X(), x0 - 0.59f * 1440, 1e-3);
}

TEST_F(Pager, PageMovesAreFiftyNineHundredthsOffTheFirstPageAndThenCentred) {
    BuildPages(3);
    struct Step {
        float swipe;
        int page;
        float x;  // screen widths from the first page's resting place
        bool middle;
    };
    // The steps continue from each other: pages 1, 2, 3, 2, 1. The first move is 0.59 of the width
    // (849.6), the second 0.72919 (about 1050), so page 3 rests about 1899.6 left of x0. Going
    // back must land on the same places.
    for (const Step& s : {Step{0.3f, 2, -0.59f, true}, Step{0.3f, 3, -0.59f - 0.72919f, true}, Step{-0.3f, 2, -0.59f, true},
                          Step{-0.3f, 1, 0, false}}) {
        Swipe(s.swipe);
        EXPECT_EQ(pager->currentPage, s.page);
        EXPECT_EQ(pager->_tomiddle, s.middle) << s.page;
        EXPECT_NEAR(X(), x0 + s.x * 1440, 1e-2) << s.page;
        // panelLocation is where the next drag starts from, so it has to agree with the visible
        // position after each move.
        EXPECT_NEAR(pager->panelLocation.x, x0 + s.x * 1440, 1e-2);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(E("Dot" + std::to_string(n)).GetComponent<Image>()->sprite,
                      n == s.page ? pager->selectedPageDot : pager->unselectedPageDot);
    }
}

TEST_F(Pager, DraggingPastEitherEndSnapsBackToTheSamePage) {
    BuildPages(2);
    Swipe(-0.4f);  // first page dragged right
    EXPECT_EQ(pager->currentPage, 1);
    EXPECT_FLOAT_EQ(X(), x0);
    Swipe(0.4f);
    // Remembers the resting place of the last page, to which the drag past the end must return.
    const float last = X();
    Swipe(0.4f);  // last page dragged left
    EXPECT_EQ(pager->currentPage, 2);
    EXPECT_FLOAT_EQ(X(), last);
}

TEST_F(Pager, FollowsTheFingerSidewaysAndGlidesInHalfASecond) {
    BuildPages(3);
    // The final false keeps the finger down until EndDrag(). The 120 of vertical movement must not
    // show: the holder stays at the height of PosRef.
    Drag("ImageButtonTopForm1", -300, 120, 10, false);
    EXPECT_FLOAT_EQ(X(), x0 - 300);
    EXPECT_FLOAT_EQ(E("HomePageHolder").position().y, E("PosRef").position().y);
    EndDrag();
    // The release frame places it once already; it eases out and arrives exactly.
    const float afterRelease = X();
    EXPECT_LT(afterRelease, x0 - 300);
    RunSeconds(0.25f);
    const float halfway = X();
    // The glide runs from x0 - 300 to x0 - 849.6, so its middle is x0 - 574.8. The tolerance of 40
    // allows for the easing and for the step already made in the release frame.
    EXPECT_NEAR(halfway, x0 - 300 + (-0.59f * 1440 + 300) * 0.5f, 40);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(X(), x0 - 0.59f * 1440);
    // No movement task may be left, as it could still shift the holder during a later drag.
    EXPECT_EQ(scene->tasks().CountOwnedBy(pager), 0);
}

TEST_F(Pager, StaysInItsPlaceWhenTheHomePanelWasScrolledBeforeASnapBack) {
    BuildPages(3);
    // The snap back must take its height from where PosRef is now, not from a value noted before
    // the scroll.
    E("HomePanelContent").rt.anchoredPosition.y = 200;
    Swipe(0.1f);
    EXPECT_FLOAT_EQ(E("HomePageHolder").position().y, E("PosRef").position().y);
    EXPECT_FLOAT_EQ(X(), x0);
}

TEST_F(Pager, TappingAPageOpensItsTargetInTheNextFrame) {
    BuildPages(2);
    modal->OpenHomePanel();
    Tap("ImageButtonTopForm1");
    // The tap only notes the request; the target is opened in the frame that follows.
    Frames(1);
    EXPECT_TRUE(Logged("OnTargetFoundModalWindow: T1"));
    EXPECT_EQ(modal->TargetNameFound, "T1");
    EXPECT_EQ(modal->strFlagBackButton, "SliderHome");
    EXPECT_FALSE(E("HomePanel").activeSelf());
    EXPECT_TRUE(E("BackButton").activeSelf());
    Tap("BackButton");
    EXPECT_TRUE(E("HomePanel").activeSelf());
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
}

TEST_F(Pager, ADragIsNoTap) {
    BuildPages(2);
    // The drag starts on the page's own button, so its release must not count as a click there.
    Swipe(0.3f);
    Frames(1);
    EXPECT_FALSE(modal->OnTargetFoundModalWindowBool);
    EXPECT_FALSE(Logged("OnTargetFoundModalWindow: T1"));
}

} // namespace
} // namespace zeko::screentest

// The navigation bar hides while a long list is dragged and returns 2 seconds after.
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using NavigationBarDrag = ScreenTest;

// Lowers the content's bottom offset so the list outgrows its view and the scrollbar comes up; the
// frame lets the layout take this in before a test reads it.
void MakeHomeListLong(ScreenTest& t) {
    t.E("HomePanelContent").rt.SetOffsetMin({0, -4000});
    t.Frames(1);
}

TEST_F(NavigationBarDrag, HidesWhileALongListIsDraggedAndReturnsTwoSecondsAfter) {
    MakeHomeListLong(*this);
    ASSERT_TRUE(E("HomePanelScrollbar").activeInHierarchy());
    // The closing false leaves the drag held, so the hidden bar can be checked before EndDrag
    // starts the two seconds.
    Drag("HomePanelScroll", 0, 600, 10, false);
    EXPECT_TRUE(homeDrag->isDrag);
    EXPECT_FALSE(E("NavigationPanel").activeSelf());
    EXPECT_TRUE(Logged("Scrollbar is active"));
    EndDrag();
    EXPECT_FALSE(homeDrag->isDrag);
    RunSeconds(1.9f);
    EXPECT_FALSE(E("NavigationPanel").activeSelf());
    // 1.9 + 0.15 = 2.05 s after the release, so the two checks enclose the two-second mark.
    RunSeconds(0.15f);
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
}

TEST_F(NavigationBarDrag, ASecondDragWithinTheTwoSecondsKeepsTheBarHidden) {
    MakeHomeListLong(*this);
    Drag("HomePanelScroll", 0, 300);
    RunSeconds(1.5f);
    Drag("HomePanelScroll", 0, -300);
    RunSeconds(1);  // 2.7 s after the first drag ended
    EXPECT_FALSE(E("NavigationPanel").activeSelf());
    // 1 + 1.1 = 2.1 s after the second release, from which the wait now counts.
    RunSeconds(1.1f);
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
}

TEST_F(NavigationBarDrag, ADragOnAListThatFitsLeavesTheBar) {
    // Raising the bottom edge instead shortens the content until it needs no scrollbar.
    E("HomePanelContent").rt.SetOffsetMin({0, 600});
    Frames(1);
    ASSERT_FALSE(E("HomePanelScrollbar").activeInHierarchy());
    Drag("HomePanelScroll", 0, 300, 10, false);
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
    EXPECT_TRUE(Logged("Scrollbar is not active"));
    EndDrag();
}

} // namespace
} // namespace zeko::screentest

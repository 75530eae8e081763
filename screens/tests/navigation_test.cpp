// Navigation: the navigation bar pictures after each operation, every back label, leaving a room.
#include <functional>

#include "common/tests/temp_folder.h"
#include "screens/list_tiles.h"
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using Navigation = ScreenTest;

// "A" active picture shown, "I" inactive shown, for Home, Scan, Person, Favourites, Map.
std::string Bar(ScreenTest& t) {
    std::string s;
    // The order of the pairs is the order of the letters in the result: with Home active and the
    // other four inactive the string is "AIIII".
    for (auto [active, inactive] : {std::pair{"HomeButtonImageActive", "HomeButtonImageInactive"},
                                    std::pair{"ScanButtonImageActive", "ScanButtonImageInactive"},
                                    std::pair{"PersonImageActive", "PersonImageInactive"},
                                    std::pair{"FavoritesButtonImageActive", "FavoritesButtonImageInactive"},
                                    std::pair{"MapButtonImageActive", "MapButtonImageInactive"}}) {
        const bool a = t.E(active).activeSelf(), i = t.E(inactive).activeSelf();
        // Exactly one picture of a pair must show. Both or neither gives "?", which no expected
        // string contains, so such a button fails the comparison.
        s += a && !i ? "A" : !a && i ? "I" : "?";
    }
    return s;
}

TEST_F(Navigation, BarPicturesAfterEachOperation) {
    // R1 has to exist as a route record because the last case opens it by its id.
    Rebuild({TargetRow("T1")}, {ListRecord("R1", "ROUTE", "", "Weg")});
    struct Case {
        const char* operation;
        std::function<void()> run;
        const char* bar;
    };
    // The cases share one scene and run in this order, so each starts from the bar the one before
    // left. CloseContentActivCamera, for example, has to switch Home off as well as Scan on to get
    // from "AIIII" to "IAIII".
    const std::vector<Case> cases = {
        {"OpenHomePanel", [&] { modal->OpenHomePanel(); }, "AIIII"},
        {"CloseContentActivCamera", [&] { modal->CloseContentActivCamera(); }, "IAIII"},
        {"OpenPersonTargetPanel", [&] { modal->OpenPersonTargetPanel(""); }, "IIAII"},
        {"OpenMyFavouritesPanel", [&] { modal->OpenMyFavouritesPanel(); }, "IIIAI"},
        {"OpenMyFavouritesPanelFromBlue", [&] { modal->OpenMyFavouritesPanelFromBlue(); }, "IIIAI"},
        // Person and Favourites stay as they were: here both active before.
        {"OpenRoutePanel", [&] {
             // The case before leaves "IIIAI"; these two loops make it "IIAAI". The expected
             // "AIAAI" then shows that OpenRoutePanel() turns Home on and does not touch the other
             // four.
             for (const char* a : {"PersonImageActive", "FavoritesButtonImageActive"}) E(a).SetActive(true);
             for (const char* i : {"PersonImageInactive", "FavoritesButtonImageInactive"}) E(i).SetActive(false);
             modal->OpenRoutePanel(nullptr, nullptr, "R1", "");
         }, "AIAAI"},
    };
    for (const Case& c : cases) {
        c.run();
        // The bar is one string, so the operation's name is streamed to tell which case failed.
        EXPECT_EQ(Bar(*this), c.bar) << c.operation;
    }
}

TEST_F(Navigation, HomeButtonOpensTheHomePanelScrolledToTheTop) {
    // Moves the bar to Scan first, so that the "AIIII" expected at the end has to come from the
    // button.
    modal->CloseContentActivCamera();
    // Simulates a panel scrolled down by 800; the button must set the offset back to zero and not
    // merely show the panel again.
    E("HomePanelContent").rt.anchoredPosition.y = 800;
    Tap("HomeButton");
    EXPECT_TRUE(E("HomePanel").activeSelf());
    EXPECT_EQ(E("HomePanelContent").rt.anchoredPosition, (Vec2{0, 0}));
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_EQ(Bar(*this), "AIIII");
}

// One back label with the log line it must write and the state it must lead to.
struct BackCase {
    std::string label;
    std::string logLine;  // empty: no line of its own
    // Takes the fixture as an argument because the cases are built when the suite is registered,
    // before a fixture exists to capture.
    std::function<void(ScreenTest&)> check;
};

// Joins the screen fixture with a parameter, so each label runs on a fixture of its own and
// nothing carries over from one label to the next.
class NavigationBack : public ScreenTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(NavigationBack, ReturnsToWhereTheViewerWasOpenedFrom) {
    const BackCase& c = GetParam();
    // The person list is opened with "K" before the viewer state is set up, so the PersonalList
    // case can check that the filter outlives the change of panels.
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->OpenPersonTargetPanel("K");
    // The viewer is open: no list, no navigation bar, the feature bar shown.
    modal->OpenHomePanel();
    // Puts the scene by hand into the state of an open viewer. The checks rely on it: a panel
    // found active afterwards was shown by the return, and for an unknown label these three values
    // must still stand.
    E("HomePanel").SetActive(false);
    E("NavigationPanel").SetActive(false);
    E("ContentButtonsPanel").SetActive(true);
    // Drops the lines written during the setup, so the checks below see only what
    // ReturnToPreviousList() logs.
    lines.clear();
    modal->ReturnToPreviousList(c.label);
    EXPECT_TRUE(Logged("PlayPersonFromMAPstate is: 0"));
    EXPECT_EQ(modal->PlayPersonFromMAPstate, 0);
    // Each line must be present exactly when it is the case's own. That also proves that no second
    // branch ran, and for an empty logLine that none of the six lines was written.
    for (const char* line : {"MultiApp_Back", "PersonalList_Back", "SliderHome_Back", "Scan_Back", "RouteList_Back", "FavoriteList_Back"})
        EXPECT_EQ(Logged(line), c.logLine == line) << line;
    c.check(*this);
}

// RouteList is not among the values because it needs a route opened beforehand; it has its own
// test below. The last two cases show that an empty label matches no branch and that labels are
// compared with case: "scan" does not act as "Scan".
INSTANTIATE_TEST_SUITE_P(
    Labels, NavigationBack,
    ::testing::Values(
        BackCase{"MultiApp", "MultiApp_Back",
                 [](ScreenTest& t) {
                     // This return swaps the canvases instead of only the panels: the multi-app
                     // canvas is enabled and the main one disabled. The home panel is made active
                     // underneath, while the navigation bar stays hidden.
                     EXPECT_TRUE(t.E("CanvasMultiApp").GetComponent<Canvas>()->enabled);
                     EXPECT_FALSE(t.E("MainCanvasHUD").GetComponent<Canvas>()->enabled);
                     EXPECT_TRUE(t.E("HomePanel").activeSelf());
                     EXPECT_FALSE(t.E("NavigationPanel").activeSelf());
                 }},
        BackCase{"PersonalList", "PersonalList_Back",
                 [](ScreenTest& t) {
                     EXPECT_TRUE(t.E("PersonTargetPanel").activeSelf());
                     EXPECT_TRUE(t.E("NavigationPanel").activeSelf());
                     EXPECT_EQ(t.modal->strOpenPersonTargetPanelFilter, "K");
                     // The return leaves the label at the list it went back to.
                     EXPECT_EQ(t.modal->strFlagBackButton, "PersonalList");
                 }},
        BackCase{"SliderHome", "SliderHome_Back",
                 [](ScreenTest& t) {
                     EXPECT_TRUE(t.E("HomePanel").activeSelf());
                     EXPECT_TRUE(t.E("NavigationPanel").activeSelf());
                     EXPECT_FALSE(t.E("ContentButtonsPanel").activeSelf());
                 }},
        BackCase{"Scan", "Scan_Back",
                 [](ScreenTest& t) {
                     // Returning to Scan shows no list: the search for targets is switched on
                     // again and only the navigation bar comes back.
                     EXPECT_TRUE(t.modal->Search_Target);
                     EXPECT_FALSE(t.E("HomePanel").activeSelf());
                     EXPECT_TRUE(t.E("NavigationPanel").activeSelf());
                     EXPECT_TRUE(t.E("ScanButtonImageActive").activeSelf());
                 }},
        BackCase{"FavoriteList", "FavoriteList_Back",
                 [](ScreenTest& t) {
                     EXPECT_TRUE(t.E("MyFavouritesPanel").activeSelf());
                     EXPECT_TRUE(t.E("NavigationPanel").activeSelf());
                     EXPECT_EQ(t.modal->intPanel, 2);
                 }},
        BackCase{"", "",
                 [](ScreenTest& t) {
                     // The same three values that the test set before the call: an empty label
                     // changes none of them.
                     EXPECT_FALSE(t.E("HomePanel").activeSelf());
                     EXPECT_FALSE(t.E("NavigationPanel").activeSelf());
                     EXPECT_TRUE(t.E("ContentButtonsPanel").activeSelf());
                 }},
        BackCase{"scan", "", [](ScreenTest& t) { EXPECT_FALSE(t.modal->Search_Target); }}),
    [](const ::testing::TestParamInfo<BackCase>& info) {
        // GoogleTest needs parameter names that are unique, not empty and free of special
        // characters, so the empty label gets a word. The lower-case label gets a name that
        // differs from "Scan" in more than case.
        return info.param.label.empty() ? std::string("Empty") : info.param.label == "scan" ? std::string("LowerCaseScan") : info.param.label;
    });

TEST_F(Navigation, BackToRouteListReopensTheLastOpenedRouteWithItsOwnPictureTitleAndDescription) {
    sync->ControlDesignApp.Themen = "1";
    sync->ControlDesignApp.Routhe = "1";
    sync->ControlDesignApp.RoutheTitle = "Rundgänge";
    // The file holds just a width and a height, which is what this scene reads as a picture; 900 /
    // 300 gives the aspect ratio of 3 expected below.
    PutRoomFile("route/nord.jpg", "900 300");
    // Starts with a UTF-8 byte order mark and has blanks and a line break around the text; the
    // description shown later must have lost them all.
    testing::PutFile(RoomRoot() + "route/R1.dat", "\xEF\xBB\xBF  Durch den Nordflügel.  \n");
    // T1 is the only member of R1, hence the one entry expected in ArrContentList[1]. R2 and C1
    // are there so that both tabs have content and the right route has to be chosen.
    Rebuild({TargetRow("T1")}, {ListRecord("R1", "ROUTE", "nord.jpg", "Nord"), ListRecord("R2", "ROUTE", "sued.jpg", "Süd"),
                                ListRecord("C1", "CATEGORY", "c.jpg", "Antike"), MemberRecord("T1", "TARGETSROUTELIST", "R1")});
    // The routes tab is shown after the rebuild with both lists; the first route's tile opens it.
    ASSERT_EQ(E("RouteListContent").ChildCount(), 2);
    auto* first = E("RouteListContent").GetChild(0)->GetComponent<RouteTargetThumbnail>();
    // Opens the route through its tile, so the later return depends on what this click stored and
    // not on arguments given by the test.
    first->RouteTargetThumbnailButton->onClick.Invoke();
    EXPECT_TRUE(E("CategoryTargetPanel").activeSelf());
    EXPECT_EQ(modal->strFlagBackButton, "RouteList");
    EXPECT_EQ(modal->ArrContentList[1].size(), 1u);

    modal->OnTargetFoundModalWindow("T1");
    // The panel is hidden and its title overwritten, so the values checked after the return must
    // have been written again rather than left over from the first opening.
    E("CategoryTargetPanel").SetActive(false);
    E("CategoryTopTitlePanel").GetComponent<Text>()->text = "anderes";
    modal->ReturnToPreviousList("RouteList");
    EXPECT_TRUE(E("CategoryTargetPanel").activeSelf());
    EXPECT_EQ(E("CategoryTopTitlePanel").GetComponent<Text>()->text, "Nord");
    EXPECT_EQ(E("CategoryTargetTitle").GetComponent<Text>()->text, "Rundgänge");
    EXPECT_EQ(E("CategoryTopImagePanel").GetComponent<Image>()->sprite->name, "file://" + RoomRoot() + "route/nord.jpg");
    EXPECT_FLOAT_EQ(E("ARFCategoryTopImagePanel").GetComponent<AspectRatioFitter>()->aspectRatio, 3);
    EXPECT_EQ(E("CategoryTextDescription").GetComponent<Text>()->text, "Durch den Nordflügel.");
    EXPECT_TRUE(E("ImgCategoryDscPanel").activeSelf());
    // With a description the list starts 310 below the top; without one, in the next test, it
    // starts at 215, which is 95 higher.
    EXPECT_EQ(E("PanelCategoryTargetScroll").rt.offsetMax(), (Vec2{0, -310}));
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
    EXPECT_FALSE(E("ContentButtonsPanel").activeSelf());
}

TEST_F(Navigation, RouteWithoutDescriptionMovesItsListUp) {
    Rebuild({}, {ListRecord("R1", "ROUTE", "", "Leer")});
    // The test writes no R1.dat, so the path leads to no text and both description elements must
    // be hidden. The thumbnail arguments are null here, so the route is found by its id alone.
    modal->OpenRoutePanel(nullptr, nullptr, "R1", RoomRoot() + "route/R1.dat");
    EXPECT_FALSE(E("CategoryShortDescription").activeSelf());
    EXPECT_FALSE(E("ImgCategoryDscPanel").activeSelf());
    EXPECT_EQ(E("PanelCategoryTargetScroll").rt.offsetMax(), (Vec2{0, -215}));
    // The scrollbar has to move up together with the list; its -10 is the inset from the right
    // edge.
    EXPECT_EQ(E("CategoryTargetScrollbar").rt.offsetMax(), (Vec2{-10, -215}));
    EXPECT_TRUE(E("Blur").activeSelf());
    Tap("CloseCategoryTargetPanelButton");
    EXPECT_FALSE(E("CategoryTargetPanel").activeSelf());
    EXPECT_FALSE(E("Blur").activeSelf());
}

TEST_F(Navigation, LeavingTheRoomLeavesNoRowsAndOnePagerPageWithTheFirstDotSelected) {
    // Fills each container checked below: both tabs, a favourites file, and two records with the
    // third argument true, which become two pager pages. Without content, the later counts of zero
    // would prove nothing.
    sync->ControlDesignApp.Themen = "1";
    sync->ControlDesignApp.Routhe = "1";
    PutRoomFile("MyFavorites.txt", "T1{Eins}\n");
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins", true), TargetRecord("T2", "Zwei", true),
                                ListRecord("C1", "CATEGORY", "", "Antike"), ListRecord("R1", "ROUTE", "", "Weg")});
    // Puts the pager on its second page and shifts the holder, so that page, dot and position have
    // to be reset by leaving the room.
    pager->currentPage = 2;
    E("HomePageHolder").rt.anchoredPosition.x = -850;
    modal->OpenStartPanel();
    Frames(1);
    for (const char* container : {"CategoryListContent", "RouteListContent", "FavouritesContentField", "CategoryTargetContent"})
        EXPECT_EQ(E(container).ChildCount(), 0) << container;
    EXPECT_EQ(pager->totalPages, 1);
    // Pages count from 1, so the reset value is 1 and the first dot is the selected one.
    EXPECT_EQ(pager->currentPage, 1);
    EXPECT_FALSE(pager->_tomiddle);
    // 720 is the middle of the 1440 wide screen, where the first page rests.
    EXPECT_EQ(pager->panelLocation, (Vec3{720, 2560, 0}));
    EXPECT_EQ(E("HomePageHolder").localPosition(), (Vec3{0, -89.70056f, 0}));
    EXPECT_EQ(E("Dot1").GetComponent<Image>()->sprite, pager->selectedPageDot);
    EXPECT_EQ(E("Dot2").GetComponent<Image>()->sprite, pager->unselectedPageDot);
    // The scene has ten fixed page slots; after leaving, even the first is hidden although
    // totalPages is 1.
    for (int n = 1; n <= 10; ++n) EXPECT_FALSE(E("IMGDESC" + std::to_string(n)).activeSelf());
    // The themes tab is the one in front after leaving: its list and its active caption show, the
    // routes tab has the opposite.
    EXPECT_TRUE(E("CategoryListContent").activeSelf());
    EXPECT_FALSE(E("RouteListContent").activeSelf());
    EXPECT_TRUE(E("ShowThemesButtonTextActive").activeSelf());
    EXPECT_TRUE(E("ShowRoutesButtonTextInactive").activeSelf());
    // From here on the titles, colours and menu icon must be the defaults that apply without a
    // room.
    EXPECT_EQ(E("PersonTargetTitle").GetComponent<Text>()->text, "Extras");
    EXPECT_EQ(E("FavouriteTitle").GetComponent<Text>()->text, "Favoriten");
    EXPECT_EQ(E("TitleNewestPosts").GetComponent<Text>()->text, "Aktuelles");
    EXPECT_EQ(E("TitleNewestPosts").GetComponent<Text>()->color.ToHex(), "#D80202FF");
    EXPECT_EQ(E("TopPanel").GetComponent<Image>()->color.ToHex(), "#C9C9C9FF");
    EXPECT_EQ(E("ImageHamburger").GetComponent<Image>()->sprite->name, "DefaultHamburgerDeActive");
    EXPECT_EQ(E("ImageHamburger").GetComponent<Image>()->sprite->pivot, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(E("CategoriesPanel").localPosition().y, -3 - 990.0f);
}

} // namespace
} // namespace zeko::screentest

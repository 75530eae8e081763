// The home lists on the app's own scene: theme and route tiles, the two tabs with their colours,
// opening a theme, and the route panel with its description and its targets as a windowed list.
#include "common/tests/temp_folder.h"
#include "screens/list_tiles.h"
#include "screens/tests/lists_test.h"

namespace zeko::liststest {
namespace {

using viewertest::Record;
using Titles_ = std::vector<std::string>;  // titles of rows, or colours

// Column 2 takes the picture's file name and column 7 the title: ListRecord("K1", "CATEGORY",
// "Thema") carries "K1.jpg" and "Thema".
StringRow ListRecord(const std::string& id, const std::string& kind, const std::string& title) {
    return Record(id, kind, {{2, id + ".jpg"}, {7, title}});
}
// A membership is keyed by the target, with the list's id in column 3. It has no position of its
// own, so the order of these records in the content table is the order of the list's targets.
StringRow Member(const std::string& target, const std::string& kind, const std::string& list) {
    return Record(target, kind, {{3, list}});
}

// Fixture with both home lists switched on. Tests fill the tables through Room and then act
// through taps or the tiles' own buttons.
class HomeLists : public ListsTest {
protected:
    HomeLists() {
        sync->ControlDesignApp.Themen = "1";
        sync->ControlDesignApp.Routhe = "1";
        // This design title turns up as the heading of the route panel, above the name of the
        // opened route.
        sync->ControlDesignApp.RoutheTitle = "Rundgänge";
    }
    // Targets T0 .. T(n-1), `lists` after them.
    void Room(int targets, const StringTable& lists) {
        StringTable table, content;
        // AddTargets also writes the files of the targets, so it has to run before Rebuild. With
        // targets = 0 the content consists of the list records alone.
        AddTargets(targets, table, content);
        content.insert(content.end(), lists.begin(), lists.end());
        Rebuild(std::move(table), std::move(content));
    }
    // Looks for the theme component first and the route component second, so one helper serves
    // both containers. A missing tile is reported as a failure and answered with a shared dummy
    // button, so the test can go on without dereferencing null.
    Button& TileButton(const std::string& list, int child) {
        static Button none;
        Element* tile = E(list).GetChild(child);
        if (auto* c = tile ? tile->GetComponent<CategoryTargetThumbnail>() : nullptr) return *c->CategoryTargetThumbnailButton;
        if (auto* r = tile ? tile->GetComponent<RouteTargetThumbnail>() : nullptr) return *r->RouteTargetThumbnailButton;
        ADD_FAILURE() << "no tile " << child << " in " << list;
        return none;
    }
    // A route's targets use the same row component as the favourites, so the favourites' helper
    // reads them.
    FavouriteThumbnailPanel& RouteRow(int child) { return FavouriteRow("CategoryTargetContent", child); }
    // The active tab's text and background colour, then the other tab's.
    std::vector<std::string> TabColours(const std::string& active, const std::string& other) {
        // Each tab has separate text elements for its active and inactive state but a single
        // background image, hence the different element names. The order is active text, active
        // background, inactive text, inactive background.
        return {C<Text>("Show" + active + "ButtonTextActive").color.ToHex(), C<Image>("Show" + active + "Button").color.ToHex(),
                C<Text>("Show" + other + "ButtonTextInactive").color.ToHex(), C<Image>("Show" + other + "Button").color.ToHex()};
    }
};

// Tiles stand two to a row and a row takes 950. Three routes need 2 rows, 1900, and five themes
// need 3 rows, 2850. The enclosing panels must follow the height of whichever list is shown.
TEST_F(HomeLists, ThreeRoutesAndFiveThemesEachLayOutTheHomePanelWhenTheirTabIsChosen) {
    StringTable lists;
    for (int n = 1; n <= 5; ++n) lists.push_back(ListRecord("K" + std::to_string(n), "CATEGORY", "Thema"));
    for (int n = 1; n <= 3; ++n) lists.push_back(ListRecord("R" + std::to_string(n), "ROUTE", "Rundgang"));
    Room(0, lists);
    // Measured from the scene, because the home panel's height is the lists' panel plus this
    // pager.
    const float pager = E("ScrollSnapHomeListHolder").rect().height;
    // With both lists the rebuild ends on the routes tab.
    ASSERT_TRUE(Active("RouteListContent"));
    ASSERT_FALSE(Active("CategoryListContent"));
    Element& routes = E("RouteListContent");
    // Has to stop the test on a mismatch, since the lines below dereference children 1 and 2.
    ASSERT_EQ(routes.ChildCount(), 3);
    EXPECT_FLOAT_EQ(routes.rect().height, 1900);
    // Child 1 is the right-hand tile of the first row. Child 2 wraps to the left of the second
    // row, one row step of 873 lower: -34.5 - 873 = -907.5.
    EXPECT_EQ(routes.GetChild(1)->rt.anchoredPosition, (Vec2{630 + 60, -34.5f}));
    EXPECT_EQ(routes.GetChild(2)->rt.anchoredPosition, (Vec2{0, -907.5f}));
    EXPECT_FLOAT_EQ(E("CategoriesPanel").rect().height, 1900 + 163.1f);
    EXPECT_FLOAT_EQ(E("HomePanelContent").rect().height, 1900 + 163.1f + pager);

    Tap("ShowThemesButton");
    Element& themes = E("CategoryListContent");
    EXPECT_TRUE(themes.activeSelf());
    EXPECT_FALSE(routes.activeSelf());
    EXPECT_FLOAT_EQ(themes.rect().height, 2850);
    // The fifth theme opens the third row: -34.5 - 2 * 873 = -1780.5.
    EXPECT_EQ(themes.GetChild(4)->rt.anchoredPosition, (Vec2{0, -34.5f - 2 * 873}));
    // The list's anchor point lies half its height below the 163.1 header, so it moves with the
    // number of rows: -1425 - 163.1 = -1588.1.
    EXPECT_FLOAT_EQ(themes.rt.anchoredPosition.y, -0.5f * 2850 - 163.1f);
    EXPECT_FLOAT_EQ(E("HomePanelContent").rect().height, 2850 + 163.1f + pager);
    EXPECT_TRUE(Active("ShowThemesButtonTextActive"));
    EXPECT_FALSE(Active("ShowThemesButtonTextInactive"));
    EXPECT_TRUE(Active("ShowRoutesButtonTextInactive"));
    EXPECT_FALSE(Active("ShowRoutesButtonTextActive"));

    Tap("ShowRoutesButton");
    // Going back must shrink the panel again from three rows to two, not keep the larger height.
    EXPECT_FLOAT_EQ(E("HomePanelContent").rect().height, 1900 + 163.1f + pager);
    EXPECT_TRUE(Active("ShowRoutesButtonTextActive"));
    EXPECT_TRUE(Active("ShowThemesButtonTextInactive"));
}

// The design is changed after the rebuild, so the colours must be read when a tab is tapped.
TEST_F(HomeLists, TabsTakeTheDesignColoursAndABlankOneLeavesTheColourThere) {
    Room(0, {ListRecord("K1", "CATEGORY", "Thema"), ListRecord("R1", "ROUTE", "Rundgang")});
    DesignApp& design = sync->ControlDesignApp;
    design.ThemenTitleColor = "112233";
    design.ThemenTitleBCKColorActiv = "445566";
    design.ThemenTitleColorNoActiv = "778899";
    design.ThemenTitleBCKColorNoActiv = "AABBCC";
    Tap("ShowThemesButton");
    // Six-digit design colours come out opaque, with FF as alpha.
    EXPECT_EQ(TabColours("Themes", "Routes"), (Titles_{"#112233FF", "#445566FF", "#778899FF", "#AABBCCFF"}));

    // One blank is a space and the other an empty string; both must count as no colour. The two
    // inactive colours stay set, so the themes tab still changes.
    design.ThemenTitleColor = " ";
    design.ThemenTitleBCKColorActiv = "";
    Tap("ShowRoutesButton");
    // The routes side is now active: its blank colours leave what it had (the scene's red text,
    // the inactive background the themes tab gave it).
    EXPECT_EQ(TabColours("Routes", "Themes"), (Titles_{"#D80202FF", "#AABBCCFF", "#778899FF", "#AABBCCFF"}));
}

// Tiles kept from the first rebuild would give 6 themes and 2 routes instead of 3 and 1.
TEST_F(HomeLists, ASecondRebuildStartsTheTilesAfresh) {
    const StringTable lists = {ListRecord("K1", "CATEGORY", "Eins"), ListRecord("K2", "CATEGORY", "Zwei"),
                               ListRecord("K3", "CATEGORY", "Drei"), ListRecord("R1", "ROUTE", "Weg")};
    Room(0, lists);
    // The flag is cleared by hand before the same fixture rebuilds a second time.
    modal->ReadyFilesModalWindows = false;
    Room(0, lists);
    EXPECT_EQ(E("CategoryListContent").ChildCount(), 3);
    EXPECT_EQ(E("RouteListContent").ChildCount(), 1);
    EXPECT_EQ(E("CategoryListContent").GetChild(2)->rt.anchoredPosition, (Vec2{0, -907.5f}));
    EXPECT_FLOAT_EQ(E("RouteListContent").rect().height, 950);
}

// K1 names T2 before T1, while the target table runs T0, T1, T2. Opening T2 therefore shows that
// the membership order decides, not the table or the id.
TEST_F(HomeLists, AThemeOpensItsFirstTargetWithTheFilmPausedAndBackLeadsHome) {
    Room(3, {ListRecord("K1", "CATEGORY", "Thema"), ListRecord("K2", "CATEGORY", "Leer"),
             Member("T2", "TARGETSCATEGORYLIST", "K1"), Member("T1", "TARGETSCATEGORYLIST", "K1")});
    Tap("ShowThemesButton");
    // A theme without targets: nothing opens.
    TileButton("CategoryListContent", 1).onClick.Invoke();
    // The frame gives an opening that is put off to the next frame the chance to appear before the
    // log is checked.
    Frames(1);
    EXPECT_FALSE(Logged("OnTargetFoundModalWindow: "));

    TileButton("CategoryListContent", 0).onClick.Invoke();
    Frames(1);
    EXPECT_EQ(modal->TargetNameFound, "T2");
    EXPECT_TRUE(modal->firstPostVideo);
    EXPECT_FALSE(modal->Search_Target);
    // The flag remembers where the target was opened from. Here back ends on the home panel; in
    // the route test below it reads "RouteList" and back returns to the route.
    EXPECT_EQ(modal->strFlagBackButton, "SliderHome");
    EXPECT_TRUE(Active("ContentButtonsPanel"));
    EXPECT_FALSE(Active("HomePanel"));
    Tap("BackButton");
    EXPECT_TRUE(Active("HomePanel"));
    EXPECT_TRUE(Active("NavigationPanel"));
}

// R1 holds T2, GONE and T0 in that order. T1 belongs to R2 and must stay out, while GONE has no
// row in the target table but still takes its place in the list.
TEST_F(HomeLists, ARouteListsItsTargetsInRouteOrderAndBackFromOneReturnsToIt) {
    PutRoomFile("route/R1.jpg", "900 300");
    Room(3, {ListRecord("R1", "ROUTE", "Altstadt"), Member("T2", "TARGETSROUTELIST", "R1"), Member("GONE", "TARGETSROUTELIST", "R1"),
             Member("T1", "TARGETSROUTELIST", "R2"), Member("T0", "TARGETSROUTELIST", "R1")});
    TileButton("RouteListContent", 0).onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(Active("CategoryTargetPanel"));
    EXPECT_TRUE(Active("Blur"));
    EXPECT_EQ(C<Text>("CategoryTargetTitle").text, "Rundgänge");
    EXPECT_EQ(C<Text>("CategoryTopTitlePanel").text, "Altstadt");
    EXPECT_EQ(modal->intPanel, 1);
    // The missing target is counted too: T2, GONE and T0 make 3.
    EXPECT_EQ(modal->slots[1].intResultCount, 3);
    // The middle title is empty because the text of the marked row begins with a line break and
    // Titles cuts at the first one.
    EXPECT_EQ(Titles("CategoryTargetContent"), (Titles_{"Ziel 2", "", "Ziel 0"}));
    // A stop is opened, not deleted; one whose target left the table is marked and opens nothing.
    EXPECT_FALSE(RouteRow(0).FavouriteDeleteButtonImage->element().activeSelf());
    EXPECT_EQ(RouteRow(1).FavouriteThumbnailTitle->text, "\n <i>Gelöschter Inhalt!</i>");
    // No listener at all, so a click on this row cannot open anything.
    EXPECT_EQ(RouteRow(1).FavouriteThumbnailButtonImage->onClick.Count(), 0);
    EXPECT_EQ(RouteRow(2).currentFavouriteImage->sprite->name, "file://" + RoomRoot() + "targets/T0.jpg");
    EXPECT_EQ(RouteRow(2).FavouriteThumbnailTimestamp->text, "07.03.2024, (14:05)");

    RouteRow(2).FavouriteThumbnailButtonImage->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(modal->TargetNameFound, "T0");
    EXPECT_FALSE(Active("CategoryTargetPanel"));
    EXPECT_FALSE(Active("Blur"));
    EXPECT_EQ(modal->strFlagBackButton, "RouteList");
    // Back must restore the route's title and its rows, not just show the panel.
    Tap("BackButton");
    Frames(1);
    EXPECT_TRUE(Active("CategoryTargetPanel"));
    EXPECT_EQ(C<Text>("CategoryTopTitlePanel").text, "Altstadt");
    EXPECT_EQ(Titles("CategoryTargetContent"), (Titles_{"Ziel 2", "", "Ziel 0"}));
    EXPECT_TRUE(Active("NavigationPanel"));
}

// Seven stops are one more than the window holds, the smallest route that pages. R2 with a single
// stop is the counterpart that does not.
TEST_F(HomeLists, SevenStopsPageTheirWindowOfSix) {
    StringTable lists = {ListRecord("R1", "ROUTE", "Lang"), ListRecord("R2", "ROUTE", "Kurz"), Member("T0", "TARGETSROUTELIST", "R2")};
    // Added from T6 down to T0, so the route order is the reverse of the target table and a list
    // in table order would fail.
    for (int n = 6; n >= 0; --n) lists.push_back(Member("T" + std::to_string(n), "TARGETSROUTELIST", "R1"));
    Room(7, lists);
    TileButton("RouteListContent", 0).onClick.Invoke();
    Frames(2);
    const Titles_ first = {"Ziel 6", "Ziel 5", "Ziel 4", "Ziel 3", "Ziel 2", "Ziel 1"};
    EXPECT_EQ(Titles("CategoryTargetContent"), first);
    EXPECT_TRUE(modal->slots[1].Update_Panel);
    // The content is as high as the six rows present, 3162, not as the seven stops of the route.
    EXPECT_FLOAT_EQ(E("CategoryTargetContent").rect().height, 6 * 527);

    ScrollTo("PanelCategoryTargetScroll", 0);
    // The window moves by one stop: "Ziel 6" leaves at the top and "Ziel 0" enters at the bottom.
    EXPECT_EQ(Titles("CategoryTargetContent"), (Titles_{"Ziel 5", "Ziel 4", "Ziel 3", "Ziel 2", "Ziel 1", "Ziel 0"}));
    EXPECT_EQ(modal->slots[1].intBootomPosition, 6);
    PullPastTop("CategoryTargetContent");
    EXPECT_EQ(Titles("CategoryTargetContent"), first);
    // One before the first stop, so there is nothing left above to page in.
    EXPECT_EQ(modal->slots[1].intTopPosition, -1);

    // Scrolled down again, then another route: it starts at its own top with its own rows.
    ScrollTo("PanelCategoryTargetScroll", 0);
    // R2 is opened while R1 is still scrolled to its end, so a kept offset, row or paging state
    // would show in the checks below.
    TileButton("RouteListContent", 1).onClick.Invoke();
    Frames(2);
    EXPECT_EQ(Titles("CategoryTargetContent"), Titles_{"Ziel 0"});
    EXPECT_FLOAT_EQ(E("CategoryTargetContent").rt.anchoredPosition.y, 0);
    EXPECT_FALSE(modal->slots[1].Update_Panel);
    EXPECT_EQ(modal->slots[1].intBootomPosition, 1);
}

TEST_F(HomeLists, AnOpenedRouteDescriptionKeepsItsColumnAndLiesOverTheTargets) {
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the E of "Eins" is one.
    testing::PutFile(RoomRoot() + "route/R1.dat", "\xEF\xBB\xBF" "Eins\nZwei\nDrei\nVier\nF\xC3\xBCnf");
    Room(1, {ListRecord("R1", "ROUTE", "Weg"), Member("T0", "TARGETSROUTELIST", "R1")});
    TileButton("RouteListContent", 0).onClick.Invoke();
    Frames(1);
    // Read before the description is opened, as the value the opened one must keep.
    const float width = E("CategoryShortDescription").rect().width;
    Tap("DDownButtonCategoryDescButton");
    EXPECT_TRUE(modal->DescOfCategoryPanelFlag);
    EXPECT_GT(E("CategoryShortDescription").rect().height, 95.85596f);
    EXPECT_FLOAT_EQ(E("CategoryShortDescription").rect().width, width);
    EXPECT_GT(width, 0);
    // Drawn after the list: a later sibling of the panel's children.
    const Element& panel = E("CategoryTargetPanel");
    // Climbs from an element to its ancestor directly under the panel and returns that ancestor's
    // position, since only siblings can be compared for drawing order. Gives -1 for an element
    // outside the panel.
    const auto index = [&panel](const Element* e) {
        while (e && e->parent() != &panel) e = e->parent();
        for (int k = 0; k < panel.ChildCount(); ++k)
            if (panel.GetChild(k) == e) return k;
        return -1;
    };
    EXPECT_GT(index(&E("CategoryShortDescription")), index(&E("PanelCategoryTargetScroll")));
}

// Joined to the route folder, "../secret" would lead to the file written here. As that file
// exists, the empty text comes from the refusal and not from a missing file.
TEST_F(HomeLists, ARouteIdThatWouldLeaveTheRouteFolderReadsNoDescription) {
    testing::PutFile(RoomRoot() + "secret.dat", "\xEF\xBB\xBF" "geheim");
    Room(0, {ListRecord("../secret", "ROUTE", "Weg")});
    TileButton("RouteListContent", 0).onClick.Invoke();
    EXPECT_EQ(C<Text>("CategoryTextDescription").text, "");
    EXPECT_FALSE(Active("CategoryShortDescription"));
    EXPECT_TRUE(Logged("refused path \"../secret\""));
}

// One description file: its raw bytes, the text expected on screen, and whether reading it must
// log an error.
struct DescriptionCase {
    const char* name;
    std::string bytes;
    std::string shown;  // "" hides the description area
    bool logged;
};

// Surrounding white space is trimmed, and a text that is blank after that hides the area. In the
// UTF-7 case "APw" is base64 for the 16 bits 00FC, the letter ü. Without a mark the UTF-8 bytes C3
// BC are no valid UTF-7, so each becomes one replacement character and the error is logged.
TEST_F(HomeLists, RouteDescriptionsDecodeByTheirMarkOrAsUtf7AndABadOneShowsWhatDecodes) {
    const DescriptionCase cases[] = {
        {"Utf8Mark", "\xEF\xBB\xBF  Durch die F\xC3\xBChrung.\n", "Durch die F\xC3\xBChrung.", false},
        {"Utf7", "Durch die F+APw-hrung.", "Durch die F\xC3\xBChrung.", false},
        {"Blank", "\xEF\xBB\xBF \r\n\t", "", false},
        {"Utf8WithoutMark", "F\xC3\xBC", "F\xEF\xBF\xBD\xEF\xBF\xBD", true},
    };
    Room(0, {ListRecord("R1", "ROUTE", "Weg")});
    for (const DescriptionCase& c : cases) {
        // The same file is overwritten for each case and the same tile clicked again, so the text
        // must be read at each opening and not kept from the last.
        testing::PutFile(RoomRoot() + "route/R1.dat", c.bytes);
        // Otherwise the error of an earlier case could count for this one.
        errors.clear();
        TileButton("RouteListContent", 0).onClick.Invoke();
        EXPECT_EQ(C<Text>("CategoryTextDescription").text, c.shown) << c.name;
        EXPECT_EQ(Active("ImgCategoryDscPanel"), !c.shown.empty()) << c.name;
        EXPECT_EQ(Active("CategoryShortDescription"), !c.shown.empty()) << c.name;
        // A visible description pushes the top of the target list down by 95, from -215 to -310.
        EXPECT_FLOAT_EQ(E("PanelCategoryTargetScroll").rt.offsetMax().y, c.shown.empty() ? -215 : -310) << c.name;
        // The last error has to name the description file, so an unrelated error does not pass for
        // the expected one.
        const bool logged = !errors.empty() && errors.back().find(RoomRoot() + "route/R1.dat") != std::string::npos;
        EXPECT_EQ(logged, c.logged) << c.name;
    }
}

}  // namespace
}  // namespace zeko::liststest

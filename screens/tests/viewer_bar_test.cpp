// The feature bar's two layout passes and the kebab menu's placement, on the app's own scene.
#include "screens/tests/viewer_test.h"

namespace zeko::viewertest {
namespace {

// The expected horizontal place of one button. right is offsetMax().x with its sign turned, so 805
// stands for an offsetMax().x of -805.
struct Slot {
    const char* button;
    float left, right;
};

// One layout of the bar. In the cases below, the number in the background's name is one less than
// the number of shown buttons, the kebab button included: back, video and kebab go with
// NavBarContentTwo.
struct BarCase {
    const char* name;
    const char* flags;      // columns 1 to 7 of the target row
    const char* backLabel;  // empty: no back button
    const char* background; // the bar's picture
    std::vector<Slot> slots;
    std::vector<const char*> hidden;
};

// GoogleTest finds this overload through the namespace of BarCase and prints the case's name in
// place of the struct's raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class ViewerBar : public ViewerTest, public ::testing::WithParamInterface<BarCase> {};

// Target X has no media rows, so the buttons expected here follow from the flags and the back
// label alone.
TEST_P(ViewerBar, PlacesEveryShownButtonInItsSlot) {
    const BarCase& c = GetParam();
    Rebuild({TargetRow("X", c.flags)}, {Record("X", "TARGET", {{7, "X"}})});
    Open("X", c.backLabel);
    for (const Slot& s : c.slots) {
        // The checks below print only numbers; the trace adds which button they belong to.
        SCOPED_TRACE(s.button);
        const RectTransform& rt = E(s.button).rt;
        EXPECT_TRUE(Active(s.button));
        EXPECT_FLOAT_EQ(rt.offsetMin().x, s.left);
        EXPECT_FLOAT_EQ(-rt.offsetMax().x, s.right);
        // The vertical offsets are the same for every button in all cases, so they are not part of
        // Slot.
        EXPECT_FLOAT_EQ(rt.offsetMin().y, 88.045f);
        EXPECT_FLOAT_EQ(rt.offsetMax().y, -86.025f);
    }
    for (const char* name : c.hidden) EXPECT_FALSE(Active(name)) << name;
    EXPECT_EQ(C<Image>("ContentButtonsPanel").sprite->name, c.background);
}

// The first flag picks the panel and the next four switch video, audio, text and gallery.
// "3011100" therefore shows audio, text and gallery but no video; with the back and kebab buttons
// that makes five slots. The case names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ViewerBar,
    ::testing::Values(
        BarCase{"ThreeChildren", "1100000", "SliderHome", "NavBarContentTwo",
                {{"BackButton", 401, 805}, {"Videobutton", 635, 607.72f}, {"KebabButton", 817.05f, 425.65f}},
                {"Audiobutton", "Textbutton", "Gallerybutton"}},
        // Pass 2 puts the gallery before the text, where pass 1 had them the other way round.
        BarCase{"FourChildrenGalleryBeforeText", "3001100", "SliderHome", "NavBarContentThree",
                {{"BackButton", 299.47f, 907.27f}, {"Gallerybutton", 533.16f, 709.56f}, {"Textbutton", 709.56f, 533.16f},
                 {"KebabButton", 908.64f, 334.06f}},
                {"Videobutton", "Audiobutton"}},
        BarCase{"FiveChildren", "3011100", "RouteList", "NavBarContentFour",
                {{"BackButton", 200.37f, 1006.37f}, {"Audiobutton", 433.16f, 809.09f}, {"Gallerybutton", 633.9f, 608.8f},
                 {"Textbutton", 831.2f, 411.5f}, {"KebabButton", 1028.5f, 214.2f}},
                {"Videobutton"}},
        BarCase{"SixChildren", "3111100", "Scan", "NavBarContentFive",
                {{"BackButton", 100.19f, 1106.55f}, {"Videobutton", 332.36f, 910.36f}, {"Audiobutton", 529.64f, 714.16f},
                 {"Gallerybutton", 725.84f, 516.86f}, {"Textbutton", 923.145f, 319.545f}, {"KebabButton", 1120.46f, 122.24f}},
                {}},
        // Without the back button the pass 2 tables lack a slot: pass 1's places stay, the kebab
        // takes the next one.
        BarCase{"HiddenBackKeepsPassOneSlots", "3011100", "", "NavBarContentThree",
                {{"Audiobutton", 332.36f, 910.36f}, {"Textbutton", 529.64f, 732.16f}, {"Gallerybutton", 707.75f, 534.95f},
                 {"KebabButton", 905.04f, 337.65f}},
                {"BackButton", "Videobutton"}},
        BarCase{"HiddenBackWithAllFeatures", "3111100", "", "NavBarContentFour",
                {{"Videobutton", 332.36f, 910.36f}, {"Audiobutton", 529.64f, 732.16f}, {"Textbutton", 707.75f, 534.95f},
                 {"Gallerybutton", 905.04f, 337.65f}, {"KebabButton", 1102.35f, 140.35f}},
                {"BackButton"}}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// Opens the same target twice, so that handlers added on each opening without removing the old
// ones would show up as a count of 2.
TEST_F(ViewerTest, FeatureButtonsGetOneHandlerOfTheirPanel) {
    Rebuild({TargetRow("X", "3011100")}, {Record("X", "TARGET", {{7, "X"}})});
    Open("X");
    Open("X");
    // The audio button, without entries, carries the empty panel's text and one handler.
    EXPECT_EQ(C<Button>("Audiobutton").onClick.Count(), 1);
    // This text has no full stop at the end, unlike the one viewer_audio_test.cpp expects when the
    // empty audio panel is the first one shown.
    EXPECT_EQ(C<Text>("AudioTextDescription").text, "Die Audioinhalte erscheinen demnächst");
    EXPECT_EQ(C<Button>("Gallerybutton").onClick.Count(), 1);
    EXPECT_EQ(C<Button>("Textbutton").onClick.Count(), 1);
}

// items lists only the shown entries; one of the three menu items that is missing from it must be
// inactive. favourite is the height shared by both favourite buttons.
struct KebabCase {
    const char* name;
    std::vector<StringRow> rows;
    std::vector<std::pair<const char*, float>> items;  // shown items and their heights
    float favourite;
    const char* background;
};

void PrintTo(const KebabCase& c, std::ostream* os) { *os << c.name; }

class ViewerKebab : public ViewerTest, public ::testing::WithParamInterface<KebabCase> {};

// The case's rows are added after X's own target row, and the menu's layout is then read without
// opening the menu.
TEST_P(ViewerKebab, StacksTheItemsAndPutsTheFavouriteOnTop) {
    const KebabCase& c = GetParam();
    StringTable content{Record("X", "TARGET", {{7, "X"}})};
    content.insert(content.end(), c.rows.begin(), c.rows.end());
    Rebuild({TargetRow("X", "3001000")}, content);
    Open("X");
    for (const char* item : {"WebButton", "ShopButton", "RouteButton"}) {
        // Both names are C strings, so one is turned into a std::string to compare the characters
        // and not the pointers.
        const auto shown = std::find_if(c.items.begin(), c.items.end(), [&](const auto& i) { return std::string(i.first) == item; });
        EXPECT_EQ(Active(item), shown != c.items.end()) << item;
        if (shown == c.items.end()) continue;
        EXPECT_FLOAT_EQ(E(item).rt.anchoredPosition.x, -96.05f) << item;
        EXPECT_FLOAT_EQ(E(item).rt.anchoredPosition.y, shown->second) << item;
    }
    // Both favourite buttons must sit at the same place; which of them is active is not checked
    // here.
    for (const char* favourite : {"KebabFavouriteButton", "KebabFavoriteButtonActiv"}) {
        EXPECT_FLOAT_EQ(E(favourite).rt.anchoredPosition.x, -96.05f);
        EXPECT_FLOAT_EQ(E(favourite).rt.anchoredPosition.y, c.favourite);
    }
    EXPECT_EQ(C<Image>("KebabButtonPanel").sprite->name, c.background);
    // At most one and not exactly one, since the cases also cover menus without a route or a link.
    EXPECT_LE(C<Button>("RouteButton").onClick.Count(), 1);
    EXPECT_LE(C<Button>("WebButton").onClick.Count(), 1);
}

const StringRow kLink = Record("X", "TARGETLINK", {{2, "https://example.org/a"}});
const StringRow kLink2 = Record("X", "TARGETLINK", {{2, "https://example.org/b"}});
// A link of a single character does not count: the case None expects no web button and the
// favourite at the lowest height.
const StringRow kShortLink = Record("X", "TARGETLINK", {{2, "h"}});
const StringRow kShop = Record("X", "TARGETSHOP", {{2, "https://shop.example.org/"}});
// No case adds a ROUTE row for R1, yet the route button is expected: the membership row alone is
// enough to show it.
const StringRow kRoute = Record("X", "TARGETSROUTELIST", {{3, "R1"}});

INSTANTIATE_TEST_SUITE_P(
    Items, ViewerKebab,
    ::testing::Values(KebabCase{"None", {kShortLink}, {}, 52.9f, "KebabMenuOne"},
                      KebabCase{"Link", {kLink}, {{"WebButton", 52.9f}}, 212.9f, "KebabMenuTwo"},
                      KebabCase{"ShopAlone", {kShop}, {{"ShopButton", 52.9f}}, 212.9f, "KebabMenuTwo"},
                      KebabCase{"TwoLinks", {kLink, kLink2}, {{"WebButton", 52.9f}}, 376.3f, "KebabMenuThree"},
                      KebabCase{"LinkShopRoute", {kLink, kShop, kRoute},
                                {{"WebButton", 52.9f}, {"ShopButton", 212.9f}, {"RouteButton", 376.3f}}, 539.9f, "KebabMenuFour"},
                      // Four counted items stay at the fourth height but keep the first background.
                      KebabCase{"FourItems", {kLink, kLink2, kShop, kRoute},
                                {{"WebButton", 52.9f}, {"ShopButton", 212.9f}, {"RouteButton", 376.3f}}, 539.9f, "KebabMenuOne"}),
    [](const ::testing::TestParamInfo<KebabCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zeko::viewertest

namespace zeko::viewertest {
namespace {

// X belongs to R2 only, the second route in the table, so the title "Süd" shows that the route
// came from the membership row and not from the first ROUTE row.
TEST_F(ViewerTest, RouteItemOpensTheRouteOfTheTarget) {
    sync->ControlDesignApp.Routhe = "1";
    sync->ControlDesignApp.Themen = "1";
    Rebuild({TargetRow("X", "3001000")}, {Record("X", "TARGET", {{7, "X"}}), Record("R1", "ROUTE", {{7, "Nord"}}),
                                       Record("R2", "ROUTE", {{7, "Süd"}}), Record("X", "TARGETSROUTELIST", {{3, "R2"}})});
    Open("X");
    // The menu is toggled and given a frame before the tap, because Tap aims at the button's place
    // on the screen and does not call its handler directly.
    modal->ChangeStateKebabButton();
    Frames(1);
    Tap("RouteButton");
    EXPECT_TRUE(Active("CategoryTargetPanel"));
    // The same label is passed to Open as the back label in the FiveChildren case above.
    EXPECT_EQ(modal->strFlagBackButton, "RouteList");
    EXPECT_EQ(C<Text>("CategoryTopTitlePanel").text, "Süd");
}

} // namespace
} // namespace zeko::viewertest

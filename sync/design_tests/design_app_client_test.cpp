/*
 * Applies design records to a test scene and checks how its elements look afterwards. Many tests
 * take FullDesign(), change the fields in question, call Apply and read the elements back by name;
 * those that check a fetched picture run Frames(3) first, because it arrives after the call. The
 * requested addresses collect in http.asked, which separates a picture that was never requested
 * from one that was requested and failed. Tables of cases cover the themes and routes switches,
 * the route title's colour and the stacking of the menu entries.
 */
#include <algorithm>
#include <ostream>

#include "common/hex_color.h"
#include "sync/design_tests/design_scene.h"

namespace zeko::designtest {
namespace {

// The parse result is dereferenced unchecked, so pass only well-formed colours; malformed ones are
// tested through a design field instead.
Color Hex(const char* hex) { return *ParseHexColor(hex); }

// Compares whole addresses, so the expected one has to be built with DesignUrl; a bare picture
// name would not match.
bool Asked(const FileOnlyHttp& http, const std::string& url) {
    return std::find(http.asked.begin(), http.asked.end(), url) != http.asked.end();
}

using Design = DesignScene;

TEST_F(Design, FullDesignFindsEveryElementItUses) {
    Apply(FullDesign());
    Frames(3);
    // The message is evaluated only when the check fails, so errors.front() is not reached while
    // the list is empty.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Design, ColoursTheDownloadPanelTheBarsAndTheLabels) {
    const DesignApp d = FullDesign();
    // Read before Apply, because the map's inactive label is the one navigation label expected to
    // keep the scene's colour; the loop over the inactive labels leaves it out for that reason.
    const Color mapInactive = T("MapButtonTextInactive").color;
    Apply(d);

    EXPECT_EQ(I("DownloadPanel").color, Hex("164C73"));
    EXPECT_EQ(I("ButtonPromptDownloadFilesPanel").color, Hex("164C73"));
    for (const char* text : {"ButtonPromptDownloadText", "IntroTextPresentFiles", "IntroText"})
        EXPECT_EQ(T(text).color, Color::White()) << text;
    for (const char* image : {"TopPanelField", "SafeImageAndroid1", "SafeImageAndroid2", "SafeImageAndroidDownload",
                              "SafeImageIOSDownload", "SafeImageIOSOne", "SafeImageIOSTwo", "NavigationPanel",
                              "ButtonToggleGPS", "ButtonRouteSatelite", "ButtonRouteFilter", "ManualForScanButton"})
        EXPECT_EQ(I(image).color, Hex("164C73")) << image;
    // The applier also has to remember the colour, since the full-screen modes later give it back
    // to the safe-area pictures.
    EXPECT_EQ(applier.tmpHomeFormaColor, Hex("164C73"));

    for (const char* text : {"HomeButtonTextInactive", "ScanButtonTextInactive", "PersonButtonTextInactive",
                             "FavoritesButtonTextInactive"})
        EXPECT_EQ(T(text).color, Hex("A9BCCB")) << text;
    EXPECT_EQ(T("MapButtonTextInactive").color, mapInactive);
    for (const char* text : {"HomeButtonTextActive", "MapButtonTextActive", "ScanButtonTextActive",
                             "PersonButtonTextActive", "FavoritesButtonTextActive"})
        EXPECT_EQ(T(text).color, Color::White()) << text;
    // The sync controller and the modal window receive the inactive colour as the text from the
    // record, not as a parsed Color, so these checks compare strings.
    EXPECT_EQ(sync->tmpNavigationLabelsColorNoActiv, "A9BCCB");
    EXPECT_EQ(modalWindow.tmpNavigationLabelsColorNoActivMW, "A9BCCB");

    // The inactive feature and more-menu labels have a colour of their own, 7C8A96, which differs
    // from the A9BCCB of the navigation bar. A mix-up of the two would show here.
    for (const char* text : {"MehrFavouriteButtonText", "MehrRouteButtonText", "MehrShopButtonText", "MehrWebButtonText",
                             "SecondLayerUpTextInactive", "VideoTextInactive", "AudioTextInactive", "TextTextInactive",
                             "GalleryTextInactive", "KebabTextInactive"})
        EXPECT_EQ(T(text).color, Hex("7C8A96")) << text;
    for (const char* text : {"MehrFavouriteButtonActivText", "VideoTextActive", "AudioTextActive", "TextTextActive",
                             "GalleryTextActive", "KebabTextActive"})
        EXPECT_EQ(T(text).color, Hex("164C73")) << text;
}

TEST_F(Design, BlankAndMalformedColoursLeaveTheScenesColours) {
    const Color bar = I("TopPanelField").color;
    const Color label = T("HomeButtonTextActive").color;
    DesignApp d;
    // Spaces alone do not count as set, so this field must behave like an empty one: the bars keep
    // their colour and tmpHomeFormaColor falls back to white.
    d.HomeFormaColor = "  ";
    d.NavigationLabelsColorActiv = "not-a-colour";
    Apply(d);
    EXPECT_EQ(I("TopPanelField").color, bar);
    EXPECT_EQ(T("HomeButtonTextActive").color, label);
    EXPECT_EQ(applier.tmpHomeFormaColor, Color::White());
    EXPECT_EQ(sync->tmpNavigationLabelsColorNoActiv, "");
    // The malformed value is to be reported once under its field name, however many labels would
    // have taken the colour.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("NavigationLabelsColorActiv") != std::string::npos; }),
              1);
}

TEST_F(Design, TitlesTakeTheLabelsTheSliderFontAndColour) {
    Apply(FullDesign());
    EXPECT_EQ(T("PersonTargetTitle").text, "Personen");
    EXPECT_EQ(T("FavouriteTitle").text, "Merkliste");
    // All six titles share one font and one colour, although their texts differ.
    for (const char* title : {"PersonTargetTitle", "FavouriteTitle", "CategoryTargetTitle", "ImprintTitle",
                              "DataProtectionTitle", "TitleNewestPosts"}) {
        EXPECT_EQ(T(title).font, "DejaVu Serif") << title;
        EXPECT_EQ(T(title).color, Hex("8C2F1E")) << title;
    }
    EXPECT_EQ(T("TitleNewestPosts").text, "Highlights");
}

// Every field of a default record is empty, so no font is named and the title's font must survive
// the call.
TEST_F(Design, AFontWithoutANameKeepsTheTextsFont) {
    const std::string font = T("PersonTargetTitle").font;
    Apply(DesignApp{});
    EXPECT_EQ(T("PersonTargetTitle").font, font);
}

// Pictures come through the image fetch: nothing changes in the call itself, the loaded picture
// arrives in a later frame; a field that is not set starts no fetch.
TEST_F(Design, PicturesArriveInLaterFramesAndOnlyForSetFields) {
    DesignApp d = FullDesign();
    // Only this one field is emptied, so the test shows that a picture is skipped on its own while
    // the others still load.
    d.TargetIconVideoActiv = "";
    const auto videoActive = I("VideoButtonActive").sprite;
    Apply(d);
    const std::string logo = DesignUrl(d.HomeFormaPicture);
    EXPECT_TRUE(Asked(http, logo));
    // The request has already gone out, yet the sprite is still the scene's own, because no frame
    // has run since Apply.
    EXPECT_EQ(SpriteOf("StartSiteLogo"), "StartSiteLogo");

    Frames(3);
    EXPECT_EQ(SpriteOf("StartSiteLogo"), logo);
    EXPECT_EQ(SpriteOf("HomeButtonImageActive"), DesignUrl(d.NavigationHomeIconActiv));
    // One field supplies two images, the back arrow of the second layer and that of the web view;
    // a change to either must keep both in step.
    EXPECT_EQ(SpriteOf("SecondLayerUpImage"), DesignUrl(d.TargetIconZuruckDeaActiv));
    EXPECT_EQ(SpriteOf("WebViewBackImage"), DesignUrl(d.TargetIconZuruckDeaActiv));
    EXPECT_EQ(SpriteOf("ManualScanPanel"), DesignUrl(d.ScanInfoPicture));
    EXPECT_EQ(I("VideoButtonActive").sprite, videoActive);
    // An address is the folder plus the picture name, so a fetch for an empty name would ask for
    // the folder itself. That address must not turn up in the list.
    EXPECT_EQ(std::count_if(http.asked.begin(), http.asked.end(),
                            [&](const std::string& url) { return url == DesignUrl(""); }),
              0);
}

TEST_F(Design, APictureThatFailsOrLeavesTheFolderKeepsTheBuiltInPicture) {
    DesignApp d;
    // Both switches have to be on. With the menu switched off its picture is not requested at all,
    // and the last check would pass for the wrong reason.
    d.HomeFormaPictureFLAG = "1";
    d.HomeFormaPicture = "missing.png";
    d.HamburgerMenu = "1";
    d.AppIconHamburgerMenuActiv = "../outside.png";
    Apply(d);
    Frames(3);
    EXPECT_EQ(SpriteOf("StartSiteLogo"), "StartSiteLogo");
    // The two pictures fail at different points: missing.png is requested and not found, while the
    // name that climbs out of the folder must be turned away before any request is made.
    EXPECT_TRUE(Asked(http, DesignUrl("missing.png")));
    EXPECT_EQ(SpriteOf("ImageHamburgerActive"), "DefaultHamburgerActive");
    EXPECT_FALSE(Asked(http, DesignUrl("../outside.png")));
}

TEST_F(Design, NavigationButtonsWithoutIconsTakeTheBuiltInPictures) {
    DesignApp d;
    // The switches are set through member pointers, and the icon fields stay empty, which is what
    // selects the built-in pictures.
    for (auto on : {&DesignApp::NavigationHome, &DesignApp::NavigationKarte, &DesignApp::NavigationScan,
                    &DesignApp::NavigationPerson, &DesignApp::NavigationFavorite})
        d.*on = "1";
    d.NavigationScanLabel = "Scan";
    Apply(d);
    const struct {
        const char* image;
        const char* sprite;
    } expected[] = {
        {"HomeButtonImageInactive", "HomeBttnDeactive"}, {"HomeButtonImageActive", "HomeBttnActive"},
        {"MapButtonImageInactive", "MapBttnDeActive"}, {"MapButtonImageActive", "MapBttnActive"},
        {"ScanButtonImageInactive", "ScanBttnDeactive"}, {"ScanButtonImageActive", "ScanBttnActive"},
        {"PersonImageInactive", "PersonBttnDeActive"}, {"PersonImageActive", "PersonBttnActive"},
        {"FavoritesButtonImageInactive", "FavoriteBttnDeActive"}, {"FavoritesButtonImageActive", "FavoriteBttnActive"},
    };
    for (const auto& e : expected) EXPECT_EQ(SpriteOf(e.image), e.sprite) << e.image;
    // One label field fills both the inactive and the active text, so the wording stays the same
    // when the button changes state.
    EXPECT_EQ(T("ScanButtonTextInactive").text, "Scan");
    EXPECT_EQ(T("ScanButtonTextActive").text, "Scan");
    // Built-in pictures need no fetch, which is also why the sprites can be checked without
    // running frames.
    EXPECT_TRUE(http.asked.empty());
}

// Applies three times to the same scene, so it also shows that a later call picks up a changed
// MultiApp or picture field rather than keeping the first result.
TEST_F(Design, BackToStartButtonOnlyInMultiRoomOperation) {
    DesignApp d;
    Apply(d);
    EXPECT_FALSE(E("BackAppTopButton").activeSelf());

    sync->MultiApp = true;
    Apply(d);
    EXPECT_TRUE(E("BackAppTopButton").activeSelf());
    // No picture is named yet, so the button shows the built-in arrow until the record supplies
    // one.
    EXPECT_EQ(SpriteOf("TopButtonInactive"), "DefaultTopArrow");

    d.AppIconBackToStartAppDeaActiv = FullDesign().AppIconBackToStartAppDeaActiv;
    Apply(d);
    Frames(3);
    EXPECT_EQ(SpriteOf("TopButtonInactive"), DesignUrl(d.AppIconBackToStartAppDeaActiv));
}

TEST_F(Design, DownloadPanelPicturesAndLayersBeforeTheContentSync) {
    Element waitLayer("WaitCanvas");
    panelMultiApp.WaitCanvas = &waitLayer;
    // The panels start in the opposite of the expected state, so the checks can pass only if Apply
    // switched them. The same holds for IntroCenterImage below.
    panelMultiApp.DownloadPanelMultiApp->SetActive(false);
    E("DownloadPanel").SetActive(false);

    DesignApp d = FullDesign();
    // A bottom picture that is switched off must be hidden and also not requested, even though its
    // name is still in the record.
    d.StratSitePhotoBottomFlag = "0";
    E("IntroCenterImage").SetActive(false);
    Apply(d);
    EXPECT_TRUE(E("IntroCenterImage").activeSelf());
    EXPECT_TRUE(Asked(http, DesignUrl(d.StratSitePhotoCenter)));
    EXPECT_FALSE(E("IntroFooterImage").activeSelf());
    EXPECT_FALSE(Asked(http, DesignUrl(d.StratSitePhotoBottom)));
    EXPECT_TRUE(panelMultiApp.DownloadPanelMultiApp->activeSelf());
    EXPECT_TRUE(E("DownloadPanel").activeSelf());
    EXPECT_FALSE(waitLayer.activeSelf());
    // waitLayer is local to this test while panelMultiApp belongs to the fixture, so the pointer
    // is cleared before it would dangle.
    panelMultiApp.WaitCanvas = nullptr;
}

struct ThemesRoutesCase {
    const char* themen;
    const char* routhe;
    bool bar, themeTitle, routeTitle;
};

// GoogleTest finds PrintTo through the parameter's namespace and uses it in failure messages;
// without it a failing case would be shown as raw bytes.
void PrintTo(const ThemesRoutesCase& c, std::ostream* out) { *out << "Themen " << c.themen << ", Routhe " << c.routhe; }

// TEST_P needs the parameter interface beside the scene. Each row runs on a new fixture object, so
// one case does not inherit the elements another has switched.
class DesignThemesRoutes : public DesignScene, public ::testing::WithParamInterface<ThemesRoutesCase> {};

TEST_P(DesignThemesRoutes, ShowsTheTabsOrTheOneListsTitle) {
    const ThemesRoutesCase c = GetParam();
    DesignApp d = FullDesign();
    d.Themen = c.themen;
    d.Routhe = c.routhe;
    Apply(d);
    EXPECT_EQ(E("ThemesRoutesButtonBar").activeSelf(), c.bar);
    EXPECT_EQ(E("ThemeTitle").activeSelf(), c.themeTitle);
    EXPECT_EQ(E("RouteTitle").activeSelf(), c.routeTitle);
}

// Covers all four combinations. The tab bar appears only for 1 and 1, a single list shows its own
// title instead, and 0 and 0 shows nothing.
INSTANTIATE_TEST_SUITE_P(Switches, DesignThemesRoutes,
                         ::testing::Values(ThemesRoutesCase{"1", "1", true, false, false},
                                           ThemesRoutesCase{"1", "0", false, true, false},
                                           ThemesRoutesCase{"0", "1", false, false, true},
                                           ThemesRoutesCase{"0", "0", false, false, false}));

// Label and font go to both texts of a tab, with one font for the active and another for the
// inactive state. The selected routes tab is white on 164C73, the themes tab 8C2F1E on F2EEE6.
TEST_F(Design, BothListsColourTheTabsForTheRoutesTabSelected) {
    Apply(FullDesign());
    EXPECT_EQ(T("ShowThemesButtonTextActive").text, "Themen");
    EXPECT_EQ(T("ShowThemesButtonTextInactive").text, "Themen");
    EXPECT_EQ(T("ShowRoutesButtonTextActive").text, "Rundgänge");
    EXPECT_EQ(T("ShowRoutesButtonTextInactive").text, "Rundgänge");
    EXPECT_EQ(T("ShowThemesButtonTextActive").font, "DejaVu Sans");
    EXPECT_EQ(T("ShowThemesButtonTextInactive").font, "Noto Sans");
    EXPECT_EQ(T("ShowRoutesButtonTextActive").font, "DejaVu Sans");
    EXPECT_EQ(T("ShowRoutesButtonTextInactive").font, "Noto Sans");
    EXPECT_EQ(T("ShowRoutesButtonTextActive").color, Color::White());
    EXPECT_EQ(I("ShowRoutesButton").color, Hex("164C73"));
    EXPECT_EQ(T("ShowThemesButtonTextInactive").color, Hex("8C2F1E"));
    EXPECT_EQ(I("ShowThemesButton").color, Hex("F2EEE6"));
}

TEST_F(Design, ThemesOnlyColourTheThemeTitle) {
    DesignApp d = FullDesign();
    d.Routhe = "0";
    Apply(d);
    EXPECT_EQ(T("ThemeTitle").text, "Themen");
    // The theme title ends up white, not in the main colour 164C73. The route title differs: there
    // the main colour is applied last and wins.
    EXPECT_EQ(T("ThemeTitle").color, Color::White());
}

struct RouteTitleColourCase {
    const char* active;
    const char* inactive;
    const char* main;
    const char* expected;
};

void PrintTo(const RouteTitleColourCase& c, std::ostream* out) {
    *out << "colours '" << c.active << "', '" << c.inactive << "', '" << c.main << "'";
}

class DesignRouteTitle : public DesignScene, public ::testing::WithParamInterface<RouteTitleColourCase> {};

// Routes only: the navigation label colours and then the main colour, the last set one stays.
TEST_P(DesignRouteTitle, TakesTheLastSetColour) {
    const RouteTitleColourCase c = GetParam();
    const Color before = T("RouteTitle").color;
    DesignApp d;
    d.Themen = "0";
    d.Routhe = "1";
    d.RoutheTitle = "Rundgänge";
    d.NavigationLabelsColorActiv = c.active;
    d.NavigationLabelsColorNoActiv = c.inactive;
    d.HomeFormaColor = c.main;
    Apply(d);
    EXPECT_EQ(T("RouteTitle").text, "Rundgänge");
    // An empty expected value means that the scene's colour must survive, and the condition keeps
    // Hex from being called without a colour.
    EXPECT_EQ(T("RouteTitle").color, *c.expected ? Hex(c.expected) : before);
}

// Each row drops the last colour of the one before: with all three set 333333 stays, without the
// main colour 222222, then 111111, and with none the title is left alone.
INSTANTIATE_TEST_SUITE_P(Colours, DesignRouteTitle,
                         ::testing::Values(RouteTitleColourCase{"111111", "222222", "333333", "333333"},
                                           RouteTitleColourCase{"111111", "222222", "", "222222"},
                                           RouteTitleColourCase{"111111", "", "", "111111"},
                                           RouteTitleColourCase{"", "", "", ""}));

TEST_F(Design, SwitchedOffFeaturesHideTheirButtons) {
    DesignApp d = FullDesign();
    for (auto off : {&DesignApp::MapLoc, &DesignApp::SatelliteLayer, &DesignApp::MapFilter, &DesignApp::InfoScan,
                     &DesignApp::DetailPlaceRute01, &DesignApp::DetailPlacePerson02, &DesignApp::DetailPlaceAddress03,
                     &DesignApp::GoToMapLocation, &DesignApp::GoToContent, &DesignApp::HomeFormaPictureFLAG})
        d.*off = "0";
    // Empty instead of 0, because a switch is on only when it is exactly 1 and both values must
    // therefore hide the button.
    d.HamburgerMenu = "";
    // These four are switched on first, so that finding them inactive afterwards proves that Apply
    // hid them.
    for (const char* name : {"ButtonToggleGPS", "ButtonRouteSatelite", "ButtonRouteFilter", "ManualForScanButton"})
        E(name).SetActive(true);
    Apply(d);
    for (const char* name : {"ButtonToggleGPS", "ButtonRouteSatelite", "ButtonRouteFilter", "ManualForScanButton",
                             "RouteNameViewport", "PersonNameViewport", "OrtNameViewport", "GoogleMapsButton",
                             "ArtistButton", "StartSiteLogo", "HamburgerButton"})
        EXPECT_FALSE(E(name).activeSelf()) << name;
    // Hiding a button is not enough: a feature that is off must not cost a download either.
    EXPECT_FALSE(Asked(http, DesignUrl(d.AppIconMapLocActiv)));
    EXPECT_FALSE(Asked(http, DesignUrl(d.ScanInfoPicture)));
    EXPECT_FALSE(Asked(http, DesignUrl(d.AppIconHamburgerMenuActiv)));
}

// The three captions stand before a value and end in a colon; the two button texts must stay
// without one.
TEST_F(Design, PlaceDetailsCaptionsEndInAColon) {
    Apply(FullDesign());
    EXPECT_EQ(T("RouteDescription").text, "Rundgang:");
    EXPECT_EQ(T("PersonDescription").text, "Person:");
    EXPECT_EQ(T("OrtDescription").text, "Adresse:");
    EXPECT_EQ(T("GoogleMapsText").text, "Auf der Karte zeigen");
    EXPECT_EQ(T("ArtistText").text, "Zum Inhalt");
    for (const char* name : {"RouteNameViewport", "PersonNameViewport", "OrtNameViewport", "GoogleMapsButton", "ArtistButton"})
        EXPECT_TRUE(E(name).activeSelf()) << name;
}

TEST_F(Design, FeatureButtonLabelsAreWrittenAlsoWhenEmpty) {
    DesignApp d = FullDesign();
    // An empty label overwrites the scene's text, unlike an empty colour, font or picture field,
    // which leaves the scene as it was. Skipping empty labels would break the check on
    // AudioTextInactive.
    d.TargetIconAudioLabel = "";
    Apply(d);
    EXPECT_EQ(T("VideoTextInactive").text, "Video");
    EXPECT_EQ(T("VideoTextActive").text, "Video");
    EXPECT_EQ(T("AudioTextInactive").text, "");
    EXPECT_EQ(T("MehrFavouriteButtonActivText").text, "In den Favoriten");
    EXPECT_EQ(T("SecondLayerUpTextInactive").text, "Zurück");
}

struct MenuCase {
    const char* name;
    const char* help;
    const char* share;
    const char* rate;
    const char* contact;
    const char* imprint;
    const char* dataProtection;
    // Expected vertical anchored position of each stacked entry, 1 for a hidden entry.
    float share_y, rate_y, contact_y, imprint_y, dataProtection_y;
    // The height grows with the number of visible entries: 3 plus 197 for each, so six entries
    // give 1185 and none gives 3.
    float height;
};

void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class DesignMenu : public DesignScene, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(DesignMenu, StacksTheEntriesThatAreOn) {
    const MenuCase c = GetParam();
    DesignApp d = FullDesign();
    d.HamburgerMenuHilfe01 = c.help;
    d.HamburgerMenuAppTeilen02 = c.share;
    d.HamburgerMenuAppBewerten03 = c.rate;
    d.HamburgerMenuKontakt04 = c.contact;
    d.HamburgerMenuImpressum05 = c.imprint;
    d.HamburgerMenuDatenschutz06 = c.dataProtection;
    // The help entry is the top one and is never moved, so its position is compared with the
    // scene's instead of a value from the table.
    const float aboutY = E("AboutApp").rt.anchoredPosition.y;
    Apply(d);

    EXPECT_EQ(E("AboutApp").activeSelf(), *c.help == '1');
    EXPECT_EQ(E("AboutApp").rt.anchoredPosition.y, aboutY);
    const struct {
        const char* entry;
        float y;
    } entries[] = {{"ShareApp", c.share_y}, {"RateApp", c.rate_y}, {"Kontakt", c.contact_y},
                   {"Imprint", c.imprint_y}, {"Datenschutz", c.dataProtection_y}};
    for (const auto& e : entries) {
        // The value 1 can mark a hidden entry because real positions are negative, starting at -3.
        EXPECT_EQ(E(e.entry).activeSelf(), e.y != 1) << e.entry;
        if (e.y != 1) {
            EXPECT_EQ(E(e.entry).rt.anchoredPosition, Vec2(0, e.y)) << e.entry;
        }
    }
    // The width part of sizeDelta is the same in every case; only the height follows the entries.
    EXPECT_EQ(E("HamburgerButtonPanel").rt.sizeDelta, Vec2(-787.4f, c.height));
}

// An entry's position is -3 minus 197 for each visible entry above it. In HelpContactData, help
// takes the first place, contact follows at -200 and data protection at -397, closing the gaps of
// the hidden ones. The lambda turns the name into part of the test's name, so names must be unique
// and contain only letters and digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, DesignMenu,
    ::testing::Values(MenuCase{"All", "1", "1", "1", "1", "1", "1", -200, -397, -594, -791, -988, 1185},
                      MenuCase{"OnlyImprint", "0", "0", "0", "0", "1", "0", 1, 1, 1, -3, 1, 200},
                      MenuCase{"HelpContactData", "1", "0", "0", "1", "0", "1", 1, 1, -200, 1, -397, 594},
                      MenuCase{"None", "0", "0", "0", "0", "0", "0", 1, 1, 1, 1, 1, 3}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST_F(Design, MenuColoursItsEntriesAndLabelsThem) {
    Apply(FullDesign());
    // The entries have their own colour, 0F3652, close to the main colour 164C73 but not equal, so
    // using the wrong field would be noticed.
    for (const char* entry : {"AboutApp", "ShareApp", "RateApp", "Kontakt", "Imprint", "Datenschutz"})
        EXPECT_EQ(I(entry).color, Hex("0F3652")) << entry;
    for (const char* text : {"AboutText", "ShareAppText", "RateAppText", "KontaktText", "ImprintText", "DatenschutzText"})
        EXPECT_EQ(T(text).color, Color::White()) << text;
    EXPECT_EQ(T("AboutText").text, "Über diese App");
    EXPECT_EQ(T("KontaktText").text, "Kontakt");
    EXPECT_EQ(T("ImprintTitle").text, "Impressum");
    EXPECT_EQ(T("DataProtectionTitle").text, "Datenschutz");
}

TEST_F(Design, ImprintAndDataProtectionTextsComeFromTheDesignFolder) {
    // The three leading bytes are the UTF-8 byte order mark, which must not reach the screen,
    // while the line break has to be kept. The file is written before Apply because the text is
    // read during that call, with no frames needed.
    PutDesignFile("ImpressumTextarea.dat", "\xEF\xBB\xBFStadtmuseum Wendelstadt\nMarkt 1");
    // An empty file counts as no text, so the panel must keep what the scene had, saved in the
    // next line for comparison.
    PutDesignFile("DatenschutzTextarea.dat", "");
    const std::string dataProtection = T("DataProtectionPanelText").text;
    Apply(FullDesign());
    EXPECT_EQ(T("ImprintPanelText").text, "Stadtmuseum Wendelstadt\nMarkt 1");
    EXPECT_EQ(T("DataProtectionPanelText").text, dataProtection);
}

} // namespace
} // namespace zeko::designtest

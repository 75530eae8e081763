/*
 * Applies a room's design record to the interface: it colours, labels, loads, shows, hides and
 * moves the elements, pictures and texts named in the tables below. Apply binds the names to a
 * scene root, then runs its steps in a fixed order on the pointers kept in three maps. Later steps
 * build on earlier ones; the navigation bar, for example, is laid out from the buttons left
 * active. Switches are texts, and the steps differ in whether an unset one counts as on or off. A
 * missing element or bad colour is logged and skipped, so the remaining steps still run.
 */
#include "sync/design_app_client.h"

#include <iterator>
#include <optional>
#include <vector>

#include "common/confined_path.h"
#include "common/hex_color.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "multiroom/panel_multi_app.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

using Field = std::string DesignApp::*;

constexpr std::string_view kFileScheme = "file://";

// Elements the steps show, hide or move.
constexpr const char* kElementNames[] = {
    "DownloadPanel", "IntroCenterImage", "IntroFooterImage", "ScrollSnapHomeListHolder", "CategoriesPanel",
    "CategoryListContent", "HomePanelContent", "ThemesRoutesButtonBar", "ThemeTitle", "RouteTitle",
    "StartSiteLogo", "HomeButton", "MapButton", "ScanButton", "PersonButton", "FavoritesButton",
    "NavigationPanel", "ButtonToggleGPS", "ButtonRouteSatelite", "ButtonRouteFilter", "ManualForScanButton",
    "BackAppTopButton", "RouteNameViewport", "PersonNameViewport", "OrtNameViewport", "GoogleMapsButton",
    "ArtistButton", "HamburgerButton", "HamburgerButtonPanel", "AboutApp", "ShareApp", "RateApp", "Kontakt",
    "Imprint", "Datenschutz",
};

// Pictures the steps tint or load.
constexpr const char* kImageNames[] = {
    "DownloadPanel", "ButtonPromptDownloadFilesPanel", "TopPanelField", "SafeImageAndroid1", "SafeImageAndroid2",
    "SafeImageAndroidDownload", "SafeImageIOSDownload", "SafeImageIOSOne", "SafeImageIOSTwo", "NavigationPanel",
    "ButtonToggleGPS", "ButtonRouteSatelite", "ButtonRouteFilter", "ManualForScanButton", "IntroCenterImage",
    "IntroFooterImage", "ShowThemesButton", "ShowRoutesButton", "StartSiteLogo", "HomeButtonImageInactive",
    "HomeButtonImageActive", "MapButtonImageInactive", "MapButtonImageActive", "ScanButtonImageInactive",
    "ScanButtonImageActive", "PersonImageInactive", "PersonImageActive", "FavoritesButtonImageInactive",
    "FavoritesButtonImageActive", "MehrFavoriteButtonIcon", "MehrFavoriteButtonActivIcon", "MehrRouteButtonImage",
    "MehrShopButtonImage", "MehrWebButtonImage", "SecondLayerUpImage", "WebViewBackImage", "VideoButtonInactive",
    "VideoButtonActive", "AudioButtonInactive", "AudioButtonActive", "TextButtonInactive", "TextButtonActive",
    "GalleryButtonInactive", "GalleryButtonActive", "KebabButtonInactive", "KebabButtonActive", "ImageGPSDeActive",
    "ImageGPSActive", "ImageRouteSateliteDeActive", "ImageRouteSateliteActive", "ImageRouteFilterDeActive",
    "ImageRouteFilterActive", "HelpInactive", "HelpActive", "ManualScanPanel", "TopButtonInactive",
    "GoogleMapsImage", "ArtistImage", "ImageHamburger", "ImageHamburgerActive", "AboutApp", "ShareApp", "RateApp",
    "Kontakt", "Imprint", "Datenschutz",
};

// Texts the steps write or colour.
constexpr const char* kTextNames[] = {
    "ButtonPromptDownloadText", "IntroTextPresentFiles", "IntroText", "TitleNewestPosts", "PersonTargetTitle",
    "FavouriteTitle", "CategoryTargetTitle", "ImprintTitle", "DataProtectionTitle", "ShowThemesButtonTextActive",
    "ShowThemesButtonTextInactive", "ThemeTitle", "ShowRoutesButtonTextActive", "ShowRoutesButtonTextInactive",
    "RouteTitle", "HomeButtonTextInactive", "HomeButtonTextActive", "MapButtonTextInactive", "MapButtonTextActive",
    "ScanButtonTextInactive", "ScanButtonTextActive", "PersonButtonTextInactive", "PersonButtonTextActive",
    "FavoritesButtonTextInactive", "FavoritesButtonTextActive", "MehrFavouriteButtonText",
    "MehrFavouriteButtonActivText", "MehrRouteButtonText", "MehrShopButtonText", "MehrWebButtonText",
    "SecondLayerUpTextInactive", "VideoTextInactive", "VideoTextActive", "AudioTextInactive", "AudioTextActive",
    "TextTextInactive", "TextTextActive", "GalleryTextInactive", "GalleryTextActive", "KebabTextInactive",
    "KebabTextActive", "RouteDescription", "PersonDescription", "OrtDescription", "GoogleMapsText", "ArtistText",
    "AboutText", "ShareAppText", "RateAppText", "KontaktText", "ImprintText", "DatenschutzText",
    "ImprintPanelText", "DataProtectionPanelText",
};

// One navigation button: its switch, its two pictures with the built-in sprite to use when the
// design sets no icon, and one label written to both text states. The design values are pointers
// to members, so one loop can read them from whichever DesignApp is applied.
struct NavigationButtonRow {
    Field onSwitch;
    const char* button;
    Field inactiveIcon;
    const char* inactiveImage;
    const char* inactiveFallback;
    Field activeIcon;
    const char* activeImage;
    const char* activeFallback;
    Field label;
    const char* inactiveText;
    const char* activeText;
};

// The names are written out since they follow no common pattern: the person button's pictures are
// "PersonImage..." while the others are "...ButtonImage...". A name used here must also stand in
// the name lists above, or the lookup finds nothing.
constexpr NavigationButtonRow kNavigationButtons[] = {
    {&DesignApp::NavigationHome, "HomeButton", &DesignApp::NavigationHomeIconDeaActiv, "HomeButtonImageInactive",
     "HomeBttnDeactive", &DesignApp::NavigationHomeIconActiv, "HomeButtonImageActive", "HomeBttnActive",
     &DesignApp::NavigationHomeLabel, "HomeButtonTextInactive", "HomeButtonTextActive"},
    {&DesignApp::NavigationKarte, "MapButton", &DesignApp::NavigationKarteIconDeaActiv, "MapButtonImageInactive",
     "MapBttnDeActive", &DesignApp::NavigationKarteIconActiv, "MapButtonImageActive", "MapBttnActive",
     &DesignApp::NavigationKarteLabel, "MapButtonTextInactive", "MapButtonTextActive"},
    {&DesignApp::NavigationScan, "ScanButton", &DesignApp::NavigationScanIconDeaActiv, "ScanButtonImageInactive",
     "ScanBttnDeactive", &DesignApp::NavigationScanIconActiv, "ScanButtonImageActive", "ScanBttnActive",
     &DesignApp::NavigationScanLabel, "ScanButtonTextInactive", "ScanButtonTextActive"},
    {&DesignApp::NavigationPerson, "PersonButton", &DesignApp::NavigationPersonIconDeaActiv, "PersonImageInactive",
     "PersonBttnDeActive", &DesignApp::NavigationPersonIconActiv, "PersonImageActive", "PersonBttnActive",
     &DesignApp::NavigationPersonLabel, "PersonButtonTextInactive", "PersonButtonTextActive"},
    {&DesignApp::NavigationFavorite, "FavoritesButton", &DesignApp::NavigationFavoriteIconDeaActiv,
     "FavoritesButtonImageInactive", "FavoriteBttnDeActive", &DesignApp::NavigationFavoriteIconActiv,
     "FavoritesButtonImageActive", "FavoriteBttnActive", &DesignApp::NavigationFavoriteLabel,
     "FavoritesButtonTextInactive", "FavoritesButtonTextActive"},
};

// The navigation bar by its number of shown buttons: background, and per button the left and
// right insets (lower-left x, upper-right x).
struct NavigationBarRow {
    const char* background;
    // Sized for five buttons; in shorter rows the rest is zero and is not read, because the layout
    // loop stops at the number of buttons shown.
    float insets[5][2];
};

// The row for n buttons stands at index n - 1. For one to four buttons the left inset and the size
// of the right one add up to 1242, as in 322 + 920, so with equal anchors a button keeps its width
// whatever the count; the five-button row departs from this slightly.
constexpr NavigationBarRow kNavigationBar[] = {
    {"NavBarContentOne", {{621, -621}}},
    {"NavBarContentTwo", {{521, -721}, {719, -523}}},
    {"NavBarContentThree", {{432, -810}, {621, -621}, {809, -433}}},
    {"NavBarContentFour", {{322, -920}, {520, -722}, {718, -524}, {916, -326}}},
    {"NavBarContentFive", {{234, -1008}, {432, -830}, {610, -633}, {807, -435}, {1005, -238}}},
};
constexpr float kNavigationBottomInset = 88.045f;
constexpr float kNavigationTopInset = -86.025f;

// A null image marks an unused slot, so rows with fewer pictures than the array holds need no
// count.
struct PictureTarget {
    Field icon;
    const char* image;
};
struct LabelTarget {
    Field label;
    const char* text;
};

// The feature and more-menu buttons, row by row: pictures loaded when set, labels always written.
struct FeatureButtonRow {
    PictureTarget pictures[2];
    LabelTarget labels[2];
};

// Favourite takes two rows because its inactive and active labels are separate fields, while the
// buttons from video on write one label to both states. The back icon is a single field that feeds
// two pictures.
constexpr FeatureButtonRow kFeatureButtons[] = {
    {{{&DesignApp::TargetIconMehrFavoriteDeaActiv, "MehrFavoriteButtonIcon"}},
     {{&DesignApp::TargetIconMehrFavoriteLabelNoActiv, "MehrFavouriteButtonText"}}},
    {{{&DesignApp::TargetIconMehrFavoriteActiv, "MehrFavoriteButtonActivIcon"}},
     {{&DesignApp::TargetIconMehrFavoriteLabelActiv, "MehrFavouriteButtonActivText"}}},
    {{{&DesignApp::TargetIconMehrOrtDeaActiv, "MehrRouteButtonImage"}},
     {{&DesignApp::TargetIconMehrOrtLabel, "MehrRouteButtonText"}}},
    {{{&DesignApp::TargetIconShopDeaActiv, "MehrShopButtonImage"}},
     {{&DesignApp::TargetIconShopLabel, "MehrShopButtonText"}}},
    {{{&DesignApp::TargetIconWebDeaActiv, "MehrWebButtonImage"}}, {{&DesignApp::TargetIconWebLabel, "MehrWebButtonText"}}},
    {{{&DesignApp::TargetIconZuruckDeaActiv, "SecondLayerUpImage"}, {&DesignApp::TargetIconZuruckDeaActiv, "WebViewBackImage"}},
     {{&DesignApp::TargetIconZuruckLabel, "SecondLayerUpTextInactive"}}},
    {{{&DesignApp::TargetIconVideoDeaActiv, "VideoButtonInactive"}, {&DesignApp::TargetIconVideoActiv, "VideoButtonActive"}},
     {{&DesignApp::TargetIconVideoLabel, "VideoTextInactive"}, {&DesignApp::TargetIconVideoLabel, "VideoTextActive"}}},
    {{{&DesignApp::TargetIconAudioDeaActiv, "AudioButtonInactive"}, {&DesignApp::TargetIconAudioActiv, "AudioButtonActive"}},
     {{&DesignApp::TargetIconAudioLabel, "AudioTextInactive"}, {&DesignApp::TargetIconAudioLabel, "AudioTextActive"}}},
    {{{&DesignApp::TargetIconTextDeaActiv, "TextButtonInactive"}, {&DesignApp::TargetIconTextActiv, "TextButtonActive"}},
     {{&DesignApp::TargetIconTextLabel, "TextTextInactive"}, {&DesignApp::TargetIconTextLabel, "TextTextActive"}}},
    {{{&DesignApp::TargetIconPictureDeaActiv, "GalleryButtonInactive"},
      {&DesignApp::TargetIconPictureActiv, "GalleryButtonActive"}},
     {{&DesignApp::TargetIconPictureLabel, "GalleryTextInactive"}, {&DesignApp::TargetIconPictureLabel, "GalleryTextActive"}}},
    {{{&DesignApp::TargetIconMehrDeaActiv, "KebabButtonInactive"}, {&DesignApp::TargetIconMehrActiv, "KebabButtonActive"}},
     {{&DesignApp::TargetIconMehrLabel, "KebabTextInactive"}, {&DesignApp::TargetIconMehrLabel, "KebabTextActive"}}},
};

constexpr const char* kContentLabelsInactive[] = {
    "MehrFavouriteButtonText", "MehrRouteButtonText", "MehrShopButtonText", "MehrWebButtonText",
    "SecondLayerUpTextInactive", "VideoTextInactive", "AudioTextInactive", "TextTextInactive",
    "GalleryTextInactive", "KebabTextInactive",
};
constexpr const char* kContentLabelsActive[] = {
    "MehrFavouriteButtonActivText", "VideoTextActive", "AudioTextActive", "TextTextActive", "GalleryTextActive",
    "KebabTextActive",
};

// The hamburger menu's entries below the help entry, stacked from the top in this order. The
// imprint and data protection entries also title their panel and fill it from a text file.
struct MenuEntryRow {
    Field onSwitch;
    Field label;
    const char* entry;
    const char* text;
    // The three panel fields are given together or not at all; HamburgerMenu tests panelTitle
    // alone before it uses the others.
    const char* panelTitle = nullptr;
    const char* panelTextFile = nullptr;
    const char* panelText = nullptr;
};

// Kept apart from the stacked entries because it is not moved: it keeps its own position and
// decides at which height the stack begins.
constexpr MenuEntryRow kHelpEntry = {&DesignApp::HamburgerMenuHilfe01, &DesignApp::HamburgerMenuHilfe01Label, "AboutApp",
                                     "AboutText"};
constexpr MenuEntryRow kStackedEntries[] = {
    {&DesignApp::HamburgerMenuAppTeilen02, &DesignApp::HamburgerMenuAppTeilen02Label, "ShareApp", "ShareAppText"},
    {&DesignApp::HamburgerMenuAppBewerten03, &DesignApp::HamburgerMenuAppBewerten03Label, "RateApp", "RateAppText"},
    {&DesignApp::HamburgerMenuKontakt04, &DesignApp::HamburgerMenuKontakt04Label, "Kontakt", "KontaktText"},
    {&DesignApp::HamburgerMenuImpressum05, &DesignApp::HamburgerMenuImpressum05Label, "Imprint", "ImprintText",
     "ImprintTitle", "ImpressumTextarea.dat", "ImprintPanelText"},
    {&DesignApp::HamburgerMenuDatenschutz06, &DesignApp::HamburgerMenuDatenschutz06Label, "Datenschutz",
     "DatenschutzText", "DataProtectionTitle", "DatenschutzTextarea.dat", "DataProtectionPanelText"},
};
constexpr const char* kMenuEntries[] = {"AboutApp", "ShareApp", "RateApp", "Kontakt", "Imprint", "Datenschutz"};
constexpr const char* kMenuTexts[] = {"AboutText", "ShareAppText", "RateAppText", "KontaktText", "ImprintText",
                                      "DatenschutzText"};
// Height used up by the help entry when it is on, and below it the smaller start height when it is
// off.
constexpr float kMenuFirstHeight = 200;
constexpr float kMenuHelpOffHeight = 3;
constexpr float kMenuEntryHeight = 197;
constexpr float kMenuPanelWidthDelta = -787.4f;

// On and Off are not opposites: an unset value or any other text is neither. A step that tests !On
// hides by default, one that tests Off shows by default, so swapping them changes what an unset
// field does.
bool On(const std::string& value) { return value == "1"; }
bool Off(const std::string& value) { return value == "0"; }

void Show(Element* element, bool shown) {
    if (element) element->SetActive(shown);
}

// A set colour value parsed; a value that does not parse is logged and gives none, so the
// element keeps its colour.
std::optional<Color> DesignColour(const std::string& value, std::string_view field) {
    // An unset field is normal and gives none without a log line.
    if (!IsSet(value)) return std::nullopt;
    auto colour = ParseHexColor(value);
    if (!colour) LogError("DesignAppClient: " + std::string(field) + " '" + value + "' is no colour; left as it was");
    return colour;
}

void Tint(Image* image, const std::optional<Color>& colour) {
    if (image && colour) image->color = *colour;
}

void Colour(Text* text, const std::optional<Color>& colour) {
    if (text && colour) text->color = *colour;
}

void Write(Text* text, const std::string& value) {
    if (text) text->text = value;
}

// The text gets the font of that name; without a name it keeps its own. The platform's text
// engine draws a family it does not have in its fallback family.
void SetFont(Text* text, const std::string& family) {
    if (text && IsSet(family)) text->font = std::string(Trim(family));
}

// The design folder's text file, without its byte-order mark; empty when missing or unreadable.
std::string DesignText(const DesignContext& c, std::string_view file) {
    const std::string& url = c.sync.DesignAppClientUrl;
    if (url.rfind(kFileScheme, 0) != 0) return {};
    const std::string path = url.substr(kFileScheme.size()) + std::string(file);
    // A missing file is allowed and passes silently; one that exists but cannot be read is logged.
    if (!FileExists(path)) return {};
    auto text = ReadText(path);
    if (!text) {
        LogError("DesignAppClient: " + text.error());
        return {};
    }
    return *text;
}

} // namespace

void DesignAppClientApplier::Apply(const DesignApp& design, const DesignContext& context) {
    // Names are looked up again only when the root is a different object; applying another design
    // to the same root reuses the pointers, so its named elements must still exist.
    if (m_root != &context.root) Bind(context.root);
    Log("DesignAppClient: design of room '" + design.Title + "'");
    DownloadPanelColours(design);                 // 1
    MainColour(design);                           // 2
    // 3: DesignAppClientUrl is set by the sync controller before it calls Apply.
    HomeSlider(design);                           // 4
    Titles(design);                               // 5
    DownloadPanelPictures(design, context);       // 6
    ShowDownloadPanel(context);                   // 7
    ThemesAndRoutes(design);                      // 8
    StartSiteLogo(design, context);               // 9
    NavigationButtons(design, context);           // 10
    // Has to follow the step above, which hides the switched-off buttons: the layout counts those
    // still active and picks positions by that number.
    NavigationBarLayout(context);                 // 11
    NavigationLabelColours(design, context);      // 12
    FeatureButtons(design, context);              // 13
    MapAndScanSwitches(design, context);          // 14
    BackToStartButton(design, context);           // 15
    PlaceDetails(design, context);                // 16
    HamburgerMenu(design, context);               // 17
    if (context.personTargetPanel) context.personTargetPanel->PersonButtonsDesign();  // 18
}

void DesignAppClientApplier::Bind(Element& root) {
    m_root = &root;
    // Drops the pointers into the former root first, so no name can lead back into a tree that may
    // be gone.
    m_elements.clear();
    m_images.clear();
    m_texts.clear();
    Binder b(root);
    for (const char* name : kElementNames) m_elements[name] = b.Element(name);
    for (const char* name : kImageNames) m_images[name] = b.Image(name);
    for (const char* name : kTextNames) m_texts[name] = b.Text(name);
    // Finish closes the lookups; a failure is logged and does not stop the design, because the
    // steps cope with null pointers.
    if (auto bound = b.Finish("DesignAppClient"); !bound) LogError(bound.error());
}

Element* DesignAppClientApplier::E(std::string_view name) const {
    if (auto it = m_elements.find(name); it != m_elements.end()) return it->second;
    LogError("DesignAppClient: element " + std::string(name) + " is not bound");
    return nullptr;
}

Image* DesignAppClientApplier::I(std::string_view name) const {
    if (auto it = m_images.find(name); it != m_images.end()) return it->second;
    LogError("DesignAppClient: picture " + std::string(name) + " is not bound");
    return nullptr;
}

Text* DesignAppClientApplier::T(std::string_view name) const {
    if (auto it = m_texts.find(name); it != m_texts.end()) return it->second;
    LogError("DesignAppClient: text " + std::string(name) + " is not bound");
    return nullptr;
}

void DesignAppClientApplier::Load(const DesignContext& c, const std::string& picture, std::string_view imageName) const {
    Image* image = I(imageName);
    // With no picture name the image keeps what it shows.
    if (!image || !IsSet(picture)) return;
    const std::string_view name = Trim(picture);
    // The name comes from the design record and is appended to the design address, so it must pass
    // the relative path check first; a refused name is logged and nothing is loaded.
    if (auto checked = CheckRelativePath(name); !checked) {
        LogError("DesignAppClient: picture for " + image->element().Path() + " refused: " + checked.error());
        return;
    }
    c.sync.GenericLoadImageFromWeb(c.sync.DesignAppClientUrl + std::string(name), image);
}

void DesignAppClientApplier::SetBuiltIn(const DesignContext& c, std::string_view imageName, std::string_view sprite) const {
    Image* image = I(imageName);
    if (!image) return;
    // The sprite library is reached through the scene, and a root that belongs to no scene has
    // none.
    SpriteLibrary* sprites = c.root.scene() ? c.root.scene()->services().sprites : nullptr;
    if (!sprites) {
        LogError("DesignAppClient: no built-in pictures for " + image->element().Path());
        return;
    }
    image->sprite = sprites->Get(sprite);
}

void DesignAppClientApplier::DownloadPanelColours(const DesignApp& d) {
    const auto site = DesignColour(d.AppDownloadSiteColor, "AppDownloadSiteColor");
    Tint(I("DownloadPanel"), site);
    Tint(I("ButtonPromptDownloadFilesPanel"), site);
    const auto text = DesignColour(d.AppDownloadTextColor, "AppDownloadTextColor");
    for (const char* name : {"ButtonPromptDownloadText", "IntroTextPresentFiles", "IntroText"}) Colour(T(name), text);
}

void DesignAppClientApplier::MainColour(const DesignApp& d) {
    const auto main = DesignColour(d.HomeFormaColor, "HomeFormaColor");
    // White stands in when the main colour is unset or does not parse, whereas the pictures below
    // keep their own colour in that case.
    tmpHomeFormaColor = main.value_or(Color::White());
    for (const char* name : {"TopPanelField", "SafeImageAndroid1", "SafeImageAndroid2", "SafeImageAndroidDownload",
                             "SafeImageIOSDownload", "SafeImageIOSOne", "SafeImageIOSTwo", "NavigationPanel",
                             "ButtonToggleGPS", "ButtonRouteSatelite", "ButtonRouteFilter", "ManualForScanButton"})
        Tint(I(name), main);
}

void DesignAppClientApplier::HomeSlider(const DesignApp& d) {
    Element* content = E("HomePanelContent");
    // Only "0" removes the slider; an unset switch keeps it and goes on to the title below.
    if (Off(d.HomeSlider)) {
        Show(E("ScrollSnapHomeListHolder"), false);
        Element* categories = E("CategoriesPanel");
        Element* list = E("CategoryListContent");
        // The height comes from the list, so both elements are needed. With a list 500 high the
        // categories panel becomes 663, and in a content area 2000 high the lower edge offset
        // becomes 2000 - 663 = 1337.
        if (categories && list) {
            categories->rt.anchoredPosition = {0, 0};
            categories->rt.sizeDelta = {0, list->rt.sizeDelta.y + 163};
            if (content) content->rt.SetOffsetMin({0, content->rect().height - categories->rt.sizeDelta.y});
        }
        return;
    }
    Text* title = T("TitleNewestPosts");
    Write(title, d.HomeSliderTitle);
    SetFont(title, d.HomeSliderTitleFontFamily);
    Colour(title, DesignColour(d.HomeSliderTitleColor, "HomeSliderTitleColor"));
    // With the slider shown the offset is one less than the height: 2000 gives 1999.
    if (content) content->rt.SetOffsetMin({0, content->rect().height - 1});
}

void DesignAppClientApplier::Titles(const DesignApp& d) {
    // These two panels take their titles from the navigation labels, so button and panel read the
    // same. The imprint and data protection titles get font and colour here and their wording in
    // HamburgerMenu; the category title's wording is not touched.
    Write(T("PersonTargetTitle"), d.NavigationPersonLabel);
    Write(T("FavouriteTitle"), d.NavigationFavoriteLabel);
    const auto colour = DesignColour(d.HomeSliderTitleColor, "HomeSliderTitleColor");
    for (const char* name : {"PersonTargetTitle", "FavouriteTitle", "CategoryTargetTitle", "ImprintTitle",
                             "DataProtectionTitle"}) {
        SetFont(T(name), d.HomeSliderTitleFontFamily);
        Colour(T(name), colour);
    }
}

void DesignAppClientApplier::DownloadPanelPictures(const DesignApp& d, const DesignContext& c) {
    const struct {
        const std::string& flag;
        const std::string& picture;
        const char* image;
    } pictures[] = {{d.StratSitePhotoCenterFlag, d.StratSitePhotoCenter, "IntroCenterImage"},
                    {d.StratSitePhotoBottomFlag, d.StratSitePhotoBottom, "IntroFooterImage"}};
    for (const auto& p : pictures) {
        // Three cases: any flag but "1" hides the picture, "1" with a name loads and shows it, and
        // "1" without a name leaves the element as it is.
        if (!On(p.flag)) {
            Show(E(p.image), false);
        } else if (IsSet(p.picture)) {
            Load(c, p.picture, p.image);
            Show(E(p.image), true);
        }
    }
}

void DesignAppClientApplier::ShowDownloadPanel(const DesignContext& c) {
    if (c.panelMultiApp) Show(c.panelMultiApp->DownloadPanelMultiApp, true);
    Show(E("DownloadPanel"), true);
    // The wait canvas is hidden last, when the download panel is already active.
    if (c.panelMultiApp) Show(c.panelMultiApp->WaitCanvas, false);
}

void DesignAppClientApplier::ThemesAndRoutes(const DesignApp& d) {
    // An unset switch counts as on. With both on, the button bar is left as it is; with one off,
    // the bar goes and the other list's title is shown instead.
    const bool themes = !Off(d.Themen);
    const bool routes = !Off(d.Routhe);
    if (!themes) {
        Show(E("ThemesRoutesButtonBar"), false);
        Show(E("RouteTitle"), true);
    } else {
        for (const char* name : {"ShowThemesButtonTextActive", "ShowThemesButtonTextInactive", "ThemeTitle"})
            Write(T(name), d.ThemenTitle);
        SetFont(T("ShowThemesButtonTextActive"), d.ThemenTitleFontFamily);
        SetFont(T("ThemeTitle"), d.ThemenTitleFontFamily);
        // The font follows the state and not the button: active texts use the themes font and
        // inactive texts the routes font, on both buttons.
        SetFont(T("ShowThemesButtonTextInactive"), d.RoutheTitleFontFamily);
        const auto titleColour = DesignColour(d.ThemenTitleColor, "ThemenTitleColor");
        // With both lists on, the routes button gets the active colours here and the themes button
        // the inactive ones further down. With themes alone the button bar is hidden, so the title
        // itself takes the colour.
        if (routes) {
            Colour(T("ShowRoutesButtonTextActive"), titleColour);
            Tint(I("ShowRoutesButton"), DesignColour(d.ThemenTitleBCKColorActiv, "ThemenTitleBCKColorActiv"));
        } else {
            Colour(T("ThemeTitle"), titleColour);
        }
    }
    if (!routes) {
        Show(E("ThemesRoutesButtonBar"), false);
        Show(E("ThemeTitle"), true);
    } else {
        for (const char* name : {"ShowRoutesButtonTextActive", "ShowRoutesButtonTextInactive", "RouteTitle"})
            Write(T(name), d.RoutheTitle);
        SetFont(T("ShowRoutesButtonTextActive"), d.ThemenTitleFontFamily);
        SetFont(T("ShowRoutesButtonTextInactive"), d.RoutheTitleFontFamily);
        SetFont(T("RouteTitle"), d.RoutheTitleFontFamily);
        if (!themes) {
            // Each colour that is set overwrites the one before: the last set one stays.
            Colour(T("RouteTitle"), DesignColour(d.NavigationLabelsColorActiv, "NavigationLabelsColorActiv"));
            Colour(T("RouteTitle"), DesignColour(d.NavigationLabelsColorNoActiv, "NavigationLabelsColorNoActiv"));
            Colour(T("RouteTitle"), DesignColour(d.HomeFormaColor, "HomeFormaColor"));
        } else {
            Colour(T("ShowThemesButtonTextInactive"), DesignColour(d.ThemenTitleColorNoActiv, "ThemenTitleColorNoActiv"));
            Tint(I("ShowThemesButton"), DesignColour(d.ThemenTitleBCKColorNoActiv, "ThemenTitleBCKColorNoActiv"));
        }
    }
    // Each branch above shows the other list's title, so with both off both titles have just been
    // switched on and must be hidden again. This check therefore has to stay last.
    if (!themes && !routes) {
        Show(E("RouteTitle"), false);
        Show(E("ThemeTitle"), false);
    }
}

void DesignAppClientApplier::StartSiteLogo(const DesignApp& d, const DesignContext& c) {
    // On without a picture name matches neither branch, and so does an unset flag; the logo then
    // stays as it is.
    if (On(d.HomeFormaPictureFLAG) && IsSet(d.HomeFormaPicture)) Load(c, d.HomeFormaPicture, "StartSiteLogo");
    else if (Off(d.HomeFormaPictureFLAG)) Show(E("StartSiteLogo"), false);
}

void DesignAppClientApplier::NavigationButtons(const DesignApp& d, const DesignContext& c) {
    for (const NavigationButtonRow& row : kNavigationButtons) {
        // Unlike the themes and routes switches, an unset value hides the button.
        if (!On(d.*row.onSwitch)) {
            Show(E(row.button), false);
            continue;
        }
        const struct {
            const std::string& icon;
            const char* image;
            const char* fallback;
        } pictures[] = {{d.*row.inactiveIcon, row.inactiveImage, row.inactiveFallback},
                        {d.*row.activeIcon, row.activeImage, row.activeFallback}};
        for (const auto& p : pictures) {
            // An unset icon goes back to the built-in sprite rather than being skipped, so the
            // button does not keep an icon from a design applied earlier to the same scene.
            if (IsSet(p.icon)) Load(c, p.icon, p.image);
            else SetBuiltIn(c, p.image, p.fallback);
        }
        Write(T(row.inactiveText), d.*row.label);
        Write(T(row.activeText), d.*row.label);
    }
}

void DesignAppClientApplier::NavigationBarLayout(const DesignContext& c) {
    Element* bar = E("NavigationPanel");
    if (!bar) return;
    // Collects the active direct children in child order, which becomes their order from left to
    // right on the bar.
    std::vector<Element*> shown;
    for (const auto& child : bar->children())
        if (child->activeSelf()) shown.push_back(child.get());
    // None shown would make size() - 1 wrap around, and more than five has no row; in both cases
    // the bar keeps its layout.
    if (shown.empty() || shown.size() > std::size(kNavigationBar)) return;
    // Three buttons pick index 2: NavBarContentThree, with the first button at 432 and -810.
    const NavigationBarRow& row = kNavigationBar[shown.size() - 1];
    SetBuiltIn(c, "NavigationPanel", row.background);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        shown[k]->rt.SetOffsetMin({row.insets[k][0], kNavigationBottomInset});
        shown[k]->rt.SetOffsetMax({row.insets[k][1], kNavigationTopInset});
    }
}

void DesignAppClientApplier::NavigationLabelColours(const DesignApp& d, const DesignContext& c) {
    if (IsSet(d.NavigationLabelsColorNoActiv)) {
        // The colour is handed on as text, unparsed, and only when set, so an unset field leaves
        // the values held by the sync controller and the modal window alone.
        c.sync.tmpNavigationLabelsColorNoActiv = d.NavigationLabelsColorNoActiv;
        if (c.modalWindow) c.modalWindow->tmpNavigationLabelsColorNoActivMW = d.NavigationLabelsColorNoActiv;
        const auto colour = DesignColour(d.NavigationLabelsColorNoActiv, "NavigationLabelsColorNoActiv");
        // The map button's inactive label keeps its colour.
        for (const char* name : {"HomeButtonTextInactive", "ScanButtonTextInactive", "PersonButtonTextInactive",
                                 "FavoritesButtonTextInactive"})
            Colour(T(name), colour);
    }
    // No IsSet test is needed here because nothing is handed on: an unset field gives no colour
    // and Colour then does nothing. The map button is included this time.
    const auto active = DesignColour(d.NavigationLabelsColorActiv, "NavigationLabelsColorActiv");
    for (const char* name : {"HomeButtonTextActive", "MapButtonTextActive", "ScanButtonTextActive",
                             "PersonButtonTextActive", "FavoritesButtonTextActive"})
        Colour(T(name), active);
}

void DesignAppClientApplier::FeatureButtons(const DesignApp& d, const DesignContext& c) {
    for (const FeatureButtonRow& row : kFeatureButtons) {
        // Loading skips unset pictures, but Write takes any value, so an empty label field blanks
        // the button's text.
        for (const PictureTarget& p : row.pictures)
            if (p.image) Load(c, d.*p.icon, p.image);
        for (const LabelTarget& l : row.labels)
            if (l.text) Write(T(l.text), d.*l.label);
    }
    const auto inactive = DesignColour(d.ContentLabelsColorNoActiv, "ContentLabelsColorNoActiv");
    for (const char* name : kContentLabelsInactive) Colour(T(name), inactive);
    const auto active = DesignColour(d.ContentLabelsColorActiv, "ContentLabelsColorActiv");
    for (const char* name : kContentLabelsActive) Colour(T(name), active);
}

void DesignAppClientApplier::MapAndScanSwitches(const DesignApp& d, const DesignContext& c) {
    const struct {
        const std::string& onSwitch;
        const char* button;
        // Three slots because the last row also brings the picture for "ManualScanPanel"; the
        // other rows leave the third one null.
        PictureTarget pictures[3];
    } switches[] = {
        {d.MapLoc, "ButtonToggleGPS",
         {{&DesignApp::AppIconMapLocDeaActiv, "ImageGPSDeActive"}, {&DesignApp::AppIconMapLocActiv, "ImageGPSActive"}}},
        {d.SatelliteLayer, "ButtonRouteSatelite",
         {{&DesignApp::AppIconSatelliteLayerDeaActiv, "ImageRouteSateliteDeActive"},
          {&DesignApp::AppIconSatelliteLayerActiv, "ImageRouteSateliteActive"}}},
        {d.MapFilter, "ButtonRouteFilter",
         {{&DesignApp::AppIconMapFilterDeaActiv, "ImageRouteFilterDeActive"},
          {&DesignApp::AppIconMapFilterActiv, "ImageRouteFilterActive"}}},
        {d.InfoScan, "ManualForScanButton",
         {{&DesignApp::AppIconInfoScanDeaActiv, "HelpInactive"},
          {&DesignApp::AppIconInfoScanActiv, "HelpActive"},
          {&DesignApp::ScanInfoPicture, "ManualScanPanel"}}},
    };
    for (const auto& s : switches) {
        if (!On(s.onSwitch)) {
            Show(E(s.button), false);
            continue;
        }
        // An unset icon keeps the picture already there; there is no built-in fallback as for the
        // navigation buttons.
        for (const PictureTarget& p : s.pictures)
            if (p.image) Load(c, d.*p.icon, p.image);
    }
}

void DesignAppClientApplier::BackToStartButton(const DesignApp& d, const DesignContext& c) {
    // Decided by the sync controller's MultiApp and not by the design. Both branches set the state
    // outright, so the button can come back after having been hidden.
    if (!c.sync.MultiApp) {
        Show(E("BackAppTopButton"), false);
        return;
    }
    Show(E("BackAppTopButton"), true);
    if (IsSet(d.AppIconBackToStartAppDeaActiv)) Load(c, d.AppIconBackToStartAppDeaActiv, "TopButtonInactive");
    else SetBuiltIn(c, "TopButtonInactive", "DefaultTopArrow");
}

void DesignAppClientApplier::PlaceDetails(const DesignApp& d, const DesignContext& c) {
    const struct {
        const std::string& onSwitch;
        const char* element;
    } lines[] = {{d.DetailPlaceRute01, "RouteNameViewport"},
                 {d.DetailPlacePerson02, "PersonNameViewport"},
                 {d.DetailPlaceAddress03, "OrtNameViewport"},
                 {d.GoToMapLocation, "GoogleMapsButton"},
                 {d.GoToContent, "ArtistButton"}};
    // These lines are hidden by "0" alone; unset ones are left as they are. Their texts are
    // written either way.
    for (const auto& line : lines)
        if (Off(line.onSwitch)) Show(E(line.element), false);
    // The colon is added here, so the label must come without one: "Route" becomes "Route:", and
    // an empty label leaves a lone colon.
    Write(T("RouteDescription"), d.DetailPlaceRute01Label + ":");
    Write(T("PersonDescription"), d.DetailPlacePerson02Label + ":");
    Write(T("OrtDescription"), d.DetailPlaceAddress03Label + ":");
    Write(T("GoogleMapsText"), d.GoToMapLocationLabel);
    Write(T("ArtistText"), d.GoToContentLabel);
    Load(c, d.AppIconGoToMapLocationDeaActiv, "GoogleMapsImage");
    Load(c, d.AppIconGoToContentDeaActiv, "ArtistImage");
}

void DesignAppClientApplier::HamburgerMenu(const DesignApp& d, const DesignContext& c) {
    // Everything but "1" hides the button and leaves the menu behind it untouched.
    if (!On(d.HamburgerMenu)) {
        Show(E("HamburgerButton"), false);
        return;
    }
    Load(c, d.AppIconHamburgerMenuDeaActiv, "ImageHamburger");
    Load(c, d.AppIconHamburgerMenuActiv, "ImageHamburgerActive");
    const auto entryColour = DesignColour(d.AppMenuColorActiv, "AppMenuColorActiv");
    for (const char* name : kMenuEntries) Tint(I(name), entryColour);
    const auto textColour = DesignColour(d.AppMenuColorActivText, "AppMenuColorActivText");
    for (const char* name : kMenuTexts) Colour(T(name), textColour);

    // h is the height used so far: it places the next entry and ends up as the panel's height.
    // With help off and just sharing and contact on, sharing sits at -3, contact at -200 and the
    // panel is 397 high; with everything on it is 200 + 5 * 197 = 1185.
    float h = kMenuHelpOffHeight;
    if (On(d.*kHelpEntry.onSwitch)) {
        Write(T(kHelpEntry.text), d.*kHelpEntry.label);
        h = kMenuFirstHeight;
    } else {
        Show(E(kHelpEntry.entry), false);
    }
    for (const MenuEntryRow& row : kStackedEntries) {
        Element* entry = E(row.entry);
        if (!On(d.*row.onSwitch)) {
            Show(entry, false);
            // An entry that is off adds no height, so the ones after it move up.
            continue;
        }
        Write(T(row.text), d.*row.label);
        // Negative because the entries are stacked downwards from the top.
        if (entry) entry->rt.anchoredPosition = {0, -h};
        h += kMenuEntryHeight;
        if (!row.panelTitle) continue;
        Write(T(row.panelTitle), d.*row.label);
        // An empty result, for instance from a missing file or a design that is not on disk, keeps
        // the text the panel already has.
        if (const std::string text = DesignText(c, row.panelTextFile); !text.empty()) Write(T(row.panelText), text);
    }
    if (Element* panel = E("HamburgerButtonPanel")) panel->rt.sizeDelta = {kMenuPanelWidthDelta, h};
}

} // namespace zeko

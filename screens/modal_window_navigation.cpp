// The start and home panels, the navigation bar pictures and the back navigation.
#include <cmath>

#include "engine/log.h"
#include "engine/services.h"
#include "engine/ui_controls.h"
#include "engine/ui_misc.h"
#include "multiroom/panel_multi_app.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "screens/sound_rows_control.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"

namespace zeko {

using namespace screens;

namespace {

// Resets the app to its start screen, shows the home panel and turns a back label into the
// matching screen. OpenStartPanel restores layout, sprites, colours and titles, empties the lists
// and hands over to OpenHomePanel, which runs the shared close steps before showing its own panel.
// ReturnToPreviousList compares its label and calls the opening method for that place. The picture
// pairs and sound_plays are shared with the other screens, whose open and close steps change them
// too.
constexpr float kHeaderAllowance = 163.1f;
constexpr float kPagerRestY = -89.70056f;

// Switches the component's enabled flag, not the element's active state. A null canvas is skipped,
// so a GetComponent result can be passed straight in.
void SetCanvasDrawn(Canvas* canvas, bool drawn) {
    if (canvas) canvas->enabled = drawn;
}

}  // namespace

void ModalWindow::ShowNavigationImages(bool home, bool scan, bool person, bool favourites, bool map) {
    ShowPair(HomeButtonImageActive, HomeButtonImageInactive, home);
    ShowPair(ScanButtonImageActive, ScanButtonImageInactive, scan);
    ShowPair(PersonImageActive, PersonImageInactive, person);
    ShowPair(FavoritesButtonImageActive, FavoritesButtonImageInactive, favourites);
    ShowPair(MapButtonImageActive, MapButtonImageInactive, map);
}

// The map button's own picture pair is left to the caller; ReadyForOpening and
// OpenPersonTargetPanel set it themselves.
void ModalWindow::HideMapControls() {
    for (Element* e : {ButtonToggleGPS, ButtonRouteSatelite, ButtonRouteFilter, RouteFilterScroll, MapMarkerPopUp}) Show(e, false);
}

// Closing the viewer gets here more than once, from CloseContent and again from ReadyForTargeting;
// the flag turns the repeats into no-ops.
void ModalWindow::StopPlayingSound() {
    if (!sound_plays) return;
    // The playback stops the sound itself; without one only the flag and the picture change.
    if (objSound) objSound->StopAllSounds();
    if (currentSound.playStopImage) currentSound.playStopImage->sprite = currentSound.playPicture;
    sound_plays = false;
}

void ModalWindow::OpenStartPanel() {
    // OpenPersonTargetPanel sets these three canvases the other way round when it leaves the start
    // screen.
    if (objPMA && objPMA->CanvasMultiApp) SetCanvasDrawn(objPMA->CanvasMultiApp->GetComponent<Canvas>(), true);
    SetCanvasDrawn(MainCanvasHUD, false);
    SetCanvasDrawn(MarkerCanvas, false);

    for (Button* b : {HomeButton, MapButton, ScanButton, PersonButton, FavoritesButton}) Show(b, true);

    for (Text* title : {RouteTitle, ThemeTitle}) {
        if (title) title->color = kDefaultRed;
        Show(title, false);
    }
    Show(ThemesRoutesButtonBar, true);
    Show(ScrollSnapHomeListHolder, true);

    // The lower edge is reset first because the content height read below depends on it.
    if (HomePanelContent) HomePanelContent->rt.SetOffsetMin({0, 0});
    const float holder = Height(ScrollSnapHomeListHolder);
    // The categories take what the pager holder leaves, and the list inside them gives up the
    // header allowance. With a content height of 1600 and a holder of 500, the panel is 1100 high
    // at y -503, and the list is 936.9 high at y -631.55, which is half its height plus the
    // allowance.
    SetHeight(CategoriesPanel, Height(HomePanelContent) - holder);
    if (CategoriesPanel) CategoriesPanel->SetLocalPosition({0, -3 - holder, 0});
    SetHeight(CategoryListContent, Height(CategoriesPanel) - kHeaderAllowance);
    if (CategoryListContent) CategoryListContent->rt.anchoredPosition = {0, -0.5f * Height(CategoryListContent) - kHeaderAllowance};

    if (SpriteLibrary* sprites = scene().services().sprites) {
        const auto reset = [sprites](Image* image, const char* name) {
            if (!image) return;
            // The sprite is copied before its pivot moves, so the library's own sprite keeps the
            // pivot it had.
            auto sprite = std::make_shared<Sprite>(*sprites->Get(name));
            sprite->pivot = {0, 0};
            image->sprite = std::move(sprite);
        };
        reset(ImageGPSActive, "GPSActiveImage");
        reset(ImageRouteSateliteActive, "RouteSatelliteActiveImage");
        reset(ImageRouteFilterActive, "RouteFilterActiveImage");
        reset(StartSiteLogo, "StartSiteLogo");
        reset(HelpActive, "HelpActiveImage");
        reset(ManualScanPanel, "ManualForScanPanelImage");
        reset(ImageHamburger, "DefaultHamburgerDeActive");
        reset(ImageHamburgerActive, "DefaultHamburgerActive");
    }

    for (Element* e : {NavigationPanel, TopPanelField, SafeImageAndroid1, SafeImageAndroid2, SafeImageIOSOne, SafeImageIOSTwo, DownloadPanel})
        Tint(ImageOf(e), Color::White());
    Tint(ImageOf(TopPanel), Color{201 / 255.0f, 201 / 255.0f, 201 / 255.0f, 1});

    const auto title = [](Text* text, const char* value) {
        if (!text) return;
        text->text = value;
        text->color = kDefaultRed;
    };
    title(PersonTargetTitle, "Extras");
    title(FavouriteTitle, "Favoriten");
    title(TitleNewestPosts, "Aktuelles");

    Tint(ImageOf(ShowThemesButton), Color::White());
    Tint(ImageOf(ShowRoutesButton), Color::White());
    for (Text* t : {ShowThemesButtonTextActive, ShowRoutesButtonTextActive})
        if (t) t->color = kDefaultRed;
    for (Text* t : {ShowThemesButtonTextInactive, ShowRoutesButtonTextInactive})
        if (t) t->color = kInactiveGrey;
    // The themes tab starts as the active one, in step with the category list shown and the route
    // list hidden further down.
    Show(ShowThemesButtonTextActive, true);
    Show(ShowThemesButtonTextInactive, false);
    Show(ShowRoutesButtonTextActive, false);
    Show(ShowRoutesButtonTextInactive, true);

    Show(StartSiteLogo, true);

    for (Element* container : {CategoryListContent, RouteListContent, FavouritesContentField, CategoryTargetContent})
        DestroyChildren(container);

    if (objHPS) {
        objHPS->ResetPages();
        const Screen& screen = scene().screen();
        // The halving is done in float and then floored: a 1081 by 1920 screen gives (540, 1920,
        // 0).
        objHPS->panelLocation = {std::floor(float(screen.width) / 2), float(screen.height), 0};
    }
    if (containerHPS) containerHPS->SetLocalPosition({0, kPagerRestY, 0});

    for (Element* e : {RouteNameViewport, PersonNameViewport, OrtNameViewport, RouteDescription, PersonDescription, OrtDescription,
                       GoogleMapsButton, ArtistButton})
        Show(e, true);

    Show(CategoryListContent, true);
    Show(RouteListContent, false);

    OpenHomePanel();
    // Has to follow OpenHomePanel, whose close steps show the navigation bar again.
    Show(NavigationPanel, false);
}

void ModalWindow::OpenHomePanel() {
    Show(WaitForMapReadyPanel, false);
    CloseContentNoActivCamera();
    // The close steps end with the scan view armed and perhaps its manual button on show. This
    // second pass disarms it and hides the button; the scan picture is turned back separately
    // below.
    ReadyForOpening();
    ShowPair(HomeButtonImageActive, HomeButtonImageInactive, true);
    Show(HomePanel, true);
    if (objVPC) objVPC->SetVideoPlays(false);
    ShowPair(ScanButtonImageActive, ScanButtonImageInactive, false);
    if (HomePanelContent) HomePanelContent->rt.anchoredPosition = {0, 0};
}

// An unknown or empty label opens nothing and just resets PlayPersonFromMAPstate. The label is not
// read again once a branch is entered, so it may refer to strFlagBackButton, which
// OpenPersonTargetPanel overwrites.
void ModalWindow::ReturnToPreviousList(const std::string& label) {
    PlayPersonFromMAPstate = 0;
    Log("PlayPersonFromMAPstate is: " + std::to_string(PlayPersonFromMAPstate));
    if (label == "MultiApp") {
        Log("MultiApp_Back");
        OpenStartPanel();
    } else if (label == "PersonalList") {
        Log("PersonalList_Back");
        OpenPersonTargetPanel(strOpenPersonTargetPanelFilter);
        Show(NavigationPanel, true);
    } else if (label == "SliderHome") {
        Log("SliderHome_Back");
        OpenHomePanel();
        Show(NavigationPanel, true);
    } else if (label == "Scan") {
        Log("Scan_Back");
        // No ReadyForOpening follows here, so the scan view stays armed and takes target reports
        // again.
        CloseContentActivCamera();
    } else if (label == "RouteList") {
        Log("RouteList_Back");
        OpenRoutePanel(RouteImageObjBackButton, RouteTargetThumbnailTextObjBackButton, strRouteIDTextObjBackButton,
                       strPathDATBackButton);
        Show(NavigationPanel, true);
        Show(ContentButtonsPanel, false);
    } else if (label == "FavoriteList") {
        Log("FavoriteList_Back");
        OpenMyFavouritesPanel();
        Show(NavigationPanel, true);
    }
}

} // namespace zeko

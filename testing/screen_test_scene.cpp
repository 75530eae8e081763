// A small single-room screen with every element the main screen controller binds, laid out at the
// reference width like the app's scene: the home panel with its pager and tile lists, the person
// and favourites lists, the route panel, the text panels, the scan help, the viewer bar, the
// navigation bar, the menu and the top bar.
#include "testing/screen_test_scene.h"

#include <vector>

namespace zeko::screentest {

namespace {

// Builds the ten children of HomePageHolder as YAML text. The 26 leading spaces make each page a
// list item under that element's "children:" key; a different indent would attach the pages
// elsewhere or break the document. Names carry the number from 1 to 10, so page 3 holds
// ImageButtonTopForm3 and TopFormDesc3. Pictures and texts start empty.
std::string PagerPages() {
    std::string pages;
    for (int n = 1; n <= 10; ++n) {
        const std::string s = std::to_string(n);
        // Pages stand 1050 apart and are 960 wide, which leaves a gap of 90. The x values run from
        // -200.4 for page 1 over 849.6 for page 2 to 9249.6 for page 10; to_string writes them
        // with six decimals, as in "849.600000".
        pages += "                          - name: IMGDESC" + s + "\n"
                 "                            anchor: top\n"
                 "                            anchoredPosition: [" + std::to_string(-200.4 + 1050.0 * (n - 1)) + ", -80.3]\n"
                 "                            sizeDelta: [960, 720]\n"
                 "                            children:\n"
                 "                              - name: ImageButtonTopForm" + s + "\n"
                 "                                stretch: true\n"
                 "                                image: {}\n"
                 "                                aspectRatioFitter: {aspectMode: fit-in-parent}\n"
                 "                                button: {}\n"
                 "                              - name: TopFormDesc" + s + "\n"
                 "                                anchor: bottom-stretch\n"
                 "                                sizeDelta: [0, 150]\n"
                 "                                text: {text: \"\"}\n";
    }
    return pages;
}

// Builds one dot for each pager page, so the count of ten has to stay equal to that in PagerPages.
// Steps of 46 from -207 end at -207 + 46 * 9 = 207, which centres the row on its parent. Dot1
// alone starts with the DotActive sprite, matching the first page.
std::string Dots() {
    std::string dots;
    for (int n = 1; n <= 10; ++n)
        dots += "                          - name: Dot" + std::to_string(n) + "\n"
                "                            anchoredPosition: [" + std::to_string(-207 + 46 * (n - 1)) + ", -10.7]\n"
                "                            sizeDelta: [22, 22]\n"
                "                            image: {sprite: " + (n == 1 ? "DotActive" : "DotInactive") + ", raycastTarget: false}\n";
    return dots;
}

// A button with an active and an inactive picture, e.g. HomeButton with HomeButtonImageActive.
std::string NavButton(const std::string& name, const std::string& active, const std::string& inactive, int x, bool on) {
    // Exactly one of the two pictures gets "active: false": with on set it is the inactive one,
    // otherwise the active one. The flag line sits between the name and the image line at the same
    // depth, so it belongs to that picture and not to the button. Both pictures ignore raycasts,
    // which leaves the button's own image to take the click.
    return "          - name: " + name + "\n"
           "            anchor: bottom-left\n"
           "            anchoredPosition: [" + std::to_string(x) + ", 88]\n"
           "            sizeDelta: [180, 110]\n"
           "            image: {}\n"
           "            button: {}\n"
           "            children:\n"
           "              - name: " + active + "\n" + (on ? "" : "                active: false\n") +
           "                image: {raycastTarget: false}\n"
           "              - name: " + inactive + "\n" + (on ? "                active: false\n" : "") +
           "                image: {raycastTarget: false}\n";
}

// Writes one list item per name, with extra as a single further line two spaces deeper, so that it
// becomes a key of the same element. An empty extra leaves the bare name, and an empty list gives
// an empty string. Only one line of extra is indented, so a component that needs several lines has
// to use the inline brace form.
std::string Named(const std::vector<std::string>& names, const std::string& extra, const std::string& indent) {
    std::string out;
    for (const std::string& n : names) out += indent + "- name: " + n + "\n" + (extra.empty() ? "" : indent + "  " + extra + "\n");
    return out;
}

}  // namespace

// Joins raw text blocks and generated parts, in document order, into one YAML text with the two
// top-level keys "elements" and "templates". Nesting comes only from the spaces inside the
// strings: each block has to end with a newline, and the next has to begin with the full indent of
// its first item, right behind the opening parenthesis. Reformatting the literals along with the
// C++ code would therefore change the tree.
std::string TestSceneYaml() {
    // Elements without "active: false" are visible at the start, so of the large panels the home
    // panel shows while the person, favourites and category panels wait hidden. Those four leave
    // 190 free at the top, the height of TopPanelField. Scroll rects refer to their content and
    // scrollbar by element name, and scrollbars to their handle, so renaming one of these elements
    // means changing the reference too. PosRef has no size and shares the anchored position of
    // HomePageHolder.
    std::string y = R"(elements:
  - name: Systems
    sizeDelta: [0, 0]
  - name: CanvasMultiApp
    stretch: true
    canvas: {}
  - name: CanvasDownloadPanel
    stretch: true
    children:
      - name: DownloadPanelMultiApp
        stretch: true
        active: false
        children:
          - name: DownloadPanel
            stretch: true
            image: {}
  - name: MainCanvasHUD
    stretch: true
    canvas: {}
    children:
      - name: ARCamera
        stretch: true
        image: {raycastTarget: false}
        audioListener: {}
      - name: AllVideoPanel
        active: false
        stretch: true
        children:
          - name: BackVideoPanel
            stretch: true
      - name: HomePanel
        stretch: true
        offsetMax: [0, -190]
        children:
          - name: HomePanelScroll
            stretch: true
            image: {}
            scrollRect: {content: HomePanelContent, verticalScrollbar: HomePanelScrollbar, horizontal: false}
            children:
              - name: HomePanelContent
                stretch: true
                pivot: [0.5, 1]
                children:
                  - name: ScrollSnapHomeListHolder
                    anchor: top-stretch
                    sizeDelta: [0, 990]
                    children:
                      - name: TitleNewestPosts
                        anchor: top-stretch
                        sizeDelta: [0, 100]
                        text: {text: "Aktuelles"}
                      - name: PosRef
                        anchor: top
                        anchoredPosition: [0, -89.70056]
                        sizeDelta: [0, 0]
                      - name: HomePageHolder
                        anchor: top
                        anchoredPosition: [0, -89.70056]
                        sizeDelta: [1440, 800]
                        children:
)";
    // Has to follow directly on the "children:" line of HomePageHolder, which ends the block
    // above; anything put in between would take the pages as its own.
    y += PagerPages();
    // The indent drops back to 22 spaces, which closes HomePageHolder and makes the dot row its
    // sibling. The dots are thus not inside the element that holds the pages.
    y += R"(                      - name: CarouselPointsRunTime
                        anchor: top
                        pivot: [0.5, 0.5]
                        anchoredPosition: [0, -940]
                        sizeDelta: [600, 40]
                        children:
)";
    y += Dots();
    // Back at 18 spaces, this panel is a sibling of ScrollSnapHomeListHolder within the scrolled
    // content; its y of -993 lies just past that holder's height of 990. The two lists have the
    // same rectangle and take turns: themes start visible and routes hidden, and the active and
    // inactive button texts agree with that. A change to one list's start state needs the same
    // change in the button texts. The negative width in sizeDelta makes each list 120 narrower
    // than its parent.
    y += R"(                  - name: CategoriesPanel
                    anchor: top-stretch
                    anchoredPosition: [0, -993]
                    sizeDelta: [0, 1113.1]
                    children:
                      - name: ThemesRoutesButtonBar
                        anchor: top
                        sizeDelta: [1230, 110]
                        children:
                          - name: ShowThemesButton
                            anchor: left
                            sizeDelta: [600, 110]
                            image: {}
                            button: {}
                            children:
                              - name: ShowThemesButtonTextActive
                                text: {text: "Themen"}
                              - name: ShowThemesButtonTextInactive
                                active: false
                                text: {text: "Themen"}
                          - name: ShowRoutesButton
                            anchor: right
                            sizeDelta: [600, 110]
                            image: {}
                            button: {}
                            children:
                              - name: ShowRoutesButtonTextActive
                                active: false
                                text: {text: "Rundgänge"}
                              - name: ShowRoutesButtonTextInactive
                                text: {text: "Rundgänge"}
                      - name: ThemeTitle
                        active: false
                        text: {text: "Themen"}
                      - name: RouteTitle
                        active: false
                        text: {text: "Rundgänge"}
                      - name: CategoryListContent
                        anchorMin: [0, 1]
                        anchorMax: [1, 1]
                        anchoredPosition: [0, -638.1]
                        sizeDelta: [-120, 950]
                      - name: RouteListContent
                        active: false
                        anchorMin: [0, 1]
                        anchorMax: [1, 1]
                        anchoredPosition: [0, -638.1]
                        sizeDelta: [-120, 950]
          - name: HomePanelScrollbar
            anchorMin: [1, 0]
            anchorMax: [1, 1]
            pivot: [1, 0.5]
            offsetMin: [-22, 300]
            offsetMax: [-8, -24]
            scrollbar: {handleRect: HomePanelScrollbarHandle}
            children:
              - name: HomePanelScrollbarHandle
                stretch: true
                image: {}
      - name: PersonTargetPanel
        active: false
        stretch: true
        offsetMax: [0, -190]
        children:
          - name: PersonTargetTitle
            anchor: top-stretch
            sizeDelta: [0, 100]
            text: {text: "Extras"}
          - name: PersonTargetScroll
            stretch: true
            offsetMax: [0, -300]
            image: {}
            scrollRect: {content: PersonTargetContent, verticalScrollbar: PersonTargetScrollbar, horizontal: false}
            children:
              - name: PersonTargetContent
                anchor: top-stretch
                sizeDelta: [0, 0]
          - name: PersonTargetScrollbar
            anchorMin: [1, 0]
            anchorMax: [1, 1]
            offsetMin: [-22, 0]
            offsetMax: [-8, -300]
            scrollbar: {handleRect: PersonTargetScrollbarHandle}
            children:
              - name: PersonTargetScrollbarHandle
                stretch: true
                image: {}
      - name: MyFavouritesPanel
        active: false
        stretch: true
        offsetMax: [0, -190]
        children:
          - name: FavouriteTitle
            anchor: top-stretch
            sizeDelta: [0, 100]
            text: {text: "Favoriten"}
          - name: MyFavouritesScroll
            stretch: true
            offsetMin: [0, 280]
            offsetMax: [0, -200]
            image: {}
            scrollRect: {content: FavouritesContentField, verticalScrollbar: FavouriteScrollbar, horizontal: false, inertia: false}
            children:
              - name: FavouritesContentField
                anchor: top-stretch
                sizeDelta: [0, 0]
          - name: FavouriteScrollbar
            anchorMin: [1, 0]
            anchorMax: [1, 1]
            offsetMin: [-22, 280]
            offsetMax: [-8, -200]
            scrollbar: {handleRect: FavouriteScrollbarHandle}
            children:
              - name: FavouriteScrollbarHandle
                stretch: true
                image: {}
      - name: Blur
        active: false
        stretch: true
        image: {color: "#00000080"}
      - name: CategoryTargetPanel
        active: false
        stretch: true
        offsetMax: [0, -190]
        image: {}
        children:
          - name: CategoryTargetTitle
            anchor: top-stretch
            sizeDelta: [0, 100]
            text: {text: ""}
          - name: CloseCategoryTargetPanelButton
            anchor: top-right
            sizeDelta: [120, 120]
            image: {}
            button: {}
          - name: ARFCategoryTopImagePanel
            anchor: top
            sizeDelta: [800, 600]
            aspectRatioFitter: {}
            children:
              - name: CategoryTopImagePanel
                stretch: true
                image: {}
          - name: CategoryTopTitlePanel
            text: {text: ""}
          - name: CategoryShortDescription
            anchor: top-stretch
            sizeDelta: [0, 95.85596]
            scrollRect: {content: CategoryTextDescription, horizontal: false}
            children:
              - name: CategoryTextDescription
                anchor: top-stretch
                text: {text: ""}
          - name: ScrollbarGreyCategory
            scrollbar: {handleRect: ScrollbarGreyCategoryHandle}
            children:
              - name: ScrollbarGreyCategoryHandle
                image: {}
          - name: DDownButtonCategoryDescButton
            image: {}
            button: {}
            children:
              - name: ImgCategoryDscPanel
                image: {}
          - name: PanelCategoryTargetScroll
            stretch: true
            offsetMax: [0, -310]
            children:
              - name: CategoryTargetContent
                anchor: top-stretch
                sizeDelta: [0, 0]
          - name: CategoryTargetScrollbar
            anchorMin: [1, 0]
            anchorMax: [1, 1]
            offsetMax: [-10, -310]
            children:
              - name: CategoryTargetScrollbarHandle
                stretch: true
                image: {}
      - name: ImprintPanel
        active: false
        stretch: true
        image: {}
        children:
          - name: CloseImprintButton
            anchor: top-right
            anchoredPosition: [0, -300]
            sizeDelta: [120, 120]
            image: {}
            button: {}
      - name: DataProtectionPanel
        active: false
        stretch: true
        image: {}
        children:
          - name: CloseDataProtectionButton
            anchor: top-right
            anchoredPosition: [0, -300]
            sizeDelta: [120, 120]
            image: {}
            button: {}
      - name: WaitForMapReadyPanel
        active: false
      - name: ButtonToggleGPS
        active: false
        children:
          - name: ImageGPSActive
            image: {}
      - name: ButtonRouteSatelite
        active: false
        children:
          - name: ImageRouteSateliteActive
            image: {}
      - name: ButtonRouteFilter
        active: false
        children:
          - name: ImageRouteFilterActive
            image: {}
      - name: MapDetails
        active: false
        children:
)";
    // These ten children of MapDetails get a name and nothing else, since extra is empty: they can
    // be found and switched on or off, but carry no image, text or button. The indent of ten
    // spaces puts them under the "children:" key that ends the block above.
    y += Named({"RouteFilterScroll", "MapMarkerPopUp", "RouteNameViewport", "PersonNameViewport", "OrtNameViewport",
                "RouteDescription", "PersonDescription", "OrtDescription", "GoogleMapsButton", "ArtistButton"},
               "", "          ");
    // ContentButtonsPanel has the same anchor and the same height of 280 as NavigationPanel
    // further down, so both cover one strip at the bottom; it starts hidden while the navigation
    // bar is visible. For the scan help, the inactive picture is the one shown first.
    // ManualForScanActiveImg has no image of its own and only wraps HelpActive.
    y += R"(      - name: ManualForScanPanel
        active: false
        children:
          - name: ManualScanPanel
            image: {}
      - name: ManualForScanButton
        active: false
        anchor: top-left
        anchoredPosition: [40, -400]
        sizeDelta: [120, 120]
        image: {}
        button: {}
        children:
          - name: ManualForScanInactiveImg
            image: {raycastTarget: false}
          - name: ManualForScanActiveImg
            active: false
            children:
              - name: HelpActive
                image: {raycastTarget: false}
      - name: ContentButtonsPanel
        active: false
        anchor: bottom-stretch
        sizeDelta: [0, 280]
        image: {}
        children:
          - name: BackButton
            active: false
            anchor: left
            sizeDelta: [150, 150]
            image: {}
            button: {}
)";
    // Yields names such as Videobutton, VideobuttonInactive and VideobuttonActive, with a small
    // "b" in each. All four buttons start hidden with the inactive picture switched on, so showing
    // a button presents it as not selected.
    for (const char* feature : {"Video", "Audio", "Text", "Gallery"}) {
        const std::string f = feature;
        y += "          - name: " + f + "button\n"
             "            active: false\n"
             "            image: {}\n"
             "            button: {}\n"
             "            children:\n"
             "              - name: " + f + "buttonInactive\n"
             "                image: {raycastTarget: false}\n"
             "              - name: " + f + "buttonActive\n"
             "                active: false\n"
             "                image: {raycastTarget: false}\n";
    }
    // KebabButtonPanel is a sibling of KebabButton and not its child, so each can be shown without
    // the other. The block ends on the panel's "children:" key, which the entries added next rely
    // on.
    y += R"(          - name: KebabButton
            anchor: right
            sizeDelta: [150, 150]
            image: {}
            button: {}
            children:
              - name: KebabIconInactive
                image: {raycastTarget: false}
              - name: KebabIconActive
                active: false
                image: {raycastTarget: false}
          - name: KebabButtonPanel
            active: false
            children:
)";
    y += Named({"WebButton", "ShopButton", "RouteButton", "KebabFavouriteButton", "KebabFavoriteButtonActiv"},
               "button: {}", "              ");
    y += R"(      - name: NavigationPanel
        anchor: bottom-stretch
        sizeDelta: [0, 280]
        image: {}
        children:
)";
    // The x positions advance by 270 from 60 to 1140, and with a width of 180 the buttons stay 90
    // apart. Only HomeButton is switched on, in step with HomePanel being the visible panel;
    // starting on another panel means moving the flag as well.
    y += NavButton("HomeButton", "HomeButtonImageActive", "HomeButtonImageInactive", 60, true);
    y += NavButton("MapButton", "MapButtonImageActive", "MapButtonImageInactive", 330, false);
    y += NavButton("ScanButton", "ScanButtonImageActive", "ScanButtonImageInactive", 600, false);
    y += NavButton("PersonButton", "PersonImageActive", "PersonImageInactive", 870, false);
    y += NavButton("FavoritesButton", "FavoritesButtonImageActive", "FavoritesButtonImageInactive", 1140, false);
    // The animator moves the menu by 900, its own width, between x 900 when closed and x 0 when
    // open, in 0.25 s. The parameter starts as false although the position written above is the
    // open one, so the two differ until the animator applies its state.
    y += R"(      - name: HamburgerButtonPanel
        active: false
        anchor: top-right
        anchoredPosition: [0, -190]
        sizeDelta: [900, 900]
        image: {}
        animator:
          parameters: {open: false}
          transitions:
            - parameter: open
              duration: 0.25
              whenFalse: {anchoredPosition: [900, -190]}
              whenTrue: {anchoredPosition: [0, -190]}
        children:
)";
    // Counts the entries for their y position, as the loop has no index. The six rows run from 300
    // down to 300 - 120 * 5 = -300, centred on the panel, and the order of the names is the order
    // from top to bottom. A seventh entry would shift the list off centre.
    int entry = 0;
    for (const char* name : {"AboutThisAppButton", "ShareAppButton", "AppRateButton", "KontaktButton", "ImprintButton", "DataProtectionButton"})
        y += "          - name: " + std::string(name) + "\n"
             "            anchoredPosition: [0, " + std::to_string(300 - 120 * entry++) + "]\n"
             "            sizeDelta: [800, 110]\n"
             "            image: {}\n"
             "            button: {}\n";
    y += R"(      - name: TopPanel
        anchor: top-stretch
        sizeDelta: [0, 204]
        image: {}
        children:
          - name: TopPanelField
            anchor: top-stretch
            sizeDelta: [0, 190]
            image: {}
          - name: StartSiteLogo
            anchor: top
            sizeDelta: [640, 136]
            image: {raycastTarget: false}
          - name: BackAppTopButton
            active: false
            anchor: top-left
            sizeDelta: [190, 190]
            image: {}
            button: {}
          - name: HamburgerButton
            anchor: top-right
            sizeDelta: [190, 190]
            image: {}
            button: {}
            children:
              - name: ImageHamburger
                image: {raycastTarget: false}
              - name: ImageHamburgerActive
                active: false
                image: {raycastTarget: false}
)";
    // Six spaces of indent make these direct children of MainCanvasHUD, beside TopPanel and not
    // inside it. They ignore raycasts, so they do not take clicks from what they cover.
    y += Named({"SafeImageAndroid1", "SafeImageAndroid2", "SafeImageIOSOne", "SafeImageIOSTwo"}, "image: {raycastTarget: false}", "      ");
    // MarkerCanvas is the last entry of "elements"; "templates:" in the first column then ends
    // that list. The category and route tiles share one geometry and differ only in their names,
    // so a layout change belongs in both. Each tile is covered by a button whose white image has
    // alpha 00: it stays invisible but still takes the click for the whole tile, while the picture
    // beneath ignores raycasts. The title starts at 522 and is 190 high, so it ends at 712 of the
    // tile's 800.
    y += R"(  - name: MarkerCanvas
    stretch: true
    canvas: {}
templates:
  - name: CategoryTargetThumbnail
    anchor: top-left
    anchoredPosition: [0, -34.5]
    sizeDelta: [630, 800]
    image: {}
    children:
      - name: ARFCategoryTargetThumbnail
        anchor: top
        sizeDelta: [582, 470]
        aspectRatioFitter: {aspectMode: fit-in-parent}
        children:
          - name: CategoryImage
            stretch: true
            image: {raycastTarget: false}
      - name: CategoryTargetThumbnailTitle
        anchor: top-stretch
        anchoredPosition: [0, -522]
        sizeDelta: [-72, 190]
        text: {text: ""}
      - name: CategoryTargetThumbnailButton
        stretch: true
        image: {color: "#FFFFFF00"}
        button: {}
  - name: RouteTargetThumbnail
    anchor: top-left
    anchoredPosition: [0, -34.5]
    sizeDelta: [630, 800]
    image: {}
    children:
      - name: ARFRouteTargetThumbnail
        anchor: top
        sizeDelta: [582, 470]
        aspectRatioFitter: {aspectMode: fit-in-parent}
        children:
          - name: RouteImage
            stretch: true
            image: {raycastTarget: false}
      - name: RouteTargetThumbnailTitle
        anchor: top-stretch
        anchoredPosition: [0, -522]
        sizeDelta: [-72, 190]
        text: {text: ""}
      - name: RouteTargetThumbnailButton
        stretch: true
        image: {color: "#FFFFFF00"}
        button: {}
  - name: FavoriteThumbnailPanelPrefab
    anchor: top-left
    sizeDelta: [1433.5, 527]
    children:
      - name: ARFFavouriteThumbnailPanel
        anchor: top
        sizeDelta: [1360, 480]
        image: {}
        aspectRatioFitter: {}
        children:
          - name: FavouriteThumbnailButtonImage
            stretch: true
            image: {color: "#FFFFFF00"}
            button: {}
          - name: ARFFavouriteImage
            anchor: left
            sizeDelta: [480, 416]
            aspectRatioFitter: {aspectMode: fit-in-parent}
            children:
              - name: currentFavouriteImage
                stretch: true
                image: {raycastTarget: false}
          - name: FavouriteThumbnailTitle
            text: {text: ""}
          - name: FavouriteThumbnailDescriptionText
            text: {text: ""}
          - name: FavouriteThumbnailTimestamp
            text: {text: ""}
          - name: FavouriteDeleteButtonImage
            anchor: top-right
            sizeDelta: [128, 128]
            image: {}
            button: {}
            children:
              - name: TrashcanImage
                image: {}
)";
    return y;
}

} // namespace zeko::screentest

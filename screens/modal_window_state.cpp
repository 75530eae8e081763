// Defaults, element binding, the scene-start wiring and the dumped state.
#include <string_view>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/services.h"
#include "engine/state.h"
#include "screens/modal_window.h"
#include "screens/picture_loads.h"

namespace zeko {

namespace {

// The button may be null, because Bind leaves viewer controls unset when the scene does not have
// them. The null test lets Start list every button without a check at each call. The action joins
// the button's listeners and does not replace them, so wiring the same button twice would run its
// action twice per click.
void OnClick(Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

// Disabling the ScrollRect stops the scrolling only; the element and its text stay in view. The
// scrollbar is a separate element and has to be hidden by itself. Each pointer is tested on its
// own, so a scene that has just one of the two still gets that half collapsed.
void Collapse(ScrollRect* area, Element* scrollbar) {
    if (area) area->enabled = false;
    if (scrollbar) scrollbar->SetActive(false);
}

}  // namespace

ModalWindow::ModalWindow() = default;

// Resolves the element pointers that the other methods work with, so it has to run before Start.
// Two binders search the same root: a name missed through b counts in the returned result, while a
// name missed through v is only logged. A field looked up through v can therefore be null after a
// successful Bind, and code that uses one has to test it. Moving a lookup from v to b turns an
// optional element into a required one.
Result<void> ModalWindow::Bind(Element& root) {
    Binder b(root);
    // The string is the element's name in the scene and, apart from the two scrollbar handles of
    // the list slots, also the field's name. Renaming an element in the scene breaks the lookup
    // until the string here follows.
    MainCanvasHUD = b.Canvas("MainCanvasHUD");
    MarkerCanvas = b.Canvas("MarkerCanvas");
    HomePanel = b.Element("HomePanel");
    HomePanelContent = b.Element("HomePanelContent");
    CategoriesPanel = b.Element("CategoriesPanel");
    CategoryListContent = b.Element("CategoryListContent");
    RouteListContent = b.Element("RouteListContent");
    PersonTargetPanel = b.Element("PersonTargetPanel");
    PersonTargetContent = b.Element("PersonTargetContent");
    MyFavouritesPanel = b.Element("MyFavouritesPanel");
    FavouritesContentField = b.Element("FavouritesContentField");
    CategoryTargetPanel = b.Element("CategoryTargetPanel");
    CategoryTargetContent = b.Element("CategoryTargetContent");
    ImprintPanel = b.Element("ImprintPanel");
    DataProtectionPanel = b.Element("DataProtectionPanel");
    WaitForMapReadyPanel = b.Element("WaitForMapReadyPanel");
    DownloadPanel = b.Element("DownloadPanel");
    Blur = b.Element("Blur");

    NavigationPanel = b.Element("NavigationPanel");
    HomeButton = b.Button("HomeButton");
    MapButton = b.Button("MapButton");
    ScanButton = b.Button("ScanButton");
    PersonButton = b.Button("PersonButton");
    FavoritesButton = b.Button("FavoritesButton");
    // The navigation icons come as an active and an inactive element for each entry.
    // OnTargetFoundModalWindow hands such a pair to ShowPair with the active one first, so a swap
    // between these two lookups would invert the marking.
    HomeButtonImageActive = b.Element("HomeButtonImageActive");
    HomeButtonImageInactive = b.Element("HomeButtonImageInactive");
    MapButtonImageActive = b.Element("MapButtonImageActive");
    MapButtonImageInactive = b.Element("MapButtonImageInactive");
    ScanButtonImageActive = b.Element("ScanButtonImageActive");
    ScanButtonImageInactive = b.Element("ScanButtonImageInactive");
    PersonImageActive = b.Element("PersonImageActive");
    PersonImageInactive = b.Element("PersonImageInactive");
    FavoritesButtonImageActive = b.Element("FavoritesButtonImageActive");
    FavoritesButtonImageInactive = b.Element("FavoritesButtonImageInactive");

    TopPanel = b.Element("TopPanel");
    TopPanelField = b.Element("TopPanelField");
    SafeImageAndroid1 = b.Element("SafeImageAndroid1");
    SafeImageAndroid2 = b.Element("SafeImageAndroid2");
    SafeImageIOSOne = b.Element("SafeImageIOSOne");
    SafeImageIOSTwo = b.Element("SafeImageIOSTwo");
    // The type asked for matters as well as the name: this field needs the Image on the element,
    // while the neighbours bound through b.Element need just the element. Changing a field's type
    // in the class means changing the binder call with it.
    StartSiteLogo = b.Image("StartSiteLogo");
    TitleNewestPosts = b.Text("TitleNewestPosts");
    PersonTargetTitle = b.Text("PersonTargetTitle");
    FavouriteTitle = b.Text("FavouriteTitle");
    ScrollSnapHomeListHolder = b.Element("ScrollSnapHomeListHolder");
    ThemesRoutesButtonBar = b.Element("ThemesRoutesButtonBar");
    RouteTitle = b.Text("RouteTitle");
    ThemeTitle = b.Text("ThemeTitle");
    ShowThemesButton = b.Button("ShowThemesButton");
    ShowRoutesButton = b.Button("ShowRoutesButton");
    ShowThemesButtonTextActive = b.Text("ShowThemesButtonTextActive");
    ShowThemesButtonTextInactive = b.Text("ShowThemesButtonTextInactive");
    ShowRoutesButtonTextActive = b.Text("ShowRoutesButtonTextActive");
    ShowRoutesButtonTextInactive = b.Text("ShowRoutesButtonTextInactive");
    ImageGPSActive = b.Image("ImageGPSActive");
    ImageRouteSateliteActive = b.Image("ImageRouteSateliteActive");
    ImageRouteFilterActive = b.Image("ImageRouteFilterActive");
    HelpActive = b.Image("HelpActive");
    ManualScanPanel = b.Image("ManualScanPanel");
    RouteNameViewport = b.Element("RouteNameViewport");
    PersonNameViewport = b.Element("PersonNameViewport");
    OrtNameViewport = b.Element("OrtNameViewport");
    RouteDescription = b.Element("RouteDescription");
    PersonDescription = b.Element("PersonDescription");
    OrtDescription = b.Element("OrtDescription");
    // This one and ArtistButton are taken as plain elements, not as Button, so OnClick cannot wire
    // them. Code that wants their clicks has to get the button component from the element first.
    GoogleMapsButton = b.Element("GoogleMapsButton");
    ArtistButton = b.Element("ArtistButton");

    HamburgerButton = b.Button("HamburgerButton");
    ImageHamburger = b.Image("ImageHamburger");
    ImageHamburgerActive = b.Image("ImageHamburgerActive");
    HamburgerButtonPanel = b.Element("HamburgerButtonPanel");
    // The returned animator is dropped on purpose of the check alone: the lookup makes b look for
    // an animator on the panel bound just above, so its absence can show up in the result of
    // Finish. Removing the line as unused would lose that check.
    b.Animator("HamburgerButtonPanel");
    AboutThisAppButton = b.Button("AboutThisAppButton");
    AppRateButton = b.Button("AppRateButton");
    KontaktButton = b.Button("KontaktButton");
    ImprintButton = b.Button("ImprintButton");
    DataProtectionButton = b.Button("DataProtectionButton");
    ShareAppButton = b.Button("ShareAppButton");
    BackAppTopButton = b.Button("BackAppTopButton");
    CloseImprintButton = b.Button("CloseImprintButton");
    CloseDataProtectionButton = b.Button("CloseDataProtectionButton");

    CloseCategoryTargetPanelButton = b.Button("CloseCategoryTargetPanelButton");
    CategoryTargetTitle = b.Text("CategoryTargetTitle");
    CategoryTopImagePanel = b.Image("CategoryTopImagePanel");
    ARFCategoryTopImagePanel = b.AspectRatioFitter("ARFCategoryTopImagePanel");
    CategoryTopTitlePanel = b.Text("CategoryTopTitlePanel");
    ImgCategoryDscPanel = b.Element("ImgCategoryDscPanel");
    CategoryTextDescription = b.Text("CategoryTextDescription");
    PanelCategoryTargetScroll = b.Element("PanelCategoryTargetScroll");
    CategoryTargetScrollbar = b.Element("CategoryTargetScrollbar");
    DDownButtonCategoryDescButton = b.Button("DDownButtonCategoryDescButton");
    // Start passes this area to Collapse together with ScrollbarGreyCategory, bound on the next
    // line. CategoryTargetScrollbar above belongs to a different lookup and is not touched there.
    CategoryShortDescription = b.ScrollRect("CategoryShortDescription");
    ScrollbarGreyCategory = b.Element("ScrollbarGreyCategory");

    ARCamera = b.Element("ARCamera");
    ManualForScanButton = b.Button("ManualForScanButton");
    ManualForScanInactiveImg = b.Element("ManualForScanInactiveImg");
    ManualForScanActiveImg = b.Element("ManualForScanActiveImg");
    ManualForScanPanel = b.Element("ManualForScanPanel");

    ButtonToggleGPS = b.Element("ButtonToggleGPS");
    ButtonRouteSatelite = b.Element("ButtonRouteSatelite");
    ButtonRouteFilter = b.Element("ButtonRouteFilter");
    RouteFilterScroll = b.Element("RouteFilterScroll");
    MapMarkerPopUp = b.Element("MapMarkerPopUp");

    ContentButtonsPanel = b.Element("ContentButtonsPanel");
    // Start gives this button no listener. OnTargetFoundModalWindow installs one when a target is
    // opened, after clearing the earlier ones, so a listener added elsewhere would be lost at the
    // next target.
    BackButton = b.Button("BackButton");
    Videobutton = b.Button("Videobutton");
    Audiobutton = b.Button("Audiobutton");
    Textbutton = b.Button("Textbutton");
    Gallerybutton = b.Button("Gallerybutton");
    VideobuttonInactive = b.Element("VideobuttonInactive");
    VideobuttonActive = b.Element("VideobuttonActive");
    AudiobuttonInactive = b.Element("AudiobuttonInactive");
    AudiobuttonActive = b.Element("AudiobuttonActive");
    TextbuttonInactive = b.Element("TextbuttonInactive");
    TextbuttonActive = b.Element("TextbuttonActive");
    GallerybuttonInactive = b.Element("GallerybuttonInactive");
    GallerybuttonActive = b.Element("GallerybuttonActive");
    KebabButton = b.Button("KebabButton");
    KebabButtonPanel = b.Element("KebabButtonPanel");
    KebabIconActive = b.Element("KebabIconActive");
    KebabIconInactive = b.Element("KebabIconInactive");
    KebabFavouriteButton = b.Button("KebabFavouriteButton");
    KebabFavoriteButtonActiv = b.Button("KebabFavoriteButtonActiv");
    WebButton = b.Button("WebButton");
    ShopButton = b.Button("ShopButton");
    RouteButton = b.Button("RouteButton");

    // The list slots of the route panel and the favourites: their containers and scrollbar handles.
    slots[1].rectPanelContent = CategoryTargetContent;
    // The slot number is the link between a list's container, its handle and its rows in
    // ArrContentList, so the same number has to be used everywhere for one list. The containers
    // are copied from fields bound further up, which is why these lines must stay below those
    // lookups; placed earlier they would copy unset pointers.
    slots[1].HandleScroll = b.Element("CategoryTargetScrollbarHandle");
    slots[2].rectPanelContent = FavouritesContentField;
    slots[2].HandleScroll = b.Element("FavouriteScrollbarHandle");

    // The viewer's own elements arrive with the viewer; until then a missing one is reported in
    // one log line instead of stopping the start.
    Binder v(root);
    AllVideoPanel = v.Element("AllVideoPanel");
    BackVideoPanel = v.Element("BackVideoPanel");
    VideoDescriptionPanel = v.Element("VideoDescriptionPanel");
    AllAudioPanel = v.Element("AllAudioPanel");
    AudioDescriptionPanel = v.Element("AudioDescriptionPanel");
    TextPanel = v.Element("TextPanel");
    PDFPanel = v.Element("PDFPanel");
    AllPreviewPanel = v.Element("AllPreviewPanel");
    GalleryDescriptionPanel = v.Element("GalleryDescriptionPanel");
    AllGalleryPanel = v.Element("AllGalleryPanel");
    ArtworkImage = v.Element("ArtworkImage");
    // From here on the viewer's buttons may stay null. Start still names them, and OnClick passes
    // over the null ones, so a scene without the viewer starts with these clicks simply unwired.
    LeftButtonImage = v.Get<Button>("LeftButtonImage");
    RightButtonImage = v.Get<Button>("RightButtonImage");
    GalleryFullWindowButton = v.Get<Button>("GalleryFullWindowButton");
    CloseGalleryFullWindowButton = v.Get<Button>("CloseGalleryFullWindowButton");
    GalleryFullScreenButton = v.Get<Button>("GalleryFullScreenButton");
    VideoTextDescription = v.Get<Text>("VideoTextDescription");
    GalleryTextDescription = v.Get<Text>("GalleryTextDescription");
    AudioTextDescription = v.Get<Text>("AudioTextDescription");
    TextDescriptionPreview = v.Get<Text>("TextDescriptionPreview");
    DescriptionOfIchVideo = v.Get<Text>("DescriptionOfIchVideo");
    DescriptionOfEachAudio = v.Get<Text>("DescriptionOfEachAudio");
    AudioListContentWhiteImage = v.Element("AudioListContentWhiteImage");
    AudioListContent = v.Element("AudioListContent");
    VideoListContent = v.Element("VideoListContent");
    WebViewBackButton = v.Get<Button>("WebViewBackButton");
    CloseTargetPasswordPanelButton = v.Get<Button>("CloseTargetPasswordPanelButton");
    ConfirmButtonPassword = v.Get<Button>("ConfirmButtonPassword");
    FullScreenVideoButton = v.Get<Button>("FullScreenVideoButton");
    DDownButtonDescriptionOfIchVideo = v.Get<Button>("DDownButtonDescriptionOfIchVideo");
    DDownButtonVideoDescButton = v.Get<Button>("DDownButtonVideoDescButton");
    ButtonDescriptionOfEachAudio = v.Get<Button>("ButtonDescriptionOfEachAudio");
    DDButtonAudioDescButton = v.Get<Button>("DDButtonAudioDescButton");
    ButtonDescOfEachGallery = v.Get<Button>("ButtonDescOfEachGallery");
    ButtonDescGallery = v.Get<Button>("ButtonDescGallery");
    PDFDescButton = v.Get<Button>("PDFDescButton");
    // Each of these six scroll areas has one scrollbar among the elements bound below. The names
    // do not show the pairing at once: OneVideoDescription goes with ScrollbarVideo, and
    // VideoBriefDescriptionC9 with ScrollbarGreyVideo. Audio and gallery follow the same pattern,
    // and the calls to Collapse in Start spell it out.
    OneVideoDescription = v.Get<ScrollRect>("OneVideoDescription");
    VideoBriefDescriptionC9 = v.Get<ScrollRect>("VideoBriefDescriptionC9");
    OneAudioDescription = v.Get<ScrollRect>("OneAudioDescription");
    AudioBriefDescriptionC9 = v.Get<ScrollRect>("AudioBriefDescriptionC9");
    ImageDescriptionOfEachImageC9 = v.Get<ScrollRect>("ImageDescriptionOfEachImageC9");
    BriefDescriptionGalleryC9 = v.Get<ScrollRect>("BriefDescriptionGalleryC9");
    ScrollbarVideo = v.Element("ScrollbarVideo");
    ScrollbarGreyVideo = v.Element("ScrollbarGreyVideo");
    ScrollbarAudio = v.Element("ScrollbarAudio");
    ScrollbarGreyAudio = v.Element("ScrollbarGreyAudio");
    ScrollbarGallery = v.Element("ScrollbarGallery");
    ScrollbarGreyGallery = v.Element("ScrollbarGreyGallery");
    DDownImageDescEachVid = v.Element("DDownImageDescEachVid");
    DDImgVidDscPanel = v.Element("DDImgVidDscPanel");
    ImgDescOfEachAudio = v.Element("ImgDescOfEachAudio");
    DDImgAudioDscPanel = v.Element("DDImgAudioDscPanel");
    ImgDescOfEachGallery = v.Element("ImgDescOfEachGallery");
    ImgDescGallery = v.Element("ImgDescGallery");
    // Finish is not called on v, so whatever is missing here has no influence on the result that
    // Bind returns.
    if (!v.ok()) {
        std::string names;
        // The separator is put before a name only when the text already holds one, so there is no
        // comma at either end. With TextPanel and PDFPanel missing the text becomes "TextPanel,
        // PDFPanel".
        for (const auto& name : v.missing()) names += (names.empty() ? "" : ", ") + name;
        Log("ModalWindow: not in the scene yet: " + names);
    }
    // Both calls come after the lookups, so the fields are filled by then. They also run when b
    // has missed a required element, because its outcome is not looked at until the return below.
    // They must therefore cope with null fields of either kind.
    BindViewer(root);
    BindGallery(root);

    // This turns the misses collected by b since the top of the method into the result, so a
    // lookup through b has to come before this line to count.
    return b.Finish("ModalWindow");
}

// Works on the pointers that Bind has filled, and is meant to run once: the position tables would
// just be assigned again, but every listener would be added a second time.
void ModalWindow::Start() {
    // PageSwiper and PersonTargetPanel use this sprite as the placeholder for a picture that
    // cannot be loaded. Without a sprite library the field keeps its earlier value, so users have
    // to allow for null. Tiles built before this line has run do not get the placeholder later,
    // since they copy the pointer when they are built.
    if (SpriteLibrary* sprites = scene().services().sprites) imgFavoriteNotExists = sprites->Get("imgFavoriteNotExists");

    // The controller lives as long as the scene and its buttons, so no listener outlives it.
    OnClick(CloseImprintButton, [this] { CloseTextPanel(ImprintPanel); });
    // The lambda captures this and not the panel, so the field is read at the moment of the click.
    // Both text panels share CloseTextPanel and differ only in the argument.
    OnClick(CloseDataProtectionButton, [this] { CloseTextPanel(DataProtectionPanel); });
    OnClick(WebViewBackButton, [this] { CloseWebView(); });
    OnClick(ShowThemesButton, [this] { ShowCategoryTargetList(); });
    OnClick(ShowRoutesButton, [this] { ShowRouteTargetList(); });
    OnClick(KontaktButton, [this] { OpenKontakt(); });
    // Runs the same operation as ScanButton further down, so a change to CloseContentActivCamera
    // reaches both buttons.
    OnClick(CloseTargetPasswordPanelButton, [this] { CloseContentActivCamera(); });
    OnClick(ConfirmButtonPassword, [this] { ConfirmPassword(); });
    OnClick(CloseCategoryTargetPanelButton, [this] { CloseCategoryTargetPanel(); });
    OnClick(BackAppTopButton, [this] { OpenStartPanel(); });
    OnClick(HomeButton, [this] { OpenHomePanel(); });
    OnClick(PersonButton, [this] { OpenPersonTargetPanel(""); });
    // LoadImageAndShare is a coroutine that returns a Task, unlike the plain calls around it. The
    // task is handed to StartTask and the click handler does not wait for its result.
    OnClick(ShareAppButton, [this] { StartTask(LoadImageAndShare()); });
    OnClick(DDownButtonCategoryDescButton, [this] { ChangeStateLengthOfIchCategoryDescription(); });
    OnClick(DDownButtonDescriptionOfIchVideo, [this] { ChangeStateLengthOfIchVideoDescription(); });
    OnClick(DDownButtonVideoDescButton, [this] { ChangeStateLengthOfVideoDescriptionPanel(); });
    OnClick(ButtonDescriptionOfEachAudio, [this] { ChangeStateLengthOfEachAudioDescPanel(); });
    OnClick(DDButtonAudioDescButton, [this] { ChangeStateLengthOfAudioDescriptionPanel(); });
    OnClick(ButtonDescOfEachGallery, [this] { ChangeStateLengthOfEachGalleryDescPanel(); });
    OnClick(ButtonDescGallery, [this] { ChangeStateLengthGalleryDescPanel(); });
    OnClick(PDFDescButton, [this] { ChangeStateLengthOfPDFDescriptionPanel(); });
    OnClick(KebabButton, [this] { ChangeStateKebabButton(); });
    OnClick(HamburgerButton, [this] { ChangeStateHamburgerButton(); });
    OnClick(AboutThisAppButton, [this] { OpenAboutThisApp(); });
    OnClick(FullScreenVideoButton, [this] { FullScreenVideo(); });
    OnClick(ScanButton, [this] { CloseContentActivCamera(); });
    OnClick(Audiobutton, [this] { showAudioPanel(); });
    OnClick(Textbutton, [this] { showTextPanel(); });
    OnClick(LeftButtonImage, [this] { LeftButtonImageGoFunction(); });
    OnClick(RightButtonImage, [this] { RightButtonImageGoFunction(); });
    OnClick(GalleryFullWindowButton, [this] { FullWindowGallery(); });
    OnClick(CloseGalleryFullWindowButton, [this] { CloseFullWindowGallery(); });
    OnClick(GalleryFullScreenButton, [this] { FullScreenGallery(); });
    OnClick(FavoritesButton, [this] { OpenMyFavouritesPanel(); });
    OnClick(AppRateButton, [this] { OpenAppRate(); });
    OnClick(ImprintButton, [this] { OpenImprint(); });
    OnClick(DataProtectionButton, [this] { OpenDataProtection(); });
    OnClick(ManualForScanButton, [this] { OpenManualForScanPanel(); });

    // The descriptions begin collapsed, with scrolling off and the bar hidden.
    // ResetOneVideoDescription and ResetOneAudioDescription bring OneVideoDescription and
    // OneAudioDescription back to this same state, so a change to what collapsed means has to be
    // made there too. A wrong pairing here would leave one bar visible beside an area that cannot
    // scroll.
    Collapse(CategoryShortDescription, ScrollbarGreyCategory);
    Collapse(OneVideoDescription, ScrollbarVideo);
    Collapse(VideoBriefDescriptionC9, ScrollbarGreyVideo);
    Collapse(OneAudioDescription, ScrollbarAudio);
    Collapse(AudioBriefDescriptionC9, ScrollbarGreyAudio);
    Collapse(ImageDescriptionOfEachImageC9, ScrollbarGallery);
    Collapse(BriefDescriptionGalleryC9, ScrollbarGreyGallery);

    // Left and right tables belong together index by index. A table holds two entries fewer than
    // the number in its name: one for Three, two for Four, three for Five, four for Six. Left
    // values rise and right values fall, and partners balance each other: 635 + 607.72 and 533.16
    // + 709.56 both give 1242.72. After changing a value, look at the same index on the other
    // side.
    BttnLeftPosThreeChilds = {635};
    BttnRightPosThreeChilds = {607.72f};
    BttnLeftPosFourChilds = {533.16f, 709.56f};
    BttnRightPosFourChilds = {709.56f, 533.16f};
    BttnLeftPosFiveChilds = {433.16f, 633.9f, 831.2f};
    BttnRightPosFiveChilds = {809.09f, 608.8f, 411.5f};
    BttnLeftPosSixChilds = {332.36f, 529.64f, 725.84f, 923.145f};
    BttnRightPosSixChilds = {910.36f, 714.16f, 516.86f, 319.545f};
    // The longest pair, with five entries. It opens with the same 332.36 and 529.64 as the left
    // table for Six but parts from it at the third entry, 707.75 against 725.84, so the shorter
    // table cannot be replaced by a prefix of this one.
    ButtonLeftposition = {332.36f, 529.64f, 707.75f, 905.04f, 1102.35f};
    ButtonRightposition = {910.36f, 732.16f, 534.95f, 337.65f, 140.35f};
}

// Writes the state in a fixed order: single values, then table sizes, then one group per list
// slot. It is const and changes nothing. The keys repeat the field names letter for letter, odd
// spellings included, so renaming a key changes the dump for whatever reads it.
void ModalWindow::DescribeState(StateWriter& out) const {
    out.Field("Search_Target", Search_Target);
    // The label that BackButton acts on when clicked; it also selects the navigation icon that
    // OnTargetFoundModalWindow marks.
    out.Field("strFlagBackButton", strFlagBackButton);
    out.Field("HamburgerPanelFlag", HamburgerPanelFlag);
    out.Field("KebabPanelFlag", KebabPanelFlag);
    out.Field("ManualForScanFlag", ManualForScanFlag);
    out.Field("ReadyFilesModalWindows", ReadyFilesModalWindows);
    out.Field("OnTargetFoundModalWindowBool", OnTargetFoundModalWindowBool);
    out.Field("TargetNameFound", TargetNameFound);
    out.Field("HomePagerPlayFavorit", HomePagerPlayFavorit);
    // Acts as a guard for PersonTargetPanel: GetPersonList sets it before building a list and
    // turns requests away while it is true, and the end of the build clears it.
    out.Field("PersonLoadList", PersonLoadList);
    out.Field("TopNewsTargetId", TopNewsTargetId);
    out.Field("tmpNavigationLabelsColorNoActivMW", tmpNavigationLabelsColorNoActivMW);
    out.Field("strOpenPersonTargetPanelFilter", strOpenPersonTargetPanelFilter);
    out.Field("intFavoriteList", intFavoriteList);
    out.Field("intPanel", intPanel);
    // A row index into TargetsList, not a target's id. OnTargetFoundModalWindow sets it from the
    // matching row, so it loses its meaning if the table is replaced by one in another order.
    out.Field("intTargetNum", intTargetNum);
    out.Field("sound_plays", sound_plays);
    out.Field("current_FullScreenVideo", current_FullScreenVideo);
    out.Field("current_Right", current_Right);
    out.Field("fullwindowActive", fullwindowActive);
    out.Field("current_FullScreenGallery", current_FullScreenGallery);
    out.Field("gallery_fullscreen", gallery_fullscreen);
    out.Field("current_Picture_gallery", current_Picture_gallery);
    out.Field("countGalleryObject", countGalleryObject);
    out.Field("current_Right_Gallery", current_Right_Gallery);
    out.Field("urlsaveAndroid", urlsaveAndroid);
    out.Field("urlServerSite", urlServerSite);
    out.Field("urlTargetPathRoot", urlTargetPathRoot);
    out.Field("urlTargetPathRootInfo", urlTargetPathRootInfo);
    // For tables only the number of rows is written. This table and ContentControlsModal are
    // reached through pointers with no null test, so both must point to a table, an empty one if
    // there is no data. The tables below them are direct members.
    out.TableLength("TargetsList", TargetsList->size());
    out.TableLength("ContentControlsModal", ContentControlsModal->size());
    out.TableLength("TargetsPathContent", TargetsPathContent.size());
    out.TableLength("TargetsListTargetsModal", TargetsListTargetsModal.size());
    out.TableLength("TargetsListTargetsDemo", TargetsListTargetsDemo.size());
    out.TableLength("WWWPreviewImage", WWWPreviewImage.size());
    out.TableLength("WWWAudio", WWWAudio.size());
    out.TableLength("WWWVideo", WWWVideo.size());
    out.TableLength("WWWGaleryImage", WWWGaleryImage.size());
    // One counter indexes both slots and ArrContentList, so ArrContentList needs at least as many
    // entries as slots. Adding a slot means adding its row list as well.
    for (int s = 0; s < int(slots.size()); ++s) {
        const WindowedListSlot& slot = slots[s];
        // Makes keys such as "intTopPosition[1]" for the second slot, the same form
        // PersonTargetPanel writes for its slot 0.
        const std::string index = "[" + std::to_string(s) + "]";
        out.TableLength("ArrContentList" + index, ArrContentList[s].size());
        out.Field("intResultCount" + index, slot.intResultCount);
        out.Field("intTopPosition" + index, slot.intTopPosition);
        out.Field("intBootomPosition" + index, slot.intBootomPosition);
        out.Field("floatTopPosition" + index, slot.floatTopPosition);
        out.Field("TopDestroy" + index, slot.TopDestroy);
        out.Field("Update_Panel" + index, slot.Update_Panel);
        out.Field("OpenPanelFLag" + index, slot.OpenPanelFLag);
    }
}

} // namespace zeko

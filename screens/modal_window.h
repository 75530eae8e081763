#pragma once
// ModalWindow, the main screen controller of the single-room screen: it waits for the sync
// controller's store to be ready, rebuilds its lists and per-target media tables from it, carries
// out open requests, and moves the user between the home panel, the lists, the menus, the scan
// view and the viewer.
//
// The class is large by nature; its operations are spread over one source file per concern:
//   modal_window_state.cpp       defaults, element binding, scene-start wiring, dumped state
//   modal_window_frame.cpp       the seven per-frame checks and the open-request mailbox
//   modal_window_rebuild.cpp     the rebuild after sync (media tables: media_table_build.h)
//   modal_window_folders.cpp     folder listings
//   modal_window_lists.cpp       category and route tiles, tabs, route panel
//   modal_window_favourites.cpp  the favourites file's add and delete, slot 2, its panel
//   modal_window_persons.cpp     opening the person list and a person
//   modal_window_navigation.cpp  start and home panels, navigation bar, back navigation
//   modal_window_menus.cpp       hamburger and kebab menus and their entries
//   modal_window_scan.cpp        scan view and closing the viewer
//   viewer/                      the viewer: one file per panel (screens/README.md)
//                                (gallery_*.cpp the picture gallery; its picture loads: picture_loads.h)
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/string_table.h"
#include "common/windowed_list.h"
#include "engine/behaviour.h"
#include "engine/result.h"
#include "engine/task.h"
#include "screens/content_record_index.h"
#include "screens/image_loader.h"
#include "sync/control_tables.h"

namespace zeko {

class Animator;
class AspectRatioFitter;
class AudioListener;
class Button;
class Canvas;
class Element;
class FavouriteThumbnailPanel;
class HomePageSwiper;
class Image;
class HttpClient;
class ImageCodec;
class InputField;
class PanelMultiApp;
class PictureLoads;
class PersonTargetPanel;
class PrepareTargetFeatures;
class ScrollRect;
class ShareApp;
class Slider;
struct Sprite;
class Text;
class VideoPlayerControl;
class SoundRowsControl;
class VideoThumbnailPanel;
class WebViewHost;

using StringPair = std::array<std::string, 2>;
using StringTriple = std::array<std::string, 3>;
using LoaderPair = std::array<ImageLoaderPtr, 2>;

// The sound the audio panel plays; per-frame check 2 follows it (the audio panel fills it in).
struct PlayingSound {
    Slider* slider = nullptr;
    Image* playStopImage = nullptr;
    std::shared_ptr<Sprite> playPicture;
    std::function<float()> time;    // seconds played
    std::function<float()> length;  // seconds of the clip
};

class ModalWindow final : public Behaviour {
public:
    ModalWindow();
    ~ModalWindow() override;

    // Binds the elements by name; every missing one in one error. The viewer's own elements
    // (Parts still to come) are bound where present.
    Result<void> Bind(Element& root);
    void Connect(PrepareTargetFeatures* sync) { objPTF = sync; }

    void Start() override;
    void Update() override;
    const char* DescribeName() const override { return "ModalWindow"; }
    void DescribeState(StateWriter& out) const override;

    // --- Collaborators (set by scene assembly; any may be null).
    PrepareTargetFeatures* objPTF = nullptr;
    VideoPlayerControl* objVPC = nullptr;
    SoundRowsControl* objSound = nullptr;
    zeko::PersonTargetPanel* objPTP = nullptr;
    PanelMultiApp* objPMA = nullptr;
    HomePageSwiper* objHPS = nullptr;
    Element* containerHPS = nullptr;

    // --- Shared screen state (the other controllers read and write it).
    bool Search_Target = true;
    SharedStringTable TargetsList = EmptyStringTable();
    SharedStringTable ContentControlsModal = EmptyStringTable();
    std::vector<std::string> TargetsPathContent;
    std::vector<StringPair> TargetsListTargetsModal;
    std::vector<StringPair> TargetsListTargetsDemo;
    // Media tables, one entry per row of TargetsList; an entry stays empty (null loader, empty
    // path, no rows) for a feature the target does not have.
    std::vector<ImageLoaderPtr> WWWPreviewImage;
    std::vector<std::string> WWWPreviewText;
    std::vector<ImageLoaderPtr> WWWAudioImage;
    std::vector<std::vector<StringPair>> WWWAudio;
    std::vector<std::string> WWWAudioSumDescriptionText;
    std::vector<std::vector<StringTriple>> WWWVideo;
    std::vector<std::vector<LoaderPair>> WWWVideoThumbs;
    std::vector<std::vector<StringPair>> WWWVideoText;
    std::vector<std::vector<StringPair>> WWWVideoTextTITLE;
    std::vector<std::string> WWWPicturesSumDescription;
    std::vector<std::vector<LoaderPair>> WWWGaleryImage;
    // The open-request mailbox (per-frame check 3).
    bool OnTargetFoundModalWindowBool = false;
    std::string TargetNameFound;
    bool HomePagerPlayFavorit = false;
    std::string strFlagBackButton;
    int intFavoriteList = 2;
    std::array<RowList, 3> ArrContentList;
    int ButtonXpositionCount = 0;
    int XpositionCount = 0;
    std::vector<float> BttnLeftPosThreeChilds, BttnRightPosThreeChilds;
    std::vector<float> BttnLeftPosFourChilds, BttnRightPosFourChilds;
    std::vector<float> BttnLeftPosFiveChilds, BttnRightPosFiveChilds;
    std::vector<float> BttnLeftPosSixChilds, BttnRightPosSixChilds;
    std::vector<float> ButtonLeftposition, ButtonRightposition;

    // --- Local paths, empty until the first rebuild.
    std::string urlsave;
    std::string urlsaveAndroid;
    std::string urlServerSite;
    std::string _urlSeparator = "/";
    std::string urlTargetPath;
    std::string urlTargetPathRoot;
    std::string urlTargetPathRootInfo;

    // --- Column indices of a TargetsList row and marker values.
    const int intVisibilityVideo = 2;
    const int intVisibilityAudio = 3;
    const int intVisibilityPreview = 4;
    const int intVisibilityGallery = 5;
    const int intUploadPreviewPicture = 6;
    const int intUploadAudioPicture = 7;
    const int intFirstOpenControl = 1;
    const std::string strActiv = "1";
    const std::string strFirstOpenVideo = "1";
    const std::string strFirstOpenAudio = "2";
    const std::string strFirstOpenPreview = "3";
    const std::string strFirstOpenGallery = "4";
    const std::string resources_files = "local_file_source";
    const std::string current_Language = "De";

    // --- Lifecycle.
    bool ReadyFilesModalWindows = false;
    bool PersonLoadList = false;
    bool HamburgerPanelFlag = false;
    bool KebabPanelFlag = false;
    bool ManualForScanFlag = false;
    std::string TopNewsTargetId;
    std::string tmpNavigationLabelsColorNoActivMW;

    // --- Windowed lists: slot 1 the open route's targets, slot 2 the favourites.
    std::array<WindowedListSlot, 3> slots;
    int intPanel = 0;
    int FrameDimensionNum = 6;
    float ConstYCategorysPosition = 527;
    float ConstYFavoritesPosition = 527;
    int intOrtsList = 1;

    // --- Back-navigation memory.
    std::string strCategoryIDTextObjBackButton;
    std::string strPathDATBackButton;
    Text* CategoryTargetThumbnailTextObjBackButton = nullptr;
    Image* CategoryImageObjBackButton = nullptr;
    std::string strRouteIDTextObjBackButton;
    Text* RouteTargetThumbnailTextObjBackButton = nullptr;
    Image* RouteImageObjBackButton = nullptr;
    std::string strOpenPersonTargetPanelFilter;
    // The list imprint or data protection was opened over ("FavoriteList", "PersonalList" or "").
    std::string strTextPanelOpenedOver;

    // --- Viewer state that this controller's checks and close steps use.
    bool sound_plays = false;
    PlayingSound currentSound;
    int current_FullScreenVideo = 0;
    int current_Right = 0;
    bool fullwindowActive = false;
    int current_FullScreenGallery = 0;
    bool gallery_fullscreen = false;
    int PlayPersonFromMAPstate = 0;
    int intTargetNum = -1;
    bool firstPostVideo = false;
    bool DescOfCategoryPanelFlag = false, DescOfIchVideoFlag = false, DescOfVideoPanelFlag = false;
    bool DescEachAudioFlag = false, DescAudioPanelFlag = false, DescEachGalleryFlag = false, DescGalleryFlag = false;
    float NewHeightCategoryPanelDesc = 95.85596f, NewHeightVideoDesc = 0, NewHeightVideoPanelDesc = 90.1f;
    float NewHeightEachAudioDesc = 0, NewHeightAudioDesc = 90.1f, NewHeightEachGalleryDesc = 0, NewHeightGalleryDesc = 90.1f;

    // --- The viewer's own state (screens/viewer/).
    ShareApp* objShareApp = nullptr;   // the app recommendation's picture and sheet (device/)
    WebViewHost* webViews = nullptr;   // the platform's web view; without one no link opens
    bool DocumentPDF = false;
    int countPDFObject = 0;
    int countAudiObject = 0;
    int countVideoObject = 0;
    int j = 0;                         // the preparations' shared loop index
    float tmpYPDFListContent = 3;
    float HeightVideoDesc = 0;
    bool DescPDFFlag = false;
    float NewHeightPDFDesc = 90.1f;
    int currentVideoINTFLAGFIRST = 0;
    int currentVideoINTFLAGFIRST2D3D = 0;
    bool VideoContent3DFlag = false;
    std::string strLinkURL, strLinkShop, strRouteButton;
    std::string strTargetSecretWord, strTargetNameFoundPassword;
    bool boolConfirmPassword = false;
    std::string strShareText;
    std::vector<Element*> sliderAudioARR, ButtonPlayStopSoundARR, sampleButtonSliderAudioARR;
    // The video list (video_panel.cpp): one row per video, each video's description, the chosen
    // video and its display mode.
    std::vector<VideoThumbnailPanel*> sampleButtonVideoARR;
    std::vector<std::string> introTextOfIchVideo;
    float tmpYVideoListContent = 3;
    float tmpYAudioListContent = 3;
    int current_video_gallery = 0;
    int currentVideoNumber = 0;
    // Bar and menu backgrounds for 3 to 6 bar children and 1 to 4 menu items.
    std::shared_ptr<Sprite> ContentButtonPanelOne, ContentButtonPanelTwo, ContentButtonPanelThree, ContentButtonPanelFour;
    std::shared_ptr<Sprite> KebabButtonPanelOne, KebabButtonPanelTwo, KebabButtonPanelThree, KebabButtonPanelFour;
    // Viewer elements (bound by BindViewer).
    Image* PreviewImage = nullptr;
    AspectRatioFitter* ARFPreviewImage = nullptr;
    Text* PreviewTitle = nullptr;
    ScrollRect* PDFDescriptionScroll = nullptr;
    Text* PDFTextDescription = nullptr;
    Element* PDFDescriptionScrollbar = nullptr;
    Element* PDFDescButtonImage = nullptr;
    Element* PDFListContent = nullptr;
    Element* PDFListScrollbar = nullptr;
    Element* VideoPanel = nullptr;
    Element* BlackBackgroundRotationObject = nullptr;
    Element* NewVideoSlider = nullptr;
    Element* NewVideoSlider3D = nullptr;
    Element* VideoPlayerRawImage = nullptr;
    AspectRatioFitter* imageFitter = nullptr;
    Element* AudioImage = nullptr;
    AspectRatioFitter* ARFAudioImage = nullptr;
    Element* ButtonVideoContent3DActiveImg = nullptr;
    Element* ButtonVideoContent3DInactiveImg = nullptr;
    Element* Progress = nullptr;
    Element* BackgroundProgress = nullptr;
    Element* TargetPasswordPanel = nullptr;
    Image* PasswordTopImagePanel = nullptr;
    AspectRatioFitter* ARFTargetPasswordTopImagePanel = nullptr;
    Text* PasswordTopTitlePanel = nullptr;
    Text* PasswordTextDescription = nullptr;
    InputField* InputFieldPassword = nullptr;
    Text* TextInputFieldPassword = nullptr;
    Element* WrongPasswortText = nullptr;
    Element* WebViewTopPanel = nullptr;
    Text* WebViewBackButtonText = nullptr;
    Element* WebViewContainer = nullptr;

    // --- Elements (set by Bind, never assigned by the operations).
    // Layers and main panels.
    Canvas* MainCanvasHUD = nullptr;
    Canvas* MarkerCanvas = nullptr;
    Element* HomePanel = nullptr;
    Element* HomePanelContent = nullptr;
    Element* CategoriesPanel = nullptr;
    Element* CategoryListContent = nullptr;
    Element* RouteListContent = nullptr;
    Element* PersonTargetPanel = nullptr;
    Element* PersonTargetContent = nullptr;
    Element* MyFavouritesPanel = nullptr;
    Element* FavouritesContentField = nullptr;
    Element* CategoryTargetPanel = nullptr;
    Element* CategoryTargetContent = nullptr;
    Element* ImprintPanel = nullptr;
    Element* DataProtectionPanel = nullptr;
    Element* WaitForMapReadyPanel = nullptr;
    Element* DownloadPanel = nullptr;
    Element* Blur = nullptr;
    // Navigation bar.
    Element* NavigationPanel = nullptr;
    Button* HomeButton = nullptr;
    Button* MapButton = nullptr;
    Button* ScanButton = nullptr;
    Button* PersonButton = nullptr;
    Button* FavoritesButton = nullptr;
    Element* HomeButtonImageActive = nullptr;
    Element* HomeButtonImageInactive = nullptr;
    Element* MapButtonImageActive = nullptr;
    Element* MapButtonImageInactive = nullptr;
    Element* ScanButtonImageActive = nullptr;
    Element* ScanButtonImageInactive = nullptr;
    Element* PersonImageActive = nullptr;
    Element* PersonImageInactive = nullptr;
    Element* FavoritesButtonImageActive = nullptr;
    Element* FavoritesButtonImageInactive = nullptr;
    // Top bar and home panel pieces styled back to the defaults on leaving a room.
    Element* TopPanel = nullptr;
    Element* TopPanelField = nullptr;
    Element* SafeImageAndroid1 = nullptr;
    Element* SafeImageAndroid2 = nullptr;
    Element* SafeImageIOSOne = nullptr;
    Element* SafeImageIOSTwo = nullptr;
    Image* StartSiteLogo = nullptr;
    Text* TitleNewestPosts = nullptr;
    Text* PersonTargetTitle = nullptr;
    Text* FavouriteTitle = nullptr;
    Element* ScrollSnapHomeListHolder = nullptr;
    Element* ThemesRoutesButtonBar = nullptr;
    Text* RouteTitle = nullptr;
    Text* ThemeTitle = nullptr;
    Button* ShowThemesButton = nullptr;
    Button* ShowRoutesButton = nullptr;
    Text* ShowThemesButtonTextActive = nullptr;
    Text* ShowThemesButtonTextInactive = nullptr;
    Text* ShowRoutesButtonTextActive = nullptr;
    Text* ShowRoutesButtonTextInactive = nullptr;
    // Pictures and place details of the map and scan help that leaving a room sets back.
    Image* ImageGPSActive = nullptr;
    Image* ImageRouteSateliteActive = nullptr;
    Image* ImageRouteFilterActive = nullptr;
    Image* HelpActive = nullptr;
    Image* ManualScanPanel = nullptr;
    Element* RouteNameViewport = nullptr;
    Element* PersonNameViewport = nullptr;
    Element* OrtNameViewport = nullptr;
    Element* RouteDescription = nullptr;
    Element* PersonDescription = nullptr;
    Element* OrtDescription = nullptr;
    Element* GoogleMapsButton = nullptr;
    Element* ArtistButton = nullptr;
    // Hamburger menu and its entries.
    Button* HamburgerButton = nullptr;
    Image* ImageHamburger = nullptr;
    Image* ImageHamburgerActive = nullptr;
    Element* HamburgerButtonPanel = nullptr;
    Button* AboutThisAppButton = nullptr;
    Button* AppRateButton = nullptr;
    Button* KontaktButton = nullptr;
    Button* ImprintButton = nullptr;
    Button* DataProtectionButton = nullptr;
    Button* ShareAppButton = nullptr;
    Button* BackAppTopButton = nullptr;
    Button* CloseImprintButton = nullptr;
    Button* CloseDataProtectionButton = nullptr;
    // Route panel.
    Button* CloseCategoryTargetPanelButton = nullptr;
    Text* CategoryTargetTitle = nullptr;
    Image* CategoryTopImagePanel = nullptr;
    AspectRatioFitter* ARFCategoryTopImagePanel = nullptr;
    Text* CategoryTopTitlePanel = nullptr;
    Element* ImgCategoryDscPanel = nullptr;
    Text* CategoryTextDescription = nullptr;
    Element* PanelCategoryTargetScroll = nullptr;
    Element* CategoryTargetScrollbar = nullptr;
    Button* DDownButtonCategoryDescButton = nullptr;
    // Scan view.
    Element* ARCamera = nullptr;
    Button* ManualForScanButton = nullptr;
    Element* ManualForScanInactiveImg = nullptr;
    Element* ManualForScanActiveImg = nullptr;
    Element* ManualForScanPanel = nullptr;
    // Map controls (no operation of this screen opens the map).
    Element* ButtonToggleGPS = nullptr;
    Element* ButtonRouteSatelite = nullptr;
    Element* ButtonRouteFilter = nullptr;
    Element* RouteFilterScroll = nullptr;
    Element* MapMarkerPopUp = nullptr;
    // Viewer bar and kebab menu.
    Element* ContentButtonsPanel = nullptr;
    Button* BackButton = nullptr;
    Button* Videobutton = nullptr;
    Button* Audiobutton = nullptr;
    Button* Textbutton = nullptr;
    Button* Gallerybutton = nullptr;
    Element* VideobuttonInactive = nullptr;
    Element* VideobuttonActive = nullptr;
    Element* AudiobuttonInactive = nullptr;
    Element* AudiobuttonActive = nullptr;
    Element* TextbuttonInactive = nullptr;
    Element* TextbuttonActive = nullptr;
    Element* GallerybuttonInactive = nullptr;
    Element* GallerybuttonActive = nullptr;
    Button* KebabButton = nullptr;
    Element* KebabButtonPanel = nullptr;
    Element* KebabIconActive = nullptr;
    Element* KebabIconInactive = nullptr;
    Button* KebabFavouriteButton = nullptr;
    Button* KebabFavoriteButtonActiv = nullptr;
    Button* WebButton = nullptr;
    Button* ShopButton = nullptr;
    Button* RouteButton = nullptr;
    // Viewer panels and the elements their Parts own; bound where present.
    Element* AllVideoPanel = nullptr;
    Element* BackVideoPanel = nullptr;
    Element* VideoDescriptionPanel = nullptr;
    Element* AllAudioPanel = nullptr;
    Element* AudioDescriptionPanel = nullptr;
    Element* TextPanel = nullptr;
    Element* PDFPanel = nullptr;
    Element* AllPreviewPanel = nullptr;
    Element* GalleryDescriptionPanel = nullptr;
    Element* AllGalleryPanel = nullptr;
    Element* ArtworkImage = nullptr;
    Button* LeftButtonImage = nullptr;
    Button* RightButtonImage = nullptr;
    Button* GalleryFullWindowButton = nullptr;
    Button* CloseGalleryFullWindowButton = nullptr;
    Button* GalleryFullScreenButton = nullptr;
    Text* VideoTextDescription = nullptr;
    Text* GalleryTextDescription = nullptr;
    Text* AudioTextDescription = nullptr;
    Text* TextDescriptionPreview = nullptr;
    Text* DescriptionOfIchVideo = nullptr;
    Text* DescriptionOfEachAudio = nullptr;
    Element* AudioListContentWhiteImage = nullptr;
    Element* AudioListContent = nullptr;
    Element* VideoListContent = nullptr;
    Button* WebViewBackButton = nullptr;
    Button* CloseTargetPasswordPanelButton = nullptr;
    Button* ConfirmButtonPassword = nullptr;
    Button* FullScreenVideoButton = nullptr;
    Button* DDownButtonDescriptionOfIchVideo = nullptr;
    Button* DDownButtonVideoDescButton = nullptr;
    Button* ButtonDescriptionOfEachAudio = nullptr;
    Button* DDButtonAudioDescButton = nullptr;
    Button* ButtonDescOfEachGallery = nullptr;
    Button* ButtonDescGallery = nullptr;
    Button* PDFDescButton = nullptr;
    // The collapsible description areas, their scrollbars and arrows.
    ScrollRect* CategoryShortDescription = nullptr;
    ScrollRect* OneVideoDescription = nullptr;
    ScrollRect* VideoBriefDescriptionC9 = nullptr;
    ScrollRect* OneAudioDescription = nullptr;
    ScrollRect* AudioBriefDescriptionC9 = nullptr;
    ScrollRect* ImageDescriptionOfEachImageC9 = nullptr;
    ScrollRect* BriefDescriptionGalleryC9 = nullptr;
    Element* ScrollbarGreyCategory = nullptr;
    Element* ScrollbarVideo = nullptr;
    Element* ScrollbarGreyVideo = nullptr;
    Element* ScrollbarAudio = nullptr;
    Element* ScrollbarGreyAudio = nullptr;
    Element* ScrollbarGallery = nullptr;
    Element* ScrollbarGreyGallery = nullptr;
    Element* DDownImageDescEachVid = nullptr;
    Element* DDImgVidDscPanel = nullptr;
    Element* ImgDescOfEachAudio = nullptr;
    Element* DDImgAudioDscPanel = nullptr;
    Element* ImgDescOfEachGallery = nullptr;
    Element* ImgDescGallery = nullptr;
    // The placeholder shown wherever a list or viewer picture is missing.
    std::shared_ptr<Sprite> imgFavoriteNotExists;

    // --- Operations: lifecycle and folders.
    std::string GetDownloadFolder() const;
    std::vector<std::string> GetFilesInFolder(const std::string& folder, const std::string& prefix,
                                              const std::string& pattern, bool keepExtension) const;
    std::vector<ImageLoaderPtr> GetFilesInFolderWWW(const std::string& folder, const std::string& prefix,
                                                    const std::string& pattern, bool keepExtension) const;
    // Open requests, carried out by the next frame's check 3. They return true; the scan's entry
    // returns false and posts nothing while the scan view is not armed.
    bool CallOnTargetFoundModalWindow(const std::string& id);
    bool CallOnTargetHomePagerPlayFavorit(const std::string& id);

    // --- Navigation.
    void OpenStartPanel();
    void OpenHomePanel();
    void ReturnToPreviousList(const std::string& label);
    void ChangeStateHamburgerButton();
    // The close steps' part: an open menu closes, a closed one is left alone.
    void CloseHamburgerMenu();
    void ResetHamburgerRoomDesign();
    Task<> waitHamburger();
    void ChangeStateKebabButton();
    void OpenAboutThisApp();
    void OpenAppRate();
    void OpenKontakt();
    void OpenImprint();
    void OpenDataProtection();
    void CloseImprintPanel();
    void CloseDataProtectionPanel();
    void CloseImprintAndDataProtectionfromMyFavourites();
    void CloseImprintAndDataProtectionfromPerson();
    // The close buttons of imprint and data protection: back to the list they were opened over.
    void CloseTextPanel(Element* panel);

    // --- Lists (categories, routes, favourites, persons), as far as the rebuild and the navigation need them.
    void CreateCategoryTargetList();
    void ShowCategoryTargetList();
    void ShowRouteTargetList();
    void OpenFirstPost(const std::string& categoryId);
    void PlayCategoryTarget(const std::string& targetId);
    void CreateRouteTargetList();
    void OpenRoutePanel(Image* picture, Text* title, const std::string& routeId, const std::string& descriptionPath);
    void CloseCategoryTargetPanel();
    void AddFavoriteThumbnailPanelPrefab(const SharedRow& row, int index, bool onTop);
    void OpenMyFavouritesPanel();
    void OpenMyFavouritesPanelFromBlue();
    void PlayFavorit(const std::string& id);
    void OpenPersonTargetPanel(const std::string& filter);
    void PlayPerson(const std::string& id);

    // --- Scan view and closing the viewer.
    void CloseContentActivCamera();
    void CloseContentNoActivCamera();
    void ReadyForOpening();
    void ReadyForTargeting();
    void OpenManualForScanPanel();

    // --- The viewer (screens/viewer/, one file per panel).
    // Opening a target (open_target.cpp, feature_bar.cpp, kebab_menu.cpp).
    void OnTargetFoundModalWindow(const std::string& id);
    void AddMyFavourites(const std::string& id, const std::string& title);
    void DeleteFavorite(const std::string& id);
    // The feature preparations, in the order an open runs them. Text (text_panel.cpp); audio and
    // video (audio_panel.cpp, video_panel.cpp) come with the media panels.
    void PrepareText(int targetRow, const std::string& id);
    void PrepareAudio(int targetRow);
    void PrepareVideo(int targetRow);
    void showVideoPanel(int index, const std::string& location, int kind, bool demo, int displayMode);
    void showVideoPanelEmpty();
    void showAudioPanel();
    void showAudioPanelEmpty();
    void FullScreenVideo();
    // The text panel and the layout the feature panels share (text_panel.cpp, panel_fit.cpp).
    void showTextPanel();
    void fixResponseContent(const std::string& kind);
    void fixResponseContentVideo3D();
    // The collapsible description areas (descriptions.cpp).
    void ChangeStateLengthOfIchCategoryDescription();
    void ChangeStateLengthOfIchVideoDescription();
    void ChangeStateLengthOfVideoDescriptionPanel();
    void ChangeStateLengthOfEachAudioDescPanel();
    void ChangeStateLengthOfAudioDescriptionPanel();
    void ChangeStateLengthOfEachGalleryDescPanel();
    void ChangeStateLengthGalleryDescPanel();
    void ChangeStateLengthOfPDFDescriptionPanel();
    void ActivateArrowIchCategoryDescription();
    void ResetOneVideoDescription();
    void ResetOneAudioDescription();
    Task<> CheckforVideoDescHeight(float seconds);
    // Colour codes (colour_codes.cpp).
    static int HexToDec(std::string_view hex);
    static std::string DecToHex(int value);
    static std::string FloatNormalizedToHex(float value);
    static float HexToFloatNormalized(std::string_view hex);
    // The access word (password_panel.cpp).
    void OpenTargetPasswordPanel(const ImageLoaderPtr& picture, const std::string& title, const std::string& description,
                                 const std::string& word, const std::string& id);
    void ConfirmPassword();
    void CloseTargetPasswordPanel();
    // Links and the web view (web_view_panel.cpp).
    void OpenLink(const std::string& url);
    void CloseWebView();
    // The main menu's recommendation (sharing.cpp).
    void ClickShare();
    Task<> LoadImageAndShare();

    // --- The gallery (screens/viewer/gallery_*.cpp). The preparation runs on every open: its
    // reset part always, the loading when the target's gallery column is on.
    void PrepareGallery(int targetRow);
    void showGalleryPanel();
    void showGalleryPanelEmpty();
    void LeftButtonImageGoFunction();
    void RightButtonImageGoFunction();
    void FullWindowGallery();
    void CloseFullWindowGallery();
    void FullScreenGallery();
    Task<> _streamPictureGallery(ImageLoaderPtr loader, int k);
    Task<> _streamPictureGalleryARF(ImageLoaderPtr loader, AspectRatioFitter* fitter, Image* element);
    // Drops the pictures of the gallery that was open (the close steps and the next open call it).
    void ReleaseGalleryPictures();
    // The viewer's picture loads (worker pool and server fetch), made on first use.
    PictureLoads& pictureLoads();
    HttpClient* http = nullptr;  // the app's HTTP client, for server-stored pictures (set by scene assembly)

    // Gallery state. A slot of introImagesGallery stays empty until its picture is decoded; only
    // the pictures around the shown one are kept decoded (kGalleryKeep each side), so a gallery of
    // hundreds of large pictures holds a handful in memory.
    static constexpr int kGalleryKeep = 2;
    std::vector<std::shared_ptr<Sprite>> introImagesGallery;
    std::vector<std::string> introImagesTextGallery;
    std::vector<std::string> introImagesTITLEGallery;
    int countGalleryObject = 0;
    int current_Picture_gallery = 0;
    int current_Right_Gallery = 0;
    // Gallery elements the other Parts do not use.
    Element* GalleryPanel = nullptr;
    Element* BlackGalleryPanel = nullptr;
    Element* ARFArtworkImageElement = nullptr;
    AspectRatioFitter* ARFArtworkImage = nullptr;
    Element* SafeAreaFitter1 = nullptr;
    Text* DescriptionOfEachGallery = nullptr;
    Text* GalleryTextForEachPic = nullptr;
    Element* DescriptionOfEachGalleryFullscreen = nullptr;
    Element* GalleryLoadingSpinner = nullptr;

private:
    // Per-frame checks, in their order.
    void PageWindowedList();
    void FollowSoundProgress();
    void CarryOutOpenRequest();
    void RebuildIfStoreReady();
    void FollowVideoOrientation();
    void FollowGalleryOrientation();
    void PinchZoomArtwork();

    // Rebuild after sync and its pieces.
    void RebuildAfterSync();
    void BuildTargetIndex();
    void LoadFavouritesSlot(const std::string& favouritesText);
    std::string FavouritesFile() const;
    void BuildListsByDesign();
    void BuildRouteTiles(bool rememberRouteId);
    // Removes a container's tiles or rows at once, not at the frame's end; for a tile list it also
    // forgets the tiles the back-navigation memory pointed at.
    void RemoveChildrenNow(Element* container);
    // Rows of the windowed lists: row `index` of the slot's rows (the route's targets, the favourites).
    void MakeListRow(int slot, int index, bool onTop);
    void AddRouteTargetRow(const SharedRow& member, int index, bool onTop);
    // A route's description file, decoded and trimmed; "" for none. A file that does not decode
    // whole shows what does and is logged.
    std::string ReadRouteDescription(const std::string& path) const;
    // One row of the favourites' template in `container` for the target `id` (its "TARGET" record,
    // or null when the table has none): list picture, title, description, date, placed by index.
    FavouriteThumbnailPanel* MakeTargetRow(Element* container, const std::string& id, const StringRow* target, int index,
                                           bool onTop);
    void WriteAppVersionFile();
    void OpenTopNewsTarget();

    // Shared steps.
    // The steps both close operations share, after their own first step.
    void CloseContent();
    void HomeLayoutStep(Element* list);
    void SetListHeightFromTiles(Element* list);
    void ShowNavigationImages(bool home, bool scan, bool person, bool favourites, bool map);
    void HideMapControls();
    std::string ListUnderTextPanel() const;
    void StopPlayingSound();
    void DestroyChildren(Element* container);
    WindowedListShape ListShape() const;
    ImageCodec* Codec() const;
    // The loader's picture in the image, or the placeholder when its file is missing; returns the
    // aspect ratio (width / height) of what is shown. A list's tile keeps its picture at the size
    // it is drawn at (PictureLoads::Fit); the viewer's panels change their sizes as they fit, so
    // theirs stay whole.
    enum class PictureSize { Whole, Drawn };
    float ShowPicture(Image* image, const ImageLoaderPtr& loader, PictureSize size = PictureSize::Whole);

    // The viewer's pieces (screens/viewer/).
    void BindViewer(Element& root);
    void MarkFavourite(const std::string& id);
    void ShowTargetTitle(const std::string& id);
    void LayOutFeatureBar(int targetRow);
    void PlaceFeatureButton(Button* button, Element* icon, bool on, const std::vector<float>& left,
                            const std::vector<float>& right, int& slot);
    void SetFeatureButtonHandler(Button* button);
    void LayOutKebabMenu(const std::string& id);
    void OpenRouteOfTarget(const std::string& routeId);
    void CloseKebabThen(const std::function<void()>& action);
    void ShowFirstPanel(int targetRow);
    void HighlightNavigation();
    // The control rows of one target (column 0 equals id), in table order.
    std::vector<const StringRow*> RowsOfTarget(const std::string& id) const;

    // ContentControlsModal sorted by kind and target (built with it, in the rebuild).
    ContentRecordIndex m_recordIndex;

    // The gallery's own steps (screens/viewer/gallery_*.cpp).
    void BindGallery(Element& root);
    void StartBackgroundPictureLoads();
    void ShowGalleryPicture(int number);
    void KeepGalleryPicturesAround(int index);
    void StartGalleryPicture(int k);
    void LoadGalleryTexts(int k);
    void FitGalleryContent();
    // The big picture shows the sprite; null means it is still on its way (spinner, no picture).
    void ShowArtwork(const std::shared_ptr<Sprite>& sprite);
    // The picture panel's bottom edge in the normal view, as the scene lays it out.
    float m_galleryPanelBottom = 0;
    int m_galleryRow = -1;
    int m_shownGalleryPicture = -1;  // 0-based; -1 while the big picture shows no slot
    std::vector<bool> m_galleryTextsRead;
    std::vector<TaskHandle> m_galleryTasks;  // one a slot, while its picture loads
    TaskHandle m_galleryArfTask;
    std::unique_ptr<PictureLoads> m_pictureLoads;
};

} // namespace zeko

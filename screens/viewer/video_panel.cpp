// The video feature: the list of the target's videos (thumbnail, title, description), showing the
// chosen video's panel for a plain or a 3D film, the empty panel, and the full screen turned for
// landscape viewing.
#include <array>
#include <charconv>

#include "common/hex_color.h"
#include "common/local_files.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"
#include "screens/viewer/video_row.h"
#include "screens/viewer/viewer_texts.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

// The step down between rows: the first three sit at y 0, -345 and -690.
constexpr float kVideoRowPitch = 345;
constexpr float kVideoRowX = -720;
constexpr const char* kVideosSoon = "Die Videoinhalte erscheinen demnächst.";
const Color kRowChosen{0.7882353f, 0.7882353f, 0.7882353f, 1};

// Text other than "1" or "2", including an empty field, counts as 0. showVideoPanel hands kinds 0
// and 2 to the player and keeps 1 away from it.
int KindFlag(const std::string& kind) {
    if (kind == "2") return 2;
    if (kind == "1") return 1;
    return 0;
}

// The display mode's integer; a mode that is no number plays as a plain film.
int DisplayMode(const std::string& mode) {
    int value = 0;
    const char* end = mode.data() + mode.size();
    // Reads leading digits only: "30" gives 30 and "12abc" gives 12, while an empty text, a
    // leading blank or a number too large for an int gives 0.
    if (std::from_chars(mode.data(), end, value).ec != std::errc{}) return 0;
    return value;
}

// Null when the element is null, or when the index is past its last child; the index must not be
// negative.
Image* ChildImage(Element* e, int index) {
    return e && index < e->ChildCount() ? e->GetChild(index)->GetComponent<Image>() : nullptr;
}

// A row's two tinted pictures: its card (the row's first child) and the card's title band.
std::array<Image*, 2> RowPictures(Element* row) {
    Element* card = row && row->ChildCount() > 0 ? row->GetChild(0) : nullptr;
    // Found by position, not by name: the card is child 0 of the row and the band is child 1 of
    // the card. Reordering the template's children would tint the wrong pictures.
    return {ChildImage(row, 0), ChildImage(card, 1)};
}

}  // namespace

Result<void> VideoThumbnailPanel::Bind() {
    Binder b(element());
    // Taken from the row's own element and not through the binder, so its absence does not show up
    // in the error Finish returns.
    ARFVideoThumbnailPanel = element().GetComponent<AspectRatioFitter>();
    ARFVideoThumbnailImage = b.AspectRatioFitter("ARFVideoThumbnailImage");
    VideoThumbnailButtonImage = b.Button("VideoThumbnailButtonImage");
    VideoThumbnailTitle = b.Text("VideoThumbnailTitle");
    currentVideoImage = b.Image("currentVideoImage");
    return b.Finish("VideoThumbnailPanel");
}

// Rebuilds the list for target row h and stores what opening a film needs later: the row pointers,
// the descriptions, and the first film's kind and mode. The caller must have emptied Videobutton's
// handlers, because the first row adds one.
void ModalWindow::PrepareVideo(int h) {
    // The row pointers go before the rows they point to are destroyed.
    sampleButtonVideoARR.clear();
    DestroyChildren(VideoListContent);
    tmpYVideoListContent = 3;
    SetHeight(VideoListContent, 3);
    countVideoObject = 0;

    static const std::vector<StringTriple> none;
    // Either the target's own list or the shared empty one, so a target without an entry takes the
    // same path with n = 0.
    const std::vector<StringTriple>& videos = h >= 0 && h < int(WWWVideo.size()) ? WWWVideo[h] : none;
    const int n = int(videos.size());
    // One row's room more than the rows, so the last scrolls clear of the feature bar.
    tmpYVideoListContent += kVideoRowPitch * float(n + 1);
    countVideoObject = n;
    // Filled with null first: if the template is missing and no row is made, showVideoPanel still
    // finds n slots, which it tests before use.
    sampleButtonVideoARR.assign(n, nullptr);
    // Two films give 3 + 345 * 3 = 1038; none gives 348.
    SetHeight(VideoListContent, tmpYVideoListContent);

    // Generic because the parallel tables hold entries of different types. It returns a copy, or
    // an empty entry where a table is shorter than the film list, so callers can subscript the
    // result without a test.
    const auto entry = [h](const auto& table, int k) {
        using Entry = typename std::decay_t<decltype(table)>::value_type::value_type;
        return h < int(table.size()) && k < int(table[h].size()) ? table[h][k] : Entry{};
    };
    // Sized by the description table, not by the number of films, so each use checks its index
    // against this list's own size.
    introTextOfIchVideo.assign(h < int(WWWVideoText.size()) ? WWWVideoText[h].size() : 0, std::string());
    j = 0;
    if (DescriptionOfIchVideo) DescriptionOfIchVideo->text.clear();

    const Element* rowTemplate = scene().Template("VideoThumbnailPanelPrefab");
    if (n > 0 && (!VideoListContent || !rowTemplate)) {
        LogError("the scene has no VideoListContent or template VideoThumbnailPanelPrefab");
        return;
    }
    float y = 0;
    for (int k = 0; k < n; ++k) {
        const std::string descriptionPath = entry(WWWVideoText, k)[0];
        Log("WWWVideoText isv: " + descriptionPath);
        const bool described = !descriptionPath.empty() && FileExists(descriptionPath);
        Show(DDownImageDescEachVid, described);
        if (described && k < int(introTextOfIchVideo.size())) introTextOfIchVideo[k] = ReadViewerText(descriptionPath);

        Element* element = scene().Instantiate(*rowTemplate, VideoListContent);
        // Named by their place in the list, as the other lists' rows, so a script can reach each.
        element->SetName(std::to_string(k));
        element->SetLocalPosition({kVideoRowX, y, 0});
        element->rt.localScale = {1, 1, 1};
        auto* row = element->AddComponent<VideoThumbnailPanel>();
        // A failed bind is logged and the row kept, which is why its members are tested for null
        // below.
        if (auto bound = row->Bind(); !bound) LogError(bound.error());
        sampleButtonVideoARR[k] = row;

        // The placeholder keeps its own aspect; ShowPicture falls back to it for "404 Not Found".
        const float aspect = ShowPicture(row->currentVideoImage, entry(WWWVideoThumbs, k)[0]);
        if (row->ARFVideoThumbnailImage) row->ARFVideoThumbnailImage->aspectRatio = aspect;

        const int kind = KindFlag(videos[k][1]);
        const std::string location = videos[k][0];
        // Each film's triple holds location, kind and display mode, in that order.
        const int mode = DisplayMode(videos[k][2]);
        row->currentVideoINT = k;
        row->currentVideoINTFLAG = kind;
        row->currentVideoINT2D3D = mode;
        row->currentVideoUrl = location;

        // The pair holds the title file's path and a flag. A film without an entry has an empty
        // flag, so the template's own title text stays.
        const StringPair title = entry(WWWVideoTextTITLE, k);
        if ((title[1] == "0" || title[1] == "2" || title[1] == "1") && row->VideoThumbnailTitle)
            row->VideoThumbnailTitle->text = ReadViewerText(title[0]);

        // Captures copies of all it passes on, so the handler does not depend on the tables
        // staying as they are now. The index k lets showVideoPanel find the matching row and
        // description.
        auto open = [this, k, location, kind, mode] { showVideoPanel(k, location, kind, false, mode); };
        if (row->VideoThumbnailButtonImage) row->VideoThumbnailButtonImage->onClick.AddListener(open);
        // The first film also serves the feature bar's button and, through the two stored values,
        // ShowFirstPanel.
        if (k == 0) {
            currentVideoINTFLAGFIRST = kind;
            currentVideoINTFLAGFIRST2D3D = mode;
            if (Videobutton) Videobutton->onClick.AddListener(open);
            if (DescriptionOfIchVideo && !introTextOfIchVideo.empty()) DescriptionOfIchVideo->text = introTextOfIchVideo[0];
        }
        y -= kVideoRowPitch;
    }
}

// Shows film number index: marks its row, sets its description, lays the panel out for a flat or a
// 3D film, then hands the location to the player. An index outside the list is allowed; it marks
// no row and leaves the description empty.
void ModalWindow::showVideoPanel(int index, const std::string& location, int kind, bool demo, int displayMode) {
    (void)demo;
    Log("show_VideoPanel");
    Show(OneVideoDescription, true);
    CloseFullWindowGallery();
    ResetOneAudioDescription();

    // The rows of this open: the list may still hold the last open's rows until the frame ends.
    const int rows = int(sampleButtonVideoARR.size());
    // Every row goes back to white before one is tinted, so at most one row looks chosen.
    for (int k = rows - 1; k >= 0; --k) {
        Log("How much is VideoListContent.childCount???????? : " + std::to_string(rows));
        if (sampleButtonVideoARR[k])
            for (Image* picture : RowPictures(&sampleButtonVideoARR[k]->element())) Tint(picture, Color::White());
    }
    if (index >= 0 && index < rows && sampleButtonVideoARR[index])
        for (Image* picture : RowPictures(&sampleButtonVideoARR[index]->element())) Tint(picture, kRowChosen);

    ReadyForOpening();
    if (DescriptionOfIchVideo) {
        DescriptionOfIchVideo->element().rt.anchoredPosition = {0, 0};
        DescriptionOfIchVideo->text = index >= 0 && index < int(introTextOfIchVideo.size()) ? introTextOfIchVideo[index] : "";
    }
    Show(VideoDescriptionPanel, true);
    ShowPair(VideobuttonActive, VideobuttonInactive, true);

    Show(AllVideoPanel, true);
    StartTask(CheckforVideoDescHeight(0.1f));
    current_video_gallery = index;

    if (objVPC) objVPC->SetCurrentVideoInt(displayMode);
    // Kept for FullScreenVideo, which changes the panel's anchors only for mode 0.
    currentVideoNumber = displayMode;
    Image* background = BlackBackgroundRotationObject ? BlackBackgroundRotationObject->GetComponent<Image>() : nullptr;
    // Modes 0 and 30 use the flat layout and all others the 3D one. The 3D branch hides the
    // description panels shown above, so it has to come after them.
    if (displayMode != 30 && displayMode != 0) {
        Tint(background, Color{0, 0, 0, 0});
        fixResponseContentVideo3D();
    } else {
        Tint(background, Color{0, 0, 0, 1});
        // A 3D film chosen before hid the button.
        Show(FullScreenVideoButton, true);
        SetBottomEdge(AllVideoPanel, 1494);
        // Reads the panel's height after its bottom edge is set, so the description starts 200
        // below the new edge: a height of 1000 puts it at -1200.
        SetTopEdge(VideoDescriptionPanel, -(200 + Height(AllVideoPanel)));
    }

    // An outside address (kind 1) is shown, not played.
    if ((kind == 0 || kind == 2) && objVPC) {
        objVPC->SetVideoURL(location);
        objVPC->PrepareVideoPlayerGameObjects();
    }

    // The film's sound and a guide's sound never play together.
    StopPlayingSound();

    if (DescriptionOfIchVideo) {
        Show(DescriptionOfIchVideo, false);
        Show(DescriptionOfIchVideo, true);
    }
    // The inactive icon is passed first, the reverse of HighlightNavigation, so this turns the
    // home highlight off. When a target opens, HighlightNavigation runs later and can turn it on
    // again.
    ShowPair(HomeButtonImageInactive, HomeButtonImageActive, true);
}

// With no film to show, the preview picture's panel stands in for the player, and the notice
// appears in the description below it.
void ModalWindow::showVideoPanelEmpty() {
    ReadyForOpening();
    Show(VideoDescriptionPanel, true);
    Show(AllPreviewPanel, true);
    ShowPair(VideobuttonActive, VideobuttonInactive, true);
    if (VideoTextDescription) VideoTextDescription->text = kVideosSoon;
    // A portrait picture gets the fixed edge that the text panel's fit also uses. Otherwise the
    // edge moves by the picture's size delta: from 100 with a delta of -400 it goes to 500.
    if (ARFPreviewImage && ARFPreviewImage->aspectRatio < 1) SetBottomEdge(AllPreviewPanel, 1300);
    else if (AllPreviewPanel && PreviewImage)
        SetBottomEdge(AllPreviewPanel, AllPreviewPanel->rt.offsetMin().y - PreviewImage->element().rt.sizeDelta.y);
    SetTopEdge(VideoDescriptionPanel, -(Height(AllPreviewPanel) + 200));
}

// A toggle on current_FullScreenVideo: 0 enters full screen, any other value leaves it. The turn
// made on entry is remembered in current_Right so that leaving can undo it.
void ModalWindow::FullScreenVideo() {
    const std::array<Element*, 4> safeImages = {SafeImageAndroid1, SafeImageAndroid2, SafeImageIOSOne, SafeImageIOSTwo};
    if (current_FullScreenVideo == 0) {
        for (Element* e : {NavigationPanel, TopPanel, ContentButtonsPanel, GalleryDescriptionPanel, TextPanel, PDFPanel,
                           AudioDescriptionPanel, VideoDescriptionPanel, KebabButtonPanel})
            Show(e, false);
        ShowPair(KebabIconInactive, KebabIconActive, true);
        // The panel was hidden directly, so the flag must follow; left set, the next
        // CloseKebabThen would toggle a menu that is already closed.
        KebabPanelFlag = false;
        Show(OneVideoDescription, false);
        SetBottomEdge(VideoPanel, 0);

        const Screen& screen = scene().screen();
        // Height over width: 2400 by 1080 gives 2.22 and black safe areas, 1920 by 1080 gives 1.78
        // and transparent ones. A width of 0 counts as 0, and exactly 1.8 leaves the colours
        // alone.
        const float r = screen.width > 0 ? float(screen.height) / float(screen.width) : 0;
        if (r > 1.8f)
            for (Element* e : safeImages) Tint(ImageOf(e), Color{0, 0, 0, 1});
        else if (r < 1.8f)
            for (Element* e : safeImages) Tint(ImageOf(e), Color{0, 0, 0, 0});

        const bool right = screen.orientation == DeviceOrientation::LandscapeRight;
        if (AllVideoPanel)
            AllVideoPanel->rt.localRotation = AllVideoPanel->rt.localRotation * Quat::AngleAxis(right ? 90.0f : -90.0f, {0, 0, 1});
        // Stored because the device may be held differently by the time full screen ends.
        if (right) current_Right = 1;

        if (currentVideoNumber == 0 && AllVideoPanel) {
            // The panel takes the parent's height as its width and the other way round, centred,
            // so that turned by a quarter it fills the screen.
            Element* parent = AllVideoPanel->parent();
            // Worked through for a parent 1080 wide and 2160 high: e is 0.5 and f is 1, so the
            // anchors run from -0.5 to 1.5 across and 0.25 to 0.75 up. That makes the panel 2160
            // wide and 1080 high, which covers the parent after the quarter turn.
            const float e = parent && parent->rect().height > 0 ? parent->rect().width / parent->rect().height : 1;
            const float f = 0.5f / e;
            AllVideoPanel->rt.anchorMin = {0.5f - f, 0.5f - e / 2};
            AllVideoPanel->rt.anchorMax = {0.5f + f, 0.5f + e / 2};
            AllVideoPanel->rt.anchoredPosition = {0, 0};
            // With both offsets at zero the panel's size comes from the anchors alone.
            AllVideoPanel->rt.SetOffsetMin({0, 0});
            AllVideoPanel->rt.SetOffsetMax({0, 0});
        }
        Show(DescriptionOfIchVideo, false);
        current_FullScreenVideo = 1;
        return;
    }

    Show(TopPanel, true);
    Show(ContentButtonsPanel, true);
    Show(OneVideoDescription, true);
    // The applied home colour; white when the design set none.
    Color home = Color::White();
    // A colour that cannot be parsed leaves white too.
    if (objPTF)
        if (auto parsed = ParseHexColor(objPTF->ControlDesignApp.HomeFormaColor)) home = *parsed;
    for (Element* e : safeImages) Tint(ImageOf(e), home);

    // The opposite quarter turn brings back the rotation from before full screen. It needs
    // current_Right as set on entry, so the reset to 0 waits until the end.
    if (AllVideoPanel)
        AllVideoPanel->rt.localRotation =
            AllVideoPanel->rt.localRotation * Quat::AngleAxis(current_Right == 1 ? -90.0f : 90.0f, {0, 0, 1});
    // Only mode 0 had its anchors changed on entry, so only that mode has them put back.
    if (currentVideoNumber == 0 && AllVideoPanel) {
        AllVideoPanel->rt.anchorMin = {0, 0};
        AllVideoPanel->rt.anchorMax = {1, 1};
        SetBottomEdge(AllVideoPanel, 1494);
        SetTopEdge(AllVideoPanel, -200);
        if (BackVideoPanel) {
            BackVideoPanel->rt.SetOffsetMin({0, 0});
            BackVideoPanel->rt.SetOffsetMax({0, 0});
        }
        SetBottomEdge(VideoPanel, 90);
        Show(VideoDescriptionPanel, true);
        // Runs last because it sets the bottom edge anew from the picture's aspect and places the
        // description under the result; the top edge of -200 stays as set here.
        fixResponseContent("VIDEO");
    }
    Show(DescriptionOfIchVideo, true);
    current_FullScreenVideo = 0;
    current_Right = 0;
}

} // namespace zeko

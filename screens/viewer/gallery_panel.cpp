// The picture gallery's panel: showing it, stepping through the pictures, the full window and the
// full screen turned for landscape viewing, and its two collapsible description areas. The
// pictures themselves are prepared and loaded in gallery_pictures.cpp.
#include <algorithm>

#include "engine/element.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

constexpr const char* kGalleryEmpty = "Die Galerieinhalte erscheinen demnächst.";

}  // namespace

// The gallery's row of the panels' height fitting: the picture area above its title strip, the
// picture at scale 1, and the summary panel right below the gallery panel.
void ModalWindow::FitGalleryContent() {
    SetBottomEdge(AllGalleryPanel, m_galleryPanelBottom);
    SetBottomEdge(GalleryPanel, 90);
    if (ArtworkImage) ArtworkImage->rt.localScale = {1, 1, 1};
    SetTopEdge(GalleryDescriptionPanel, -(Height(AllGalleryPanel) + 200));
}

void ModalWindow::showGalleryPanel() {
    ReadyForOpening();
    Show(GalleryDescriptionPanel, true);
    Show(AllGalleryPanel, true);
    ShowPair(GallerybuttonActive, GallerybuttonInactive, true);
    current_Picture_gallery = 1;
    // The counter says picture 1, so picture 1 is what the panel shows, also when the visitor
    // comes back from another feature after stepping.
    if (!introImagesGallery.empty()) ShowGalleryPicture(1);
    else FitGalleryContent();
    ResetOneVideoDescription();
    ResetOneAudioDescription();
    if (GalleryTextForEachPic) GalleryTextForEachPic->element().rt.anchoredPosition = {19, 0};
}

void ModalWindow::showGalleryPanelEmpty() {
    ReadyForOpening();
    Show(GalleryDescriptionPanel, true);
    Show(AllPreviewPanel, true);
    ShowPair(GallerybuttonActive, GallerybuttonInactive, true);
    if (GalleryTextDescription) GalleryTextDescription->text = kGalleryEmpty;
    if (AllPreviewPanel) {
        // The preview picture belongs to the text panel; a scene without it keeps the panel's edge.
        if (Element* preview = AllPreviewPanel->Find("PreviewImage")) {
            const AspectRatioFitter* fitter = preview->GetComponent<AspectRatioFitter>();
            if (!fitter)
                if (Element* arf = AllPreviewPanel->Find("ARFPreviewImage")) fitter = arf->GetComponent<AspectRatioFitter>();
            if (fitter && fitter->aspectRatio < 1) SetBottomEdge(AllPreviewPanel, 1300);
            else SetBottomEdge(AllPreviewPanel, AllPreviewPanel->rt.offsetMin().y - preview->rt.sizeDelta.y);
        }
    }
    SetTopEdge(GalleryDescriptionPanel, -(Height(AllPreviewPanel) + 200));
}

void ModalWindow::ShowGalleryPicture(int number) {
    const int k = number - 1;
    if (k < 0 || k >= int(introImagesGallery.size())) return;
    m_shownGalleryPicture = k;
    KeepGalleryPicturesAround(k);
    // A picture still on its way shows the spinner until its task puts it in.
    ShowArtwork(introImagesGallery[k]);
    LoadGalleryTexts(k);
    Show(ImgDescOfEachGallery, !introImagesTITLEGallery[k].empty());
    if (DescriptionOfEachGallery) DescriptionOfEachGallery->text = introImagesTITLEGallery[k];
    if (GalleryTextForEachPic) GalleryTextForEachPic->text = introImagesTextGallery[k] + "\n\n\n\n";
    FitGalleryContent();
}

void ModalWindow::RightButtonImageGoFunction() {
    const int n = int(introImagesGallery.size());
    if (current_Picture_gallery + 1 > n) return;
    ShowGalleryPicture(current_Picture_gallery + 1);
    current_Picture_gallery += 1;
    // From the last picture the next press shows the first.
    if (current_Picture_gallery == n) current_Picture_gallery = 0;
}

void ModalWindow::LeftButtonImageGoFunction() {
    if (current_Picture_gallery <= 1) return;
    ShowGalleryPicture(current_Picture_gallery - 1);
    // Back on picture 1 the counter says 1, as after opening: Left then rests and Right shows
    // picture 2.
    current_Picture_gallery -= 1;
}

void ModalWindow::FullWindowGallery() {
    fullwindowActive = true;
    Show(CloseGalleryFullWindowButton, true);
    Show(GalleryFullScreenButton, true);
    Show(GalleryFullWindowButton, false);
    Show(ImageDescriptionOfEachImageC9, false);
    Show(LeftButtonImage, false);
    Show(RightButtonImage, false);
    // The summary panel would cover the enlarged picture.
    Show(GalleryDescriptionPanel, false);
    if (ArtworkImage) ArtworkImage->rt.localScale = {1, 1, 1};
    SetBottomEdge(AllGalleryPanel, 0);
    SetTopEdge(AllGalleryPanel, -200);
    SetBottomEdge(GalleryPanel, 0);
}

void ModalWindow::CloseFullWindowGallery() {
    Show(CloseGalleryFullWindowButton, false);
    Show(GalleryFullScreenButton, false);
    Show(DescriptionOfEachGalleryFullscreen, false);
    Show(GalleryFullWindowButton, true);
    Show(ImageDescriptionOfEachImageC9, true);
    Show(LeftButtonImage, true);
    Show(RightButtonImage, true);
    FitGalleryContent();
    Show(GalleryDescriptionPanel, true);
    fullwindowActive = false;
}

void ModalWindow::FullScreenGallery() {
    const std::array<Element*, 4> safeImages = {SafeImageAndroid1, SafeImageAndroid2, SafeImageIOSOne, SafeImageIOSTwo};
    if (current_FullScreenGallery == 0) {
        for (Element* e : {NavigationPanel, TopPanel, ContentButtonsPanel, GalleryDescriptionPanel, TextPanel, PDFPanel,
                           AudioDescriptionPanel, VideoDescriptionPanel, KebabButtonPanel})
            Show(e, false);
        Show(CloseGalleryFullWindowButton, false);
        Show(OneVideoDescription, false);
        ShowPair(KebabIconInactive, KebabIconActive, true);
        KebabPanelFlag = false;
        SetBottomEdge(GalleryPanel, 0);

        const bool right = scene().screen().orientation == DeviceOrientation::LandscapeRight;
        const float turn = right ? 90.0f : -90.0f;
        if (AllGalleryPanel) AllGalleryPanel->rt.localRotation = AllGalleryPanel->rt.localRotation * Quat::AngleAxis(turn, {0, 0, 1});
        if (right) current_Right_Gallery = 1;

        for (Element* e : safeImages) Tint(ImageOf(e), Color{0, 0, 0, 1});

        // The panel takes the parent's height as its width and the other way round, centred, so
        // that turned by a quarter it fills the screen.
        Element* parent = AllGalleryPanel ? AllGalleryPanel->parent() : nullptr;
        const float e = parent && parent->rect().height > 0 ? parent->rect().width / parent->rect().height : 1;
        const float f = 0.5f / e;
        const auto turnedFrame = [&](Element* x) {
            x->rt.anchorMin = {0.5f - f, 0.5f - e / 2};
            x->rt.anchorMax = {0.5f + f, 0.5f + e / 2};
            x->rt.anchoredPosition = {0, 0};
            x->rt.SetOffsetMin({0, 0});
            x->rt.SetOffsetMax({0, 0});
        };
        if (AllGalleryPanel) turnedFrame(AllGalleryPanel);
        // The picture leaves the turned panel for the safe area, turned the same way and framed
        // the same way, so it fills the landscape screen whatever the panel's own layout.
        if (ArtworkImage && SafeAreaFitter1) {
            ArtworkImage->SetParent(SafeAreaFitter1);
            ArtworkImage->rt.localRotation = Quat::AngleAxis(turn, {0, 0, 1});
            ArtworkImage->rt.localScale = {1, 1, 1};
            turnedFrame(ArtworkImage);
        }
        Show(DescriptionOfIchVideo, false);
        current_FullScreenGallery = 1;
        return;
    }

    Show(TopPanel, true);
    Show(ContentButtonsPanel, true);
    // The applied home colour; white when the design set none.
    Color home = Color::White();
    if (objPTF)
        if (auto parsed = ParseHexColor(objPTF->ControlDesignApp.HomeFormaColor)) home = *parsed;
    for (Element* e : safeImages) Tint(ImageOf(e), home);

    if (AllGalleryPanel)
        AllGalleryPanel->rt.localRotation =
            AllGalleryPanel->rt.localRotation * Quat::AngleAxis(current_Right_Gallery == 1 ? -90.0f : 90.0f, {0, 0, 1});
    // Back into its frame (the picture's aspect keeper inside the black panel) as its first child.
    Element* home_parent = ARFArtworkImageElement ? ARFArtworkImageElement : BlackGalleryPanel;
    if (ArtworkImage && home_parent) {
        ArtworkImage->SetParent(home_parent);
        ArtworkImage->SetAsFirstSibling();
        ArtworkImage->rt.localRotation = Quat::Identity();
        ArtworkImage->rt.anchorMin = {0, 0};
        ArtworkImage->rt.anchorMax = {1, 1};
        ArtworkImage->rt.SetOffsetMin({0, 0});
        ArtworkImage->rt.SetOffsetMax({0, 0});
    }
    if (AllGalleryPanel) {
        SetBottomEdge(AllGalleryPanel, 1494);
        SetTopEdge(AllGalleryPanel, -200);
        AllGalleryPanel->rt.anchorMin = {0, 0};
        AllGalleryPanel->rt.anchorMax = {1, 1};
    }
    SetBottomEdge(GalleryPanel, 90);
    if (BlackGalleryPanel) {
        BlackGalleryPanel->rt.SetOffsetMin({0, 0});
        BlackGalleryPanel->rt.SetOffsetMax({0, 0});
    }
    FullWindowGallery();
    current_FullScreenGallery = 0;
    current_Right_Gallery = 0;
}

void ModalWindow::ChangeStateLengthOfEachGalleryDescPanel() {
    if (!ImageDescriptionOfEachImageC9) return;
    ImageDescriptionOfEachImageC9->enabled = false;
    Show(ScrollbarGallery, false);
    if (ImgDescOfEachGallery)
        if (auto* arrow = ImgDescOfEachGallery->GetComponent<Animator>()) arrow->SetBool("open", !arrow->GetBool("open"));
    Element& area = ImageDescriptionOfEachImageC9->element();
    if (DescEachGalleryFlag) {
        NewHeightEachGalleryDesc = 0;
        SetBottomEdge(&area, -NewHeightEachGalleryDesc);
        if (DescriptionOfEachGallery) DescriptionOfEachGallery->element().rt.anchoredPosition = {0, 0};
        DescEachGalleryFlag = false;
        return;
    }
    // The title with the picture's text below it.
    float h = DescriptionOfEachGallery ? DescriptionOfEachGallery->element().rect().height : 0;
    if (GalleryTextForEachPic) h += GalleryTextForEachPic->element().rect().height;
    NewHeightEachGalleryDesc = h;
    if (h > 1494) {
        NewHeightEachGalleryDesc = 1494;
        ImageDescriptionOfEachImageC9->enabled = true;
        Show(ScrollbarGallery, true);
    }
    SetBottomEdge(&area, -NewHeightEachGalleryDesc);
    DescEachGalleryFlag = true;
}

void ModalWindow::ChangeStateLengthGalleryDescPanel() {
    if (!BriefDescriptionGalleryC9) return;
    BriefDescriptionGalleryC9->enabled = false;
    Show(ScrollbarGreyGallery, false);
    if (ImgDescGallery)
        if (auto* arrow = ImgDescGallery->GetComponent<Animator>()) arrow->SetBool("open", !arrow->GetBool("open"));
    Element& area = BriefDescriptionGalleryC9->element();
    if (DescGalleryFlag) {
        NewHeightGalleryDesc = 90.1f;
        SetBottomEdge(&area, -NewHeightGalleryDesc);
        if (GalleryTextDescription) GalleryTextDescription->element().rt.anchoredPosition = {0, 0};
        DescGalleryFlag = false;
        return;
    }
    const float panel = Height(GalleryDescriptionPanel);
    NewHeightGalleryDesc = (GalleryTextDescription ? GalleryTextDescription->element().rect().height : 0) + 32;
    if (NewHeightGalleryDesc > panel) {
        NewHeightGalleryDesc = panel;
        BriefDescriptionGalleryC9->enabled = true;
        Show(ScrollbarGreyGallery, true);
    }
    SetBottomEdge(&area, -NewHeightGalleryDesc);
    DescGalleryFlag = true;
}

} // namespace zeko

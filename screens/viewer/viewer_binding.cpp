// The viewer's elements and built-in pictures, bound once with the rest of the main screen. A
// scene without the viewer (the synchronisation's own tests) still starts: what is missing is
// named in one log line.
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/services.h"
#include "screens/modal_window.h"

namespace zeko {

void ModalWindow::BindViewer(Element& root) {
    Binder v(root);
    PreviewImage = v.Image("PreviewImage");
    ARFPreviewImage = v.AspectRatioFitter("ARFPreviewImage");
    PreviewTitle = v.Text("PreviewTitle");
    PDFDescriptionScroll = v.ScrollRect("PDFDescriptionScroll");
    PDFTextDescription = v.Text("PDFTextDescription");
    PDFDescriptionScrollbar = v.Element("PDFDescriptionScrollbar");
    PDFDescButtonImage = v.Element("PDFDescButtonImage");
    PDFListContent = v.Element("PDFListContent");
    PDFListScrollbar = v.Element("PDFListScrollbar");
    VideoPanel = v.Element("VideoPanel");
    VideoPlayerRawImage = v.Element("VideoPlayerRawImage");
    TargetPasswordPanel = v.Element("TargetPasswordPanel");
    PasswordTopImagePanel = v.Image("PasswordTopImagePanel");
    ARFTargetPasswordTopImagePanel = v.AspectRatioFitter("ARFTargetPasswordTopImagePanel");
    PasswordTopTitlePanel = v.Text("PasswordTopTitlePanel");
    PasswordTextDescription = v.Text("PasswordTextDescription");
    InputFieldPassword = v.InputField("InputFieldPassword");
    TextInputFieldPassword = v.Text("TextInputFieldPassword");
    WrongPasswortText = v.Element("WrongPasswortText");
    WebViewTopPanel = v.Element("WebViewTopPanel");
    WebViewBackButtonText = v.Text("WebViewBackButtonText");
    WebViewContainer = v.Element("WebViewContainer");
    // The video player's elements come with the video panel; they may be absent until then.
    Binder media(root);
    NewVideoSlider = media.Element("NewVideoSlider");
    NewVideoSlider3D = media.Element("NewVideoSlider3D");
    ButtonVideoContent3DActiveImg = media.Element("ButtonVideoContent3DActiveImg");
    ButtonVideoContent3DInactiveImg = media.Element("ButtonVideoContent3DInactiveImg");
    Progress = media.Element("Progress");
    AudioImage = media.Element("AudioImage");
    ARFAudioImage = media.AspectRatioFitter("ARFAudioImage");
    BackgroundProgress = media.Element("BackgroundProgress");
    BlackBackgroundRotationObject = media.Element("BlackBackgroundRotationObject");
    if (VideoPlayerRawImage) imageFitter = VideoPlayerRawImage->GetComponent<AspectRatioFitter>();
    if (!v.ok()) {
        std::string names;
        for (const auto& name : v.missing()) names += (names.empty() ? "" : ", ") + name;
        Log("ModalWindow: viewer elements not in the scene: " + names);
    }

    if (SpriteLibrary* sprites = root.scene() ? root.scene()->services().sprites : nullptr) {
        // The bar's background for 3, 4, 5 and 6 children.
        ContentButtonPanelOne = sprites->Get("NavBarContentTwo");
        ContentButtonPanelTwo = sprites->Get("NavBarContentThree");
        ContentButtonPanelThree = sprites->Get("NavBarContentFour");
        ContentButtonPanelFour = sprites->Get("NavBarContentFive");
        // The kebab menu's card for 1 to 4 items.
        KebabButtonPanelOne = sprites->Get("KebabMenuOne");
        KebabButtonPanelTwo = sprites->Get("KebabMenuTwo");
        KebabButtonPanelThree = sprites->Get("KebabMenuThree");
        KebabButtonPanelFour = sprites->Get("KebabMenuFour");
    }
}

} // namespace zeko

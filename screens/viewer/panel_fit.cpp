// The height fitting all feature panels share: the outer panel fits below its picture and the
// description panel starts 200 units below it. The picture's fitter is applied first, so its size
// answers for the panel as the panel now is, not as the last frame's layout left it.
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"

namespace zeko {

using namespace screens;

namespace {

float BottomEdge(const Element* e) { return e ? e->rt.offsetMin().y : 0; }

struct FitPanels {
    Element* outer;
    Element* description;
    Element* picture;
    AspectRatioFitter* fitter;
};

// The picture's height above what its panel gives it (negative: it needs less). The fitter's
// element is the one whose size follows the picture; the picture may sit stretched inside it.
float PictureSizeDeltaHeight(const FitPanels& p) {
    if (!p.fitter) return p.picture ? p.picture->rt.sizeDelta.y : 0;
    p.fitter->Apply();
    return p.fitter->element().rt.sizeDelta.y;
}
float Aspect(const FitPanels& p) { return p.fitter ? p.fitter->aspectRatio : 1; }

// The kinds other than "VIDEO": from bottom edge -1494 and top edge 1466.
void FitBelowPicture(const FitPanels& p, float portraitBottomEdge) {
    SetBottomEdge(p.outer, -1494);
    SetTopEdge(p.description, 1466);
    const float a = PictureSizeDeltaHeight(p);
    if (a < 0) {
        SetBottomEdge(p.outer, BottomEdge(p.outer) - a);
        SetTopEdge(p.description, -a);
    }
    if (Aspect(p) < 1) SetBottomEdge(p.outer, portraitBottomEdge);
    SetTopEdge(p.description, -(Height(p.outer) + 200));
}

Element* ElementOf(Component* c) { return c ? &c->element() : nullptr; }

}  // namespace

void ModalWindow::fixResponseContent(const std::string& kind) {
    if (kind == "VIDEO") {
        const FitPanels p{AllVideoPanel, VideoDescriptionPanel, VideoPlayerRawImage, imageFitter};
        Show(NewVideoSlider, true);
        SetBottomEdge(VideoPanel, 90);
        SetBottomEdge(p.outer, 1494);
        SetTopEdge(p.description, -1466);
        const float a = PictureSizeDeltaHeight(p);
        if (a < 0) {
            SetBottomEdge(p.outer, BottomEdge(p.outer) - a);
            SetTopEdge(p.description, -a);
            Log("resp 1");
        }
        if (Aspect(p) < 1) {
            SetBottomEdge(p.outer, 900);
            Log("resp 2");
        } else {
            Log("resp 3");
        }
        SetTopEdge(p.description, -(Height(p.outer) + 200));
    } else if (kind == "AUDIO") {
        FitBelowPicture({AllAudioPanel, AudioDescriptionPanel, AudioImage, ARFAudioImage}, 1210);
    } else if (kind == "TEXT") {
        FitBelowPicture({AllPreviewPanel, DocumentPDF ? PDFPanel : TextPanel, ElementOf(PreviewImage), ARFPreviewImage}, 1300);
    } else if (kind == "GALLERY") {
        SetBottomEdge(AllGalleryPanel, -1494);
        SetTopEdge(GalleryDescriptionPanel, 1466);
        SetBottomEdge(GalleryPanel, 90);
        if (ArtworkImage) ArtworkImage->rt.localScale = {1, 1, 1};
        FitBelowPicture({AllGalleryPanel, GalleryDescriptionPanel, ArtworkImage, ARFArtworkImage}, 900);
    }
}

void ModalWindow::fixResponseContentVideo3D() {
    Show(OneVideoDescription, false);
    Show(VideoDescriptionPanel, false);
    // Without the list below it, the 3D view reaches down to the feature bar where the list would
    // end; otherwise the scan view under the viewer shows through between them.
    SetBottomEdge(AllVideoPanel, BottomEdge(VideoDescriptionPanel));
    VideoContent3DFlag = true;
    Show(ButtonVideoContent3DActiveImg, true);
    Show(ButtonVideoContent3DInactiveImg, false);
    for (Element* e : {Progress, BackgroundProgress, NewVideoSlider, NewVideoSlider3D}) Show(e, false);
    Show(FullScreenVideoButton, false);
}

} // namespace zeko

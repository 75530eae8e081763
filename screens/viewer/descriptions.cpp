// The collapsible description areas: each arrow button opens its area to the height of its text
// (capped, with scrolling beyond the cap) and closes it again; the per-video and per-audio areas
// are reset whenever another panel opens.
#include "engine/scene.h"
#include "engine/task.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "screens/viewer/description_area.h"

namespace zeko {

using namespace screens;

namespace {

// The two modes write different fields of the rect: a height of 300 becomes a sizeDelta of {0,
// 300} when sized by height, otherwise a bottom offset of -300 with the left offset kept.
void ApplyHeight(const DescriptionArea& a, float height) {
    if (!a.area) return;
    RectTransform& rt = a.area->element().rt;
    if (a.sizedByHeight) rt.sizeDelta = {0, height};
    else rt.SetOffsetMin({rt.offsetMin().x, -height});
}

// Flips the animator's flag relative to its present value, without looking at the area's own open
// flag.
void InvertArrow(Element* arrow) {
    if (!arrow) return;
    if (auto* animator = arrow->GetComponent<Animator>()) animator->SetBool("open", !animator->GetBool("open"));
}

// The arrow points up while its area is open; the resets turn it back to no rotation.
void PointArrow(Element* arrow, bool open) {
    // The rotation is set outright, not added to the present one, so repeated calls don't
    // accumulate.
    if (arrow) arrow->rt.localRotation = open ? Quat::AngleAxis(180, {0, 0, 1}) : Quat::Identity();
}

// Forces the closed state instead of toggling, so it gives the same result whether the area was
// open or already closed. The bottom edge goes to 0, which matches only areas whose collapsed
// height is 0.
void ResetArea(ScrollRect* area, Element* scrollbar, Element* arrow, float& stored, Text* text, bool& open) {
    if (area) {
        area->enabled = false;
        area->element().rt.SetOffsetMin({area->element().rt.offsetMin().x, 0});
    }
    Show(scrollbar, false);
    if (arrow) arrow->rt.localRotation = Quat::Identity();
    stored = 0;
    if (text) text->element().rt.anchoredPosition = {0, 0};
    open = false;
}

}  // namespace

// `open` and `stored` are references, so the writes here land in the window's own fields and the
// next click reads them.
void ToggleDescriptionArea(const DescriptionArea& a, const OpenRule& openRule) {
    // Scrolling goes off on every click; only the opening branch turns it on again, and only when
    // the rule asks for it.
    if (a.area) a.area->enabled = false;
    Show(a.scrollbar, false);
    InvertArrow(a.arrow);
    if (a.open) {
        a.stored = a.collapsed;
        ApplyHeight(a, a.collapsed);
        // Scrolling may have moved the text, so closing puts it back to its start position.
        if (a.text) a.text->element().rt.anchoredPosition = {0, 0};
        PointArrow(a.arrow, false);
        a.open = false;
        return;
    }
    // The margin counts towards the cap: a text of 500 with a margin of 32 enters the rule as 532.
    const OpenHeight o = openRule(Height(a.text ? &a.text->element() : nullptr) + a.margin);
    a.stored = o.height;
    ApplyHeight(a, o.height);
    if (o.scrolls) {
        if (a.area) a.area->enabled = true;
        Show(a.scrollbar, true);
    }
    PointArrow(a.arrow, true);
    a.open = true;
}

OpenRule CappedAt(float cap) {
    return [cap](float h) { return h > cap ? OpenHeight{cap, true} : OpenHeight{h, false}; };
}

OpenRule CappedAtPanel(const Element* panel) {
    // The panel is measured when the rule runs, not when it is built. The rule keeps a bare
    // pointer, so the panel must outlive it.
    return [panel](float h) { return CappedAt(Height(panel))(h); };
}

void ModalWindow::ChangeStateLengthOfIchVideoDescription() {
    // However short the text, the open per-video area scrolls.
    ToggleDescriptionArea({OneVideoDescription, ScrollbarVideo, DescriptionOfIchVideo, DDownImageDescEachVid, DescOfIchVideoFlag,
            NewHeightVideoDesc, 0, 0, false},
           [](float h) { return OpenHeight{std::min(h, 1110.0f), true}; });
}

void ModalWindow::ChangeStateLengthOfVideoDescriptionPanel() {
    ToggleDescriptionArea({VideoBriefDescriptionC9, ScrollbarGreyVideo, VideoTextDescription, DDImgVidDscPanel, DescOfVideoPanelFlag,
            NewHeightVideoPanelDesc, 90.1f, 32, false},
           CappedAtPanel(VideoDescriptionPanel));
}

// Unlike the per-video area, this one scrolls only above the cap: 1110 opens whole, 1200 opens at
// 1110 with scrolling.
void ModalWindow::ChangeStateLengthOfEachAudioDescPanel() {
    ToggleDescriptionArea({OneAudioDescription, ScrollbarAudio, DescriptionOfEachAudio, ImgDescOfEachAudio, DescEachAudioFlag,
            NewHeightEachAudioDesc, 0, 0, false},
           CappedAt(1110));
}

void ModalWindow::ChangeStateLengthOfAudioDescriptionPanel() {
    // A text of 200 opens to 232 if the panel is at least that high; closing returns to 90.1.
    ToggleDescriptionArea({AudioBriefDescriptionC9, ScrollbarGreyAudio, AudioTextDescription, DDImgAudioDscPanel, DescAudioPanelFlag,
            NewHeightAudioDesc, 90.1f, 32, false},
           CappedAtPanel(AudioDescriptionPanel));
}

void ModalWindow::ChangeStateLengthOfPDFDescriptionPanel() {
    ToggleDescriptionArea({PDFDescriptionScroll, PDFDescriptionScrollbar, PDFTextDescription, PDFDescButtonImage, DescPDFFlag,
            NewHeightPDFDesc, 90.1f, 32, false},
           CappedAtPanel(PDFPanel));
}

void ModalWindow::ChangeStateLengthOfIchCategoryDescription() {
    const Screen& screen = scene().screen();
    // A screen without a width gets ratio 0 and so takes the rule for the less tall screens.
    const float ratio = screen.width > 0 ? float(screen.height) / float(screen.width) : 0;
    ToggleDescriptionArea({CategoryShortDescription, ScrollbarGreyCategory, CategoryTextDescription, ImgCategoryDscPanel,
            DescOfCategoryPanelFlag, NewHeightCategoryPanelDesc, 95.85596f, 42, true},
           [ratio](float h) {
               // On a 1080 by 2400 screen (ratio about 2.22), a text of 1900 enters as 1942 and
               // opens at 1768 with scrolling.
               if (h > 1886 && ratio > 1.8f) return OpenHeight{1768, true};
               if (h > 1380 && ratio < 1.8f) return OpenHeight{1302, true};
               return OpenHeight{h, false};
           });
}

// The arrow button appears only for a text higher than 95, about the collapsed height; a missing
// text counts as 0 and hides it.
void ModalWindow::ActivateArrowIchCategoryDescription() {
    const float h = CategoryTextDescription ? Height(&CategoryTextDescription->element()) : 0;
    NewHeightCategoryPanelDesc = h;
    Show(DDownButtonCategoryDescButton, h > 95);
}

void ModalWindow::ResetOneVideoDescription() {
    ResetArea(OneVideoDescription, ScrollbarVideo, DDownImageDescEachVid, NewHeightVideoDesc, DescriptionOfIchVideo,
              DescOfIchVideoFlag);
}

void ModalWindow::ResetOneAudioDescription() {
    ResetArea(OneAudioDescription, ScrollbarAudio, ImgDescOfEachAudio, NewHeightEachAudioDesc, DescriptionOfEachAudio,
              DescEachAudioFlag);
}

// The height is read after the wait, so it is the one the text has by then. Exactly 140 still
// shows the arrow; a missing text counts as 0 and hides it.
Task<> ModalWindow::CheckforVideoDescHeight(float seconds) {
    co_await WaitForSeconds(seconds);
    HeightVideoDesc = DescriptionOfIchVideo ? Height(&DescriptionOfIchVideo->element()) : 0;
    Show(DDownImageDescEachVid, HeightVideoDesc >= 140);
}

} // namespace zeko

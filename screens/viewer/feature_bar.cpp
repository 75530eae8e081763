// The feature button bar. Pass 1 gives each shown feature button the next slot from the left;
// pass 2 lays the whole bar out again for its number of children (back button, features, kebab)
// with the gallery before the text button, and puts the background made for that number.
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"

namespace zeko {

using namespace screens;

namespace {

constexpr float kSlotBottom = 88.045f;
constexpr float kSlotTop = 86.025f;

// Insets from the bar's edges: left, right (the negated x of the upper-right offset), bottom, top.
void PlaceInBar(Component* button, float left, float right) {
    if (!button) return;
    RectTransform& rt = button->element().rt;
    rt.SetOffsetMin({left, kSlotBottom});
    rt.SetOffsetMax({-right, -kSlotTop});
}

struct BarLayout {
    std::shared_ptr<Sprite> ModalWindow::*background;
    float backLeft, backRight;
    std::vector<float> ModalWindow::*slotsLeft;
    std::vector<float> ModalWindow::*slotsRight;
    float kebabLeft, kebabRight;
};

// By the number of shown bar children, 3 to 6.
const BarLayout kPass2[] = {
    {&ModalWindow::ContentButtonPanelOne, 401, 805, &ModalWindow::BttnLeftPosThreeChilds, &ModalWindow::BttnRightPosThreeChilds, 817.05f, 425.65f},
    {&ModalWindow::ContentButtonPanelTwo, 299.47f, 907.27f, &ModalWindow::BttnLeftPosFourChilds, &ModalWindow::BttnRightPosFourChilds, 908.64f, 334.06f},
    {&ModalWindow::ContentButtonPanelThree, 200.37f, 1006.37f, &ModalWindow::BttnLeftPosFiveChilds, &ModalWindow::BttnRightPosFiveChilds, 1028.5f, 214.2f},
    {&ModalWindow::ContentButtonPanelFour, 100.19f, 1106.55f, &ModalWindow::BttnLeftPosSixChilds, &ModalWindow::BttnRightPosSixChilds, 1120.46f, 122.24f},
};

int ShownChildren(const Element* bar) {
    if (!bar) return 0;
    int n = 0;
    for (const ElementPtr& child : bar->children()) n += child->activeSelf();
    return n;
}

}  // namespace

void ModalWindow::PlaceFeatureButton(Button* button, Element* icon, bool on, const std::vector<float>& left,
                                     const std::vector<float>& right, int& slot) {
    if (!on) {
        Show(button, false);
        Show(icon, false);
        return;
    }
    if (slot < int(left.size()) && slot < int(right.size())) PlaceInBar(button, left[slot], right[slot]);
    ++slot;
    Show(button, true);
    Show(icon, true);
    SetFeatureButtonHandler(button);
}

void ModalWindow::SetFeatureButtonHandler(Button* button) {
    if (!button) return;
    if (button == Videobutton) {
        // With videos the video list's own handler (the first video) stays.
        if (countVideoObject > 0) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { showVideoPanelEmpty(); });
    } else if (button == Audiobutton) {
        button->onClick.RemoveAllListeners();
        if (countAudiObject > 0) {
            button->onClick.AddListener([this] { showAudioPanel(); });
        } else {
            if (AudioTextDescription) AudioTextDescription->text = "Die Audioinhalte erscheinen demnächst";
            button->onClick.AddListener([this] { showAudioPanelEmpty(); });
        }
    } else if (button == Gallerybutton) {
        button->onClick.RemoveAllListeners();
        if (countGalleryObject > 0) button->onClick.AddListener([this] { showGalleryPanel(); });
        else button->onClick.AddListener([this] { showGalleryPanelEmpty(); });
    }
    // The text button keeps the one handler it got at scene start.
}

void ModalWindow::LayOutFeatureBar(int h) {
    const StringRow& target = (*TargetsList)[h];
    const auto on = [&](int column) { return Field(target, column) == strActiv; };

    ButtonXpositionCount = 0;
    if (Audiobutton) Audiobutton->onClick.RemoveAllListeners();
    if (Gallerybutton) Gallerybutton->onClick.RemoveAllListeners();
    PlaceFeatureButton(Videobutton, VideobuttonInactive, on(intVisibilityVideo), ButtonLeftposition, ButtonRightposition, ButtonXpositionCount);
    PlaceFeatureButton(Audiobutton, AudiobuttonInactive, on(intVisibilityAudio), ButtonLeftposition, ButtonRightposition, ButtonXpositionCount);
    PlaceFeatureButton(Textbutton, TextbuttonInactive, on(intVisibilityPreview), ButtonLeftposition, ButtonRightposition, ButtonXpositionCount);
    PlaceFeatureButton(Gallerybutton, GallerybuttonInactive, on(intVisibilityGallery), ButtonLeftposition, ButtonRightposition, ButtonXpositionCount);

    const int n = ShownChildren(ContentButtonsPanel);
    const BarLayout* layout = n >= 3 && n <= 6 ? &kPass2[n - 3] : nullptr;
    if (Image* bar = ImageOf(ContentButtonsPanel); bar && layout && this->*layout->background) bar->sprite = this->*layout->background;

    // The pass 2 tables hold a slot for every feature only beside a shown back button; without
    // it the pass 1 slots stay, and the kebab takes the next of them.
    if (!Shown(BackButton)) {
        if (ButtonXpositionCount < int(ButtonLeftposition.size()))
            PlaceInBar(KebabButton, ButtonLeftposition[ButtonXpositionCount], ButtonRightposition[ButtonXpositionCount]);
        return;
    }
    if (!layout) return;
    XpositionCount = 0;
    PlaceInBar(BackButton, layout->backLeft, layout->backRight);
    const std::vector<float>& left = this->*layout->slotsLeft;
    const std::vector<float>& right = this->*layout->slotsRight;
    PlaceFeatureButton(Videobutton, VideobuttonInactive, on(intVisibilityVideo), left, right, XpositionCount);
    PlaceFeatureButton(Audiobutton, AudiobuttonInactive, on(intVisibilityAudio), left, right, XpositionCount);
    PlaceFeatureButton(Gallerybutton, GallerybuttonInactive, on(intVisibilityGallery), left, right, XpositionCount);
    PlaceFeatureButton(Textbutton, TextbuttonInactive, on(intVisibilityPreview), left, right, XpositionCount);
    PlaceInBar(KebabButton, layout->kebabLeft, layout->kebabRight);
}

} // namespace zeko

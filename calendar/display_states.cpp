/*
 * Paints a day button by sending colours for its face, label and secondary picture to the tween
 * manager. Setup has to supply these parts first, since a helper whose part or manager is missing
 * does nothing. Each state touches just the parts its look concerns and leaves the rest as they
 * were, so a highlight can be added to a face that is already coloured.
 */
#include "calendar/display_states.h"

#include "engine/log.h"
#include "engine/ui_graphics.h"

namespace zeko {

void DisplayState::Setup(Image* primaryImage, Image* secondaryImage, Text* buttonText, zeko::UITweenManager* uitweenManager) {
    PrimaryImage = primaryImage;
    SecondaryImage = secondaryImage;
    ButtonText = buttonText;
    UITweenManager = uitweenManager;
}

void DisplayState::Face(Color32 to, float duration) {
    if (UITweenManager && PrimaryImage) UITweenManager->ForceTween(*PrimaryImage, to, nullptr, duration);
}
void DisplayState::Label(Color32 to, float duration) {
    if (UITweenManager && ButtonText) UITweenManager->ForceTween(*ButtonText, to, nullptr, duration);
}
void DisplayState::Secondary(Color32 to) {
    if (UITweenManager && SecondaryImage) UITweenManager->ForceTween(*SecondaryImage, to, nullptr, 0);
}

void NormalDisplayState::UpdateState(OptionalDate buttonDate, OptionalDate calenderDate, OptionalDate, OptionalDate) {
    // Comes before the date check so that an old highlight disappears even when the dates are
    // missing.
    Secondary(kTransparent);
    if (!buttonDate || !calenderDate) {
        LogError("UHOH: buttonDate or calenderDate == null");
        return;
    }
    // Comparing the month without the year is enough within a page of 42 days, which cannot reach
    // the same month of another year.
    const bool inMonth = buttonDate->month() == calenderDate->month();
    Face(inMonth ? m_BtnImageColor : m_Btn_ImageColor_NotInMonth);
    Label(inMonth ? m_BtnTextColor : m_Btn_TextColor_NotInMonth);
}

void HoverDisplayState::UpdateState(OptionalDate, OptionalDate, OptionalDate, OptionalDate) {
    Face(m_BtnImageColor);
    Label(m_BtnTextColor);
}

void SelectedDisplayState::UpdateState(OptionalDate, OptionalDate, OptionalDate, OptionalDate) {
    Face(m_BtnImageColor, kFadeSeconds);
    Label(m_BtnTextColor, kFadeSeconds);
}

// For 10 to 14 March the 10th gets the start piece, the 12th the middle piece with its face
// cleared, and the 14th the end piece. The start is tested first, so a range of one day takes the
// start piece.
void HighlightedDisplayState::UpdateState(OptionalDate b, OptionalDate, OptionalDate s, OptionalDate e) {
    // Absent dates are equal to each other; an order with an absent date never holds.
    if (b == s) {
        if (SecondaryImage) SecondaryImage->sprite = m_FirstSelectionDate_HighlightSprite;
    } else if (b && s && e && *s < *b && *b < *e) {
        if (SecondaryImage) SecondaryImage->sprite = m_InBetween_Dates_HighlightSprite;
        Face(kTransparent);
    } else if (b == e) {
        if (SecondaryImage) SecondaryImage->sprite = m_LastSelectionDate_HighlightSprite;
    }
    Secondary(m_Highlight_Image_Color);
}

void DisableDisplayState::UpdateState(OptionalDate, OptionalDate, OptionalDate, OptionalDate) {
    Face(kTransparent);
    Label(kTransparent);
    Secondary(kTransparent);
}

} // namespace zeko

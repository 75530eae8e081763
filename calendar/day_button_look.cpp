/*
 * Derives one colour record from the group's design and copies it into the display states of a day
 * button. A design field that gives no colour leaves the record's default in place, so a partly
 * filled design still yields a complete look. The states hold their own copies, so a later change
 * to the record reaches a button only through another ApplyLook call.
 */
#include "calendar/day_button_look.h"

#include "calendar/calender_button.h"
#include "common/hex_color.h"
#include "common/text_trim.h"
#include "engine/services.h"
#include "sync/design_records.h"

namespace zeko {

std::optional<Color32> DesignColour32(const std::string& hex) {
    if (IsBlank(hex)) return std::nullopt;
    auto parsed = ParseHexColor(hex);
    if (!parsed) return std::nullopt;
    return Color32::From(*parsed);
}

Color32 Tint(Color32 c, float share) {
    // The cast cuts off decimals, so 0.5 is added to round. At share 0.2 a channel of 216 gives
    // 43.2 + 204 = 247.2 and becomes 247, and 2 becomes 204. The share must lie between 0 and 1 to
    // keep the result within a byte.
    auto mix = [share](std::uint8_t v) { return std::uint8_t(v * share + 255 * (1 - share) + 0.5f); };
    return {mix(c.r), mix(c.g), mix(c.b), 255};
}

DayButtonLook DayButtonLookFromDesign(const DesignMultiApp& d) {
    DayButtonLook look;
    // Chosen days and range tint change together or not at all, so a range cannot mix the design's
    // colour with a default.
    if (auto main = DesignColour32(d.GDFormaColor)) {
        look.selectedFace = *main;
        look.highlight = Tint(*main, 0.2f);
    }
    if (auto text = DesignColour32(d.GDPanelTextColor)) look.normalText = look.hoverText = *text;
    if (auto hover = DesignColour32(d.GDCategoryButtonBackgroundColor)) look.hoverFace = *hover;
    if (auto onMain = DesignColour32(d.GDCategoryButtonTextColorActiv)) look.selectedText = *onMain;
    return look;
}

void LoadRangeSprites(DayButtonLook& look, SpriteLibrary* sprites) {
    if (!sprites) return;
    look.firstSprite = sprites->Get("CalendarRangeStart");
    look.betweenSprite = nullptr;   // a plain strip
    look.lastSprite = sprites->Get("CalendarRangeEnd");
}

void ApplyLook(CalenderButton& b, const DayButtonLook& look) {
    // Existing states are kept, so the images, text and tween manager they got from Setup survive
    // a recolouring. Only fields are written here; the button looks the same until a state's
    // UpdateState runs.
    if (!b.m_NormalState) b.m_NormalState = std::make_unique<NormalDisplayState>();
    if (!b.m_HoverState) b.m_HoverState = std::make_unique<HoverDisplayState>();
    if (!b.m_SelectedState) b.m_SelectedState = std::make_unique<SelectedDisplayState>();
    if (!b.m_HighlightedState) b.m_HighlightedState = std::make_unique<HighlightedDisplayState>();
    if (!b.m_DisabledState) b.m_DisabledState = std::make_unique<DisableDisplayState>();
    b.m_NormalState->m_BtnImageColor = look.normalFace;
    b.m_NormalState->m_BtnTextColor = look.normalText;
    b.m_NormalState->m_Btn_ImageColor_NotInMonth = look.otherMonthFace;
    b.m_NormalState->m_Btn_TextColor_NotInMonth = look.otherMonthText;
    b.m_HoverState->m_BtnImageColor = look.hoverFace;
    b.m_HoverState->m_BtnTextColor = look.hoverText;
    b.m_SelectedState->m_BtnImageColor = look.selectedFace;
    b.m_SelectedState->m_BtnTextColor = look.selectedText;
    b.m_HighlightedState->m_FirstSelectionDate_HighlightSprite = look.firstSprite;
    b.m_HighlightedState->m_InBetween_Dates_HighlightSprite = look.betweenSprite;
    b.m_HighlightedState->m_LastSelectionDate_HighlightSprite = look.lastSprite;
    b.m_HighlightedState->m_Highlight_Image_Color = look.highlight;
}

} // namespace zeko

#pragma once
// The looks of a day button, one object per state. Every colour change goes through the
// calendar's tween manager.
#include <memory>
#include <optional>

#include "calendar/ui_tween_manager.h"
#include "engine/dates.h"
#include "engine/texture.h"

namespace zeko {

class Image;
class Text;

using OptionalDate = std::optional<Date>;

class DisplayState {
public:
    virtual ~DisplayState() = default;
    virtual void Setup(Image* primaryImage, Image* secondaryImage, Text* buttonText, zeko::UITweenManager* uitweenManager);
    virtual void UpdateState(OptionalDate buttonDate, OptionalDate calenderDate, OptionalDate selectedStartDate,
                             OptionalDate selectedEndDate) {}

    Image* PrimaryImage = nullptr;
    Image* SecondaryImage = nullptr;
    Text* ButtonText = nullptr;
    zeko::UITweenManager* UITweenManager = nullptr;

protected:
    // Face and text (or the secondary picture) to a colour, at once or over the duration.
    void Face(Color32 to, float duration = 0);
    void Label(Color32 to, float duration = 0);
    void Secondary(Color32 to);
};

constexpr Color32 kTransparent{0, 0, 0, 0};

class NormalDisplayState final : public DisplayState {
public:
    void UpdateState(OptionalDate buttonDate, OptionalDate calenderDate, OptionalDate, OptionalDate) override;
    Color32 m_BtnImageColor, m_BtnTextColor, m_Btn_ImageColor_NotInMonth, m_Btn_TextColor_NotInMonth;
};

class HoverDisplayState final : public DisplayState {
public:
    void UpdateState(OptionalDate, OptionalDate, OptionalDate, OptionalDate) override;
    Color32 m_BtnImageColor, m_BtnTextColor;
};

class SelectedDisplayState final : public DisplayState {
public:
    // The selected day fades in over this time.
    static constexpr float kFadeSeconds = 0.1f;
    void UpdateState(OptionalDate, OptionalDate, OptionalDate, OptionalDate) override;
    Color32 m_BtnImageColor, m_BtnTextColor;
};

class HighlightedDisplayState final : public DisplayState {
public:
    void UpdateState(OptionalDate buttonDate, OptionalDate, OptionalDate selectedStartDate, OptionalDate selectedEndDate) override;
    std::shared_ptr<Sprite> m_FirstSelectionDate_HighlightSprite;
    std::shared_ptr<Sprite> m_InBetween_Dates_HighlightSprite;
    std::shared_ptr<Sprite> m_LastSelectionDate_HighlightSprite;
    Color32 m_Highlight_Image_Color;
};

class DisableDisplayState final : public DisplayState {
public:
    void UpdateState(OptionalDate, OptionalDate, OptionalDate, OptionalDate) override;
};

} // namespace zeko

#pragma once
// CalenderButton: one day of a month page. It shows one of five display states and tells its
// calendar when the pointer enters, presses or leaves it (unless it is disabled).
#include <map>
#include <memory>
#include <string>

#include "calendar/display_states.h"
#include "engine/behaviour.h"
#include "engine/pointer.h"
#include "engine/result.h"

namespace zeko {

class Calender;

class CalenderButton final : public Behaviour, public IPointerEnterHandler, public IPointerDownHandler, public IPointerExitHandler {
public:
    enum class State { Normal = 0, Hover = 1, Selected = 2, Highlighted = 3, Disabled = 4 };

    Text* m_ButtonText = nullptr;
    Image* m_ButtonPrimaryImage = nullptr;
    Image* m_ButtonSecondaryImage = nullptr;

    std::unique_ptr<NormalDisplayState> m_NormalState;
    std::unique_ptr<HoverDisplayState> m_HoverState;
    std::unique_ptr<SelectedDisplayState> m_SelectedState;
    std::unique_ptr<HighlightedDisplayState> m_HighlightedState;   // may be absent
    std::unique_ptr<DisableDisplayState> m_DisabledState;
    std::map<State, DisplayState*> m_DisplayDictionary;

    State CurrentState = State::Normal;
    zeko::Date Date;
    Calender* m_Calender = nullptr;
    bool m_ShowDaysInOtherMonths = false;

    // The three elements of a copy of the day-button template, by name: "Label" (text), "Face"
    // and "Highlight" (pictures).
    Result<void> Bind();

    void Setup(Calender* calender, zeko::Date buttonDate, const std::string& text, bool showDaysInOtherMonths,
               zeko::UITweenManager* uiTweenManager);
    void UpdateState(State newState, OptionalDate calenderDate, OptionalDate selectedStartDate, OptionalDate selectedEndDate);
    void ResetToOriginal();

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

    const char* Kind() const override { return "calenderButton"; }

protected:
    // A fade must not outlive the elements it colours.
    void OnDestroy() override;

private:
    zeko::UITweenManager* m_tweens = nullptr;
};

const char* StateName(CalenderButton::State state);

} // namespace zeko

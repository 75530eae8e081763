/*
 * Runs one day button: Setup binds it to a date and a calendar page, UpdateState switches its
 * look, and the pointer handlers pass events on to the page's listeners. The button does not
 * decide on hover or selection itself; listeners call back into UpdateState. CurrentState is
 * shared by both directions, since a disabled button raises no events. Bind has to fill the three
 * graphics before Setup hands them to the display states.
 */
#include "calendar/calender_button.h"

#include "calendar/calender.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_graphics.h"

namespace zeko {

const char* StateName(CalenderButton::State state) {
    switch (state) {
        case CalenderButton::State::Normal: return "Normal";
        case CalenderButton::State::Hover: return "Hover";
        case CalenderButton::State::Selected: return "Selected";
        case CalenderButton::State::Highlighted: return "Highlighted";
        case CalenderButton::State::Disabled: return "Disabled";
    }
    return "?";
}

// Looks the parts up by name and then by component, so a child with the right name but the wrong
// component also counts as missing. On an error, the parts that were found stay assigned.
Result<void> CalenderButton::Bind() {
    Element& e = element();
    auto find = [&e](const char* name) { return e.Find(name); };
    Element* label = find("Label");
    Element* face = find("Face");
    Element* highlight = find("Highlight");
    m_ButtonText = label ? label->GetComponent<Text>() : nullptr;
    m_ButtonPrimaryImage = face ? face->GetComponent<Image>() : nullptr;
    m_ButtonSecondaryImage = highlight ? highlight->GetComponent<Image>() : nullptr;
    if (!m_ButtonText || !m_ButtonPrimaryImage || !m_ButtonSecondaryImage)
        return Error{e.Path() + ": a day button needs Label (text), Face and Highlight (images)"};
    return {};
}

void CalenderButton::Setup(Calender* calender, zeko::Date buttonDate, const std::string& text, bool showDaysInOtherMonths,
                           zeko::UITweenManager* uiTweenManager) {
    m_Calender = calender;
    Date = buttonDate;
    if (m_ButtonText) m_ButtonText->text = text;
    m_ShowDaysInOtherMonths = showDaysInOtherMonths;
    m_tweens = uiTweenManager;

    // The map holds plain pointers to states owned by the unique_ptr members, so it is rebuilt on
    // each Setup; a state replaced in between would otherwise leave a dangling entry.
    m_DisplayDictionary.clear();
    m_DisplayDictionary[State::Normal] = m_NormalState.get();
    m_DisplayDictionary[State::Hover] = m_HoverState.get();
    m_DisplayDictionary[State::Selected] = m_SelectedState.get();
    if (m_HighlightedState)
        m_DisplayDictionary[State::Highlighted] = m_HighlightedState.get();
    else
        Log("WARNING there's not highlight script defined, if this is the case, no highlight will be shown");
    m_DisplayDictionary[State::Disabled] = m_DisabledState.get();
    // An owned state may be null and still have an entry, hence the check. The graphics must be
    // handed over before ResetToOriginal below draws the first state.
    for (auto& [state, display] : m_DisplayDictionary)
        if (display) display->Setup(m_ButtonPrimaryImage, m_ButtonSecondaryImage, m_ButtonText, uiTweenManager);

    ResetToOriginal();
}

void CalenderButton::ResetToOriginal() {
    // Comparing month numbers is enough here, because a 42-day grid reaches no further than the
    // neighbouring months.
    const bool inMonth = m_Calender && Date.month() == m_Calender->Date.month();
    // Read as (show other months or in month) ? Normal : Disabled. On a March page, 1 April is
    // Disabled unless days of other months are shown.
    const State start = m_ShowDaysInOtherMonths || inMonth ? State::Normal : State::Disabled;
    UpdateState(start, m_Calender ? OptionalDate(m_Calender->Date) : std::nullopt, std::nullopt, std::nullopt);
}

void CalenderButton::UpdateState(State newState, OptionalDate calenderDate, OptionalDate selectedStartDate,
                                 OptionalDate selectedEndDate) {
    // Set before the lookup, so the pointer handlers and pickers go by the new state even when no
    // look exists for it.
    CurrentState = newState;
    auto found = m_DisplayDictionary.find(newState);
    if (found == m_DisplayDictionary.end() || !found->second) {
        // A button without a highlight look keeps its look; the picker goes on with the others.
        LogError(element().Path() + ": no display state for " + StateName(newState));
        return;
    }
    found->second->UpdateState(Date, calenderDate, selectedStartDate, selectedEndDate);
}

void CalenderButton::OnPointerEnter(PointerEventData&) {
    if (CurrentState == State::Disabled || !m_Calender) return;
    m_Calender->PointerEnter.Invoke(this, m_Calender);
}

void CalenderButton::OnPointerDown(PointerEventData&) {
    if (CurrentState == State::Disabled || !m_Calender) return;
    m_Calender->PointerDown.Invoke(this, Date, m_Calender);
}

void CalenderButton::OnPointerExit(PointerEventData&) {
    if (CurrentState == State::Disabled || !m_Calender) return;
    m_Calender->PointerExit.Invoke(this, m_Calender);
}

void CalenderButton::OnDestroy() {
    // The tween manager is null until Setup has run, and then this button has passed no graphics
    // to its display states either.
    if (m_tweens) {
        if (m_ButtonText) m_tweens->CancelTween(InstanceIdOf(*m_ButtonText), nullptr);
        if (m_ButtonPrimaryImage) m_tweens->CancelTween(InstanceIdOf(*m_ButtonPrimaryImage), nullptr);
        if (m_ButtonSecondaryImage) m_tweens->CancelTween(InstanceIdOf(*m_ButtonSecondaryImage), nullptr);
    }
    Behaviour::OnDestroy();
}

} // namespace zeko

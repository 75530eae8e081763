/*
 * Fills each calendar's rows with day buttons cloned from a template, then has the range picker
 * set itself up on them. A missing template ends the run before anything is changed, while a
 * calendar with too few rows is logged and skipped.
 */
#include "calendar/spawn_calender_buttons.h"

#include "calendar/calender.h"
#include "calendar/calender_button.h"
#include "calendar/date_range_picker.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace zeko {

void SpawnCalenderButtons::Update() {
    if (!m_Spawn) return;
    // Cleared before building, so a request made during the build is kept for the next frame.
    m_Spawn = false;
    Spawn();
}

void SpawnCalenderButtons::Spawn() {
    if (!m_CalenderButtonPrefab) {
        LogError(element().Path() + ": no day-button template to build the calendars from");
        return;
    }
    for (CalenderData& data : m_Calenders) {
        if (!data.Calender || data.Rows.size() < 6) {
            LogError(element().Path() + ": a calendar needs six row containers");
            continue;
        }
        // Emptied before the old buttons are destroyed, so the calendar keeps no pointers to them.
        data.Calender->CalenderButtons.clear();
        for (int i = 0; i < Calender::kDays; ++i) {
            Element* row = data.Rows[i / 7];
            // Each row is cleared once, at its first column; doing it later would delete buttons
            // just made. Counting down keeps the remaining child indexes valid during removal.
            if (i % 7 == 0) {
                for (int c = row->ChildCount() - 1; c >= 0; --c) {
                    Element* old = row->GetChild(c);
                    if (old && old->GetComponent<CalenderButton>()) scene().DestroyImmediate(old);
                }
            }
            Element* copy = scene().Instantiate(*m_CalenderButtonPrefab, row);
            copy->SetName(std::to_string(i));
            // The row shares its width out into seven equal columns (the engine has no layout groups).
            const int column = i % 7;
            // Button 9 lands in row 1, column 2, and spans 2/7 to 3/7 of the width; the zero
            // sizeDelta makes it fill that share exactly.
            copy->rt.anchorMin = {column / 7.0f, 0};
            copy->rt.anchorMax = {(column + 1) / 7.0f, 1};
            copy->rt.pivot = {0.5f, 0.5f};
            copy->rt.anchoredPosition = {0, 0};
            copy->rt.sizeDelta = {0, 0};
            auto* button = copy->AddComponent<CalenderButton>();
            if (auto bound = button->Bind(); !bound) LogError(bound.error());
            ApplyLook(*button, m_ButtonLook);
            data.Calender->CalenderButtons.push_back(button);
        }
    }
    // Has to come last: the picker may still refer to buttons destroyed above and needs the new
    // ones in place.
    if (m_DateRangePicker) m_DateRangePicker->Setup();
}

} // namespace zeko

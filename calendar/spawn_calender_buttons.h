#pragma once
// SpawnCalenderButtons: builds each calendar's 42 day buttons from the day-button template into
// its six row containers, on the first frame after m_Spawn is set, then sets up the picker.
#include <vector>

#include "calendar/day_button_look.h"
#include "engine/behaviour.h"

namespace zeko {

class Calender;
class DateRangePicker;
class Element;

struct CalenderData {
    zeko::Calender* Calender = nullptr;
    std::vector<Element*> Rows;   // six row containers
};

class SpawnCalenderButtons final : public Behaviour {
public:
    DateRangePicker* m_DateRangePicker = nullptr;
    const Element* m_CalenderButtonPrefab = nullptr;
    std::vector<CalenderData> m_Calenders;
    bool m_Spawn = false;
    // The display states every new button gets.
    DayButtonLook m_ButtonLook;

    void Update() override;
    // Builds the grids now and sets up the picker.
    void Spawn();
};

} // namespace zeko

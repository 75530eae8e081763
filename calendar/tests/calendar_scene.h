#pragma once
// The date pickers' own scene file on a headless scene at the reference width (1 layout unit =
// 1 pixel), with ICU's German dates and a pinned today, and the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_assembly.h"
#include "engine/headless_services.h"
#include "engine/scene.h"
#include "platform/dates/icu_date_culture.h"

namespace zeko::test {

using namespace std::chrono;
using State = CalenderButton::State;

class CalendarScene : public ::testing::Test {
protected:
    CalendarScene();
    ~CalendarScene() override;

    // A copy of a panel template under the root.
    Element& Panel(const char* templateName);
    // A range picker on a new panel: one calendar block, or the two-month panel.
    PickerParts Picker(PickerKind kind, bool showDaysInOtherMonths = false);
    // The button of a calendar that shows that date (the first one), or null.
    static CalenderButton* Day(Calender* calender, Date date);
    // A tap through the event system: down and up at the centre of the element.
    void Tap(Element& element);
    void Tap(Calender* calender, Date date);
    void Frames(int count);
    bool Logged(const std::string& part) const;
    bool LoggedError(const std::string& part) const;

    Date today = 2026y / March / 10d;
    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<platform::IcuDateCulture> dates;
    DayButtonLook look;
    std::vector<std::string> lines, errors;

private:
    int m_sink = 0;
};

} // namespace zeko::test

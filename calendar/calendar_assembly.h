#pragma once
// Puts the calendar behaviours on the picker panels of the scene and binds their elements by
// name, reporting every missing one. Scene assembly and the tests use the same functions.
//
// A calendar block holds "MonthTitle" (text), "Weekday0" … "Weekday6" (texts) and "Row0" …
// "Row5"; the day buttons are copies of the template "CalenderDayButton". Single pickers have
// one block named "Calendar", dual pickers "FirstCalendar" and "SecondCalendar".
#include <vector>

#include "calendar/calendar_manager.h"
#include "calendar/calendar_script.h"
#include "calendar/date_range_picker.h"
#include "calendar/date_search_picker.h"
#include "calendar/date_text.h"
#include "calendar/day_button_look.h"
#include "calendar/spawn_calender_buttons.h"
#include "engine/result.h"

namespace zeko {

class Scene;

enum class PickerKind { Single, nhSingle, Dual, nhDual };

struct PickerParts {
    RangePicker* picker = nullptr;
    UITweenManager* tweens = nullptr;
    SpawnCalenderButtons* spawner = nullptr;
    std::vector<Calender*> calenders;
    // The month steps of the blocks, when the panel has them ("PreviousMonthButton", "NextMonthButton").
    Button* previousMonth = nullptr;
    Button* nextMonth = nullptr;
};

// The picker, its tween manager and its calendars on `panel`. The grids are built here, once:
// a hidden panel runs no behaviours, so a build on the first frame would wait for the first
// opening; the picker is set up on the current month at the end.
Result<PickerParts> AttachRangePicker(Scene& scene, Element& panel, PickerKind kind, const DateCulture* culture,
                                      const DayButtonLook& look);
// DateText on `area`, listening to `picker`: "DateTextPlaceholder", "DatumZeitraumText",
// "ZeitraumText", "DateInputFieldStart", "DateInputFieldStartEnd".
Result<DateText*> AttachDateText(Element& area, DateRangePicker* picker, const DateCulture* culture);
// The date search's pop-up "CalenderPopUpPanel" with the picker "SingleDateRangePicker".
Result<DateSearchPicker*> AssembleDateSearchPicker(Scene& scene, const DateCulture* culture, PrepareTargetFeatures* sync);
// The month calendars of the templates "MonthCalendarPanel" and "MonthCalendarManagerPanel".
Result<CalendarScript*> AttachCalendarScript(Scene& scene, Element& panel, const DateCulture* culture);
Result<CalendarManager*> AttachCalendarManager(Scene& scene, Element& panel, const DateCulture* culture);

} // namespace zeko

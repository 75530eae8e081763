#pragma once
// DateText: listens to a range picker, shows the chosen day or range in the search panel and
// keeps both days as the culture's short date text for the date search.
#include <string>

#include "calendar/date_range_picker.h"
#include "engine/behaviour.h"

namespace zeko {

class DateText final : public Behaviour {
public:
    DateRangePicker* m_DatePicker = nullptr;
    Element* m_DateText = nullptr;              // the placeholder shown before a day is chosen
    Element* DatumZeitraumText = nullptr;       // caption of a single day
    Element* ZeitraumText = nullptr;            // caption of a range
    Element* DateInputFieldStart = nullptr;     // each field's second child shows the text
    Element* DateInputFieldStartEnd = nullptr;
    std::string starttext;
    std::string endtext;
    // The current culture's short dates; set at scene assembly.
    const DateCulture* m_Culture = nullptr;

    // Subscribes to the picker and shows the placeholder, once: at scene assembly, so that a
    // hidden panel's first announcements are not missed, or else at scene start.
    void Subscribe();
    void Start() override { Subscribe(); }
    void CalenderUpdated(OptionalDate selectedStartDate, OptionalDate selectedEndDate);

    const char* DescribeName() const override { return "DateText"; }
    void DescribeState(StateWriter& out) const override;

private:
    DateRangePicker* m_subscribed = nullptr;
    int m_listener = 0;
};

} // namespace zeko

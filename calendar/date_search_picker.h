#pragma once
// The date search's pop-up: a single-calendar range picker with its date text, opened by the
// search on the current month. Confirming hands the chosen range on as the search request's two
// date fields; a range whose end lies before its start is never handed on.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/dates.h"

namespace zeko {

class Button;
class DateText;
class Element;
class Image;
class PrepareTargetFeatures;
class Single_DateRangePicker;
class Text;
struct DayButtonLook;

// The two date fields of the date search request, as the culture's short dates; the end is
// empty when a single day is chosen.
struct DateSearchFields {
    std::string goSearchDateFrom;
    std::string goSearchDateTo;
    bool operator==(const DateSearchFields&) const = default;
};

class DateSearchPicker final : public Behaviour {
public:
    Element* CalenderPopUpPanel = nullptr;
    Single_DateRangePicker* SingleDateRangePicker = nullptr;
    DateText* objDT = nullptr;
    Button* ConfirmButton = nullptr;
    Button* CancelButton = nullptr;
    // The picker's month steps (bound to it when the picker is assembled).
    Button* PreviousMonthButton = nullptr;
    Button* NextMonthButton = nullptr;
    // Themed with the group's main colour.
    Text* Title = nullptr;
    Image* ConfirmFace = nullptr;
    Text* ConfirmText = nullptr;
    const DateCulture* m_Culture = nullptr;
    PrepareTargetFeatures* m_sync = nullptr;   // the group design

    // Called with the chosen range when the user confirms it.
    std::function<void(const DateSearchFields&)> onRangeChosen;

    // Shows the pop-up in the group's colours. With the fields of an earlier search it opens on
    // that range; without them, or when they are no dates (logged), on the current month.
    // Showing the panel by other means opens it on the current month.
    void Open(std::string_view from = {}, std::string_view to = {});
    void Close();
    // The chosen range as the request's fields; none while no day is chosen or when the texts
    // do not make a range (logged).
    std::optional<DateSearchFields> ChosenRange() const;
    // Hands the chosen range on and closes; keeps the pop-up open when there is none.
    void Confirm();


    void Start() override;
    const char* DescribeName() const override { return "DateSearchPicker"; }
    void DescribeState(StateWriter& out) const override;

protected:
    void OnActiveChanged(bool activeInHierarchy) override;

private:
    void ApplyDesign();
    void Opened();
    void SetConfirmable(bool confirmable);
    // A day or a range typed into one of the date text's fields ("05.03.2026" or
    // "05.03.2026 - 14.03.2026") chooses it; text that is no date is logged, the current month
    // shown, and the field shows the range that stays chosen.
    void Typed(const std::string& text);
    // Shows `from` – `to` when they make a day or a range; otherwise logs why, shows the current
    // month and returns false.
    bool SelectTexts(std::string_view from, std::string_view to);
    bool m_connected = false;
    std::string m_from, m_to;
};

} // namespace zeko

/*
 * Wires calendar panels that already exist in the scene: it looks up their elements by name, adds
 * the behaviours and hands them their texts, buttons, templates and date culture. Names go through
 * a Binder, whose Finish turns the missing ones into one error, so a caller learns of several gaps
 * at once. The date search builds on the other steps: the range picker is attached first, the date
 * text then listens to it, and the pop-up holds both. The two month calendars stand apart from
 * that chain. Culture and template pointers are stored as given, so what they point to has to
 * outlive the panels.
 */
#include "calendar/calendar_assembly.h"

#include "engine/element.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"

namespace zeko {

namespace {

// One calendar grid while it is being bound. When a name is missing, calender stays null and rows
// may be empty or incomplete, so neither is used until the outer Finish has succeeded.
struct Block {
    Calender* calender = nullptr;
    std::vector<Element*> rows;
};

// Binds with a second Binder rooted at the block, so both blocks of a dual picker can use the same
// names, such as Row0. The Calender is added once that binder is ok; otherwise the block goes back
// without one and the caller's Finish fails.
Block BindBlock(Binder& b, Element& panel, const std::string& name, const DateCulture* culture) {
    Block block;
    // Looked up inside the panel: panels of the same name may stand side by side.
    Element* root = panel.Find(name);
    if (!root) {
        b.Element(panel.Path() + "/" + name);   // reported by the outer binder
        return block;
    }
    Binder inner(*root);
    Text* title = inner.Text("MonthTitle");
    std::vector<Text*> weekdays;
    for (int i = 0; i < 7; ++i) weekdays.push_back(inner.Text("Weekday" + std::to_string(i)));
    // Six rows of seven cover the longest case: a 31-day month that starts in the last column
    // needs 6 + 31 = 37 cells, two more than five rows hold.
    for (int i = 0; i < 6; ++i) block.rows.push_back(inner.Element("Row" + std::to_string(i)));
    for (const std::string& missing : inner.missing()) b.Element(root->Path() + "/" + missing);   // reported by the outer binder
    if (!inner.ok()) return block;
    block.calender = root->AddComponent<Calender>();
    block.calender->m_DateLabel = title;
    block.calender->m_DaysOfWeekLabels = weekdays;
    block.calender->m_Culture = culture;
    return block;
}

// A template because m_Calender is set on the concrete picker type; the caller then stores the
// result as a plain RangePicker pointer.
template <class Picker>
Picker* SingleOn(Element& panel, Calender* c) {
    auto* p = panel.AddComponent<Picker>();
    p->m_Calender = c;
    return p;
}

// The argument order matters: it has to match the order in which AttachRangePicker binds the two
// blocks.
template <class Picker>
Picker* DualOn(Element& panel, Calender* first, Calender* second) {
    auto* p = panel.AddComponent<Picker>();
    p->FW_Calender = first;
    p->SW_Calender = second;
    return p;
}

} // namespace

// Runs in three stages: bind and check the names, add the picker with its tween manager and
// culture, then build the grids. An incomplete panel returns an error before a picker is added.
Result<PickerParts> AttachRangePicker(Scene& scene, Element& panel, PickerKind kind, const DateCulture* culture,
                                      const DayButtonLook& look) {
    Binder b(scene.root());
    const bool dual = kind == PickerKind::Dual || kind == PickerKind::nhDual;
    std::vector<Block> blocks;
    // This order fixes the indexes used below: blocks[0] is FirstCalendar and blocks[1] is
    // SecondCalendar. A single kind yields one block, so blocks[1] exists for the dual kinds
    // alone.
    for (const char* name : dual ? std::vector<const char*>{"FirstCalendar", "SecondCalendar"} : std::vector<const char*>{"Calendar"})
        blocks.push_back(BindBlock(b, panel, name, culture));
    const Element* prefab = scene.Template("CalenderDayButton");
    // Templates come from the scene and not from the binder, so a missing one is reported by
    // asking the binder for a descriptive name that matches no element. It then lands in the same
    // error as the missing elements.
    if (!prefab) b.Element("template CalenderDayButton");
    // Past this line each block has its Calender, which the switch relies on when it indexes
    // blocks.
    if (auto done = b.Finish("the date picker " + panel.Path()); !done) return Error{done.error()};

    PickerParts parts;
    parts.tweens = panel.AddComponent<UITweenManager>();
    for (Block& block : blocks) parts.calenders.push_back(block.calender);
    switch (kind) {
        case PickerKind::Single: parts.picker = SingleOn<Single_DateRangePicker>(panel, blocks[0].calender); break;
        case PickerKind::nhSingle: parts.picker = SingleOn<nh_Single_DateRangePicker>(panel, blocks[0].calender); break;
        case PickerKind::Dual: parts.picker = DualOn<Dual_DateRangePicker>(panel, blocks[0].calender, blocks[1].calender); break;
        case PickerKind::nhDual: parts.picker = DualOn<nh_Dual_DateRangePicker>(panel, blocks[0].calender, blocks[1].calender); break;
    }
    parts.picker->UITweenManager = parts.tweens;
    parts.picker->m_Culture = culture;
    // The month steps, bound in the screen's editor in the Part.
    if (Element* prev = panel.Find("PreviousMonthButton")) parts.previousMonth = prev->GetComponent<Button>();
    // Optional, unlike the names above: Find is used instead of the binder, so a panel without
    // month buttons still attaches and the pointers stay null.
    if (Element* next = panel.Find("NextMonthButton")) parts.nextMonth = next->GetComponent<Button>();
    // The listeners outlive this call while parts is a local, so they capture a copy of the picker
    // pointer instead of referring to parts.
    RangePicker* picker = parts.picker;
    if (parts.previousMonth) parts.previousMonth->onClick.AddListener([picker] { picker->OnClick_PreviousCalenderMonth(); });
    if (parts.nextMonth) parts.nextMonth->onClick.AddListener([picker] { picker->OnClick_NextCalenderMonth(); });

    parts.spawner = panel.AddComponent<SpawnCalenderButtons>();
    parts.spawner->m_DateRangePicker = parts.picker;
    parts.spawner->m_CalenderButtonPrefab = prefab;
    parts.spawner->m_ButtonLook = look;
    // Pairs a calendar with its own rows, so a dual picker hands over two separate grids. Spawn
    // follows once the picker, prefab, look and rows are all set.
    for (Block& block : blocks) parts.spawner->m_Calenders.push_back({block.calender, block.rows});
    parts.spawner->Spawn();
    return parts;
}

// Checks the five names before adding the component, so a failed call leaves the area without a
// DateText. Subscribe comes last, when the picker and the elements are in place.
Result<DateText*> AttachDateText(Element& area, DateRangePicker* picker, const DateCulture* culture) {
    Binder b(area);
    Element* placeholder = b.Element("DateTextPlaceholder");
    Element* single = b.Element("DatumZeitraumText");
    Element* range = b.Element("ZeitraumText");
    Element* startField = b.Element("DateInputFieldStart");
    Element* rangeField = b.Element("DateInputFieldStartEnd");
    if (auto done = b.Finish("the date text " + area.Path()); !done) return Error{done.error()};
    auto* text = area.AddComponent<DateText>();
    text->m_DatePicker = picker;
    text->m_DateText = placeholder;
    text->DatumZeitraumText = single;
    text->ZeitraumText = range;
    text->DateInputFieldStart = startField;
    text->DateInputFieldStartEnd = rangeField;
    text->m_Culture = culture;
    text->Subscribe();
    return text;
}

// Works in dependency order: the sprites fill look, the picker takes look, the date text takes the
// picker, and the DateSearchPicker takes both. An error from an inner step is passed on, and the
// search component is added after the last of them has succeeded.
Result<DateSearchPicker*> AssembleDateSearchPicker(Scene& scene, const DateCulture* culture, PrepareTargetFeatures* sync) {
    Binder b(scene.root());
    Element* popUp = b.Element("CalenderPopUpPanel");
    Element* pickerPanel = b.Element("SingleDateRangePicker");
    Button* confirm = b.Button("CalendarConfirmButton");
    Button* cancel = b.Button("CalendarCancelButton");
    Text* title = b.Text("CalendarPopUpTitle");
    Text* confirmText = b.Text("CalendarConfirmText");
    if (auto done = b.Finish("the date search picker"); !done) return Error{done.error()};

    DayButtonLook look;
    LoadRangeSprites(look, scene.services().sprites);
    auto parts = AttachRangePicker(scene, *pickerPanel, PickerKind::Single, culture, look);
    if (!parts) return Error{parts.error()};
    auto dateText = AttachDateText(*popUp, parts->picker, culture);
    if (!dateText) return Error{dateText.error()};

    auto* search = popUp->AddComponent<DateSearchPicker>();
    search->CalenderPopUpPanel = popUp;
    // The cast holds because PickerKind::Single above makes AttachRangePicker create a
    // Single_DateRangePicker. Choosing another kind there means changing this cast and the field
    // with it.
    search->SingleDateRangePicker = static_cast<Single_DateRangePicker*>(parts->picker);
    search->objDT = *dateText;
    search->ConfirmButton = confirm;
    search->CancelButton = cancel;
    // Both month buttons may be null here, since AttachRangePicker treats them as optional.
    search->PreviousMonthButton = parts->previousMonth;
    search->NextMonthButton = parts->nextMonth;
    search->Title = title;
    search->ConfirmFace = confirm->element().GetComponent<Image>();
    search->ConfirmText = confirmText;
    search->m_Culture = culture;
    search->m_sync = sync;
    return search;
}

// Binds straight into the component's fields. The buttons get no listeners here:
// CalendarScript::Start connects them after it has built the first grid.
Result<CalendarScript*> AttachCalendarScript(Scene& scene, Element& panel, const DateCulture* culture) {
    Binder b(panel);
    auto* s = panel.AddComponent<CalendarScript>();
    s->PreviousMonthButton = b.Button("PreviousMonthButton");
    s->NextMonthButton = b.Button("NextMonthButton");
    s->StartDateFieldButton = b.Button("StartDateFieldButton");
    s->EndDateFieldButton = b.Button("EndDateFieldButton");
    s->HeaderMonthYear = b.Text("HeaderMonthYear");
    s->StartDateText = b.Text("StartDateText");
    s->EndDateText = b.Text("EndDateText");
    s->StartDatePlaceholder = b.Element("StartDatePlaceholder");
    s->EndDatePlaceholder = b.Element("EndDatePlaceholder");
    s->CalendarBody = b.Element("CalendarBody");
    // Index 0 is Monday: Refresh writes the names in this order, so Weekday0 has to be the label
    // of the first column.
    for (int i = 0; i < 7; ++i) s->WeekdayLabels.push_back(b.Text("Weekday" + std::to_string(i)));
    s->buttonPrefab = scene.Template("MonthDayCell");
    s->placeHolderPrefab = scene.Template("MonthDayPlaceholder");
    // MonthDayPlaceholder is not checked, because CalendarScript makes its filler cells from
    // buttonPrefab too.
    if (!s->buttonPrefab) b.Element("template MonthDayCell");
    s->cultureInfo = culture;
    if (auto done = b.Finish("the month calendar " + panel.Path()); !done) return Error{done.error()};
    return s;
}

// The header, the body and the two date fields get a behaviour of their own, and the
// CalendarManager on the panel points to them. Elements are bound into locals so that Finish can
// fail before a component is added.
Result<CalendarManager*> AttachCalendarManager(Scene& scene, Element& panel, const DateCulture* culture) {
    Binder b(panel);
    Element* header = b.Element("Header");
    Element* body = b.Element("CalendarBody");
    Element* start = b.Element("StartDate");
    Element* end = b.Element("EndDate");
    Text* title = b.Text("HeaderMonthYear");
    Text* startText = b.Text("StartDateText");
    Element* startPlaceholder = b.Element("StartDatePlaceholder");
    Text* endText = b.Text("EndDateText");
    Element* endPlaceholder = b.Element("EndDatePlaceholder");
    Button* previous = b.Button("PreviousMonthButton");
    Button* next = b.Button("NextMonthButton");
    std::vector<Text*> weekdays;
    for (int i = 0; i < 7; ++i) weekdays.push_back(b.Text("Weekday" + std::to_string(i)));
    const Element* cell = scene.Template("MonthDayCell");
    const Element* placeholder = scene.Template("MonthDayPlaceholder");
    // Both are required: BodyManager::Initialize builds no grid if either is null.
    if (!cell || !placeholder) b.Element("templates MonthDayCell and MonthDayPlaceholder");
    if (auto done = b.Finish("the month calendar " + panel.Path()); !done) return Error{done.error()};

    auto* m = panel.AddComponent<CalendarManager>();
    m->headerManager = header->AddComponent<HeaderManager>();
    m->headerManager->DateText = title;
    m->bodyManager = body->AddComponent<BodyManager>();
    m->bodyManager->buttonPrefab = cell;
    m->bodyManager->placeHolderPrefab = placeholder;
    m->bodyManager->culture = culture;
    m->startDateManager = start->AddComponent<StartDateManager>();
    m->startDateManager->StartDateText = startText;
    m->startDateManager->Placeholder = startPlaceholder;
    m->endDateManager = end->AddComponent<EndDateManager>();
    m->endDateManager->EndDatelegend = endText;
    m->endDateManager->EndDatePlaceholder = endPlaceholder;
    m->CalendarBody = body;
    m->cultureInfo = culture;
    m->WeekdayLabels = weekdays;
    // Bound in the screen's editor in the Part; here, the two month steps.
    previous->onClick.AddListener([m] { m->OnGoToPreviousOrNextMonthButtonClicked("Prev"); });
    // The handler tests for "Prev" and steps forward on other text.
    next->onClick.AddListener([m] { m->OnGoToPreviousOrNextMonthButtonClicked("Next"); });
    return m;
}

} // namespace zeko

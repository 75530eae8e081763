/*
 * Gives the calendar tests a headless scene with the pickers' templates, a date culture and a
 * captured log, plus helpers to build a picker and tap its days. Input is only queued at first and
 * takes effect when a frame runs, so the tap helpers run one themselves.
 */
#include "calendar/tests/calendar_scene.h"

#include <filesystem>

#include "engine/clock.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scenefile/scene_loader.h"

namespace zeko::test {

// m_sink is declared last, so both line lists already exist when the sink is added and can take
// what is logged while the scene loads.
CalendarScene::CalendarScene()
    : m_sink(AddLogSink([this](LogLevel level, std::string_view line) {
          (level == LogLevel::Error ? errors : lines).emplace_back(line);
      })) {
    SetConsoleLog(false);
    Services services;
    services.text = &text;
    services.sprites = &sprites;
    scene = std::make_unique<Scene>(services);
    scene->screen().width = 1440;
    scene->screen().height = 2560;
    scene->screen().safeArea = {0, 0, 1440, 2560};
    auto loaded = LoadSceneFile(*scene, std::filesystem::path(ZEKO_CALENDAR_ASSETS_DIR) / "scene/multi/date_pickers.yaml");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    auto culture = platform::IcuDateCulture::Create({.namesLocale = "de-DE", .shortDateLocale = "de-DE", .today = [this] { return today; }});
    EXPECT_TRUE(culture.ok()) << culture.error();
    dates = std::move(culture.value());
    // Must be done before a test calls Picker, which hands this look to the new buttons.
    LoadRangeSprites(look, &sprites);
}

// The scene goes first, by hand: dates is declared after it and would otherwise be destroyed
// earlier, while the scene's components still point to it. The sink stays until then, as it writes
// into this object's lists.
CalendarScene::~CalendarScene() {
    scene.reset();
    RemoveLogSink(m_sink);
    SetConsoleLog(true);
}

Element& CalendarScene::Panel(const char* templateName) {
    const Element* tmpl = scene->Template(templateName);
    EXPECT_NE(tmpl, nullptr) << templateName;
    return *scene->Instantiate(*tmpl, &scene->root());
}

PickerParts CalendarScene::Picker(PickerKind kind, bool showDaysInOtherMonths) {
    const bool dual = kind == PickerKind::Dual || kind == PickerKind::nhDual;
    Element* panel = nullptr;
    if (dual) {
        panel = &Panel("DualDateRangePickerPanel");
    } else {
        // The single-calendar kinds get a plain element that fills the root and holds one calendar
        // block.
        panel = scene->root().AppendChild(std::make_unique<Element>("Picker"));
        panel->rt.anchorMin = {0, 0};
        panel->rt.anchorMax = {1, 1};
        panel->rt.sizeDelta = {0, 0};
        scene->Instantiate(*scene->Template("CalendarBlock"), panel)->SetName("Calendar");
    }
    auto parts = AttachRangePicker(*scene, *panel, kind, dates.get(), look);
    EXPECT_TRUE(parts.ok()) << parts.error();
    // The flag is set after the picker has been assembled, so Setup runs again for the days to
    // take it up.
    if (showDaysInOtherMonths) {
        parts->picker->m_ShowDaysInOtherMonths = true;
        parts->picker->Setup();
    }
    return *parts;
}

// Looks at the date and not at the state, so days of neighbouring months are found too, such as 23
// February on the March page.
CalenderButton* CalendarScene::Day(Calender* calender, Date date) {
    for (CalenderButton* b : calender->CalenderButtons)
        if (b->Date == date) return b;
    return nullptr;
}

// Press and release are queued together and handled in a single frame.
void CalendarScene::Tap(Element& element) {
    const Vec2 at = element.ScreenRect().Center();
    scene->input().pointerQueue.push_back({PointerAction::Down, 0, at, false});
    scene->input().pointerQueue.push_back({PointerAction::Up, 0, at, false});
    Frames(1);
}

void CalendarScene::Tap(Calender* calender, Date date) {
    CalenderButton* b = Day(calender, date);
    // A failed assertion leaves this helper only; the calling test goes on without the tap.
    ASSERT_NE(b, nullptr);
    Tap(b->element());
}

void CalendarScene::Frames(int count) {
    // Time advances by a fixed step per frame, so how far a fade gets depends on the number of
    // frames and not on the machine.
    for (int i = 0; i < count; ++i) scene->Frame(SimulatedClock::kStep);
}

// Searches the lines below error level; errors are kept apart and found through LoggedError.
bool CalendarScene::Logged(const std::string& part) const {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

bool CalendarScene::LoggedError(const std::string& part) const {
    for (const auto& l : errors)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

} // namespace zeko::test

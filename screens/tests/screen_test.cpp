/*
 * Builds a whole screen for a test and drives it frame by frame. The constructor captures the log,
 * loads the scene, adds the controllers, binds them to elements and links them to each other.
 * Gestures push pointer events into the scene's queue and then run frames, while table data goes
 * straight into the sync component, whose flag starts the rebuild.
 */
#include "screens/tests/screen_test.h"

#include "engine/scenefile/binder.h"
#include "engine/ui_graphics.h"
#include "screens/tests/scene_steps.h"

namespace zeko::screentest {

// The sink is registered before the body runs, so messages from loading and binding are captured
// too. m_sink is declared after lines and errors, so both vectors exist before a message can
// arrive.
ScreenTest::ScreenTest(testscene::SceneSource source)
    : m_sink(AddLogSink([this](LogLevel level, std::string_view line) {
          (level == LogLevel::Error ? errors : lines).emplace_back(line);
      })) {
    SetConsoleLog(false);
    scene = std::make_unique<Scene>(m_services.Get(&m_urls));
    testscene::SetScreen(*scene, 1440, 2560);
    scene->application().persistentDataPath = m_data.path();
    auto loaded = testscene::LoadScene(*scene, source);
    if (!loaded) ADD_FAILURE() << loaded.error();

    Element* systems = scene->Find("Systems");
    SyncSettings settings;
    settings.host = "zeko-test.invalid";
    settings.dataFolder = m_data.path();
    sync = systems->AddComponent<PrepareTargetFeatures>(settings);
    // The sync controller only provides its tables, paths and flags here; its chain does not run.
    sync->enabled = false;
    sync->urlsave = "C:\\zekoContent\\zeko-test.invalid\\376_122\\";
    sync->urlsaveAndroid = kRoom;
    sync->urlGetfromServerFTP = "https://zeko-test.invalid/TOKEN/376/122/";
    sync->strAppVersion = "1.0.0-test";
    multi = systems->AddComponent<PanelMultiApp>();
    modal = systems->AddComponent<ModalWindow>();
    persons = systems->AddComponent<PersonTargetPanel>();
    pager = E("HomePageHolder").AddComponent<HomePageSwiper>();
    homeDrag = E("HomePanelScroll").AddComponent<CheckForDrag>();
    E("PersonTargetScroll").AddComponent<CheckForDrag>();
    favouritesDrag = E("MyFavouritesScroll").AddComponent<CheckForDrag>();
    auto* scan = E("ARCamera").AddComponent<ScanRecognition>();

    // All three Bind calls run while the list is built, before the first result is checked, and a
    // failed one does not stop the loop.
    for (auto bound : {multi->Bind(scene->root()), modal->Bind(scene->root()), pager->Bind(scene->root())})
        if (!bound) ADD_FAILURE() << bound.error();
    multi->Connect(sync);
    modal->objPTF = sync;
    modal->objPMA = multi;
    modal->objPTP = persons;
    modal->objHPS = pager;
    modal->containerHPS = &E("HomePageHolder");
    persons->ObjPTF = sync;
    persons->ObjModalWindow = modal;
    pager->ObjMW = modal;
    pager->objPTF = sync;
    for (const char* area : {"HomePanelScroll", "PersonTargetScroll", "MyFavouritesScroll"}) {
        auto* watcher = E(area).GetComponent<CheckForDrag>();
        watcher->objMW = modal;
        watcher->HomePanelScrollbar = &E("HomePanelScrollbar");
        watcher->PersonTargetScrollbar = &E("PersonTargetScrollbar");
        watcher->FavouriteScrollbar = &E("FavouriteScrollbar");
    }
    scan->objMW = modal;
    scan->recogniser = &recogniser;
    Frames(1);
}

// The scene goes first, while the recogniser its scan component points to still exists; left to
// member destruction, recogniser would go before scene. The sink is removed afterwards, so
// messages from the teardown still reach lines and errors.
ScreenTest::~ScreenTest() {
    scene.reset();
    RemoveLogSink(m_sink);
    SetConsoleLog(true);
}

void ScreenTest::Frames(int count) { screentest::Frames(*scene, count); }

// Rounds to the nearest whole frame; a time under half a step runs none.
void ScreenTest::RunSeconds(float seconds) { Frames(int(std::lround(seconds / SimulatedClock::kStep))); }

Element& ScreenTest::E(const std::string& name) { return screentest::FindOrFail(*scene, name); }

void ScreenTest::Tap(const std::string& name) { screentest::Tap(*scene, name); }

// The centre is read once, so the pointer keeps its own path even if the element moves. With dx
// 100 and 10 steps it moves 10 pixels a frame, 12 frames in all with press and release. With steps
// at 0 the loop is skipped and dx and dy have no effect.
void ScreenTest::Drag(const std::string& name, float dx, float dy, int steps, bool release) {
    m_dragAt = E(name).ScreenRect().Center();
    scene->input().pointerQueue.push_back({PointerAction::Down, 0, m_dragAt, true});
    Frames(1);
    for (int i = 0; i < steps; ++i) {
        m_dragAt += Vec2{dx / float(steps), dy / float(steps)};
        scene->input().pointerQueue.push_back({PointerAction::Move, 0, m_dragAt, false});
        Frames(1);
    }
    if (release) EndDrag();
}

// Releases where the last Drag left the pointer, so a test can run frames between a Drag with
// release false and this call.
void ScreenTest::EndDrag() {
    scene->input().pointerQueue.push_back({PointerAction::Up, 0, m_dragAt, false});
    Frames(1);
}

void ScreenTest::PutRoomFile(const std::string& relative, const std::string& bytes) {
    testing::PutFile(RoomRoot() + relative, bytes);
}

void ScreenTest::SetTables(StringTable targets, StringTable content) {
    sync->TargetsListObj = std::make_shared<const StringTable>(std::move(targets));
    sync->ContentControlAll = std::make_shared<const StringTable>(std::move(content));
}

void ScreenTest::Rebuild(StringTable targets, StringTable content) {
    SetTables(std::move(targets), std::move(content));
    sync->ReadyTargets = true;
    Frames(1);
}

bool ScreenTest::Logged(const std::string& line) const { return LoggedCount(line) > 0; }

// Counts whole-line matches, not substrings; messages of level Error go to errors and are not
// counted.
int ScreenTest::LoggedCount(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
}

StringRow TargetRecord(const std::string& id, const std::string& title, bool home, bool demo, const std::string& picture) {
    return Record(id, "TARGET",
                  {{2, picture}, {3, home ? "1" : "0"}, {4, demo ? "1" : "0"}, {7, title}, {10, "2024-03-07 14:05"}, {11, "Über " + title}});
}

StringRow MediaRecord(const std::string& id, const std::string& kind, const std::string& file, const std::string& storage,
                      const std::string& column5, const std::string& column8, const std::string& column9) {
    return Record(id, kind, {{2, file}, {4, storage}, {5, column5}, {8, column8}, {9, column9}});
}

StringRow ListRecord(const std::string& id, const std::string& kind, const std::string& picture, const std::string& title) {
    return Record(id, kind, {{2, picture}, {7, title}});
}

// Ties a target to a list: column 0 holds the target's id, column 3 the list's.
StringRow MemberRecord(const std::string& targetId, const std::string& kind, const std::string& listId) {
    return Record(targetId, kind, {{3, listId}});
}

} // namespace zeko::screentest

/*
 * Builds the surroundings the viewer tests run in: a scene loaded from the app's own files, with
 * the sync and main screen controllers on its Systems element and recording doubles for video, web
 * view and share sheet. A test writes room files, hands over tables with Rebuild, opens a target
 * with Open and reads the elements back by name. The log is captured from before the scene is
 * created until after it is destroyed.
 */
#include "screens/tests/viewer_test.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "screens/tests/scene_steps.h"
#include "testing/test_scene.h"

namespace zeko::viewertest {

// The sink writes into lines and errors, so m_sink must stay declared after both: members are
// initialised in the order of their declaration.
ViewerTest::ViewerTest()
    : m_sink(AddLogSink([this](LogLevel level, std::string_view line) {
          (level == LogLevel::Error ? errors : lines).emplace_back(line);
      })) {
    SetConsoleLog(false);
    Services services;
    services.text = &m_text;
    services.sprites = &m_sprites;
    services.images = &m_codec;
    scene = std::make_unique<Scene>(services);
    scene->screen().width = 1440;
    scene->screen().height = 2560;
    scene->screen().safeArea = {0, 0, 1440, 2560};
    scene->application().persistentDataPath = m_data.path();
    scene->application().temporaryCachePath = m_data.path() + "/cache";
    auto loaded = testscene::LoadScene(*scene, testscene::SceneSource::AppScene);
    if (!loaded) ADD_FAILURE() << loaded.error();

    Element* systems = scene->Find("Systems");
    SyncSettings settings;
    settings.host = "zeko-test.invalid";
    settings.dataFolder = m_data.path();
    sync = systems->AddComponent<PrepareTargetFeatures>(settings);
    // Only the tables, paths, flags and design of the sync controller are used; its chain does not run.
    sync->enabled = false;
    // RoomRoot uses the same constant, so the files a test writes lie in the room folder the
    // controller is given.
    sync->urlsaveAndroid = kRoom;
    sync->urlGetfromServerFTP = "https://zeko-test.invalid/TOKEN/376/122/";
    sync->strAppVersion = "1.0.0-test";
    modal = systems->AddComponent<ModalWindow>();
    if (auto bound = modal->Bind(scene->root()); !bound) ADD_FAILURE() << bound.error();
    modal->objPTF = sync;
    modal->objVPC = &video;
    modal->webViews = &web;
    web.video = &video;
    share = E("ShareApp").AddComponent<ShareApp>();
    share->sheet = &sheet;
    modal->objShareApp = share;
    // Single-room operation with its store complete: the download layer and the multi-room
    // screen are out of the way, as the synchronisation leaves them.
    E("DownloadPanelMultiApp").SetActive(false);
    if (auto* canvas = E("CanvasMultiApp").GetComponent<Canvas>()) canvas->enabled = false;
    Frames(1);
}

ViewerTest::~ViewerTest() {
    // The scene goes first: its controllers hold plain pointers to the doubles, which as later
    // members would otherwise be destroyed before it, and the sink still catches what the teardown
    // logs.
    scene.reset();
    RemoveLogSink(m_sink);
    SetConsoleLog(true);
}

void ViewerTest::Frames(int count) { screentest::Frames(*scene, count); }

Element& ViewerTest::E(const std::string& name) { return screentest::FindOrFail(*scene, name); }

void ViewerTest::Tap(const std::string& name) { screentest::Tap(*scene, name); }

void ViewerTest::PutRoomFile(const std::string& relative, const std::string& bytes) {
    testing::PutFile(RoomRoot() + relative, bytes);
}

void ViewerTest::Rebuild(StringTable targets, StringTable content) {
    sync->TargetsListObj = std::make_shared<const StringTable>(std::move(targets));
    sync->ContentControlAll = std::make_shared<const StringTable>(std::move(content));
    // Set after both tables, as the signal to build on them. For a second rebuild the test must
    // first clear ReadyFilesModalWindows.
    sync->ReadyTargets = true;
    Frames(1);
}

void ViewerTest::Open(const std::string& id, const std::string& backLabel) {
    // Set before the call, so that the open finds the label when it picks the highlight and the
    // back button.
    modal->strFlagBackButton = backLabel;
    modal->PlayCategoryTarget(id);
    Frames(1);
}

bool ViewerTest::Logged(const std::string& part) const {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    for (const std::string& l : errors)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

} // namespace zeko::viewertest

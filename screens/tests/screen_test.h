#pragma once
// The screens' test fixture: a headless scene at the reference width (1440 × 2560 pixels, so one
// layout unit is one pixel) built by the shared test scene (the small inline scene with every
// element the main screen binds, or the app's own scene files), the controllers wired as scene assembly wires them, a temporary data folder for the
// store, the simulated clock's step, and the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/string_table.h"
#include "common/tests/temp_folder.h"
#include "engine/clock.h"
#include "engine/headless_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "screens/list_tiles.h"
#include "multiroom/panel_multi_app.h"
#include "screens/check_for_drag.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "screens/scan_recogniser.h"
#include "screens/tests/table_rows.h"
#include "sync/prepare_target_features.h"

#include "testing/test_scene.h"

namespace zeko::screentest {

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view address) override {
        opened.emplace_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// A recogniser that reports the queued ids (one recognised frame each, "" for a frame without a
// marker), one a call, and counts how often it was asked.
class ScriptedRecogniser final : public ScanRecogniser {
public:
    std::vector<ScanSighting> Recognise() override {
        ++asked;
        if (queue.empty()) return {};
        ScanSighting s{queue.front(), outline};
        queue.erase(queue.begin());
        return {s};
    }
    void LearnMarkers(std::vector<ScanMarker> m) override { learned.push_back(std::move(m)); }
    void SetScanning(bool on) override { scanning = on; }
    void SetPictureSize(int width, int height) override { pictureSize = {width, height}; }
    ScanCameraState CameraState() const override { return state; }
    ScanPicture CameraPicture() const override { return picture; }
    std::vector<std::string> queue;
    std::array<Vec2, 4> outline{Vec2{0.2f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.2f, 0.8f}};
    ScanCameraState state = ScanCameraState::Missing;
    ScanPicture picture;
    std::pair<int, int> pictureSize{};
    std::vector<std::vector<ScanMarker>> learned;
    bool scanning = false;
    int asked = 0;
};

// Public, so that table cases can look at the scene through the fixture.
class ScreenTest : public ::testing::Test {
public:
    static constexpr const char* kRoom = "/zekoContent/zeko-test.invalid/376_122/";

    explicit ScreenTest(testscene::SceneSource source = testscene::SceneSource::ScreenTestScene);
    ~ScreenTest() override;

    void Frames(int count);
    void RunSeconds(float seconds);
    Element& E(const std::string& name);
    // Pointer down and up at the centre of the element's screen rectangle.
    void Tap(const std::string& name);
    // Down at the element's centre, dragging at once, `steps` equal moves by (dx, dy) pixels in
    // total, then up unless `release` is false.
    void Drag(const std::string& name, float dx, float dy, int steps = 10, bool release = true);
    void EndDrag();

    // The store: the room root, a file in it, the sync's tables and its ready flag.
    std::string RoomRoot() const { return m_data.path() + kRoom; }
    void PutRoomFile(const std::string& relative, const std::string& bytes = "640 480");
    void SetTables(StringTable targets, StringTable content);
    // The tables, then ReadyTargets and one frame: the rebuild runs.
    void Rebuild(StringTable targets, StringTable content);
    bool Logged(const std::string& line) const;
    int LoggedCount(const std::string& line) const;

    testing::TempFolder m_data;
    testscene::HeadlessServices m_services;
    // Pictures "decode" to the size written in the file (see testing/size_only_codec.h).
    testscene::SizeOnlyImageCodec& m_codec = m_services.codec;
    RecordingUrlOpener m_urls;
    std::unique_ptr<Scene> scene;
    PrepareTargetFeatures* sync = nullptr;
    PanelMultiApp* multi = nullptr;
    ModalWindow* modal = nullptr;
    HomePageSwiper* pager = nullptr;
    PersonTargetPanel* persons = nullptr;
    CheckForDrag* homeDrag = nullptr;
    CheckForDrag* favouritesDrag = nullptr;
    ScriptedRecogniser recogniser;
    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    int m_sink = 0;
    Vec2 m_dragAt{};
};

// Rows of the content control table, by kind; unnamed columns are empty.
StringRow TargetRecord(const std::string& id, const std::string& title, bool home = false, bool demo = false,
                       const std::string& picture = "");
StringRow MediaRecord(const std::string& id, const std::string& kind, const std::string& file, const std::string& storage,
                      const std::string& column5 = "", const std::string& column8 = "", const std::string& column9 = "");
StringRow ListRecord(const std::string& id, const std::string& kind, const std::string& picture, const std::string& title);
StringRow MemberRecord(const std::string& targetId, const std::string& kind, const std::string& listId);
using testrows::Record;
using testrows::TargetRow;

} // namespace zeko::screentest

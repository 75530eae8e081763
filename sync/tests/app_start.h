#pragma once
// A headless app start for the sync's tests and benchmarks: the scene of assets/scene/main.yaml
// with the controllers, the real libcurl client and a clock (simulated unless given), and a
// content folder in the reference server's format written by the caller.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/frame_pacer.h"
#include "engine/headless_services.h"
#include "engine/scene.h"
#include "multiroom/panel_multi_app.h"
#include "platform/http/curl_http_client.h"
#include "platform/images/sdl_image_codec.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "sync/prepare_target_features.h"

namespace zeko::synctest {

using namespace std::chrono_literals;

inline constexpr const char* kRoomFiles = "groups/26/rooms/122/files/";
inline constexpr const char* kGroupFiles = "groups/26/files/";
inline constexpr const char* kVersion = "1.0.0-test";
inline constexpr const char* kBom = "\xEF\xBB\xBF";

// A content folder in the server's format. Every file gets its own, increasing modification time,
// so that the server's first scan gives each file its own change second and only the newest (the
// room's records, written last) shares the content stamp's second.
class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path root) : m_root(std::move(root)) {}
    const std::filesystem::path& root() const { return m_root; }
    void Write(const std::string& relative, std::string_view bytes);
    void Remove(const std::string& relative);
    std::string Read(const std::string& relative) const;

    // Group 26 with the single room 376/122: two targets with media, a person target, a route, a
    // text list, a design with one picture, and a group text.
    void WriteSingleRoom();
    // Group 26 with room 376/122 holding exactly `files` content files and no design picture.
    void WritePlainRoom(int files, const std::string& design = "HomeFormaColor: 164C73\n");
    // Group 27: two room categories, two rooms and a top-news page, with two group design pictures.
    void WriteMultiRoom();

private:
    std::filesystem::path m_root;
    std::int64_t m_nextMtime = 1'700'000'000;
};

// A small decodable PNG picture of the given size.
std::string PngBytes(int width, int height);

struct StartOptions {
    std::string dataDir;
    std::string scheme = "http://";
    std::string host = "zeko-test.invalid";
    std::string group = "26";
    std::string caFile;
    CurlHttpSettings http;  // connect-to and time-outs; caFile is filled in from above
    Clock* clock = nullptr;  // null: the simulated clock
    std::string version = kVersion;
};

// One start of the app.
class AppStart {
public:
    explicit AppStart(StartOptions options);
    ~AppStart();
    AppStart(const AppStart&) = delete;
    AppStart& operator=(const AppStart&) = delete;

    Scene& scene() { return *m_scene; }
    PrepareTargetFeatures& sync() { return *m_sync; }
    ModalWindow& modal() { return *m_modal; }
    PanelMultiApp& panel() { return *m_panel; }
    HomePageSwiper& swiper() { return *m_swiper; }
    CurlHttpClient& http() { return *m_http; }
    // Paces Frame() on the clock; a caller that runs frames itself begins and ends them here.
    FramePacer& pacer() { return *m_pacer; }
    Element& Find(std::string_view name);

    void Frame();
    void Frames(int count);
    // Runs frames until pred holds (checked after each frame); false when `limit` of real time passed.
    bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 20s);
    // ReadyTargets and the main screen's ReadyFilesModalWindows.
    bool RunUntilReady(std::chrono::milliseconds limit = 20s);
    // No transfer and no timed wait for ten frames in a row.
    bool RunUntilIdle(std::chrono::milliseconds limit = 20s);
    // Runs app time (simulated 1/60 s frames).
    void RunAppSeconds(float seconds);

private:
    StartOptions m_options;
    SimulatedClock m_simulated;
    Clock* m_clock = nullptr;
    HeadlessTextMeasurer m_text;
    HeadlessSpriteLibrary m_sprites;
    platform::SdlImageCodec m_codec;
    std::unique_ptr<CurlHttpClient> m_http;
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<FramePacer> m_pacer;
    PrepareTargetFeatures* m_sync = nullptr;
    ModalWindow* m_modal = nullptr;
    PersonTargetPanel* m_person = nullptr;
    PanelMultiApp* m_panel = nullptr;
    HomePageSwiper* m_swiper = nullptr;
};

// Every file below a folder, as relative path → bytes.
std::map<std::string, std::string> Tree(const std::string& folder);
// What a complete store of a room holds for the content folder's room files ("groups/26/rooms/122/files"):
// content files as served, texts with a byte-order mark, room design pictures under "DesignApp/".
std::map<std::string, std::string> ExpectedRoomFiles(const std::filesystem::path& roomFiles);
// The differences between a room's store and what the server serves for it: missing, extra and
// different files (control files are checked for their form only). Empty when they match.
std::vector<std::string> CompareStore(const std::filesystem::path& roomFiles, const std::string& roomRoot,
                                      const std::string& version);

} // namespace zeko::synctest

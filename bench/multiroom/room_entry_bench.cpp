// Entering a room of the group whose store is complete (an update run, nothing changed), from the
// tap on its card to its home screen, with the real clock against the reference server on
// loopback; against the baseline of the same requests sent by the app's HTTP client one after
// another in the same run. Each round measures both, so the machine's load falls on both.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/tests/group_app.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "multiroom/panel_multi_app.h"
#include "multiroom/room_rows.h"
#include "platform/http/curl_http_client.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace {

using namespace zeko;
using Steady = std::chrono::steady_clock;

double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

RoomThumbnailButton* FirstCard(PanelMultiApp& panel) {
    Element* list = panel.CategoriesPanelMultiApp;
    return list && list->ChildCount() > 0 ? list->GetChild(0)->GetComponent<RoomThumbnailButton>() : nullptr;
}

// The update run's requests in the order the chain sends them, each waited for before the next.
double RequestChain(CurlHttpClient& http, const PrepareTargetFeatures& sync) {
    const std::string stamp = sync.strTimeStampNEWUPDATE, room = sync.ARroomID;
    const std::vector<std::pair<std::string, FormFields>> chain = {
        {sync.urlGetfromServerFilesUPDATEDesignApp, {{"TimeStampNEWUPDATE", sync.strTimeStampNEWUPDATEDesignApp}, {"roomID", room}}},
        {sync.urlGetfromServerFilesUPDATE, {{"TimeStampNEWUPDATE", stamp}, {"roomID", room}}},
        {sync.urlGetfromServerFilesDELETE, {{"TimeStampNEWUPDATE", stamp}, {"roomID", room}}},
        {sync.urlGetfromServerTargetControl, {{"goVelmorARKey01", sync.ARUserID}, {"goVelmorARKey02", room}}},
        {sync.urlGetfromServerContentControlAll, {{"goVelmorARKey02", room}}},
    };
    const auto start = Steady::now();
    for (const auto& [address, form] : chain) {
        auto transfer = http.Post(address, form);
        while (!transfer->done()) {
            http.Pump();
            http.WaitForActivity(std::chrono::milliseconds(5));
        }
        if (transfer->error()) std::fprintf(stderr, "baseline request failed: %s\n", transfer->errorText().c_str());
    }
    return Ms(Steady::now() - start);
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    if (argc > 2 && std::string(argv[1]) == "--rounds") rounds = std::max(1, std::atoi(argv[2]));
    SetConsoleLog(false);
    const std::filesystem::path work = std::filesystem::temp_directory_path() / ("zeko_room_entry_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);

    RealClock clock;
    auto started = app::GroupApp::Start({ZEKO_BENCH_DEMO_CONTENT_DIR, work, "27", &clock});
    if (!started) {
        std::fprintf(stderr, "cannot start the app: %s\n", started.error().c_str());
        return 1;
    }
    app::GroupApp& app = **started;
    PanelMultiApp& panel = app.panel();
    RoomThumbnailButton* card = FirstCard(panel);
    if (!card) {
        std::fprintf(stderr, "the group screen lists no room\n");
        return 1;
    }
    const auto enter = [&]() -> double {
        const auto start = Steady::now();
        card->RoomThumbnailBttn->onClick.Invoke();
        if (!app.RunUntil([&] { return app.RoomReady(); }, std::chrono::seconds(30))) return -1;
        const double ms = Ms(Steady::now() - start);
        app.modal().OpenStartPanel();
        // The closing of the download panel and the other waits of the run end before the next tap.
        app.RunUntil([&] { return app.driver().quietFrames() >= app::Driver::kIdleFrames; }, std::chrono::seconds(10));
        return ms;
    };
    // The first entry stores the room (a full run); every later one is an update run.
    if (enter() < 0) {
        std::fprintf(stderr, "the room did not load\n");
        return 1;
    }

    CurlHttpSettings httpSettings;
    httpSettings.connectTo.push_back(std::string("zeko-demo.invalid:80:127.0.0.1:") + std::to_string(app.server().Port()));
    CurlHttpClient http(httpSettings);
    std::vector<double> entries, baselines;
    for (int r = 0; r < rounds; ++r) {
        const double ms = enter();
        if (ms < 0 || !app.sync().boolFlagUPDATE) {
            std::fprintf(stderr, "round %d: the entry was not an update run that finished\n", r);
            return 1;
        }
        entries.push_back(ms);
        baselines.push_back(RequestChain(http, app.sync()));
    }
    const double entry = Median(entries), baseline = Median(baselines);
    const auto [lo, hi] = std::minmax_element(entries.begin(), entries.end());
    std::printf("room entry, update run with nothing changed, tap to home screen (real clock, %d rounds)\n", rounds);
    std::printf("  %-44s %8.1f ms  (%.1f to %.1f)\n", "entry, median", entry, *lo, *hi);
    std::printf("  %-44s %8.1f ms\n", "baseline: its 5 requests one after another", baseline);
    std::printf("  %-44s %8.2f\n", "ratio entry / baseline", entry / baseline);
    std::printf("  %-44s %8s\n", "target: entry at most 150 ms", entry <= 150 ? "met" : "MISSED");
    started->reset();
    std::filesystem::remove_all(work);
    return entry <= 150 ? 0 : 2;
}

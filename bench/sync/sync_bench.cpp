// Whole-process benchmarks of the synchronisation, each against its baseline measured in the same run:
//   1. full sync of a large room by zeko-guide, against curl fetching the same files one after
//      another over one connection; peak memory against the app at idle;
//   2. an update run with nothing changed, from scene start to ReadyTargets;
//   3. an update run after some files changed on the server, fetching exactly those.
// Usage: zeko-sync-bench [--files N] [--mebibytes M] [--largest-kib K] [--changed K] [--repeats R]
//                        [--full-repeats R] [--work DIR] [--guide ZEKO_GUIDE_BINARY]
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench_support.h"
#include "common/tests/temp_folder.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace fs = std::filesystem;
using namespace zeko;
using namespace zeko::syncbench;
using namespace std::chrono_literals;

namespace {

struct Options {
    int files = 2000;
    std::uint64_t mebibytes = 400;
    int changed = 20;
    std::uint64_t largestKibibytes = 50 * 1024;
    std::string work = "/tmp/zeko-sync-bench";
    int repeats = 5;
    int fullRepeats = 3;
    std::string guide = ZEKO_GUIDE_BINARY;  // another build of the app, to compare two versions
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--files") o.files = std::stoi(value);
        else if (flag == "--mebibytes") o.mebibytes = std::stoull(value);
        else if (flag == "--changed") o.changed = std::stoi(value);
        else if (flag == "--largest-kib") o.largestKibibytes = std::stoull(value);
        else if (flag == "--work") o.work = value;
        else if (flag == "--guide") o.guide = value;
        else if (flag == "--repeats") o.repeats = std::stoi(value);
        else if (flag == "--full-repeats") o.fullRepeats = std::max(1, std::stoi(value));
        else {
            std::cerr << "zeko-sync-bench: unknown flag " << flag << "\n";
            std::exit(2);
        }
    }
    return o;
}

std::string Row(const std::string& what, double value, const std::string& unit) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-52s %10.3f %s", what.c_str(), value, unit.c_str());
    return line;
}

// " [min .. max]" of a few measurements.
std::string Spread(const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[64];
    std::snprintf(text, sizeof text, " [%.3f .. %.3f]", *low, *high);
    return text;
}

std::vector<std::string> GuideArgs(const std::string& guide, const std::string& data, const std::string& host, bool simulated, const char* until) {
    std::vector<std::string> args{guide, "--headless", "--until", until, "--max-seconds", "600",
                                  "--scheme", "http://", "--host", host, "--data-dir", data, "--cache-dir", data + "-cache"};
    if (simulated) args.push_back("--simulated-clock");
    return args;
}

// An update run in this process: the scene from its start to ReadyTargets, in real time.
struct UpdateRun {
    double seconds = 0;
    int files = 0;
    bool update = false;
};

UpdateRun RunUpdateInProcess(const std::string& data, const std::string& host, Clock& clock) {
    synctest::StartOptions options;
    options.dataDir = data;
    options.host = host;
    options.version = ZEKO_APP_VERSION;
    options.clock = &clock;
    synctest::AppStart app(options);
    // Frame by frame, so that the time stops in the frame that sets ReadyTargets, before its wait.
    const auto start = std::chrono::steady_clock::now();
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() - start < 60s) {
        app.http().Pump();
        app.scene().Frame(app.pacer().BeginFrame(60));
        ready = app.sync().ReadyTargets;
        if (!ready) app.pacer().EndFrame(60);
    }
    UpdateRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.files = app.sync().totalNumFiles;
    run.update = app.sync().boolFlagUPDATE;
    if (!ready) std::cerr << "zeko-sync-bench: the update run did not reach ReadyTargets\n";
    // The main screen's last steps, so the store stays complete for the next start.
    app.Frames(2);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    // The in-process update runs log like the app; the report is what this program prints.
    SetConsoleLog(false);
    fs::create_directories(o.work);
    synctest::ContentFolder content(fs::path(o.work) / "content");
    const auto layout = RoomLayout(o.files, o.mebibytes << 20, o.largestKibibytes << 10);
    std::uint64_t total = 0;
    for (const auto& f : layout) total += f.size;
    std::cout << "zeko-sync-bench: room of " << layout.size() << " files, " << (total >> 20) << " MiB in " << o.work << "\n";
    WriteRoom(content, layout);

    std::atomic<std::int64_t> now{1'800'000'000};
    auto server = StartQuietServer(content.root(), now);
    if (!server) {
        std::cerr << "zeko-sync-bench: " << server.error() << "\n";
        return 1;
    }
    const std::string host = "127.0.0.1:" + std::to_string((*server)->Port());
    const std::string base = (*server)->BaseUrl() + "/" + server::DefaultPathToken() + "/376/122/";
    bool pass = true;

    // 1. Full sync against curl over one connection.
    const std::string curlOut = o.work + "/curl-out";
    const std::string config = o.work + "/curl.cfg";
    {
        std::string cfg = "silent\nshow-error\nfail\ncreate-dirs\n";
        for (const auto& f : layout) cfg += "url = \"" + base + f.path + "\"\noutput = \"" + curlOut + "/" + f.path + "\"\n";
        zeko::testing::PutFile(config, cfg);
    }
    // Rounds of curl, both clocks and the start-up alone, so that each round's load (other builds
    // on the machine) falls on all four alike; the start-up is measured in every round because it
    // varies as much as the rest.
    std::vector<double> curlTimes, simulatedTimes, realTimes, idleTimes, idlePeaks, simulatedRatios, realRatios;
    double appPeak = 0;
    const std::string idleData = o.work + "/idle";
    for (int i = 0; i < o.fullRepeats; ++i) {
        fs::remove_all(curlOut);
        curlTimes.push_back(RunChild({"/usr/bin/curl", "--config", config}).seconds);
        for (bool simulated : {true, false}) {
            const std::string data = o.work + "/full-" + std::to_string(simulated);
            fs::remove_all(data);
            const ChildRun run = RunChild(GuideArgs(o.guide, data, host, simulated, "ready"));
            if (run.exitCode != 0) {
                std::cerr << "zeko-sync-bench: the full sync failed (exit " << run.exitCode << ")\n";
                return 1;
            }
            (simulated ? simulatedTimes : realTimes).push_back(run.seconds);
            appPeak = std::max(appPeak, run.peakMegabytes);
        }
        fs::remove_all(idleData);
        const ChildRun idle = RunChild(GuideArgs(o.guide, idleData, "127.0.0.1:1", true, "idle"));
        idleTimes.push_back(idle.seconds);
        idlePeaks.push_back(idle.peakMegabytes);
        simulatedRatios.push_back((simulatedTimes.back() - idle.seconds) / curlTimes.back());
        realRatios.push_back((realTimes.back() - idle.seconds) / curlTimes.back());
    }
    const std::string store = o.work + "/full-1/zekoContent/" + host + "/376_122/";
    const auto differences = synctest::CompareStore(content.root() / synctest::kRoomFiles, store, ZEKO_APP_VERSION);
    const double curl = Median(curlTimes), simulated = Median(simulatedTimes), real = Median(realTimes);
    const double idleSeconds = Median(idleTimes), idlePeak = Median(idlePeaks);
    const double simulatedRatio = (simulated - idleSeconds) / curl, realRatio = (real - idleSeconds) / curl;
    std::cout << "full sync (median of " << o.fullRepeats << " rounds; spread in brackets)\n"
              << Row("curl, one connection", curl, "s" + Spread(curlTimes)) << "\n"
              << Row("zeko-guide --simulated-clock", simulated, "s" + Spread(simulatedTimes)) << "\n"
              << Row("zeko-guide, real clock (60 frames/s)", real, "s" + Spread(realTimes)) << "\n"
              << Row("zeko-guide start-up alone (to idle, no server)", idleSeconds, "s" + Spread(idleTimes)) << "\n"
              << Row("ratio simulated clock / curl", simulated / curl, "") << "\n"
              << Row("ratio real clock / curl", real / curl, "") << "\n"
              << Row("same, start-up taken off, simulated (target <= 1.10)", simulatedRatio, "  per round" + Spread(simulatedRatios)) << "\n"
              << Row("same, start-up taken off, real clock (target <= 1.10)", realRatio, "  per round" + Spread(realRatios)) << "\n"
              << Row("peak memory during the sync", appPeak, "MiB") << "\n"
              << Row("peak memory at idle (no server)", idlePeak, "MiB") << "\n"
              << Row("over the idle baseline (target <= 64)", appPeak - idlePeak, "MiB") << "\n"
              << "  store equals the server's files: " << (differences.empty() ? "yes" : "NO") << "\n";
    for (std::size_t i = 0; i < differences.size() && i < 10; ++i) std::cout << "    " << differences[i] << "\n";
    pass = pass && differences.empty() && realRatio <= 1.10 && appPeak - idlePeak <= 64;

    // 2. Update runs with nothing changed, in this process, from the store of the simulated run.
    const std::string data = o.work + "/full-1";
    RealClock realClock;
    SimulatedClock simulatedClock;
    std::vector<double> realUpdate, simulatedUpdate;
    int listed = 0;
    for (int i = 0; i < o.repeats; ++i) {
        const UpdateRun r = RunUpdateInProcess(data, host, realClock);
        realUpdate.push_back(r.seconds);
        listed = std::max(listed, r.files);
        if (!r.update) std::cerr << "zeko-sync-bench: expected an update run\n";
        simulatedUpdate.push_back(RunUpdateInProcess(data, host, simulatedClock).seconds);
    }
    std::cout << "update run, nothing changed (median of " << o.repeats << ", scene start to ReadyTargets)\n"
              << Row("real clock (target <= 150 ms)", Median(realUpdate) * 1000, "ms") << "\n"
              << Row("simulated clock", Median(simulatedUpdate) * 1000, "ms") << "\n"
              << Row("files listed as changed", listed, "") << "\n";
    pass = pass && Median(realUpdate) <= 0.150 && listed == 0;

    // 3. Some files changed on the server: exactly those are fetched.
    std::vector<std::string> changedPaths;
    for (std::size_t i = 1; i < layout.size() && int(changedPaths.size()) < o.changed; i += layout.size() / std::size_t(o.changed))
        changedPaths.push_back(layout[i].path);
    for (const auto& path : changedPaths) {
        const auto& f = *std::find_if(layout.begin(), layout.end(), [&](const RoomFile& r) { return r.path == path; });
        content.Write(std::string(synctest::kRoomFiles) + path, FileBytes(path, f.size, 1));
    }
    now += 100;
    if (auto rescanned = (*server)->Rescan(); !rescanned) std::cerr << "zeko-sync-bench: " << rescanned.error() << "\n";
    const UpdateRun changed = RunUpdateInProcess(data, host, realClock);
    int matching = 0;
    for (const auto& path : changedPaths)
        matching += zeko::testing::FileBytes(store + path) == content.Read(std::string(synctest::kRoomFiles) + path);
    std::cout << "update run after " << changedPaths.size() << " files changed (real clock)\n"
              << Row("scene start to ReadyTargets", changed.seconds * 1000, "ms") << "\n"
              << Row("files fetched", changed.files, "") << "\n"
              << Row("changed files now in the store", matching, "") << "\n";
    pass = pass && changed.files == int(changedPaths.size()) && matching == int(changedPaths.size());
    // Put the room back as it was, so the next run of this benchmark starts from the same content.
    for (const auto& path : changedPaths) {
        const auto& f = *std::find_if(layout.begin(), layout.end(), [&](const RoomFile& r) { return r.path == path; });
        content.Write(std::string(synctest::kRoomFiles) + path, FileBytes(path, f.size));
    }
    // The room's records stay its newest file, so that no content file shares the stamp's second.
    content.Write("groups/26/rooms/122/room.yaml", "targets:\n  - id: T1\n");
    (*server)->Stop();
    std::cout << (pass ? "zeko-sync-bench: all targets met\n" : "zeko-sync-bench: a target was missed\n");
    return pass ? 0 : 1;
}

// Reliability of the store: zeko-guide is killed with SIGKILL at random moments of full and update
// runs (one to three times in a row), then started once more without interruption; that start
// must end with a store identical to what the server serves. Between rounds the server's room
// changes: files get new bytes, files are added, and a target comes and goes.
// Usage: zeko-sync-kill-check [--rounds N] [--files N] [--mebibytes M] [--seed S] [--work DIR]
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "bench_support.h"
#include "common/tests/temp_folder.h"

namespace fs = std::filesystem;
using namespace zeko;
using namespace zeko::syncbench;
using namespace std::chrono_literals;

namespace {

struct Options {
    int rounds = 30;
    int files = 300;
    std::uint64_t mebibytes = 40;
    unsigned seed = 1;
    std::string work = "/tmp/zeko-sync-kill-check";
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--rounds") o.rounds = std::stoi(value);
        else if (flag == "--files") o.files = std::stoi(value);
        else if (flag == "--mebibytes") o.mebibytes = std::stoull(value);
        else if (flag == "--seed") o.seed = unsigned(std::stoul(value));
        else if (flag == "--work") o.work = value;
        else {
            std::cerr << "zeko-sync-kill-check: unknown flag " << flag << "\n";
            std::exit(2);
        }
    }
    return o;
}

std::vector<std::string> Guide(const std::string& data, const std::string& host) {
    return {ZEKO_GUIDE_BINARY, "--headless", "--simulated-clock", "--until", "ready", "--max-seconds", "120",
            "--scheme", "http://", "--host", host, "--data-dir", data, "--cache-dir", data + "-cache"};
}

} // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    fs::remove_all(o.work);
    synctest::ContentFolder content(fs::path(o.work) / "content");
    auto layout = RoomLayout(o.files, o.mebibytes << 20, 4u << 20);
    WriteRoom(content, layout);
    const std::string room = synctest::kRoomFiles;
    content.Write(room + "DesignApp/logo.png", synctest::PngBytes(8, 8));
    content.Write(room + "data/Beschreibung.dat", "Ein Raum & seine Dinge");
    content.Write("groups/26/rooms/122/design.yaml", "HomeFormaColor: 164C73\nHomeFormaPictureFLAG: 1\nHomeFormaPicture: logo.png\n");

    std::atomic<std::int64_t> now{1'800'000'000};
    auto server = StartQuietServer(content.root(), now);
    if (!server) {
        std::cerr << "zeko-sync-kill-check: " << server.error() << "\n";
        return 1;
    }
    const std::string host = "127.0.0.1:" + std::to_string((*server)->Port());
    const std::string data = o.work + "/data";
    const std::string store = data + "/zekoContent/" + host + "/376_122/";
    const fs::path roomFiles = content.root() / room;

    // How long an uninterrupted full run takes: kills land anywhere within it.
    const ChildRun first = RunChild(Guide(data, host));
    if (first.exitCode != 0) {
        std::cerr << "zeko-sync-kill-check: the first full run failed\n";
        return 1;
    }
    // The app's own start-up (scene, fonts) comes before any sync: kills land after most of it.
    auto idleArgs = Guide(o.work + "/idle", "127.0.0.1:1");
    idleArgs[4] = "idle";
    const ChildRun idle = RunChild(idleArgs);
    const int from = int(idle.seconds * 1000 * 0.8);
    const int to = std::max(from + 50, int(first.seconds * 1000 * 1.1));
    std::cout << "zeko-sync-kill-check: " << layout.size() << " files, full run " << int(first.seconds * 1000)
              << " ms, start-up " << int(idle.seconds * 1000) << " ms; kills " << from << "-" << to << " ms after the start; "
              << o.rounds << " rounds, seed " << o.seed << "\n";

    std::mt19937 random(o.seed);
    int failures = 0, kills = 0, fullRuns = 0;
    bool targetT2 = false;
    for (int round = 1; round <= o.rounds; ++round) {
        // A third of the rounds start from an empty store or an interrupted full run, the rest update.
        const int kind = int(random() % 3);
        if (kind == 0) fs::remove_all(data);
        else if (kind == 1 && fs::exists(store)) zeko::testing::PutFile(store + "AppVersion.txt", "0");
        fullRuns += kind < 2;
        // The server's room changes.
        for (int k = 0; k < 5; ++k) {
            const RoomFile& f = layout[1 + random() % (layout.size() - 1)];
            content.Write(room + f.path, FileBytes(f.path, f.size, round));
        }
        content.Write(room + "data/new-" + std::to_string(round) + ".bin", FileBytes("new", 1000 + round * 997, round));
        targetT2 = !targetT2;
        if (targetT2) {
            content.Write(room + "targets/T2.jpg", "marker T2, round " + std::to_string(round));
            content.Write(room + "targets/T2/pictures/p.jpg", FileBytes("T2", 50000, round));
            content.Write("groups/26/rooms/122/room.yaml", "targets:\n  - id: T1\n  - id: T2\n    pictures: [ { file: p.jpg } ]\n");
        } else {
            content.Remove(room + "targets/T2.jpg");
            content.Remove(room + "targets/T2");
            content.Write("groups/26/rooms/122/room.yaml", "targets:\n  - id: T1\n");
        }
        now += 100;
        if (auto rescanned = (*server)->Rescan(); !rescanned) {
            std::cerr << "zeko-sync-kill-check: " << rescanned.error() << "\n";
            return 1;
        }
        const int killsThisRound = 1 + int(random() % 3);
        for (int k = 0; k < killsThisRound; ++k) {
            const auto after = std::chrono::milliseconds(from + int(random() % std::uint64_t(to - from)));
            kills += RunChild(Guide(data, host), after).killed;
        }
        const ChildRun check = RunChild(Guide(data, host));
        auto differences = synctest::CompareStore(roomFiles, store, ZEKO_APP_VERSION);
        if (check.exitCode != 0) differences.insert(differences.begin(), "the checking start failed (exit " + std::to_string(check.exitCode) + ")");
        if (!differences.empty()) {
            ++failures;
            std::cout << "  round " << round << " (kind " << kind << ", " << killsThisRound << " kills): " << differences.size()
                      << " differences\n";
            for (std::size_t i = 0; i < differences.size() && i < 8; ++i) std::cout << "    " << differences[i] << "\n";
        }
    }
    (*server)->Stop();
    std::cout << "zeko-sync-kill-check: " << o.rounds << " rounds, " << kills << " processes killed, " << fullRuns
              << " rounds from a wiped or interrupted store; " << failures << " stores differed from the server\n";
    return failures == 0 ? 0 : 1;
}

/*
 * Builds repeatable test content for sync benchmarks, runs child processes under a stopwatch and
 * starts a server in this process. A room begins as a list of paths and sizes, which is then
 * written to disk with bytes computed from each path, so nothing has to be stored beforehand.
 * Children are polled until they exit or reach a deadline, and yield their time, exit code and
 * peak memory.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "common/tests/temp_folder.h"

extern char** environ;

namespace zeko::syncbench {

// Gives `count` files when the fixed groups fit: for 1000, one target, 4 of the largest size, 8 of
// 12% of it, 40 of 1.2% and 947 small ones.
std::vector<RoomFile> RoomLayout(int count, std::uint64_t totalBytes, std::uint64_t largest) {
    std::vector<RoomFile> files{{"targets/T1.jpg", 4096}};
    const int large = 4, medium = count / 125, half = count / 25;
    std::uint64_t used = 4096;
    const auto add = [&](std::uint64_t size) {
        char name[32];
        std::snprintf(name, sizeof name, "data/%04d.bin", int(files.size()));
        files.push_back({name, size});
        used += size;
    };
    for (int i = 0; i < large; ++i) add(largest);
    for (int i = 0; i < medium; ++i) add(largest * 12 / 100);
    for (int i = 0; i < half; ++i) add(largest * 12 / 1000);
    // The small files share what is left, spread evenly from 1 KiB upwards.
    const int small = count - int(files.size());
    const std::uint64_t left = totalBytes > used ? totalBytes - used : std::uint64_t(small) * 1024;
    const std::uint64_t average = std::max<std::uint64_t>(1024, left / std::uint64_t(std::max(small, 1)));
    // A linear ramp whose mean is `average`: five files averaging 5120 bytes get 1024, 3072, 5120,
    // 7168 and 9216.
    for (int i = 0; i < small; ++i) add(1024 + (2 * (average - 1024) * std::uint64_t(i)) / std::uint64_t(std::max(small - 1, 1)));
    return files;
}

// An xorshift generator seeded from path and generation, so the same arguments repeat the same
// bytes and another generation changes the seed. Each state supplies eight bytes, lowest first; a
// size of 10 takes only two from the second.
std::string FileBytes(const std::string& path, std::uint64_t size, int generation) {
    std::string bytes(size, '\0');
    std::uint64_t state = std::hash<std::string>{}(path) ^ (0x9E3779B97F4A7C15ull * std::uint64_t(generation + 1));
    for (std::uint64_t i = 0; i < size; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        for (std::uint64_t k = 0; k < 8 && i + k < size; ++k) bytes[i + k] = char(state >> (8 * k));
    }
    return bytes;
}

void WriteRoom(synctest::ContentFolder& folder, const std::vector<RoomFile>& files) {
    const std::string room = synctest::kRoomFiles;
    const auto marker = folder.root() / ".complete";
    std::uint64_t total = 0;
    for (const RoomFile& f : files) total += f.size;
    const std::string stamp = std::to_string(files.size()) + " " + std::to_string(total) + "\n";
    // The stamp holds just the file count and total size, so a folder matching both is reused
    // without comparing paths or bytes.
    if (std::filesystem::exists(marker) && zeko::testing::FileBytes(marker.string()) == stamp) return;
    std::filesystem::remove_all(folder.root());
    for (const RoomFile& f : files) folder.Write(room + f.path, FileBytes(f.path, f.size));
    folder.Write("groups/26/group.yaml", "rooms:\n  - { id: \"122\", account: \"376\", title: Messraum }\n");
    folder.Write("groups/26/rooms/122/design.yaml", "HomeFormaColor: 164C73\n");
    folder.Write("groups/26/rooms/122/room.yaml", "targets:\n  - id: T1\n");
    // Written last, so an interrupted run leaves no marker and the next call rebuilds the folder.
    zeko::testing::PutFile(marker.string(), stamp);
}

namespace {

// VmHWM of a running process (0 once it is gone).
long HighWaterKib(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

} // namespace

// A `killAfter` of zero or less means no deadline. argv[0] must be a path, since posix_spawn does
// not search PATH; a failed start throws.
ChildRun RunChild(const std::vector<std::string>& argv, std::chrono::milliseconds killAfter, bool quiet) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    ChildRun run;
    int status = 0;
    // The child's own high-water mark, read while it runs: the rusage of wait4 would also count the
    // pages of this process that the child shared before its exec (the in-process server's).
    long highWaterKib = 0;
    const auto deadline = killAfter.count() > 0 ? start + killAfter : std::chrono::steady_clock::time_point::max();
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        // An exited child has no VmHWM line and reads as 0, so the maximum keeps the last real
        // sample.
        highWaterKib = std::max(highWaterKib, HighWaterKib(pid));
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            run.killed = true;
            waitpid(pid, &status, 0);
            break;
        }
        usleep(500);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The child may exit by itself just before the signal lands; it then counts as finished and
    // keeps its exit code.
    run.killed = run.killed && WIFSIGNALED(status);
    run.peakMegabytes = double(highWaterKib) / 1024.0;
    return run;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle value: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

Result<std::unique_ptr<server::ContentServer>> StartQuietServer(const std::filesystem::path& contentRoot,
                                                                const std::atomic<std::int64_t>& now) {
    server::ServerOptions options;
    options.logRequests = false;
    // Captured by reference, so the caller can move the time while the server runs; `now` must
    // outlive the clock's last use.
    options.clock = [&now] { return now.load(); };
    return server::StartOnLoopback(contentRoot, options);
}

} // namespace zeko::syncbench

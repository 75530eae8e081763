#pragma once
// What the sync benchmarks share: a room of many files in the reference server's format, the
// server in this process, and child processes timed with their peak memory.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app_start.h"
#include "zeko/server/ContentServer.h"

namespace zeko::syncbench {

struct RoomFile {
    std::string path;  // below the room's files/
    std::uint64_t size = 0;
};

// 1 marker picture plus `count - 1` data files whose sizes add up to about `totalBytes`, from
// 1 KiB to `largest`: four of the largest size, then a few of 12 % of it, more of 1.2 % and the
// rest small. The same arguments give the same sizes.
std::vector<RoomFile> RoomLayout(int count, std::uint64_t totalBytes, std::uint64_t largest = 50u << 20);

// Writes the layout as group 26, room 376/122 (deterministic bytes), unless `root` already holds it.
void WriteRoom(synctest::ContentFolder& folder, const std::vector<RoomFile>& files);
std::string FileBytes(const std::string& path, std::uint64_t size, int generation = 0);

struct ChildRun {
    int exitCode = -1;
    bool killed = false;
    double seconds = 0;
    double peakMegabytes = 0;  // resident set
};

// Runs argv to its end, or kills it with SIGKILL after `killAfter` (when set).
ChildRun RunChild(const std::vector<std::string>& argv, std::chrono::milliseconds killAfter = {},
                  bool quiet = true);

double Median(std::vector<double> values);

// The reference server in this process on loopback, without request logs, on a clock the
// benchmark moves (Unix seconds) so that every change it makes gets a later stamp.
Result<std::unique_ptr<server::ContentServer>> StartQuietServer(const std::filesystem::path& contentRoot,
                                                                const std::atomic<std::int64_t>& now);

} // namespace zeko::syncbench

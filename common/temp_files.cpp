#include "common/temp_files.h"

#include <filesystem>
#include <random>
#include <vector>

namespace zeko {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kSuffix = ".zeko-tmp";
}  // namespace

std::string TempPathBeside(std::string_view finalPath) {
    // A random part keeps two writers of the same file (and a crashed earlier run) apart. Seeded once
    // a thread: opening the random device for every downloaded file cost measurable time.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string path(finalPath);
    path += '.';
    for (int i = 0; i < 8; ++i) path += "0123456789abcdef"[digit(engine)];
    path += kSuffix;
    return path;
}

bool IsTempFileName(std::string_view name) {
    return name.ends_with(kSuffix);
}

Result<int> SweepTempFiles(const std::string& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    std::vector<fs::path> leftovers;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec) return Error{"cannot sweep " + root + ": " + ec.message()};
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeEc;
        if (!it->is_directory(typeEc) && IsTempFileName(it->path().filename().string()))
            leftovers.push_back(it->path());
    }
    if (ec) return Error{"cannot sweep " + root + ": " + ec.message()};
    int removed = 0;
    for (const auto& path : leftovers)
        if (fs::remove(path, ec)) ++removed;
    return removed;
}

} // namespace zeko

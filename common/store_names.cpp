/*
 * Decides whether a server-given path or target id may touch the store. A path is split into
 * segments, which are joined again one at a time and compared with the reserved names of the
 * chosen root, so a hit on a leading part counts as much as a hit on the whole. JoinStorePath puts
 * the confinement check in front; CheckTargetId covers single names. The functions keep no state
 * and never look at the disk.
 */
#include "common/store_names.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "common/confined_path.h"
#include "common/temp_files.h"

namespace zeko {

namespace {

// Compared byte for byte with paths rebuilt from their segments, so entries need single slashes
// and none at the start.
constexpr std::array<std::string_view, 5> kRoomFiles = {
    "AppVersion.txt", "TimeStampInfoDesignApp.txt", "MyFavorites.txt", "WebControl.txt", "targets/TimeStampInfo.txt"};
constexpr std::array<std::string_view, 6> kGroupFiles = {
    "AppVersion.txt",           "TimeStampInfoDesignApp.txt",      "TimeStampNotificationCount.txt",
    "TimeStampFirstTimeInstall.txt", "IAgreeDownloadFirstTime.txt", "DeviceImages/DownloadPanelDesign.txt"};

// Drops empty segments: "targets//T1.txt" and "targets/T1.txt/" both give "targets" and "T1.txt".
// The views point into the caller's path, which must outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    while (!path.empty()) {
        const auto slash = path.find('/');
        if (slash != 0) segments.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

// targets/<one name>.txt: a target's control line.
bool IsControlLine(const std::vector<std::string_view>& segments) {
    // More than four characters, so a bare ".txt" with no id in front is not taken for a control
    // line.
    return segments.size() == 2 && segments[0] == "targets" && segments[1].size() > 4 && segments[1].ends_with(".txt");
}

}  // namespace

Result<void> CheckNotStoreFile(StoreRoot root, std::string_view relativePath, StoreUse use) {
    const auto segments = Segments(relativePath);
    const std::span<const std::string_view> reservedFiles =
        root == StoreRoot::Room ? std::span<const std::string_view>(kRoomFiles) : std::span<const std::string_view>(kGroupFiles);
    std::string prefix;
    // For "MyFavorites.txt/x" the first prefix is already the reserved "MyFavorites.txt", so the
    // path is refused before "x" is read.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) prefix += '/';
        prefix += segments[i];
        for (std::string_view reserved : reservedFiles)
            if (prefix == reserved) return RefusedPath(relativePath, "names the app's own file " + std::string(reserved));
        if (IsTempFileName(segments[i])) return RefusedPath(relativePath, "names one of the app's temporary files");
    }
    if (root == StoreRoot::Room && use == StoreUse::Write && segments.size() >= 2) {
        // Cut to two segments so that "targets/T1.txt/x", which would need a folder in place of
        // the control line, is refused like "targets/T1.txt" itself.
        const std::vector<std::string_view> firstTwo(segments.begin(), segments.begin() + 2);
        if (IsControlLine(firstTwo)) return RefusedPath(relativePath, "names a target's control line");
        // The marker picture or media of a target "TimeStampInfo", whose control line would be the
        // content stamp.
        if (segments[0] == "targets" && (segments[1] == "TimeStampInfo.jpg" || (segments[1] == "TimeStampInfo" && segments.size() > 2)))
            return RefusedPath(relativePath, "belongs to a target named like the content stamp");
    }
    return {};
}

// Confinement comes first because the name check compares segments literally: "./MyFavorites.txt"
// would match no reserved name, but JoinConfined has refused its "." by then.
Result<std::string> JoinStorePath(StoreRoot kind, std::string_view root, std::string_view path, StoreUse use) {
    auto joined = JoinConfined(root, path);
    if (!joined) return joined;
    if (auto checked = CheckNotStoreFile(kind, path, use); !checked) return Error{checked.error()};
    return joined;
}

Result<void> CheckTargetId(std::string_view id) {
    if (auto checked = CheckNameSegment(id); !checked) return checked;
    if (id == "TimeStampInfo") return RefusedPath(id, "its control line would be the content stamp targets/TimeStampInfo.txt");
    if (IsTempFileName(id)) return RefusedPath(id, "names one of the app's temporary files");
    return {};
}

} // namespace zeko

/*
 * Walks groups/<group>/rooms/<room>/files/targets of a content folder, has the marker pictures of
 * a room scored together, and prints the scores and warnings. The warnings are summed over the
 * rooms and decide the exit code.
 */
#include "CheckMarkers.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/marker_check.h"

namespace zeko::server {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Folders(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened, such as a missing rooms/, gives an
    // empty list instead of an exception.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_directory()) out.push_back(e.path());
    // Directory order is unspecified; sorting keeps reports comparable between runs.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

int CheckMarkersCommand(const std::string& contentDir, std::ostream& out, std::ostream& err) {
    const fs::path groups = fs::path(contentDir) / "groups";
    std::error_code ec;
    if (!fs::is_directory(groups, ec)) {
        err << "zeko-server: " << contentDir << " is not a content folder (it has no groups/ folder)\n";
        return 2;
    }
    platform::SdlImageCodec codec;
    int warnings = 0;
    for (const fs::path& group : Folders(groups))
        for (const fs::path& room : Folders(group / "rooms")) {
            // Marker pictures are the targets' <id>.jpg, as the app's target table takes them.
            std::vector<recognition::MarkerFile> files;
            // The extension test is case-sensitive, so "lion.JPG" is passed over, while "lion.jpg"
            // gets the id "lion".
            for (const auto& e : fs::directory_iterator(room / "files" / "targets", ec))
                if (e.is_regular_file() && e.path().extension() == ".jpg") files.push_back({e.path().stem().string(), e.path().string()});
            std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
            if (files.empty()) continue;
            const auto check = recognition::CheckMarkers(files, codec);
            out << "room " << group.filename().string() << "/" << room.filename().string() << ": " << files.size() << " markers\n";
            // Adding 0.5 before the cut to int rounds: a spread of 0.426 becomes 43.1 and prints
            // as 43.
            for (const auto& s : check.scores)
                out << "  " << s.id << ": " << s.features << " features, spread over " << int(s.spread * 100 + 0.5) << " % of the picture\n";
            for (const auto& w : check.warnings) out << "  warning: " << w << "\n";
            warnings += int(check.warnings.size());
        }
    out << (warnings ? std::to_string(warnings) + " warnings\n" : "every marker should scan well\n");
    // Code 1 means at least one warning; code 2 was returned above for a folder without groups/.
    return warnings ? 1 : 0;
}

} // namespace zeko::server

/*
 * An empty path or absent file returns empty text silently; only a read that fails afterwards is
 * logged.
 */
#include "screens/viewer/viewer_texts.h"

#include "common/local_files.h"
#include "engine/log.h"

namespace zeko {

std::string ReadViewerText(const std::string& path) {
    if (path.empty() || !FileExists(path)) return {};
    auto text = ReadText(path);
    if (!text) {
        LogError(text.error());
        return {};
    }
    return std::move(*text);
}

} // namespace zeko

#include "screens/folder_listing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>

namespace zeko {

std::vector<std::string> ListFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        bool regular = entry->d_type == DT_REG;
        // Links and file systems that do not report the type: ask, following links.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            const std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + entry->d_name;
            regular = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        }
        if (regular) names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> MatchingNames(const std::vector<std::string>& names, const std::string& pattern) {
    std::vector<std::string> matching;
    for (const std::string& name : names)
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) matching.push_back(name);
    return matching;
}

} // namespace zeko

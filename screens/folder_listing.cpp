#include "screens/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

namespace zeko {

namespace {

// The kernel's directory entry as getdents64 returns it.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    // One open, a read of the entries into a buffer on the stack, one close: the rebuild lists
    // thousands of small folders, and opendir's heap buffer and extra calls would cost more
    // than the listing itself.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    alignas(LinuxDirent64) char buffer[8192];
    for (;;) {
        const long read = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (read <= 0) break;
        for (long at = 0; at < read;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..") continue;
            bool regular = entry->d_type == DT_REG;
            // Links and file systems that do not report the type: ask, following links.
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                regular = fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
            }
            if (regular) names.emplace_back(name);
        }
    }
    close(fd);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> MatchingNames(const std::vector<std::string>& names, const std::string& pattern) {
    std::vector<std::string> matching;
    for (const std::string& name : names)
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) matching.push_back(name);
    return matching;
}

const std::string* FirstMatchingName(const std::vector<std::string>& names, const char* pattern) {
    for (const std::string& name : names)
        if (fnmatch(pattern, name.c_str(), 0) == 0) return &name;
    return nullptr;
}

const std::string* LastMatchingName(const std::vector<std::string>& names, const char* pattern) {
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        if (fnmatch(pattern, name->c_str(), 0) == 0) return &*name;
    return nullptr;
}

} // namespace zeko

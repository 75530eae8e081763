/*
 * Finds the user's pictures folder and copies a file into it under a free name. PicturesFolder
 * asks the given environment for the home and config folders, reads the entry from user-dirs.dirs
 * if there is one, and otherwise falls back to Pictures in the home folder. SaveCopyInto works
 * with any folder and reports failures as errors that carry the path.
 */
#include "platform/share/pictures_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace zeko::platform {

namespace {

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text: "$HOME/..." or an absolute path, in
// double quotes; anything else is not a folder the file may name.
std::optional<std::filesystem::path> PicturesEntry(const std::string& text, const std::filesystem::path& home) {
    std::istringstream lines(text);
    std::string line;
    // Overwritten by each usable line, so the last one wins; an unusable line leaves an earlier
    // find in place.
    std::optional<std::filesystem::path> found;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        const std::string key = "XDG_PICTURES_DIR=";
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() < 2 || value.front() != '"') continue;
        const std::size_t close = value.find('"', 1);
        if (close == std::string::npos) continue;
        value = value.substr(1, close - 1);
        if (value.starts_with("$HOME")) {
            std::string rest = value.substr(5);
            // Refuses names that merely begin alike, such as $HOMES/x.
            if (!rest.empty() && rest.front() != '/') continue;
            while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
            // The leading slashes had to go, since joining an absolute path would discard the home
            // folder. With the home /home/user, "$HOME/Bilder" gives /home/user/Bilder, and
            // "$HOME" alone gives the home folder itself.
            found = rest.empty() ? home : home / rest;
        } else if (value.starts_with("/")) {
            found = std::filesystem::path(value);
        }
    }
    return found;
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

Environment ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        // Copied into a string, because getenv's pointer may not outlive a later change to the
        // environment.
        return std::string(value);
    };
}

std::optional<std::filesystem::path> PicturesFolder(const Environment& env) {
    const std::optional<std::string> home = env("HOME");
    if (!home || home->empty()) return std::nullopt;
    std::filesystem::path config = std::filesystem::path(*home) / ".config";
    // A relative path is ignored and the default kept.
    if (auto xdg = env("XDG_CONFIG_HOME"); xdg && !xdg->empty() && xdg->front() == '/') config = *xdg;
    const std::filesystem::path dirs = config / "user-dirs.dirs";
    std::error_code ec;
    // The form with an error code does not throw when the path cannot be examined; that counts as
    // no file.
    if (std::filesystem::is_regular_file(dirs, ec))
        if (auto entry = PicturesEntry(ReadWhole(dirs), *home)) return entry;
    return std::filesystem::path(*home) / "Pictures";
}

Result<std::filesystem::path> SaveCopyInto(const std::filesystem::path& source, const std::filesystem::path& folder,
                                           const std::string& name) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return Error{"cannot read " + source.string()};
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Asks the error code, not the return value, which is false as well when the folder already
    // exists.
    if (ec) return Error{"cannot create " + folder.string() + ": " + ec.message()};

    const std::filesystem::path wanted(name);
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    for (int n = 1; n < 10000; ++n) {
        // Only the last extension is split off: when "a.tar.gz" is taken, the next try is "a.tar
        // (2).gz".
        const std::filesystem::path candidate = folder / (n == 1 ? name : stem + " (" + std::to_string(n) + ")" + extension);
        // Created only when no file has the name, so a file that appeared meanwhile is kept too.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Only a taken name is worth another number; an error such as a missing permission
            // would come back for each of them.
            if (errno == EEXIST) continue;
            return Error{"cannot write " + candidate.string() + ": " + std::strerror(errno)};
        }
        std::size_t written = 0;
        // write may take fewer bytes than offered, so the loop goes on from where it stopped. An
        // empty source skips it and gives an empty file.
        while (written < bytes.size()) {
            const ssize_t w = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                // Saved before close and remove, which may change errno.
                const std::string why = std::strerror(errno);
                ::close(fd);
                // Takes away the half-written file, so it is not mistaken for a picture and its
                // name is free again.
                std::filesystem::remove(candidate, ec);
                return Error{"cannot write " + candidate.string() + ": " + why};
            }
            written += std::size_t(w);
        }
        // Some file systems report a failed write only on close.
        if (::close(fd) != 0) return Error{"cannot write " + candidate.string()};
        return candidate;
    }
    return Error{"no free file name for " + name + " in " + folder.string()};
}

} // namespace zeko::platform

#include "platform/http/download_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/local_files.h"
#include "common/temp_files.h"

namespace zeko {

namespace {

Error ErrnoError(std::string_view what, const std::string& path, int error = errno) {
    return Error{std::string(what) + " " + path + ": " + std::strerror(error)};
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Linking an unnamed file needs its /proc/self/fd entry (AT_EMPTY_PATH needs a privilege).
bool CanLinkUnnamedFiles() { return ::access("/proc/self/fd", X_OK) == 0; }

// Whether an open() error says only that the folder cannot hold unnamed files.
bool UnnamedFilesUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

} // namespace

DownloadFile::~DownloadFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_tempPath.empty()) std::remove(m_tempPath.c_str());
}

Result<void> DownloadFile::Open() {
    const auto folder = std::filesystem::path(m_finalPath).parent_path();
    m_folder = folder.empty() ? std::string(".") : folder.string();
    if (!folder.empty()) {
        if (auto made = CreateFolders(m_folder); !made) return made;
    }
    if (CanLinkUnnamedFiles()) {
        m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_fd >= 0) return {};
        if (!UnnamedFilesUnsupported(errno)) return ErrnoError("cannot create a file in", m_folder);
    }
    auto tempPath = TempPathBeside(m_finalPath);
    m_fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0) return ErrnoError("cannot create", tempPath);
    m_tempPath = std::move(tempPath);
    return {};
}

Result<void> DownloadFile::Write(const char* data, std::size_t size) {
    if (m_committed) return Error{"cannot write " + m_finalPath + ": already complete"};
    if (m_fd < 0) {
        if (auto opened = Open(); !opened) return opened;
    }
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return ErrnoError("cannot write", m_tempPath.empty() ? m_finalPath : m_tempPath);
        }
        data += written;
        size -= std::size_t(written);
    }
    return {};
}

Result<void> DownloadFile::Commit() {
    if (m_committed) return Error{"cannot write " + m_finalPath + ": already complete"};
    if (m_fd < 0) {
        if (auto opened = Open(); !opened) return opened;
    }
    if (m_tempPath.empty()) {
        auto linked = LinkUnnamed();
        ::close(std::exchange(m_fd, -1));
        if (linked) m_committed = true;
        return linked;
    }
    const int closed = ::close(std::exchange(m_fd, -1));
    if (closed != 0) return ErrnoError("cannot write", m_tempPath);
    if (auto renamed = RenameIntoPlace(m_tempPath); !renamed) return renamed;
    m_committed = true;
    return {};
}

Result<void> DownloadFile::LinkUnnamed() {
    const std::string source = FdPath(m_fd);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, m_finalPath.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
    if (errno != EEXIST) return ErrnoError("cannot create", m_finalPath);
    // A link never replaces a file: link a named temporary file, then rename that over the old one.
    const auto tempPath = TempPathBeside(m_finalPath);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return ErrnoError("cannot create", tempPath);
    auto renamed = RenameIntoPlace(tempPath);
    if (!renamed) std::remove(tempPath.c_str());
    return renamed;
}

Result<void> DownloadFile::RenameIntoPlace(const std::string& tempPath) {
    if (std::rename(tempPath.c_str(), m_finalPath.c_str()) != 0) return ErrnoError("cannot replace", m_finalPath);
    return {};
}

} // namespace zeko

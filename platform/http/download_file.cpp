/*
 * Three fields carry the state between calls: the descriptor shows whether a temporary file is
 * open, the temporary path names what the destructor has to delete, and the committed flag makes
 * later writes and commits fail. Write and Commit both open the file on demand through Open, so a
 * commit without a write still produces an empty file. Errors go back to the caller as a Result,
 * while deleting the temporary file is left to the destructor.
 */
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
Error ErrnoError(std::string_view what, const std::string& path) {
    return Error{std::string(what) + " " + path + ": " + std::strerror(errno)};
}
}  // namespace

DownloadFile::~DownloadFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_tempPath.empty()) std::remove(m_tempPath.c_str());
}

Result<void> DownloadFile::Open() {
    const auto folder = std::filesystem::path(m_finalPath).parent_path();
    if (!folder.empty()) {
        if (auto made = CreateFolders(folder.string()); !made) return made;
    }
    auto tempPath = TempPathBeside(m_finalPath);
    m_fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0) return ErrnoError("cannot create", tempPath);
    // Stored once the file exists: O_EXCL fails on a name already taken, and the destructor must
    // not delete a file that this object did not create.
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
            // Interrupted by a signal before a byte was written, so the same range is tried again.
            // A short write just advances: 10 of 65536 bytes leaves 65526 for the next pass.
            if (errno == EINTR) continue;
            return ErrnoError("cannot write", m_tempPath);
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
    // Starts writing the file back now, without waiting: the run's one sync of the store at its
    // end then finds little left to flush.
    ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // The descriptor becomes -1 before the result is known, so the destructor does not close it a
    // second time when close fails.
    if (::close(std::exchange(m_fd, -1)) != 0) return ErrnoError("cannot write", m_tempPath);
    if (std::rename(m_tempPath.c_str(), m_finalPath.c_str()) != 0) return ErrnoError("cannot replace", m_finalPath);
    m_committed = true;
    return {};
}

} // namespace zeko

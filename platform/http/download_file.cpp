#include "platform/http/download_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/local_files.h"
#include "common/temp_files.h"

namespace zeko {

namespace {
Error ErrnoError(std::string_view what, const std::string& path) {
    return Error{std::string(what) + " " + path + ": " + std::strerror(errno)};
}
}  // namespace

DownloadFile::~DownloadFile() {
    if (m_file) std::fclose(m_file);
    if (!m_committed && !m_tempPath.empty()) std::remove(m_tempPath.c_str());
}

Result<void> DownloadFile::Open() {
    const auto folder = std::filesystem::path(m_finalPath).parent_path();
    if (!folder.empty()) {
        if (auto made = CreateFolders(folder.string()); !made) return made;
    }
    auto tempPath = TempPathBeside(m_finalPath);
    m_file = std::fopen(tempPath.c_str(), "wbx");
    if (!m_file) return ErrnoError("cannot create", tempPath);
    m_tempPath = std::move(tempPath);
    return {};
}

Result<void> DownloadFile::Write(const char* data, std::size_t size) {
    if (m_committed) return Error{"cannot write " + m_finalPath + ": already complete"};
    if (!m_file) {
        if (auto opened = Open(); !opened) return opened;
    }
    if (std::fwrite(data, 1, size, m_file) != size) return ErrnoError("cannot write", m_tempPath);
    return {};
}

Result<void> DownloadFile::Commit() {
    if (m_committed) return Error{"cannot write " + m_finalPath + ": already complete"};
    if (!m_file) {
        if (auto opened = Open(); !opened) return opened;
    }
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0) return ErrnoError("cannot write", m_tempPath);
    if (std::rename(m_tempPath.c_str(), m_finalPath.c_str()) != 0) return ErrnoError("cannot replace", m_finalPath);
    m_committed = true;
    return {};
}

} // namespace zeko

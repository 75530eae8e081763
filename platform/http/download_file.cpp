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

Result<std::unique_ptr<DownloadFile>> DownloadFile::Open(const std::string& finalPath) {
    const auto folder = std::filesystem::path(finalPath).parent_path();
    if (!folder.empty()) {
        if (auto made = CreateFolders(folder.string()); !made) return Error{made.error()};
    }
    auto tempPath = TempPathBeside(finalPath);
    std::FILE* file = std::fopen(tempPath.c_str(), "wbx");
    if (!file) return ErrnoError("cannot create", tempPath);
    return std::unique_ptr<DownloadFile>(new DownloadFile(finalPath, std::move(tempPath), file));
}

DownloadFile::DownloadFile(std::string finalPath, std::string tempPath, std::FILE* file)
    : m_finalPath(std::move(finalPath)), m_tempPath(std::move(tempPath)), m_file(file) {}

DownloadFile::~DownloadFile() {
    if (!m_committed) Abandon();
}

Result<void> DownloadFile::Write(const char* data, std::size_t size) {
    if (!m_file) return Error{"cannot write " + m_tempPath + ": closed"};
    if (std::fwrite(data, 1, size, m_file) != size) return ErrnoError("cannot write", m_tempPath);
    return {};
}

Result<void> DownloadFile::Commit() {
    if (!m_file) return Error{"cannot write " + m_tempPath + ": closed"};
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (closed != 0) return ErrnoError("cannot write", m_tempPath);
    if (std::rename(m_tempPath.c_str(), m_finalPath.c_str()) != 0) return ErrnoError("cannot replace", m_finalPath);
    m_committed = true;
    return {};
}

void DownloadFile::Abandon() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    std::remove(m_tempPath.c_str());
}

} // namespace zeko

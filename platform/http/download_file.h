#pragma once
// The file a download streams into: a temporary file beside the final path, renamed into place
// when complete. Destroying it without Commit removes the temporary file, so a failed or cancelled
// download never leaves a partial file or touches the final one.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/result.h"

namespace zeko {

class DownloadFile {
public:
    // Creates the final path's missing folders and the temporary file.
    static Result<std::unique_ptr<DownloadFile>> Open(const std::string& finalPath);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    Result<void> Write(const char* data, std::size_t size);
    // Closes the temporary file and renames it over the final path.
    Result<void> Commit();

    const std::string& tempPath() const { return m_tempPath; }

private:
    DownloadFile(std::string finalPath, std::string tempPath, std::FILE* file);
    void Abandon();

    std::string m_finalPath;
    std::string m_tempPath;
    std::FILE* m_file = nullptr;
    bool m_committed = false;
};

} // namespace zeko

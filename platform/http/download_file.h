#pragma once
// The file a download streams into: a temporary file beside the final path, renamed into place
// when complete. Nothing is created before the first byte (or the commit of an empty body), so an
// answer that fails early leaves no folder behind either; destroying it without Commit removes
// the temporary file, so a failed or cancelled download never leaves a partial file or touches
// the final one. The body goes straight to the file descriptor: curl hands over large pieces, and
// a stdio buffer would only split each of them into two writes.
#include <cstddef>
#include <string>

#include "engine/result.h"

namespace zeko {

class DownloadFile {
public:
    explicit DownloadFile(std::string finalPath) : m_finalPath(std::move(finalPath)) {}
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // The first write creates the final path's missing folders and the temporary file.
    Result<void> Write(const char* data, std::size_t size);
    // Closes the temporary file and renames it over the final path.
    Result<void> Commit();

private:
    Result<void> Open();

    std::string m_finalPath;
    std::string m_tempPath;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace zeko

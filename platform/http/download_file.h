#pragma once
// The file a download streams into, put in place only when complete. Where the file system allows
// it the body goes into an unnamed file in the final file's folder (O_TMPFILE), which is linked in
// under the final name at the end: nothing half-written is ever visible, a killed app leaves
// nothing behind, and a new file costs no more than writing it directly. A file that already
// exists is replaced through a named temporary file beside it and a rename; folders without
// unnamed files get a named temporary file from the start. Nothing is created before the first
// byte (or the commit of an empty body), so an answer that fails early leaves no folder behind
// either; destroying it without Commit removes what was written, so a failed or cancelled
// download never leaves a partial file or touches the final one.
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

    // The first write creates the final path's missing folders and the file written into.
    Result<void> Write(const char* data, std::size_t size);
    // Closes the file and puts it in place under the final path (replacing a file there).
    Result<void> Commit();

private:
    Result<void> Open();
    Result<void> LinkUnnamed();
    Result<void> RenameIntoPlace(const std::string& tempPath);

    std::string m_finalPath;
    std::string m_folder;
    std::string m_tempPath;  // a named temporary file; empty for an unnamed one
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace zeko

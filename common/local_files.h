#pragma once
// Local file access for the store. Paths are plain strings, built the way the store's rules build
// them; nothing here throws. Control files are written through a temporary file and a rename, so a
// crash leaves the old file or the new one, never half of one; readers drop a UTF-8 byte-order
// mark and accept CRLF line ends.
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace zeko {

bool FileExists(const std::string& path);    // a regular file (symbolic links followed)
bool FolderExists(const std::string& path);

// The whole file as stored.
Result<std::string> ReadBytes(const std::string& path);
// The whole file, without a leading UTF-8 byte-order mark; line ends are kept as stored.
Result<std::string> ReadText(const std::string& path);
// The first line (up to LF, a CR before it dropped), trimmed. An empty file gives "".
Result<std::string> ReadFirstLine(const std::string& path);

// Replaces `path` with `bytes` through a temporary file beside it and a rename; creates missing
// folders. The bytes are written as given: control files pass LF line ends and no byte-order mark.
Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes);
// `line` followed by one line feed ("one line" of the control files).
Result<void> WriteLineFile(const std::string& path, std::string_view line);
// A text file (".dat" descriptions, titles): UTF-8 with a byte-order mark, written atomically.
// A text that already starts with the mark gets no second one.
Result<void> WriteTextWithBom(const std::string& path, std::string_view text);
// Appends `text` to the end of `path`, creating the file and its folders when missing.
Result<void> AppendText(const std::string& path, std::string_view text);

// Deletes a file; a missing file is no error. Folders are refused (DeleteFolder removes those).
Result<void> DeleteFile(const std::string& path);
// Deletes a folder with everything in it; a missing folder is no error. Symbolic links inside are
// removed, not followed. An empty path and "/" are refused.
Result<void> DeleteFolder(const std::string& path);
Result<void> CreateFolders(const std::string& path);

// Makes everything written to the file system that holds `path` durable (syncfs): one call covers
// every file and rename of a run, where an fsync per file would cost a disk flush each.
Result<void> SyncFileSystemOf(const std::string& path);

// Names (not paths) of the regular files in `folder` matching a shell pattern ("*.jpg"),
// case-sensitive, sorted by name byte-wise, so the order does not depend on the file system.
Result<std::vector<std::string>> ListFiles(const std::string& folder, const std::string& pattern);

} // namespace zeko

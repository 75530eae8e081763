/*
 * Reads, writes, lists and deletes local files, turning C stdio and std::filesystem failures into
 * errors that name the path. The replacing writers share one routine that fills a temporary file
 * and renames it over the target, while appending writes in place; both create the parent folders
 * first. Reading builds up in layers, from raw bytes to text without its byte order mark to a
 * trimmed first line. Deleting something that is already gone succeeds.
 */
#include "common/local_files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "common/temp_files.h"
#include "common/text_trim.h"

namespace zeko {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The result of fclose is dropped here, so the writers release the pointer and close the file
// themselves to see a late write error.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads errno, so it has to run before any cleanup call that could overwrite the value.
Error ErrnoError(std::string_view what, const std::string& path) {
    return Error{std::string(what) + " " + path + ": " + std::strerror(errno)};
}

Error FsError(std::string_view what, const std::string& path, const std::error_code& ec) {
    return Error{std::string(what) + " " + path + ": " + ec.message()};
}

Result<void> CreateParentFolders(const std::string& path) {
    const auto parent = fs::path(path).parent_path();
    // A bare file name such as "a.txt" has no parent, so there is nothing to create.
    if (parent.empty()) return {};
    return CreateFolders(parent.string());
}

// Writes the pieces into a new temporary file beside `path`, then renames it over `path`.
Result<void> WritePiecesAtomic(const std::string& path, std::initializer_list<std::string_view> pieces) {
    if (auto made = CreateParentFolders(path); !made) return made;
    const auto temp = TempPathBeside(path);
    // The "x" makes the open fail if the name already exists, so another writer's temporary file
    // is never overwritten.
    FilePtr file(std::fopen(temp.c_str(), "wbx"));
    if (!file) return ErrnoError("cannot create", temp);
    for (auto piece : pieces) {
        if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), file.get()) != piece.size()) {
            auto error = ErrnoError("cannot write", temp);
            file.reset();
            std::remove(temp.c_str());
            return error;
        }
    }
    // Closing flushes buffered bytes, so a full disk may show up only here. The release keeps the
    // deleter from closing the file a second time.
    if (std::fclose(file.release()) != 0) {
        auto error = ErrnoError("cannot write", temp);
        std::remove(temp.c_str());
        return error;
    }
    // The rename replaces the target in one step: a reader opens either the old file or the
    // complete new one.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        auto error = ErrnoError("cannot replace", path);
        std::remove(temp.c_str());
        return error;
    }
    return {};
}

}  // namespace

bool FileExists(const std::string& path) {
    // The error_code overload gives false on failure instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

Result<std::string> ReadBytes(const std::string& path) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return ErrnoError("cannot read", path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const auto n = std::fread(buffer, 1, sizeof buffer, file.get());
        bytes.append(buffer, n);
        // A short read means end of file or an error, which ferror tells apart below. A file of
        // exactly 65536 bytes takes a second read that returns 0.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get())) return ErrnoError("cannot read", path);
    return bytes;
}

Result<std::string> ReadText(const std::string& path) {
    auto text = ReadBytes(path);
    if (text && std::string_view(*text).starts_with(kBom)) text->erase(0, kBom.size());
    return text;
}

Result<std::string> ReadFirstLine(const std::string& path) {
    auto text = ReadText(path);
    if (!text) return text;
    std::string_view line = *text;
    line = line.substr(0, line.find('\n'));
    return std::string(Trim(line));
}

Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes) {
    return WritePiecesAtomic(path, {bytes});
}

Result<void> WriteLineFile(const std::string& path, std::string_view line) {
    return WritePiecesAtomic(path, {line, "\n"});
}

Result<void> WriteTextWithBom(const std::string& path, std::string_view text) {
    // Text that already starts with the mark gets an empty first piece, which the writer skips, so
    // the mark is not doubled.
    return WritePiecesAtomic(path, {text.starts_with(kBom) ? std::string_view() : kBom, text});
}

Result<void> AppendText(const std::string& path, std::string_view text) {
    if (auto made = CreateParentFolders(path); !made) return made;
    FilePtr file(std::fopen(path.c_str(), "ab"));
    if (!file) return ErrnoError("cannot open", path);
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.get()) != text.size())
        return ErrnoError("cannot write", path);
    if (std::fclose(file.release()) != 0) return ErrnoError("cannot write", path);
    return {};
}

Result<void> DeleteFile(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link is removed itself and its target stays.
    const auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return {};
    if (fs::is_directory(status)) return Error{"cannot delete " + path + ": is a folder"};
    // A false result without an error code means the file vanished after the status check, which
    // counts as deleted.
    if (!fs::remove(path, ec) && ec) return FsError("cannot delete", path, ec);
    return {};
}

// The path is normalised before the check, so "/data/.." becomes "/" and is refused, as is a
// relative "rooms/1". A link to a folder is refused as "not a folder".
Result<void> DeleteFolder(const std::string& path) {
    const fs::path folder(path);
    // A slip in building a path must never wipe the file system or the working folder.
    if (!folder.is_absolute() || folder.lexically_normal().relative_path().empty())
        return Error{"refused to delete folder \"" + path + "\": not an absolute folder below the root"};
    std::error_code ec;
    const auto status = fs::symlink_status(folder, ec);
    if (!fs::exists(status)) return {};
    if (!fs::is_directory(status)) return Error{"cannot delete folder " + path + ": not a folder"};
    fs::remove_all(folder, ec);
    if (ec) return FsError("cannot delete folder", path, ec);
    return {};
}

Result<void> CreateFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return FsError("cannot create folder", path, ec);
    return {};
}

Result<void> SyncFileSystemOf(const std::string& path) {
    // syncfs accepts any open descriptor on the file system, so a read-only one on a file or
    // folder is enough.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrnoError("cannot open", path);
    const int synced = ::syncfs(fd);
    // The error is built before close, which may change errno.
    auto error = synced != 0 ? std::optional<Error>(ErrnoError("cannot sync the file system of", path)) : std::nullopt;
    ::close(fd);
    if (error) return *error;
    return {};
}

Result<std::vector<std::string>> ListFiles(const std::string& folder, const std::string& pattern) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return FsError("cannot list", folder, ec);
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return FsError("cannot list", folder, ec);
        // A separate code, so that an entry whose type cannot be read is skipped without ending
        // the listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        auto name = it->path().filename().string();
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) names.push_back(std::move(name));
    }
    // A failed increment turns the iterator into the end iterator, so the loop can stop with ec
    // set. Without this check a partial list would pass as complete.
    if (ec) return FsError("cannot list", folder, ec);
    // Directory order is unspecified; sorting gives callers the same order on each call.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace zeko

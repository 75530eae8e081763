/*
 * Serves file addresses from the local disk and reports them as the same HttpOutcome that a
 * network transfer gives. Reading and copying both open the source and run it through ReadChunks;
 * they differ in the sink, which either collects the bytes in a string up to a limit or writes
 * them to a DownloadFile that is committed after the last chunk. A failure from the sink replaces
 * the outcome gathered so far.
 */
#include "platform/http/local_file_transfer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/http/download_file.h"

namespace zeko {

namespace {

constexpr std::string_view kScheme = "file://";

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

HttpOutcome Failure(long status, std::string text) {
    HttpOutcome outcome;
    outcome.error = true;
    outcome.status = status;
    outcome.errorText = std::move(text);
    return outcome;
}

// The flag lets a caller tell a destination that could not be written from a source that could not
// be read, as both have status 0.
HttpOutcome SaveFailure(std::string text) {
    HttpOutcome outcome = Failure(0, std::move(text));
    outcome.saveFailed = true;
    return outcome;
}

HttpOutcome ErrnoFailure(std::string_view what, const std::string& path) {
    // ENOTDIR means that a parent in the path is a plain file, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return Failure(404, "404 Not Found");
    return Failure(0, std::string(what) + " " + path + ": " + std::strerror(errno));
}

// Reads the open file in chunks and hands each to `sink`; a failure from the sink stops the read.
template <class Sink>
HttpOutcome ReadChunks(const FilePtr& file, const std::string& path, Sink sink) {
    HttpOutcome outcome;
    outcome.status = 200;
    char buffer[65536];
    for (;;) {
        const auto n = std::fread(buffer, 1, sizeof buffer, file.get());
        if (n > 0) {
            if (auto failure = sink(buffer, n)) return *failure;
            outcome.bytes += n;
        }
        // A short count means the end or a read error, which ferror tells apart below. 100000
        // bytes come as 65536 and 34464; a file of exactly 65536 needs a second read that gives 0.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get())) return ErrnoFailure("cannot read", path);
    return outcome;
}

}  // namespace

bool IsLocalFileAddress(std::string_view url) {
    return url.starts_with(kScheme);
}

std::string LocalFilePath(std::string_view url) {
    return std::string(url.substr(kScheme.size()));
}

HttpOutcome ReadLocalFile(const std::string& path, std::uint64_t maxBytes) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return ErrnoFailure("cannot read", path);
    std::string text;
    auto outcome = ReadChunks(file, path, [&](const char* data, std::size_t n) -> std::optional<HttpOutcome> {
        // Tested before appending, so the text never grows past the limit; a file of exactly
        // maxBytes still passes.
        if (text.size() + n > maxBytes)
            return Failure(0, path + " is larger than " + std::to_string(maxBytes) + " bytes");
        text.append(data, n);
        return std::nullopt;
    });
    if (!outcome.error) outcome.text = std::move(text);
    return outcome;
}

HttpOutcome CopyLocalFile(const std::string& path, const std::string& finalPath) {
    FilePtr source(std::fopen(path.c_str(), "rb"));
    if (!source) return ErrnoFailure("cannot read", path);
    DownloadFile file(finalPath);
    auto outcome = ReadChunks(source, path, [&](const char* data, std::size_t n) -> std::optional<HttpOutcome> {
        if (auto written = file.Write(data, n); !written) return SaveFailure(written.error());
        return std::nullopt;
    });
    // Leaving without Commit makes the DownloadFile destructor remove the temporary file.
    if (outcome.error) return outcome;
    if (auto committed = file.Commit(); !committed) return SaveFailure(committed.error());
    return outcome;
}

} // namespace zeko

#pragma once
// "file://" addresses: the rest of the address is the local path, used raw (not percent-decoded),
// as the store's own "file://" + folder addresses are built.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/http.h"

namespace zeko {

bool IsLocalFileAddress(std::string_view url);
std::string LocalFilePath(std::string_view url);

// The file's bytes as the body (status 200); a missing file fails with status 404 and
// "404 Not Found"; a body beyond maxBytes fails.
HttpOutcome ReadLocalFile(const std::string& path, std::uint64_t maxBytes);
// Copies the file to finalPath through a temporary file and a rename, like a download.
HttpOutcome CopyLocalFile(const std::string& path, const std::string& finalPath);

} // namespace zeko

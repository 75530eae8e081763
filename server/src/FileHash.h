#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zeko::server {

// SHA-256 of a file's bytes as lower-case hex; nothing when the file cannot be read.
std::optional<std::string> HashFile(const std::filesystem::path& path);
std::string HashBytes(std::string_view bytes);
// The whole file; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

} // namespace zeko::server

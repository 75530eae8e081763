#pragma once
// One rule for the relative paths the server names and serves: what a content file may be called,
// and which request paths are refused before any lookup.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeko::server {

// Group, room, account, target, route and category ids: 1-64 of A-Z a-z 0-9 _ -.
bool IsValidId(std::string_view id);

// Why a relative path ("a/b/c.jpg") may not name a content file, or nothing when it may.
std::optional<std::string> ContentPathProblem(std::string_view path);

// Why a (once percent-decoded) request path below a folder is refused: absolute, a "." or ".."
// segment (also when percent-encoded once more), an empty segment, a backslash or NUL.
std::optional<std::string> RequestPathProblem(std::string_view path);

// Percent-decoding; nothing when a '%' is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

std::vector<std::string_view> SplitPath(std::string_view path);

// The lower-cased extension including the dot ("Bild.JPG" → ".jpg").
std::string LowerExtension(std::string_view path);

} // namespace zeko::server

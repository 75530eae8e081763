#pragma once
// The one rule for paths and names that come from the server (file-list pieces, text paths,
// deleted-file names, design picture names, ids used in file names): they must stay below the
// root they are joined to. Refused: an empty path, an absolute one, a "." or ".." segment, a NUL
// byte or a backslash, as stored and as the server decodes the address (which keeps valid "%XX"
// escapes as sent, common/address.h): "%2e%2e/x" is refused, since the server would read "../x".
// The store names the file as sent ("Bild%201.txt"); nothing is decoded for the local path.
#include <string>
#include <string_view>

#include "engine/result.h"

namespace zeko {

// A relative path below a root ("targets/T1/video/intro.webm"); empty segments ("a//b") are
// harmless and allowed.
Result<void> CheckRelativePath(std::string_view path);

// A single name used inside a file name or folder name (target id, account, room): the path rule,
// and no '/'.
Result<void> CheckNameSegment(std::string_view name);

// "refused path "<path>": <why>", the path's control bytes shown as '?' so that the line is safe
// to log; every refusal of a server name reads like this.
Error RefusedPath(std::string_view path, std::string_view why);

// root joined with a checked relative path: "root/path", with no second '/' when root already
// ends in one. The error text names the refused path and why.
Result<std::string> JoinConfined(std::string_view root, std::string_view path);

} // namespace zeko

#pragma once
// The description, title and text files the media tables name for the viewer.
#include <string>

namespace zeko {

// The file's text; a missing or unreadable one reads as empty (an unreadable one is logged), so
// an open always completes.
std::string ReadViewerText(const std::string& path);

} // namespace zeko

#pragma once
// Reads a content folder (layout in server/README.md) into a Content and refuses a malformed one
// with the file and the field at fault.
#include <filesystem>

#include "ContentModel.h"
#include "engine/result.h"

namespace zeko::server {

// previous, when given, is the last good load: files whose size and modification time are
// unchanged keep their hash and text from it instead of being read again.
Result<Content> LoadContent(const std::filesystem::path& root, const Content* previous = nullptr);

} // namespace zeko::server

#pragma once
// Scene files parsed once: the parsed form of each file is kept in a cache folder under the hash
// of the file's text, so a start reads that form instead of running the YAML parser, and a file
// whose text changed is parsed anew. A cache file that is damaged, truncated or made for other
// text is not trusted: the file is parsed and its form written again. Writes go to a temporary
// file renamed into place, so instances sharing the folder and kills while writing are safe.
#include <filesystem>
#include <string>

#include "engine/result.h"
#include "engine/scenefile/scene_node.h"

namespace zeko::scenefile {

// Where parsed forms are looked for: the folder the build wrote them to (read only: a start after
// a build reads no YAML at all), then the cache folder (read, and written for a text the build
// did not see). Either may be empty.
struct ParsedForms {
    std::filesystem::path built;
    std::filesystem::path cache;
};

// The parsed form of `text` (a scene file's contents); with an empty folder nothing is kept.
ParsedYaml ParseCached(const std::string& text, const std::filesystem::path& cacheFolder);
ParsedYaml ParseCached(const std::string& text, const ParsedForms& forms);

// Parses `text` and writes its form into the build's folder `folder`, as the build does for
// every scene file; the parse error (with its line) when it does not parse.
Result<void> WriteBuiltForm(const std::string& text, const std::filesystem::path& folder);

// Removes the temporary files of writers killed while writing (older than a minute).
void SweepCacheTemporaries(const std::filesystem::path& cacheFolder);

// The bytes of the cache file that holds `tree` as the form of `text` (the build's forms are such files too).
std::string EncodeCacheFile(const std::string& text, const NodeTree& tree);

// Where the form of `text` is kept in `cacheFolder`.
std::filesystem::path CacheFileOf(const std::string& text, const std::filesystem::path& cacheFolder);

} // namespace zeko::scenefile

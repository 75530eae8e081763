#pragma once
// Loads scene files (assets/scene/*.yaml) into a scene: element trees and templates.
//
//   auto loaded = LoadSceneFile(scene, "assets/scene/main.yaml");
//   if (!loaded) { LogError(loaded.error()); ... }
//
// All or nothing: when any problem is found, nothing is added to the scene and the error lists
// every problem, each with its file, line and element path. The format is described in
// assets/scene/README.md.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/element.h"
#include "engine/result.h"

namespace zeko {

class Scene;
namespace scenefile {
struct ParsedForms;
}

// Appends the file's elements to parent (the scene's root when null) and registers the templates
// of the file and of every file it includes. Returns the appended elements. With a cache folder
// each file's parsed form is kept there and read by the next load of the same text (see
// scene_cache.h), so only a new or changed file goes through the YAML parser.
Result<std::vector<Element*>> LoadSceneFile(Scene& scene, const std::filesystem::path& file, Element* parent = nullptr,
                                            const std::filesystem::path& cacheFolder = {});
// The same with the forms the build made read first (see scene_cache.h).
Result<std::vector<Element*>> LoadSceneFile(Scene& scene, const std::filesystem::path& file, Element* parent,
                                            const scenefile::ParsedForms& forms);
// The same for YAML text: sourceName names it in messages, includes resolve against includeDir.
Result<std::vector<Element*>> LoadSceneText(Scene& scene, std::string_view yaml, const std::string& sourceName,
                                            const std::filesystem::path& includeDir = {}, Element* parent = nullptr);

} // namespace zeko

/*
 * Turns a scene file or text into elements and templates of a Scene in two passes. SceneFileSet
 * first parses the files and gathers their templates, then Build lets ElementBuilder make the
 * objects from them. Both passes report into one Diagnostics, and the scene is changed only when
 * that is still empty at the end.
 */
#include "engine/scenefile/scene_loader.h"

#include "engine/scene.h"
#include "engine/scenefile/diagnostics.h"
#include "engine/scenefile/scene_cache.h"
#include "engine/scenefile/element_builder.h"
#include "engine/scenefile/scene_file_set.h"

namespace zeko {

namespace {

Result<std::vector<Element*>> Build(Scene& scene, scenefile::SceneFileSet& files, const scenefile::SceneFile* main,
                                    scenefile::Diagnostics& diagnostics, Element* parent) {
    // A null main means that the first pass could not read or parse the starting file and has
    // already reported why.
    if (!main) return Error{diagnostics.Text()};
    if (!parent) parent = &scene.root();

    scenefile::ElementBuilder builder(files, diagnostics, scene.services().sprites);
    std::vector<ElementPtr> elements = builder.BuildFile(*main, parent->Path());
    std::vector<ElementPtr> templates;
    for (auto& spec : files.templates()) {
        if (scene.Template(spec.name)) {
            int line = spec.node.Line();
            diagnostics.Add({spec.file->name, line, spec.name}, "the scene already has a template of this name");
            continue;
        }
        templates.push_back(builder.BuildTemplate(spec));
    }
    // The point of no return: up to here the new objects sit in local vectors and are dropped on
    // an error. Problems from the first pass count as well, even when main was loaded. A check
    // that can fail belongs above this line.
    if (!diagnostics.empty()) return Error{diagnostics.Text()};

    std::vector<Element*> added;
    for (auto& e : elements) added.push_back(parent->AppendChild(std::move(e)));
    for (auto& t : templates) scene.AddTemplate(std::move(t));
    return added;
}

} // namespace

Result<std::vector<Element*>> LoadSceneFile(Scene& scene, const std::filesystem::path& file, Element* parent,
                                            const std::filesystem::path& cacheFolder) {
    return LoadSceneFile(scene, file, parent, scenefile::ParsedForms{{}, cacheFolder});
}

Result<std::vector<Element*>> LoadSceneFile(Scene& scene, const std::filesystem::path& file, Element* parent,
                                            const scenefile::ParsedForms& forms) {
    if (!forms.cache.empty()) scenefile::SweepCacheTemporaries(forms.cache);
    scenefile::Diagnostics diagnostics;
    // Holds a reference to diagnostics, so it is declared after it. It also owns the node trees
    // that Build reads and must live until Build returns.
    scenefile::SceneFileSet files(diagnostics, forms);
    const scenefile::SceneFile* main = files.LoadFile(file);
    return Build(scene, files, main, diagnostics, parent);
}

Result<std::vector<Element*>> LoadSceneText(Scene& scene, std::string_view yaml, const std::string& sourceName,
                                            const std::filesystem::path& includeDir, Element* parent) {
    scenefile::Diagnostics diagnostics;
    // Without ParsedForms, the files that the text includes go through the YAML parser on each
    // load too.
    scenefile::SceneFileSet files(diagnostics);
    const scenefile::SceneFile* main = files.LoadText(yaml, sourceName, includeDir);
    return Build(scene, files, main, diagnostics, parent);
}

} // namespace zeko

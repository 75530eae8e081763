#pragma once
// The first pass over scene files: parses a file and every file it includes, and collects their
// templates, so that the second pass can use any template from any file.
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scenefile/scene_cache.h"
#include "engine/scenefile/scene_node.h"

#include "engine/scenefile/diagnostics.h"

namespace zeko::scenefile {

struct SceneFile {
    std::unique_ptr<NodeTree> tree; // owns the nodes below
    std::string name;               // as messages show it
    std::filesystem::path dir;      // includes resolve against it
    Node elements;            // the `elements` list (may be undefined)
    Node templates;           // the `templates` list (may be undefined)
};

struct TemplateSpec {
    std::string name;
    const SceneFile* file = nullptr;
    Node node;
};

class SceneFileSet {
public:
    // Files read from disk take their parsed form from `forms` (none: parsed every time).
    explicit SceneFileSet(Diagnostics& diagnostics, ParsedForms forms = {})
        : m_diagnostics(diagnostics), m_forms(std::move(forms)) {}

    // The file the load starts from; null when it cannot be read or parsed.
    const SceneFile* LoadFile(const std::filesystem::path& path);
    const SceneFile* LoadText(std::string_view yaml, std::string name, const std::filesystem::path& includeDir);

    // The file that an include item of `from` loaded in the first pass; null when that failed.
    const SceneFile* Included(const SceneFile& from, const Node& item) const;
    const TemplateSpec* FindTemplate(std::string_view name) const;
    const std::deque<TemplateSpec>& templates() const { return m_templates; }

private:
    const SceneFile* Parse(const std::string& text, std::string name, std::filesystem::path dir,
                           const std::filesystem::path& key);
    void ScanList(const SceneFile& file, const Node& list);
    void ScanInclude(const SceneFile& file, const Node& item);
    void CollectTemplates(const SceneFile& file);
    static std::filesystem::path KeyOf(const std::filesystem::path& path);

    Diagnostics& m_diagnostics;
    ParsedForms m_forms;
    std::deque<SceneFile> m_files;
    std::map<std::filesystem::path, const SceneFile*> m_byKey;
    std::map<std::pair<const SceneFile*, int>, const SceneFile*> m_includes;   // by item position
    std::vector<std::filesystem::path> m_stack;   // files being scanned, to find include cycles
    std::deque<TemplateSpec> m_templates;
};

} // namespace zeko::scenefile

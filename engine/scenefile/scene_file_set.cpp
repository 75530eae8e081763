/*
 * Parses a starting file or text and, depth first, the files it includes, before any element is
 * built. Parse stores a file and scans its lists; ScanInclude checks an include item and calls
 * LoadFile, which leads back to Parse. m_stack holds the files whose scan is still running,
 * m_byKey the files already parsed, and m_includes links an include item to the file it loaded.
 * Problems go to the shared Diagnostics and the scan carries on, so one load can report many of
 * them.
 */
#include "engine/scenefile/scene_file_set.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/scenefile/field_reader.h"
#include "engine/scenefile/scene_cache.h"

namespace zeko::scenefile {

namespace {

int LineOf(const Node& n) { return n.Line(); }

bool IsItemWithKey(const Node& item, const char* key) { return ChildOf(item, key).IsDefined(); }

} // namespace

// Gives one file one key however it is spelled: "a/../b.yaml" and "b.yaml" match when a is a plain
// folder, and symbolic links are resolved as far as the path exists. When that fails, the path is
// only tidied as text.
std::filesystem::path SceneFileSet::KeyOf(const std::filesystem::path& path) {
    std::error_code ec;
    auto key = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : key;
}

const SceneFile* SceneFileSet::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_diagnostics.Add({path.string(), 0, {}}, "cannot read the scene file");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), path.parent_path(), KeyOf(path));
}

// The empty key marks text that has no file: Parse then bypasses the cached forms and leaves the
// text out of m_byKey and m_stack.
const SceneFile* SceneFileSet::LoadText(std::string_view yaml, std::string name, const std::filesystem::path& includeDir) {
    return Parse(std::string(yaml), std::move(name), includeDir, {});
}

const SceneFile* SceneFileSet::Parse(const std::string& text, std::string name, std::filesystem::path dir,
                                     const std::filesystem::path& key) {
    ParsedYaml parsed = key.empty() ? ParseYaml(text) : ParseCached(text, m_forms);
    if (!parsed.tree) {
        m_diagnostics.Add({name, parsed.errorLine, {}}, "not valid YAML: " + parsed.error);
        return nullptr;
    }
    // This reference and the pointers handed out must survive the includes parsed further down,
    // which append to m_files too. A deque keeps its elements in place when it grows at the end; a
    // vector would not.
    SceneFile& file = m_files.emplace_back();
    file.tree = std::make_unique<NodeTree>(std::move(*parsed.tree));
    const Node root = file.tree->root();
    file.name = std::move(name);
    file.dir = std::move(dir);
    if (!key.empty()) m_byKey[key] = &file;

    if (root.IsNull()) return &file;   // an empty file declares nothing
    if (!root.IsMap()) {
        m_diagnostics.Add({file.name, LineOf(root), {}}, "expected a map with 'elements' and 'templates'");
        return &file;
    }
    for (const auto& kv : root.entries()) {
        const std::string k = kv.first.IsScalar() ? kv.first.Scalar() : std::string();
        if (k != "elements" && k != "templates")
            m_diagnostics.Add({file.name, LineOf(kv.first), {}}, "unknown key '" + k + "' (known: elements, templates)");
    }
    for (const char* k : {"elements", "templates"}) {
        // A key with nothing after it gives a null node, which is accepted as an empty list.
        Node list = ChildOf(root, k);
        if (list.IsDefined() && !list.IsNull() && !list.IsSequence()) {
            m_diagnostics.Add({file.name, LineOf(list), {}}, std::string(k) + ": expected a list");
            continue;
        }
        (std::string_view(k) == "elements" ? file.elements : file.templates) = list;
    }

    // Pushed after the early returns above, so that each push meets its pop below.
    if (!key.empty()) m_stack.push_back(key);
    ScanList(file, file.elements);
    if (file.templates.IsSequence())
        for (const Node& t : file.templates.items()) ScanList(file, ChildOf(t, "children"));
    if (!key.empty()) m_stack.pop_back();
    // Runs after the scan, so the templates of included files are already registered. When a file
    // and one it includes declare the same name, the included one is kept and the report points at
    // the including file.
    CollectTemplates(file);
    return &file;
}

void SceneFileSet::ScanList(const SceneFile& file, const Node& list) {
    if (!list.IsSequence()) return;
    for (const Node& item : list.items()) {
        if (IsItemWithKey(item, "include")) ScanInclude(file, item);
        else ScanList(file, ChildOf(item, "children"));
    }
}

void SceneFileSet::ScanInclude(const SceneFile& file, const Node& item) {
    Node target = ChildOf(item, "include");
    if (item.size() != 1) {
        m_diagnostics.Add({file.name, LineOf(item), {}}, "an include item holds only 'include: FILE'");
        return;
    }
    if (!target.IsScalar() || target.Scalar().empty()) {
        m_diagnostics.Add({file.name, LineOf(target), {}}, "include: expected a file name");
        return;
    }
    // The target resolves against the folder of the including file, not the working directory; an
    // absolute target replaces that folder altogether.
    auto path = file.dir / target.Scalar();
    auto key = KeyOf(path);
    // Must come before the m_byKey test: a file still being scanned is in both, and would
    // otherwise be reported as included twice instead of as a cycle.
    if (std::find(m_stack.begin(), m_stack.end(), key) != m_stack.end()) {
        m_diagnostics.Add({file.name, LineOf(target), {}}, "include cycle: '" + target.Scalar() + "' includes itself");
        return;
    }
    if (m_byKey.count(key)) {
        m_diagnostics.Add({file.name, LineOf(target), {}},
                          "'" + target.Scalar() + "' is included twice; a file's elements and templates exist once");
        return;
    }
    std::error_code ec;
    // Checked here although LoadFile also reports a file it cannot open, because only here is the
    // line of the include item known. It also turns away folders.
    if (!std::filesystem::is_regular_file(path, ec)) {
        m_diagnostics.Add({file.name, LineOf(target), {}},
                          "include: cannot read '" + target.Scalar() + "' (" + path.string() + ")");
        return;
    }
    // Node ids are places within one file, so the including file is part of the key. Included()
    // must be asked with the same SceneFile object.
    if (const SceneFile* loaded = LoadFile(path)) m_includes[{&file, item.Id()}] = loaded;
}

void SceneFileSet::CollectTemplates(const SceneFile& file) {
    if (!file.templates.IsSequence()) return;
    for (const Node& t : file.templates.items()) {
        Node name = ChildOf(t, "name");
        if (!name.IsScalar() || name.Scalar().empty()) {
            m_diagnostics.Add({file.name, LineOf(t), {}}, "a template is an element with a 'name'");
            continue;
        }
        if (FindTemplate(name.Scalar())) {
            m_diagnostics.Add({file.name, LineOf(name), {}}, "template '" + name.Scalar() + "' is declared twice");
            continue;
        }
        m_templates.push_back({name.Scalar(), &file, t});
    }
}

const SceneFile* SceneFileSet::Included(const SceneFile& from, const Node& item) const {
    auto it = m_includes.find({&from, item.Id()});
    return it == m_includes.end() ? nullptr : it->second;
}

const TemplateSpec* SceneFileSet::FindTemplate(std::string_view name) const {
    for (auto& t : m_templates)
        if (t.name == name) return &t;
    return nullptr;
}

} // namespace zeko::scenefile

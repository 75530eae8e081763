#pragma once
// The second pass over scene files: builds detached element trees from the parsed files.
#include <optional>
#include <string>
#include <vector>

#include "engine/scenefile/scene_node.h"

#include "engine/element.h"
#include "engine/services.h"
#include "engine/scenefile/component_reader.h"
#include "engine/scenefile/diagnostics.h"
#include "engine/scenefile/scene_file_set.h"

namespace zeko::scenefile {

class FieldReader;

class ElementBuilder {
public:
    ElementBuilder(const SceneFileSet& files, Diagnostics& diagnostics, SpriteLibrary* sprites);

    // The elements of a file's `elements` list, with references resolved inside that file.
    // parentPath is the path of the element they will be appended to ("" for none).
    std::vector<ElementPtr> BuildFile(const SceneFile& file, const std::string& parentPath);
    // A template's tree, with references resolved inside the template.
    ElementPtr BuildTemplate(const TemplateSpec& spec);

private:
    void BuildList(const SceneFile& file, const Node& list, const std::string& parentPath,
                   std::vector<ElementPtr>& out);
    ElementPtr BuildElement(const SceneFile& file, const Node& node, const std::string& parentPath,
                            const std::optional<std::string>& nameOverride);
    ElementPtr BuildUse(const SceneFile& file, const Node& node, const std::string& parentPath);
    // The keys an element and a template copy share: active, rect transform, components, children.
    void ApplyFields(FieldReader& f, Element& element, const SceneFile& file);
    void ApplyTransform(FieldReader& f, RectTransform& rt);
    std::optional<std::string> ReadName(FieldReader& f, const Node& node, bool required);

    void BeginScope();
    void EndScope(const std::vector<Element*>& roots, const std::string& scopeName);

    const SceneFileSet& m_files;
    Diagnostics& m_diagnostics;
    ComponentReader m_components;
    std::vector<std::vector<ReferenceRequest>> m_scopes;   // innermost last
    std::vector<const TemplateSpec*> m_templateStack;      // templates being copied, to stop self-use
};

} // namespace zeko::scenefile

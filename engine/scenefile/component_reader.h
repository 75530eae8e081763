#pragma once
// Applies the component maps of an element ("image:", "text:", "scrollRect:", ...) to it.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/scenefile/scene_node.h"

#include "engine/element.h"
#include "engine/services.h"
#include "engine/scenefile/diagnostics.h"

namespace zeko::scenefile {

// A field that names another element of the same file; resolved once the file's elements exist.
struct ReferenceRequest {
    Where where;
    std::string label;    // "scrollRect.content", for messages
    std::string target;   // element name or relative path
    // Binds the found element; returns why it does not fit (for example "has no scrollbar"), or "".
    std::function<std::string(Element&)> bind;
};

class ComponentReader {
public:
    using RequestReference = std::function<void(ReferenceRequest)>;
    ComponentReader(Diagnostics& diagnostics, SpriteLibrary* sprites, RequestReference requestReference)
        : m_diagnostics(diagnostics), m_sprites(sprites), m_requestReference(std::move(requestReference)) {}

    static bool IsKind(std::string_view key);
    static std::span<const std::string_view> Kinds();
    // Adds the component (or, on a template copy, changes the one it already has) from its map.
    void Apply(std::string_view kind, Element& element, const Node& spec, const std::string& file,
               const std::string& path);

private:
    class Context;
    Diagnostics& m_diagnostics;
    SpriteLibrary* m_sprites;
    RequestReference m_requestReference;
};

} // namespace zeko::scenefile

/*
 * Turns parsed scene nodes into element trees and reports problems to the Diagnostics object while
 * carrying on with the rest. BuildList sends each item of a list to BuildFile for an include,
 * BuildUse for a template copy or BuildElement for a plain element, and ApplyFields recurses into
 * BuildList for children. References met on the way are queued in the innermost scope and bound by
 * EndScope, because a target may be declared after the element that names it. BeginScope and
 * EndScope must therefore pair up around anything that applies fields.
 */
#include "engine/scenefile/element_builder.h"

#include <algorithm>

#include "engine/scenefile/field_reader.h"

namespace zeko::scenefile {

namespace {

// Anchors are fractions of the parent, with x from the left and y from the bottom, so "top-left"
// is (0, 1). An axis stretches when its min and max differ.
struct AnchorPreset {
    std::string_view name;
    Vec2 anchorMin, anchorMax, pivot;
};

// Each preset also puts the pivot at the anchor, so anchoredPosition measures from that edge or corner.
constexpr AnchorPreset kPresets[] = {
    {"top-left", {0, 1}, {0, 1}, {0, 1}},         {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},        {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},      {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"top-stretch", {0, 1}, {1, 1}, {0.5f, 1}},   {"middle-stretch", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {"bottom-stretch", {0, 0}, {1, 0}, {0.5f, 0}}, {"left-stretch", {0, 0}, {0, 1}, {0, 0.5f}},
    {"center-stretch", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}}, {"right-stretch", {1, 0}, {1, 1}, {1, 0.5f}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
};

// A root has no parent path and gets no leading slash: "" and "Canvas" give "Canvas", then
// "Canvas" and "Panel" give "Canvas/Panel".
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

int LineOf(const Node& n) { return n.Line(); }

} // namespace

// The callback captures this and uses m_scopes.back(), so the builder has to stay at its address
// and a scope must be open whenever a component is applied.
ElementBuilder::ElementBuilder(const SceneFileSet& files, Diagnostics& diagnostics, SpriteLibrary* sprites)
    : m_files(files), m_diagnostics(diagnostics),
      m_components(diagnostics, sprites, [this](ReferenceRequest r) { m_scopes.back().push_back(std::move(r)); }) {}

// An included file passes through here too and gets a scope of its own, so its references are
// searched for only from its own top-level elements, not from those of the including file.
std::vector<ElementPtr> ElementBuilder::BuildFile(const SceneFile& file, const std::string& parentPath) {
    std::vector<ElementPtr> out;
    BeginScope();
    BuildList(file, file.elements, parentPath, out);
    // EndScope takes plain pointers because out keeps ownership. They stay valid afterwards too,
    // since handing the elements on moves the owning pointers and not the elements.
    std::vector<Element*> roots;
    for (auto& e : out) roots.push_back(e.get());
    EndScope(roots, "in " + file.name);
    return out;
}

// The template goes on the stack before its tree is built, so a 'use' of the same template
// anywhere below is caught by BuildUse.
ElementPtr ElementBuilder::BuildTemplate(const TemplateSpec& spec) {
    m_templateStack.push_back(&spec);
    BeginScope();
    ElementPtr e = BuildElement(*spec.file, spec.node, "", std::nullopt);
    EndScope({e.get()}, "in template '" + spec.name + "'");
    m_templateStack.pop_back();
    return e;
}

void ElementBuilder::BuildList(const SceneFile& file, const Node& list, const std::string& parentPath,
                               std::vector<ElementPtr>& out) {
    // A missing 'children' key and an empty "children:" both mean no children and are not errors.
    if (!list.IsDefined() || list.IsNull()) return;
    if (!list.IsSequence()) {
        m_diagnostics.Add({file.name, LineOf(list), parentPath}, "children: expected a list of elements");
        return;
    }
    for (const Node& item : list.items()) {
        if (!item.IsMap()) {
            m_diagnostics.Add({file.name, LineOf(item), parentPath},
                              "expected an element (a map with 'name'), 'include: FILE' or 'use: TEMPLATE', got " +
                                  FieldReader::Show(item));
        } else if (ChildOf(item, "include").IsDefined()) {
            // The first pass reported why an include could not be loaded.
            if (const SceneFile* included = m_files.Included(file, item)) {
                // Included elements are spliced in at the position of the include item and take
                // the same parent path, as if they had been written there.
                for (auto& e : BuildFile(*included, parentPath)) out.push_back(std::move(e));
            }
        } else if (ChildOf(item, "use").IsDefined()) {
            if (auto e = BuildUse(file, item, parentPath)) out.push_back(std::move(e));
        } else if (auto e = BuildElement(file, item, parentPath, std::nullopt)) {
            out.push_back(std::move(e));
        }
    }
}

// A missing name is reported only when required, a malformed one in either case. Both return
// nullopt and leave the fallback to the caller. A '/' is refused because EndScope reads a target
// containing one as a path.
std::optional<std::string> ElementBuilder::ReadName(FieldReader& f, const Node& node, bool required) {
    Node n = f.Take("name");
    if (!n.IsDefined()) {
        if (required) f.Error(node, "an element needs a 'name'");
        return std::nullopt;
    }
    if (!n.IsScalar() || n.Scalar().empty() || n.Scalar().find('/') != std::string::npos) {
        f.Error(n, "name: expected a non-empty name without '/', got " + FieldReader::Show(n));
        return std::nullopt;
    }
    return n.Scalar();
}

// Two readers are needed: the element's path is unknown until its name is read, so name errors
// carry the parent's path and later ones the full path. With an override, the node's own name may
// be absent. A missing or bad name without an override becomes "?", so the remaining fields are
// still checked.
ElementPtr ElementBuilder::BuildElement(const SceneFile& file, const Node& node, const std::string& parentPath,
                                        const std::optional<std::string>& nameOverride) {
    FieldReader probe(m_diagnostics, file.name, parentPath, node, "");
    auto name = ReadName(probe, node, !nameOverride);
    std::string finalName = nameOverride ? *nameOverride : name.value_or("?");
    auto element = std::make_unique<Element>(finalName);

    FieldReader f(m_diagnostics, file.name, Join(parentPath, finalName), node, "");
    // Taken a second time because this reader keeps its own list of known keys, and Finish would
    // otherwise report 'name' as unknown.
    f.Take("name");
    ApplyFields(f, *element, file);
    f.Finish("key or component");
    return element;
}

// Builds a fresh copy of the template, then lays the item's own fields over it. Without a valid
// name on the item, the copy keeps the template's name. Returns null after reporting when no copy
// can be made, and BuildList then skips the item.
ElementPtr ElementBuilder::BuildUse(const SceneFile& file, const Node& node, const std::string& parentPath) {
    FieldReader probe(m_diagnostics, file.name, parentPath, node, "");
    Node use = probe.Take("use");
    auto name = ReadName(probe, node, false);
    if (!use.IsScalar() || use.Scalar().empty()) {
        probe.Error(use, "use: expected a template name");
        return nullptr;
    }
    const TemplateSpec* spec = m_files.FindTemplate(use.Scalar());
    if (!spec) {
        probe.Error(use, "use: no template named '" + use.Scalar() + "'");
        return nullptr;
    }
    // Catches indirect cycles as well: if A uses B and B uses A, the stack holds A and B when A
    // comes up again. Without this the recursion would not end. Specs are compared by address.
    if (std::find(m_templateStack.begin(), m_templateStack.end(), spec) != m_templateStack.end()) {
        probe.Error(use, "use: template '" + spec->name + "' would contain itself");
        return nullptr;
    }
    m_templateStack.push_back(spec);
    BeginScope();
    ElementPtr element = BuildElement(*spec->file, spec->node, parentPath, name);
    EndScope({element.get()}, "in template '" + spec->name + "'");
    // Popped before the item's own fields are applied, so children listed under "use: A" may use A
    // again without counting as self-use.
    m_templateStack.pop_back();

    // What the use item adds or changes applies to the copy, in the using file's scope.
    FieldReader f(m_diagnostics, file.name, Join(parentPath, element->name()), node, "");
    f.Take("use");
    f.Take("name");
    ApplyFields(f, *element, file);
    f.Finish("key or component");
    return element;
}

// Runs on new elements and on template copies. Fields that are absent leave the element as it is,
// so a copy keeps what the template set, and children listed here are appended after the
// template's.
void ElementBuilder::ApplyFields(FieldReader& f, Element& element, const SceneFile& file) {
    ApplyTransform(f, element.rt);
    // Components in file order, so that the built element reads like its declaration.
    if (f.map().IsMap()) {
        for (const auto& kv : f.map().entries()) {
            if (!kv.first.IsScalar() || !ComponentReader::IsKind(kv.first.Scalar())) continue;
            m_components.Apply(kv.first.Scalar(), element, f.Take(kv.first.Scalar()), file.name, f.path());
        }
    }
    for (auto kind : ComponentReader::Kinds()) f.Take(kind);   // known, for the unknown-key message
    std::vector<ElementPtr> children;
    BuildList(file, f.Take("children"), f.path(), children);
    for (auto& child : children) element.AppendChild(std::move(child));
    bool active = true;
    // Bool returns false for an absent key, so the initial true is not applied and a copy of an
    // inactive template stays inactive.
    if (f.Bool("active", active)) element.SetActive(active);
}

// The order sets the precedence: a preset or 'stretch' first, then the explicit keys, which can
// override single parts of it. "anchor: top" with "pivot: [0, 0]" keeps the top anchors but moves
// the pivot.
void ElementBuilder::ApplyTransform(FieldReader& f, RectTransform& rt) {
    Node anchor = f.Take("anchor");
    Node stretch = f.Take("stretch");
    if (anchor.IsDefined() && stretch.IsDefined()) f.Error(stretch, "stretch: use either 'anchor' or 'stretch', not both");
    if (anchor.IsDefined()) {
        auto preset = std::find_if(std::begin(kPresets), std::end(kPresets),
                                   [&](const AnchorPreset& p) { return anchor.IsScalar() && p.name == anchor.Scalar(); });
        if (preset == std::end(kPresets)) {
            std::string known;
            for (auto& p : kPresets) known += (known.empty() ? "" : ", ") + std::string(p.name);
            f.Error(anchor, "anchor: expected one of " + known + ", got " + FieldReader::Show(anchor));
        } else {
            rt.anchorMin = preset->anchorMin;
            rt.anchorMax = preset->anchorMax;
            rt.pivot = preset->pivot;
            // A stretched axis starts at the parent's span rather than span + 100.
            if (rt.anchorMin.x != rt.anchorMax.x) rt.sizeDelta.x = 0;
            // For "left-stretch" y runs from 0 to 1, so sizeDelta.y becomes 0, while x is 0 at
            // both ends and sizeDelta.x keeps its value.
            if (rt.anchorMin.y != rt.anchorMax.y) rt.sizeDelta.y = 0;
        }
    }
    bool stretchAll = false;
    // "stretch: false" is valid and changes nothing. Unlike the "stretch" preset, true also resets
    // anchoredPosition, which matters on a copy whose template had moved it.
    if (stretch.IsDefined() && f.ParseBool(stretch, "stretch", stretchAll) && stretchAll) {
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 0.5f};
        rt.anchoredPosition = {0, 0};
        rt.sizeDelta = {0, 0};
    }
    f.Vector2("anchorMin", rt.anchorMin);
    f.Vector2("anchorMax", rt.anchorMax);
    f.Vector2("pivot", rt.pivot);
    f.Vector2("anchoredPosition", rt.anchoredPosition);
    f.Vector2("sizeDelta", rt.sizeDelta);
    Vec2 v;
    // Offsets are set after anchors, pivot, position and size, so they act on the final values of
    // those. v is used only when its key was read successfully.
    if (f.Vector2("offsetMin", v)) rt.SetOffsetMin(v);
    if (f.Vector2("offsetMax", v)) rt.SetOffsetMax(v);
    f.Float("z", rt.localZ);

    Node rotation = f.Take("rotation");
    if (rotation.IsDefined()) {
        Vec3 e;
        bool ok = false;
        if (rotation.IsScalar()) {
            ok = f.ParseFloat(rotation, "rotation", e.z);
        } else if (rotation.IsSequence() && rotation.size() == 3) {
            // All three parts must parse before the rotation is set. The && stops at the first bad
            // one, so a list yields at most one message.
            ok = f.ParseFloat(rotation[0], "rotation.x", e.x) && f.ParseFloat(rotation[1], "rotation.y", e.y) &&
                 f.ParseFloat(rotation[2], "rotation.z", e.z);
        } else {
            f.Error(rotation, "rotation: expected degrees about z or [x, y, z], got " + FieldReader::Show(rotation));
        }
        if (ok) rt.localRotation = Quat::Euler(e);
    }
    Node scale = f.Take("scale");
    if (scale.IsDefined()) {
        Vec3 s{1, 1, 1};
        bool ok = false;
        if (scale.IsScalar()) {
            ok = f.ParseFloat(scale, "scale", s.x);
            // One number scales all axes: 2 gives (2, 2, 2), whereas the list [2, 3] gives (2, 3,
            // 1) because z keeps its initial 1.
            s.y = s.z = s.x;
        } else if (scale.IsSequence() && (scale.size() == 2 || scale.size() == 3)) {
            ok = f.ParseFloat(scale[0], "scale.x", s.x) && f.ParseFloat(scale[1], "scale.y", s.y) &&
                 (scale.size() == 2 || f.ParseFloat(scale[2], "scale.z", s.z));
        } else {
            f.Error(scale, "scale: expected a number, [x, y] or [x, y, z], got " + FieldReader::Show(scale));
        }
        if (ok) rt.localScale = s;
    }
}

void ElementBuilder::BeginScope() { m_scopes.emplace_back(); }

// Roots are tried in order and the first match wins. A target that is not found or does not fit is
// reported, and the remaining requests are still handled.
void ElementBuilder::EndScope(const std::vector<Element*>& roots, const std::string& scopeName) {
    // The list is taken off the stack before any bind runs, so the enclosing scope is the
    // innermost one again from here on.
    auto requests = std::move(m_scopes.back());
    m_scopes.pop_back();
    for (auto& r : requests) {
        Element* target = nullptr;
        bool isPath = r.target.find('/') != std::string::npos;
        for (Element* root : roots) {
            if (!root) continue;
            target = isPath ? root->FindPath(r.target) : root->Find(r.target);
            if (target) break;
        }
        if (!target) {
            m_diagnostics.Add(r.where, r.label + ": no element '" + r.target + "' " + scopeName);
            continue;
        }
        std::string why = r.bind(*target);
        if (!why.empty()) m_diagnostics.Add(r.where, r.label + ": '" + r.target + "' " + why);
    }
}

} // namespace zeko::scenefile

/*
 * Looks up scene elements by name or path and collects the failures, so that Finish can report
 * them together in one error.
 */
#include "engine/scenefile/binder.h"

namespace zeko {

zeko::Element* Binder::Lookup(std::string_view name) {
    return name.find('/') != std::string_view::npos ? m_root.FindPath(name) : m_root.Find(name);
}

zeko::Element* Binder::Element(std::string_view name) {
    zeko::Element* e = Lookup(name);
    if (!e) m_missing.push_back(std::string(name));
    return e;
}

Result<void> Binder::Finish(std::string_view owner) const {
    if (m_missing.empty()) return {};
    std::string list;
    for (auto& m : m_missing) list += (list.empty() ? "" : ", ") + m;
    // Owner "Menu" with A and B missing gives "Menu: the scene lacks 2 elements: A, B".
    return Error{std::string(owner) + ": the scene lacks " + std::to_string(m_missing.size()) +
                 (m_missing.size() == 1 ? " element: " : " elements: ") + list};
}

} // namespace zeko

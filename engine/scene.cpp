/*
 * Drives a tree of elements through frames: the clock advances, input is handled, behaviours start
 * and update, tasks resume, and the destroys queued on the way are carried out last. Callbacks may
 * add or remove behaviours while the list is being walked, so m_iterating makes removals leave
 * null slots, which CompactBehaviours clears once no pass is running. Templates are kept outside
 * the tree, and Instantiate copies an element tree in two steps, elements first and components
 * second.
 */
#include "engine/scene.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/behaviour.h"
#include "engine/log.h"

namespace zeko {

namespace {

// Runs one behaviour callback; nothing thrown in it may cross the frame.
template <class Fn>
void Guarded(Behaviour* b, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError(b->element().Path() + ": " + what + " failed: " + e.what());
    } catch (...) {
        LogError(b->element().Path() + ": " + what + " failed");
    }
}

// The null test covers the gaps that UnregisterBehaviour leaves while a pass is running.
bool Runs(const Behaviour* b) { return b && b->enabled && b->element().activeInHierarchy(); }

} // namespace

Scene::Scene(Services services) : m_services(services), m_root(std::make_unique<Element>("Root")), m_events(*this) {
    m_root->m_scene = this;
    SyncRoot();
}

Scene::~Scene() {
    // Tasks go before the elements their code refers to; the tree before the scheduler.
    m_tasks.StopAll();
    // Members are destroyed in reverse order of declaration, so without this reset m_events and
    // m_tasks would be gone before the tree, although OnSubtreeLeaving and UnregisterBehaviour use
    // them.
    m_root.reset();
    m_templates.clear();
}

void Scene::SyncRoot() {
    // The root spans the screen; its values mirror what LayoutOf uses, for whoever reads them.
    RectTransform& rt = m_root->rt;
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = LayoutSize();
}

Vec2 Scene::LayoutSize() const {
    const float scale = ScaleFactor();
    // A scale of zero or less gives an empty layout instead of a division by zero.
    if (scale <= 0) return {0, 0};
    return {float(m_screen.width) / scale, float(m_screen.height) / scale};
}

Element* Scene::FindPath(std::string_view path) { return m_root->FindPath(path); }

void Scene::AddTemplate(ElementPtr tmpl) {
    if (!tmpl) return;
    std::string name = tmpl->name();
    if (m_templates.count(name)) LogError("Template " + name + " replaces an earlier one of the same name");
    // Assigning over an earlier entry deletes that subtree, so pointers Template returned for it
    // become invalid.
    m_templates[name] = std::move(tmpl);
}

Element* Scene::Template(std::string_view name) const {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : it->second.get();
}

namespace {

// Copies names, active flags and rectangles but no components, and records each original with its
// copy, parents before children.
ElementPtr CopyTree(const Element& original, std::vector<std::pair<const Element*, Element*>>& pairs) {
    auto copy = std::make_unique<Element>(original.name());
    copy->SetActive(original.activeSelf());
    copy->rt = original.rt;
    pairs.emplace_back(&original, copy.get());
    for (const auto& child : original.children()) copy->AppendChild(CopyTree(*child, pairs));
    return copy;
}

} // namespace

Element* Scene::Instantiate(const Element& original, Element* parent) {
    if (!parent) parent = m_root.get();
    // First the elements, so that every component copy can find its references' copies.
    std::vector<std::pair<const Element*, Element*>> pairs;
    ElementPtr copy = CopyTree(original, pairs);
    std::unordered_map<const Element*, Element*> map(pairs.begin(), pairs.end());
    // A reference to an element outside the copied subtree is not in the map and comes back
    // unchanged, so the copy shares that target with the original.
    const CloneMap remap = [&map](Element* e) -> Element* {
        auto it = map.find(e);
        return it == map.end() ? e : it->second;
    };
    for (auto& [from, to] : pairs)
        for (const auto& c : from->components())
            if (auto clone = c->Clone(remap)) {
                clone->enabled = c->enabled;
                to->AdoptComponent(std::move(clone));
            }
    Element* raw = parent->AppendChild(std::move(copy));
    // Attaching comes last, when the copy has its parent, its components and its remapped
    // references.
    raw->AttachRecursive();
    return raw;
}

void Scene::Destroy(Element* element) {
    if (!element || element->m_destroyPending) return;
    if (element == m_root.get() || element->m_scene != this) {
        LogError((element ? element->Path() : std::string("(null)")) + ": only elements of the live tree below the root can be destroyed");
        return;
    }
    // The flag makes a second Destroy of the same element a no-op, so it is queued once.
    element->m_destroyPending = true;
    m_pendingDestroy.push_back(element);
}

void Scene::DestroyImmediate(Element* element) {
    if (!element) return;
    if (element == m_root.get() || element->m_scene != this) {
        LogError(element->Path() + ": only elements of the live tree below the root can be destroyed");
        return;
    }
    RemoveNow(element);
}

void Scene::RemoveNow(Element* element) {
    // The callbacks run while the element is still linked into the tree.
    element->NotifyDestroyRecursive();
    // OnDestroy may already have removed it (or an ancestor); it is then gone from the tree.
    if (element->m_scene != this || !element->m_parent) return;
    // The local takes ownership of the detached subtree, which is deleted on return.
    ElementPtr gone = element->m_parent->RemoveChild(element);
}

void Scene::OnSubtreeLeaving(Element& subtree) {
    m_events.Forget(subtree);
    if (m_pendingDestroy.empty()) return;
    // The walk starts at the element itself, so the subtree's own root counts as inside. It relies
    // on the parent links within the subtree being intact.
    auto inside = [&subtree](const Element* e) {
        for (; e; e = e->parent())
            if (e == &subtree) return true;
        return false;
    };
    for (Element*& pending : m_pendingDestroy)
        if (pending && inside(pending)) {
            pending->m_destroyPending = false;
            // The slot is nulled, not erased, because RunDestroys may be walking this list by
            // index.
            pending = nullptr;
        }
}

void Scene::RegisterBehaviour(Behaviour* b) {
    if (b->m_scene == this) return;
    b->m_scene = this;
    m_behaviours.push_back(b);
}

void Scene::UnregisterBehaviour(Behaviour* b) {
    if (b->m_scene != this) return;
    m_tasks.StopOwner(b);
    b->m_scene = nullptr;
    auto it = std::find(m_behaviours.begin(), m_behaviours.end(), b);
    if (it == m_behaviours.end()) return;
    // Erasing during a pass would shift the later entries down, and the running loop would skip
    // one of them.
    if (m_iterating > 0) {
        *it = nullptr;
        m_behavioursHaveGaps = true;
    } else {
        m_behaviours.erase(it);
    }
}

void Scene::CompactBehaviours() {
    // Passes can nest, so the gaps stay until the outermost one has ended.
    if (m_iterating > 0 || !m_behavioursHaveGaps) return;
    std::erase(m_behaviours, nullptr);
    m_behavioursHaveGaps = false;
}

void Scene::RunStarts() {
    ++m_iterating;
    // Behaviours created by a Start are started in the same pass.
    for (size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (!Runs(b) || b->m_started) continue;
        // Set before the call, so a Start that throws is not tried again. A disabled or inactive
        // behaviour never gets here and is looked at again next frame.
        b->m_started = true;
        Guarded(b, "Start", [b] { b->Start(); });
    }
    --m_iterating;
}

void Scene::RunUpdates(bool late) {
    ++m_iterating;
    // Behaviours created during the pass are started next frame, and update from then on.
    const size_t count = m_behaviours.size();
    // Indexing stays valid when a callback registers a behaviour and the vector reallocates, which
    // would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (!Runs(b) || !b->m_started) continue;
        if (late) Guarded(b, "LateUpdate", [b] { b->LateUpdate(); });
        else Guarded(b, "Update", [b] { b->Update(); });
    }
    --m_iterating;
}

void Scene::RunDestroys() {
    ++m_iterating;
    // Destroys requested while destroying are carried out in the same pass.
    for (size_t i = 0; i < m_pendingDestroy.size(); ++i)
        if (Element* e = m_pendingDestroy[i]) RemoveNow(e);
    m_pendingDestroy.clear();
    --m_iterating;
}

void Scene::Frame(float deltaTime) {
    m_deltaTime = deltaTime;
    m_time += double(deltaTime);
    ++m_frameCount;
    SyncRoot();
    // The scheduler gets the advanced clock and frame number before any event handler or behaviour
    // can run.
    m_tasks.BeginFrame(m_frameCount, m_time);
    m_events.Process(m_input);
    RunStarts();
    RunUpdates(false);
    // Tasks resume between the two update passes, so LateUpdate sees what they changed in this
    // frame.
    m_tasks.ResumeFrame();
    RunUpdates(true);
    RunDestroys();
    CompactBehaviours();
}

void Scene::Quit() {
    ++m_iterating;
    for (size_t i = 0; i < m_behaviours.size(); ++i)
        if (Behaviour* b = m_behaviours[i]) Guarded(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    --m_iterating;
    CompactBehaviours();
}

bool Scene::HasPendingWork() const {
    if (!m_pendingDestroy.empty() || m_tasks.HasTimedWaits() || m_tasks.HasTransferWaits()) return true;
    return std::any_of(m_behaviours.begin(), m_behaviours.end(), [](const Behaviour* b) { return Runs(b) && b->InMotion(); });
}

} // namespace zeko

#pragma once
// One scene: the element tree, its behaviours, the frame loop, the clock and the services.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/element.h"
#include "engine/event_system.h"
#include "engine/screen.h"
#include "engine/services.h"
#include "engine/task_scheduler.h"

namespace zeko {

class Behaviour;

class Scene {
public:
    explicit Scene(Services services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The root element spans the screen; its pivot is the screen's lower-left corner.
    Element& root() { return *m_root; }
    Element* Find(std::string_view name) { return m_root->Find(name); }
    // A path as the dump prints it ("Root/Canvas/Panel") or relative to the root.
    Element* FindPath(std::string_view path);

    // Templates: subtrees kept out of the live tree, copied by Instantiate.
    void AddTemplate(ElementPtr tmpl);
    Element* Template(std::string_view name) const;
    // Deep copy appended as the last child of parent; components are cloned, references inside
    // the copy are remapped to the copy.
    Element* Instantiate(const Element& original, Element* parent);
    // Destroy takes effect at the end of the frame; DestroyImmediate at once.
    void Destroy(Element* element);
    void DestroyImmediate(Element* element);

    // One frame: input events → Update of every behaviour in creation order → task resumption →
    // LateUpdate (scrollbars, layout) → deferred destroys. Rendering is the caller's next step.
    void Frame(float deltaTime);
    // Calls OnApplicationQuit on every behaviour.
    void Quit();

    float time() const { return float(m_time); }     // app time in seconds
    double preciseTime() const { return m_time; }    // the same, as waits measure it
    float deltaTime() const { return m_deltaTime; }
    std::uint64_t frameCount() const { return m_frameCount; }

    Screen& screen() { return m_screen; }
    Application& application() { return m_application; }
    Input& input() { return m_input; }
    const Services& services() const { return m_services; }
    Services& services() { return m_services; }
    TaskScheduler& tasks() { return m_tasks; }
    EventSystem& events() { return m_events; }

    // Canvas scale: 1 layout unit = screen width / 1440 pixels.
    float ScaleFactor() const { return m_screen.ScaleFactor(); }
    Vec2 LayoutSize() const;   // the root's size in layout units

    // Behaviours in creation order (the scene keeps the order for Update).
    const std::vector<Behaviour*>& behaviours() const { return m_behaviours; }
    // Something still runs by itself: a timed or transfer wait of a task (waits on a plain
    // condition do not count), a pending destroy, or a behaviour in motion (scrolling, animating).
    bool HasPendingWork() const;

private:
    friend class Behaviour;
    friend class Element;
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    // The subtree leaves the live tree: pending destroys and pointer state inside it are dropped.
    void OnSubtreeLeaving(Element& subtree);
    void RemoveNow(Element* element);
    void RunStarts();
    void RunUpdates(bool late);
    void RunDestroys();
    void CompactBehaviours();
    void SyncRoot();

    Services m_services;
    ElementPtr m_root;
    std::map<std::string, ElementPtr, std::less<>> m_templates;
    std::vector<Behaviour*> m_behaviours;  // null slots while iterating, compacted after
    int m_iterating = 0;
    bool m_behavioursHaveGaps = false;
    std::vector<Element*> m_pendingDestroy;
    Screen m_screen;
    Application m_application;
    Input m_input;
    TaskScheduler m_tasks;
    EventSystem m_events;
    double m_time = 0;
    float m_deltaTime = 0;
    std::uint64_t m_frameCount = 0;
};

} // namespace zeko

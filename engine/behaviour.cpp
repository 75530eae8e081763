/*
 * Ties a behaviour's tasks to its life in a scene. Tasks start under the behaviour as owner, which
 * lets them all be stopped together when the element is deactivated or destroyed.
 */
#include "engine/behaviour.h"

#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace zeko {

// Unregisters so that the scene keeps no pointer to a destroyed behaviour.
Behaviour::~Behaviour() {
    if (m_scene) m_scene->UnregisterBehaviour(this);
}

// Refusals are logged and give back an empty handle, and the task's body does not start.
TaskHandle Behaviour::StartTask(Task<> task) {
    Scene* scene = element().scene();
    if (!scene) {
        LogError(element().Path() + ": a task cannot start outside a scene");
        return {};
    }
    if (!element().activeInHierarchy()) {
        LogError(element().Path() + ": a task cannot start while the element is inactive");
        return {};
    }
    return scene->tasks().Start(std::move(task), this);
}

void Behaviour::StopTask(TaskHandle& handle) {
    if (m_scene) m_scene->tasks().Stop(handle);
}

void Behaviour::StopAllTasks() {
    if (m_scene) m_scene->tasks().StopOwner(this);
}

void Behaviour::OnActiveChanged(bool activeInHierarchy) {
    if (!activeInHierarchy) StopAllTasks();
}

void Behaviour::OnDestroy() { StopAllTasks(); }

} // namespace zeko

#pragma once
// Base of the long-lived controllers and the small per-frame components.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/state.h"
#include "engine/task.h"

namespace zeko {

class Behaviour : public Component {
public:
    Behaviour() = default;
    // A copy (Instantiate) starts unregistered and not yet started.
    Behaviour(const Behaviour& other) : Component(other) {}
    Behaviour& operator=(const Behaviour&) = delete;
    ~Behaviour() override;

    // Start runs before the first Update; Start and Update run only while the element is active
    // in the hierarchy (and the behaviour enabled).
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationQuit() {}

    // Runs the body at once up to its first co_await. The task belongs to this behaviour and is
    // stopped with it, and when its element is deactivated or destroyed.
    TaskHandle StartTask(Task<> task);
    void StopTask(TaskHandle& handle);
    // Stops this behaviour's own tasks, the calling one included.
    void StopAllTasks();

    // The named fields of plain type that the driver's dump shows under `state`.
    // Controllers override this; DescribeName gives the key ("PrepareTargetFeatures").
    virtual const char* DescribeName() const { return nullptr; }
    virtual void DescribeState(StateWriter& out) const {}

    // Still moving by itself (a scroll gliding, an animator between poses): the scene is not
    // settled while any active behaviour says so.
    virtual bool InMotion() const { return false; }

    const char* Kind() const override { return "behaviour"; }

protected:
    void OnActiveChanged(bool activeInHierarchy) override;
    void OnDestroy() override;

private:
    friend class Scene;
    bool m_started = false;
    Scene* m_scene = nullptr;  // the scene this behaviour is registered with
};

} // namespace zeko

#pragma once
// Animators, canvases and the audio listener.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace zeko {

// Bool parameters, each driving a transition between two poses of the element.
// On an inactive element a read gives false and a write is ignored; the parameters return to
// their defaults when the element becomes active.
class Animator : public Behaviour {
public:
    struct Pose {
        std::optional<Vec2> anchoredPosition;
        std::optional<Vec3> localScale;
        std::optional<float> alpha;  // multiplies every graphic below the element while drawing
    };
    struct Transition {
        std::string parameter;
        Pose whenFalse, whenTrue;
        float duration = 0.25f;      // seconds of app time
    };

    std::vector<Transition> transitions;
    std::map<std::string, bool> defaults;

    bool GetBool(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    const std::map<std::string, bool>& parameters() const { return m_values; }
    // Current alpha multiplier of the drawn pose (1 when no transition sets one).
    float alpha() const { return m_alpha; }

    void Start() override;
    void Update() override;
    bool InMotion() const override;
    const char* Kind() const override { return "animator"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override;

protected:
    void OnActiveChanged(bool activeInHierarchy) override;

private:
    // Jumps to the poses of the current parameter values.
    void Snap();
    void ApplyPoses();

    std::map<std::string, bool> m_values;
    std::map<std::string, float> m_progress;  // 0 = pose whenFalse, 1 = pose whenTrue
    float m_alpha = 1;
};

// A drawing layer: switching it off stops drawing and hit-testing its subtree but deactivates nothing.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    const char* Kind() const override { return "canvas"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override { return std::make_unique<Canvas>(*this); }
};

class AudioListener : public Component {
public:
    const char* Kind() const override { return "audioListener"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override { return std::make_unique<AudioListener>(*this); }
};

} // namespace zeko

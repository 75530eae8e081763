/*
 * Moves an element between pairs of poses, with a named boolean choosing the end each transition
 * heads for. A progress value from 0 to 1 is kept per parameter; updates push it towards the
 * boolean's value and the poses are blended from it. Position and scale are written to the
 * element, while the alpha is kept for the draw list to read.
 */
#include <algorithm>

#include "engine/element.h"
#include "engine/scene.h"
#include "engine/ui_misc.h"

namespace zeko {

namespace {

template <class T>
std::optional<T> Blend(const std::optional<T>& a, const std::optional<T>& b, float t) {
    if (!a || !b) return std::nullopt;
    return *a + (*b - *a) * t;
}

} // namespace

// A value that was set wins over the default, and an unknown name reads as false. On an inactive
// element the answer is false whatever is stored.
bool Animator::GetBool(const std::string& name) const {
    if (!element().activeInHierarchy()) return false;
    if (auto it = m_values.find(name); it != m_values.end()) return it->second;
    if (auto it = defaults.find(name); it != defaults.end()) return it->second;
    return false;
}

// Ignored while inactive; stored values are cleared on activation anyway.
void Animator::SetBool(const std::string& name, bool value) {
    if (!element().activeInHierarchy()) return;
    m_values[name] = value;
}

void Animator::Snap() {
    for (const Transition& t : transitions) m_progress[t.parameter] = GetBool(t.parameter) ? 1.0f : 0.0f;
    ApplyPoses();
}

// Transitions are applied in order, so a later one overwrites the position or scale of an earlier
// one. Alphas multiply instead: 0.5 and 0.5 give 0.25.
void Animator::ApplyPoses() {
    float alpha = 1;
    for (const Transition& t : transitions) {
        const float p = m_progress[t.parameter];
        if (auto pos = Blend(t.whenFalse.anchoredPosition, t.whenTrue.anchoredPosition, p)) element().rt.anchoredPosition = *pos;
        if (auto scale = Blend(t.whenFalse.localScale, t.whenTrue.localScale, p)) element().rt.localScale = *scale;
        if (auto a = Blend(t.whenFalse.alpha, t.whenTrue.alpha, p)) alpha *= *a;
    }
    m_alpha = alpha;
}

void Animator::Start() { Snap(); }

void Animator::Update() {
    // Poses are written only while a transition moves, so code may place the element at rest.
    bool moved = false;
    const float dt = scene().deltaTime();
    for (const Transition& t : transitions) {
        float& p = m_progress[t.parameter];
        const float target = GetBool(t.parameter) ? 1.0f : 0.0f;
        // Exact comparison works because the min and max below end precisely on the target.
        if (p == target) continue;
        // With a duration of 0.25 s and 1/60 s frames a step is 1/15, about 15 frames end to end.
        // A duration of zero or less arrives in one frame.
        const float step = t.duration > 0 ? dt / t.duration : 1.0f;
        p = target > p ? std::min(target, p + step) : std::max(target, p - step);
        moved = true;
    }
    if (moved) ApplyPoses();
}

// Looks progress up with find, since operator[] would insert and cannot be used in a const method;
// a missing entry counts as 0.
bool Animator::InMotion() const {
    for (const Transition& t : transitions) {
        auto it = m_progress.find(t.parameter);
        const float p = it == m_progress.end() ? 0.0f : it->second;
        if (p != (GetBool(t.parameter) ? 1.0f : 0.0f)) return true;
    }
    return false;
}

void Animator::OnActiveChanged(bool activeInHierarchy) {
    Behaviour::OnActiveChanged(activeInHierarchy);
    if (!activeInHierarchy) return;
    // Becoming active starts from the default state, as a freshly enabled animator does.
    m_values.clear();
    Snap();
}

// Set values and progress are not copied, so the copy begins from its defaults.
std::unique_ptr<Component> Animator::Clone(const CloneMap&) const {
    auto copy = std::make_unique<Animator>();
    copy->enabled = enabled;
    copy->transitions = transitions;
    copy->defaults = defaults;
    return copy;
}

} // namespace zeko

#pragma once
// UITweenManager: fades the colour of text and picture elements to a target colour over a given
// time, one list of running fades stepped once per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace zeko {

class Image;
class Text;

// An 8-bit RGBA colour, as the fades compute them.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    // Each channel clamped to [0, 1], times 255, rounded to the nearest integer (halves to even).
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

// The identity of a faded element: the component's address, unique while it lives.
using InstanceId = std::uintptr_t;
InstanceId InstanceIdOf(const Text& text);
InstanceId InstanceIdOf(const Image& image);

class UIItem {
public:
    enum class State { Tweening = 0, Sleep = 1 };

    UIItem(InstanceId id, Color32 from, Color32 to, float duration, std::function<void()> onComplete);
    virtual ~UIItem() = default;

    // Advances the fade; on reaching the end the item sleeps and its completion action runs.
    virtual void Update(float deltaTime);

    InstanceId InstanceID;
    State m_CurrentState = State::Tweening;
    Color32 m_FromColor, m_TargetColor, CurrentColor;
    float m_Time = 0;
    float m_Duration = 0;
    std::function<void()> m_OnCompleteCallback;
};

class UITextItem final : public UIItem {
public:
    UITextItem(Text& text, Color32 to, float duration, std::function<void()> onComplete);
    void Update(float deltaTime) override;
    Text* TextElement;
};

class UIImageItem final : public UIItem {
public:
    UIImageItem(Image& image, Color32 to, float duration, std::function<void()> onComplete);
    void Update(float deltaTime) override;
    Image* ImageElement;
};

class UITweenManager : public Behaviour {
public:
    using Action = std::function<void()>;

    // Starts a fade unless the element already fades (then logs and keeps the running one).
    void Tween(Text& text, Color32 to, Action onComplete, float duration);
    void Tween(Image& image, Color32 to, Action onComplete, float duration);
    // Drops any fade of the element and starts the new one; duration 0 sets the colour at once.
    void ForceTween(Text& text, Color32 to, Action onComplete, float duration);
    void ForceTween(Image& image, Color32 to, Action onComplete, float duration);
    // Drops every fade of that identity without its completion, then calls onComplete if given.
    void CancelTween(InstanceId instanceId, Action onComplete);
    bool IsItemCurrentlyTweening(InstanceId instanceId) const;

    // One pass over the running fades with the given frame time.
    void Step(float deltaTime);
    void Update() override;

    const std::vector<std::shared_ptr<UIItem>>& items() const { return m_TweeningItems; }

private:
    template <class Item, class Element>
    void Start(Element& element, Color32 to, Action onComplete, float duration, bool force);
    // The completion action of every item: the item leaves the list, then the caller's action runs.
    Action Wrap(InstanceId id, Action onComplete);

    std::vector<std::shared_ptr<UIItem>> m_TweeningItems;
};

} // namespace zeko

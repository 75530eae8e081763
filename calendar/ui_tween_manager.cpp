#include "calendar/ui_tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"

namespace zeko {

namespace {

std::uint8_t Channel(float value) {
    // nearbyint rounds halves to even in the default rounding mode.
    return std::uint8_t(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::uint8_t Blend(std::uint8_t from, std::uint8_t to, float s) {
    const float value = float(from) + float(int(to) - int(from)) * s;
    return std::uint8_t(std::clamp(int(std::trunc(value)), 0, 255));
}

} // namespace

Color32 Color32::From(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

InstanceId InstanceIdOf(const Text& text) { return reinterpret_cast<InstanceId>(&text); }
InstanceId InstanceIdOf(const Image& image) { return reinterpret_cast<InstanceId>(&image); }

UIItem::UIItem(InstanceId id, Color32 from, Color32 to, float duration, std::function<void()> onComplete)
    : InstanceID(id), m_FromColor(from), m_TargetColor(to), CurrentColor(from), m_Duration(duration),
      m_OnCompleteCallback(std::move(onComplete)) {}

void UIItem::Update(float deltaTime) {
    if (m_CurrentState == State::Sleep) return;
    // A zero duration never gets here (the manager ends such a fade when it starts), so the
    // division stays finite.
    m_Time += deltaTime / m_Duration;
    const float s = std::clamp(m_Time, 0.0f, 1.0f);
    CurrentColor = {Blend(m_FromColor.r, m_TargetColor.r, s), Blend(m_FromColor.g, m_TargetColor.g, s),
                    Blend(m_FromColor.b, m_TargetColor.b, s), Blend(m_FromColor.a, m_TargetColor.a, s)};
    if (m_Time >= 1) m_CurrentState = State::Sleep;
}

UITextItem::UITextItem(Text& text, Color32 to, float duration, std::function<void()> onComplete)
    : UIItem(InstanceIdOf(text), Color32::From(text.color), to, duration, std::move(onComplete)), TextElement(&text) {}

UIImageItem::UIImageItem(Image& image, Color32 to, float duration, std::function<void()> onComplete)
    : UIItem(InstanceIdOf(image), Color32::From(image.color), to, duration, std::move(onComplete)), ImageElement(&image) {}

// The element takes the step's colour before the completion runs, so that a completion that
// colours the element again keeps its colour.
void UITextItem::Update(float deltaTime) {
    const bool wasTweening = m_CurrentState == State::Tweening;
    UIItem::Update(deltaTime);
    TextElement->color = CurrentColor.ToColor();
    if (wasTweening && m_CurrentState == State::Sleep && m_OnCompleteCallback) m_OnCompleteCallback();
}

void UIImageItem::Update(float deltaTime) {
    const bool wasTweening = m_CurrentState == State::Tweening;
    UIItem::Update(deltaTime);
    ImageElement->color = CurrentColor.ToColor();
    if (wasTweening && m_CurrentState == State::Sleep && m_OnCompleteCallback) m_OnCompleteCallback();
}

UITweenManager::Action UITweenManager::Wrap(InstanceId id, Action onComplete) {
    return [this, id, onComplete = std::move(onComplete)] {
        std::erase_if(m_TweeningItems, [id](const auto& item) { return item->InstanceID == id; });
        if (onComplete) onComplete();
    };
}

template <class Item, class Element>
void UITweenManager::Start(Element& element, Color32 to, Action onComplete, float duration, bool force) {
    const InstanceId id = InstanceIdOf(element);
    if (IsItemCurrentlyTweening(id)) {
        if (!force) {
            Log("Item is already tweening");
            return;
        }
        CancelTween(id, nullptr);
    }
    // A fade without duration ends where it starts: at the target, with its completion.
    if (duration <= 0) {
        element.color = to.ToColor();
        if (onComplete) onComplete();
        return;
    }
    m_TweeningItems.push_back(std::make_shared<Item>(element, to, duration, Wrap(id, std::move(onComplete))));
}

void UITweenManager::Tween(Text& text, Color32 to, Action onComplete, float duration) {
    Start<UITextItem>(text, to, std::move(onComplete), duration, false);
}
void UITweenManager::Tween(Image& image, Color32 to, Action onComplete, float duration) {
    Start<UIImageItem>(image, to, std::move(onComplete), duration, false);
}
void UITweenManager::ForceTween(Text& text, Color32 to, Action onComplete, float duration) {
    Start<UITextItem>(text, to, std::move(onComplete), duration, true);
}
void UITweenManager::ForceTween(Image& image, Color32 to, Action onComplete, float duration) {
    Start<UIImageItem>(image, to, std::move(onComplete), duration, true);
}

void UITweenManager::CancelTween(InstanceId instanceId, Action onComplete) {
    std::erase_if(m_TweeningItems, [instanceId](const auto& item) { return item->InstanceID == instanceId; });
    if (onComplete) onComplete();
}

bool UITweenManager::IsItemCurrentlyTweening(InstanceId instanceId) const {
    return std::any_of(m_TweeningItems.begin(), m_TweeningItems.end(),
                       [instanceId](const auto& item) { return item->InstanceID == instanceId; });
}

void UITweenManager::Step(float deltaTime) {
    // By index with the length read anew: a completed item leaves the list during its step, so
    // the one that moves up into its place waits for the next frame; fades started by a
    // completion are appended and stepped later in this pass.
    for (std::size_t i = 0; i < m_TweeningItems.size(); ++i) {
        std::shared_ptr<UIItem> item = m_TweeningItems[i];   // alive through its own removal
        item->Update(deltaTime);
    }
}

void UITweenManager::Update() { Step(scene().deltaTime()); }

} // namespace zeko

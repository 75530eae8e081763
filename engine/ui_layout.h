#pragma once
// Components that adjust their element's size at layout time (LateUpdate).
#include <memory>

#include "engine/behaviour.h"

namespace zeko {

class AspectRatioFitter : public Behaviour {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;   // width / height

    void LateUpdate() override;
    // Applies the mode now (the layout pass calls it too).
    void Apply();
    const char* Kind() const override { return "aspectRatioFitter"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override;
};

class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void LateUpdate() override;
    void Apply();
    const char* Kind() const override { return "contentSizeFitter"; }
    std::unique_ptr<Component> Clone(const CloneMap&) const override;
};

} // namespace zeko

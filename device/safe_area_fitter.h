#pragma once
// Fits its own panel into the screen's safe area, at creation and whenever the area changes.
#include "engine/behaviour.h"
#include "engine/math.h"

namespace zeko {

class SafeAreaFitter : public Behaviour {
public:
    // The panel's upper anchor, a fixed share of the screen height whatever the safe area.
    static constexpr float kTopAnchor = 0.97f;

    Element* Panel = nullptr;   // the own element
    Rect LastSafeArea{};        // pixels; all 0 until the first fit

    void Update() override { Refresh(); }

protected:
    void OnAttach() override;

private:
    void Refresh();
    void ApplySafeArea(Rect area);
};

} // namespace zeko

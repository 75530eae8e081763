#include "device/safe_area_fitter.h"

#include "engine/element.h"
#include "engine/scene.h"

namespace zeko {

void SafeAreaFitter::OnAttach() {
    Behaviour::OnAttach();
    Panel = &element();
    // An element built outside the scene is fitted by its first Update instead.
    if (element().scene()) Refresh();
}

void SafeAreaFitter::Refresh() {
    const Screen& screen = scene().screen();
    // Without a screen size there is nothing to divide by; the fit happens once the size is known.
    if (screen.width <= 0 || screen.height <= 0) return;
    if (screen.safeArea != LastSafeArea) ApplySafeArea(screen.safeArea);
}

void SafeAreaFitter::ApplySafeArea(Rect area) {
    LastSafeArea = area;
    const Screen& screen = scene().screen();
    const float width = float(screen.width);
    const float height = float(screen.height);
    Panel->rt.anchorMin = {area.x / width, area.y / height};
    Panel->rt.anchorMax = {(area.x + area.width) / width, kTopAnchor};
}

} // namespace zeko

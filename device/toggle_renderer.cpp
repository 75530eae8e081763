/*
 * Collects the components that draw the element and flips them together, taking the new state from
 * the first of them. An element with none of them gets an error in the log and is left as it was.
 */
#include "device/toggle_renderer.h"

#include <vector>

#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"

namespace zeko {

namespace {
// A canvas is returned alone, so the element's own graphics keep their flags. Otherwise the order
// matters, because the caller reads the present state from the front: Image before RawImage before
// Text.
std::vector<Component*> Renderers(const Element& e) {
    if (auto* canvas = e.GetComponent<Canvas>()) return {canvas};
    std::vector<Component*> graphics;
    if (auto* image = e.GetComponent<Image>()) graphics.push_back(image);
    if (auto* rawImage = e.GetComponent<RawImage>()) graphics.push_back(rawImage);
    if (auto* text = e.GetComponent<Text>()) graphics.push_back(text);
    return graphics;
}
} // namespace

void ToggleRenderer::ToggleVisibility() {
    const std::vector<Component*> renderers = Renderers(element());
    if (renderers.empty()) {
        LogError("ToggleRenderer on " + element().Path() + ": nothing draws here; give it a Canvas, Image, RawImage or Text");
        return;
    }
    // The graphics follow the first one, so a mixed state becomes one state after the first toggle.
    const bool enable = !renderers.front()->enabled;
    for (Component* r : renderers) r->enabled = enable;
}

} // namespace zeko

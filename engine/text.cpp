/*
 * Answers a text's preferred size by passing its string and style to the scene's measurer; without
 * one, both sizes read as 0.
 */
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_graphics.h"

namespace zeko {

TextMeasurer* Text::Measurer() const {
    Scene* scene = element().scene();
    if (scene && scene->services().text) return scene->services().text;
    if (!m_reportedNoMeasurer) {
        m_reportedNoMeasurer = true;
        LogError(element().Path() + ": no text measurer; its preferred size reads as 0");
    }
    return nullptr;
}

float Text::preferredWidth() const {
    TextMeasurer* measurer = Measurer();
    return measurer ? measurer->Measure(text, Style(), 0).x : 0;
}

float Text::preferredHeight() const {
    TextMeasurer* measurer = Measurer();
    if (!measurer) return 0;
    // Wraps at the element's current width, so that width must be settled before the height is
    // asked for.
    return measurer->Measure(text, Style(), wrap ? element().rect().width : 0).y;
}

} // namespace zeko

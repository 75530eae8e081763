#pragma once
// Texts for the scene: measures them in layout units (the engine's TextMeasurer) and lays them
// out in pixels for the renderer, with the same fonts, scale and line breaking.
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/screen.h"
#include "engine/services.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"

namespace zeko::platform {

class TextEngine : public TextMeasurer {
public:
    // Pixels per layout unit; the default suits the headless 1080-pixel-wide screen.
    explicit TextEngine(float scale = 1080.0f / Screen::kReferenceWidth);

    // The canvas scale of the screen the texts are drawn on. The platform app sets it from the
    // screen before each frame, so measuring (during layout) and drawing use the same pixel sizes.
    void SetScale(float pixelsPerUnit);
    float scale() const { return m_scale; }

    Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth) override;

    // The text in pixels at the current scale; wrapWidth in pixels, <= 0 for no wrapping. The
    // reference stays valid until the next call.
    const TextLayout& LayOut(std::string_view text, const TextStyle& style, float wrapWidth);

    // Whole pixels of a font size given in layout units.
    int PixelSize(float layoutSize) const;
    FontLibrary& fonts() { return m_fonts; }

private:
    FontLibrary m_fonts;
    float m_scale;
    // Least recently used first; layouts are cheap to redo but measured many times per frame.
    std::list<std::pair<std::string, TextLayout>> m_order;
    std::unordered_map<std::string, std::list<std::pair<std::string, TextLayout>>::iterator> m_cache;
};

// The key under which a text's layout and picture are cached: everything the result depends on.
std::string TextKey(std::string_view text, const TextStyle& style, int pixelSize, int wrapWidth);

// Whole pixels of a wrap width, robust against the last bit of float noise between the measured
// and the drawn rectangle.
int WrapPixels(float wrapWidth);

} // namespace zeko::platform

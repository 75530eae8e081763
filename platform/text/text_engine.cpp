/*
 * Turns a text and its style into a pixel layout and caches the result. A lookup builds a key from
 * the text, style, wrap width and scale; a hit moves its entry to the recent end of the list,
 * while a miss parses the tags, lays out the runs and evicts the least recently used entry once
 * the cache is full. Measuring takes the same path and divides the pixel sizes by the scale.
 */
#include "platform/text/text_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/text/rich_text.h"

namespace zeko::platform {
namespace {

constexpr std::size_t kCachedLayouts = 4096;

bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
bool IsItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }

// Merges the base style with a run's own: bold or italic from either one is enough, and a run
// without a size takes the style's. It holds references only, so it must not outlive the style it
// was given.
class StyleFonts : public RunFonts {
public:
    StyleFonts(const TextEngine& engine, FontLibrary& fonts, const TextStyle& style)
        : m_engine(engine), m_fonts(fonts), m_style(style) {}
    TTF_Font* FontFor(const TextRun& run) override {
        int size = m_engine.PixelSize(run.size.value_or(m_style.fontSize));
        return m_fonts.Get(m_style.font, IsBold(m_style.fontStyle) || run.bold,
                           IsItalic(m_style.fontStyle) || run.italic, size);
    }

private:
    const TextEngine& m_engine;
    FontLibrary& m_fonts;
    const TextStyle& m_style;
};

} // namespace

std::string TextKey(std::string_view text, const TextStyle& style, int pixelSize, int wrapWidth) {
    std::string key = style.font;
    key += '\x1f';
    key += std::to_string(pixelSize) + '\x1f' + std::to_string(int(style.fontStyle)) + '\x1f' +
           std::to_string(style.lineSpacing) + '\x1f' + (style.richText ? "r" : "p") + '\x1f' +
           std::to_string(wrapWidth) + '\x1f';
    key += text;
    return key;
}

int WrapPixels(float wrapWidth) {
    // The result 0 means no wrapping, so a tiny positive width such as 0.3 is raised to 1. A width
    // of 199.995 becomes 200 instead of dropping to 199.
    return wrapWidth > 0 ? std::max(1, int(std::floor(wrapWidth + 0.01f))) : 0;
}

TextEngine::TextEngine(float scale) : m_scale(scale) {}

void TextEngine::SetScale(float pixelsPerUnit) {
    // A zero or negative scale leaves the old one in place, since Measure divides by it.
    if (pixelsPerUnit > 0) m_scale = pixelsPerUnit;
}

int TextEngine::PixelSize(float layoutSize) const {
    return std::max(1, int(std::lround(layoutSize * m_scale)));
}

const TextLayout& TextEngine::LayOut(std::string_view text, const TextStyle& style, float wrapWidth) {
    int wrap = WrapPixels(wrapWidth);
    // The base size is in the key; run sizes follow from it and the scale.
    std::string key = TextKey(text, style, PixelSize(style.fontSize), wrap) + '\x1f' + std::to_string(m_scale);
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        // Splicing moves the list node itself, so the iterators stored in m_cache stay valid.
        m_order.splice(m_order.end(), m_order, it->second);
        return it->second->second;
    }
    StyleFonts fonts(*this, m_fonts, style);
    TextLayout layout = LayOutText(ParseRichText(text, style.richText), fonts, wrap, style.lineSpacing);
    if (m_cache.size() >= kCachedLayouts) {
        // The map entry goes first because its key is read from the list node that is dropped
        // next.
        m_cache.erase(m_order.front().first);
        m_order.pop_front();
    }
    m_order.emplace_back(key, std::move(layout));
    m_cache.emplace(std::move(key), std::prev(m_order.end()));
    return m_order.back().second;
}

Vec2 TextEngine::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
    // At scale 2 a wrap width of 100 units breaks at 200 pixels, and a layout 150 pixels wide is
    // reported as 75 units.
    const TextLayout& layout = LayOut(text, style, wrapWidth > 0 ? wrapWidth * m_scale : 0);
    return {float(layout.width) / m_scale, float(layout.height) / m_scale};
}

} // namespace zeko::platform

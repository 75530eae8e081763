#pragma once
// Interfaces the engine needs from the platform. platform/ implements them with real libraries;
// tests may use the simple headless ones in engine/headless_services.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"
#include "engine/texture.h"

namespace zeko {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextStyle {
    std::string font;        // family name, e.g. "DejaVu Sans"
    float fontSize = 40;     // layout units
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;    // <b> and <i> tags
};

// Preferred size of a text in layout units; wrapWidth <= 0 means one line per paragraph.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth) = 0;
};

// Built-in pictures by name (fallback icons, dots, bells, placeholders).
class SpriteLibrary {
public:
    virtual ~SpriteLibrary() = default;
    // A missing name yields the built-in fallback picture and logs it; never null.
    virtual std::shared_ptr<Sprite> Get(std::string_view name) = 0;
    virtual bool Has(std::string_view name) const = 0;
};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    virtual Result<std::shared_ptr<Texture>> Decode(const std::vector<std::uint8_t>& bytes, std::string source) = 0;
    virtual Result<std::shared_ptr<Texture>> DecodeFile(const std::string& path) = 0;
    // The file's picture scaled to exactly width × height, as a renderer scales it when it draws
    // it at that size. A codec without a scaler decodes it at its own size.
    virtual Result<std::shared_ptr<Texture>> DecodeFileAtSize(const std::string& path, int width, int height) {
        (void)width, (void)height;
        return DecodeFile(path);
    }
    virtual Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture) = 0;
};

// Opens an address outside the app (store, contact mail); only http, https and mailto.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(std::string_view address) = 0;
};

// Every service the scene hands to its components. Non-owning; whoever builds the scene owns them.
struct Services {
    TextMeasurer* text = nullptr;
    SpriteLibrary* sprites = nullptr;
    ImageCodec* images = nullptr;
    UrlOpener* urls = nullptr;
};

} // namespace zeko

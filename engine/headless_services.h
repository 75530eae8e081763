#pragma once
// Stand-ins for the platform's services, so scenes run in tests without SDL: a text measurer
// with simple, predictable metrics and a sprite library that makes a small solid picture for
// any name.
#include <map>
#include <memory>
#include <string>

#include "engine/services.h"

namespace zeko {

// Every code point is 0.5 × fontSize wide; a line is fontSize × lineSpacing × 1.15 high.
// Lines break at '\n' and, given a wrap width, at spaces (a word wider than the width keeps
// a line of its own). Rich-text tags take no room.
class HeadlessTextMeasurer final : public TextMeasurer {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kLineHeight = 1.15f;
    Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth) override;
};

// Each name gets a 4×4 texture of one colour derived from the name, made once.
class HeadlessSpriteLibrary final : public SpriteLibrary {
public:
    std::shared_ptr<Sprite> Get(std::string_view name) override;
    bool Has(std::string_view name) const override { return !name.empty(); }

private:
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> m_sprites;
};

} // namespace zeko

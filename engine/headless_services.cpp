/*
 * Measures text by arithmetic instead of with a font and colours sprites from a hash of their
 * name, so equal input gives equal results on each run. Measure strips known tags when the style
 * asks for it, splits the rest at newlines and fills lines word by word; the widest line and the
 * line count then give the size. Get makes a sprite on the first request for a name and returns
 * that same one from its map afterwards.
 */
#include "engine/headless_services.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace zeko {

namespace {

// Strips <b>, </i>, <color=...> and the like; anything else stays text.
std::string StripTags(std::string_view text) {
    static constexpr std::string_view kTags[] = {"b", "i", "color", "size"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            // A '<' with no '>' after it, or around an unknown name, falls through and is kept as
            // text.
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
                // Drops an attribute: "color=red" becomes "color". Without '=', find gives npos
                // and the tag stays whole.
                tag = tag.substr(0, tag.find('='));
                if (std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags)) {
                    // Lands on the '>', which the loop's ++i then passes.
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

size_t CodePoints(std::string_view s) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts once.
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

Vec2 HeadlessTextMeasurer::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
    // Only truly empty text has no height; text made of nothing but tags still counts as one line.
    if (text.empty()) return {0, 0};
    const std::string plain = style.richText ? StripTags(text) : std::string(text);
    const float advance = kAdvance * style.fontSize;
    float widest = 0;
    int lines = 0;
    size_t start = 0;
    while (true) {
        // After a trailing '\n', start equals plain.size() and one more empty paragraph is
        // counted: "a\n" has two lines.
        const size_t end = std::min(plain.find('\n', start), plain.size());
        const std::string_view paragraph = std::string_view(plain).substr(start, end - start);
        if (wrapWidth <= 0) {
            widest = std::max(widest, float(CodePoints(paragraph)) * advance);
            ++lines;
        } else {
            // Greedy filling at spaces.
            size_t lineChars = 0;
            // Tells "no word yet" from an empty first word, so that a leading space still takes
            // its width.
            bool lineOpen = false;
            size_t pos = 0;
            // With <=, an empty paragraph or a trailing space still gives one last empty word; pos
            // then passes the end.
            while (pos <= paragraph.size()) {
                const size_t space = std::min(paragraph.find(' ', pos), paragraph.size());
                const size_t word = CodePoints(paragraph.substr(pos, space - pos));
                const size_t joined = lineOpen ? lineChars + 1 + word : word;
                // At font size 20 a character is 10 wide. With a wrap width of 50, "abc de" would
                // need 60, so "abc" closes at 30 and "de" opens a second line.
                if (lineOpen && float(joined) * advance > wrapWidth) {
                    widest = std::max(widest, float(lineChars) * advance);
                    ++lines;
                    lineChars = word;
                } else {
                    lineChars = joined;
                }
                lineOpen = true;
                pos = space + 1;
            }
            widest = std::max(widest, float(lineChars) * advance);
            ++lines;
        }
        if (end == plain.size()) break;
        start = end + 1;
    }
    return {widest, float(lines) * style.fontSize * style.lineSpacing * kLineHeight};
}

std::shared_ptr<Sprite> HeadlessSpriteLibrary::Get(std::string_view name) {
    if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second;
    // FNV-1a over the name's bytes. Unlike std::hash it does not depend on the standard library,
    // so colours stay the same between builds.
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    auto texture = Texture::Create(4, 4, std::string(name));
    // Four bytes per pixel: the low three bytes of the hash as colour, then full alpha.
    for (size_t i = 0; i < texture->rgba.size(); i += 4) {
        texture->rgba[i] = std::uint8_t(hash);
        texture->rgba[i + 1] = std::uint8_t(hash >> 8);
        texture->rgba[i + 2] = std::uint8_t(hash >> 16);
        texture->rgba[i + 3] = 255;
    }
    auto sprite = Sprite::FromTexture(texture, std::string(name));
    sprite->builtin = true;
    m_sprites.emplace(std::string(name), sprite);
    return sprite;
}

} // namespace zeko

#pragma once
// Splits a text with <b>, <i>, <color=...> and <size=...> tags into runs of one style.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace zeko::platform {

struct TextRun {
    std::string text;              // UTF-8, tags removed, '\n' kept
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;    // unset: the text's own colour
    std::optional<float> size;     // layout units; unset: the text's own size
    bool operator==(const TextRun&) const = default;
};

// A tag counts only when it is known and closed later (as the scene engine this mirrors does);
// anything else stays in the text as typed. Without richText the whole text is one plain run.
// Neighbouring runs of the same style are merged; an empty text gives no runs.
std::vector<TextRun> ParseRichText(std::string_view text, bool richText);

} // namespace zeko::platform

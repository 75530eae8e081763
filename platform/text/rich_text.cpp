/*
 * Splits a text with b, i, color and size tags into runs of one style each. ParseRichText collects
 * whatever reads as a tag, pairs opening and closing tags, and then walks the pairs in order,
 * appending the text between them in the style that holds there. A tag that is malformed or has no
 * partner stays in the text as written. Pairing has to come before styling, because StyleState
 * pops its stacks without checking that they hold anything.
 */
#include "platform/text/rich_text.h"

#include <charconv>
#include <cstddef>

namespace zeko::platform {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Tag {
    std::size_t begin = 0, end = 0;  // byte range of "<...>" in the text
    TagKind kind = TagKind::Bold;
    bool closing = false;
    std::optional<Color> color;
    std::optional<float> size;
    bool matched = false;
};

std::string_view Unquote(std::string_view v) {
    // The length check keeps a single quote character from counting as both ends; quotes of
    // different kinds are left in place.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    v = Unquote(v);
    float value = 0;
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole value must be a number, so "12px" is refused. The negated comparison also turns
    // away NaN, which value <= 0 would let through.
    if (error != std::errc() || end != v.data() + v.size() || !(value > 0)) return std::nullopt;
    return value;
}

// Reads the tag whose '<' is at `at`; nullopt when it is not one of ours.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(at + 1, close - at - 1);
    Tag tag;
    tag.begin = at;
    tag.end = close + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    // Names must match exactly, case and blanks included, so "B" or "b " is not a tag.
    if (body == "b") {
        tag.kind = TagKind::Bold;
    } else if (body == "i") {
        tag.kind = TagKind::Italic;
    } else if (body == "color" && tag.closing) {
        tag.kind = TagKind::Color;
    } else if (body == "size" && tag.closing) {
        tag.kind = TagKind::Size;
    } else if (!tag.closing && body.starts_with("color=")) {
        tag.kind = TagKind::Color;
        tag.color = Color::ParseHtml(Unquote(body.substr(6)));
        // A colour that cannot be read makes the whole tag plain text. So an opening colour tag
        // that gets through has a value, which Apply relies on.
        if (!tag.color) return std::nullopt;
    } else if (!tag.closing && body.starts_with("size=")) {
        tag.kind = TagKind::Size;
        tag.size = ParseSize(body.substr(5));
        if (!tag.size) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return tag;
}

// Pairs opening and closing tags of each kind; unpaired ones stay text.
void MatchTags(std::vector<Tag>& tags) {
    // One stack per kind, indexed by the enum value, so a new TagKind needs a larger array. Kinds
    // pair independently and may overlap: in <b>x<i>y</b>z</i> both pairs match, and y is bold and
    // italic while z is only italic.
    std::vector<std::size_t> open[4];
    for (std::size_t i = 0; i < tags.size(); ++i) {
        auto& stack = open[int(tags[i].kind)];
        if (!tags[i].closing) {
            stack.push_back(i);
        } else if (!stack.empty()) {
            tags[stack.back()].matched = true;
            tags[i].matched = true;
            stack.pop_back();
        }
    }
}

struct StyleState {
    // Counters and not flags, so closing an inner <b> leaves the outer one in force. Colours and
    // sizes are stacks for the same reason: closing one brings back the one around it.
    int bold = 0, italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;

    TextRun Run() const {
        TextRun run;
        run.bold = bold > 0;
        run.italic = italic > 0;
        if (!colors.empty()) run.color = colors.back();
        if (!sizes.empty()) run.size = sizes.back();
        return run;
    }
    void Apply(const Tag& tag) {
        int step = tag.closing ? -1 : 1;
        switch (tag.kind) {
        case TagKind::Bold: bold += step; break;
        case TagKind::Italic: italic += step; break;
        // Popping an empty vector is undefined, so only matched tags may come here; each closing
        // one then has its opening one applied before it.
        case TagKind::Color: tag.closing ? colors.pop_back() : colors.push_back(*tag.color); break;
        case TagKind::Size: tag.closing ? sizes.pop_back() : sizes.push_back(*tag.size); break;
        }
    }
};

void Append(std::vector<TextRun>& runs, const StyleState& state, std::string_view piece) {
    if (piece.empty()) return;
    TextRun run = state.Run();
    if (!runs.empty()) {
        TextRun& last = runs.back();
        // Neighbours of equal style are merged: <b>a</b><b>b</b> gives one bold run "ab".
        if (last.bold == run.bold && last.italic == run.italic && last.color == run.color && last.size == run.size) {
            last.text += piece;
            return;
        }
    }
    run.text = std::string(piece);
    runs.push_back(std::move(run));
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        if (!text.empty()) {
            runs.emplace_back();
            runs.back().text = std::string(text);
        }
        return runs;
    }
    std::vector<Tag> tags;
    // After a failed read the search goes on one character later, so in "a < b <b>x</b>" the stray
    // bracket is passed over and the real tag is still found.
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (auto tag = ReadTag(text, at)) {
            tags.push_back(*tag);
            // Points at the '>', so the loop's at + 1 continues right behind the tag.
            at = tag->end - 1;
        }
    }
    MatchTags(tags);

    StyleState state;
    std::size_t from = 0;
    for (const Tag& tag : tags) {
        // `from` stays put here, so the characters of an unmatched tag go out with the next piece:
        // "a</b>b" remains one run.
        if (!tag.matched) continue;
        // The text before the tag belongs to the old style, so it is appended before the tag takes
        // effect.
        Append(runs, state, text.substr(from, tag.begin - from));
        state.Apply(tag);
        from = tag.end;
    }
    Append(runs, state, text.substr(from));
    return runs;
}

} // namespace zeko::platform

/*
 * Reads and rewrites the width and height on an SVG's root tag by plain text search, without an
 * XML parser. Both entry points go through FindRoot, which gives offsets into the caller's text,
 * then take attributes out of a private copy with TakeAttribute. NaturalSvgSize turns the two
 * values into pixels through PixelLength; WithRootSize drops them and puts the tag together again
 * around the new size. The input is not modified, and nullopt stands for a root or size these
 * helpers cannot read.
 */
#include "platform/images/svg_size.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace zeko::platform {
namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':'; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Removes `name="..."` (or with single quotes) from a tag's attribute text and returns its value.
std::optional<std::string> TakeAttribute(std::string& attributes, std::string_view name) {
    std::optional<std::string> value;
    std::size_t at = 0;
    while ((at = attributes.find(name, at)) != std::string::npos) {
        std::size_t i = at + name.size();
        while (i < attributes.size() && IsSpace(attributes[i])) ++i;
        // The character before must not belong to a name and an '=' must follow, so looking for
        // "width" passes over "stroke-width".
        bool isAttribute = (at == 0 || !IsNameChar(attributes[at - 1])) && i < attributes.size() && attributes[i] == '=';
        if (isAttribute) {
            ++i;
            while (i < attributes.size() && IsSpace(attributes[i])) ++i;
            isAttribute = i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'');
        }
        std::size_t close = isAttribute ? attributes.find(attributes[i], i + 1) : std::string::npos;
        if (close == std::string::npos) {
            at += name.size();
            continue;
        }
        value = attributes.substr(i + 1, close - i - 1);
        // `at` stays where the text was cut, so the search goes on with what moved up; a repeated
        // attribute is removed too, and its last value is returned.
        attributes.erase(at, close + 1 - at);
    }
    return value;
}

// The root element's attribute text: between "<svg" and its '>' (a self-closing '/' excluded).
struct RootTag {
    std::size_t open = 0, close = 0;
    bool selfClosing = false;
};

std::optional<RootTag> FindRoot(std::string_view svg) {
    std::size_t open = 0;
    for (open = svg.find("<svg"); open != std::string_view::npos; open = svg.find("<svg", open + 1)) {
        char next = open + 4 < svg.size() ? svg[open + 4] : '\0';
        // The name has to end here, so a longer one such as "<svgfoo" is passed over.
        if (IsSpace(next) || next == '>' || next == '/') break;
    }
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    return RootTag{open, close, svg[close - 1] == '/'};
}

// A length in plain pixels ("96", "96.5", "96px"), rounded up as SDL_image sizes its surface.
std::optional<int> PixelLength(const std::string& text) {
    std::string_view v = text;
    while (!v.empty() && IsSpace(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsSpace(v.back())) v.remove_suffix(1);
    if (v.ends_with("px")) v.remove_suffix(2);
    if (v.empty()) return std::nullopt;
    std::string number(v);
    char* end = nullptr;
    double value = std::strtod(number.c_str(), &end);
    // strtod must use up the whole text, so "10em" and "50%" fail here; `!(value > 0)` also turns
    // away NaN, and the upper limit keeps the conversion to int in range.
    if (end != number.c_str() + number.size() || !(value > 0) || value > 1e6) return std::nullopt;
    // Narrowing to float comes first: 96.5 gives 97, but 96.0000001 becomes 96 as a float and
    // stays 96.
    return int(std::ceil(float(value)));
}

} // namespace

std::optional<SvgPixelSize> NaturalSvgSize(std::string_view svg) {
    auto root = FindRoot(svg);
    if (!root) return std::nullopt;
    std::size_t end = root->selfClosing ? root->close - 1 : root->close;
    std::string attributes(svg.substr(root->open + 4, end - (root->open + 4)));
    auto width = TakeAttribute(attributes, "width");
    auto height = TakeAttribute(attributes, "height");
    if (!width || !height) return std::nullopt;
    auto w = PixelLength(*width), h = PixelLength(*height);
    if (!w || !h) return std::nullopt;
    return SvgPixelSize{*w, *h};
}

std::optional<std::string> WithRootSize(std::string_view svg, int width, int height) {
    auto root = FindRoot(svg);
    if (!root) return std::nullopt;
    const std::size_t open = root->open, close = root->close;
    const bool selfClosing = root->selfClosing;
    std::size_t attributesEnd = selfClosing ? close - 1 : close;

    std::string attributes(svg.substr(open + 4, attributesEnd - (open + 4)));
    auto oldWidth = TakeAttribute(attributes, "width");
    auto oldHeight = TakeAttribute(attributes, "height");
    // Taken out because the tag below gets its own; XML allows an attribute just once in a tag.
    TakeAttribute(attributes, "preserveAspectRatio");
    // Without a view box the old size is the drawing's coordinate system; keep it as one, so the
    // drawing scales instead of being cut.
    if (attributes.find("viewBox") == std::string::npos && oldWidth && oldHeight) {
        // For width="40px" height="20" this adds viewBox="0 0 40.000000 20.000000", since atof
        // stops at the unit.
        attributes += " viewBox=\"0 0 " + std::to_string(std::atof(oldWidth->c_str())) + " " +
                      std::to_string(std::atof(oldHeight->c_str())) + "\"";
    }

    std::string out(svg.substr(0, open));
    out += "<svg";
    out += attributes;
    out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" preserveAspectRatio=\"none\"";
    out += selfClosing ? "/>" : ">";
    out += svg.substr(close + 1);
    return out;
}

} // namespace zeko::platform

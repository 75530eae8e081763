#include "platform/images/svg_size.h"

#include <cctype>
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
        attributes.erase(at, close + 1 - at);
    }
    return value;
}

} // namespace

std::optional<std::string> WithRootSize(std::string_view svg, int width, int height) {
    std::size_t open = 0;
    for (open = svg.find("<svg"); open != std::string_view::npos; open = svg.find("<svg", open + 1)) {
        char next = open + 4 < svg.size() ? svg[open + 4] : '\0';
        if (IsSpace(next) || next == '>' || next == '/') break;
    }
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    bool selfClosing = svg[close - 1] == '/';
    std::size_t attributesEnd = selfClosing ? close - 1 : close;

    std::string attributes(svg.substr(open + 4, attributesEnd - (open + 4)));
    auto oldWidth = TakeAttribute(attributes, "width");
    auto oldHeight = TakeAttribute(attributes, "height");
    TakeAttribute(attributes, "preserveAspectRatio");
    // Without a view box the old size is the drawing's coordinate system; keep it as one, so the
    // drawing scales instead of being cut.
    if (attributes.find("viewBox") == std::string::npos && oldWidth && oldHeight) {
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

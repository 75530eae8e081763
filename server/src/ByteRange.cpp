/*
 * Parses a Range header into the part of a file to send. ResolveRange peels off the unit, splits
 * the rest at the first dash and turns both sides into numbers with Position; what does not parse
 * falls back to the whole file.
 */
#include "ByteRange.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

namespace zeko::server {

namespace {

// Digits as a number that saturates instead of wrapping: a position past any file is just that.
std::optional<size_t> Position(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    size_t value = 0;
    constexpr size_t kMax = std::numeric_limits<size_t>::max();
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<size_t>(c - '0');
        // Testing before multiplying avoids wrap-around. Once at kMax the value stays there, while
        // later characters are still checked to be digits.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

} // namespace

ByteRange ResolveRange(std::string_view header, size_t fileSize) {
    const ByteRange whole;
    header = Trim(header);
    constexpr std::string_view kUnit = "bytes=";
    // The size test must come first, since std::equal reads as many header characters as kUnit
    // has. Case is ignored, so "Bytes=" matches.
    if (header.size() < kUnit.size() ||
        !std::equal(kUnit.begin(), kUnit.end(), header.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
        return whole;
    }
    const std::string_view spec = Trim(header.substr(kUnit.size()));
    if (spec.find(',') != std::string_view::npos) return whole;
    const size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return whole;
    const std::string_view firstText = Trim(spec.substr(0, dash));
    const std::string_view lastText = Trim(spec.substr(dash + 1));

    ByteRange range;
    if (firstText.empty()) {
        // "-N": the last N bytes.
        const auto suffix = Position(lastText);
        if (!suffix) return whole;
        if (*suffix == 0 || fileSize == 0) return ByteRange{ByteRange::Kind::Unsatisfiable};
        // "-500" of a 200-byte file gives first 0 and length 200.
        range.length = std::min(*suffix, fileSize);
        range.first = fileSize - range.length;
        range.kind = ByteRange::Kind::Part;
        return range;
    }
    const auto first = Position(firstText);
    if (!first) return whole;
    // An open end such as "100-" keeps this maximum until it is clamped below.
    size_t last = std::numeric_limits<size_t>::max();
    if (!lastText.empty()) {
        const auto parsed = Position(lastText);
        if (!parsed || *parsed < *first) return whole;
        last = *parsed;
    }
    // This also catches an empty file, so fileSize - 1 below cannot wrap.
    if (*first >= fileSize) return ByteRange{ByteRange::Kind::Unsatisfiable};
    last = std::min(last, fileSize - 1);
    range.kind = ByteRange::Kind::Part;
    range.first = *first;
    // Both ends are inclusive: "0-499" of 200 bytes gives last 199 and length 200.
    range.length = last - *first + 1;
    return range;
}

} // namespace zeko::server

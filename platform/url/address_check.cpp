/*
 * Decides by plain string checks whether an address may be opened. It rejects spaces and control
 * characters, splits off the scheme at the first colon, and then asks for a non-empty rest after
 * mailto or a host after http and https. Nothing is decoded or looked up.
 */
#include "platform/url/address_check.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zeko::platform {
namespace {

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

} // namespace

bool IsOpenableAddress(std::string_view address) {
    bool clean = std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, UTF-8 bytes above 0x7F could be negative and count as control
        // characters; as it is, they pass.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
    std::size_t colon = address.find(':');
    // Refusing a colon at position 0 also ensures that scheme.front() below has a character to
    // read.
    if (!clean || colon == std::string_view::npos || colon == 0) return false;
    std::string_view scheme = address.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front())) || !std::all_of(scheme.begin(), scheme.end(), IsSchemeChar))
        return false;
    std::string lower(scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::string_view rest = address.substr(colon + 1);

    if (lower == "mailto") return !rest.empty();
    if (lower != "http" && lower != "https") return false;
    if (!rest.starts_with("//")) return false;
    std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : rest.find_first_of("/?#", 2) - 2);
    // The host is what follows any "user@"; it must not be empty.
    std::size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

} // namespace zeko::platform

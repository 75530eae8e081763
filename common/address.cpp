/*
 * Encodes and decodes address pieces byte by byte, both directions sharing one test for a valid
 * escape, so that encoding never changes what a piece decodes to.
 */
#include "common/address.h"

namespace zeko {

namespace {
bool IsUnreservedOrSlash(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Whether piece[i] is a '%' followed by two hex digits.
bool EscapeAt(std::string_view piece, std::size_t i) {
    // The bound keeps both digits inside the piece, so a trailing "%4" is no escape.
    return piece[i] == '%' && i + 2 < piece.size() && HexValue(piece[i + 1]) >= 0 && HexValue(piece[i + 2]) >= 0;
}
}  // namespace

std::string PercentDecode(std::string_view piece) {
    std::string decoded;
    decoded.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (EscapeAt(piece, i)) {
            decoded += char(HexValue(piece[i + 1]) * 16 + HexValue(piece[i + 2]));
            // Skips the two digits. Decoded bytes are not read again: "%2541" gives "%41", not
            // "A".
            i += 2;
        } else {
            decoded += piece[i];
        }
    }
    return decoded;
}

std::string PercentEncodePath(std::string_view piece) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(piece[i]);
        // Of an escape only the '%' is copied here; its two digits are unreserved and pass on the
        // next turns. A lone '%' becomes "%25".
        if (IsUnreservedOrSlash(c) || EscapeAt(piece, i)) {
            encoded += char(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
    }
    return encoded;
}

std::string AddressInFolder(std::string_view folderAddress, std::string_view piece) {
    return std::string(folderAddress) + PercentEncodePath(piece);
}

} // namespace zeko

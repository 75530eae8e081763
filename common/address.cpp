#include "common/address.h"

namespace zeko {

namespace {
bool IsUnreservedOrSlash(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}
}  // namespace

std::string PercentEncodePath(std::string_view piece) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(piece.size());
    for (unsigned char c : piece) {
        if (IsUnreservedOrSlash(c)) {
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

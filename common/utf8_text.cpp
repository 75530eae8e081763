#include "common/utf8_text.h"

namespace zeko {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the start of `s`, or of its maximal invalid subpart
// as a negative number (at least -1).
int SequenceAt(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) length = 3, low = 0xA0;
    else if (lead >= 0xE1 && lead <= 0xEC) length = 3;
    else if (lead == 0xED) length = 3, high = 0x9F;  // no surrogates
    else if (lead >= 0xEE && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) length = 4, low = 0x90;
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else if (lead == 0xF4) length = 4, high = 0x8F;  // nothing above U+10FFFF
    else return -1;
    for (int i = 1; i < length; ++i) {
        if (std::size_t(i) >= s.size()) return -i;
        const unsigned char c = byte(std::size_t(i));
        const bool ok = i == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
        if (!ok) return -i;
    }
    return length;
}

}  // namespace

std::string ValidUtf8(std::string_view text) {
    std::string out;
    std::size_t copiedTo = 0;  // text[0, copiedTo) is in out already
    std::size_t i = 0;
    while (i < text.size()) {
        const int n = SequenceAt(text.substr(i));
        if (n > 0) {
            i += std::size_t(n);
            continue;
        }
        if (out.empty()) out.reserve(text.size() + 16);
        out.append(text.substr(copiedTo, i - copiedTo));
        out.append(kReplacement);
        i += std::size_t(-n);
        copiedTo = i;
    }
    if (copiedTo == 0) return std::string(text);
    out.append(text.substr(copiedTo));
    return out;
}

} // namespace zeko

#include <gtest/gtest.h>

#include "common/utf8_text.h"

namespace zeko {
namespace {

TEST(Utf8Text, InvalidSequencesBecomeOneReplacementEach) {
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"Grün {\"a\":\"€ 𝄞\"}", "Grün {\"a\":\"€ 𝄞\"}"},    // valid text is kept
        {"Gr\xFCn", "Gr" + r + "n"},                         // a Latin-1 byte
        {"\xC3", r},                                          // a sequence cut at the end
        {"\xE2\x82", r},                                      // cut after two of three bytes: one subpart
        {"\xE2\x82x", r + "x"},
        {"\xC0\xAF", r + r},                                  // an overlong '/' is two bad bytes
        {"\xE0\x80\xAF", r + r + r},                          // overlong three-byte form
        {"\xED\xA0\x80", r + r + r},                          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},                  // beyond U+10FFFF
        {"\x80\xBF", r + r},                                  // lone continuation bytes
        {"a\xF0\x9F\x98", "a" + r},                           // a cut four-byte sequence
    };
    for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.in), c.out) << ::testing::PrintToString(c.in);
}

} // namespace
} // namespace zeko

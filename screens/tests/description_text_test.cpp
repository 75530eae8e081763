// Route descriptions: the encoding their byte-order mark names, UTF-7 without one, and what is
// left of a file that does not decode.
#include <gtest/gtest.h>

#include "screens/description_text.h"

namespace zeko {
namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    std::string encoding;
    bool clean;
};

using namespace std::string_literals;

TEST(DescriptionText, DecodesByItsMarkAndAsUtf7WithoutOne) {
    const Case cases[] = {
        {"Utf8Mark", "\xEF\xBB\xBF" "F\xC3\xBChrung", "F\xC3\xBChrung", "UTF-8", true},
        {"Utf7", "F+APw-hrung +ACY- Mehr", "F\xC3\xBChrung & Mehr", "UTF-7", true},
        {"Utf7PlusSign", "1 +- 1", "1 + 1", "UTF-7", true},
        {"Utf16LittleEndian", "\xFF\xFE" "F\0\xFC\0"s, "F\xC3\xBC", "UTF-16LE", true},
        {"Utf16BigEndian", "\xFE\xFF" "\0F\0\xFC"s, "F\xC3\xBC", "UTF-16BE", true},
        {"Utf32LittleEndian", "\xFF\xFE\0\0" "F\0\0\0"s, "F", "UTF-32LE", true},
        {"Utf32BigEndian", "\0\0\xFE\xFF" "\0\0\0F"s, "F", "UTF-32BE", true},
        {"MarkOnly", "\xEF\xBB\xBF", "", "UTF-8", true},
        {"Empty", "", "", "UTF-7", true},
        // UTF-8 written without its mark is no UTF-7: each byte above 127 is lost, the rest stays.
        {"Utf8WithoutMark", "F\xC3\xBChrung", "F\xEF\xBF\xBD\xEF\xBF\xBDhrung", "UTF-7", false},
        {"BrokenUtf8", "\xEF\xBB\xBF" "a\xFF" "b", "a\xEF\xBF\xBD" "b", "UTF-8", false},
        {"Utf16CutInHalf", "\xFF\xFE" "F\0\xFC"s, "F\xEF\xBF\xBD", "UTF-16LE", false},
        {"LoneSurrogate", "\xFE\xFF" "\xD8\x00\0A"s, "\xEF\xBF\xBD" "A", "UTF-16BE", false},
    };
    for (const Case& c : cases) {
        const DecodedText d = DecodeDescriptionText(c.bytes);
        EXPECT_EQ(d.text, c.text) << c.name;
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
        EXPECT_EQ(d.clean, c.clean) << c.name;
    }
}

} // namespace
} // namespace zeko

// The small rules the loader and the request handling are built on, as tables.
#include "Dates.h"
#include "Paths.h"
#include "TestSupport.h"
#include "TextRules.h"

namespace zeko::server::test {

TEST_F(Server, SeparatorsAreFoundRawAndAsCharacterReferences) {
    // References are decoded once: &amp;#123; gives the text &#123; and no brace. The number must
    // match as a whole, so &#1234; is not &#123; followed by a 4. Bars count only as three in a
    // row, in any mix of spellings, so two of them pass.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"plain text & more", false}, {"a { b", true}, {"a } b", true}, {"a || b", false}, {"a ||| b", true},
        {"&#123;", true}, {"&#x7D;", true}, {"&#X7d", true}, {"&lcub;", true}, {"&rbrace;", true},
        {"|&#124;|", true}, {"&verbar;&vert;&VerticalLine;", true}, {"&vertical;|", false}, {"&#124;&#124;", false},
        {"&amp;#123;", false}, {"&#1234;", false}, {"&lt;b&gt;", false},
    };
    for (const auto& [text, found] : cases) EXPECT_EQ(FindSeparator(text).has_value(), found) << text;
}

// A decoder that let these forms through would accept two spellings of one character or half a
// character.
TEST_F(Server, Utf8IsCheckedStrictly) {
    EXPECT_TRUE(IsValidUtf8("Köln ẞ €"));
    EXPECT_FALSE(IsValidUtf8("K\xF6ln"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));        // overlong '/'
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));    // surrogate
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));        // cut short
}

TEST_F(Server, SearchFoldingIgnoresCaseOfGermanLetters) {
    // The capital ẞ folds to ß and not to ss, so STRAẞE matches Straße.
    EXPECT_EQ(FoldForSearch("ÄÖÜ Straße STRAẞE Äpfel"), "äöü straße straße äpfel");
    // × and ÷ lie 0x20 apart, just as Ä and ä do, so a fold by that distance alone would turn one
    // into the other.
    EXPECT_EQ(FoldForSearch("×÷"), "×÷");
}

TEST_F(Server, DatesAsWrittenAndAsSent) {
    EXPECT_EQ(ParseContentDate("1970-01-01"), 0);
    EXPECT_EQ(ParseContentDate("2024-03-07 14:05"), Utc("2024-03-07 14:05"));
    EXPECT_EQ(FormatDateTime(*ParseContentDate("2024-02-29T23:59:59")), "2024-02-29 23:59:59");
    // 2023 is no leap year, while 29 February 2024 is accepted above.
    EXPECT_FALSE(ParseContentDate("2023-02-29"));
    EXPECT_FALSE(ParseContentDate("07.03.2024"));
    EXPECT_EQ(ParseDeviceDay("07.03.2024"), ParseContentDate("2024-03-07"));
    EXPECT_EQ(ParseDeviceDay("7.3.2024"), ParseContentDate("2024-03-07"));
    EXPECT_EQ(ParseDeviceDay("2024-3-7"), ParseContentDate("2024-03-07"));
    EXPECT_FALSE(ParseDeviceDay("32.01.2024"));
    // White space around the digits is allowed, but an exponent or an empty text is not a number
    // here.
    EXPECT_EQ(ParseTimeStamp(" 1700000000\n"), 1700000000);
    EXPECT_FALSE(ParseTimeStamp("17e8"));
    EXPECT_FALSE(ParseTimeStamp(""));
}

TEST_F(Server, ContentPathsKeepToSafeNames) {
    // The function returns a problem or nothing, so EXPECT_FALSE means the path is accepted.
    EXPECT_FALSE(ContentPathProblem("targets/T1/pictures/Bild 1 (groß).jpg"));
    for (const std::string bad : {"", "/abs.jpg", "a//b.jpg", "a/../b.jpg", "./a.jpg", " a.jpg", "a.jpg ", "a{b}.jpg", "a|b.jpg",
                                  "a&b.jpg", "a%20b.jpg", "a\\b.jpg", "a#b.jpg", "a?b.jpg", "a\tb.jpg"}) {
        EXPECT_TRUE(ContentPathProblem(bad)) << bad;
    }
    EXPECT_FALSE(IsValidId("T 1"));
    // Sixty-five characters are too many for an id, even when each of them is allowed.
    EXPECT_FALSE(IsValidId(std::string(65, 'a')));
    EXPECT_TRUE(IsValidId("Room_12-b"));
}

} // namespace zeko::server::test

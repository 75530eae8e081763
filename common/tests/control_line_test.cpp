/*
 * Checks the semicolon-separated control lines in both directions and from a file. Reading gives
 * exactly the number of fields asked for, whatever the line holds; writing ends each field with a
 * semicolon, so empty fields at the end are not lost.
 */
#include "common/control_line.h"

#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"

namespace zeko {
namespace {

// Asking for 7 of 8 fields drops the time stamp at the end, and "1;2" is filled up with five empty
// fields. Spaces around a field are kept.
TEST(Common, ControlLineFieldsGiveTheFirstOnesPadded) {
    const struct {
        std::string_view line;
        std::size_t count;
        StringRow fields;
    } cases[] = {
        {"1;1;0;1;0;0;1;1700000000;", 7, {"1", "1", "0", "1", "0", "0", "1"}},
        {"1;1;0;1;0;0;1;1700000000;", 8, {"1", "1", "0", "1", "0", "0", "1", "1700000000"}},
        {"1;2", 7, {"1", "2", "", "", "", "", ""}},
        {"", 3, {"", "", ""}},
        {";;", 3, {"", "", ""}},
        {" a ; b ;", 2, {" a ", " b "}},
        {"FF0000;;0;;0;;", 6, {"FF0000", "", "0", "", "0", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(ControlLineFields(c.line, c.count), c.fields);
    }
}

TEST(Common, JoinControlLineEndsEveryFieldWithASemicolon) {
    EXPECT_EQ(JoinControlLine({"1", "1", "0", "1", "0", "0", "1", "17"}), "1;1;0;1;0;0;1;17;\n");
    EXPECT_EQ(JoinControlLine({"", "", "0", "", "0", ""}), ";;0;;0;;\n");
}

TEST(Common, ReadControlLineAcceptsCrlfAndABom) {
    testing::TempFolder folder;
    // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, so "\xBF1" would swallow the 1. In that row the second line must be ignored.
    const struct {
        std::string bytes;
        StringRow fields;
    } cases[] = {
        {"1;2;3;4;5;6;7;8;\n", {"1", "2", "3", "4", "5", "6", "7"}},
        {"1;2;3;4;5;6;7;8;\r\n", {"1", "2", "3", "4", "5", "6", "7"}},
        {"\xEF\xBB\xBF" "1;2;3;4;5;6;7;8;\r\nsecond;line", {"1", "2", "3", "4", "5", "6", "7"}},
        {"1;2;3\r\n", {"1", "2", "3", "", "", "", ""}},
        {"", {"", "", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        testing::PutFile(folder / "T1.txt", c.bytes);
        auto fields = ReadControlLine(folder / "T1.txt", 7);
        ASSERT_TRUE(fields.ok()) << fields.error();
        EXPECT_EQ(*fields, c.fields);
    }
    // A missing file is an error, unlike the empty file above, which reads as seven empty fields.
    EXPECT_FALSE(ReadControlLine(folder / "missing.txt", 7).ok());
}

}  // namespace
}  // namespace zeko

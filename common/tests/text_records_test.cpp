/*
 * Checks the splitters from the largest unit to the smallest: parts, records, fields, then the two
 * tables built from them. Most tests run a table of texts through one or more functions and
 * compare the whole result, empty entries included, since the functions differ mainly in which
 * empty entries they keep. The expected views compare by content, not by address.
 */
#include "common/text_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeko {
namespace {

using Views = std::vector<std::string_view>;

TEST(Common, SplitPartsAtEveryTripleBar) {
    const struct {
        std::string_view text;
        Views parts;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a|||b", {"a", "b"}},
        {"a|||b|||", {"a", "b", ""}},
        {"a||||||b", {"a", "", "b"}},       // the design update answer's two empty parts
        {"||||", {"", "|"}},                // split left to right, never overlapping
        {"x}y}|||{\"Id\":\"1\"}|||17|||", {"x}y}", "{\"Id\":\"1\"}", "17", ""}},
        {"a||b", {"a||b"}},
    };
    // "||||" has its first separator at position 0, which leaves a single bar as the second part.
    // An empty text is one empty part, not zero parts.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(SplitParts(c.text), c.parts);
    }
}

TEST(Common, RecordsSkipEmptyPiecesAndFileListsSkipBlankOnes) {
    const struct {
        std::string_view text;
        Views pieces, records, nonBlank;
    } cases[] = {
        {"", {""}, {}, {}},
        {"a}b}", {"a", "b", ""}, {"a", "b"}, {"a", "b"}},
        {"a}}b}", {"a", "", "b", ""}, {"a", "b"}, {"a", "b"}},  // a doubled '}' adds no record
        {"a}b", {"a", "b"}, {"a", "b"}, {"a", "b"}},            // T{K{N has no closing '}'
        {"a} }\r\n", {"a", " ", "\r\n"}, {"a", " ", "\r\n"}, {"a"}},
        {" x.jpg }", {" x.jpg ", ""}, {" x.jpg "}, {" x.jpg "}},  // kept as sent, untrimmed
        {"}}}", {"", "", "", ""}, {}, {}},
    };
    // One text goes through all three functions to show the steps between them. "a} }\r\n" has
    // three pieces, all of them records because none is empty, but only "a" is more than white
    // space.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(SplitPieces(c.text), c.pieces);
        EXPECT_EQ(SplitRecords(c.text), c.records);
        EXPECT_EQ(SplitNonBlankRecords(c.text), c.nonBlank);
    }
}

TEST(Common, FieldsKeepEmptyOnesAndAreNotTrimmed) {
    const struct {
        std::string_view record;
        StringRow fields;
    } cases[] = {
        {"", {""}},
        {"T1", {"T1"}},
        {"T1{1{1{0", {"T1", "1", "1", "0"}},
        {"{a{{", {"", "a", "", ""}},
        {" Text mit Leerzeichen {targets/T1.dat", {" Text mit Leerzeichen ", "targets/T1.dat"}},
    };
    // A record has one field more than it has '{': the three in "{a{{" give four fields, three of
    // them empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record));
        EXPECT_EQ(SplitFields(c.record), c.fields);
    }
}

TEST(Common, RecordTableHasOneRowPerRecordInOrder) {
    // The doubled '}' and the closing one each leave an empty piece, so four pieces make two rows.
    const auto table = ParseRecordTable("T1{a{TARGET}}T2{b{PDF}");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], (StringRow{"T1", "a", "TARGET"}));
    EXPECT_EQ(table[1], (StringRow{"T2", "b", "PDF"}));
    EXPECT_TRUE(ParseRecordTable("").empty());
}

TEST(Common, SlotTableLeavesTheSlotsAfterTheLastRecordEmpty) {
    const struct {
        std::string_view text;
        StringTable slots;
    } cases[] = {
        {"a{1}b{2}", {{"a", "1"}, {"b", "2"}, {}}},      // well formed: exactly the last slot empty
        {"a{1}}b{2}", {{"a", "1"}, {"b", "2"}, {}, {}}}, // an empty piece moves its slot to the end
        {"a{1}b", {{"a", "1"}, {"b"}}},
        {"", {{}}},
    };
    // "a{1}}b{2}" has four pieces but two records, so slots 2 and 3 stay empty. An empty slot is a
    // row without fields, unlike SplitFields on an empty text, which gives one empty field.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(ParseSlotTable(c.text), c.slots);
    }
}

TEST(Common, FieldOfAShortRowIsEmpty) {
    const StringRow row{"T1", "x"};
    EXPECT_EQ(Field(row, 1), "x");
    // The row has the fields 0 and 1, so index 2 is the first one past its end. Callers can ask
    // for a field that a short record did not send.
    EXPECT_EQ(Field(row, 2), "");
    EXPECT_EQ(Field(row, 99), "");
    EXPECT_TRUE(EmptyStringTable()->empty());
}

}  // namespace
}  // namespace zeko

/*
 * Checks how control texts become tables and lines, without a server or an app start. The first
 * tests build the content tables from one answer and follow row identity and lifetime. The
 * parameterized test turns a split target record into the line of its control file, and the
 * fixture tests read such files back from a temporary targets folder. That fixture also collects
 * error lines, so a test can tell a silent result from a reported one.
 */
#include <gtest/gtest.h>

#include "common/tests/temp_folder.h"
#include "engine/log.h"
#include "sync/control_tables.h"

namespace zeko {
namespace {

using zeko::testing::PutFile;

// Rows end with '}' and fields with '{', counted from 0. In the row of Helm, field 6 is TARGET,
// field 7 Helm and field 9 is 1. Rows 0 and 3 share this TARGET and 1, and they are the two the
// tests expect as person rows.
constexpr const char* kContent =
    "T1{{{{0{{TARGET{Helm{{1{2024-03-07 14:05:00{Ein Helm{0}"
    "T1{{geheim{{{{TARGETSECRETWORD{Geschützt{{{{{}"
    "T2{{{{1{{TARGET{Mosaik{{0{2024-04-01 09:30:00{{1}"
    "T3{{{{0{{TARGET{Büste{{1{{{0}}"  // a doubled '}' gives no empty row
    "R1{{r1.jpg{{{{ROUTE{Rundgang{{{{{}";

TEST(SyncContentControl, PersonRowsAreTheContentRowsThemselves) {
    const ContentControlTables tables = BuildContentControlTables(kContent);
    ASSERT_EQ(tables.all->size(), 5u);
    ASSERT_EQ(tables.person->size(), 2u);
    // Compares addresses, not contents: a person row must be the content row itself, so equal
    // copies would fail here.
    EXPECT_EQ(tables.person->at(0).get(), &tables.all->at(0));
    EXPECT_EQ(tables.person->at(1).get(), &tables.all->at(3));
    EXPECT_EQ(Field(*tables.person->at(1), 7), "Büste");
    EXPECT_EQ(Field(tables.all->at(4), 6), "ROUTE");
}

TEST(SyncContentControl, PersonRowsOutliveTheReplacedContentTable) {
    ContentControlTables tables = BuildContentControlTables(kContent);
    const SharedRowList person = tables.person;
    // Drops the tables' own hold on the old rows, so the list kept above must keep them alive by
    // itself. The new row has 0 in field 9 and gives no person row.
    tables = BuildContentControlTables("X{{{{{{TARGET{Neu{{0{{{}");
    ASSERT_EQ(person->size(), 2u);
    EXPECT_EQ(Field(*person->at(0), 7), "Helm");
    EXPECT_TRUE(tables.person->empty());
}

TEST(SyncContentControl, AnEmptyAnswerGivesEmptyTables) {
    const ContentControlTables tables = BuildContentControlTables("");
    EXPECT_TRUE(tables.all->empty());
    EXPECT_TRUE(tables.person->empty());
}

struct LineCase {
    const char* record;
    const char* line;
};

class SyncTargetControlLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SyncTargetControlLine, EightValuesEachFollowedByASemicolonThenLineFeed) {
    std::vector<std::string> fields;
    std::string_view rest = GetParam().record;
    for (;;) {
        const auto brace = rest.find('{');
        fields.emplace_back(rest.substr(0, brace));
        // Checked after the field is added, so the piece behind the last brace counts even when
        // empty: "T2" with eight braces gives nine fields.
        if (brace == std::string_view::npos) break;
        rest.remove_prefix(brace + 1);
    }
    EXPECT_EQ(TargetControlFileLine(fields), GetParam().line);
}

// The record's first field, the name, is not written, and a tenth field is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, SyncTargetControlLine,
                         ::testing::Values(LineCase{"T1{2{0{1{0{1{0{0{1700000123", "2;0;1;0;1;0;0;1700000123;\n"},
                                           LineCase{"T1{2{0{1{0{1{0{0{1700000123{extra", "2;0;1;0;1;0;0;1700000123;\n"},
                                           LineCase{"T2{{{{{{{{", ";;;;;;;;\n"}));

class SyncTargetsList : public ::testing::Test {
protected:
    SyncTargetsList() {
        m_sink = AddLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        SetConsoleLog(false);
    }
    ~SyncTargetsList() override {
        // The sink captures this fixture, so it has to go before the error list does.
        RemoveLogSink(m_sink);
        SetConsoleLog(true);
    }
    std::string Folder() const { return folder.path() + "/targets/"; }

    zeko::testing::TempFolder folder;
    std::vector<std::string> errors;

private:
    int m_sink;
};

TEST_F(SyncTargetsList, OneSortedRowPerPictureWithItsControlValues) {
    PutFile(Folder() + "T2.jpg", "b");
    PutFile(Folder() + "T2.txt", "3;1;0;1;0;1;0;1700000000;\r\n");
    PutFile(Folder() + "T1.jpg", "a");
    // The literal is split because a hex escape would otherwise take the following 1 as a further
    // digit. The expected row starts its values with a plain 1, so the mark must be skipped.
    PutFile(Folder() + "T1.txt", "\xEF\xBB\xBF" "1;1;1;0;0;0;1;1700000000;\n");
    PutFile(Folder() + "Upper.JPG", "not listed: the pattern is case-sensitive");
    PutFile(Folder() + "T3.jpg.0a1b2c3d.zeko-tmp", "a half-written download");
    PutFile(Folder() + "TimeStampInfo.txt", "1700000000\n");
    const StringTable table = BuildTargetsList(Folder());
    ASSERT_EQ(table.size(), 2u);
    // Name first, then seven values; the time stamp that ends the control line is left out.
    EXPECT_EQ(table[0], (StringRow{"T1", "1", "1", "1", "0", "0", "0", "1"}));
    EXPECT_EQ(table[1], (StringRow{"T2", "3", "1", "0", "1", "0", "1", "0"}));
    EXPECT_TRUE(errors.empty());
}

// The picture decides whether a row exists; a missing control file blanks its seven values and
// logs one error that names the target.
TEST_F(SyncTargetsList, APictureWithoutControlLineGivesEmptyValuesAndAnError) {
    PutFile(Folder() + "T9.jpg", "x");
    const StringTable table = BuildTargetsList(Folder());
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0], (StringRow{"T9", "", "", "", "", "", "", ""}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("T9"), std::string::npos);
}

TEST_F(SyncTargetsList, AMissingFolderGivesAnEmptyTable) {
    EXPECT_TRUE(BuildTargetsList(Folder()).empty());
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace zeko

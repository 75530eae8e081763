/*
 * Checks the rules that keep a server-given path below its root: which relative paths pass, which
 * are refused, what a single name may hold, how root and path are joined and how a refusal reads.
 * The refused list is run through both the check and the join, so the two cannot drift apart
 * unnoticed.
 */
#include "common/confined_path.h"

#include <gtest/gtest.h>

#include <string>

namespace zeko {
namespace {

using namespace std::string_literals;

// Escapes are judged by what they decode to: "%2e%2e.x" becomes "...x", an ordinary name, whereas
// "%2e%2e/x" in the next test becomes "../x".
TEST(Common, ConfinementAcceptsPathsThatStayBelowTheRoot) {
    const std::string_view accepted[] = {
        "targets/T1.jpg",
        "targets/T1/video/intro.webm",
        "a//b",               // empty segments are harmless
        "folder/",
        "...",                // only "." and ".." are special
        "..a/b..",
        ".hidden",
        "Bild%201.txt",       // a valid escape, decoded by the server only
        "%2e%2e.x",
        "100%/a%2",           // no escapes
        "%2F",
        "name with spaces/Ä ö.jpg",
        "~user",
    };
    for (auto path : accepted) {
        SCOPED_TRACE(std::string(path));
        EXPECT_TRUE(CheckRelativePath(path).ok());
    }
}

TEST(Common, ConfinementRefusesHostileForms) {
    // Strings rather than views of plain literals: with the s suffix the NUL and the bytes after
    // it are part of the case. Without it "\0" would be just another empty path.
    const std::string refused[] = {
        "",
        "/etc/passwd",
        "//server/share",
        "..",
        ".",
        "../x",
        "x/..",
        "x/../../y",
        "targets/./T1.jpg",
        "./x",
        "x/.",
        "a//../b",
        "..\\x",
        "x\\y",
        "C:\\Windows",
        "x\0.jpg"s,
        "\0"s,
        "targets/T1.jpg\0/../../x"s,
        "%2e%2e/x",           // the server decodes the address: "../x"
        "%2E%2E%2Fetc",
        "a/%2e",
        "x%5C..%5Cy",
        "x%00.jpg",
    };
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        const auto checked = CheckRelativePath(path);
        EXPECT_FALSE(checked.ok());
        EXPECT_EQ(checked.error().find('\0'), std::string::npos);  // log-safe message
        // Callers that only join rely on this: the join itself has to refuse, not return a path
        // outside the root.
        EXPECT_FALSE(JoinConfined("/root", path).ok());
    }
}

// "a/b" is a good path but no name, since a name must stay one segment. "%2F" passes because it
// holds no literal slash.
TEST(Common, NameSegmentsAlsoRefuseSlashes) {
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"T1", true}, {"T-1_x.y", true}, {"%2F", true}, {"", false}, {"a/b", false}, {"/", false},
        {"T1/", false}, {".", false}, {"..", false}, {"a\\b", false}, {"a\0"s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckNameSegment(c.name).ok(), c.ok);
    }
}

// A slash at the end of the root is not doubled, one inside it ("room//DesignApp") is kept, and an
// empty root adds none, so "x" does not turn into "/x".
TEST(Common, JoinConfinedJoinsWithOneSeparator) {
    const struct {
        std::string_view root, path, joined;
    } cases[] = {
        {"/data/room", "targets/T1.jpg", "/data/room/targets/T1.jpg"},
        {"/data/room/", "targets/T1.jpg", "/data/room/targets/T1.jpg"},
        {"/data/room//DesignApp/", "logo.png", "/data/room//DesignApp/logo.png"},
        {"", "x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        auto joined = JoinConfined(c.root, c.path);
        // ASSERT ends the test here on a refusal, before the joined path is read from a result
        // that has none.
        ASSERT_TRUE(joined.ok()) << joined.error();
        EXPECT_EQ(*joined, c.joined);
    }
}

TEST(Common, RefusalTextNamesThePathAndShowsControlBytes) {
    // The path breaks two rules, the NUL byte and "..", and the text must name the NUL. The byte
    // itself appears as '?'.
    const auto checked = CheckRelativePath("a\0b/../c"s);
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), "refused path \"a?b/../c\": holds a NUL byte");
}

}  // namespace
}  // namespace zeko

/*
 * Checks how server paths become addresses: encoding a path, reading escapes back and appending a
 * path to a folder address. Inputs and expected results are written out as literals, so a change
 * in any escape shows up as a plain text difference.
 */
#include "common/address.h"

#include <gtest/gtest.h>

#include <string>

namespace zeko {
namespace {

using namespace std::string_literals;

// A '%' followed by two hex digits passes through; any other is encoded, hence "%zz%4" to
// "%25zz%254". The s suffix on the NUL row keeps the bytes after the NUL, which a plain literal
// would lose.
TEST(Common, AddressPiecesArePercentEncodedExceptSlashes) {
    const struct {
        std::string piece, encoded;
    } cases[] = {
        {"targets/T1.jpg", "targets/T1.jpg"},
        {"AZaz09-._~/", "AZaz09-._~/"},
        {"a b+c", "a%20b%2Bc"},
        {"Röm/Ä.jpg", "R%C3%B6m/%C3%84.jpg"},           // every byte of UTF-8 on its own
        {"x?y#z&w=1", "x%3Fy%23z%26w%3D1"},            // cannot add a query or a fragment
        {"a/Bild%201.txt", "a/Bild%201.txt"},          // a valid escape travels as sent
        {"100%", "100%25"},                            // a lone '%' is encoded
        {"%zz%4", "%25zz%254"},
        {"%C3%B6 %", "%C3%B6%20%25"},
        {"..\\x", "..%5Cx"},
        {"a\0b"s, "a%00b"},
        {"(1),'!@;", "%281%29%2C%27%21%40%3B"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(PercentEncodePath(c.piece), c.encoded);
    }
}

TEST(Common, PercentDecodingReadsTheValidEscapesOnly) {
    EXPECT_EQ(PercentDecode("a/Bild%201.txt"), "a/Bild 1.txt");
    EXPECT_EQ(PercentDecode("%2e%2E%2fx"), "../x");
    // No '%' here has two hex digits behind it, so the text comes back unchanged.
    EXPECT_EQ(PercentDecode("100%%zz%4"), "100%%zz%4");
}

TEST(Common, AddressInFolderKeepsTheFolderAndADoubledSlash) {
    const std::string folder = "https://host/Qm7TzLw40pHbVc1nRs8eYd/376/122/";
    EXPECT_EQ(AddressInFolder(folder, "targets/T 1.jpg"), folder + "targets/T%201.jpg");
    // The folder ends in a slash and the path starts with one; both must survive.
    EXPECT_EQ(AddressInFolder(folder, "/DeviceImages/logo.png"),
              "https://host/Qm7TzLw40pHbVc1nRs8eYd/376/122//DeviceImages/logo.png");
}

}  // namespace
}  // namespace zeko

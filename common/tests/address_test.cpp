#include "common/address.h"

#include <gtest/gtest.h>

#include <string>

namespace zeko {
namespace {

using namespace std::string_literals;

TEST(Common, AddressPiecesArePercentEncodedExceptSlashes) {
    const struct {
        std::string piece, encoded;
    } cases[] = {
        {"targets/T1.jpg", "targets/T1.jpg"},
        {"AZaz09-._~/", "AZaz09-._~/"},
        {"a b+c", "a%20b%2Bc"},
        {"Röm/Ä.jpg", "R%C3%B6m/%C3%84.jpg"},           // every byte of UTF-8 on its own
        {"x?y#z&w=1", "x%3Fy%23z%26w%3D1"},            // cannot add a query or a fragment
        {"%2e%2e/x", "%252e%252e/x"},                  // an encoded form is encoded again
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

TEST(Common, AddressInFolderKeepsTheFolderAndADoubledSlash) {
    const std::string folder = "https://host/Qm7TzLw40pHbVc1nRs8eYd/376/122/";
    EXPECT_EQ(AddressInFolder(folder, "targets/T 1.jpg"), folder + "targets/T%201.jpg");
    EXPECT_EQ(AddressInFolder(folder, "/DeviceImages/logo.png"),
              "https://host/Qm7TzLw40pHbVc1nRs8eYd/376/122//DeviceImages/logo.png");
}

}  // namespace
}  // namespace zeko

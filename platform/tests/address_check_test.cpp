/*
 * Checks which addresses IsOpenableAddress accepts, with a table of addresses and a separate test
 * for an embedded NUL.
 */
#include <gtest/gtest.h>

#include "platform/url/address_check.h"

namespace zeko::platform {
namespace {

struct AddressCase {
    const char* address;
    bool openable;
};

// GoogleTest finds this by argument type and shows the address in place of the struct's raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << '"' << c.address << '"'; }

class AddressCheck : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressCheck, OnlyWebAndMailAddressesOpen) {
    EXPECT_EQ(IsOpenableAddress(GetParam().address), GetParam().openable) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressCheck,
    ::testing::Values(
        AddressCase{"https://example.org/", true},
        AddressCase{"http://example.org", true},
        AddressCase{"HTTPS://Example.org/Pfad?x=1#top", true},
        AddressCase{"hTtP://user@host:8080/x", true},
        AddressCase{"mailto:info@example.org", true},
        AddressCase{"MAILTO:info@example.org?subject=Hallo", true},
        AddressCase{"https://example.org/a;b$(touch${IFS}x)`y`", true},
        AddressCase{"", false},
        AddressCase{"example.org", false},
        AddressCase{"mailto:", false},
        AddressCase{"https:", false},
        AddressCase{"https://", false},
        AddressCase{"https:///path", false},
        AddressCase{"https://user@/x", false},
        AddressCase{"http:example.org", false},
        AddressCase{"file:///etc/passwd", false},
        AddressCase{"javascript:alert(1)", false},
        AddressCase{"ftp://example.org", false},
        AddressCase{"httpx://example.org", false},
        AddressCase{"xhttps://example.org", false},
        AddressCase{" https://example.org", false},
        AddressCase{"https://exa mple.org", false},
        AddressCase{"https://example.org/\nsecond", false},
        AddressCase{"-https://example.org", false},
        AddressCase{"://example.org", false}));

TEST(AddressCheck, NulInsideIsRefused) {
    using namespace std::string_view_literals;
    EXPECT_FALSE(IsOpenableAddress("https://example.org/\0x"sv));
}

} // namespace
} // namespace zeko::platform

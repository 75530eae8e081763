/*
 * Checks the reading of server colours: three, six or eight hex digits give a colour, anything
 * else listed gives none. Expected channels are written as byte / 255, so 80 in the alpha place is
 * 128 / 255, about 0.502.
 */
#include "common/hex_color.h"

#include <gtest/gtest.h>

namespace zeko {
namespace {

TEST(Common, HexColoursReadAsHtmlColoursWithAHashInFront) {
    const struct {
        std::string_view hex;
        std::optional<Color> color;
    } cases[] = {
        {"FF0000", Color{1, 0, 0, 1}},
        {"164C73", Color{0x16 / 255.0f, 0x4C / 255.0f, 0x73 / 255.0f, 1}},
        {"00ff0080", Color{0, 1, 0, 128 / 255.0f}},
        {"fff", Color{1, 1, 1, 1}},
        {" 0000FF ", Color{0, 0, 1, 1}},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"GG0000", std::nullopt},
        {"#FF0000", std::nullopt},  // the server sends no '#'; "##FF0000" is no colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hex));
        const auto color = ParseHexColor(c.hex);
        // Must stop the test on a mismatch, since the lines below read both values.
        ASSERT_EQ(color.has_value(), c.color.has_value());
        if (!color) continue;
        // The tolerance allows for float rounding but is far below one colour step of 1 / 255.
        EXPECT_NEAR(color->r, c.color->r, 1e-6);
        EXPECT_NEAR(color->g, c.color->g, 1e-6);
        EXPECT_NEAR(color->b, c.color->b, 1e-6);
        EXPECT_NEAR(color->a, c.color->a, 1e-6);
    }
}

}  // namespace
}  // namespace zeko

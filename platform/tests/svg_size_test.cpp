/*
 * Checks two helpers that work on SVG source text: one rewrites the root element so that the
 * picture stretches to a given size, the other reads the picture's natural size in pixels. Both
 * give an empty result when there is no usable root. The rewriting tests search the returned text,
 * so they also fix the order and quoting of the new attributes.
 */
#include <gtest/gtest.h>

#include "platform/images/svg_size.h"

namespace zeko::platform {
namespace {

TEST(SvgSize, RootGetsTheSizeAndStretches) {
    // Mixes both quote styles and adds a rect with its own width, height and stroke-width, which a
    // plain search for "width" would hit as well.
    auto out = WithRootSize(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="96" height='96' viewBox="0 0 96 96" preserveAspectRatio="xMidYMid"><rect stroke-width="2" width="10" height="10"/></svg>)",
                            300, 40);
    ASSERT_TRUE(out);
    EXPECT_NE(out->find(R"(width="300" height="40" preserveAspectRatio="none")"), std::string::npos) << *out;
    EXPECT_EQ(out->find(R"(width="96")"), std::string::npos) << *out;
    EXPECT_EQ(out->find("height='96'"), std::string::npos) << *out;
    EXPECT_EQ(out->find("xMidYMid"), std::string::npos) << *out;
    // Attributes of other elements are untouched.
    EXPECT_NE(out->find(R"(<rect stroke-width="2" width="10" height="10"/>)"), std::string::npos) << *out;
    EXPECT_TRUE(out->starts_with(R"(<?xml version="1.0"?><svg xmlns=)"));
}

TEST(SvgSize, MissingViewBoxIsMadeFromTheOldSize) {
    auto out = WithRootSize(R"(<svg width="50" height="20"><circle r="5"/></svg>)", 100, 40);
    ASSERT_TRUE(out);
    // The old 50 by 20 has to survive as the coordinate area, or the drawing would not scale with
    // the new size. Only the start is compared.
    EXPECT_NE(out->find("viewBox=\"0 0 50"), std::string::npos) << *out;
}

TEST(SvgSize, TextWithoutSvgRootIsRefused) {
    EXPECT_FALSE(WithRootSize("<svgx></svgx>", 10, 10));
    EXPECT_FALSE(WithRootSize("not a picture", 10, 10));
    // The root tag is never closed with a bracket.
    EXPECT_FALSE(WithRootSize("<svg width=\"3\"", 10, 10));
}

TEST(SvgSize, NaturalSizeIsReadFromPlainPixelLengthsOnly) {
    struct Case {
        const char* svg;
        std::optional<std::pair<int, int>> size;
    };
    // Fractions round up, so 12.2px becomes 13, and spaces around a number are ignored. Other
    // units, percentages, zero and absent lengths give no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48" viewBox="0 0 10 10"/>)", std::pair{96, 48}},
        {R"(<svg width='12.2px' height=" 7 ">)", std::pair{13, 7}},
        {R"(<svg viewBox="0 0 10 10">)", std::nullopt},
        {R"(<svg width="10mm" height="10mm">)", std::nullopt},
        {R"(<svg width="100%" height="20">)", std::nullopt},
        {R"(<svg width="0" height="20">)", std::nullopt},
        {R"(<svgx width="10" height="20">)", std::nullopt},
    };
    for (const Case& c : cases) {
        auto size = NaturalSvgSize(c.svg);
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.svg;
        if (size) EXPECT_EQ((std::pair{size->width, size->height}), *c.size) << c.svg;
    }
}

} // namespace
} // namespace zeko::platform

/*
 * Checks the text that FormatFloat gives for single floats, then has nlohmann::json read back a
 * whole JsonWriter document with awkward strings in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/json_writer.h"

namespace zeko::app {
namespace {

// Digits must come from the float, not from its widening to double: 88.045f widened is about
// 88.044998. NaN and infinity become null because JSON has no number for them.
TEST(App, DumpNumbersAreTheShortestTextOfTheFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {88.045f, "88.045"},  {0.1f, "0.1"},       {1440.0f, "1440"},     {-0.5f, "-0.5"},
        {0.0f, "0"},          {1.0f / 3, "0.33333334"}, {16777216.0f, "16777216"}, {0.75f, "0.75"},
        {2483.2f, "2483.2"},  {-89.70056f, "-89.70056"}, {1e-7f, "1e-07"},
        {std::numeric_limits<float>::quiet_NaN(), "null"}, {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

TEST(App, DumpNumbersReadBackToTheSameFloat) {
    // Includes the edges of the range, down to 1.4e-45f, the smallest subnormal. The comparison is
    // exact, without tolerance.
    for (float v : {88.045f, 0.1f, 1.0f / 3, 123456.789f, 3.4e38f, 1.17549435e-38f, 1.4e-45f, -2560.0f / 3}) {
        std::string text = FormatFloat(v);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
    }
}

TEST(App, JsonWriterWritesValidJsonForAnyText) {
    JsonWriter w;
    w.BeginObject();
    w.Key("plain");
    w.String("Prüfen Sie \"Ihre\" Verbindung\n\\ende");
    w.Key("control");
    // The literal is split because "\x01b" would be read as one longer hex escape.
    w.String(std::string("a\x01" "b\tc", 5));
    w.Key("broken");
    // \xC3 lacks its continuation byte and \xFF is never valid UTF-8; each becomes U+FFFD, and the
    // "(" between them stays.
    w.String("ok\xC3(\xFF end");
    w.Key("numbers");
    w.BeginArray();
    w.Number(88.045f);
    w.Integer(-7);
    w.Bool(true);
    w.Null();
    w.EndArray();
    w.Key("empty");
    w.BeginObject();
    w.EndObject();
    w.EndObject();

    auto parsed = nlohmann::json::parse(w.text(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << w.text();
    EXPECT_EQ(parsed["plain"], "Prüfen Sie \"Ihre\" Verbindung\n\\ende");
    EXPECT_EQ(parsed["control"], std::string("a\x01" "b\tc", 5));
    EXPECT_EQ(parsed["broken"], "ok\xEF\xBF\xBD(\xEF\xBF\xBD end");
    EXPECT_EQ(parsed["numbers"].size(), 4u);
    // The parsed value would hide surplus digits, so the raw text is searched.
    EXPECT_NE(w.text().find("88.045"), std::string::npos);
    EXPECT_EQ(w.text().find("88.04499"), std::string::npos);
    EXPECT_TRUE(parsed["empty"].is_object());
}

} // namespace
} // namespace zeko::app

/*
 * Checks DecodeHtmlEntities against a table of inputs and expected texts, then with two long
 * inputs. Named, decimal and hexadecimal references become UTF-8 in a single pass, and text that
 * is not a complete, known reference in range must come back byte for byte.
 */
#include "common/html_entities.h"

#include <gtest/gtest.h>

namespace zeko {
namespace {

TEST(Common, HtmlEntitiesDecodeInOnePass) {
    const struct {
        std::string_view text, decoded;
    } cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"M&uuml;nchen &amp; K&ouml;ln", "München & Köln"},
        {"&auml;&Auml;&szlig;&euro;&nbsp;", "äÄß€\u00A0"},
        {"&#228;&#x00E4;&#XE4;&#xe4;", "ääää"},
        {"&#128512;", "\U0001F600"},          // beyond the basic plane: four UTF-8 bytes
        {"&amp;auml;", "&auml;"},             // a decoded '&' is not read again
        {"&amp;amp;", "&amp;"},
        {"&#38;#228;", "&#228;"},
        {"<b>fett</b> &lt;i&gt;", "<b>fett</b> <i>"},  // tags are kept, references decoded
        {"&unknown; &Amp; &", "&unknown; &Amp; &"},    // unknown or wrong-case names stay
        {"&amp &auml", "&amp &auml"},                  // no ';', no reference
        {"a & b && c &;", "a & b && c &;"},
        {"&#; &#x; &#xZ1; &#12a;", "&#; &#x; &#xZ1; &#12a;"},
        {"&#0; &#xD800; &#x110000; &#99999999999;", "&#0; &#xD800; &#x110000; &#99999999999;"},
        {"&&amp;", "&&"},
        {"x&amp;", "x&"},
        {"&amp;&amp;&amp;", "&&&"},
        {"Text{targets/T1.dat}", "Text{targets/T1.dat}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(DecodeHtmlEntities(c.text), c.decoded);
    }
}

TEST(Common, HtmlEntitiesKeepALongAmpersandRunCheap) {
    // Each '&' could start a reference. A decoder that looked for ';' up to the end of the text
    // from each one would take about 100000 × 100000 / 2 steps, 5 billion. The assertion checks
    // only the text, so a slow search would show as a long run time.
    const std::string text(100000, '&');
    EXPECT_EQ(DecodeHtmlEntities(text), text);
    // This one does end in ';', but 1000 letters match no known name, so it has to stay whole.
    const std::string longName = "&" + std::string(1000, 'a') + ";";
    EXPECT_EQ(DecodeHtmlEntities(longName), longName);
}

}  // namespace
}  // namespace zeko

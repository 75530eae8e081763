// The app's scene files against the installed fonts: a character a text's font lacks is drawn as
// the font's empty box, which no other check notices.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/headless_services.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_graphics.h"
#include "platform/text/font_library.h"
#include "test_support.h"

namespace zeko::platform {
namespace {

// Writes each character as a space, "U+" and at least four hex digits, so the result can follow
// "lacks" directly. Even eight digits fit the buffer with the terminator.
std::string CodePoints(const std::u32string& characters) {
    std::string out;
    for (char32_t c : characters) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(c));
        out += buffer;
    }
    return out;
}

TEST(SceneGlyphs, EveryTextOfTheAppsScenesHasItsCharactersInItsFont) {
    HeadlessTextMeasurer measurer;
    HeadlessSpriteLibrary sprites;
    // The measurer and the sprites are declared first because the scene is given pointers to them
    // and must be destroyed before they are.
    Scene scene{Services{&measurer, &sprites, nullptr, nullptr}};
    auto loaded = LoadSceneFile(scene, test::SourceDir() / "assets/scene/main.yaml");
    ASSERT_TRUE(loaded.ok()) << loaded.error();

    FontLibrary fonts;
    int texts = 0;
    // A std::function rather than auto, because the lambda calls itself for the children and so
    // captures its own variable by reference.
    std::function<void(Element&, const std::string&)> walk = [&](Element& e, const std::string& path) {
        if (const Text* t = e.GetComponent<Text>(); t && !t->text.empty()) {
            ++texts;
            const bool bold = t->fontStyle == FontStyle::Bold || t->fontStyle == FontStyle::BoldAndItalic;
            const bool italic = t->fontStyle == FontStyle::Italic || t->fontStyle == FontStyle::BoldAndItalic;
            const std::u32string missing = fonts.MissingGlyphs(t->font, bold, italic, t->text);
            EXPECT_TRUE(missing.empty()) << path << " (" << t->font << ") lacks" << CodePoints(missing);
        }
        for (const ElementPtr& child : e.children()) walk(*child, path + "/" + child->name());
    };
    walk(scene.root(), "Root");
    // If the walk found no texts, the glyph check would never run and the test would pass without
    // testing anything.
    EXPECT_GT(texts, 100);
}

} // namespace
} // namespace zeko::platform

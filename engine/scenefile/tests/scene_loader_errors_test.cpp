/*
 * Gives faulty scene texts to LoadSceneText and checks both the error text and that the scene is
 * left empty. A table holds one fault per entry, each loaded into a scene of its own, and a
 * separate test puts several faults into one text to see them reported together. The scenes get
 * their pictures from FakeSprites, which knows only a few names, so that an unknown picture can be
 * provoked.
 */
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/scenefile/tests/fake_sprites.h"

namespace zeko {
namespace {

struct ErrorCase {
    const char* what;
    const char* yaml;
    std::vector<const char*> expected;   // each must appear in the error
};

// Every kind of problem fails the load with the file, the line and the element path.
TEST(SceneFile, ProblemsFailTheLoadWithFileLineAndPath) {
    // Lines count from 1 in the yaml text: in the first case 'imgae' is on the fifth line, inside
    // Logo inside Panel, hence "test.yaml:5: Root/Panel/Logo". A fault inside a template has a
    // path that starts with the template's name instead of Root. In the unquoted colour case YAML
    // takes "#FF0000" as a comment, so the value is empty and the message has to mention quotes.
    const ErrorCase cases[] = {
        {"unknown component", "elements:\n  - name: Panel\n    children:\n      - name: Logo\n        imgae: {}\n",
         {"test.yaml:5: Root/Panel/Logo: unknown key or component 'imgae'"}},
        {"unknown component field", "elements:\n  - name: Logo\n    image: {colour: \"#FFFFFF\"}\n",
         {"test.yaml:3: Root/Logo: unknown key 'colour' in image", "color"}},
        {"unknown top-level key", "element:\n  - name: A\n", {"test.yaml:1: unknown key 'element'"}},
        {"bad number", "elements:\n  - name: T\n    text: {fontSize: big}\n",
         {"test.yaml:3: Root/T: text.fontSize: expected a number, got 'big'"}},
        {"unquoted colour", "elements:\n  - name: I\n    image:\n      color: #FF0000\n",
         {"test.yaml:4: Root/I: image.color:", "quotes"}},
        {"bad colour", "elements:\n  - name: I\n    image: {color: \"#GG0000\"}\n", {"test.yaml:3: Root/I: image.color"}},
        {"bad enum", "elements:\n  - name: T\n    text: {alignment: middle}\n",
         {"test.yaml:3: Root/T: text.alignment: expected one of upper-left", "got 'middle'"}},
        {"bad preset", "elements:\n  - name: A\n    anchor: middle\n", {"test.yaml:3: Root/A: anchor: expected one of"}},
        {"bad vector", "elements:\n  - name: A\n    sizeDelta: [1, 2, 3]\n", {"test.yaml:3: Root/A: sizeDelta: expected [x, y]"}},
        {"bad bool", "elements:\n  - name: A\n    active: no\n", {"test.yaml:3: Root/A: active: expected true or false"}},
        {"out of range", "elements:\n  - name: A\n    image: {fillAmount: 2}\n", {"test.yaml:3: Root/A: image.fillAmount: 2 is out of range"}},
        {"missing name", "elements:\n  - anchor: center\n", {"test.yaml:2: Root: an element needs a 'name'"}},
        {"slash in name", "elements:\n  - name: a/b\n", {"test.yaml:2: Root: name: expected a non-empty name without '/'"}},
        {"unknown sprite", "elements:\n  - name: A\n    image: {sprite: Nope}\n",
         {"test.yaml:3: Root/A: image.sprite: unknown built-in picture 'Nope'"}},
        {"missing template", "elements:\n  - name: List\n    children:\n      - use: Row\n",
         {"test.yaml:4: Root/List: use: no template named 'Row'"}},
        {"template using itself", "templates:\n  - name: Row\n    children:\n      - use: Row\n",
         {"template 'Row' would contain itself"}},
        {"duplicate template", "templates:\n  - name: Row\n  - name: Row\n", {"test.yaml:3: template 'Row' is declared twice"}},
        {"missing reference",
         "elements:\n  - name: S\n    scrollRect: {content: Nope}\n",
         {"test.yaml:3: Root/S: scrollRect.content: no element 'Nope' in test.yaml"}},
        {"reference of the wrong kind",
         "elements:\n  - name: S\n    scrollRect: {verticalScrollbar: Bar}\n    children:\n      - name: Bar\n",
         {"test.yaml:3: Root/S: scrollRect.verticalScrollbar: 'Bar' has no scrollbar"}},
        {"reference out of the template",
         "templates:\n  - name: Row\n    scrollRect: {content: Outside}\nelements:\n  - name: Outside\n",
         {"test.yaml:3: Row: scrollRect.content: no element 'Outside' in template 'Row'"}},
        {"invalid YAML", "elements:\n  - name: A\n    text: {text: \"open\n", {"test.yaml:", "not valid YAML"}},
        {"children not a list", "elements:\n  - name: A\n    children: {name: B}\n", {"test.yaml:3: Root/A: children: expected a list"}},
        {"component not a map", "elements:\n  - name: A\n    button: yes\n", {"test.yaml:3: Root/A: button: expected a map of fields"}},
    };
    for (const ErrorCase& c : cases) {
        testing::FakeSprites sprites;
        // Only the sprite library is supplied; the other services are null, so loading must get by
        // without them.
        Scene scene{Services{nullptr, &sprites, nullptr, nullptr}};
        auto loaded = LoadSceneText(scene, c.yaml, "test.yaml");
        // Stops the whole test, not just this case, because the error text is read next.
        ASSERT_FALSE(loaded.ok()) << c.what;
        // Fragments are searched separately, so the wording between them may change without
        // breaking the case.
        for (const char* e : c.expected)
            EXPECT_NE(loaded.error().find(e), std::string::npos) << c.what << "\n got: " << loaded.error();
        // Holds even where the tree itself is well formed, as with a reference of the wrong kind.
        EXPECT_EQ(scene.root().ChildCount(), 0) << c.what;
    }
}

TEST(SceneFile, ReportsEveryProblemOfALoadAtOnceAndAddsNothing) {
    testing::FakeSprites sprites;
    Scene scene{Services{nullptr, &sprites, nullptr, nullptr}};
    auto loaded = LoadSceneText(scene, R"(templates:
  - name: Row
elements:
  - name: Good
  - name: A
    text: {fontSize: huge}
  - name: B
    colour: red
  - use: Missing
)", "test.yaml");
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find("test.yaml:6: Root/A: text.fontSize"), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("test.yaml:8: Root/B: unknown key or component 'colour'"), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("test.yaml:9: Root: use: no template named 'Missing'"), std::string::npos) << loaded.error();
    // Good and Row have no fault of their own, yet neither may be added when something else in the
    // text fails.
    EXPECT_EQ(scene.root().ChildCount(), 0);
    EXPECT_EQ(scene.Template("Row"), nullptr);
}

} // namespace
} // namespace zeko

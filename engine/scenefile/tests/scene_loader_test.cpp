/*
 * Loads valid scene texts and files and checks the elements, components, templates and references
 * that come out of them. Most tests go through SceneFixture, which loads a text into its own scene
 * and returns the first top-level element. Those that need several files write them to a temporary
 * folder through SceneFileOnDisk and call LoadSceneFile, which follows the includes. Templates are
 * checked both where the text uses them and where code copies them with Instantiate.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/scenefile/tests/fake_sprites.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko {
namespace {

struct SceneFixture {
    testing::FakeSprites sprites;
    // Points at sprites, so the order of these two members matters.
    Scene scene{Services{nullptr, &sprites, nullptr, nullptr}};
    Element* Load(const std::string& yaml) {
        auto r = LoadSceneText(scene, yaml, "test.yaml");
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
        // Null stands for both a failed load and a text without elements, so tests check the
        // result before using it. A failed load has by then been recorded with its error.
        return r.ok() && !r.value().empty() ? r.value().front() : nullptr;
    }
};

TEST(SceneFile, BuildsTheElementTreeWithTransformsAndComponents) {
    SceneFixture f;
    Element* canvas = f.Load(R"(elements:
  - name: Canvas
    stretch: true
    canvas: {sortingOrder: 2}
    children:
      - name: Panel
        anchor: top-stretch
        sizeDelta: [0, 300]
        anchoredPosition: [0, -20]
        image: {sprite: RoundedRect, color: "#11223344", fillAmount: 0.5, raycastTarget: false}
        children:
          - name: Title
            anchor: left
            sizeDelta: [600, 80]
            rotation: 90
            scale: [2, 3]
            text: {text: "Hallo Welt", fontSize: 56, fontStyle: bold, color: "#FFFFFF", alignment: middle-center, wrap: false}
          - name: Go
            active: false
            button: {interactable: false}
)");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->rt.anchorMin, Vec2(0, 0));
    EXPECT_EQ(canvas->rt.anchorMax, Vec2(1, 1));
    EXPECT_EQ(canvas->rt.sizeDelta, Vec2(0, 0));
    ASSERT_NE(canvas->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(canvas->GetComponent<Canvas>()->sortingOrder, 2);

    Element* panel = canvas->Find("Panel");
    ASSERT_NE(panel, nullptr);
    // top-stretch pins both anchors to the top edge (y = 1) and spans the width (x from 0 to 1).
    // The sizeDelta of [0, 300] then means the parent's full width and a height of 300.
    EXPECT_EQ(panel->rt.anchorMin, Vec2(0, 1));
    EXPECT_EQ(panel->rt.anchorMax, Vec2(1, 1));
    EXPECT_EQ(panel->rt.pivot, Vec2(0.5f, 1));
    EXPECT_EQ(panel->rt.sizeDelta, Vec2(0, 300));
    EXPECT_EQ(panel->rt.anchoredPosition, Vec2(0, -20));
    auto* image = panel->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name, "RoundedRect");
    // Eight digits carry the alpha last. The title's "#FFFFFF" has none and reads back as
    // "#FFFFFFFF", fully opaque.
    EXPECT_EQ(image->color.ToHex(), "#11223344");
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    EXPECT_FALSE(image->raycastTarget);

    // Find reaches below direct children by the bare name: Title is a child of Panel, not of
    // Canvas. It also finds Go, which is inactive.
    Element* title = canvas->Find("Title");
    ASSERT_NE(title, nullptr);
    auto* text = title->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hallo Welt");
    EXPECT_FLOAT_EQ(text->fontSize, 56);
    EXPECT_EQ(text->fontStyle, FontStyle::Bold);
    EXPECT_EQ(text->color.ToHex(), "#FFFFFFFF");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(text->wrap);
    // Compared with a tolerance, as the angle may come back with a small rounding error.
    EXPECT_NEAR(title->localEulerAngles().z, 90, 1e-3);
    // The file gives only x and y; z stays 1.
    EXPECT_EQ(title->rt.localScale, Vec3(2, 3, 1));

    Element* go = canvas->Find("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->activeSelf());
    ASSERT_NE(go->GetComponent<Button>(), nullptr);
    EXPECT_FALSE(go->GetComponent<Button>()->interactable);
    EXPECT_EQ(canvas->parent(), &f.scene.root());
}

TEST(SceneFile, AnchorPresetsSetAnchorsAndPivot) {
    struct Case {
        const char* preset;
        Vec2 min, max, pivot, sizeDelta;
    };
    // The text sets no sizeDelta, so the expected sizes are those the preset leaves: 100 on an
    // axis with a fixed anchor and 0 on a stretched one. bottom-stretch spans x only, hence {0,
    // 100}; left-stretch spans y only, hence {100, 0}.
    const Case cases[] = {
        {"top-left", {0, 1}, {0, 1}, {0, 1}, {100, 100}},
        {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {100, 100}},
        {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}},
        {"bottom-stretch", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}},
        {"left-stretch", {0, 0}, {0, 1}, {0, 0.5f}, {100, 0}},
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        Element* e = f.Load(std::string("elements:\n  - name: E\n    anchor: ") + c.preset + "\n");
        ASSERT_NE(e, nullptr) << c.preset;
        EXPECT_EQ(e->rt.anchorMin, c.min) << c.preset;
        EXPECT_EQ(e->rt.anchorMax, c.max) << c.preset;
        EXPECT_EQ(e->rt.pivot, c.pivot) << c.preset;
        EXPECT_EQ(e->rt.sizeDelta, c.sizeDelta) << c.preset;
    }
}

TEST(SceneFile, OffsetsInsetAStretchedElement) {
    SceneFixture f;
    // Offsets are measured from the anchors, which stretch puts at the parent's corners. The
    // element thus starts 40 from the left and 60 from the bottom, and the negative offsetMax ends
    // it 40 before the right edge and 200 below the top.
    Element* e = f.Load("elements:\n  - name: E\n    stretch: true\n    offsetMin: [40, 60]\n    offsetMax: [-40, -200]\n");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->rt.offsetMin(), Vec2(40, 60));
    EXPECT_EQ(e->rt.offsetMax(), Vec2(-40, -200));
}

TEST(SceneFile, TemplatesAreRegisteredAndUsedWithOverrides) {
    SceneFixture f;
    Element* list = f.Load(R"(templates:
  - name: Row
    anchor: top-stretch
    sizeDelta: [0, 200]
    image: {color: "#FF0000"}
    children:
      - name: Label
        text: {text: "Zeile"}
elements:
  - name: List
    children:
      - use: Row
        name: FirstRow
        anchoredPosition: [0, -200]
        text: {text: "added"}
      - use: Row
        children:
          - name: Extra
)");
    ASSERT_NE(list, nullptr);
    const Element* tmpl = f.scene.Template("Row");
    ASSERT_NE(tmpl, nullptr);
    // Still one child, although the second use adds Extra: additions go into the copy and leave
    // the template as declared.
    EXPECT_EQ(tmpl->ChildCount(), 1);

    ASSERT_EQ(list->ChildCount(), 2);
    Element* first = list->GetChild(0);
    EXPECT_EQ(first->name(), "FirstRow");
    EXPECT_EQ(first->rt.anchoredPosition, Vec2(0, -200));
    // The use sets only a position, so the size comes from the template.
    EXPECT_EQ(first->rt.sizeDelta, Vec2(0, 200));
    ASSERT_NE(first->GetComponent<Image>(), nullptr);
    EXPECT_EQ(first->GetComponent<Image>()->color.ToHex(), "#FF0000FF");
    // The template has no text of its own; a use may add a component as well as override fields.
    ASSERT_NE(first->GetComponent<Text>(), nullptr);
    EXPECT_EQ(first->Find("Label")->GetComponent<Text>()->text, "Zeile");

    Element* second = list->GetChild(1);
    // Without a name of its own, a use keeps the template's name.
    EXPECT_EQ(second->name(), "Row");
    ASSERT_EQ(second->ChildCount(), 2);
    // Children given at the use come after those of the template, here behind Label.
    EXPECT_EQ(second->GetChild(1)->name(), "Extra");

    Element* copy = f.scene.Instantiate(*tmpl, list);
    EXPECT_EQ(copy->Find("Label")->GetComponent<Text>()->text, "Zeile");
}

TEST(SceneFile, ReferencesResolveByNameAndByPathInsideTheFile) {
    SceneFixture f;
    // The scrollRect stands before the elements it names, so references can only be resolved once
    // the tree is built. Viewport is given as a path that starts with the top-level element
    // itself, while Content and Bar are found by name at different depths.
    Element* root = f.Load(R"(elements:
  - name: Scroll
    scrollRect: {content: Content, viewport: Scroll/Viewport, verticalScrollbar: Bar, movementType: clamped}
    children:
      - name: Viewport
        children:
          - name: Content
      - name: Bar
        scrollbar: {handleRect: Handle, direction: bottom-to-top}
        children:
          - name: Handle
)");
    ASSERT_NE(root, nullptr);
    auto* scroll = root->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->content, root->Find("Content"));
    EXPECT_EQ(scroll->viewport, root->Find("Viewport"));
    // The file names an element, but the field holds that element's Scrollbar component.
    EXPECT_EQ(scroll->verticalScrollbar, root->Find("Bar")->GetComponent<Scrollbar>());
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_EQ(root->Find("Bar")->GetComponent<Scrollbar>()->handleRect, root->Find("Handle"));
}

TEST(SceneFile, ReferencesInsideATemplatePointIntoEachCopy) {
    SceneFixture f;
    Element* holder = f.Load(R"(templates:
  - name: Pager
    scrollRect: {content: Pages}
    children:
      - name: Pages
elements:
  - name: Holder
    children:
      - use: Pager
        name: A
      - use: Pager
        name: B
)");
    ASSERT_NE(holder, nullptr);
    for (const char* n : {"A", "B"}) {
        Element* pager = holder->Find(n);
        ASSERT_NE(pager, nullptr);
        // Both copies contain an element called Pages, so the name alone is ambiguous. Each
        // reference must lead into its own copy, not to the template or to the other pager.
        EXPECT_EQ(pager->GetComponent<ScrollRect>()->content, pager->Find("Pages")) << n;
    }
    const Element* tmpl = f.scene.Template("Pager");
    ASSERT_NE(tmpl, nullptr);
    Element* copy = f.scene.Instantiate(*tmpl, holder);
    // Copying from code has to redirect the reference in the same way as a use in the file.
    EXPECT_EQ(copy->GetComponent<ScrollRect>()->content, copy->Find("Pages"));
}

TEST(SceneFile, AnimatorReadsParametersDefaultsAndPoses) {
    SceneFixture f;
    Element* menu = f.Load(R"(elements:
  - name: Menu
    animator:
      parameters: {Open: true, Extra: false}
      transitions:
        - parameter: Open
          duration: 0.5
          whenFalse: {anchoredPosition: [-1440, 0], alpha: 0}
          whenTrue: {anchoredPosition: [0, 0], localScale: [1, 1], alpha: 1}
)");
    ASSERT_NE(menu, nullptr);
    auto* animator = menu->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // at() throws if the parameter was not read, so a missing entry fails the test instead of
    // passing as false.
    EXPECT_TRUE(animator->defaults.at("Open"));
    EXPECT_FALSE(animator->defaults.at("Extra"));
    ASSERT_EQ(animator->transitions.size(), 1u);
    const auto& t = animator->transitions[0];
    EXPECT_EQ(t.parameter, "Open");
    EXPECT_FLOAT_EQ(t.duration, 0.5f);
    EXPECT_EQ(t.whenFalse.anchoredPosition, Vec2(-1440, 0));
    EXPECT_EQ(t.whenFalse.alpha, 0.0f);
    // As with an element's scale, two numbers leave z at 1.
    EXPECT_EQ(t.whenTrue.localScale, Vec3(1, 1, 1));
}

// Gives each test an empty folder named after it, with a "screens" subfolder for included files.
// TearDown also runs after a failed assertion, so the folder does not stay behind.
class SceneFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs on one machine apart.
        m_dir = std::filesystem::temp_directory_path() /
                ("zeko_scenefile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                 std::to_string(::getpid()));
        // Clears what an aborted run with the same process id may have left; old files could
        // otherwise satisfy an include.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "screens");
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_dir / name) << text; }
    std::filesystem::path m_dir;
};

TEST_F(SceneFileOnDisk, IncludesPlaceTheirElementsWhereTheyAreNamed) {
    Write("main.yaml", R"(elements:
  - name: Canvas
    children:
      - name: Before
      - include: screens/sync.yaml
      - name: After
)");
    Write("screens/sync.yaml", R"(templates:
  - name: SyncRow
elements:
  - name: SyncPanel
    children:
      - include: parts.yaml
      - use: SyncRow
  - name: SyncOverlay
)");
    // sync.yaml names this file as "parts.yaml", so an include is looked up from the folder of the
    // file that contains it, not from that of main.yaml.
    Write("screens/parts.yaml", "elements:\n  - name: Part\n");
    testing::FakeSprites sprites;
    Scene scene{Services{nullptr, &sprites, nullptr, nullptr}};
    auto loaded = LoadSceneFile(scene, m_dir / "main.yaml");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    Element* canvas = scene.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<std::string> names;
    for (auto& c : canvas->children()) names.push_back(c->name());
    // The include gives way to both top-level elements of sync.yaml, in their order and between
    // its neighbours Before and After.
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "SyncPanel", "SyncOverlay", "After"}));
    Element* panel = scene.Find("SyncPanel");
    ASSERT_EQ(panel->ChildCount(), 2);
    EXPECT_EQ(panel->GetChild(0)->name(), "Part");
    EXPECT_EQ(panel->GetChild(1)->name(), "SyncRow");
    // A template declared in an included file is registered in the scene like one from the main
    // file.
    EXPECT_NE(scene.Template("SyncRow"), nullptr);
}

TEST_F(SceneFileOnDisk, IncludeProblemsNameTheIncludingFileAndLine) {
    struct Case {
        const char* mainText;
        const char* otherText;   // written as other.yaml
        const char* expected;
    };
    const Case cases[] = {
        {"elements:\n  - name: A\n    children:\n      - include: missing.yaml\n", "", "main.yaml:4: include: cannot read 'missing.yaml'"},
        {"elements:\n  - include: other.yaml\n", "elements:\n  - include: main.yaml\n", "other.yaml:2: include cycle"},
        {"elements:\n  - include: other.yaml\n  - include: other.yaml\n", "elements: []\n",
         "main.yaml:3: 'other.yaml' is included twice"},
        {"elements:\n  - include: other.yaml\n", "elements:\n  - name: [\n", "other.yaml:3: not valid YAML"},
    };
    for (const Case& c : cases) {
        Write("main.yaml", c.mainText);
        Write("other.yaml", c.otherText);
        // No services are passed, as these texts use no pictures.
        Scene scene;
        auto loaded = LoadSceneFile(scene, m_dir / "main.yaml");
        ASSERT_FALSE(loaded.ok()) << c.mainText;
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        EXPECT_EQ(scene.root().ChildCount(), 0);
    }
}

} // namespace
} // namespace zeko

/*
 * Builds a headless scene of scrolling lists in one call. MakeListScene lays out the canvas and a
 * panel per 100 rows, and AddRow fills each panel's content. Both create elements only through
 * Child, which counts them, so BenchScene::elements covers everything but the scene's root.
 */
#include "bench_scenes.h"

#include <string>

#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"

namespace zeko::bench {

namespace {

// The parent owns the new element; the reference stays good as long as the tree keeps it.
Element& Child(BenchScene& s, Element& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
               Vec2 size) {
    Element& e = *parent.AppendChild(std::make_unique<Element>(name));
    e.rt.anchorMin = anchorMin;
    e.rt.anchorMax = anchorMax;
    e.rt.pivot = pivot;
    e.rt.anchoredPosition = pos;
    e.rt.sizeDelta = size;
    ++s.elements;
    return e;
}

void AddRow(BenchScene& s, Element& content, int index) {
    // Rows hang from the top of the content, 507 high at a pitch of 527, which leaves a gap of 20:
    // row 2 starts at -1054.
    Element& row = Child(s, content, "Row" + std::to_string(index), {0, 1}, {1, 1}, {0.5f, 1}, {0, -527.0f * index}, {0, 507});
    row.AddComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1};
    Element& picture = Child(s, row, "Picture", {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {400, -40});
    picture.AddComponent<Image>()->sprite = s.sprites.Get("imgFavoriteNotExists");
    picture.AddComponent<AspectRatioFitter>()->aspectMode = AspectRatioFitter::AspectMode::HeightControlsWidth;
    Element& title = Child(s, row, "Title", {0, 1}, {1, 1}, {0, 1}, {440, -20}, {-460, 80});
    title.AddComponent<Text>()->text = "Titel des Objekts " + std::to_string(index);
    Element& description = Child(s, row, "Description", {0, 1}, {1, 1}, {0, 1}, {440, -110}, {-460, 200});
    description.AddComponent<Text>()->text = "Eine kurze Beschreibung, die über zwei Zeilen läuft.";
    Element& stamp = Child(s, row, "Timestamp", {0, 0}, {1, 0}, {0, 0}, {440, 20}, {-460, 50});
    stamp.AddComponent<Text>()->text = "01.02.2024, (10:00)";
    Element& open = Child(s, row, "OpenButton", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    open.AddComponent<Image>()->color = Color::Clear();
    open.AddComponent<Button>();
    Element& remove = Child(s, row, "DeleteButton", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {90, 90});
    remove.AddComponent<Image>();
    remove.AddComponent<Button>();
    Element& icon = Child(s, remove, "TrashcanImage", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    icon.AddComponent<Image>()->sprite = s.sprites.Get("Trashcan");
    icon.rt.localScale = {0.9f, 0.9f, 1};
    // Carries no component, but still counts as one of the row's ten elements.
    Child(s, row, "Spacer", {0, 0}, {1, 0}, {0.5f, 0}, {0, -10}, {0, 10});
    Child(s, row, "Separator", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 2}).AddComponent<Image>()->color = {0.8f, 0.8f, 0.8f, 1};
}

} // namespace

// Besides ten elements per row there are the canvas and five per list: 200 rows give 1 + 2 * 5 +
// 2000 = 2011 elements.
std::unique_ptr<BenchScene> MakeListScene(int rows) {
    auto s = std::make_unique<BenchScene>();
    Services services;
    // The scene gets pointers into the BenchScene, which is on the heap so that handing over the
    // unique_ptr does not move them. The scene is declared after both services and so is destroyed
    // before them.
    services.text = &s->text;
    services.sprites = &s->sprites;
    s->scene = std::make_unique<Scene>(services);
    s->scene->screen().width = 1080;
    s->scene->screen().height = 1920;
    // Must stay the root's first child: the benchmarks reach the canvas by GetChild(0) and treat
    // its children as the panels.
    Element& canvas = Child(*s, s->scene->root(), "Canvas", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    canvas.AddComponent<Canvas>();
    // Rounds up, so 200 rows make 2 lists and 201 make 3; with 0 rows only the canvas is built.
    const int lists = (rows + 99) / 100;
    for (int l = 0; l < lists; ++l) {
        Element& panel = Child(*s, canvas, "Panel" + std::to_string(l), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -300});
        panel.AddComponent<Image>();
        Element& view = Child(*s, panel, "Viewport", {0, 0}, {1, 1}, {0, 1}, {0, 0}, {-30, 0});
        Element& content = Child(*s, view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        Element& bar = Child(*s, panel, "Scrollbar", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {20, 0});
        Element& handle = Child(*s, bar, "Handle", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        handle.AddComponent<Image>();
        auto* scrollbar = bar.AddComponent<Scrollbar>();
        scrollbar->handleRect = &handle;
        auto* scroll = view.AddComponent<ScrollRect>();
        scroll->content = &content;
        scroll->verticalScrollbar = scrollbar;
        scroll->horizontal = false;
        // The last list takes what is left: 250 rows are split into 100, 100 and 50.
        const int inList = std::min(100, rows - l * 100);
        for (int r = 0; r < inList; ++r) AddRow(*s, content, r);
        // One pitch per row, so 100 rows make the content 52700 high, including the gap after the
        // last one.
        content.rt.sizeDelta.y = 527.0f * inList;
        // Only the first panel is shown, as on the app's screens.
        if (l > 0) panel.SetActive(false);
    }
    return s;
}

} // namespace zeko::bench

/*
 * The tests feed pointer and keyboard input to a scene and compare what the handlers note with an
 * exact sequence. Press, MoveTo and Release each run a frame, so the result can be read right
 * after the call. The element that is hit is often not the one that reacts: an event climbs from
 * it to the nearest ancestor that handles this kind of event, and different kinds can end at
 * different elements.
 */
#include <gtest/gtest.h>

#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "engine/ui_scroll.h"
#include "engine_test.h"

namespace zeko {
namespace {

// Records every pointer event it receives, by kind.
class Probe : public Component,
              public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
              public IPointerEnterHandler, public IPointerExitHandler,
              public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // The journal belongs to the fixture and is shared between probes, so the order across
    // elements is recorded as well.
    explicit Probe(std::vector<std::string>& journal) : m_journal(journal) {}
    const char* Kind() const override { return "probe"; }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData& e) override { Note("drag"); lastDelta = e.delta; }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
    Vec2 lastDelta;

private:
    void Note(const char* what) { m_journal.push_back(element().name() + "." + what); }
    std::vector<std::string>& m_journal;
};

class EngineInput : public test::EngineTest {
protected:
    // The Image is what makes the element catch hits; an element made with Add alone lets them
    // through.
    Element& Picture(const std::string& name, Element* parent, Rect r) {
        Element& e = Add(name, parent, r);
        e.AddComponent<Image>();
        return e;
    }
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }
    std::vector<std::string> journal;
};

// Over spans 150 to 350 and covers part of Under, which spans 100 to 300. At (160, 160) Over is
// hit, and as it has no handler the events go up to Panel, not sideways to Under. At (120, 120)
// only Under and Panel are left. Panel then gets an exit although the pointer is still inside its
// rectangle, because Under is now the nearest handler.
TEST_F(EngineInput, HitsTheTopmostCatcherAndBubblesToTheNearestHandler) {
    Element& panel = Picture("Panel", nullptr, {0, 0, 1000, 1000});
    panel.AddComponent<Probe>(journal);
    Element& under = Picture("Under", &panel, {100, 100, 200, 200});
    under.AddComponent<Probe>(journal);
    Element& over = Picture("Over", &panel, {150, 150, 200, 200});  // later sibling: on top, no handler
    Element& label = Add("Label", &over, {0, 0, 200, 200});
    label.AddComponent<Text>();  // not a raycast target
    EXPECT_EQ(scene->events().HitTest({160, 160}), &over);
    EXPECT_EQ(scene->events().HitTest({120, 120}), &under);
    Tap({160, 160});
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel.enter", "Panel.down", "Panel.up", "Panel.click"}));
    journal.clear();
    Tap({120, 120});
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel.exit", "Under.enter", "Under.down", "Under.up", "Under.click"}));
}

// Glass and InLayer lie exactly over Back, so the element returned shows which of them currently
// lets hits through.
TEST_F(EngineInput, RaycastTargetOffCanvasOffAndInactiveLetHitsThrough) {
    Element& back = Picture("Back", nullptr, {0, 0, 500, 500});
    Element& glass = Picture("Glass", nullptr, {0, 0, 500, 500});
    glass.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(scene->events().HitTest({10, 10}), &back);
    Element& layer = Add("Layer", nullptr, {0, 0, 500, 500});
    auto* canvas = layer.AddComponent<Canvas>();
    Element& inLayer = Picture("InLayer", &layer, {0, 0, 500, 500});
    EXPECT_EQ(scene->events().HitTest({10, 10}), &inLayer);
    canvas->enabled = false;
    EXPECT_EQ(scene->events().HitTest({10, 10}), &back);
    canvas->enabled = true;
    inLayer.SetActive(false);
    EXPECT_EQ(scene->events().HitTest({10, 10}), &back);
}

TEST_F(EngineInput, ScrollViewportsClipHits) {
    Element& view = Picture("View", nullptr, {0, 1000, 500, 500});
    view.AddComponent<ScrollRect>();
    Element& content = Add("Content", &view, {0, -500, 500, 2000});
    // The view starts at 1000 and the content is shifted by -500, which puts the row at 500. The
    // point (10, 600) is inside the row but outside the viewport, so the hit goes to Behind.
    Element& row = Picture("Row", &content, {0, 0, 500, 200});  // at 500..700 on screen, below the viewport
    Element& behind = Picture("Behind", nullptr, {0, 0, 500, 999});
    EXPECT_EQ(scene->events().HitTest({10, 600}), &behind);
    // Without the shift the row covers 1000 to 1200, inside the viewport, and can be hit.
    content.rt.anchoredPosition.y = 0;
    EXPECT_EQ(scene->events().HitTest({10, 1100}), &row);
}

TEST_F(EngineInput, ClickGoesToTheNearestButtonAndIsCancelledByADrag) {
    Element& list = Picture("List", nullptr, {0, 0, 1000, 1000});
    list.AddComponent<Probe>(journal);  // drags land here
    Element& row = Picture("Row", &list, {0, 0, 1000, 200});
    int clicks = 0;
    row.AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // Covers 10 to 60 in both directions, so the presses at (20, 20) hit the icon and the click
    // has to climb to the row's button.
    Element& icon = Picture("Icon", &row, {10, 10, 50, 50});
    Tap({20, 20});
    EXPECT_EQ(clicks, 1);
    Press({20, 20});
    MoveTo({20, 25});  // under the threshold
    Release({20, 25});
    EXPECT_EQ(clicks, 2);
    journal.clear();
    Press({20, 20});
    // 40 pixels are past the drag threshold, while the 5 pixels above were not. This one move
    // yields both beginDrag and the first drag.
    MoveTo({20, 60});
    MoveTo({20, 80});
    Release({20, 80});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"List.down", "List.beginDrag", "List.drag", "List.drag", "List.up", "List.endDrag"}));
    // A release off the button is no click either.
    Press({20, 20});
    Release({900, 900});
    EXPECT_EQ(clicks, 2);
    (void)icon;
}

TEST_F(EngineInput, NonInteractableButtonsIgnoreClicks) {
    Element& b = Picture("B", nullptr, {0, 0, 100, 100});
    auto* button = b.AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->interactable = false;
    Tap({10, 10});
    EXPECT_EQ(clicks, 0);
}

// The press asks for the drag to begin at once, so beginDrag is noted before any movement. Both
// components on Area get the begin and the end, in the order in which they were added. The watcher
// has no onDrag, so only the probe notes the move, and no click follows the drag.
TEST_F(EngineInput, DragEventsReachEveryDragHandlerOnTheElement) {
    Element& area = Picture("Area", nullptr, {0, 0, 1000, 1000});
    area.AddComponent<Probe>(journal);
    auto* watcher = area.AddComponent<PointerHandler>();
    watcher->onBeginDrag = [&](PointerEventData&) { journal.push_back("watcher.beginDrag"); };
    watcher->onEndDrag = [&](PointerEventData&) { journal.push_back("watcher.endDrag"); };
    Element& child = Picture("Child", &area, {0, 0, 100, 100});
    Press({10, 10}, true);
    MoveTo({30, 10});
    Release({30, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"Area.enter", "Area.down", "Area.beginDrag", "watcher.beginDrag", "Area.drag", "Area.up",
                                                 "Area.endDrag", "watcher.endDrag"}));
    (void)child;
}

// The nearest handler is looked up for each kind of event. Inner has only onDown and takes the
// press, while enter, up and the drag events pass it by and reach Outer.
TEST_F(EngineInput, AnEmptyHandlerFunctionIsNoHandler) {
    Element& outer = Picture("Outer", nullptr, {0, 0, 1000, 1000});
    outer.AddComponent<Probe>(journal);
    Element& inner = Picture("Inner", &outer, {0, 0, 500, 500});
    auto* handler = inner.AddComponent<PointerHandler>();
    handler->onDown = [&](PointerEventData&) { journal.push_back("inner.down"); };
    // onDrag is empty: the drag goes up to Outer.
    Press({10, 10}, true);
    MoveTo({10, 40});
    Release({10, 40});
    EXPECT_EQ(journal, (std::vector<std::string>{"Outer.enter", "inner.down", "Outer.beginDrag", "Outer.drag", "Outer.up", "Outer.endDrag"}));
}

// The row gets its up as soon as the list starts to drag, before the first list.drag. The later
// release must not send it a second one.
TEST_F(EngineInput, APressEndsWhenADragOfAnAncestorTakesOver) {
    Element& list = Picture("List", nullptr, {0, 0, 1000, 1000});
    auto* scroll = list.AddComponent<PointerHandler>();
    scroll->onDrag = [&](PointerEventData&) { journal.push_back("list.drag"); };
    Element& row = Picture("Row", &list, {0, 0, 1000, 200});
    auto* pressed = row.AddComponent<PointerHandler>();
    pressed->onDown = [&](PointerEventData&) { journal.push_back("row.down"); };
    pressed->onUp = [&](PointerEventData&) { journal.push_back("row.up"); };
    Press({10, 10});
    MoveTo({10, 50});
    Release({10, 50});
    EXPECT_EQ(journal, (std::vector<std::string>{"row.down", "row.up", "list.drag"}));
}

// The second move stays inside A and notes nothing. The last one ends over empty space, which
// still has to produce the exit from B.
TEST_F(EngineInput, EnterAndExitFollowThePointer) {
    Element& a = Picture("A", nullptr, {0, 0, 100, 100});
    a.AddComponent<Probe>(journal);
    Element& b = Picture("B", nullptr, {200, 0, 100, 100});
    b.AddComponent<Probe>(journal);
    MoveTo({10, 10});
    MoveTo({20, 10});
    MoveTo({210, 10});
    MoveTo({500, 500});
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.exit", "B.enter", "B.exit"}));
}

TEST_F(EngineInput, SliderFollowsThePointerAndNotifiesOnChange) {
    Element& track = Picture("Track", nullptr, {100, 100, 1000, 50});
    Element& area = Add("Area", &track, {0, 0, 1000, 50});
    Element& fill = Add("Fill", &area);
    Element& handle = Add("Handle", &area);
    auto* slider = track.AddComponent<Slider>();
    slider->fillRect = &fill;
    slider->handleRect = &handle;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The track begins at 100 and is 1000 wide, so the value is (350 - 100) / 1000 = 0.25.
    Press({350, 120});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    MoveTo({1300, 120});  // past the end: clamped
    Release({1300, 120});
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(fill.rt.anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(handle.rt.anchorMin, (Vec2{1, 0}));
    // Setting the value it already has does not notify, and neither does the next call, though
    // that one still moves the handle. The list of values therefore ends with the 1 from the drag.
    slider->SetValue(1);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(values, (std::vector<float>{0.25f, 1}));
    EXPECT_EQ(handle.rt.anchorMin.x, 0.5f);
}

TEST_F(EngineInput, DeltasArePixelsSinceTheLastEvent) {
    Element& area = Picture("Area", nullptr, {0, 0, 1000, 1000});
    auto* probe = area.AddComponent<Probe>(journal);
    Press({100, 100});
    MoveTo({100, 150});
    EXPECT_EQ(probe->lastDelta, (Vec2{0, 50}));
    // Measured from the press, the delta would be (-10, 70); the expected (-10, 20) counts from
    // the previous move.
    MoveTo({90, 170});
    EXPECT_EQ(probe->lastDelta, (Vec2{-10, 20}));
}

TEST_F(EngineInput, TypedTextGoesToTheFocusedField) {
    Element& fieldElement = Picture("Field", nullptr, {0, 0, 500, 100});
    Element& shown = Add("Shown", &fieldElement);
    shown.AddComponent<Text>();
    Element& placeholder = Add("Placeholder", &fieldElement);
    auto* field = fieldElement.AddComponent<InputField>();
    field->textComponent = &shown;
    field->placeholder = &placeholder;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    Tap({10, 10});
    EXPECT_TRUE(field->focused());
    scene->input().typedText = "Grüße";
    // Typed text and backspace arrive in the same frame, and the text has to be applied first. The
    // other way round, the backspace would meet an empty field and the final e would stay.
    scene->input().backspaces = 1;
    Frames(1);
    EXPECT_EQ(field->text(), "Grüß");
    EXPECT_EQ(shown.GetComponent<Text>()->text, "Grüß");
    EXPECT_FALSE(placeholder.activeSelf());
    // Submitting takes the focus away and reports the text through onEndEdit.
    scene->input().submit = true;
    Frames(1);
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(ended, "Grüß");
}

TEST_F(EngineInput, AnElementDestroyedByItsOwnHandlerIsSafe) {
    Element& b = Picture("B", nullptr, {0, 0, 100, 100});
    // The element is removed in the middle of its own click, not at the end of the frame as with
    // Destroy. The probe puts a second click handler on the same element.
    b.AddComponent<Button>()->onClick.AddListener([&] { scene->DestroyImmediate(&b); });
    b.AddComponent<Probe>(journal);
    Tap({10, 10});
    EXPECT_EQ(scene->Find("B"), nullptr);
    // The second tap lands where B used to be, with nothing left to catch it, and must not log an
    // error.
    Tap({10, 10});
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace zeko

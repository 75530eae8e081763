/*
 * Checks the element tree of a scene: lookup by name and path, the active state taken over from
 * ancestors, sibling order, removal and copying. The tests build small trees with Add, change them
 * and read them back through pointers and child indices. Frames advances the scene, which is what
 * carries out a deferred Destroy, and errors holds what the engine has logged, so an expected or
 * unwanted message can be counted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_scroll.h"
#include "engine_test.h"

namespace zeko {
namespace {

using EngineHierarchy = test::EngineTest;

TEST_F(EngineHierarchy, FindIsPreOrderIncludingSelfAndInactive) {
    Element& panel = Add("Panel");
    Element& a = Add("A", &panel);
    Element& deep = Add("Item", &a);
    Element& b = Add("Item", &panel);
    a.SetActive(false);
    EXPECT_EQ(panel.Find("Panel"), &panel);
    EXPECT_EQ(panel.Find("Item"), &deep);  // depth first: A's subtree before the later sibling
    EXPECT_EQ(b.Find("Item"), &b);
    EXPECT_EQ(panel.Find("Missing"), nullptr);
    // A path matches level by level, unlike Find: the Item inside A is no candidate here, so the
    // direct child b is found.
    EXPECT_EQ(scene->FindPath("Root/Panel/Item"), &b);
    // A scene path may leave out the root's name, and the inactive A on the way does not stop the
    // lookup.
    EXPECT_EQ(scene->FindPath("Panel/A/Item"), &deep);
    // A path given to an element starts with that element's own name.
    EXPECT_EQ(panel.FindPath("Panel/A"), &a);
    EXPECT_EQ(deep.Path(), "Root/Panel/A/Item");
}

TEST_F(EngineHierarchy, ActiveInHierarchyFollowsAncestors) {
    Element& panel = Add("Panel");
    Element& child = Add("Child", &panel);
    Element& hidden = Add("Hidden", &panel);
    hidden.SetActive(false);
    panel.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; only the result combined with its ancestors is false.
    EXPECT_TRUE(child.activeSelf());
    panel.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    // Reactivating the panel does not switch on a child that was switched off itself.
    EXPECT_FALSE(hidden.activeInHierarchy());
    // Moving under an inactive parent deactivates in the hierarchy.
    Element& off = Add("Off");
    off.SetActive(false);
    child.SetParent(&off);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(off.GetChild(0), &child);
    EXPECT_EQ(panel.ChildCount(), 1);
}

TEST_F(EngineHierarchy, SiblingOrder) {
    Element& list = Add("List");
    Element& a = Add("A", &list);
    Element& b = Add("B", &list);
    Element& c = Add("C", &list);
    c.SetAsFirstSibling();
    EXPECT_EQ(list.GetChild(0), &c);
    // The order is now C, A, B, so A has moved from 0 to 1.
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    c.SetAsLastSibling();
    // The order is A, B, C again.
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_EQ(list.GetChild(2), &c);
    // Index 3 is one past the last child: the result is null and one error naming the list's path
    // is logged.
    EXPECT_EQ(list.GetChild(3), nullptr);
    // Has to stop the test on failure, because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Root/List"), std::string::npos);
}

TEST_F(EngineHierarchy, DestroyWaitsForTheEndOfTheFrame) {
    Element& list = Add("List");
    Element& first = Add("Row", &list);
    Add("Other", &list);
    scene->Destroy(&first);
    // Until the frame ends the element keeps its place in the tree: it is counted, indexed and
    // found as before, and only the pending flag tells it apart.
    EXPECT_EQ(list.ChildCount(), 2);
    EXPECT_EQ(list.GetChild(0), &first);
    EXPECT_EQ(first.GetSiblingIndex(), 0);
    EXPECT_EQ(scene->Find("Row"), &first);
    EXPECT_TRUE(first.IsDestroyPending());
    // A queued destroy counts as pending work until a frame has carried it out.
    EXPECT_TRUE(scene->HasPendingWork());
    Frames(1);
    EXPECT_EQ(list.ChildCount(), 1);
    EXPECT_EQ(scene->Find("Row"), nullptr);
    EXPECT_FALSE(scene->HasPendingWork());
}

TEST_F(EngineHierarchy, DestroyImmediateRemovesAtOnce) {
    Element& list = Add("List");
    Element& row = Add("Row", &list);
    Add("Cell", &row);
    scene->Destroy(scene->Find("Cell"));  // pending inside the subtree that goes now
    scene->DestroyImmediate(&row);
    EXPECT_EQ(list.ChildCount(), 0);
    EXPECT_EQ(scene->Find("Cell"), nullptr);
    // The cell was queued for the end of this frame but went with its row, so the frame must cope
    // with an entry that is already gone.
    Frames(1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(EngineHierarchy, InstantiateAppendsACopyAndRemapsReferences) {
    auto tmpl = std::make_unique<Element>("RowTemplate");
    // AppendChild takes ownership and returns a plain pointer, which the test keeps to wire up the
    // references.
    Element* view = tmpl->AppendChild(std::make_unique<Element>("View"));
    Element* content = view->AppendChild(std::make_unique<Element>("Content"));
    Element* bar = tmpl->AppendChild(std::make_unique<Element>("Bar"));
    Element* handle = bar->AppendChild(std::make_unique<Element>("Handle"));
    content->AddComponent<Text>()->text = "Title";
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* scrollbar = bar->AddComponent<Scrollbar>();
    scroll->content = content;
    scroll->verticalScrollbar = scrollbar;
    scrollbar->handleRect = handle;
    Element& shared = Add("Shared");
    scroll->viewport = &shared;  // outside the template: stays shared
    bar->SetActive(false);
    scene->AddTemplate(std::move(tmpl));

    Element& list = Add("List");
    Add("Existing", &list);
    // The list already holds one child, so the copy must land at index 1.
    Element* copy = scene->Instantiate(*scene->Template("RowTemplate"), &list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list.GetChild(1), copy);
    EXPECT_EQ(copy->name(), "RowTemplate");
    auto* copiedScroll = copy->Find("View")->GetComponent<ScrollRect>();
    ASSERT_NE(copiedScroll, nullptr);
    // References to elements inside the template must point to their counterparts in the copy,
    // otherwise scrolling the copy would move the template's content.
    EXPECT_EQ(copiedScroll->content, copy->Find("Content"));
    EXPECT_EQ(copiedScroll->viewport, &shared);
    // References to components are remapped the same way as those to elements.
    EXPECT_EQ(copiedScroll->verticalScrollbar, copy->Find("Bar")->GetComponent<Scrollbar>());
    EXPECT_EQ(copiedScroll->verticalScrollbar->handleRect, copy->Find("Handle"));
    EXPECT_EQ(copy->Find("Content")->GetComponent<Text>()->text, "Title");
    EXPECT_FALSE(copy->Find("Bar")->activeSelf());
    // The copy's behaviours run; the template's never do.
    EXPECT_NE(std::find(scene->behaviours().begin(), scene->behaviours().end(), copiedScroll), scene->behaviours().end());
    // The template's pointer is only compared here, never dereferenced.
    EXPECT_EQ(std::find(scene->behaviours().begin(), scene->behaviours().end(), scroll), scene->behaviours().end());
}

TEST_F(EngineHierarchy, CopiedButtonsStartWithoutListeners) {
    Element& original = Add("Button");
    auto* button = original.AddComponent<Button>();
    button->onClick.AddListener([] {});
    button->interactable = false;
    Element* copy = scene->Instantiate(original, &scene->root());
    // Plain settings such as interactable are copied, listeners are not: the original has one, the
    // copy none.
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.Count(), 0);
    EXPECT_FALSE(copy->GetComponent<Button>()->interactable);
}

} // namespace
} // namespace zeko

// The windowed-list scheme: the counters of the first window and of paging down and back up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/windowed_list.h"
#include "engine/clock.h"
#include "engine/element.h"
#include "engine/scene.h"

namespace zeko {
namespace {

// A top-pivoted content with rows at -527 × index, as the lists place them, and a scrollbar
// handle whose lower anchor tells the scheme that the list is at its bottom.
class CommonWindowedList : public ::testing::Test {
protected:
    CommonWindowedList() {
        content = scene.root().AppendChild(std::make_unique<Element>("Content"));
        content->rt.anchorMin = {0, 1};
        content->rt.anchorMax = {1, 1};
        content->rt.pivot = {0.5f, 1};
        content->rt.sizeDelta = {0, 0};
        handle = scene.root().AppendChild(std::make_unique<Element>("Handle"));
        handle->rt.anchorMin = {0, 0.5f};  // a handle of 0.4 of the track: the list is longer than its view
        handle->rt.anchorMax = {1, 0.9f};
        slot.rectPanelContent = content;
        slot.HandleScroll = handle;
        make = [this](int index, bool onTop) {
            Element* row = content->AppendChild(std::make_unique<Element>(std::to_string(index)));
            row->rt.anchorMin = row->rt.anchorMax = row->rt.pivot = {0, 1};
            row->SetLocalPosition({-716.75f, -527.0f * float(index), 0});
            if (onTop) row->SetAsFirstSibling();
        };
    }

    std::vector<std::string> Rows() const {
        std::vector<std::string> names;
        for (const auto& row : content->children())
            if (!row->IsDestroyPending()) names.push_back(row->name());
        return names;
    }
    void EndFrame() { scene.Frame(SimulatedClock::kStep); }

    Scene scene;
    Element* content = nullptr;
    Element* handle = nullptr;
    WindowedListSlot slot;
    WindowedListShape shape{6, 527, 23};
    WindowedRowMaker make;
};

TEST_F(CommonWindowedList, ResetStartsAnOpenSlotWithNoRowAboveTheWindow) {
    slot.intTopPosition = 4;
    slot.TopDestroy = slot.Update_Panel = true;
    slot.tmpYListContentListContent = 900;
    ResetWindowedSlot(slot);
    EXPECT_EQ(slot.intResultCount, 0);
    EXPECT_EQ(slot.intTopPosition, -1);
    EXPECT_EQ(slot.intBootomPosition, 0);
    EXPECT_EQ(slot.floatTopPosition, 0);
    EXPECT_FALSE(slot.TopDestroy);
    EXPECT_FALSE(slot.Update_Panel);
    EXPECT_TRUE(slot.OpenPanelFLag);
    EXPECT_EQ(content->rt.sizeDelta.y, 0);
}

TEST_F(CommonWindowedList, FirstWindowCountersByRowCount) {
    struct Case {
        int rows, made, top, bottom;
        bool paging;
    };
    for (const Case& c : {Case{0, 0, 0, 0, false}, Case{1, 1, 0, 1, false}, Case{6, 6, 0, 6, false}, Case{7, 6, -1, 5, true},
                          Case{40, 6, -1, 5, true}}) {
        while (content->ChildCount() > 0) scene.DestroyImmediate(content->GetChild(0));
        ResetWindowedSlot(slot);
        OpenWindow(slot, shape, c.rows, make);
        EXPECT_EQ(content->ChildCount(), c.made) << c.rows;
        EXPECT_EQ(slot.intResultCount, c.rows);
        EXPECT_EQ(slot.intTopPosition, c.top) << c.rows;
        EXPECT_EQ(slot.intBootomPosition, c.bottom) << c.rows;
        EXPECT_EQ(slot.Update_Panel, c.paging) << c.rows;
        EXPECT_FLOAT_EQ(content->rt.sizeDelta.y, 527.0f * c.made);
    }
}

TEST_F(CommonWindowedList, ACountingSlotSetsItsWindowWithoutRows) {
    ResetWindowedSlot(slot);
    OpenWindow(slot, shape, 9, nullptr);
    EXPECT_EQ(content->ChildCount(), 0);
    EXPECT_EQ(slot.intBootomPosition, 5);
    EXPECT_TRUE(slot.Update_Panel);
    EXPECT_EQ(content->rt.sizeDelta.y, 0);
    // Paging has no rows to move there.
    handle->rt.anchorMin.y = 0;
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::None);
    EXPECT_EQ(slot.intBootomPosition, 5);
}

TEST_F(CommonWindowedList, SevenRowsPageDownToTheLastAndBackToTheTop) {
    ResetWindowedSlot(slot);
    OpenWindow(slot, shape, 7, make);

    handle->rt.anchorMin.y = 0;  // the handle touches the bottom
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::AddedBottom);
    EXPECT_EQ(handle->rt.anchorMin, (Vec2{0, 0.25f}));
    EXPECT_EQ(slot.intTopPosition, 0);
    EXPECT_EQ(slot.intBootomPosition, 6);
    EXPECT_TRUE(slot.TopDestroy);
    EXPECT_EQ(slot.floatTopPosition, 0);  // the negated local y of row 0
    EXPECT_FLOAT_EQ(content->rt.sizeDelta.y, 7 * 527.0f);
    // Row 0 goes at the end of the frame; until then it is still the first child.
    EXPECT_EQ(content->ChildCount(), 7);
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::None);  // nothing further below
    EndFrame();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    content->rt.anchoredPosition.y = -40;  // pulled past the top
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::BroughtBackTop);
    EndFrame();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(slot.intTopPosition, -1);
    EXPECT_EQ(slot.intBootomPosition, 5);
    EXPECT_FALSE(slot.TopDestroy);
    EXPECT_EQ(slot.floatTopPosition, 23);
    EXPECT_FLOAT_EQ(content->rt.sizeDelta.y, 6 * 527.0f);
}

TEST_F(CommonWindowedList, BringingBackAtTheTopUsesTheShapesExtraOffset) {
    shape = {10, 527, 0};
    ResetWindowedSlot(slot);
    OpenWindow(slot, shape, 13, make);
    content->rt.anchoredPosition.y = 5000;  // scrolled down
    for (int k = 0; k < 3; ++k) {
        handle->rt.anchorMin.y = 0;
        PageWindowedSlot(slot, shape, make);
        EndFrame();
    }
    EXPECT_EQ(slot.intTopPosition, 2);
    EXPECT_EQ(slot.floatTopPosition, 527 * 2);
    content->rt.anchoredPosition.y = 100;
    PageWindowedSlot(slot, shape, make);
    EXPECT_EQ(slot.floatTopPosition, 527 * 2);  // 527 × intTopPosition, with no extra
    EXPECT_EQ(slot.intTopPosition, 1);
    EndFrame();
    EXPECT_EQ(Rows().front(), "2");
}

TEST_F(CommonWindowedList, AHandleFillingItsTrackIsNoBottom) {
    ResetWindowedSlot(slot);
    OpenWindow(slot, shape, 7, make);
    handle->rt.anchorMin = {0, 0};  // as the scene lays out a handle its scrollbar has not sized yet
    handle->rt.anchorMax = {1, 1};
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::None);
    handle->rt.anchorMax = {1, 0.6f};
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::AddedBottom);
}

TEST_F(CommonWindowedList, AClosedOrUnpagedSlotIsLeftAlone) {
    ResetWindowedSlot(slot);
    OpenWindow(slot, shape, 7, make);
    handle->rt.anchorMin.y = 0;
    slot.OpenPanelFLag = false;
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::None);
    slot.OpenPanelFLag = true;
    slot.Update_Panel = false;
    EXPECT_EQ(PageWindowedSlot(slot, shape, make), WindowedPage::None);
    EXPECT_EQ(slot.intBootomPosition, 5);
}

} // namespace
} // namespace zeko

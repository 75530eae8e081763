/*
 * Keeps a sliding window of rows over a longer list by making and destroying elements at its two
 * ends. A slot is reset first, then opened with its row count, then paged frame by frame; the
 * counters, height and flags that carry the state between those calls sit in the slot itself. Rows
 * come from the caller's maker, while removal goes through the row's scene.
 */
#include "common/windowed_list.h"

#include "engine/element.h"
#include "engine/scene.h"

namespace zeko {

namespace {

void SetHeight(const WindowedListSlot& slot) {
    if (slot.rectPanelContent) slot.rectPanelContent->rt.sizeDelta.y = slot.tmpYListContentListContent;
}

void DestroyRow(Element* row) {
    if (Scene* scene = row->scene()) scene->Destroy(row);
}

}  // namespace

void ResetWindowedSlot(WindowedListSlot& slot) {
    slot.intResultCount = 0;
    slot.intTopPosition = -1;
    slot.intBootomPosition = 0;
    slot.floatTopPosition = 0;
    slot.TopDestroy = false;
    slot.Update_Panel = false;
    slot.tmpYListContentListContent = 0;
    slot.OpenPanelFLag = true;
    SetHeight(slot);
}

// Adds to the height already in the slot, so the slot must be reset first. With 10 rows, a window
// of 6 and a pitch of 527, rows 0 to 5 are made, the height becomes 3162 and the last shown index
// 5.
void OpenWindow(WindowedListSlot& slot, const WindowedListShape& shape, int rowCount, const WindowedRowMaker& make) {
    slot.intResultCount = rowCount;
    const bool paged = rowCount > shape.FrameDimensionNum;
    const int shown = paged ? shape.FrameDimensionNum : rowCount;
    if (make) {
        for (int i = 0; i < shown; ++i) {
            make(i, false);
            slot.tmpYListContentListContent += shape.rowPitch;
        }
    }
    if (paged) {
        slot.intBootomPosition = shape.FrameDimensionNum - 1;
    } else {
        slot.intTopPosition = 0;
        slot.intBootomPosition = rowCount;
    }
    SetHeight(slot);
    slot.Update_Panel = paged;
}

WindowedPage PageWindowedSlot(WindowedListSlot& slot, const WindowedListShape& shape, const WindowedRowMaker& make) {
    Element* content = slot.rectPanelContent;
    if (!slot.OpenPanelFLag || !slot.Update_Panel || !content || content->ChildCount() == 0) return WindowedPage::None;
    bool top = false, bottom = false;

    if (slot.floatTopPosition > content->rt.anchoredPosition.y && slot.TopDestroy) {
        slot.Update_Panel = false;
        DestroyRow(content->GetChild(content->ChildCount() - 1));
        slot.tmpYListContentListContent -= shape.rowPitch;
        SetHeight(slot);
        slot.intBootomPosition -= 1;
        slot.floatTopPosition = shape.rowPitch * float(slot.intTopPosition) + shape.topReturnExtra;
        if (make) make(slot.intTopPosition, true);
        // Row 0 is back, so nothing is left above and this branch stays off until a row is removed
        // at the top again.
        if (slot.intTopPosition == 0) slot.TopDestroy = false;
        slot.intTopPosition -= 1;
        slot.Update_Panel = true;
        top = true;
    }

    // A handle that fills its track (a list not measured yet, or one that fits) says nothing about
    // the bottom, even though its lower anchor is 0.
    const Element* handle = slot.HandleScroll;
    const bool atBottom = handle && handle->rt.anchorMin.y == 0 && handle->rt.anchorMax.y - handle->rt.anchorMin.y < 1;
    if (atBottom && slot.intBootomPosition + 1 < slot.intResultCount && content->ChildCount() > 0) {
        slot.Update_Panel = false;
        Element* first = content->GetChild(0);
        slot.floatTopPosition = -first->localPosition().y;
        DestroyRow(first);
        slot.TopDestroy = true;
        slot.intTopPosition += 1;
        slot.intBootomPosition += 1;
        if (make) make(slot.intBootomPosition, false);
        slot.HandleScroll->rt.anchorMin = {0, 0.25f};
        // The height grows though a row was removed, because rows above the window keep their
        // space: with the last index at 6 it covers 7 pitches.
        slot.tmpYListContentListContent += shape.rowPitch;
        SetHeight(slot);
        slot.Update_Panel = true;
        bottom = true;
    }

    if (top && bottom) return WindowedPage::Both;
    if (top) return WindowedPage::BroughtBackTop;
    if (bottom) return WindowedPage::AddedBottom;
    return WindowedPage::None;
}

} // namespace zeko

#pragma once
// The windowed-list scheme of the long lists (favourites, persons, search results): a list keeps
// only a window of its rows as elements and creates or removes rows at the window's ends while the
// user scrolls. The counters keep their meaning exactly as the lists use them:
//
//   intTopPosition     index of the row just above the shown window, -1 when none
//   intBootomPosition  index of the last shown row (the row count for a short list)
//   floatTopPosition   scroll offset above which the row above the window is brought back
//
// The rows themselves belong to the list's owner: the scheme only asks it to make row `index`,
// at the top or at the bottom of the container.
#include <functional>

namespace zeko {

class Element;

struct WindowedListSlot {
    Element* rectPanelContent = nullptr;  // the top-pivoted scroll content holding the rows
    Element* HandleScroll = nullptr;      // the handle of the content's vertical scrollbar
    int intResultCount = 0;
    int intTopPosition = -1;
    int intBootomPosition = 0;
    float floatTopPosition = 0;
    bool TopDestroy = false;
    bool Update_Panel = false;
    bool OpenPanelFLag = false;
    float tmpYListContentListContent = 0;  // the content height the rows add up to
};

struct WindowedListShape {
    int FrameDimensionNum = 6;   // rows shown at once
    float rowPitch = 527;        // layout units per row
    // Added to the bring-back offset when a row comes back at the top (the main screen's lists
    // add 23, the person list nothing).
    float topReturnExtra = 23;
};

// Makes row `index` of the slot's rows in its container; with onTop it becomes the first child.
using WindowedRowMaker = std::function<void(int index, bool onTop)>;

// Opening a slot: every counter back to its start and the slot marked open. The container's
// height is set to 0 when there is one.
void ResetWindowedSlot(WindowedListSlot& slot);

// The first window over `rowCount` collected rows: with more rows than the shape shows at once,
// rows 0 to FrameDimensionNum - 1 are made and paging is on; otherwise every row is made,
// intTopPosition becomes 0 and intBootomPosition the row count. Each made row adds a pitch to the
// height, which the container takes. With no maker the counters and height are set but no row is
// made (a list that only counts its rows).
void OpenWindow(WindowedListSlot& slot, const WindowedListShape& shape, int rowCount, const WindowedRowMaker& make);

enum class WindowedPage { None, BroughtBackTop, AddedBottom, Both };

// One frame of paging for an open slot with paging on; does nothing for a container without rows.
// Scrolling back above floatTopPosition removes the last row and brings the row above the window
// back at the top; the scrollbar's handle touching the bottom removes the first row and adds the
// next one at the bottom (setting the handle's lower anchor to 0.25, so the same frame cannot add
// another). A handle that fills its whole track does not count as touching the bottom: it is a
// list whose scrollbar has not measured it yet (a panel never shown), not one scrolled down.
// Removed rows are destroyed at the end of the frame, as the engine destroys.
WindowedPage PageWindowedSlot(WindowedListSlot& slot, const WindowedListShape& shape, const WindowedRowMaker& make);

} // namespace zeko

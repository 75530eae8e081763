#pragma once
// CheckForDrag, the drag watcher on the home, person and favourites scroll areas: while a list
// that is long enough to scroll is dragged, the navigation bar hides; it returns 2 seconds after
// the drag ends, unless another drag begins first.
#include "engine/behaviour.h"
#include "engine/pointer.h"

namespace zeko {

class Element;
class ModalWindow;

class CheckForDrag final : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
public:
    static constexpr float kReturnSeconds = 2;

    ModalWindow* objMW = nullptr;
    bool isDrag = false;
    Element* HomePanelScrollbar = nullptr;
    Element* PersonTargetScrollbar = nullptr;
    Element* FavouriteScrollbar = nullptr;

    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    const char* DescribeName() const override { return "CheckForDrag"; }
    void DescribeState(StateWriter& out) const override;

private:
    Task<> ShowNavigationLater();
};

} // namespace zeko

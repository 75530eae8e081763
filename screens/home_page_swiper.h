#pragma once
// HomePageSwiper, the home page pager: one page per target marked for the home page (at most
// ten), each with a picture and a title, and a row of dots. It sits on the moving pager element
// (HomePageHolder): the pager follows a sideways drag and on release glides to the next or
// previous page, or back. A tap on a page posts an open request to the main screen.
#include <array>
#include <memory>
#include <string>

#include "common/string_table.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/result.h"
#include "screens/image_loader.h"

namespace zeko {

class Element;
class ModalWindow;
class PrepareTargetFeatures;
struct Sprite;

class HomePageSwiper final : public Behaviour, public IDragHandler, public IEndDragHandler {
public:
    static constexpr int kPageSlots = 10;
    // Page moves in screen widths: leaving the first page (which rests near the left edge) and
    // between centred pages.
    static constexpr float kFirstPageMove = 0.59f;
    static constexpr float kPageMove = 0.72919f;

    Vec3 panelLocation{};
    float percentThreshold = 0.2f;
    float easing = 0.5f;
    int totalPages = 1;
    int currentPage = 1;
    int intRuntimeCarusel = 0;
    // The pages are built for the current room; a new download clears it.
    bool startReady = false;
    bool _tomiddle = false;
    Element* HomePageHolder = nullptr;
    Element* CarouselPointsRunTime = nullptr;
    Element* PosRef = nullptr;
    std::shared_ptr<Sprite> selectedPageDot;
    std::shared_ptr<Sprite> unselectedPageDot;
    std::array<Element*, kPageSlots> _IMGDESC{};
    std::array<Element*, kPageSlots> _Dot{};
    ImageLoaderPtr SliderHomePicture;
    SharedStringTable ContentControlsModal = EmptyStringTable();
    std::string urlsave;
    std::string urlsaveAndroid;
    std::string urlTargetPathRoot;
    std::string _urlSeparator;
    ModalWindow* ObjMW = nullptr;
    PrepareTargetFeatures* objPTF = nullptr;

    // Binds the holder (this behaviour's own element), the dots and PosRef below root; every
    // missing one in one error.
    Result<void> Bind(Element& root);

    void Start() override;
    void Update() override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    // Glides the pager from start to end (screen pixels) in `seconds`, eased at both ends.
    Task<> SmoothMove(Vec3 start, Vec3 end, float seconds);
    // A page's click: the main screen opens the target in its next frame.
    void CallOnTargetFound(const std::string& id);
    // Leaving the room: every page hidden, the first dot selected, back to one page.
    void ResetPages();

    const char* DescribeName() const override { return "HomePageSwiper"; }
    void DescribeState(StateWriter& out) const override;

private:
    void BuildPages();
    void PlaceDots(int pages);
    void SelectDot(int page, bool selected);
    void MoveTo(Vec3 position);
    Vec3 Position() const;
    // Where PosRef puts the pager vertically (it scrolls with the home panel).
    float RestingHeight() const;
};

} // namespace zeko

#pragma once
// The one mechanism of the app's two page pagers, the home page's featured targets (screens/) and
// the group screen's top news (multiroom/): ten page slots and ten dots on a strip that follows a
// sideways drag and on release glides to the next or the previous page, or back. The pagers
// differ in which records become pages, where their pictures are and what a tap does; they fill
// the slots with FillPage and end their build with FinishPages.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/string_table.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/pointer.h"

namespace zeko {

class Binder;
class Element;
struct Sprite;

class SwipePager : public Behaviour, public IDragHandler, public IEndDragHandler {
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
    bool startReady = false;
    bool _tomiddle = false;
    // The strip that moves (the element this behaviour sits on), holding the page slots.
    Element* HomePageHolder = nullptr;
    Element* CarouselPointsRunTime = nullptr;
    Element* PosRef = nullptr;
    std::shared_ptr<Sprite> selectedPageDot;
    std::shared_ptr<Sprite> unselectedPageDot;
    std::array<Element*, kPageSlots> _IMGDESC{};
    std::array<Element*, kPageSlots> _Dot{};
    SharedStringTable ContentControlsModal = EmptyStringTable();
    std::string urlsave;
    std::string urlsaveAndroid;
    std::string urlTargetPathRoot;
    std::string _urlSeparator;

    void Start() override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    // Glides the strip from start to end (screen pixels) in `seconds`, eased at both ends.
    Task<> SmoothMove(Vec3 start, Vec3 end, float seconds);

    void DescribeState(StateWriter& out) const override;

protected:
    // Binds the dots' holder, PosRef, the ten pages "IMGDESC"n and the ten dots "Dot"n below the
    // binder's element; the strip is this behaviour's own element.
    void BindSlots(Binder& b, std::string_view dotsHolder, std::string_view posRef);

    // What a release did, for the pagers' own log lines.
    enum class Turn {
        Back,      // below the threshold: back to the resting place
        Stay,      // past the first or the last page: the same page again
        Next,
        Previous,
    };
    struct Release {
        float share;       // (press x - release x) / screen width
        Turn turn;
        bool wasToMiddle;  // _tomiddle before the release
        Vec3 from;         // panelLocation before the release
    };
    // Called after the strip followed the finger, and after a release started its glide.
    virtual void Dragged() {}
    virtual void Released(const Release&) {}

    // The first build step: every slot and dot shown.
    void ShowAllSlots();
    // Page n (1-based): its picture, or `placeholder` when there is none, with the picture's
    // aspect ratio; its text; a tap calling onClick; its dot shown.
    void FillPage(int n, std::shared_ptr<Sprite> picture, std::shared_ptr<Sprite> placeholder, const std::string& text,
                  std::function<void()> onClick);
    // The last build steps: the dots laid out for `pages`, the counts, the slots beyond hidden.
    void FinishPages(int pages);
    void SelectDot(int page, bool selected);

private:
    Vec3 Position() const;
    void PlaceDots(int pages);
    void MoveTo(Vec3 position);
    // Where PosRef puts the strip vertically (it scrolls with the screen's list).
    float RestingHeight() const;
};

} // namespace zeko

/*
 * Moves a strip of pages with the finger and turns each release into a glide to a resting place. A
 * pager binds its slots, then builds with ShowAllSlots, FillPage for each page and FinishPages,
 * whose page count limits the turns. panelLocation is the resting place that drags are measured
 * from; OnEndDrag moves it by one page step together with currentPage, _tomiddle and the dots,
 * while SmoothMove carries the strip there over several frames. Height is read from PosRef each
 * time, so the strip keeps up with a scrolling list.
 */
#include "common/swipe_pager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/element.h"
#include "engine/scenefile/binder.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/state.h"
#include "engine/texture.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"

namespace zeko {

namespace {

constexpr float kDotY = -10.7f;

// Dot positions by page count (2 to 8 pages); 9 and 10 pages keep the scene's positions.
const std::vector<std::vector<float>>& DotTable() {
    // Indexed by page count; the empty rows 0 and 1 only keep the index direct, and PlaceDots
    // returns before reading them. Row n must hold n positions.
    static const std::vector<std::vector<float>> table = {
        {},
        {},
        {-28.3f, 20},
        {-45.9f, 0, 46},
        {-71, -28.3f, 20, 66},
        {-92, -45.6f, 0, 46, 92},
        {-114.8f, -68.8f, -22.8f, 23.2f, 69.2f, 115.2f},
        {-137.9f, -91.9f, -45.9f, 0, 46, 92, 138.1f},
        {-160.8f, -114.8f, -68.8f, -22.8f, 23.2f, 69.2f, 115.2f, 161.2f},
    };
    return table;
}

void Show(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}

} // namespace

void SwipePager::BindSlots(Binder& b, std::string_view dotsHolder, std::string_view posRef) {
    HomePageHolder = &element();
    CarouselPointsRunTime = b.Element(dotsHolder);
    PosRef = b.Element(posRef);
    for (int n = 1; n <= kPageSlots; ++n) {
        _IMGDESC[n - 1] = b.Element("IMGDESC" + std::to_string(n));
        _Dot[n - 1] = b.Element("Dot" + std::to_string(n));
    }
}

// Dot sprites that are already set are kept; the library only fills the gaps. The strip's place at
// this moment becomes the resting place of page 1, so it must be laid out by now.
void SwipePager::Start() {
    if (SpriteLibrary* sprites = scene().services().sprites) {
        if (!selectedPageDot) selectedPageDot = sprites->Get("DotActive");
        if (!unselectedPageDot) unselectedPageDot = sprites->Get("DotInactive");
    }
    panelLocation = Position();
    SelectDot(1, true);
}

Vec3 SwipePager::Position() const {
    const Vec2 p = element().position();
    return {p.x, p.y, element().rt.localZ};
}

// Without PosRef the strip's own height is used, which leaves it where it is vertically.
float SwipePager::RestingHeight() const { return PosRef ? PosRef->position().y : Position().y; }

void SwipePager::MoveTo(Vec3 position) { element().SetPosition({position.x, position.y}); }

// Pages count from 1 and the array from 0. A page out of range or a dot that was not bound is
// skipped without an error.
void SwipePager::SelectDot(int page, bool selected) {
    if (page < 1 || page > kPageSlots || !_Dot[page - 1]) return;
    if (Image* dot = _Dot[page - 1]->GetComponent<Image>()) dot->sprite = selected ? selectedPageDot : unselectedPageDot;
}

// FinishPages hides the slots beyond its count, so a rebuild from 3 to 6 pages needs this call to
// bring pages 4 to 6 back.
void SwipePager::ShowAllSlots() {
    for (Element* e : _IMGDESC) Show(e, true);
    for (Element* e : _Dot) Show(e, true);
}

void SwipePager::FillPage(int n, std::shared_ptr<Sprite> picture, std::shared_ptr<Sprite> placeholder,
                          const std::string& text, std::function<void()> onClick) {
    const std::string suffix = std::to_string(n);
    if (Element* page = HomePageHolder ? HomePageHolder->Find("ImageButtonTopForm" + suffix) : nullptr) {
        float aspect = 1;
        if (Image* image = page->GetComponent<Image>()) {
            // With neither picture nor placeholder the image keeps the sprite it has, and the
            // aspect ratio below is taken from that one.
            if (picture) image->sprite = std::move(picture);
            else if (placeholder) image->sprite = std::move(placeholder);
            // A 400 by 200 picture gives 2. The height test avoids a division by zero and leaves
            // the ratio at 1.
            if (image->sprite && image->sprite->rect.height > 0) aspect = image->sprite->rect.width / image->sprite->rect.height;
        }
        if (auto* fitter = page->GetComponent<AspectRatioFitter>()) fitter->aspectRatio = aspect;
        if (auto* button = page->GetComponent<Button>()) {
            // A rebuilt page would otherwise run the earlier build's action as well as the new one
            // on a tap.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(std::move(onClick));
        }
    }
    if (Element* title = HomePageHolder ? HomePageHolder->Find("TopFormDesc" + suffix) : nullptr)
        if (auto* label = title->GetComponent<Text>()) label->text = text;
    if (CarouselPointsRunTime) Show(CarouselPointsRunTime->Find("Dot" + suffix), true);
}

// Call it after the pages are filled. With 3 pages, slots 4 to 10 are hidden; with 0, every slot
// is. The current page and the resting place are left as they are.
void SwipePager::FinishPages(int pages) {
    PlaceDots(pages);
    intRuntimeCarusel = totalPages = pages;
    for (int k = pages + 1; k <= kPageSlots; ++k) {
        Show(_IMGDESC[k - 1], false);
        Show(_Dot[k - 1], false);
    }
    startReady = true;
}

void SwipePager::PlaceDots(int pages) {
    // A single page has nothing to choose between, so its dot is hidden.
    if (pages == 1) {
        Show(_Dot[0], false);
        return;
    }
    if (pages < 2 || pages > 8) return;
    const std::vector<float>& xs = DotTable()[pages];
    for (int k = 0; k < pages; ++k)
        if (_Dot[k]) _Dot[k]->rt.anchoredPosition = {xs[k], kDotY};
}

void SwipePager::OnDrag(PointerEventData& data) {
    // The resting place keeps its x; its height follows PosRef, which scrolls with the list.
    panelLocation = {panelLocation.x, RestingHeight(), Position().z};
    // Measured from the resting place and the press point, not from the last event, so repeated
    // events do not add up: pressed at 800 and now at 600, the strip stands 200 left of its rest.
    MoveTo({panelLocation.x - (data.pressPosition.x - data.position.x), panelLocation.y, panelLocation.z});
    Dragged();
}

void SwipePager::OnEndDrag(PointerEventData& data) {
    const float width = float(scene().screen().width);
    // Filled in before anything changes, because Released is to see _tomiddle and panelLocation as
    // they were before the turn.
    Release release{(data.pressPosition.x - data.position.x) / width, Turn::Back, _tomiddle, panelLocation};
    // On a screen 1000 wide, a drag of 150 gives 0.15, below the default 0.2, and the strip glides
    // back with page and resting place untouched.
    if (std::fabs(release.share) < percentThreshold) {
        StartTask(SmoothMove(Position(), panelLocation, easing));
        Released(release);
        return;
    }
    // Stays so when neither branch below applies, as on a drag to the left on the last page; x is
    // then unchanged and the strip returns to the same page.
    release.turn = Turn::Stay;
    float x = panelLocation.x;
    const int old = currentPage;
    // Steps back mirror the steps forward, so x does not drift. With width 1000 and page 1 resting
    // at 500, page 2 rests at 500 - 590 = -90 and page 3 at -90 - 729.19 = -819.19; turning back
    // adds 729.19, then 590, and ends at 500 again.
    if (release.share > 0 && currentPage < totalPages) {
        release.turn = Turn::Next;
        currentPage += 1;
        x -= width * (_tomiddle ? kPageMove : kFirstPageMove);
        _tomiddle = true;
    } else if (release.share < 0 && currentPage > 1) {
        release.turn = Turn::Previous;
        currentPage -= 1;
        if (currentPage == 1) {
            x += width * kFirstPageMove;
            _tomiddle = false;
        } else {
            x += width * kPageMove;
            _tomiddle = true;
        }
    }
    if (currentPage != old) {
        SelectDot(currentPage, true);
        SelectDot(old, false);
    }
    const Vec3 target{x, RestingHeight(), 0};
    StartTask(SmoothMove(Position(), target, easing));
    // Set at once, not when the glide ends, so the next drag is measured from the new page even
    // while the strip is still moving.
    panelLocation = target;
    Released(release);
}

Task<> SwipePager::SmoothMove(Vec3 start, Vec3 end, float seconds) {
    float t = 0;
    // The frame that takes t past 1 still runs its move with u clamped to 1, so the strip lands on
    // the end x whatever the frame times were.
    while (t <= 1) {
        t += scene().deltaTime() / seconds;
        const float u = std::clamp(t, 0.0f, 1.0f);
        // Smoothstep: slow at both ends and even in the middle, so u = 0.25 gives 0.15625 and u =
        // 0.5 gives 0.5.
        const float s = 3 * u * u - 2 * u * u * u;
        // The strip glides sideways only: its height is the resting height of the moment, so a
        // list scrolled since the last release (or a reset's resting point at the screen's top)
        // does not lift it out of its place in the list.
        MoveTo({start.x + (end.x - start.x) * s, RestingHeight(), 0});
        co_await NextFrame();
    }
}

void SwipePager::DescribeState(StateWriter& out) const {
    out.Field("panelLocation.x", panelLocation.x);
    out.Field("panelLocation.y", panelLocation.y);
    out.Field("panelLocation.z", panelLocation.z);
    out.Field("percentThreshold", percentThreshold);
    out.Field("easing", easing);
    out.Field("totalPages", totalPages);
    out.Field("currentPage", currentPage);
    out.Field("intRuntimeCarusel", intRuntimeCarusel);
    out.Field("startReady", startReady);
    out.Field("_tomiddle", _tomiddle);
}

} // namespace zeko

#include "screens/home_page_swiper.h"

#include <algorithm>
#include <cmath>

#include "common/confined_path.h"
#include "common/local_files.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/services.h"
#include "screens/picture_loads.h"
#include "engine/state.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

constexpr float kDotY = -10.7f;

// Dot positions by page count (2 to 8 pages); 9 and 10 pages keep the scene's positions.
const std::vector<std::vector<float>>& DotTable() {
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

}  // namespace

Result<void> HomePageSwiper::Bind(Element& root) {
    HomePageHolder = &element();
    Binder b(root);
    CarouselPointsRunTime = b.Element("CarouselPointsRunTime");
    PosRef = b.Element("PosRef");
    for (int n = 1; n <= kPageSlots; ++n) {
        _IMGDESC[n - 1] = b.Element("IMGDESC" + std::to_string(n));
        _Dot[n - 1] = b.Element("Dot" + std::to_string(n));
    }
    return b.Finish("HomePageSwiper");
}

void HomePageSwiper::Start() {
    if (SpriteLibrary* sprites = scene().services().sprites) {
        if (!selectedPageDot) selectedPageDot = sprites->Get("DotActive");
        if (!unselectedPageDot) unselectedPageDot = sprites->Get("DotInactive");
    }
    panelLocation = Position();
    SelectDot(1, true);
}

Vec3 HomePageSwiper::Position() const {
    const Vec2 p = element().position();
    return {p.x, p.y, element().rt.localZ};
}

float HomePageSwiper::RestingHeight() const { return PosRef ? PosRef->position().y : Position().y; }

void HomePageSwiper::MoveTo(Vec3 position) { element().SetPosition({position.x, position.y}); }

void HomePageSwiper::SelectDot(int page, bool selected) {
    if (page < 1 || page > kPageSlots) return;
    if (Image* dot = ImageOf(_Dot[page - 1])) dot->sprite = selected ? selectedPageDot : unselectedPageDot;
}

void HomePageSwiper::Update() {
    if (objPTF && objPTF->ReadyTargets && !startReady) BuildPages();
}

void HomePageSwiper::BuildPages() {
    const PathRecord paths = objPTF->GetPathWork();
    urlsave = paths.urlsave;
    urlsaveAndroid = paths.urlsaveAndroid;
    urlTargetPathRoot = objPTF->GetDownloadFolder() + urlsaveAndroid + "targets/";
    _urlSeparator = "/";
    for (Element* e : _IMGDESC) Show(e, true);
    for (Element* e : _Dot) Show(e, true);
    ContentControlsModal = objPTF->ContentControlAll ? objPTF->ContentControlAll : EmptyStringTable();

    ImageCodec* codec = scene().services().images;
    int n = 1;
    for (const StringRow& record : *ContentControlsModal) {
        if (n > kPageSlots) break;
        if (Field(record, 6) != "TARGET" || Field(record, 3) != "1") continue;
        const std::string& file = Field(record, 2);
        SliderHomePicture = StartImageLoader("file://" + urlTargetPathRoot + file);
        const std::string suffix = std::to_string(n);
        Element* page = HomePageHolder ? HomePageHolder->Find("ImageButtonTopForm" + suffix) : nullptr;
        if (page) {
            std::shared_ptr<const Texture> texture;
            if (CheckRelativePath(file) && FileExists(urlTargetPathRoot + file)) texture = SliderHomePicture->texture(codec);
            float aspect = 1;
            if (Image* image = page->GetComponent<Image>()) {
                if (texture) {
                    image->sprite = SliderHomePicture->MakeSprite({0, 0});
                    if (ObjMW) ObjMW->pictureLoads().Fit(SliderHomePicture);
                }
                else if (ObjMW && ObjMW->imgFavoriteNotExists) image->sprite = ObjMW->imgFavoriteNotExists;
                if (image->sprite && image->sprite->rect.height > 0) aspect = image->sprite->rect.width / image->sprite->rect.height;
            }
            if (auto* fitter = page->GetComponent<AspectRatioFitter>()) fitter->aspectRatio = aspect;
            if (auto* button = page->GetComponent<Button>()) {
                const std::string id = Field(record, 0);
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener([this, id] { CallOnTargetFound(id); });
            }
        }
        if (Element* title = HomePageHolder ? HomePageHolder->Find("TopFormDesc" + suffix) : nullptr)
            if (auto* text = title->GetComponent<Text>()) text->text = Field(record, 7);
        if (CarouselPointsRunTime) Show(CarouselPointsRunTime->Find("Dot" + suffix), true);
        ++n;
    }
    const int pages = n - 1;
    PlaceDots(pages);
    intRuntimeCarusel = totalPages = pages;
    for (int k = n; k <= kPageSlots; ++k) {
        Show(_IMGDESC[k - 1], false);
        Show(_Dot[k - 1], false);
    }
    startReady = true;
}

void HomePageSwiper::PlaceDots(int pages) {
    if (pages == 1) {
        Show(_Dot[0], false);
        return;
    }
    if (pages < 2 || pages > 8) return;
    const std::vector<float>& xs = DotTable()[pages];
    for (int k = 0; k < pages; ++k)
        if (_Dot[k]) _Dot[k]->rt.anchoredPosition = {xs[k], kDotY};
}

void HomePageSwiper::OnDrag(PointerEventData& data) {
    MoveTo({panelLocation.x - (data.pressPosition.x - data.position.x), RestingHeight(), Position().z});
}

void HomePageSwiper::OnEndDrag(PointerEventData& data) {
    const float width = float(scene().screen().width);
    const float p = (data.pressPosition.x - data.position.x) / width;
    if (std::fabs(p) < percentThreshold) {
        StartTask(SmoothMove(Position(), panelLocation, easing));
    } else {
        float x = panelLocation.x;
        const float height = RestingHeight();
        if (p > 0 && currentPage < totalPages) {
            const int old = currentPage;
            currentPage += 1;
            x -= width * (_tomiddle ? kPageMove : kFirstPageMove);
            _tomiddle = true;
            SelectDot(currentPage, true);
            SelectDot(old, false);
        } else if (p < 0 && currentPage > 1) {
            const int old = currentPage;
            currentPage -= 1;
            if (currentPage == 1) {
                x += width * kFirstPageMove;
                _tomiddle = false;
            } else {
                x += width * kPageMove;
                _tomiddle = true;
            }
            SelectDot(currentPage, true);
            SelectDot(old, false);
        }
        const Vec3 target{x, height, 0};
        StartTask(SmoothMove(Position(), target, easing));
        panelLocation = target;
    }
    Log("percentage is now: " + std::to_string(p));
}

Task<> HomePageSwiper::SmoothMove(Vec3 start, Vec3 end, float seconds) {
    float t = 0;
    while (t <= 1) {
        t += scene().deltaTime() / seconds;
        const float u = std::clamp(t, 0.0f, 1.0f);
        const float s = 3 * u * u - 2 * u * u * u;
        // The pager glides sideways only: its height is the resting height of the moment, so a
        // home panel scrolled since the last release (or a reset's resting point at the screen's
        // top) does not lift it out of its place in the list.
        MoveTo({start.x + (end.x - start.x) * s, RestingHeight(), 0});
        co_await NextFrame();
    }
}

void HomePageSwiper::CallOnTargetFound(const std::string& id) {
    if (ObjMW) ObjMW->CallOnTargetHomePagerPlayFavorit(id);
}

void HomePageSwiper::ResetPages() {
    for (int k = 0; k < kPageSlots; ++k) {
        Show(_IMGDESC[k], false);
        SelectDot(k + 1, false);
    }
    SelectDot(1, true);
    totalPages = 1;
    currentPage = 1;
    _tomiddle = false;
}

void HomePageSwiper::DescribeState(StateWriter& out) const {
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

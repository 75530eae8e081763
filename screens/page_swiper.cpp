/*
 * Fills up to six news pages from the synchronised content table and moves the whole strip
 * sideways with the pointer. Bind finds the buttons, Start records the resting position, and
 * Update waits for the targets to be ready before it builds the pages once. Dragging shifts the
 * strip relative to panelLocation without changing it; releasing either returns there or moves
 * panelLocation by a fixed step. That field is the shared anchor of all movement.
 */
#include "screens/page_swiper.h"

#include <cmath>

#include "common/confined_path.h"
#include "common/local_files.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/state.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

Result<void> PageSwiper::Bind() {
    TopNewsPageHolder = &element();
    Binder b(element());
    for (int n = 1; n <= kPages; ++n) _TopNewsButton[n - 1] = b.Element("TopNewsButton" + std::to_string(n));
    return b.Finish("PageSwiper");
}

void PageSwiper::Start() { panelLocation = Position(); }

Vec3 PageSwiper::Position() const {
    const Vec2 p = element().position();
    return {p.x, p.y, element().rt.localZ};
}

// Only x and y are written; the z that Position reads is carried along in panelLocation but never
// applied.
void PageSwiper::JumpTo(Vec3 position) { element().SetPosition({position.x, position.y}); }

// startReady is set at the end of BuildPages, so the pages are built a single time and later table
// changes do not show.
void PageSwiper::Update() {
    if (objPTF && objPTF->ReadyTargets && !startReady) BuildPages();
}

void PageSwiper::BuildPages() {
    const PathRecord paths = objPTF->GetPathWork();
    urlsave = paths.urlsave;
    urlsaveAndroid = paths.urlsaveAndroid;
    urlTargetPathRoot = objPTF->GetDownloadFolder() + urlsaveAndroid + "targets/";
    _urlSeparator = "/";
    for (Element* button : _TopNewsButton) Show(button, true);
    ContentControlsModal = objPTF->ContentControlAll ? objPTF->ContentControlAll : EmptyStringTable();
    ImageCodec* codec = scene().services().images;
    int n = 1;
    for (const StringRow& record : *ContentControlsModal) {
        // n counts filled pages, not rows. If only the second and fifth rows qualify, they become
        // pages 1 and 2.
        if (n > kPages) break;
        if (Field(record, 6) != "TARGET" || Field(record, 3) != "1") continue;
        const std::string suffix = std::to_string(n);
        const std::string& file = Field(record, 2);
        SliderHomePicture = StartImageLoader("file://" + urlTargetPathRoot + file);
        if (Element* picture = element().Find("TopNewsImage" + suffix)) {
            std::shared_ptr<const Texture> texture;
            // The texture is read only if the relative path passes the check and the file exists;
            // otherwise the placeholder branch below applies.
            if (CheckRelativePath(file) && FileExists(urlTargetPathRoot + file)) texture = SliderHomePicture->texture(codec);
            if (Image* image = picture->GetComponent<Image>()) {
                if (texture) image->sprite = Sprite::FromTexture(texture, SliderHomePicture->address(), {0, 0});
                else if (ObjMW && ObjMW->imgFavoriteNotExists) image->sprite = ObjMW->imgFavoriteNotExists;
                // The ratio comes from the sprite just assigned, so it fits the placeholder too.
                // The height test prevents a division by zero.
                if (auto* fitter = picture->GetComponent<AspectRatioFitter>(); fitter && image->sprite && image->sprite->rect.height > 0)
                    fitter->aspectRatio = image->sprite->rect.width / image->sprite->rect.height;
            }
        }
        if (Element* title = element().Find("TopNewsTitleDesc" + suffix))
            if (auto* text = title->GetComponent<Text>()) text->text = Field(record, 7);
        ++n;
    }
    startReady = true;
}

void PageSwiper::OnDrag(PointerEventData& data) {
    Log("data.pressPosition: " + std::to_string(data.pressPosition.x));
    Log("data.position: " + std::to_string(data.position.x));
    // The offset is measured from the press point, so repeated events do not add up: pressed at
    // 800 and now at 650, the strip sits 150 left of panelLocation.
    JumpTo({panelLocation.x - (data.pressPosition.x - data.position.x), panelLocation.y, panelLocation.z});
    Log("panelLocation: " + std::to_string(panelLocation.x) + ", " + std::to_string(panelLocation.y) + ", " +
        std::to_string(panelLocation.z));
}

void PageSwiper::OnEndDrag(PointerEventData& data) {
    // Positive means a drag to the left. On a 1000 pixel wide screen, 800 to 500 gives 0.3 and
    // turns the page at the default threshold of 0.2, while 800 to 650 gives 0.15 and springs
    // back.
    const float p = (data.pressPosition.x - data.position.x) / float(scene().screen().width);
    if (std::fabs(p) < percentThreshold) {
        JumpTo(panelLocation);
        return;
    }
    // The offsets are layout units; the pager moves in screen pixels.
    const float unit = scene().ScaleFactor();
    float x = panelLocation.x;
    if (p > 0) {
        if (!firstTime) {
            x -= kFirstMove * unit;
            firstTime = true;
        } else {
            x -= kMove * unit;
        }
    } else {
        // Read while the strip is still where the drag left it. With a start at 0, dragging back
        // 250 units from -850 gives -600, so the short step leads to the start; from -1900 it
        // gives -1650, and the long step leads to -850.
        const float anchoredX = TopNewsPageHolder ? TopNewsPageHolder->rt.anchoredPosition.x : 0;
        if (anchoredX <= -kFirstMove) {
            Log("TopNewsPageHolder: " + std::to_string(anchoredX));
            x += kMove * unit;
        } else {
            Log("hellobegin");
            firstTime = false;
            x += kFirstMove * unit;
        }
    }
    panelLocation = {x, panelLocation.y, panelLocation.z};
    JumpTo(panelLocation);
}

void PageSwiper::DescribeState(StateWriter& out) const {
    out.Field("panelLocation.x", panelLocation.x);
    out.Field("panelLocation.y", panelLocation.y);
    out.Field("percentThreshold", percentThreshold);
    out.Field("firstTime", firstTime);
    out.Field("startReady", startReady);
}

} // namespace zeko

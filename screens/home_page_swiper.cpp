/*
 * Fills the home pager from the content control table once the target data is ready. Update waits
 * for that moment, BuildPages turns the matching records into pages with a picture, a title and a
 * click handler, and a click passes the record's id on to ObjMW. ResetPages puts the pager back to
 * a single page.
 */
#include "screens/home_page_swiper.h"

#include "common/confined_path.h"
#include "common/local_files.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/services.h"
#include "engine/texture.h"
#include "screens/modal_window.h"
#include "screens/picture_loads.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

Result<void> HomePageSwiper::Bind(Element& root) {
    Binder b(root);
    BindSlots(b, "CarouselPointsRunTime", "PosRef");
    return b.Finish("HomePageSwiper");
}

// Polled each frame: objPTF may be unset or its tables not ready yet, and startReady stops a
// second build.
void HomePageSwiper::Update() {
    if (objPTF && objPTF->ReadyTargets && !startReady) BuildPages();
}

void HomePageSwiper::BuildPages() {
    const PathRecord paths = objPTF->GetPathWork();
    urlsave = paths.urlsave;
    urlsaveAndroid = paths.urlsaveAndroid;
    urlTargetPathRoot = objPTF->GetDownloadFolder() + urlsaveAndroid + "targets/";
    _urlSeparator = "/";
    ShowAllSlots();
    ContentControlsModal = objPTF->ContentControlAll ? objPTF->ContentControlAll : EmptyStringTable();

    ImageCodec* codec = scene().services().images;
    // The next page to fill, counted from 1. It advances only for accepted records, so skipped
    // ones leave no gaps and n - 1 is the page count at the end.
    int n = 1;
    for (const StringRow& record : *ContentControlsModal) {
        if (n > kPageSlots) break;
        if (Field(record, 6) != "TARGET" || Field(record, 3) != "1") continue;
        const std::string& file = Field(record, 2);
        SliderHomePicture = StartImageLoader("file://" + urlTargetPathRoot + file);
        std::shared_ptr<Sprite> picture;
        // The path check comes before any disk access, and the decode must succeed before
        // MakeSprite. When one of them fails, picture stays null and the page is still filled with
        // its title.
        if (CheckRelativePath(file) && FileExists(urlTargetPathRoot + file) && SliderHomePicture->texture(codec)) {
            // Kept at the size it is drawn at once the layout has settled.
            picture = SliderHomePicture->MakeSprite({0, 0});
            if (ObjMW) ObjMW->pictureLoads().Fit(SliderHomePicture);
        }
        // Copied so the click handler owns its id after the loop has moved on.
        const std::string id = Field(record, 0);
        FillPage(n, std::move(picture), ObjMW ? ObjMW->imgFavoriteNotExists : nullptr, Field(record, 7),
                 [this, id] { CallOnTargetFound(id); });
        ++n;
    }
    FinishPages(n - 1);
}

void HomePageSwiper::Released(const Release& release) { Log("percentage is now: " + std::to_string(release.share)); }

void HomePageSwiper::CallOnTargetFound(const std::string& id) {
    if (ObjMW) ObjMW->CallOnTargetHomePagerPlayFavorit(id);
}

void HomePageSwiper::ResetPages() {
    // _IMGDESC counts from 0 but the dots count from 1, hence k + 1.
    for (int k = 0; k < kPageSlots; ++k) {
        Show(_IMGDESC[k], false);
        SelectDot(k + 1, false);
    }
    SelectDot(1, true);
    totalPages = 1;
    currentPage = 1;
    _tomiddle = false;
}

} // namespace zeko

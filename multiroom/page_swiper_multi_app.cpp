#include "multiroom/page_swiper_multi_app.h"

#include "common/confined_path.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/services.h"
#include "engine/texture.h"
#include "multiroom/panel_multi_app.h"
#include "screens/modal_window.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// Pages rest 1050 units apart, the first 60 units from the left edge like the titles: the moves
// of 0.59 and 0.72919 screen widths.
constexpr float kFirstPageX = -200.4f;
constexpr float kPagePitch = 1050;

std::string Describe(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Why a "TOPNEWS" row cannot become a page, or empty: a page needs its target, room and account.
std::string Unusable(const StringRow& row) {
    using P = PageSwiperMultiApp;
    if (row.size() <= std::size_t(P::kUser)) return "it has " + std::to_string(row.size()) + " fields, not " + std::to_string(P::kUser + 1);
    if (IsBlank(row[P::kTarget])) return "it names no target";
    if (IsBlank(row[P::kRoom])) return "it names no room";
    if (IsBlank(row[P::kUser])) return "it names no account";
    return {};
}

void AppendToNames(Element& e, const std::string& suffix) {
    e.SetName(e.name() + suffix);
    for (int i = 0; i < e.ChildCount(); ++i) AppendToNames(*e.GetChild(i), suffix);
}

} // namespace

Result<void> PageSwiperMultiApp::Bind(Element& root) {
    Binder top(root);
    Element* area = top.Element("TopNewsMultiApp");
    if (auto r = top.Finish("PageSwiperMultiApp"); !r) return r;
    const Element* page = scene().Template("TopNewsPageMultiApp");
    if (!page) return Error{"PageSwiperMultiApp: the scene has no template TopNewsPageMultiApp"};
    // The pages are copies of one template, each named by its place, so that page 3's picture is
    // "ImageButtonTopForm3" as the numbered series has it.
    const bool made = element().Find("IMGDESC1") != nullptr;
    for (int n = 1; n <= kPageSlots && !made; ++n) {
        Element* copy = scene().Instantiate(*page, &element());
        const std::string suffix = std::to_string(n);
        AppendToNames(*copy, suffix);
        copy->SetName("IMGDESC" + suffix);
        copy->rt.anchoredPosition.x = kFirstPageX + kPagePitch * float(n - 1);
    }
    Binder b(*area);
    BindSlots(b, "CarouselPointsRunTimeMultiApp", "PosRefMultiApp");
    return b.Finish("PageSwiperMultiApp");
}

void PageSwiperMultiApp::Update() {
    if (objPTF && objPTF->ReadyTargetsMultiApp && !startReady) BuildPages();
}

void PageSwiperMultiApp::BuildPages() {
    const PathRecord paths = objPTF->GetPathWork();
    urlsave = paths.urlsaveMultiRooms;
    urlsaveAndroid = paths.urlsaveAndroidMultiRooms;
    urlTargetPathRoot = objPTF->GetDownloadFolder() + urlsaveAndroid;
    _urlSeparator = "/";
    ShowAllSlots();
    ContentControlsModal = objPTF->ContentControlMultiAll ? objPTF->ContentControlMultiAll : EmptyStringTable();

    const StringTable& table = *ContentControlsModal;
    std::shared_ptr<Sprite> placeholder = ObjMW ? ObjMW->imgFavoriteNotExists : nullptr;
    if (!placeholder && scene().services().sprites) placeholder = scene().services().sprites->Get("imgFavoriteNotExists");
    int n = 1;
    int beyond = 0;
    // The last slot is the empty piece after the final '}'.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const StringRow& row = table[i];
        if (Field(row, kKind) != "TOPNEWS") continue;
        if (const std::string why = Unusable(row); !why.empty()) {
            LogError("PageSwiperMultiApp: top news in row " + std::to_string(i) + " shows no page: " + why);
            continue;
        }
        if (n > kPageSlots) {
            ++beyond;
            continue;
        }
        FillPage(n, NewsPicture(row[kPicture]), placeholder, row[kText],
                 [this, id = row[kTarget], user = row[kUser], room = row[kRoom]] { CallOnTargetFound(id, user, room); });
        ++n;
    }
    if (beyond > 0)
        LogError("PageSwiperMultiApp: " + std::to_string(beyond) + " top news after the tenth show no page: the pager has " +
                 std::to_string(kPageSlots) + " pages");
    FinishPages(n - 1);
}

std::shared_ptr<Sprite> PageSwiperMultiApp::NewsPicture(const std::string& relativePath) {
    // A news without a picture shows the placeholder.
    if (IsBlank(relativePath)) return nullptr;
    auto path = JoinConfined(urlTargetPathRoot, relativePath);
    if (!path) {
        LogError("PageSwiperMultiApp: top-news picture refused: " + path.error());
        return nullptr;
    }
    SliderHomePicture = "file://" + *path;
    if (!FileExists(*path)) {
        // The local read's "404 Not Found": the page stays usable with the placeholder.
        Log("PageSwiperMultiApp: top-news picture missing: " + *path);
        return nullptr;
    }
    ImageCodec* codec = scene().services().images;
    if (!codec) return nullptr;
    auto texture = codec->DecodeFile(*path);
    if (!texture) {
        LogError("PageSwiperMultiApp: top-news picture " + *path + ": " + texture.error());
        return nullptr;
    }
    return Sprite::FromTexture(*texture, SliderHomePicture);
}

void PageSwiperMultiApp::CallOnTargetFound(std::string _IDTarget, std::string _ARUserID, std::string _ARroomID) {
    // Entering a room at a target is the group screen's one operation for it, shared with the
    // search and notification hits.
    if (ObjPMA) ObjPMA->PMAcallOnTargetFound(std::move(_IDTarget), std::move(_ARUserID), std::move(_ARroomID));
}

void PageSwiperMultiApp::Dragged() { Log("panelLocation.x: " + std::to_string(panelLocation.x)); }

void PageSwiperMultiApp::Released(const Release& release) {
    Log("OnEndDrag panelLocationxxxxxxxxxxxxxxxxxxxxxxxxxxx: " + Describe(release.from) + "--" +
        std::to_string(scene().screen().width / 2));
    switch (release.turn) {
        case Turn::Next:
            Log(std::string(release.wasToMiddle ? "4: " : "1: ") + (release.wasToMiddle ? "true" : "false"));
            break;
        case Turn::Previous:
            Log(currentPage == 1 ? "2: " : "3: ");
            break;
        case Turn::Back:
        case Turn::Stay:
            break;
    }
}

} // namespace zeko

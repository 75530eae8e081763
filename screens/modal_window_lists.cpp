// The home lists (category and route tiles, their tabs) and the route panel, as far as the rebuild
// and the navigation use them. The favourites and the person list have files of their own.
#include <cmath>

#include "common/local_files.h"
#include "common/confined_path.h"
#include "common/text_records.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "engine/services.h"
#include "engine/ui_controls.h"
#include "engine/ui_layout.h"
#include "engine/ui_scroll.h"
#include "screens/list_tiles.h"
#include "screens/modal_window.h"
#include "screens/picture_loads.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

constexpr float kHeaderAllowance = 163.1f;
constexpr float kFirstTileRow = -34.5f;
constexpr float kTileRowPitch = 873;
constexpr float kTileColumnGap = 60;
constexpr float kListHeightPerRow = 950;

// The position of tile n: the first column keeps the template's x, the second sits at the tile's
// width + 60; a new row of two starts 873 lower.
void PlaceTile(Element& tile, int n, float templateX) {
    const float x = n % 2 == 0 ? templateX : tile.rect().width + kTileColumnGap;
    tile.rt.anchoredPosition = {x, kFirstTileRow - kTileRowPitch * float(n / 2)};
}

float AspectOf(const Sprite* sprite) {
    if (!sprite || sprite->rect.height <= 0) return 1;
    return sprite->rect.width / sprite->rect.height;
}

}  // namespace

ImageCodec* ModalWindow::Codec() const {
    return element().scene() ? element().scene()->services().images : nullptr;
}

WindowedListShape ModalWindow::ListShape() const {
    return {FrameDimensionNum, ConstYCategorysPosition, 23};
}

float ModalWindow::ShowPicture(Image* image, const ImageLoaderPtr& loader, PictureSize size) {
    std::shared_ptr<const Texture> texture = loader ? loader->texture(Codec()) : nullptr;
    if (texture) {
        if (image) {
            image->sprite = loader->MakeSprite(Vec2{0, 0});
            if (size == PictureSize::Drawn) pictureLoads().Fit(loader);
        }
        // The picture's own proportions: the copy held may be one decoded at its drawn size.
        return loader->naturalHeight() > 0 ? float(loader->naturalWidth()) / float(loader->naturalHeight()) : 1;
    }
    if (loader && loader->error() != ImageLoader::kNotFound) LogError("picture " + loader->address() + ": " + loader->error());
    if (image) image->sprite = imgFavoriteNotExists;
    return AspectOf(imgFavoriteNotExists.get());
}

void ModalWindow::DestroyChildren(Element* container) { DestroyChildrenOf(container); }

void ModalWindow::SetListHeightFromTiles(Element* list) {
    if (!list) return;
    const int c = list->ChildCount();
    SetHeight(list, kListHeightPerRow * std::ceil(float(c) / 2));
}

void ModalWindow::HomeLayoutStep(Element* list) {
    if (!list) return;
    list->rt.anchoredPosition = {0, -0.5f * Height(list) - kHeaderAllowance};
    SetHeight(CategoriesPanel, Height(list) + kHeaderAllowance);
    if (!HomePanelContent) return;
    float h = Height(HomePanelContent->parent()) - Height(CategoriesPanel);
    if (Shown(ScrollSnapHomeListHolder)) h -= Height(ScrollSnapHomeListHolder);
    HomePanelContent->rt.SetOffsetMin({0, h});
    HomePanelContent->rt.SetOffsetMax({0, 0});
}

void ModalWindow::CreateCategoryTargetList() {
    const std::string folder = GetDownloadFolder() + urlsaveAndroid + "category/";
    const Element* tmpl = scene().Template("CategoryTargetThumbnail");
    if (ContentControlsModal && CategoryListContent && tmpl) {
        int n = 0;
        for (const StringRow* categoryRecord : m_recordIndex.Categories()) {
            const StringRow& record = *categoryRecord;
            const std::string& id = Field(record, 0);
            const bool confined = bool(CheckRelativePath(Field(record, 2)));
            ImageLoaderPtr loader = StartImageLoader("file://" + folder + Field(record, 2));
            const std::string descriptionPath = folder + id + ".dat";
            Element* tile = scene().Instantiate(*tmpl, CategoryListContent);
            PlaceTile(*tile, n, tmpl->rt.anchoredPosition.x);
            auto* thumbnail = tile->AddComponent<CategoryTargetThumbnail>();
            if (auto bound = thumbnail->Bind(); !bound) LogError(bound.error());
            if (thumbnail->CategoryTargetThumbnailTitle) thumbnail->CategoryTargetThumbnailTitle->text = Field(record, 7);
            thumbnail->strCategoryID = id;
            Log("do we have strCategoryIDTextObj: " + id);
            const bool exists = confined && FileExists(folder + Field(record, 2));
            const float aspect = ShowPicture(thumbnail->CategoryImage, exists ? loader : nullptr, PictureSize::Drawn);
            if (thumbnail->ARFCategoryTargetThumbnail) thumbnail->ARFCategoryTargetThumbnail->aspectRatio = aspect;
            strCategoryIDTextObjBackButton = id;
            strPathDATBackButton = descriptionPath;
            CategoryTargetThumbnailTextObjBackButton = thumbnail->CategoryTargetThumbnailTitle;
            CategoryImageObjBackButton = thumbnail->CategoryImage;
            if (thumbnail->CategoryTargetThumbnailButton)
                thumbnail->CategoryTargetThumbnailButton->onClick.AddListener([this, id] { OpenFirstPost(id); });
            ++n;
        }
    } else if (!tmpl) {
        LogError("CreateCategoryTargetList: the scene has no template CategoryTargetThumbnail");
    }
    SetListHeightFromTiles(CategoryListContent);
    HomeLayoutStep(CategoryListContent);
}

void ModalWindow::BuildRouteTiles(bool rememberRouteId) {
    const std::string folder = GetDownloadFolder() + urlsaveAndroid + "route/";
    const Element* tmpl = scene().Template("RouteTargetThumbnail");
    if (!tmpl) {
        LogError("CreateRouteTargetList: the scene has no template RouteTargetThumbnail");
        return;
    }
    if (!ContentControlsModal || !RouteListContent) return;
    int n = 0;
    for (const StringRow* routeRecord : m_recordIndex.Routes()) {
        const StringRow& record = *routeRecord;
        const std::string& id = Field(record, 0);
        const bool confined = bool(CheckRelativePath(Field(record, 2)));
        ImageLoaderPtr loader = StartImageLoader("file://" + folder + Field(record, 2));
        const std::string descriptionPath = folder + id + ".dat";
        Element* tile = scene().Instantiate(*tmpl, RouteListContent);
        PlaceTile(*tile, n, tmpl->rt.anchoredPosition.x);
        auto* thumbnail = tile->AddComponent<RouteTargetThumbnail>();
        if (auto bound = thumbnail->Bind(); !bound) LogError(bound.error());
        if (thumbnail->RouteTargetThumbnailTitle) thumbnail->RouteTargetThumbnailTitle->text = Field(record, 7);
        thumbnail->strRouteID = id;
        const bool exists = confined && FileExists(folder + Field(record, 2));
        const float aspect = ShowPicture(thumbnail->RouteImage, exists ? loader : nullptr, PictureSize::Drawn);
        if (thumbnail->ARFRouteTargetThumbnail) thumbnail->ARFRouteTargetThumbnail->aspectRatio = aspect;
        strPathDATBackButton = descriptionPath;
        RouteTargetThumbnailTextObjBackButton = thumbnail->RouteTargetThumbnailTitle;
        RouteImageObjBackButton = thumbnail->RouteImage;
        if (rememberRouteId) strRouteIDTextObjBackButton = id;
        if (thumbnail->RouteTargetThumbnailButton) {
            Image* picture = thumbnail->RouteImage;
            Text* title = thumbnail->RouteTargetThumbnailTitle;
            thumbnail->RouteTargetThumbnailButton->onClick.AddListener(
                [this, picture, title, id, descriptionPath] { OpenRoutePanel(picture, title, id, descriptionPath); });
        }
        ++n;
    }
}

void ModalWindow::CreateRouteTargetList() {
    Log("CreateRouteTargetList");
    BuildRouteTiles(false);
    SetListHeightFromTiles(RouteListContent);
    Log((Shown(ScrollSnapHomeListHolder) ? "first RoutelistContent : " : "RoutelistContent first: ") +
        std::to_string(Height(RouteListContent)));
    HomeLayoutStep(RouteListContent);
}

void ModalWindow::ShowCategoryTargetList() {
    SetListHeightFromTiles(CategoryListContent);
    HomeLayoutStep(CategoryListContent);
    if (Shown(ScrollSnapHomeListHolder) && HomePanelContent)
        Log("HomePanelContent height 02: " + std::to_string(HomePanelContent->rt.offsetMin().y));
    const DesignApp* design = objPTF ? &objPTF->ControlDesignApp : nullptr;
    if (design) {
        ColourIfSet(ShowThemesButtonTextActive, design->ThemenTitleColor);
        TintIfSet(ImageOf(ShowThemesButton), design->ThemenTitleBCKColorActiv);
        ColourIfSet(ShowRoutesButtonTextInactive, design->ThemenTitleColorNoActiv);
        TintIfSet(ImageOf(ShowRoutesButton), design->ThemenTitleBCKColorNoActiv);
    }
    Show(ShowThemesButtonTextActive, true);
    Show(ShowThemesButtonTextInactive, false);
    Show(ShowRoutesButtonTextInactive, true);
    Show(ShowRoutesButtonTextActive, false);
    Show(CategoryListContent, true);
    Show(RouteListContent, false);
}

void ModalWindow::ShowRouteTargetList() {
    SetListHeightFromTiles(RouteListContent);
    if (Shown(ScrollSnapHomeListHolder)) Log("second RouteListContent: " + std::to_string(Height(CategoriesPanel)));
    HomeLayoutStep(RouteListContent);
    const DesignApp* design = objPTF ? &objPTF->ControlDesignApp : nullptr;
    if (design) {
        ColourIfSet(ShowRoutesButtonTextActive, design->ThemenTitleColor);
        TintIfSet(ImageOf(ShowRoutesButton), design->ThemenTitleBCKColorActiv);
        ColourIfSet(ShowThemesButtonTextInactive, design->ThemenTitleColorNoActiv);
        TintIfSet(ImageOf(ShowThemesButton), design->ThemenTitleBCKColorNoActiv);
    }
    Show(ShowRoutesButtonTextActive, true);
    Show(ShowRoutesButtonTextInactive, false);
    Show(ShowThemesButtonTextInactive, true);
    Show(ShowThemesButtonTextActive, false);
    Show(RouteListContent, true);
    Show(CategoryListContent, false);
}

void ModalWindow::OpenFirstPost(const std::string& categoryId) {
    firstPostVideo = true;
    strFlagBackButton = "SliderHome";
    Show(BackButton, false);
    ReadyForOpening();
    for (const StringRow& record : *ContentControlsModal) {
        if (Field(record, 6) == "TARGETSCATEGORYLIST" && Field(record, 3) == categoryId) {
            PlayCategoryTarget(Field(record, 0));
            return;
        }
    }
}

void ModalWindow::PlayCategoryTarget(const std::string& targetId) {
    CloseContentNoActivCamera();
    Show(CategoryTargetPanel, false);
    OnTargetFoundModalWindow(targetId);
    Search_Target = false;
}

void ModalWindow::OpenRoutePanel(Image* picture, Text* title, const std::string& routeId, const std::string& descriptionPath) {
    strFlagBackButton = "RouteList";
    ResetWindowedSlot(slots[intOrtsList]);
    Show(BackButton, false);
    ReadyForOpening();
    ShowPair(HomeButtonImageActive, HomeButtonImageInactive, true);
    ShowPair(ScanButtonImageActive, ScanButtonImageInactive, false);
    ShowPair(MapButtonImageActive, MapButtonImageInactive, false);
    Show(CategoryShortDescription, true);
    if (PanelCategoryTargetScroll) PanelCategoryTargetScroll->rt.SetOffsetMax({0, -310});
    if (CategoryTargetScrollbar) CategoryTargetScrollbar->rt.SetOffsetMax({-10, -310});
    Show(Blur, true);
    strRouteIDTextObjBackButton = routeId;
    strPathDATBackButton = descriptionPath;
    RouteTargetThumbnailTextObjBackButton = title;
    RouteImageObjBackButton = picture;
    if (CategoryTargetTitle && objPTF) CategoryTargetTitle->text = objPTF->ControlDesignApp.RoutheTitle;
    DestroyChildren(CategoryTargetContent);
    if (CategoryTopImagePanel && picture) CategoryTopImagePanel->sprite = picture->sprite;
    if (ARFCategoryTopImagePanel && picture) ARFCategoryTopImagePanel->aspectRatio = AspectOf(picture->sprite.get());
    if (CategoryTopTitlePanel && title) CategoryTopTitlePanel->text = title->text;

    std::string description;
    if (FileExists(descriptionPath)) {
        if (auto text = ReadText(descriptionPath)) description = std::string(Trim(*text));
        else LogError(text.error());
    }
    Show(ImgCategoryDscPanel, !description.empty());
    if (CategoryTextDescription) CategoryTextDescription->text = description;

    RowList& rows = ArrContentList[intOrtsList];
    rows.clear();
    for (std::size_t k = 0; k < ContentControlsModal->size(); ++k) {
        const StringRow& record = (*ContentControlsModal)[k];
        if (Field(record, 6) == "TARGETSROUTELIST" && Field(record, 3) == routeId)
            rows.push_back(SharedRow(ContentControlsModal, &record));
    }
    OpenWindow(slots[intOrtsList], ListShape(), int(rows.size()), nullptr);

    if (description.empty()) {
        Show(CategoryShortDescription, false);
        if (PanelCategoryTargetScroll) PanelCategoryTargetScroll->rt.SetOffsetMax({0, -215});
        if (CategoryTargetScrollbar) CategoryTargetScrollbar->rt.SetOffsetMax({-10, -215});
    }
    Show(CategoryTargetPanel, true);
    Show(HomePanel, true);
}

void ModalWindow::CloseCategoryTargetPanel() {
    Show(CategoryTargetPanel, false);
    Show(Blur, false);
}

} // namespace zeko

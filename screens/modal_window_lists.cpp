// The home lists (category and route tiles, their tabs), opening a category, and the route panel
// with its targets as a windowed list. The favourites and the person list have files of their own.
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
#include "screens/description_text.h"
#include "screens/list_tiles.h"
#include "screens/modal_window.h"
#include "screens/picture_loads.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

namespace {

constexpr float kHeaderAllowance = 163.1f;
constexpr float kFirstTileRow = -34.5f;
constexpr float kTileRowPitch = 873;
constexpr float kTileColumnGap = 60;
// Larger than the 873 pitch between rows, so the height set for a list reaches past the start of
// its last row by more than one pitch.
constexpr float kListHeightPerRow = 950;

// Tile n is named by its place, so that a driver script can reach each tile. The first column
// keeps the template's x, the second sits at the tile's width + 60; a new row of two starts 873 lower.
void PlaceTile(Element& tile, int n, float templateX) {
    tile.SetName(std::to_string(n));
    const float x = n % 2 == 0 ? templateX : tile.rect().width + kTileColumnGap;
    // n / 2 is an integer division, so both tiles of a pair get the same row. Tile 3 has row 1 and
    // lands at y = -34.5 - 873 = -907.5, in the second column.
    tile.rt.anchoredPosition = {x, kFirstTileRow - kTileRowPitch * float(n / 2)};
}

// A list's description file, id + ".dat" in its folder; "" (no description) for an id that would
// leave the folder.
std::string DescriptionPath(const std::string& folder, const std::string& id) {
    // A refused id costs the tile only its description: the empty path travels with the tile, and
    // ReadRouteDescription turns it into empty text.
    if (auto named = CheckNameSegment(id); !named) {
        LogError(named.error());
        return {};
    }
    return folder + id + ".dat";
}

// The "TARGET" record of a target id, or null when the table has none.
const StringRow* TargetRecordOf(ContentRecordIndex::Records targets, const std::string& id) {
    // A linear scan in which the first match wins. The result points at the indexed record itself,
    // so it must not be kept beyond the life of that record.
    for (const StringRow* record : targets)
        if (Field(*record, 0) == id) return record;
    return nullptr;
}

float AspectOf(const Sprite* sprite) {
    // A missing sprite or one without height counts as square, which also keeps the division below
    // from dividing by zero.
    if (!sprite || sprite->rect.height <= 0) return 1;
    return sprite->rect.width / sprite->rect.height;
}

}  // namespace

// Null while the element belongs to no scene; ShowPicture hands the result on to the loader as it
// is.
ImageCodec* ModalWindow::Codec() const {
    return element().scene() ? element().scene()->services().images : nullptr;
}

WindowedListShape ModalWindow::ListShape() const {
    return {FrameDimensionNum, ConstYCategorysPosition, 23};
}

// Puts the loader's picture, or the placeholder, on the image and returns width / height for the
// caller's aspect fitter. A null image is allowed and still yields the ratio; a null loader means
// the caller already knows there is no picture. A picture of 1600 × 900 gives about 1.78.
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
    // A file that was not found gets the placeholder without a log line, as a null loader does;
    // other failures are logged with their address.
    if (loader && loader->error() != ImageLoader::kNotFound) LogError("picture " + loader->address() + ": " + loader->error());
    if (image) image->sprite = imgFavoriteNotExists;
    return AspectOf(imgFavoriteNotExists.get());
}

void ModalWindow::DestroyChildren(Element* container) { DestroyChildrenOf(container); }

// Empties the container before returning, so that code running next can rely on ChildCount and on
// child positions. It takes the last child each time, and the loop ends only because
// DestroyImmediate lowers the count at once.
void ModalWindow::RemoveChildrenNow(Element* container) {
    if (!container) return;
    while (container->ChildCount() > 0) scene().DestroyImmediate(container->GetChild(container->ChildCount() - 1));
    // These fields point at the title and image inside a tile that has just been destroyed. They
    // are cleared with their own list only, since the other list's tiles still exist.
    if (container == CategoryListContent) {
        CategoryTargetThumbnailTextObjBackButton = nullptr;
        CategoryImageObjBackButton = nullptr;
    } else if (container == RouteListContent) {
        RouteTargetThumbnailTextObjBackButton = nullptr;
        RouteImageObjBackButton = nullptr;
    }
}

void ModalWindow::SetListHeightFromTiles(Element* list) {
    if (!list) return;
    const int c = list->ChildCount();
    // The division is done in float so that an odd last tile still gets a row: 5 tiles give
    // ceil(2.5) = 3 rows, a height of 2850. With integer division it would be 2 rows. An empty
    // list gets height 0.
    SetHeight(list, kListHeightPerRow * std::ceil(float(c) / 2));
}

// Fits the shared panel and the scroll content round one list. It reads the list's current height,
// so SetListHeightFromTiles has to come first.
void ModalWindow::HomeLayoutStep(Element* list) {
    if (!list) return;
    // The offset is half the list's own height plus the header. A list of two rows is 1900 high,
    // so it sits at y = -950 - 163.1 = -1113.1 and the panel becomes 2063.1 high.
    list->rt.anchoredPosition = {0, -0.5f * Height(list) - kHeaderAllowance};
    SetHeight(CategoriesPanel, Height(list) + kHeaderAllowance);
    if (!HomePanelContent) return;
    // What remains of the parent's height after the panel and, if shown, the slider holder. With a
    // parent of 3000, a panel of 2063.1 and a holder of 500 it is 436.9; it turns negative once
    // the panel and holder together are taller than the parent.
    float h = Height(HomePanelContent->parent()) - Height(CategoriesPanel);
    if (Shown(ScrollSnapHomeListHolder)) h -= Height(ScrollSnapHomeListHolder);
    HomePanelContent->rt.SetOffsetMin({0, h});
    HomePanelContent->rt.SetOffsetMax({0, 0});
}

// Rebuilds the category tiles from the record index. The old tiles go even when the template is
// missing, and the layout at the end runs in every case, so the panel then shrinks to the header
// allowance.
void ModalWindow::CreateCategoryTargetList() {
    const std::string folder = GetDownloadFolder() + urlsaveAndroid + "category/";
    const Element* tmpl = scene().Template("CategoryTargetThumbnail");
    // At once, so that the tile count and the positions of this build see only its own tiles.
    RemoveChildrenNow(CategoryListContent);
    if (ContentControlsModal && CategoryListContent && tmpl) {
        int n = 0;
        for (const StringRow* categoryRecord : m_recordIndex.Categories()) {
            const StringRow& record = *categoryRecord;
            const std::string& id = Field(record, 0);
            const bool confined = bool(CheckRelativePath(Field(record, 2)));
            ImageLoaderPtr loader = StartImageLoader("file://" + folder + Field(record, 2));
            const std::string descriptionPath = DescriptionPath(folder, id);
            Element* tile = scene().Instantiate(*tmpl, CategoryListContent);
            PlaceTile(*tile, n, tmpl->rt.anchoredPosition.x);
            auto* thumbnail = tile->AddComponent<CategoryTargetThumbnail>();
            // A failed bind is logged and the tile stays, which is why the widgets are tested for
            // null before use below.
            if (auto bound = thumbnail->Bind(); !bound) LogError(bound.error());
            if (thumbnail->CategoryTargetThumbnailTitle) thumbnail->CategoryTargetThumbnailTitle->text = Field(record, 7);
            thumbnail->strCategoryID = id;
            Log("do we have strCategoryIDTextObj: " + id);
            // A refused path or an absent file passes a null loader, so the tile shows the
            // placeholder and takes the placeholder's proportions.
            const bool exists = confined && FileExists(folder + Field(record, 2));
            const float aspect = ShowPicture(thumbnail->CategoryImage, exists ? loader : nullptr, PictureSize::Drawn);
            if (thumbnail->ARFCategoryTargetThumbnail) thumbnail->ARFCategoryTargetThumbnail->aspectRatio = aspect;
            // Each pass overwrites these four fields, so after the loop they describe the last
            // category tile.
            strCategoryIDTextObjBackButton = id;
            strPathDATBackButton = descriptionPath;
            CategoryTargetThumbnailTextObjBackButton = thumbnail->CategoryTargetThumbnailTitle;
            CategoryImageObjBackButton = thumbnail->CategoryImage;
            // The handler holds its own copy of the id, because the id in this loop is only a
            // reference into the record.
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
    // Checked before the old tiles are removed, so a missing template leaves the list as it was,
    // unlike the category build.
    if (!tmpl) {
        LogError("CreateRouteTargetList: the scene has no template RouteTargetThumbnail");
        return;
    }
    RemoveChildrenNow(RouteListContent);
    if (!ContentControlsModal || !RouteListContent) return;
    int n = 0;
    for (const StringRow* routeRecord : m_recordIndex.Routes()) {
        const StringRow& record = *routeRecord;
        const std::string& id = Field(record, 0);
        const bool confined = bool(CheckRelativePath(Field(record, 2)));
        ImageLoaderPtr loader = StartImageLoader("file://" + folder + Field(record, 2));
        const std::string descriptionPath = DescriptionPath(folder, id);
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
        // Without the flag the remembered route id stays as it was, for instance the one
        // OpenRoutePanel stored, although the path, title and image fields beside it move on to
        // the last tile.
        if (rememberRouteId) strRouteIDTextObjBackButton = id;
        if (thumbnail->RouteTargetThumbnailButton) {
            // The image and title belong to the same tile as the button, so they go when the
            // button goes. The id and the path are copied into the handler.
            Image* picture = thumbnail->RouteImage;
            Text* title = thumbnail->RouteTargetThumbnailTitle;
            thumbnail->RouteTargetThumbnailButton->onClick.AddListener(
                [this, picture, title, id, descriptionPath] { OpenRoutePanel(picture, title, id, descriptionPath); });
        }
        ++n;
    }
}

// Builds the tiles, then sizes the list, then lays out the panel; each step reads what the one
// before it set. The build leaves the remembered route id alone.
void ModalWindow::CreateRouteTargetList() {
    Log("CreateRouteTargetList");
    BuildRouteTiles(false);
    SetListHeightFromTiles(RouteListContent);
    Log((Shown(ScrollSnapHomeListHolder) ? "first RoutelistContent : " : "RoutelistContent first: ") +
        std::to_string(Height(RouteListContent)));
    HomeLayoutStep(RouteListContent);
}

// Switches to the category tab without rebuilding any tile. The layout is worked out again because
// the panel may still have the size of the route list.
void ModalWindow::ShowCategoryTargetList() {
    SetListHeightFromTiles(CategoryListContent);
    HomeLayoutStep(CategoryListContent);
    if (Shown(ScrollSnapHomeListHolder) && HomePanelContent)
        Log("HomePanelContent height 02: " + std::to_string(HomePanelContent->rt.offsetMin().y));
    // Without a design object the colours stay as they are, but the labels and lists below are
    // still switched.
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

// The mirror image of ShowCategoryTargetList: a change to one tab's labels, tints or list
// visibility normally needs its counterpart in the other.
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

// Plays the first target listed under the category, in table order. The table is read without a
// null test; the tiles that lead here are built only while it is set. When no record matches, the
// flags and the hidden back button stay as set here and nothing is played.
void ModalWindow::OpenFirstPost(const std::string& categoryId) {
    firstPostVideo = true;
    strFlagBackButton = "SliderHome";
    Show(BackButton, false);
    ReadyForOpening();
    for (const StringRow& record : *ContentControlsModal) {
        // In these membership records field 3 is the category the entry belongs to and field 0 is
        // the target to play.
        if (Field(record, 6) == "TARGETSCATEGORYLIST" && Field(record, 3) == categoryId) {
            PlayCategoryTarget(Field(record, 0));
            return;
        }
    }
}

// The common way into a target for category tiles and route stops. What is open is closed and the
// panel hidden before the target is reported as found; Search_Target is cleared last, so it ends
// false whatever the calls before it did.
void ModalWindow::PlayCategoryTarget(const std::string& targetId) {
    CloseContentNoActivCamera();
    Show(CategoryTargetPanel, false);
    OnTargetFoundModalWindow(targetId);
    Search_Target = false;
}

// Fills the panel from the tile that was clicked, then from the description file, and finally
// gathers the route's stops and opens the window over them. The panel itself is shown near the
// end, once its contents are in place.
void ModalWindow::OpenRoutePanel(Image* picture, Text* title, const std::string& routeId, const std::string& descriptionPath) {
    strFlagBackButton = "RouteList";
    intPanel = intOrtsList;
    WindowedListSlot& slot = slots[intOrtsList];
    ResetWindowedSlot(slot);
    Show(BackButton, false);
    ReadyForOpening();
    ShowPair(HomeButtonImageActive, HomeButtonImageInactive, true);
    ShowPair(ScanButtonImageActive, ScanButtonImageInactive, false);
    ShowPair(MapButtonImageActive, MapButtonImageInactive, false);
    Show(CategoryShortDescription, true);
    // The list and its scrollbar first leave room for a description. If the text turns out empty,
    // both are set to -215 further down, which gives the list 95 more units at the top.
    if (PanelCategoryTargetScroll) PanelCategoryTargetScroll->rt.SetOffsetMax({0, -310});
    if (CategoryTargetScrollbar) CategoryTargetScrollbar->rt.SetOffsetMax({-10, -310});
    Show(Blur, true);
    strRouteIDTextObjBackButton = routeId;
    strPathDATBackButton = descriptionPath;
    RouteTargetThumbnailTextObjBackButton = title;
    RouteImageObjBackButton = picture;
    if (CategoryTargetTitle && objPTF) CategoryTargetTitle->text = objPTF->ControlDesignApp.RoutheTitle;
    // The last route's rows go at once: paging in this frame counts and removes the container's
    // first and last rows, which must be this route's.
    RemoveChildrenNow(CategoryTargetContent);
    // Takes the sprite the tile shows at this moment, so a tile with the placeholder gives the
    // panel the placeholder too, with matching proportions.
    if (CategoryTopImagePanel && picture) CategoryTopImagePanel->sprite = picture->sprite;
    if (ARFCategoryTopImagePanel && picture) ARFCategoryTopImagePanel->aspectRatio = AspectOf(picture->sprite.get());
    if (CategoryTopTitlePanel && title) CategoryTopTitlePanel->text = title->text;

    const std::string description = ReadRouteDescription(descriptionPath);
    Show(ImgCategoryDscPanel, !description.empty());
    if (CategoryTextDescription) CategoryTextDescription->text = description;

    RowList& rows = ArrContentList[intOrtsList];
    // Refilled before OpenWindow, because MakeListRow looks rows up here by index. Each entry
    // points at the record in the table and carries the table's handle along with it; the stops
    // keep table order.
    rows.clear();
    for (const StringRow& record : *ContentControlsModal)
        if (Field(record, 6) == "TARGETSROUTELIST" && Field(record, 3) == routeId) rows.push_back(SharedRow(ContentControlsModal, &record));
    // A new route starts at its top, and its scrollbar says so before paging reads its handle.
    if (CategoryTargetContent) CategoryTargetContent->rt.anchoredPosition.y = 0;
    if (auto* bar = CategoryTargetScrollbar ? CategoryTargetScrollbar->GetComponent<Scrollbar>() : nullptr) bar->SetValue(1);
    // The window is told only the number of stops and calls back for a row when it wants one, so
    // ArrContentList[intOrtsList] has to stay in step with that count while the window is in use.
    OpenWindow(slot, ListShape(), int(rows.size()), [this](int index, bool onTop) { MakeListRow(intOrtsList, index, onTop); });

    if (description.empty()) {
        Show(CategoryShortDescription, false);
        if (PanelCategoryTargetScroll) PanelCategoryTargetScroll->rt.SetOffsetMax({0, -215});
        if (CategoryTargetScrollbar) CategoryTargetScrollbar->rt.SetOffsetMax({-10, -215});
    }
    Show(CategoryTargetPanel, true);
    Show(HomePanel, true);
    // The toggle and the stop that follows it, while this panel is shown, leave no film playing.
    if (objVPC) objVPC->PauseVideo();
}

// Returns an empty string whenever there is nothing to show, and OpenRoutePanel hides the
// description area on that. An absent file is normal and not logged; one that exists but can't be
// read is.
std::string ModalWindow::ReadRouteDescription(const std::string& path) const {
    if (path.empty() || !FileExists(path)) return {};
    auto bytes = ReadBytes(path);
    if (!bytes) {
        LogError(bytes.error());
        return {};
    }
    DecodedText decoded = DecodeDescriptionText(*bytes);
    // What decodes is shown; the file is named so that it can be put right on the server.
    if (!decoded.clean) LogError("route description " + path + ": not valid " + decoded.encoding + ", shown as far as it decodes");
    // Trimming makes a file of nothing but white space count as no description.
    return std::string(Trim(decoded.text));
}

// Makes one row for the windowed list in the given slot. A slot or index out of range is ignored,
// and so is a slot that is neither the route nor the favourites list.
void ModalWindow::MakeListRow(int slot, int index, bool onTop) {
    if (slot < 0 || slot >= int(ArrContentList.size())) return;
    const RowList& rows = ArrContentList[slot];
    if (index < 0 || index >= int(rows.size())) return;
    if (slot == intOrtsList) AddRouteTargetRow(rows[index], index, onTop);
    else if (slot == intFavoriteList) AddFavoriteThumbnailPanelPrefab(rows[index], index, onTop);
}

// The membership record supplies only the target id; what the row shows comes from the "TARGET"
// record looked up here, which may be null and is passed on as such. The index and the end to add
// at come unchanged from the window.
void ModalWindow::AddRouteTargetRow(const SharedRow& member, int index, bool onTop) {
    if (!member) return;
    const std::string& id = Field(*member, 0);
    const StringRow* target = TargetRecordOf(m_recordIndex.Targets(), id);
    FavouriteThumbnailPanel* row = MakeTargetRow(CategoryTargetContent, id, target, index, onTop);
    if (!row) return;
    // A stop of the route is opened from here, not removed.
    Show(row->FavouriteDeleteButtonImage, false);
    // A stop whose target left the table stays in the list, marked, and opens nothing.
    if (target && row->FavouriteThumbnailButtonImage)
        row->FavouriteThumbnailButtonImage->onClick.AddListener([this, id] { PlayCategoryTarget(id); });
}

// Hides the panel and the blur that OpenRoutePanel showed. The rows and the slot's state stay
// until the next route is opened, which clears them first.
void ModalWindow::CloseCategoryTargetPanel() {
    Show(CategoryTargetPanel, false);
    Show(Blur, false);
}

} // namespace zeko

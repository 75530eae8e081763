// The favourites: the file's add and delete, slot 2 of the windowed lists built from it, its rows,
// the viewer's two favourite items, and the openers of the panel and of a favourite.
#include <unordered_map>

#include "common/confined_path.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_layout.h"
#include "engine/ui_misc.h"
#include "multiroom/panel_multi_app.h"
#include "screens/date_text.h"
#include "screens/favourites_file.h"
#include "screens/list_tiles.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "screens/video_player_control.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

std::string ModalWindow::FavouritesFile() const { return urlTargetPathRootInfo + "MyFavorites.txt"; }

void ModalWindow::AddMyFavourites(const std::string& id, const std::string& title) {
    const std::string file = FavouritesFile();
    // A file that cannot be read is not replaced: writing the new record alone would lose the others.
    auto old = ReadFavouritesFile(file);
    auto written = old ? WriteFavouritesFile(file, WithFavouriteAdded(*old, id, title)) : Result<void>(Error{old.error()});
    if (!written) {
        // The list stays as it was and the item keeps offering to add.
        LogError("favourites: " + written.error());
        return;
    }
    if (KebabFavouriteButton) KebabFavouriteButton->onClick.RemoveAllListeners();
    Show(KebabFavouriteButton, false);
    Show(KebabFavoriteButtonActiv, true);
    if (KebabFavoriteButtonActiv) {
        KebabFavoriteButtonActiv->onClick.RemoveAllListeners();
        KebabFavoriteButtonActiv->onClick.AddListener([this] { OpenMyFavouritesPanelFromBlue(); });
    }
    auto now = ReadFavouritesFile(file);
    if (!now) LogError("favourites: " + now.error());
    LoadFavouritesSlot(now ? *now : std::string());
}

void ModalWindow::DeleteFavorite(const std::string& id) {
    const std::string file = FavouritesFile();
    auto old = ReadFavouritesFile(file);
    if (!old) {
        LogError("favourites: " + old.error());
        return;
    }
    std::string title;
    const std::string text = WithFavouriteDeleted(*old, id, &title);
    // Written before the list changes: a row that vanished but came back after a restart would lie.
    if (auto written = WriteFavouritesFile(file, text); !written) {
        LogError("favourites: " + written.error());
        return;
    }
    LoadFavouritesSlot(text);

    // The viewer shows this target as a favourite: its item offers to add it again, with its title.
    if (TargetNameFound != id || Search_Target || !Shown(KebabFavoriteButtonActiv)) return;
    if (KebabFavouriteButton) KebabFavouriteButton->onClick.RemoveAllListeners();
    if (KebabFavoriteButtonActiv) KebabFavoriteButtonActiv->onClick.RemoveAllListeners();
    Show(KebabFavoriteButtonActiv, false);
    Show(KebabFavouriteButton, true);
    if (KebabFavouriteButton) KebabFavouriteButton->onClick.AddListener([this, id, title] { AddMyFavourites(id, title); });
}

void ModalWindow::LoadFavouritesSlot(const std::string& favouritesText) {
    WindowedListSlot& slot = slots[intFavoriteList];
    intPanel = intFavoriteList;
    // Every load starts from no rows: a second rebuild in one session would otherwise show the
    // favourites twice.
    DestroyChildren(FavouritesContentField);
    ResetWindowedSlot(slot);

    const std::vector<std::string> ids = ReadFavouriteIds(favouritesText);
    // Each favourite's "TARGET" records in table order; the rows then follow the file's order.
    std::unordered_map<std::string_view, RowList> byId;
    for (const std::string& id : ids) byId.emplace(id, RowList{});
    for (const StringRow* record : m_recordIndex.Targets())
        if (auto found = byId.find(Field(*record, 0)); found != byId.end()) found->second.push_back(SharedRow(ContentControlsModal, record));
    RowList& rows = ArrContentList[intFavoriteList];
    rows.clear();
    for (const std::string& id : ids) {
        const RowList& of = byId[id];
        rows.insert(rows.end(), of.begin(), of.end());
    }

    OpenWindow(slot, ListShape(), int(rows.size()), [this](int index, bool onTop) { MakeListRow(intFavoriteList, index, onTop); });
    // An empty list says how to fill it (a scene without the hint has none).
    if (MyFavouritesPanel) Show(MyFavouritesPanel->Find("FavouritesEmptyHint"), rows.empty());
}

void ModalWindow::AddFavoriteThumbnailPanelPrefab(const SharedRow& row, int index, bool onTop) {
    Log("new favorite added");
    if (!row) return;
    const std::string& id = Field(*row, 0);
    FavouriteThumbnailPanel* panel = MakeTargetRow(FavouritesContentField, id, row.get(), index, onTop);
    if (!panel) return;

    if (objPTF && objPTF->ControlDesignApp.NavigationFavorite == "1" && panel->TrashcanImage) {
        // A blank icon keeps the template's own trash can.
        const std::string& icon = objPTF->ControlDesignApp.AppIconDeleteIconDeaActiv;
        if (!IsBlank(icon)) {
            // The design pictures are local files; a row may be gone before a fetch would end.
            auto picture = StartImageLoader(objPTF->DesignAppClientUrl + icon);
            if (auto texture = picture->texture(Codec())) panel->TrashcanImage->sprite = Sprite::FromTexture(texture, picture->address(), {0, 0});
        }
    }
    if (panel->FavouriteDeleteButtonImage)
        panel->FavouriteDeleteButtonImage->onClick.AddListener([this, id] { DeleteFavorite(id); });
    if (panel->FavouriteThumbnailButtonImage)
        panel->FavouriteThumbnailButtonImage->onClick.AddListener([this, id] { PlayFavorit(id); });
}

FavouriteThumbnailPanel* ModalWindow::MakeTargetRow(Element* container, const std::string& id, const StringRow* target,
                                                    int index, bool onTop) {
    const Element* tmpl = scene().Template("FavoriteThumbnailPanelPrefab");
    if (!container || !tmpl) {
        if (!tmpl) LogError("the scene has no template FavoriteThumbnailPanelPrefab");
        return nullptr;
    }
    ImageLoaderPtr loader = StartImageLoader("file://" + urlTargetPathRoot + id + ".jpg");
    Element* element = scene().Instantiate(*tmpl, container);
    element->SetName(std::to_string(index));
    element->SetLocalPosition({-716.75f, -ConstYFavoritesPosition * float(index), 0});
    element->rt.localScale = {1, 1, 1};
    if (onTop) element->SetAsFirstSibling();
    auto* panel = element->AddComponent<FavouriteThumbnailPanel>();
    if (auto bound = panel->Bind(); !bound) LogError(bound.error());

    const bool exists = CheckNameSegment(id) && FileExists(urlTargetPathRoot + id + ".jpg");
    const float aspect = ShowPicture(panel->currentFavouriteImage, exists ? loader : nullptr);
    if (panel->ARFFavouriteImage) panel->ARFFavouriteImage->aspectRatio = aspect;
    panel->currentFavouriteUrl = loader->address();
    const std::string suffix = exists ? "" : "\n <i>Gelöschter Inhalt!</i>";
    const std::string none;
    const std::string& title = target ? Field(*target, 7) : none;
    if (panel->FavouriteThumbnailTitle) panel->FavouriteThumbnailTitle->text = title + suffix;
    if (panel->FavouriteThumbnailDescriptionText) panel->FavouriteThumbnailDescriptionText->text = (target ? Field(*target, 11) : none) + suffix;
    if (panel->FavouriteThumbnailTimestamp) panel->FavouriteThumbnailTimestamp->text = target ? ListDateText(Field(*target, 10)) : none;
    return panel;
}

void ModalWindow::OpenMyFavouritesPanel() {
    Show(WaitForMapReadyPanel, false);
    intPanel = intFavoriteList;
    CloseContentNoActivCamera();
    strFlagBackButton = "FavoriteList";
    Show(BackButton, false);
    if (!Shown(HomePanel)) ShowPair(ScanButtonImageActive, ScanButtonImageInactive, false);
    if (objVPC && Shown(AllVideoPanel)) objVPC->PauseVideo();
    StopPlayingSound();
    ShowPair(FavoritesButtonImageActive, FavoritesButtonImageInactive, true);
    ShowPair(PersonImageActive, PersonImageInactive, false);
    ShowPair(MapButtonImageActive, MapButtonImageInactive, false);
    Show(PersonTargetPanel, false);
    HideMapControls();
    Show(ImprintPanel, false);
    Show(DataProtectionPanel, false);
    Show(MyFavouritesPanel, true);
    if (objPMA && objPMA->CanvasMultiApp)
        if (auto* canvas = objPMA->CanvasMultiApp->GetComponent<Canvas>()) canvas->enabled = false;
    if (MainCanvasHUD) MainCanvasHUD->enabled = true;
    if (MarkerCanvas) MarkerCanvas->enabled = true;
    CloseTargetPasswordPanel();
}

void ModalWindow::OpenMyFavouritesPanelFromBlue() {
    strFlagBackButton = "FavoriteList";
    intPanel = intFavoriteList;
    // The viewer's panels and its menu lie over the list in this scene: they go first.
    ReadyForOpening();
    if (KebabPanelFlag) ChangeStateKebabButton();
    if (AudioListContentWhiteImage && AudioDescriptionPanel) {
        AudioListContentWhiteImage->SetParent(AudioDescriptionPanel);
        AudioListContentWhiteImage->SetActive(false);
    }
    DestroyChildren(AudioListContent);
    DestroyChildren(VideoListContent);
    if (objVPC) objVPC->DefaultVideoPlayerGameObjects();
    StopPlayingSound();
    Show(ImprintPanel, false);
    Show(DataProtectionPanel, false);
    Show(MyFavouritesPanel, true);
    ShowNavigationImages(false, false, false, true, false);
    Show(NavigationPanel, true);
    Show(ContentButtonsPanel, false);
}

void ModalWindow::PlayFavorit(const std::string& id) {
    CloseContentNoActivCamera();
    HamburgerPanelFlag = false;
    StartTask(waitHamburger());
    Show(NavigationPanel, false);
    Show(ManualForScanButton, false);
    OnTargetFoundModalWindow(id);
    Search_Target = false;
}

} // namespace zeko

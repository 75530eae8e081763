// The rebuild after sync: everything that depends on the local store, in its order.
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "multiroom/panel_multi_app.h"
#include "screens/favourites_file.h"
#include "screens/media_table_build.h"
#include "screens/modal_window.h"
#include "screens/screen_helpers.h"
#include "sync/prepare_target_features.h"

namespace zeko {

using namespace screens;

std::string ModalWindow::GetDownloadFolder() const {
    if (objPTF) return objPTF->GetDownloadFolder();
    return element().scene() ? element().scene()->application().persistentDataPath : std::string();
}

void ModalWindow::RebuildAfterSync() {
    const PathRecord paths = objPTF->GetPathWork();
    urlsave = paths.urlsave;
    urlsaveAndroid = paths.urlsaveAndroid;
    urlServerSite = paths.urlGetfromServerFTP;
    urlTargetPathRootInfo = GetDownloadFolder() + urlsaveAndroid;
    urlTargetPathRoot = urlTargetPathRootInfo + "targets/";
    _urlSeparator = "/";

    TargetsList = objPTF->TargetsListObj ? objPTF->TargetsListObj : EmptyStringTable();
    ContentControlsModal = objPTF->ContentControlAll ? objPTF->ContentControlAll : EmptyStringTable();

    // The target folders come before the favourites so that the media tables can start listing
    // the feature folders on their threads while this one sorts the records and loads the
    // favourites; nothing in between reads the media tables.
    const StringTable& targets = *TargetsList;
    const std::string targetsFolder = GetDownloadFolder() + urlsaveAndroid + "targets/";
    TargetsPathContent.assign(targets.size(), std::string());
    for (std::size_t i = 0; i < targets.size(); ++i) TargetsPathContent[i] = targetsFolder + Field(targets[i], 0) + "/";
    // The open gallery's slots index the tables about to be replaced.
    ReleaseGalleryPictures();
    MediaTableBuild media(*this);
    m_recordIndex = ContentRecordIndex(*ContentControlsModal, targets);

    SetHeight(FavouritesContentField, 0);
    // A missing favourites file reads as an empty list; the sync creates it before it gets here.
    auto favourites = ReadFavouritesFile(FavouritesFile());
    if (!favourites) LogError("favourites: " + favourites.error());
    LoadFavouritesSlot(favourites ? *favourites : std::string());

    media.FillFromRecords(m_recordIndex);
    StartBackgroundPictureLoads();
    BuildTargetIndex();
    BuildListsByDesign();
    // The download layer goes once the screen is built on the new store, whichever lists the
    // design switches on: a room with neither list would otherwise stay under it.
    if (objPMA) Show(objPMA->DownloadPanelMultiApp, false);

    if (objPTF->boolRefresh) {
        Show(DownloadPanel, false);
        objPTF->boolRefresh = false;
    }

    WriteAppVersionFile();
    objPTF->StartAPP = false;
    ReadyFilesModalWindows = true;
    ResetHamburgerRoomDesign();
    OpenTopNewsTarget();
}

void ModalWindow::BuildTargetIndex() {
    // One slot per "TARGET" record, the demo targets packed from the start.
    const auto records = m_recordIndex.Targets();
    TargetsListTargetsModal.clear();
    TargetsListTargetsModal.reserve(records.size());
    TargetsListTargetsDemo.assign(records.size(), StringPair{});
    std::size_t demo = 0;
    for (const StringRow* record : records) {
        TargetsListTargetsModal.push_back({Field(*record, 0), Field(*record, 7)});
        if (Field(*record, 4) == "1") TargetsListTargetsDemo[demo++] = {Field(*record, 0), Field(*record, 7)};
    }
}

void ModalWindow::BuildListsByDesign() {
    const DesignApp& design = objPTF->ControlDesignApp;
    const bool themes = design.Themen == "1";
    const bool routes = design.Routhe == "1";
    if (themes && routes) {
        CreateCategoryTargetList();
        BuildRouteTiles(true);
        ShowRouteTargetList();
    } else if (themes) {
        CreateCategoryTargetList();
        Show(CategoryListContent, true);
        Show(RouteListContent, false);
    } else if (routes) {
        CreateRouteTargetList();
        Show(CategoryListContent, false);
        Show(RouteListContent, true);
    } else {
        Show(CategoryListContent, false);
        Show(RouteListContent, false);
    }
}

void ModalWindow::WriteAppVersionFile() {
    // Written last and atomically: the store counts as complete only once the screen is built on it.
    const std::string file = urlTargetPathRootInfo + "AppVersion.txt";
    if (auto written = WriteFileAtomic(file, objPTF->strAppVersion); !written) LogError("cannot write " + file + ": " + written.error());
}

void ModalWindow::OpenTopNewsTarget() {
    if (!IsBlank(TopNewsTargetId)) {
        OpenPersonTargetPanel("");
        Log(std::string("HELOO CallOnTargetFound: ") + (PersonLoadList ? "true" : "false"));
        PlayPerson(TopNewsTargetId);
        strFlagBackButton = "MultiApp";
    }
    TopNewsTargetId.clear();
}

} // namespace zeko

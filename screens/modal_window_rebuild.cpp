// The rebuild after sync: everything that depends on the local store, in its order.
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "multiroom/panel_multi_app.h"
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

    SetHeight(FavouritesContentField, 0);
    // A missing favourites file reads as an empty list; the sync creates it before it gets here.
    std::string favourites;
    if (const std::string file = urlTargetPathRootInfo + "MyFavorites.txt"; FileExists(file)) {
        if (auto text = ReadText(file)) favourites = std::move(*text);
        else LogError(text.error());
    }
    LoadFavouritesSlot(favourites);

    const StringTable& targets = *TargetsList;
    TargetsPathContent.assign(targets.size(), std::string());
    for (std::size_t i = 0; i < targets.size(); ++i)
        TargetsPathContent[i] = GetDownloadFolder() + urlsaveAndroid + "targets/" + Field(targets[i], 0) + "/";

    BuildMediaTablesAndTargetIndex();
    BuildListsByDesign();

    if (objPTF->boolRefresh) {
        if (objPMA) Show(objPMA->DownloadPanelMultiApp, false);
        Show(DownloadPanel, false);
        objPTF->boolRefresh = false;
    }

    WriteAppVersionFile();
    objPTF->StartAPP = false;
    ReadyFilesModalWindows = true;
    ResetHamburgerRoomDesign();
    OpenTopNewsTarget();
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

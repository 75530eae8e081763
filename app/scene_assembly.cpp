#include "app/scene_assembly.h"

#include <cstdlib>

#include "calendar/boolean_manager.h"
#include "calendar/calendar_assembly.h"
#include "device/safe_area_fitter.h"
#include "device/share_app.h"
#include "device/simple_rotation_loading.h"
#include "device/status_bar_changer_android.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/scenefile/scene_loader.h"
#include "multiroom/panel_multi_app.h"
#include "platform/dates/icu_date_culture.h"
#include "platform/share/desktop_share_sheet.h"
#include "screens/check_for_drag.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "sync/prepare_target_features.h"

namespace zeko::app {

std::filesystem::path AssetsDir() {
    if (const char* dir = std::getenv("ZEKO_ASSETS_DIR"); dir && *dir) return dir;
    return ZEKO_DEFAULT_ASSETS_DIR;
}

Result<std::unique_ptr<SceneAssembly>> SceneAssembly::Assemble(Scene& scene, const Settings& settings,
                                                               const std::filesystem::path& assetsDir, HttpClient* http) {
    auto loaded = LoadSceneFile(scene, assetsDir / kMainScene);
    if (!loaded) return Error{"the scene files have problems:\n" + loaded.error()};
    std::unique_ptr<SceneAssembly> assembly(new SceneAssembly());
    if (auto r = assembly->CreateDeviceComponents(scene); !r) return Error{r.error()};
    if (auto r = assembly->CreateControllers(scene, settings, http); !r) return Error{r.error()};
    if (auto r = assembly->CreateViewerPlatform(scene); !r) return Error{r.error()};
    return assembly;
}

Result<void> SceneAssembly::CreateDeviceComponents(Scene& scene) {
    Binder b(scene.root());
    Element* systems = b.Element("Systems");
    Element* downloadPanel = b.Element("DownloadPanel");
    Element* spinner = b.Element("LoadingSpinner");
    if (auto r = b.Finish("scene assembly"); !r) return r;

    // The sync controller shows the status bar when it is created; the component lives beside it.
    systems->AddComponent<StatusBarChangerAndroid>(m_windowFlags);
    downloadPanel->AddComponent<SafeAreaFitter>();
    auto* rotation = spinner->AddComponent<SimpleRotationLoading>();
    rotation->_mainIcon = spinner;
    rotation->_timeStep = 0.1f;
    rotation->_oneStepAngle = -30;
    return {};
}

Result<void> SceneAssembly::CreateControllers(Scene& scene, const Settings& settings, HttpClient* http) {
    Element* systems = scene.Find("Systems");
    if (!systems) return Error{"scene assembly: the scene has no Systems element"};

    SyncSettings sync;
    sync.scheme = settings.scheme;
    sync.host = settings.host;
    sync.group = settings.group;
    sync.user = settings.user;
    sync.room = settings.room;
    sync.contentSource = settings.contentSource;
    sync.pathToken = settings.pathToken;
    sync.caFile = settings.caFile;
    sync.http = http;
    sync.dataFolder = settings.dataDir.string();

    // Created in the order the scene starts them and calls them each frame: the sync first.
    auto* prepare = systems->AddComponent<PrepareTargetFeatures>(sync);
    auto* modal = systems->AddComponent<ModalWindow>();
    auto* person = systems->AddComponent<PersonTargetPanel>();
    auto* panel = systems->AddComponent<PanelMultiApp>();
    // The home pager sits on the element it moves.
    Element* pager = scene.Find("HomePageHolder");
    auto* swiper = (pager ? pager : systems)->AddComponent<HomePageSwiper>();

    std::string problems;
    for (auto bound : {prepare->Bind(scene.root()), panel->Bind(scene.root()), modal->Bind(scene.root()), swiper->Bind(scene.root()),
                       person->Bind(scene.root())})
        if (!bound) problems += (problems.empty() ? "" : "\n") + bound.error();
    if (!problems.empty()) return Error{problems};
    prepare->Connect({modal, panel, person, swiper});
    modal->Connect(prepare);
    modal->objPMA = panel;
    modal->objPTP = person;
    modal->objHPS = swiper;
    modal->containerHPS = pager;
    person->ObjPTF = prepare;
    person->ObjModalWindow = modal;
    swiper->ObjMW = modal;
    swiper->objPTF = prepare;
    panel->Connect(prepare);
    if (auto r = CreateCalendar(scene, prepare, modal); !r) return r;
    // The person list's letters fold by the same German rules as the calendar's names.
    person->culture = m_dates.get();

    // The navigation bar hides while the home, person or favourites list is dragged.
    Binder lists(scene.root());
    Element* homeBar = lists.Element("HomePanelScrollbar");
    Element* personBar = lists.Element("PersonTargetScrollbar");
    Element* favouriteBar = lists.Element("FavouriteScrollbar");
    std::vector<Element*> areas = {lists.Element("HomePanelScroll"), lists.Element("PersonTargetScroll"), lists.Element("MyFavouritesScroll")};
    Element* camera = lists.Element("ARCamera");
    if (auto r = lists.Finish("scene assembly"); !r) return r;
    for (Element* area : areas) {
        auto* watcher = area->AddComponent<CheckForDrag>();
        watcher->objMW = modal;
        watcher->HomePanelScrollbar = homeBar;
        watcher->PersonTargetScrollbar = personBar;
        watcher->FavouriteScrollbar = favouriteBar;
    }
    // The scan view's recognition; this machine has no camera, so it never recognises anything.
    auto* scan = camera->AddComponent<ScanRecognition>();
    scan->objMW = modal;
    scan->recogniser = &m_recogniser;

    // Single-room: the store is complete, the main screen built on it and the home pager's pages
    // built; multi-room: the multi-room screen is up.
    m_ready = [prepare, modal, panel, swiper] {
        if (prepare->MultiApp) return panel->MultiAppScreenShown();
        return prepare->ReadyTargets && modal->ReadyFilesModalWindows && swiper->startReady;
    };
    return {};
}

Result<void> SceneAssembly::CreateCalendar(Scene& scene, PrepareTargetFeatures* sync, ModalWindow* modal) {
    // Month and weekday names of "de-DE"; the short dates of the current culture, German here.
    auto dates = platform::IcuDateCulture::Create({.namesLocale = "de-DE", .shortDateLocale = "de-DE", .today = {}});
    if (!dates) return Error{"scene assembly: " + dates.error()};
    m_dates = std::move(dates.value());
    if (auto picker = AssembleDateSearchPicker(scene, m_dates.get(), sync); !picker) return Error{picker.error()};
    auto* reset = scene.Find("Systems")->AddComponent<BooleanManager>();
    reset->InstancePTF = sync;
    reset->InstanceMW = modal;
    return {};
}

Result<void> SceneAssembly::CreateViewerPlatform(Scene& scene) {
    Binder b(scene.root());
    Element* sharePanel = b.Element("SharePanel");
    Element* shareEntry = b.Element("ShareApp");
    if (auto r = b.Finish("scene assembly"); !r) return r;
    auto* modal = scene.Find("Systems")->GetComponent<ModalWindow>();

    auto* sheet = sharePanel->AddComponent<platform::DesktopShareSheet>(std::make_unique<platform::SdlClipboard>(),
                                                                        platform::ProcessEnvironment());
    if (auto bound = sheet->Bind(); !bound) return bound;
    // The menu entry carries the app's share component; the entry's button composes the
    // recommendation (ModalWindow) and hands it to this component.
    auto* share = shareEntry->AddComponent<ShareApp>();
    share->sheet = sheet;
    modal->objShareApp = share;

    if (UrlOpener* urls = scene.services().urls) {
        m_webView = std::make_unique<platform::DesktopWebView>(*urls);
        modal->webViews = m_webView.get();
    }
    return {};
}

} // namespace zeko::app

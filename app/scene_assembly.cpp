#include "app/scene_assembly.h"

#include <cstdlib>

#include "calendar/boolean_manager.h"
#include "calendar/calendar_assembly.h"
#include "device/safe_area_fitter.h"
#include "device/share_app.h"
#include "engine/scenefile/scene_cache.h"
#include "device/simple_rotation_loading.h"
#include "device/status_bar_changer_android.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/scenefile/scene_loader.h"
#include "media/media_pump.h"
#include "media/sound_playback.h"
#include "media/video_player_controller.h"
#include "media/video_player_progress.h"
#include "media/video_progress_bar_3d.h"
#include "media/video_slider_controls.h"
#include "multiroom/page_swiper_multi_app.h"
#include "multiroom/panel_multi_app.h"
#include "platform/dates/icu_date_culture.h"
#include "platform/share/desktop_share_sheet.h"
#include "screens/check_for_drag.h"
#include "screens/home_page_swiper.h"
#include "screens/modal_window.h"
#include "screens/person_target_panel.h"
#include "screens/scan_keypad.h"
#include "sync/prepare_target_features.h"

namespace zeko::app {

std::filesystem::path AssetsDir() {
    if (const char* dir = std::getenv("ZEKO_ASSETS_DIR"); dir && *dir) return dir;
    return ZEKO_DEFAULT_ASSETS_DIR;
}

Result<std::unique_ptr<SceneAssembly>> SceneAssembly::Assemble(Scene& scene, const Settings& settings,
                                                               const std::filesystem::path& assetsDir, HttpClient* http,
                                                               MediaService* media) {
    // The build parsed the scene files already; a file changed since is parsed once and its form
    // kept in the cache folder for later starts.
    const scenefile::ParsedForms parsedForms{ZEKO_DEFAULT_SCENE_FORMS_DIR,
                                             settings.cacheDir.empty() ? std::filesystem::path() : settings.cacheDir / "scenes"};
    auto loaded = LoadSceneFile(scene, assetsDir / kMainScene, nullptr, parsedForms);
    if (!loaded) return Error{"the scene files have problems:\n" + loaded.error()};
    std::unique_ptr<SceneAssembly> assembly(new SceneAssembly());
    if (auto r = assembly->CreateDeviceComponents(scene); !r) return Error{r.error()};
    if (auto r = assembly->CreateControllers(scene, settings, http); !r) return Error{r.error()};
    if (auto r = assembly->CreateViewerPlatform(scene); !r) return Error{r.error()};
    if (auto r = assembly->CreateMediaControllers(scene, settings, http, media); !r) return Error{r.error()};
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
    // So does the group screen's top-news pager.
    Element* newsStrip = scene.Find("TopNewsHolderMultiApp");
    auto* news = (newsStrip ? newsStrip : systems)->AddComponent<PageSwiperMultiApp>();

    std::string problems;
    for (auto bound : {prepare->Bind(scene.root()), panel->Bind(scene.root()), modal->Bind(scene.root()), swiper->Bind(scene.root()),
                       person->Bind(scene.root()), news->Bind(scene.root())})
        if (!bound) problems += (problems.empty() ? "" : "\n") + bound.error();
    if (!problems.empty()) return Error{problems};
    prepare->Connect({modal, panel, person, swiper});
    modal->Connect(prepare);
    modal->http = http;
    modal->objPMA = panel;
    modal->objPTP = person;
    modal->objHPS = swiper;
    modal->containerHPS = pager;
    person->ObjPTF = prepare;
    person->ObjModalWindow = modal;
    swiper->ObjMW = modal;
    swiper->objPTF = prepare;
    news->ObjMW = modal;
    news->ObjPMA = panel;
    news->objPTF = prepare;
    panel->Connect(prepare);
    panel->objMW = modal;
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
    RawImage* cameraPicture = lists.RawImage("ScanCameraPicture");
    Element* noCamera = lists.Element("ScanNoCameraPanel");
    Element* hint = lists.Element("ScanHintPanel");
    Element* frame = lists.Element("ScanFrameImage");
    std::array<Element*, 4> edges{};
    for (int i = 0; i < 4; ++i) edges[i] = lists.Element("ScanOutlineEdge" + std::to_string(i));
    if (auto r = lists.Finish("scene assembly"); !r) return r;
    for (Element* area : areas) {
        auto* watcher = area->AddComponent<CheckForDrag>();
        watcher->objMW = modal;
        watcher->HomePanelScrollbar = homeBar;
        watcher->PersonTargetScrollbar = personBar;
        watcher->FavouriteScrollbar = favouriteBar;
    }
    // The scan view's camera and recognition.
    m_scan = std::make_unique<CameraScan>(*camera::ParseCameraSetting(settings.camera));
    auto* scan = camera->AddComponent<ScanRecognition>();
    scan->objMW = modal;
    scan->recogniser = m_scan.get();
    scan->cameraPicture = cameraPicture;
    scan->noCameraPanel = noCamera;
    scan->hintPanel = hint;
    scan->frameImage = frame;
    scan->outlineEdges = edges;
    auto* keypad = camera->AddComponent<ScanKeypad>();
    keypad->objMW = modal;
    if (auto r = keypad->Bind(scene.root()); !r) return r;
    // A visitor typing a number is not pointing the camera at anything.
    scan->coveringPanels = {keypad->panel()};

    // Single-room, and a room entered from the group screen: the store is complete, the main
    // screen built on it and the home pager's pages built; multi-room: the group screen is up with
    // its top news built (while it shows them).
    m_ready = [prepare, modal, panel, swiper, news] {
        if (prepare->MultiApp && panel->MultiAppScreenShown())
            return news->startReady || !news->element().activeInHierarchy();
        return prepare->ReadyTargets && modal->ReadyFilesModalWindows && swiper->startReady;
    };
    return {};
}

Result<void> SceneAssembly::CreateCalendar(Scene& scene, PrepareTargetFeatures* sync, ModalWindow* modal) {
    // Month and weekday names of "de-DE"; the short dates of the current culture, German here.
    auto dates = platform::IcuDateCulture::Create({.namesLocale = "de-DE", .shortDateLocale = "de-DE", .today = {}});
    if (!dates) return Error{"scene assembly: " + dates.error()};
    m_dates = std::move(dates.value());
    auto picker = AssembleDateSearchPicker(scene, m_dates.get(), sync);
    if (!picker) return Error{picker.error()};
    // The date search of the group screen takes its range from this picker.
    if (auto* panel = scene.Find("Systems")->GetComponent<PanelMultiApp>()) panel->objDSP = *picker;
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

Result<void> SceneAssembly::CreateMediaControllers(Scene& scene, const Settings& settings, HttpClient* http,
                                                   MediaService* media) {
    Element* systems = scene.Find("Systems");
    auto* modal = systems ? systems->GetComponent<ModalWindow>() : nullptr;
    if (!modal) return Error{"scene assembly: the media controllers need the main screen controller"};

    // The pump first, so that the players' frames and events are current for everyone who reads them.
    systems->AddComponent<MediaPump>(media);
    auto* video = systems->AddComponent<VideoPlayerController>(media);
    auto* sounds = systems->AddComponent<SoundPlayback>(media, http, settings.cacheDir.string());
    std::string problems;
    auto note = [&problems](const std::string& p) { problems += (problems.empty() ? "" : "\n") + p; };
    if (auto r = video->Bind(scene.root()); !r) note(r.error());
    auto slider = VideoSliderControls::Attach(scene.root());
    auto slider3D = VideoSliderControls3D::Attach(scene.root());
    if (!slider) note(slider.error());
    if (!slider3D) note(slider3D.error());
    Binder b(scene.root());
    Image* progress3D = b.Image("Progress3D");
    Element* knobBar = b.Element("VideoPlayerProgressBar");
    Element* btnPlay = b.Element("BtnPlay3D");
    Element* btnPause = b.Element("BtnPause3D");
    Element* knob = b.Element("Knob");
    Element* bar = b.Element("ProgressBar");
    Element* barBackground = b.Element("ProgressBarBG");
    if (auto r = b.Finish("scene assembly (3D view)"); !r) note(r.error());
    if (!problems.empty()) return Error{problems};

    video->objMW = modal;
    video->objVSC = *slider;
    modal->objVPC = video;
    sounds->objMW = modal;
    modal->objSound = sounds;
    (*slider)->videoPlayer = video->vantoVideoPlayer.get();
    (*slider)->objMW = modal;
    (*slider3D)->videoPlayer = video->videoPlayer3D.get();
    (*slider3D)->objMW = modal;
    auto* frames = progress3D->element().AddComponent<VideoProgressBar3D>();
    frames->videoPlayer = video->videoPlayer3D.get();
    frames->progress3D = progress3D;
    frames->VideoSlider3D = (*slider3D)->VideoSlider;
    auto* knobs = knobBar->AddComponent<VideoPlayerProgress>();
    knobs->btnPlay = btnPlay;
    knobs->btnPause = btnPause;
    knobs->knob = knob;
    knobs->progressBar = bar;
    knobs->progressBarBG = barBackground;
    knobs->videoPlayer = video->videoPlayer3D.get();
    knob->AddComponent<KnobVideoPlayer>()->videoPlayer = knobBar;
    return {};
}

} // namespace zeko::app

#include "bench/media/media_app.h"

#include "app/settings.h"
#include "common/text_trim.h"
#include "engine/element.h"

namespace zeko::mediabench {
namespace {

constexpr auto kSyncLimit = std::chrono::seconds(120);

} // namespace

MediaApp::~MediaApp() {
    if (m_scene) m_scene->Quit();
}

Result<void> MediaApp::Start(const std::filesystem::path& workDir) {
    using namespace app;
    std::error_code ec;
    std::filesystem::remove_all(workDir / "store", ec);
    SettingsLayer folders;
    folders.origin = "the media benchmark";
    folders.dataDir = workDir / "store" / "data";
    folders.cacheDir = workDir / "store" / "cache";
    auto settings = ResolveSettings({DemoSettingsLayer(), folders}, ProcessEnvironment());
    if (!settings) return Error{settings.error()};
    for (const auto& dir : {settings->dataDir, settings->cacheDir}) std::filesystem::create_directories(dir, ec);

    platform::PlatformOptions options;
    options.display = platform::Display::Headless;
    options.width = kWidth;
    options.height = kHeight;
    options.assetsFolder = AssetsDir().string();
    auto platform = platform::PlatformApp::Create(options);
    if (!platform) return Error{"cannot start the platform: " + platform.error()};
    m_platform = std::move(*platform);

    auto server = DemoServer::Start(settings->pathToken);
    if (!server) return Error{server.error()};
    m_server = std::move(*server);
    CurlHttpSettings http;
    http.connectTo.push_back(m_server->ConnectTo());
    m_http = std::make_unique<CurlHttpClient>(http);
    platform::GstMediaSettings mediaSettings;
    mediaSettings.audio = platform::AudioOutput::Silent;
    mediaSettings.connectTo = http.connectTo;
    auto media = platform::GstMediaService::Create(mediaSettings);
    if (!media) return Error{media.error()};
    m_media = std::move(*media);

    m_scene = std::make_unique<Scene>(m_platform->services());
    m_platform->ApplyScreen(m_scene->screen());
    m_scene->application().persistentDataPath = settings->dataDir.string();
    m_scene->application().temporaryCachePath = settings->cacheDir.string();
    auto assembly = SceneAssembly::Assemble(*m_scene, *settings, AssetsDir(), m_http.get(), m_media.get());
    if (!assembly) return Error{assembly.error()};
    m_assembly = std::move(*assembly);
    Element* systems = m_scene->Find("Systems");
    m_modal = systems->GetComponent<ModalWindow>();
    m_video = systems->GetComponent<VideoPlayerController>();
    m_sounds = systems->GetComponent<SoundPlayback>();
    if (!m_modal || !m_video || !m_sounds) return Error{"scene assembly made no main screen, video controller or sound playback"};

    m_frontend = std::make_unique<PlatformFrontend>(*m_platform, false);
    m_driver = std::make_unique<Driver>(*m_scene, *m_frontend, m_clock, DriverHooks{m_assembly->ready(), m_http.get()},
                                        std::chrono::steady_clock::now() + kSyncLimit, "the media benchmark's sync limit");
    if (auto r = m_driver->RunUntil(UntilCondition::Ready); !r) return r;
    return m_driver->RunUntil(UntilCondition::Idle);
}

Result<Film> MediaApp::FilmOf(const std::string& targetId, int n) {
    const StringTable& targets = *m_modal->TargetsList;
    for (std::size_t h = 0; h < targets.size(); ++h) {
        if (targets[h].empty() || targets[h][0] != targetId) continue;
        if (h >= m_modal->WWWVideo.size() || int(m_modal->WWWVideo[h].size()) <= n) break;
        const StringTriple& v = m_modal->WWWVideo[h][n];
        return Film{v[0], std::atoi(v[2].c_str())};
    }
    return Error{"the demo has no film " + std::to_string(n) + " of " + targetId};
}

void MediaApp::ShowFilm(const std::string& targetId, const Film& film) {
    m_modal->CallOnTargetFoundModalWindow(targetId);
    m_driver->Frame();
    m_modal->Search_Target = true;
    if (m_modal->HomePanel) m_modal->HomePanel->SetActive(false);
    if (m_modal->AllVideoPanel) m_modal->AllVideoPanel->SetActive(true);
    m_video->videoUrl = film.location;
    m_video->currentVideoINT2D3D = film.mode;
    m_video->PrepareVideoPlayerGameObjects();
}

bool MediaApp::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        m_driver->Frame();
    }
    return true;
}

void MediaApp::RunFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    RunUntil([end] { return std::chrono::steady_clock::now() >= end; }, time + std::chrono::seconds(1));
}

Result<void> MediaApp::Screenshot(const std::filesystem::path& file) { return m_frontend->SaveScreenshot(*m_scene, file); }

} // namespace zeko::mediabench

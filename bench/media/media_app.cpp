/*
 * Drives the demo app for code that plays its films and sounds in real time. Start has to succeed
 * first, because it finds the components the later calls work through. A film then goes from
 * FilmOf to ShowFilm, and the caller runs frames with RunUntil or RunFor while it waits for the
 * result.
 */
#include "bench/media/media_app.h"

#include "common/text_trim.h"
#include "engine/element.h"

namespace zeko::mediabench {
Result<void> MediaApp::Start(const std::filesystem::path& workDir) {
    if (auto r = benchapp::StartDemoApp(m_app, m_clock, {.workDir = workDir, .origin = "the media benchmark", .media = true}); !r)
        return r;
    Element* systems = m_app.scene->Find("Systems");
    m_modal = systems->GetComponent<ModalWindow>();
    m_video = systems->GetComponent<VideoPlayerController>();
    m_sounds = systems->GetComponent<SoundPlayback>();
    if (!m_modal || !m_video || !m_sounds) return Error{"scene assembly made no main screen, video controller or sound playback"};
    return {};
}

Result<Film> MediaApp::FilmOf(const std::string& targetId, int n) {
    const StringTable& targets = *m_modal->TargetsList;
    // The row index h is shared: row h of WWWVideo holds the films of target h. A target with two
    // films answers n = 0 and 1; n = 2 leaves the loop for the error below.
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
    m_app.driver->Frame();
    m_modal->Search_Target = true;
    if (m_modal->HomePanel) m_modal->HomePanel->SetActive(false);
    if (m_modal->AllVideoPanel) m_modal->AllVideoPanel->SetActive(true);
    m_video->videoUrl = film.location;
    m_video->currentVideoINT2D3D = film.mode;
    m_video->PrepareVideoPlayerGameObjects();
}

bool MediaApp::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds runs no frame, and
    // one met by a late last frame still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        m_app.driver->Frame();
    }
    return true;
}

void MediaApp::RunFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    // The limit lies a second past the end, so the condition ends the wait, not the timeout.
    RunUntil([end] { return std::chrono::steady_clock::now() >= end; }, time + std::chrono::seconds(1));
}

Result<void> MediaApp::Screenshot(const std::filesystem::path& file) { return m_app.frontend->SaveScreenshot(*m_app.scene, file); }

} // namespace zeko::mediabench

// Plays the demo's films of each display mode (one streamed from the server) and one of its
// sounds in the app's own scene, and saves what the screen shows while they play:
//   zeko-media-shots OUT_DIR
// It drives the player directly rather than through the viewer's panels: it opens the target,
// shows the panel, hands the film to the video controller and makes sound rows from a stand-in
// row (the rows' layout belongs to the audio panel).
#include <cstdio>
#include <iostream>
#include <string_view>

#include "bench/media/media_app.h"
#include "engine/element.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/ui_controls.h"
#include "media/audio_slider_panel.h"
#include "media/video_slider_controls.h"

namespace {

using namespace zeko;
using namespace zeko::mediabench;
using namespace std::chrono_literals;

constexpr const char* kRow = R"(
templates:
  - name: SoundRowStandIn
    anchor: top-left
    pivot: [0, 1]
    sizeDelta: [1434, 340]
    image: {color: "#FFFFFF"}
    children:
      - {name: AudioPlayButton, anchor: left, anchoredPosition: [60, 0], sizeDelta: [150, 150], image: {sprite: Play, preserveAspect: true}, button: {}}
      - {name: AudioText, anchor: top-stretch, anchoredPosition: [120, -40], sizeDelta: [-300, 80], text: {text: "", font: "Noto Sans", fontSize: 40, color: "#323F4B"}}
      - name: sliderAudio
        anchor: bottom-stretch
        anchoredPosition: [120, 110]
        sizeDelta: [-380, 30]
        slider: {fillRect: sliderAudioFill}
        children:
          - {name: sliderAudioTrack, stretch: true, image: {color: "#D9DEE3"}}
          - {name: sliderAudioFill, anchorMin: [0, 0], anchorMax: [0, 1], sizeDelta: [0, 0], image: {color: "#D80202"}}
      - {name: LoadBar, anchor: bottom-left, anchoredPosition: [260, 60], sizeDelta: [10, 12], pivot: [0, 0.5], image: {color: "#9AA5B1"}}
      - {name: AudioCurrentTimeText, anchor: bottom-right, anchoredPosition: [-60, 60], sizeDelta: [400, 50], text: {text: "", font: "Noto Sans", fontSize: 34, color: "#7A7A7A", alignment: middle-right}}
)";

int Fail(const std::string& what) {
    std::cerr << "zeko-media-shots: " << what << "\n";
    return 1;
}

void Report(MediaPlayer& player, const std::string& name) {
    std::printf("%-14s time %.2f s of %.2f s, frame %lld of %llu, %s\n", name.c_str(), player.time(), player.length(),
                static_cast<long long>(player.frame()), static_cast<unsigned long long>(player.frameCount()),
                player.texture() ? (std::to_string(player.texture()->width) + "x" + std::to_string(player.texture()->height)).c_str() : "no picture");
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view usage = "usage: zeko-media-shots OUT_DIR";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << usage << "\n";
        return 0;
    }
    // A folder named like an option is a mistyped flag, not where screenshots should go.
    if (argc != 2 || argv[1][0] == '-') return Fail(std::string(usage));
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    MediaApp app;
    if (auto r = app.Start(out / "work"); !r) return Fail(r.error());

    struct Shot {
        const char* target;
        int n;
        const char* name;
    };
    for (const Shot& shot : {Shot{"SM03", 0, "film-mode-0"}, Shot{"SM04", 0, "film-mode-30"}, Shot{"SM05", 0, "film-3d"},
                             Shot{"SM06", 0, "film-streamed"}}) {
        auto film = app.FilmOf(shot.target, shot.n);
        if (!film) return Fail(film.error());
        std::printf("%-14s %s (mode %d)\n", shot.name, film->location.c_str(), film->mode);
        app.ShowFilm(shot.target, *film);
        const bool panel = film->mode == 0 || film->mode == 30;
        MediaPlayer& player = panel ? *app.video().vantoVideoPlayer : *app.video().videoPlayer3D;
        if (!app.RunUntil([&] { return player.isPlaying() || !player.error().empty(); }))
            return Fail(std::string(shot.name) + ": the film did not start");
        if (!player.error().empty()) return Fail(std::string(shot.name) + ": " + player.error());
        app.RunFor(1500ms);
        // A tap on the picture shows the controls, with the seek bar where the film is.
        if (panel) app.video().ActivateVideoButtons();
        app.RunFor(300ms);
        Report(player, shot.name);
        if (auto r = app.Screenshot(out / (std::string(shot.name) + ".png")); !r) return Fail(r.error());
        app.video().DefaultVideoPlayerGameObjects();
    }

    // A sound of the audio guide, from the server into the cache, playing in its row.
    auto loaded = LoadSceneText(app.scene(), kRow, "sound row stand-in");
    if (!loaded) return Fail(loaded.error());
    ModalWindow& modal = app.modal();
    const StringTable& targets = *modal.TargetsList;
    std::size_t h = 0;
    while (h < targets.size() && (targets[h].empty() || targets[h][0] != "SM07")) ++h;
    if (h >= modal.WWWAudio.size() || modal.WWWAudio[h].empty()) return Fail("the demo has no sounds for SM07");
    modal.CallOnTargetFoundModalWindow("SM07");
    app.driver().Frame();
    modal.AllAudioPanel->SetActive(true);
    std::vector<AudioSliderPanel*> rows;
    for (std::size_t k = 0; k < modal.WWWAudio[h].size(); ++k) {
        Element* row = app.scene().Instantiate(*app.scene().Template("SoundRowStandIn"), modal.AudioListContent);
        row->SetLocalPosition({-717, -348.0f * float(k), 0});
        auto* panel = row->AddComponent<AudioSliderPanel>();
        if (auto r = panel->Bind(&app.media()); !r) return Fail(r.error());
        panel->AudioText->text = "Station " + std::to_string(k + 1);
        rows.push_back(panel);
    }
    app.sounds().SetRows(rows);
    // The streamed one if there is one, else the first.
    std::size_t chosen = 0;
    for (std::size_t k = 0; k < modal.WWWAudio[h].size(); ++k)
        if (modal.WWWAudio[h][k][1] != "0") chosen = k;
    const StringPair& sound = modal.WWWAudio[h][chosen];
    const std::string textPath = sound[1] == "0" ? sound[0] : sound[1];
    std::printf("%-14s %s\n", "sound", sound[0].c_str());
    app.sounds().PressRow(int(chosen), sound[0], textPath);
    AudioSliderPanel* row = rows[chosen];
    if (!app.RunUntil([&] { return modal.sound_plays && row->soundTarget->time() > 3; }, 30s)) return Fail("the sound did not play");
    row->sliderAudio->SetValue(row->soundTarget->time() / row->soundTarget->length());
    row->ChangeAudioTime();
    app.RunFor(200ms);
    std::printf("%-14s %.2f s of %.2f s, row shows \"%s\", cached at %s\n", "sound", row->soundTarget->time(),
                row->soundTarget->length(), row->AudioCurrentTimeText->text.c_str(), app.sounds().clipTarget.c_str());
    if (auto r = app.Screenshot(out / "sound-row.png"); !r) return Fail(r.error());
    std::cout << "zeko-media-shots: screenshots in " << std::filesystem::absolute(out).string() << "\n";
    return 0;
}

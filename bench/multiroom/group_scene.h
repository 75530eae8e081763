#pragma once
// The group screen of the multi-room benchmarks: the app's scene at 1080 x 1920 without a
// renderer, the sync controller (its own chain off) and the multi-room controller on a data folder
// of its own, the real picture codec, and the download layer lifted off the screen.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/element.h"
#include "engine/headless_services.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "multiroom/panel_multi_app.h"
#include "platform/images/sdl_image_codec.h"
#include "sync/prepare_target_features.h"

namespace zeko::bench {

struct GroupScene {
    // `folder`: the data folder; the group folder is its "g/".
    explicit GroupScene(const std::filesystem::path& folder) {
        SetConsoleLog(false);
        std::filesystem::create_directories(folder / "g");
        scene = std::make_unique<Scene>(Services{&text, &sprites, &codec, nullptr});
        scene->screen().width = 1080;
        scene->screen().height = 1920;
        if (auto loaded = LoadSceneFile(*scene, std::filesystem::path(ZEKO_MULTIROOM_ASSETS_DIR) / "scene/main.yaml"); !loaded)
            throw std::runtime_error(loaded.error());
        Element* systems = scene->Find("Systems");
        SyncSettings settings;
        settings.dataFolder = folder.string();
        sync = systems->AddComponent<PrepareTargetFeatures>(settings);
        sync->enabled = false;
        if (auto bound = sync->Bind(scene->root()); !bound) throw std::runtime_error(bound.error());
        sync->urlsaveAndroidMultiRooms = "/g/";
        panel = systems->AddComponent<PanelMultiApp>();
        if (auto bound = panel->Bind(scene->root()); !bound) throw std::runtime_error(bound.error());
        panel->Connect(sync);
        panel->urlsaveAndroidMultiRooms = "/g/";
        scene->Find("CanvasDownloadPanel")->SetActive(false);
    }
    void Frame() { scene->Frame(1.0f / 60); }

    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    platform::SdlImageCodec codec;
    std::unique_ptr<Scene> scene;
    PrepareTargetFeatures* sync = nullptr;
    PanelMultiApp* panel = nullptr;
};

} // namespace zeko::bench

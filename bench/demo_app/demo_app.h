#pragma once
// The whole app on the built-in demo exhibition for the benchmarks that measure what a visitor
// sees: the scene put together by scene assembly on a headless platform, synchronised from the
// in-process demo server into a fresh store until ready and idle, frames drawn offscreen.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_server.h"
#include "app/driver.h"
#include "app/platform_frontend.h"
#include "app/scene_assembly.h"
#include "engine/clock.h"
#include "engine/result.h"
#include "engine/scene.h"
#include "platform/http/curl_http_client.h"
#include "platform/media/gst_media_service.h"
#include "platform/platform_app.h"

namespace zeko::benchapp {

struct DemoAppOptions {
    std::filesystem::path workDir;  // the store goes below it, fresh for every start
    std::string origin = "the benchmark";
    int width = 1080, height = 1920;
    bool media = false;             // films and sounds on GStreamer with a silent audio sink
    std::chrono::seconds syncLimit = std::chrono::seconds(120);
};

struct DemoApp {
    std::unique_ptr<platform::PlatformApp> platform;
    std::unique_ptr<app::DemoServer> server;
    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<platform::GstMediaService> media;
    std::unique_ptr<app::SceneAssembly> assembly;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<app::PlatformFrontend> frontend;
    std::unique_ptr<app::Driver> driver;

    ~DemoApp() {
        if (scene) scene->Quit();
    }
};

// Starts the app on `clock` and runs it until ready and idle.
Result<void> StartDemoApp(DemoApp& app, Clock& clock, const DemoAppOptions& options);

} // namespace zeko::benchapp

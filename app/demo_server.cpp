/*
 * Runs a content server inside this process and supplies what leads the app to it: a settings
 * layer naming a fixed host over plain HTTP, and a connection entry that sends that host's port 80
 * to the port the server really got.
 */
#include "app/demo_server.h"

#include <filesystem>

#include "zeko/server/ContentServer.h"

namespace zeko::app {

SettingsLayer DemoSettingsLayer() {
    SettingsLayer layer;
    layer.origin = "--demo";
    layer.scheme = "http://";
    layer.host = kDemoHost;
    // The demo's camera is a recorded walk past three of its exhibits.
    layer.camera = "pictures:" ZEKO_DEMO_WALK_DIR;
    return layer;
}

Result<std::unique_ptr<DemoServer>> DemoServer::Start(const std::string& pathToken) {
    const std::filesystem::path content = ZEKO_DEMO_CONTENT_DIR;
    std::error_code ec;
    // Looking for the `groups` subfolder tells content that was not built apart from a server
    // failure, so the message can name the target to build.
    if (!std::filesystem::is_directory(content / "groups", ec))
        return Error{"the demo content " + content.string() + " is missing; build the target zeko_demo_content"};
    server::ServerOptions options;
    options.pathToken = pathToken;
    options.logRequests = false;
    auto started = server::StartOnLoopback(content, std::move(options));
    if (!started) return Error{"cannot start the demo server: " + started.error()};
    // The constructor is private, which rules out make_unique. Start() fills m_server before
    // handing the object out, and ConnectTo() relies on that.
    std::unique_ptr<DemoServer> demo(new DemoServer());
    demo->m_server = std::move(*started);
    return demo;
}

DemoServer::~DemoServer() {
    if (m_server) m_server->Stop();
}

std::string DemoServer::ConnectTo() const {
    return std::string(kDemoHost) + ":80:127.0.0.1:" + std::to_string(m_server->Port());
}

} // namespace zeko::app

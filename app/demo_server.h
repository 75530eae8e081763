#pragma once
// `--demo`: the reference content server in the process, on a free loopback port, serving the
// built-in demo content. The app reaches it under a fixed host name mapped to that port, so the
// store's folder name stays the same and the next demo start is an update run.
#include <memory>
#include <string>

#include "app/settings.h"
#include "engine/result.h"

namespace zeko::server {
class ContentServer;
}

namespace zeko::app {

inline constexpr const char* kDemoHost = "zeko-demo.invalid";

// The settings `--demo` puts in front of the flags (so `--group 27` still picks the group).
SettingsLayer DemoSettingsLayer();

class DemoServer {
public:
    // Serves the demo content folder with the given path token.
    static Result<std::unique_ptr<DemoServer>> Start(const std::string& pathToken);
    ~DemoServer();

    // The CURLOPT_CONNECT_TO entry that sends the demo host's connections to the server.
    std::string ConnectTo() const;

private:
    DemoServer() = default;
    std::unique_ptr<server::ContentServer> m_server;
};

} // namespace zeko::app

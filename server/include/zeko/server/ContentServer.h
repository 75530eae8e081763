#pragma once
// The reference content server as a library: tests and the app's demo mode start it in-process on
// a loopback port; the zeko-server executable is a thin command line around it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/result.h"
#include "zeko/server/Faults.h"

namespace zeko::server {

// The path token compiled in (CMake cache variable ZEKO_PATH_TOKEN).
std::string DefaultPathToken();

struct ServerOptions {
    std::filesystem::path contentDir;
    std::string host = "127.0.0.1";
    int port = 0;  // 0 picks a free port; Port() tells which.
    std::string pathToken = DefaultPathToken();
    // Both set: HTTPS with this certificate chain and key (PEM). Otherwise plain HTTP, which is
    // allowed only on a loopback host unless allowPlainHttpOnAnyHost is set.
    std::filesystem::path tlsCertFile;
    std::filesystem::path tlsKeyFile;
    bool allowPlainHttpOnAnyHost = false;
    // SQLite file of the file index; empty: a file per content folder in the state folder
    // ($XDG_STATE_HOME/zeko-server); ":memory:" keeps it in memory.
    std::string indexPath;
    std::chrono::seconds rescanInterval{0};  // 0: rescan only on request
    bool adminEndpoint = false;              // POST /_zeko/faults and /_zeko/rescan, loopback clients only
    int threads = 128;                       // worker threads; each serves one complete request at a time
    // How long an idle keep-alive connection stays open.
    std::chrono::seconds keepAliveTimeout{1};
    // A request must arrive whole (head and body, or the TLS handshake) within this time of its
    // first byte, or it is answered 408 and the connection closed.
    std::chrono::milliseconds headTimeout{10'000};
    // Open connections at most; one more is answered 503 and closed. Every connection waiting
    // for its request costs a buffer only, never a worker thread.
    size_t maxConnections = 4096;
    bool logRequests = true;
    // Unix seconds "now", for change times and notifications; tests replace it.
    std::function<std::int64_t()> clock;
};

struct RescanReport {
    int added = 0;
    int changed = 0;
    int deleted = 0;
    int unchanged = 0;
    double seconds = 0;
};

class ContentServer {
public:
    // Loads and validates the content folder and scans it into the index; nothing listens yet.
    static Result<std::unique_ptr<ContentServer>> Create(ServerOptions options);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds the socket and serves from a background thread.
    Result<void> Start();
    void Stop();
    int Port() const;
    // "http://127.0.0.1:PORT" or "https://...", without a trailing slash.
    std::string BaseUrl() const;

    // Scans the content folder again. A malformed folder is refused and the last good content stays served.
    Result<RescanReport> Rescan();

    FaultInjector& Faults();

private:
    struct Impl;
    explicit ContentServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Creates and starts a server for contentDir on a free loopback port with plain HTTP and an
// in-memory index unless options say otherwise (the app's --demo mode uses this).
Result<std::unique_ptr<ContentServer>> StartOnLoopback(const std::filesystem::path& contentDir, ServerOptions options = {});

} // namespace zeko::server

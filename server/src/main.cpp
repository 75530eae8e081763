// zeko-server: serves a content folder over the content protocol (see server/README.md).
#include <CLI/CLI.hpp>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "BufferedLogSink.h"
#include "CheckMarkers.h"
#include "ContentLoader.h"
#include "LogText.h"
#include "zeko/server/ContentServer.h"

namespace {

using zeko::server::ContentServer;
using zeko::server::ServerOptions;

// "CLASS=VALUE" → the two halves; false when there is no '='.
bool SplitAssignment(const std::string& text, std::string& name, std::string& value) {
    // Splits at the first '=', so "a=b=c" gives "a" and "b=c". Without one, name and value keep
    // what they held before the call.
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    name = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// Loads the folder without starting a server. Warnings go to stderr and leave the exit code at 0;
// content that does not load gives 1. The summary goes to stdout, so it can be piped on its own.
int Check(const std::string& contentDir) {
    auto content = zeko::server::LoadContent(contentDir);
    if (!content) {
        std::cerr << "zeko-server: " << zeko::server::LogSafe(content.error()) << "\n";
        return 1;
    }
    for (const auto& warning : content->warnings) std::cerr << "warning: " << zeko::server::LogSafe(warning) << "\n";
    for (const auto& group : content->groups) {
        std::cout << "group " << group.id << ": " << group.topNews.size() << " top news, " << group.categories.size() << " room categories, "
                  << group.rooms.size() << " rooms, " << group.files.size() << " files\n";
        for (const auto& roomId : group.rooms) {
            // Relies on each id in group.rooms having a room in the same content, since the result
            // is dereferenced directly.
            const auto& room = *content->FindRoom(roomId);
            std::cout << "  room " << room.account << "/" << room.id << " \"" << zeko::server::LogSafe(room.title) << "\": " << room.targets.size() << " targets, "
                      << room.contentRecords.size() << " content records, " << room.files.size() << " files\n";
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"zeko-server: the reference content server of Zeko Guide. The content folder format is in server/README.md."};
    // Exactly one subcommand has to be given; otherwise parsing fails with a usage error.
    app.require_subcommand(1);

    // The options below bind to these fields by reference, so the defaults shown in the help are
    // the ones ServerOptions starts with, and this object has to outlive the parsing.
    ServerOptions options;
    std::string contentDir;
    int rescanSeconds = 0;
    std::vector<std::string> statusFaults, cutFaults, delayFaults;
    std::string nthFile;
    bool quiet = false;

    CLI::App* serve = app.add_subcommand("serve", "serve a content folder");
    serve->add_option("--content", contentDir, "content folder")->required();
    serve->add_option("--host", options.host, "address to listen on (plain HTTP only on loopback)")->capture_default_str();
    serve->add_option("--port", options.port, "port (0: a free one, printed at start)")->capture_default_str();
    serve->add_option("--tls-cert", options.tlsCertFile, "certificate chain (PEM); with --tls-key serves HTTPS");
    serve->add_option("--tls-key", options.tlsKeyFile, "private key (PEM)");
    serve->add_flag("--allow-plain-http", options.allowPlainHttpOnAnyHost, "allow plain HTTP on a non-loopback host");
    serve->add_option("--index", options.indexPath, "SQLite file of the file index, or :memory: (default: a file in $XDG_STATE_HOME/zeko-server)");
    serve->add_option("--rescan", rescanSeconds, "rescan the content folder every SECONDS (SIGHUP rescans at once)");
    serve->add_option("--path-token", options.pathToken, "name of the file folder in addresses")->capture_default_str();
    serve->add_option("--threads", options.threads, "worker threads (each serves one complete request at a time)")->capture_default_str();
    serve->add_option("--max-connections", options.maxConnections, "open connections at most (one more is answered 503)")->capture_default_str();
    // Parsed as a plain number and turned into a duration after parsing, like rescanSeconds.
    int keepAlive = 5;
    serve->add_option("--keep-alive", keepAlive, "seconds an idle connection stays open")->capture_default_str();
    serve->add_flag("--admin", options.adminEndpoint, "enable POST /_zeko/faults and /_zeko/rescan for loopback clients");
    serve->add_flag("--quiet", quiet, "do not log every request");
    serve->add_option("--fault", statusFaults, "CLASS=STATUS: answer a request class with an HTTP status");
    serve->add_option("--fault-cut", cutFaults, "CLASS: cut the connection half-way through the answer");
    serve->add_option("--fault-delay", delayFaults, "CLASS=MS: delay the answer");
    serve->add_option("--fail-nth-file", nthFile, "N[=STATUS]: the Nth file download fails (STATUS 0 cuts the connection)");

    CLI::App* check = app.add_subcommand("check", "load and validate a content folder, print what it holds");
    std::string checkDir;
    check->add_option("--content", checkDir, "content folder")->required();

    CLI::App* markers = app.add_subcommand("check-markers", "score each room's marker pictures and warn about those that will scan badly");
    std::string markersDir;
    markers->add_option("--content", markersDir, "content folder")->required();

    // The macro returns from main by itself on a bad command line, and also for --help, which ends
    // with 0.
    CLI11_PARSE(app, argc, argv);
    // Both checking commands return here, before signal handling, the file limit or a socket is
    // touched.
    if (check->parsed()) return Check(checkDir);
    if (markers->parsed()) return zeko::server::CheckMarkersCommand(markersDir, std::cout, std::cerr);

    options.contentDir = contentDir;
    options.rescanInterval = std::chrono::seconds(rescanSeconds);
    options.logRequests = !quiet;
    options.keepAliveTimeout = std::chrono::seconds(keepAlive);

    // Signals are taken by this thread alone (sigwait below), so block them before any other starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so none of them takes these signals. They have to be blocked
    // for sigwait too: otherwise the default action of SIGHUP, for one, would end the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a socket whose client has gone then fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    zeko::server::BufferedLogSink::WriteOutOnFatalSignals();

    // Every connection takes a file handle: the usual soft limit of 1,024 would run out long
    // before --max-connections.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // Raises the soft limit and does not lower it. With a soft limit of 1,024 and 4,096
        // connections it asks for 4,352; a hard limit of 2,048 would cap that at 2,048.
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, std::max<rlim_t>(files.rlim_cur, options.maxConnections + 256));
        // The result is not checked: if the limit cannot be changed, the server starts with the
        // one it has.
        setrlimit(RLIMIT_NOFILE, &files);
    }
    auto server = ContentServer::Create(options);
    if (!server) {
        std::cerr << "zeko-server: " << zeko::server::LogSafe(server.error()) << "\n";
        return 1;
    }
    // The faults are set before Start, so the first request already meets them. A fault option
    // that is refused ends with 2, a server that cannot be made or started with 1.
    auto& faults = (*server)->Faults();
    std::string name, value;
    for (const auto& f : statusFaults) {
        // The short circuit keeps SetStatus from seeing a name left over from an earlier option
        // when there is no '='.
        if (!SplitAssignment(f, name, value) || !faults.SetStatus(name, std::atoi(value.c_str()))) {
            std::cerr << "zeko-server: --fault " << f << ": expected CLASS=STATUS with a known class\n";
            return 2;
        }
    }
    for (const auto& f : cutFaults) {
        if (!faults.SetCut(f)) {
            std::cerr << "zeko-server: --fault-cut " << f << ": unknown request class\n";
            return 2;
        }
    }
    for (const auto& f : delayFaults) {
        if (!SplitAssignment(f, name, value) || !faults.SetDelay(name, std::chrono::milliseconds(std::atoi(value.c_str())))) {
            std::cerr << "zeko-server: --fault-delay " << f << ": expected CLASS=MS with a known class\n";
            return 2;
        }
    }
    if (!nthFile.empty()) {
        // "3" fails the third download with 500, while "3=404" fails it with 404.
        int status = 500;
        std::string n = nthFile;
        if (SplitAssignment(nthFile, name, value)) {
            n = name;
            status = std::atoi(value.c_str());
        }
        faults.FailNthFile(std::atoi(n.c_str()), status);
    }
    if (auto r = (*server)->Start(); !r) {
        std::cerr << "zeko-server: " << zeko::server::LogSafe(r.error()) << "\n";
        return 1;
    }
    std::printf("zeko-server: listening on %s/\n", (*server)->BaseUrl().c_str());
    // stdout is fully buffered when it is a pipe, so without the flush a parent process waiting
    // for this line would not get it. With --port 0 the line is how the caller learns the port.
    std::fflush(stdout);

    // SIGHUP rescans and goes back to waiting; SIGINT and SIGTERM leave the loop. A signal that
    // comes in during a rescan stays pending, because it is blocked, and is taken by the next
    // sigwait.
    while (true) {
        int received = 0;
        // sigwait returns an error number on failure and leaves no usable signal, so the loop
        // waits again.
        if (sigwait(&signals, &received) != 0) continue;
        if (received == SIGHUP) {
            (void)(*server)->Rescan();
            continue;
        }
        break;
    }
    (*server)->Stop();
    // SIGINT and SIGTERM both count as an orderly end and give 0, which the executable's tests
    // rely on.
    return 0;
}

// Whole-process start-up benchmarks of zeko-guide, each against a baseline launched the same way
// in the same run, in alternating rounds (medians with their spread):
//   1. launch to the first control request's bytes on a loopback listener, against curl posting
//      the same request (with the cache folder kept from the last start, and with an empty one);
//   2. an offline launch (the server refuses connections) to idle with the simulated clock, against
//      `zeko-guide --version` (the process alone);
//   3. the demo's update run (nothing changed) from launch to the home screen ready, against the same;
//   4. a window start under a display (an Xvfb of its own when none is set) to the end of the first
//      frame, exit included, against --version under the same display;
//   5. the memory (resident and proportional set) of the headless app idle on the demo's drawn
//      home screen, with the demo's server in the process and alone against a `zeko-server` on
//      loopback (the server's memory is not the app's), against the app idle offline on an empty screen.
// `--compare OTHER_ZEKO_GUIDE` runs every figure for another build too, to compare two versions.
// Usage: zeko-startup-bench [--rounds N] [--work DIR] [--guide PATH] [--compare PATH]
//                           [--server ZEKO_SERVER] [--content DEMO_CONTENT]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int rounds = 7;
    std::string work = "/tmp/zeko-startup-bench";
    std::string guide = ZEKO_GUIDE_BINARY;
    std::string compare;
    std::string server = ZEKO_SERVER_BINARY;
    std::string content = ZEKO_DEMO_CONTENT;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--rounds") o.rounds = std::max(1, std::stoi(value));
        else if (flag == "--work") o.work = value;
        else if (flag == "--guide") o.guide = value;
        else if (flag == "--compare") o.compare = value;
        else if (flag == "--server") o.server = value;
        else if (flag == "--content") o.content = value;
        else {
            std::cerr << "zeko-startup-bench: unknown flag " << flag << "\n";
            std::exit(2);
        }
    }
    return o;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Launch to exit in milliseconds; nullopt when it failed.
std::optional<double> TimeToExit(const std::vector<std::string>& argv) {
    const auto start = Clock::now();
    pid_t pid = Spawn(argv);
    if (pid < 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return Ms(Clock::now() - start);
}

// Launch to exit in milliseconds, whatever the exit code (a run stopped by --max-seconds).
std::optional<double> TimeToAnyExit(const std::vector<std::string>& argv) {
    const auto start = Clock::now();
    pid_t pid = Spawn(argv);
    if (pid < 0) return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return std::nullopt;
    return Ms(Clock::now() - start);
}

struct Memory {
    double rss = 0, pss = 0;  // MiB
};

// Resident and proportional set of a process (PSS shares the library pages with the processes
// that map them too), from /proc/PID/smaps_rollup.
Memory MemoryOf(pid_t pid) {
    Memory m;
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r");
    if (!f) return m;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "Rss: %ld kB", &kib) == 1) m.rss = double(kib) / 1024;
        else if (std::sscanf(line, "Pss: %ld kB", &kib) == 1) m.pss = double(kib) / 1024;
    }
    std::fclose(f);
    return m;
}

// The app's memory while it idles after drawing its screen: the largest sample between half a
// second and a second and a half after the screenshot appears.
std::optional<Memory> IdleMemory(const std::vector<std::string>& argv, const fs::path& shot) {
    fs::remove(shot);
    pid_t pid = Spawn(argv);
    if (pid < 0) return std::nullopt;
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (!fs::exists(shot) && Clock::now() < limit && waitpid(pid, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto drawn = Clock::now();
    Memory largest;
    while (Clock::now() < drawn + std::chrono::milliseconds(1500) && waitpid(pid, nullptr, WNOHANG) == 0) {
        if (Clock::now() > drawn + std::chrono::milliseconds(500)) {
            const Memory now = MemoryOf(pid);
            largest.rss = std::max(largest.rss, now.rss);
            largest.pss = std::max(largest.pss, now.pss);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (largest.rss == 0) return std::nullopt;
    return largest;
}

// An X display for the window figure: the one set, else an Xvfb of our own for the run.
class Display {
public:
    Display() {
        if (const char* set = std::getenv("DISPLAY"); set && *set) {
            m_name = set;
            return;
        }
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        for (int n = 90; n < 110 && m_name.empty(); ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            m_server = Spawn({"/usr/bin/Xvfb", ":" + std::to_string(n), "-screen", "0", "1280x2000x24", "-nolisten", "tcp"});
            const auto limit = Clock::now() + std::chrono::seconds(10);
            while (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) m_name = ":" + std::to_string(n);
        }
        if (!m_name.empty()) setenv("DISPLAY", m_name.c_str(), 1);
    }
    ~Display() {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    pid_t m_server = -1;
};

// A TCP socket on a free loopback port: listening, or only bound (so that connections to it are
// refused at once).
struct LoopbackSocket {
    explicit LoopbackSocket(bool listening) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        if (listening) listen(fd, 16);
        socklen_t length = sizeof address;
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(fd); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    int fd = -1;
    int port = 0;
};

// A loopback listener that notes when the first bytes of a request arrive and answers every
// request with a first-init answer of one room, then closes.
class FirstBytesListener {
public:
    FirstBytesListener() : m_socket(true) {}
    int port() const { return m_socket.port; }

    // Waits for one connection's first bytes; their arrival time, or nullopt after `limit`.
    std::optional<Clock::time_point> WaitForRequest(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        pollfd listening{m_socket.fd, POLLIN, 0};
        if (poll(&listening, 1, int(limit.count())) <= 0) return std::nullopt;
        int connection = accept(m_socket.fd, nullptr, nullptr);
        if (connection < 0) return std::nullopt;
        pollfd reading{connection, POLLIN, 0};
        std::optional<Clock::time_point> arrived;
        char bytes[4096];
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (poll(&reading, 1, std::max(1, left)) > 0 && recv(connection, bytes, sizeof bytes, 0) > 0) {
            arrived = Clock::now();
            static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n0{0{1";
            send(connection, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        }
        close(connection);
        return arrived;
    }

private:
    LoopbackSocket m_socket;
};

// Launch to the first request's bytes on the listener; the process is stopped there.
std::optional<double> TimeToFirstRequest(FirstBytesListener& listener, const std::vector<std::string>& argv) {
    const auto start = Clock::now();
    pid_t pid = Spawn(argv);
    if (pid < 0) return std::nullopt;
    auto arrived = listener.WaitForRequest(std::chrono::seconds(20));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!arrived) return std::nullopt;
    return Ms(*arrived - start);
}

struct Series {
    std::string name;
    std::vector<double> values;
    int failures = 0;
    void Add(std::optional<double> v) {
        if (v) values.push_back(*v);
        else ++failures;
    }
    double Median() const {
        if (values.empty()) return 0;
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

void Print(const Series& s, const Series* baseline) {
    char line[256];
    if (s.values.empty()) {
        std::snprintf(line, sizeof line, "  %-58s   failed (%d)", s.name.c_str(), s.failures);
    } else {
        auto [low, high] = std::minmax_element(s.values.begin(), s.values.end());
        int n = std::snprintf(line, sizeof line, "  %-58s %8.1f ms [%.1f .. %.1f]", s.name.c_str(), s.Median(), *low, *high);
        if (baseline && baseline->Median() > 0)
            n += std::snprintf(line + n, sizeof line - n, "  %.2fx %s", s.Median() / baseline->Median(), baseline->name.c_str());
        if (s.failures) std::snprintf(line + n, sizeof line - n, "  (%d failed)", s.failures);
    }
    std::cout << line << "\n";
}

void PrintMemory(const Series& s, const Series* baseline) {
    char line[256];
    if (s.values.empty()) {
        std::snprintf(line, sizeof line, "  %-58s   failed (%d)", s.name.c_str(), s.failures);
    } else {
        auto [low, high] = std::minmax_element(s.values.begin(), s.values.end());
        int n = std::snprintf(line, sizeof line, "  %-58s %8.1f MiB [%.1f .. %.1f]", s.name.c_str(), s.Median(), *low, *high);
        if (baseline && baseline->Median() > 0)
            n += std::snprintf(line + n, sizeof line - n, "  %.2fx %s", s.Median() / baseline->Median(), baseline->name.c_str());
        if (s.failures) std::snprintf(line + n, sizeof line - n, "  (%d failed)", s.failures);
    }
    std::cout << line << "\n";
}

// Resident and proportional figures of one way to idle, as two series.
struct MemorySeries {
    Series rss, pss;
    void Add(std::optional<Memory> m) {
        rss.Add(m ? std::optional<double>(m->rss) : std::nullopt);
        pss.Add(m ? std::optional<double>(m->pss) : std::nullopt);
    }
};

// The reference server on a free loopback port with the demo content, for the app alone.
class ContentServer {
public:
    ContentServer(const std::string& binary, const std::string& content) {
        {
            LoopbackSocket probe(false);
            m_port = probe.port;
        }
        m_pid = Spawn({binary, "serve", "--content", content, "--port", std::to_string(m_port), "--index", ":memory:", "--quiet"});
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (m_pid > 0 && Clock::now() < limit && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(std::uint16_t(m_port));
            const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (up) {
                m_up = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~ContentServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool up() const { return m_up; }
    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }

private:
    pid_t m_pid = -1;
    int m_port = 0;
    bool m_up = false;
};

std::vector<std::string> GuideArgs(const std::string& guide, const fs::path& dir, std::vector<std::string> more) {
    std::vector<std::string> args{guide, "--headless", "--data-dir", (dir / "data").string(), "--cache-dir", (dir / "cache").string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    std::vector<std::string> guides{o.guide};
    if (!o.compare.empty()) guides.push_back(o.compare);
    const fs::path work = o.work;
    fs::remove_all(work);
    FirstBytesListener listener;
    LoopbackSocket refusing(false);
    const std::string listening = "127.0.0.1:" + std::to_string(listener.port());
    const std::string refused = "127.0.0.1:" + std::to_string(refusing.port);
    const std::string firstInit = "http://" + listening + "/?module=users&class=vantoARgoVelmorMultiRoomsCount";

    auto label = [&](std::size_t g, const std::string& what) {
        return what + (guides.size() > 1 ? (g == 0 ? " (this build)" : " (compared build)") : "");
    };
    Series curl{"curl: launch to the request on the wire", {}};
    std::vector<Series> firstWarm, firstCold, offline, update, version, window;
    std::vector<MemorySeries> memoryDemo, memoryAlone, memoryEmpty;
    Display display;
    ContentServer contentServer(o.server, o.content);
    if (!contentServer.up()) std::cerr << "zeko-startup-bench: " << o.server << " did not start; the app alone is not measured\n";
    for (std::size_t g = 0; g < guides.size(); ++g) {
        firstWarm.push_back({label(g, "app: launch to the first request, cache kept"), {}});
        firstCold.push_back({label(g, "app: launch to the first request, empty cache"), {}});
        offline.push_back({label(g, "app: offline launch to idle (simulated clock)"), {}});
        update.push_back({label(g, "app: demo update run, launch to ready"), {}});
        version.push_back({label(g, "app: --version (the process alone)"), {}});
        window.push_back({label(g, "app: window start to the end of the first frame"), {}});
        memoryDemo.push_back({{label(g, "app, demo server inside: RSS idle on home"), {}},
                              {label(g, "app, demo server inside: PSS idle on home"), {}}});
        memoryAlone.push_back({{label(g, "app alone, server on loopback: RSS on home"), {}},
                               {label(g, "app alone, server on loopback: PSS on home"), {}}});
        memoryEmpty.push_back({{label(g, "app offline, empty screen: RSS idle"), {}},
                               {label(g, "app offline, empty screen: PSS idle"), {}}});
        // The demo's store and the cache folder as a second start finds them.
        const fs::path dir = work / ("guide" + std::to_string(g));
        TimeToExit(GuideArgs(guides[g], dir / "demo", {"--demo", "--simulated-clock", "--until", "ready", "--screenshot",
                                                        (dir / "demo.png").string()}));
        TimeToExit(GuideArgs(guides[g], dir / "offline", {"--simulated-clock", "--until", "idle", "--scheme", "http://", "--host",
                                                           refused, "--screenshot", (dir / "offline.png").string()}));
        TimeToFirstRequest(listener, GuideArgs(guides[g], dir / "first", {"--scheme", "http://", "--host", listening, "--simulated-clock",
                                                                         "--until", "idle"}));
        if (contentServer.up())
            TimeToExit(GuideArgs(guides[g], dir / "alone", {"--scheme", "http://", "--host", contentServer.host(), "--simulated-clock",
                                                            "--until", "ready"}));
    }

    std::cout << "zeko-startup-bench: " << o.rounds << " alternating rounds\n";
    for (int round = 0; round < o.rounds; ++round) {
        curl.Add(TimeToFirstRequest(listener, {"/usr/bin/curl", "-s", "-o", "/dev/null", "--data", "goVelmorARKey02=26", firstInit}));
        for (std::size_t g = 0; g < guides.size(); ++g) {
            const fs::path dir = work / ("guide" + std::to_string(g));
            const std::vector<std::string> server{"--scheme", "http://", "--host", listening, "--simulated-clock", "--until", "idle"};
            firstWarm[g].Add(TimeToFirstRequest(listener, GuideArgs(guides[g], dir / "first", server)));
            fs::remove_all(dir / "cold");
            firstCold[g].Add(TimeToFirstRequest(listener, GuideArgs(guides[g], dir / "cold", server)));
            offline[g].Add(TimeToExit(GuideArgs(guides[g], dir / "offline",
                                                {"--simulated-clock", "--until", "idle", "--scheme", "http://", "--host", refused})));
            update[g].Add(TimeToExit(GuideArgs(guides[g], dir / "demo", {"--demo", "--simulated-clock", "--until", "ready"})));
            version[g].Add(TimeToExit({guides[g], "--version"}));
            if (!display.name().empty())
                window[g].Add(TimeToAnyExit({guides[g], "--data-dir", (dir / "window" / "data").string(), "--cache-dir",
                                             (dir / "window" / "cache").string(), "--scheme", "http://", "--host", refused,
                                             "--max-seconds", "0.001"}));
            const fs::path shot = dir / "idle.png";
            const fs::path script = dir / "idle.script";
            std::ofstream(script) << "screenshot " << shot.string() << "\nwait 3\n";
            memoryDemo[g].Add(IdleMemory(GuideArgs(guides[g], dir / "demo", {"--demo", "--until", "ready", "--script", script.string()}), shot));
            if (contentServer.up())
                memoryAlone[g].Add(IdleMemory(GuideArgs(guides[g], dir / "alone", {"--scheme", "http://", "--host", contentServer.host(), "--until",
                                                                                    "ready", "--script", script.string()}),
                                              shot));
            memoryEmpty[g].Add(IdleMemory(GuideArgs(guides[g], dir / "offline", {"--scheme", "http://", "--host", refused, "--until",
                                                                                  "idle", "--script", script.string()}),
                                          shot));
        }
    }

    std::cout << "Launch to the first control request (target: at most 50 ms)\n";
    Print(curl, nullptr);
    for (std::size_t g = 0; g < guides.size(); ++g) {
        Print(firstWarm[g], &curl);
        Print(firstCold[g], &curl);
    }
    std::cout << "Offline launch to idle (target: at most 150 ms) and the demo's update run to ready (target: at most 250 ms)\n";
    for (std::size_t g = 0; g < guides.size(); ++g) {
        Print(version[g], nullptr);
        Print(offline[g], &version[g]);
        Print(update[g], &version[g]);
    }
    std::cout << "Window start under the display " << (display.name().empty() ? "(none: skipped)" : display.name())
              << " (target: the first frame within 150 ms)\n";
    for (std::size_t g = 0; g < guides.size() && !display.name().empty(); ++g) Print(window[g], &version[g]);
    std::cout << "Memory, idle after drawing the screen (target: the app on the demo's home screen at most 40 MiB)\n";
    for (std::size_t g = 0; g < guides.size(); ++g) {
        PrintMemory(memoryEmpty[g].rss, nullptr);
        PrintMemory(memoryEmpty[g].pss, nullptr);
        PrintMemory(memoryDemo[g].rss, &memoryEmpty[g].rss);
        PrintMemory(memoryDemo[g].pss, &memoryEmpty[g].pss);
        PrintMemory(memoryAlone[g].rss, &memoryEmpty[g].rss);
        PrintMemory(memoryAlone[g].pss, &memoryEmpty[g].pss);
    }
    if (guides.size() > 1) {
        std::cout << "This build against the compared one\n";
        for (auto* s : {&firstWarm, &firstCold, &offline, &update, &window}) Print((*s)[0], &(*s)[1]);
        for (auto* m : {&memoryDemo, &memoryAlone, &memoryEmpty}) {
            PrintMemory((*m)[0].rss, &(*m)[1].rss);
            PrintMemory((*m)[0].pss, &(*m)[1].pss);
        }
    }
    return 0;
}

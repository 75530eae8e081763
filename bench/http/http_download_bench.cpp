// Downloads many small files one after the other, as a synchronisation does, and compares the
// time with `curl --config` fetching the same addresses over one connection in one process.
// "vs_curl" is our time divided by curl's, measured in the same run. Argument 0 stores the files
// in the system's temporary folder (a disk, whose journal makes the renames of the atomic
// downloads slow and noisy while other work writes), 1 in /dev/shm (the client's own cost).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/tests/temp_folder.h"
#include "platform/http/curl_http_client.h"

namespace {

constexpr int kFiles = 2000;
constexpr std::size_t kFileSize = 2048;

class FileServer {
public:
    FileServer() {
        m_server.set_tcp_nodelay(true);
        m_server.set_keep_alive_max_count(1000000);
        const std::string body(kFileSize, 'x');
        m_server.Get(R"(/f/(\d+))", [body](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "image/jpeg");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FileServer() {
        m_server.stop();
        m_thread.join();
    }
    std::string Address(int i) const { return "http://127.0.0.1:" + std::to_string(m_port) + "/f/" + std::to_string(i); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

FileServer& Server() {
    static FileServer server;
    return server;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One run of the curl command line over all files; seconds.
double CurlRun(const zeko::testing::TempFolder& folder) {
    const auto config = folder / "curl.cfg";
    {
        std::ofstream out(config);
        for (int i = 0; i < kFiles; ++i)
            out << "url = \"" << Server().Address(i) << "\"\noutput = \"" << folder / ("c" + std::to_string(i) + ".jpg")
                << "\"\n";
    }
    const auto start = std::chrono::steady_clock::now();
    if (std::system(("curl -sS --fail --config " + config).c_str()) != 0) throw std::runtime_error("curl failed");
    return SecondsSince(start);
}

// One run of sequential downloads through the client, pumped as the extra resume passes do.
double ClientRun(zeko::CurlHttpClient& client, const zeko::testing::TempFolder& folder) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFiles; ++i) {
        auto transfer = client.Download(Server().Address(i), folder / ("z" + std::to_string(i) + ".jpg"));
        while (!transfer->done()) {
            client.WaitForActivity(std::chrono::milliseconds(1));
            client.Pump();
        }
        if (transfer->error()) throw std::runtime_error(transfer->errorText());
    }
    return SecondsSince(start);
}

zeko::testing::TempFolder FolderFor(const benchmark::State& state) {
    return state.range(0) == 0 ? zeko::testing::TempFolder() : zeko::testing::TempFolder("/dev/shm");
}

double CurlBaseline(const benchmark::State& state) {
    static std::map<std::int64_t, double> seconds;
    if (!seconds.count(state.range(0))) {
        const auto folder = FolderFor(state);
        CurlRun(folder);  // warm-up: page cache, the server's thread pool
        seconds[state.range(0)] = CurlRun(folder);
    }
    return seconds[state.range(0)];
}

void BM_CurlCommandLine(benchmark::State& state) {
    const auto folder = FolderFor(state);
    for (auto _ : state) state.SetIterationTime(CurlRun(folder));
    state.counters["files"] = kFiles;
}

void BM_CurlHttpClientSequential(benchmark::State& state) {
    const auto folder = FolderFor(state);
    zeko::CurlHttpClient client;
    const double baseline = CurlBaseline(state);
    double total = 0;
    for (auto _ : state) {
        const double seconds = ClientRun(client, folder);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["files"] = kFiles;
    state.counters["connections"] = double(client.ConnectionsOpened());
    state.counters["vs_curl"] = total / double(state.iterations()) / baseline;
}

BENCHMARK(BM_CurlCommandLine)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurlHttpClientSequential)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

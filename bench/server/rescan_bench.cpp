// A rescan of a content folder with 20,000 unchanged files: one room of 2,000 targets with ten
// files each (marker, thumbnail, six gallery pictures, a description and a title text).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "zeko/server/ContentServer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTargets = 2000;

// Creates missing parent folders first, since a stream does not. The temporary stream is closed at
// the end of the statement, so the file is complete on return.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The folder, made once per process and removed at its end.
class LargeContent {
public:
    LargeContent() {
        // mkdtemp overwrites the X characters in place and creates the folder, so pattern has to
        // be a writable string and m_base is copied from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "zeko-server-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_base = pattern;
        const fs::path room = Path() / "groups/26/rooms/122";
        Write(Path() / "groups/26/group.yaml", "rooms:\n  - { id: \"122\", account: \"376\", title: Stadtmuseum }\n");
        std::string yaml = "targets:\n";
        for (int t = 0; t < kTargets; ++t) {
            // The offset gives ids of equal length, from T10000 to T11999.
            const std::string id = "T" + std::to_string(10000 + t);
            yaml += "  - id: " + id + "\n    title: Exponat " + std::to_string(t) + "\n    published: 2024-03-07 14:05\n"
                    "    pictures: [ {file: p1.jpg}, {file: p2.jpg}, {file: p3.jpg}, {file: p4.jpg}, {file: p5.jpg}, {file: p6.jpg} ]\n";
            const fs::path files = room / "files";
            // Filler in place of a real picture: 2048 copies of one letter, chosen by target
            // number, so target 0 gets a and target 27 gets b. All eight pictures of a target
            // share the same bytes.
            const std::string picture(2048, static_cast<char>('a' + t % 26));
            Write(files / "targets" / (id + ".jpg"), picture);
            Write(files / "thumbs" / (id + ".jpg"), picture);
            for (int p = 1; p <= 6; ++p) Write(files / "targets" / id / "pictures" / ("p" + std::to_string(p) + ".jpg"), picture);
            Write(files / "targets" / id / "pictures" / "p1.txt", "Beschreibung des Bildes " + std::to_string(t));
            Write(files / "targets" / id / "pictures" / "TITLEp1.txt", "Bild " + std::to_string(t));
        }
        Write(room / "room.yaml", yaml);
    }
    ~LargeContent() {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code error;
        fs::remove_all(m_base, error);
    }
    fs::path Path() const { return m_base / "content"; }

private:
    fs::path m_base;
};

void BM_RescanOfUnchangedFiles(benchmark::State& state) {
    zeko::server::ServerOptions options;
    // Static because the library may call this function several times while it settles the
    // iteration count. The 20,000 files are then written once, while the server is created anew on
    // each call.
    static const LargeContent content;
    options.contentDir = content.Path();
    options.indexPath = ":memory:";
    options.logRequests = false;
    auto server = zeko::server::ContentServer::Create(options);
    if (!server) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    int files = 0;
    for (auto _ : state) {
        auto report = (*server)->Rescan();
        if (!report) {
            state.SkipWithError(report.error().c_str());
            return;
        }
        // Keeps the count from the last rescan. The entries counter thus shows how many entries
        // were really found unchanged, a check that the timing covers the intended case.
        files = report->unchanged;
        benchmark::DoNotOptimize(report->seconds);
    }
    state.counters["entries"] = files;
}
BENCHMARK(BM_RescanOfUnchangedFiles)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

// zeko-demo-gen: makes the demo content folder from the editorial sources and the media manifests.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "generator.h"

// Exit codes tell callers what happened: 0 for success or --help, 1 when generating failed, 2 for
// a bad command line.
int main(int argc, char** argv)
{
    zeko::demo::GenerateOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // At the end of the line it yields an empty string, which the check for required folders
        // catches; for --threads, atoi turns it into 0 and max lifts that to 1.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--sources") options.sources = value();
        else if (arg == "--manifests") options.manifests = value();
        else if (arg == "--output") options.output = value();
        else if (arg == "--threads") options.threads = std::max(1, std::atoi(value().c_str()));
        else if (arg == "--help") {
            std::puts("usage: zeko-demo-gen --sources DIR --manifests DIR --output DIR [--threads N]");
            return 0;
        } else {
            std::fprintf(stderr, "zeko-demo-gen: unknown argument '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    if (options.sources.empty() || options.manifests.empty() || options.output.empty()) {
        std::fprintf(stderr, "zeko-demo-gen: --sources, --manifests and --output are required (see --help)\n");
        return 2;
    }
    // A steady clock keeps the reported time right even if the system time is changed meanwhile.
    auto start = std::chrono::steady_clock::now();
    auto summary = zeko::demo::Generate(options);
    if (!summary) {
        std::fprintf(stderr, "zeko-demo-gen: %s\n", summary.error().c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Megabytes are decimal here: 2,500,000 bytes print as 2.5 MB.
    std::printf("zeko-demo-gen: %d editorial files, %d media files, %.1f MB in %s (%.1f s)\n", summary->copied, summary->made,
                summary->bytes / 1e6, options.output.c_str(), seconds);
    return 0;
}

// The build's step over the scene files: writes the parsed form of each into a folder, so the app
// reads no YAML even on its very first start. A form is named by the hash of its file's text, so
// the app takes it only for exactly that text; a file changed since is parsed as before. Forms of
// texts no longer among the files are removed. A file that does not parse is reported and left
// out (the app reports it with its line when it loads it).
// Usage: zeko-scene-forms OUT_FOLDER SCENE_FILE...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/scenefile/scene_cache.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zeko-scene-forms OUT_FOLDER SCENE_FILE...\n";
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    std::set<fs::path> written;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in) {
            std::cerr << "zeko-scene-forms: cannot read " << argv[i] << "\n";
            return 1;
        }
        if (auto made = zeko::scenefile::WriteBuiltForm(text.str(), out); !made) {
            std::cerr << "zeko-scene-forms: " << argv[i] << ": " << made.error() << " (left out)\n";
            continue;
        }
        written.insert(zeko::scenefile::CacheFileOf(text.str(), out));
    }
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec))
        if (!written.count(it->path())) fs::remove(it->path(), ec);
    return 0;
}

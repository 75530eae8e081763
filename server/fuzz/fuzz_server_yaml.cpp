// The content folder's YAML records: the input becomes one of group.yaml, room.yaml or a
// design.yaml (chosen by its first byte) of a small content folder, which is then loaded. Any
// input must load or be refused with a message; nothing may throw past the loader or crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ContentLoader.h"

namespace {

// The content folder of the run, removed at its end.
struct Folder {
    std::filesystem::path root;
    ~Folder() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
};

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeko-fuzz-yaml-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "groups/26/rooms/122/files/targets/T1/audio");
    std::filesystem::create_directories(root / "groups/26/files/DeviceImages");
    std::ofstream(root / "groups/26/rooms/122/files/targets/T1.jpg") << "marker";
    std::ofstream(root / "groups/26/rooms/122/files/targets/T1/audio/guide.mp3") << "mp3";
    std::ofstream(root / "groups/26/files/DeviceImages/logo.png") << "png";
    return root;
}

const char* const kFiles[] = {"groups/26/group.yaml", "groups/26/rooms/122/room.yaml", "groups/26/rooms/122/design.yaml",
                              "groups/26/design.yaml"};
const char* const kDefaults[] = {"rooms:\n  - { id: \"122\", account: \"376\", title: Museum }\n",
                                 "targets:\n  - { id: T1, audios: [ { file: guide.mp3 } ] }\n", "HomeFormaColor: 164C73\n",
                                 "GDFormaColor: 164C73\n"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder{MakeFolder()};
    const std::filesystem::path& root = folder.root;
    if (size == 0) return 0;
    const size_t chosen = data[0] % 4;
    for (size_t i = 0; i < 4; ++i) {
        std::ofstream out(root / kFiles[i], std::ios::binary | std::ios::trunc);
        if (i == chosen) out.write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
        else out << kDefaults[i];
    }
    (void)zeko::server::LoadContent(root);
    return 0;
}

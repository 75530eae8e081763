#pragma once
// The media manifests: which picture, icon, sound, film or document to make for which file of the content folder.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "audio.h"
#include "engine/result.h"
#include "motifs.h"
#include "pdf.h"
#include "video.h"

namespace zeko::demo {

struct PictureJob {
    PictureRecipe recipe;
    int width = 960;
    int height = 720;
};

struct IconJob {
    std::string icon;
    uint32_t color = 0x164C73;
    int size = 128;
};

struct MediaItem {
    std::filesystem::path file; // relative to the content folder
    std::variant<PictureJob, IconJob, SoundRecipe, FilmRecipe, DocumentRecipe> job;
    std::string origin;         // "manifest.yaml: pictures[3]", for error messages
};

// Reads one manifest; its "root" names the folder below the content folder that its files are relative to.
Result<std::vector<MediaItem>> LoadManifest(const std::filesystem::path& manifest);

} // namespace zeko::demo

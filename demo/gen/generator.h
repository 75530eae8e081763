#pragma once
// Builds the demo content folder: copies the editorial sources and makes every media file the manifests name.
#include <filesystem>

#include "engine/result.h"

namespace zeko::demo {

struct GenerateOptions {
    std::filesystem::path sources;   // editorial content: the content folder's YAML records and texts
    std::filesystem::path manifests; // *.yaml media manifests
    std::filesystem::path output;    // replaced as a whole once everything is made
    int threads = 8;
};

struct GenerateSummary {
    int copied = 0;
    int made = 0;
    uintmax_t bytes = 0;
};

Result<GenerateSummary> Generate(const GenerateOptions& options);

} // namespace zeko::demo

#pragma once
// Short pieces of music for the audio guide, synthesised and encoded as MP3 with ID3 tags.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"

namespace zeko::demo {

struct SoundRecipe {
    uint32_t seed = 1;
    float seconds = 15;
    std::string mood = "calm"; // calm, bright, solemn
    std::string title;
    std::string artist;
    std::string album;
};

// Mono samples at kSampleRate, peak-normalised.
constexpr int kSampleRate = 22050;
std::vector<int16_t> SynthesiseMusic(const SoundRecipe& recipe);

Result<void> WriteMp3(const SoundRecipe& recipe, const std::filesystem::path& path);

} // namespace zeko::demo

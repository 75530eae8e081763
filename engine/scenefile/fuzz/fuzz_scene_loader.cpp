// Scene text as the loader reads it: any YAML, valid or not, loads or is refused with its
// problems, never crashes. Includes resolve against a folder that does not exist.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scene.h"
#include "engine/scenefile/scene_loader.h"
#include "engine/scenefile/tests/fake_sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zeko::testing::FakeSprites sprites;
    zeko::Scene scene{zeko::Services{nullptr, &sprites, nullptr, nullptr}};
    (void)zeko::LoadSceneText(scene, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.yaml",
                              "/nonexistent/zeko-fuzz");
    return 0;
}

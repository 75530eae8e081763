#pragma once
// The media tests' scene: the player's real scene file inside a stand-in video panel, the main
// screen's elements the controller uses, and a simulated frame loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless_services.h"
#include "engine/media_player.h"
#include "engine/scene.h"
#include "screens/modal_window.h"

namespace zeko::mediatest {

class MediaScene {
public:
    static constexpr float kFrame = 1.0f / 60;

    MediaScene();
    Element& E(const std::string& name);
    void Frames(int count);
    void RunSeconds(float seconds);
    // Pointer down (and up) at the centre of the element or at a screen point.
    void PressAt(Vec2 screen, bool release = true);
    void Tap(const std::string& name);

    HeadlessTextMeasurer text;
    HeadlessSpriteLibrary sprites;
    std::unique_ptr<Scene> scene;
    ModalWindow* modal = nullptr;
};

} // namespace zeko::mediatest

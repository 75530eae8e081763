#pragma once
// A headless scene at the reference width (1440 × 2560 pixels, so 1 layout unit = 1 pixel),
// driven frame by frame with the simulated clock's step, with the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/element.h"
#include "engine/headless_services.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace zeko::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // A child of parent (the root when null) with the given rectangle: anchors and pivot at the
    // lower left, so sizeDelta is the size and anchoredPosition the lower-left corner.
    Element& Add(const std::string& name, Element* parent = nullptr, Rect r = {0, 0, 100, 100});
    void Frames(int count);
    // Queues pointer input for the next frame and runs it.
    void Press(Vec2 at, bool beginDragNow = false);
    void MoveTo(Vec2 at);
    void Release(Vec2 at);

    HeadlessTextMeasurer textMeasurer;
    HeadlessSpriteLibrary sprites;
    std::unique_ptr<Scene> scene;
    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    int m_sink;
};

} // namespace zeko::test

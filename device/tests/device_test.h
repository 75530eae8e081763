/*
 * Fixture that lets a test add elements, step frames of 1/60 s and read what was logged, with
 * errors kept apart from other lines.
 */
#pragma once
// A headless scene with a simulated clock for the device components, and a capture of the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"

class Device : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    Device() : m_sink(zeko::AddLogSink([this](zeko::LogLevel level, std::string_view line) {
        (level == zeko::LogLevel::Error ? errors : lines).emplace_back(line);
    })) {}
    ~Device() override { zeko::RemoveLogSink(m_sink); }

    zeko::Element& Add(const std::string& name, zeko::Element* parent = nullptr) {
        zeko::Element& under = parent ? *parent : scene.root();
        return *under.AppendChild(std::make_unique<zeko::Element>(name));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Frame(kFrame);
    }

    zeko::Scene scene;
    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    // Declared last: the vectors exist before the sink can write to them, and the destructor
    // removes the sink before they go.
    int m_sink;
};

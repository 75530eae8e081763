#pragma once
// Frame time. The real clock follows the wall clock and paces frames; the simulated clock
// advances a fixed 1/60 s per frame without sleeping, so headless runs go as fast as they can.
#include <chrono>
#include <optional>

namespace zeko {

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // Begins a frame; returns the seconds since the previous one began.
    virtual float NextFrameDelta() = 0;
    // When the running frame's period ends for the frame rate (<= 0: 60); none for a clock that
    // does not pace its frames.
    virtual std::optional<TimePoint> FrameEnd(int targetFrameRate) const = 0;
    // Ends a frame: waits out the rest of the frame period.
    virtual void WaitForFrameEnd(int targetFrameRate) = 0;
    virtual bool simulated() const = 0;
};

class RealClock final : public Clock {
public:
    // Longer gaps (a stall, a debugger) count as this much, so nothing jumps far in one frame.
    static constexpr float kMaxDelta = 1.0f / 3;

    RealClock();
    float NextFrameDelta() override;
    std::optional<TimePoint> FrameEnd(int targetFrameRate) const override;
    void WaitForFrameEnd(int targetFrameRate) override;
    bool simulated() const override { return false; }

private:
    TimePoint m_frameStart;
};

class SimulatedClock final : public Clock {
public:
    static constexpr float kStep = 1.0f / 60;

    float NextFrameDelta() override { return kStep; }
    std::optional<TimePoint> FrameEnd(int) const override { return std::nullopt; }
    void WaitForFrameEnd(int) override {}
    bool simulated() const override { return true; }
};

} // namespace zeko

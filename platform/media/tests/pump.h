#pragma once
// Pumps a media service until a condition holds or a wall-clock bound passes; media takes real
// time, so tests wait on events rather than sleeping a guessed length.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/media_player.h"

namespace zeko::platform::test {

inline bool PumpUntil(MediaService& media, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        media.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace zeko::platform::test

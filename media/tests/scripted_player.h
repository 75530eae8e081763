#pragma once
// A media player whose clock the test sets, recording every seek: the seek controls' arithmetic
// is checked against the exact values they hand over. Real playback is tested on GStreamer.
#include <memory>
#include <string>
#include <vector>

#include "engine/media_player.h"

namespace zeko::mediatest {

class ScriptedPlayer final : public MediaPlayer {
public:
    void SetSource(const std::string& location) override {
        m_source = location;
        sources.push_back(location);
        prepared = false;
        errorText.clear();
    }
    const std::string& source() const override { return m_source; }
    void Prepare() override { ++prepares; }
    bool isPrepared() const override { return prepared; }
    void Play() override {
        ++plays;
        playing = true;
    }
    void Pause() override {
        ++pauses;
        playing = false;
    }
    void Stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    double time() const override { return now; }
    void SetTime(double seconds) override { seeks.push_back(seconds); }
    double length() const override { return duration; }
    std::int64_t frame() const override { return currentFrame; }
    std::uint64_t frameCount() const override { return frames; }
    void SetFrame(std::int64_t f) override { frameSeeks.push_back(f); }
    std::shared_ptr<const Texture> texture() const override { return picture; }
    void SetGreenScreenKey(bool on) override { keyed = on; }
    void SetOutputSize(int width, int height, FrameSize fit) override {
        outputSize = {float(width), float(height)};
        outputFit = fit;
    }
    const std::string& error() const override { return errorText; }

    // Becomes prepared with a picture, as GStreamer does after its preroll.
    void FinishPreparing(int width = 64, int height = 36) {
        picture = Texture::Create(width, height, m_source);
        prepared = true;
    }
    void Fail(const std::string& message) {
        errorText = message;
        errorReceived.Invoke(*this, message);
    }

    double now = 0, duration = 0;
    std::int64_t currentFrame = 0;
    std::uint64_t frames = 0;
    bool prepared = false, playing = false, keyed = false;
    Vec2 outputSize{};
    FrameSize outputFit = FrameSize::Exactly;
    int prepares = 0, plays = 0, pauses = 0;
    std::vector<std::string> sources;
    std::vector<double> seeks;
    std::vector<std::int64_t> frameSeeks;
    std::shared_ptr<Texture> picture;
    std::string errorText;

private:
    std::string m_source;
};

// Hands out scripted players and remembers them, in creation order.
class ScriptedMedia final : public MediaService {
public:
    std::unique_ptr<MediaPlayer> CreatePlayer() override {
        auto p = std::make_unique<ScriptedPlayer>();
        players.push_back(p.get());
        return p;
    }
    void Pump() override { ++pumps; }
    std::vector<ScriptedPlayer*> players;
    int pumps = 0;
};

} // namespace zeko::mediatest

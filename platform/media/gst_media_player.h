#pragma once
// One MediaPlayer on GStreamer: a playbin whose video goes to an appsink as RGBA frames and whose
// sound goes to the default output (or a silent sink). Decoding and colour conversion run on
// GStreamer's threads; the main thread only collects the newest frame and the bus messages in
// Pump, without blocking.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/media_player.h"
#include "platform/media/frame_mailbox.h"
#include "platform/media/gst_media_settings.h"

typedef struct _GstElement GstElement;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace zeko::platform {

class GstMediaPlayer;

// The players a service pumps; each player enters itself and leaves when destroyed, so either
// may go first.
struct GstPlayerRegistry {
    std::vector<GstMediaPlayer*> players;
};

class GstMediaPlayer final : public MediaPlayer {
public:
    explicit GstMediaPlayer(const GstMediaSettings& settings, std::shared_ptr<GstPlayerRegistry> registry = nullptr);
    ~GstMediaPlayer() override;

    void SetSource(const std::string& location) override;
    const std::string& source() const override { return m_location; }
    void Prepare() override;
    bool isPrepared() const override { return m_prepared; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    bool isPlaying() const override { return m_wantPlaying && m_prepared && !m_atEnd; }
    double time() const override;
    void SetTime(double seconds) override;
    double length() const override;
    std::int64_t frame() const override;
    std::uint64_t frameCount() const override;
    void SetFrame(std::int64_t frame) override;
    std::shared_ptr<const Texture> texture() const override { return m_hasFrame ? m_texture : nullptr; }
    void SetGreenScreenKey(bool on) override { m_shared->key = on; }
    void SetOutputSize(int width, int height, FrameSize fit) override;
    const std::string& error() const override { return m_error; }

    // Main thread, once per frame (the service calls it): new frame, then bus messages and their
    // listeners. Returns false when a listener destroyed this player.
    bool Pump();
    // Frames the main thread never saw because a newer one arrived first.
    std::uint64_t droppedFrames() const { return m_shared->mailbox.dropped(); }

    // What the streaming thread shares with the main thread.
    struct Shared {
        FrameMailbox mailbox;
        std::atomic<bool> key{false};
        std::atomic<int> fpsNum{0}, fpsDen{1};
        std::string caFile;
    };

private:
    bool Build();
    // The appsink's caps: BGRA, at the output size when one is set.
    void ApplyCaps();
    void Teardown();
    bool HandleMessage(GstMessage* message);
    void Fail(const std::string& message);
    void Seek(double seconds);
    double FramesPerSecond() const;

    GstMediaSettings m_settings;
    std::weak_ptr<GstPlayerRegistry> m_registry;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    GstElement* m_pipeline = nullptr;
    GstElement* m_appsink = nullptr;
    // The drawn size sits on this filter in front of the appsink: in its delayed mode it still
    // takes frames of the old size until upstream has renegotiated, where an appsink whose caps
    // change mid-stream stops the film with "not-negotiated".
    GstElement* m_sizeFilter = nullptr;
    GstBus* m_bus = nullptr;
    std::string m_location;
    std::string m_uri;
    std::string m_error;
    std::shared_ptr<Texture> m_texture;
    bool m_hasFrame = false;
    std::int64_t m_frameNumber = -1;
    bool m_prepared = false;
    bool m_preparing = false;
    std::chrono::steady_clock::time_point m_prepareStarted;
    bool m_wantPlaying = false;
    bool m_atEnd = false;
    bool m_failed = false;
    double m_pendingSeek = -1;
    mutable double m_length = 0;
    int m_outputWidth = 0, m_outputHeight = 0;
    FrameSize m_outputFit = FrameSize::Exactly;
};

} // namespace zeko::platform

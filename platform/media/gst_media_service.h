#pragma once
// The engine's MediaService on GStreamer: creates players and pumps them once per frame.
#include <memory>

#include "engine/media_player.h"
#include "engine/result.h"
#include "platform/media/gst_media_player.h"
#include "platform/media/gst_media_settings.h"

namespace zeko::platform {

class GstMediaService final : public MediaService {
public:
    // GStreamer itself starts with the first film or sound prepared; if it cannot, that player
    // fails with the reason.
    static Result<std::unique_ptr<GstMediaService>> Create(GstMediaSettings settings);

    std::unique_ptr<MediaPlayer> CreatePlayer() override;
    void Pump() override;
    int players() const { return int(m_registry->players.size()); }

private:
    explicit GstMediaService(GstMediaSettings settings) : m_settings(std::move(settings)) {}

    GstMediaSettings m_settings;
    std::shared_ptr<GstPlayerRegistry> m_registry = std::make_shared<GstPlayerRegistry>();
};

} // namespace zeko::platform

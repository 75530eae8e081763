#include "platform/media/gst_media_service.h"

#include <algorithm>
#include <vector>

namespace zeko::platform {

Result<std::unique_ptr<GstMediaService>> GstMediaService::Create(GstMediaSettings settings) {
    // GStreamer starts with the first film or sound (its start, a registry read, costs a cold
    // start several milliseconds that a visitor who never plays anything need not wait).
    return std::unique_ptr<GstMediaService>(new GstMediaService(std::move(settings)));
}

std::unique_ptr<MediaPlayer> GstMediaService::CreatePlayer() {
    return std::make_unique<GstMediaPlayer>(m_settings, m_registry);
}

void GstMediaService::Pump() {
    // Listeners may create or destroy players: pump a copy, skipping the ones gone meanwhile.
    const std::vector<GstMediaPlayer*> snapshot = m_registry->players;
    for (GstMediaPlayer* player : snapshot) {
        if (std::find(m_registry->players.begin(), m_registry->players.end(), player) == m_registry->players.end()) continue;
        player->Pump();
    }
}

} // namespace zeko::platform

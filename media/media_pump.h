#pragma once
// Pumps the media service once per frame (new frames, the players' end and error events), ahead
// of the behaviours that read the players.
#include "engine/behaviour.h"
#include "engine/media_player.h"

namespace zeko {

class MediaPump final : public Behaviour {
public:
    explicit MediaPump(MediaService* media) : m_media(media) {}
    void Update() override {
        if (m_media) m_media->Pump();
    }

private:
    MediaService* m_media;
};

} // namespace zeko

/*
 * Passes a row's sound commands to a media player that the source owns. Without a media service
 * there is no player: commands do nothing, time and length read 0, and SetClip still records the
 * path.
 */
#include "media/audio_source.h"

namespace zeko {

AudioSource::AudioSource(MediaService* media) {
    if (media) m_player = media->CreatePlayer();
}

void AudioSource::SetClip(const std::string& path) {
    m_clip = path;
    if (!m_player) return;
    m_player->SetSource(path);
    m_player->Prepare();
}

void AudioSource::Play() {
    // ClearClip empties the path but leaves the player's source set, so the path decides whether
    // playing may start.
    if (m_player && hasClip()) m_player->Play();
}

void AudioSource::Pause() {
    if (m_player) m_player->Pause();
}

void AudioSource::Stop() {
    if (!m_player) return;
    m_player->Pause();
    m_player->SetTime(0);
}

bool AudioSource::isPlaying() const { return m_player && m_player->isPlaying(); }
float AudioSource::time() const { return m_player ? float(m_player->time()) : 0; }
void AudioSource::SetTime(float seconds) {
    if (m_player) m_player->SetTime(seconds);
}
float AudioSource::length() const { return m_player ? float(m_player->length()) : 0; }

} // namespace zeko

#pragma once
// A sound row's audio source: the loaded sound (a local file) on a media player of its own.
#include <memory>
#include <string>

#include "engine/media_player.h"

namespace zeko {

class AudioSource {
public:
    explicit AudioSource(MediaService* media);

    // The sound it holds: a local file, opened and prepared at once so it starts without delay.
    void SetClip(const std::string& path);
    bool hasClip() const { return !m_clip.empty(); }
    // Forgets the sound (one that could not be played), so the next press loads it again.
    void ClearClip() { m_clip.clear(); }
    const std::string& clip() const { return m_clip; }

    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Pause();
    // Pauses and goes back to the beginning (the player stays prepared).
    void Stop();
    bool isPlaying() const;
    float time() const;
    void SetTime(float seconds);
    // Seconds of the sound; 0 while unknown.
    float length() const;

    MediaPlayer* player() { return m_player.get(); }

private:
    std::unique_ptr<MediaPlayer> m_player;
    std::string m_clip;
};

} // namespace zeko

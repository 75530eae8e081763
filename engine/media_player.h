#pragma once
// The engine's media player: one film or sound at a time, as the controllers see it.
// platform/media implements it on GStreamer; everything here runs on the main thread.
//
//   auto player = media.CreatePlayer();
//   player->SetSource("/data/targets/SM03/video/film.webm");
//   player->Prepare();                       // opens it and stops at the first frame
//   co_await WaitUntil([&] { return player->isPrepared(); });
//   raw->texture = player->texture();        // the newest frame, refreshed by the service's Pump
//   player->Play();
//
// Events (the end, an error) and new frames arrive through MediaService::Pump, which the frame
// loop calls once per frame; listeners run there, on the main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/listeners.h"
#include "engine/texture.h"

namespace zeko {

class MediaPlayer {
public:
    virtual ~MediaPlayer() = default;

    // What to play: a local path or an http/https address. Drops whatever was open.
    virtual void SetSource(const std::string& location) = 0;
    virtual const std::string& source() const = 0;

    // Opens the source and stops at its first frame. isPrepared() once there; a source that
    // cannot be played never becomes prepared and reports an error instead.
    virtual void Prepare() = 0;
    virtual bool isPrepared() const = 0;
    // Plays (preparing first when needed), pauses, or stops and releases the source (a later
    // Play starts from the beginning).
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool isPlaying() const = 0;

    // Seconds; a seek outside 0 … length is clamped. Both are 0 while nothing is prepared.
    virtual double time() const = 0;
    virtual void SetTime(double seconds) = 0;
    virtual double length() const = 0;
    // Frames of a film (a sound has none): the frame shown and the film's frame count.
    virtual std::int64_t frame() const = 0;
    virtual std::uint64_t frameCount() const = 0;
    virtual void SetFrame(std::int64_t frame) = 0;

    // The newest decoded picture (top row first; Bgra order, opaque unless keyed), or null before
    // the first one. The same texture object for the whole source: each new frame bumps its version.
    virtual std::shared_ptr<const Texture> texture() const = 0;
    // The frames' size in pixels: the size they are drawn at, so that scaling happens while
    // decoding and drawing is a plain copy. AtMost fits the film into the box keeping its aspect
    // (for the first frame, before the picture knows the film's aspect). 0 × 0 gives the film's
    // own size; each new source starts there.
    enum class FrameSize { Exactly, AtMost };
    virtual void SetOutputSize(int width, int height, FrameSize fit) = 0;
    // Green-screen films: makes green pixels of the frames transparent.
    virtual void SetGreenScreenKey(bool on) = 0;

    // The last error's text (the media library's message), empty without one.
    virtual const std::string& error() const = 0;

    // The end of the media was reached (it stays paused at its end).
    Listeners<MediaPlayer&> loopPointReached;
    // The source cannot be opened or decoded; the text is the media library's message.
    Listeners<MediaPlayer&, const std::string&> errorReceived;
};

class MediaService {
public:
    virtual ~MediaService() = default;
    virtual std::unique_ptr<MediaPlayer> CreatePlayer() = 0;
    // Takes the newest frames and the library's messages of every player, and calls their
    // listeners. Called once per frame on the main thread; never blocks.
    virtual void Pump() = 0;
};

} // namespace zeko

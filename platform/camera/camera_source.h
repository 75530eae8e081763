#pragma once
// Camera pictures from GStreamer: a real camera (v4l2), or a film or a folder of numbered pictures
// played as a camera (kiosks without one, tests). Frames arrive on GStreamer's thread as RGBA
// textures, at most 640 pixels wide; the newest is kept and handed to a listener. The bus is polled
// from the frame loop: an error, or the end of a camera's stream, means the camera is gone; a film
// or a picture folder starts again at its end.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/result.h"
#include "engine/texture.h"

typedef struct _GstElement GstElement;
typedef struct _GstAppSink GstAppSink;

namespace zeko::camera {

struct CameraSetting {
    enum class Kind { FirstDevice, Device, Film, Pictures, None };
    Kind kind = Kind::FirstDevice;
    std::string path;  // the device, the film, or the folder
};

// "" or "auto": the first camera; "none": no camera; "/dev/videoN"; "film:PATH"; "pictures:FOLDER"
// (pictures named 0000.jpg, 0001.jpg, ... or .png).
Result<CameraSetting> ParseCameraSetting(const std::string& text);

class CameraSource {
public:
    enum class State { Off, Starting, Running, Lost };

    explicit CameraSource(CameraSetting setting);
    ~CameraSource();
    CameraSource(const CameraSource&) = delete;
    CameraSource& operator=(const CameraSource&) = delete;

    // Opens the camera and starts it; fails with the reason when there is none.
    Result<void> Start();
    void Stop();
    // From the frame loop: handles the bus. Returns the error text once when the camera was lost.
    std::string Poll();

    State state() const { return m_state; }
    std::shared_ptr<const Texture> Newest() const;
    std::uint64_t frames() const { return m_frames.load(); }

    // Called on GStreamer's thread with every new frame; set before Start.
    std::function<void(std::shared_ptr<const Texture>)> onFrame;

private:
    void Deliver(GstAppSink* sink);

    CameraSetting m_setting;
    GstElement* m_pipeline = nullptr;
    State m_state = State::Off;
    mutable std::mutex m_mutex;
    std::shared_ptr<const Texture> m_newest;
    std::atomic<std::uint64_t> m_frames{0};
};

} // namespace zeko::camera

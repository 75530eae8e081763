#pragma once
// Camera pictures from GStreamer: a real camera (v4l2), or a film or a folder of numbered pictures
// played as a camera (kiosks without one, tests). One pipeline, two branches: the recogniser's
// frames (RGBA, at most 640 pixels wide, handed to a listener on GStreamer's thread) and the shown
// picture (cropped to the shape it is drawn at and scaled to its size in GStreamer's threads, in the
// renderer's byte order, collected by the frame loop). The bus is polled from the frame loop: an
// error, or the end of a camera's stream, means the camera is gone; a film or a picture folder
// starts again at its end.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/result.h"
#include "engine/texture.h"
#include "platform/media/frame_mailbox.h"

typedef struct _GstElement GstElement;
typedef struct _GstAppSink GstAppSink;
typedef struct _GstCaps GstCaps;

namespace zeko::camera {

struct CameraSetting {
    enum class Kind { FirstDevice, Device, Film, Pictures, None };
    Kind kind = Kind::FirstDevice;
    std::string path;  // the device, the film, or the folder
};

// "" or "auto": the first camera; "none": no camera; "/dev/videoN"; "film:PATH"; "pictures:FOLDER"
// (pictures named 0000.jpg, 0001.jpg, ... or .png).
Result<CameraSetting> ParseCameraSetting(const std::string& text);

// Whole pixels cut from each side of a picture so that the middle left has the shape of
// width x height (all of it when either is 0).
struct Crop {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Crop&) const = default;
};
Crop CentredCrop(int pictureWidth, int pictureHeight, int width, int height);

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
    // The recogniser's newest frame.
    std::shared_ptr<const Texture> Newest() const;
    std::uint64_t frames() const { return m_frames.load(); }

    // The pixels the picture is drawn at; 0 x 0 shows the camera's whole picture at the
    // recogniser's size. Taken by the next frame, also while the camera starts.
    void SetShownSize(int width, int height);
    // From the frame loop: the newest shown frame into `texture` (BGRA, opaque, its pixels swapped
    // in, not copied); returns the part of the camera's picture it holds (fractions from the top
    // left), or nothing when no new frame came.
    std::optional<Rect> CollectShown(Texture& texture);

    // Called on GStreamer's thread with every new frame for the recogniser; set before Start.
    std::function<void(std::shared_ptr<const Texture>)> onFrame;

private:
    void Deliver(GstAppSink* sink);
    void DeliverShown(GstAppSink* sink);
    void ApplyShownSize(GstCaps* input);

    CameraSetting m_setting;
    GstElement* m_pipeline = nullptr;
    GstElement* m_crop = nullptr;       // of the shown branch
    GstElement* m_shownSize = nullptr;  // its capsfilter, in delayed mode
    GstElement* m_shownSink = nullptr;
    State m_state = State::Off;
    mutable std::mutex m_mutex;
    std::shared_ptr<const Texture> m_newest;
    std::atomic<std::uint64_t> m_frames{0};

    std::mutex m_sizeMutex;
    int m_wantedWidth = 0, m_wantedHeight = 0;
    // The shown branch's thread only: what its crop and size were last set for, and the part of
    // the picture its frames hold since.
    int m_appliedWidth = -1, m_appliedHeight = -1, m_appliedInputWidth = 0, m_appliedInputHeight = 0;
    Rect m_appliedPart{0, 0, 1, 1};
    std::unique_ptr<platform::FrameMailbox> m_shown = std::make_unique<platform::FrameMailbox>();
};

} // namespace zeko::camera

#pragma once
// The scan view's camera and recogniser on this machine: the recogniser's frames go straight from
// GStreamer's thread to the recogniser's thread; the shown picture comes cropped and scaled to its
// drawn size, so the frame loop only swaps in its pixels and collects the results.
#include <memory>

#include "platform/camera/camera_source.h"
#include "platform/images/sdl_image_codec.h"
#include "platform/recognition/recognition_worker.h"
#include "screens/scan_recogniser.h"

namespace zeko::app {

class CameraScan final : public ScanRecogniser {
public:
    explicit CameraScan(camera::CameraSetting setting);

    void LearnMarkers(std::vector<ScanMarker> markers) override;
    void SetScanning(bool scanning) override;
    void SetPictureSize(int width, int height) override { m_camera.SetShownSize(width, height); }
    std::vector<ScanSighting> Recognise() override;
    ScanCameraState CameraState() const override;
    ScanPicture CameraPicture() const override;

private:
    platform::SdlImageCodec m_codec;
    recognition::RecognitionWorker m_worker;
    camera::CameraSource m_camera;
    bool m_scanning = false;
    bool m_missing = false;
    std::shared_ptr<Texture> m_picture;  // while the camera runs; shown once it holds a frame
    bool m_hasPicture = false;
    Rect m_part{0, 0, 1, 1};
};

} // namespace zeko::app

#pragma once
// The scan view's camera and recogniser on this machine: frames from GStreamer go straight from
// its thread to the recogniser's thread; the frame loop only copies the newest picture for display
// and collects the results.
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
    std::vector<ScanSighting> Recognise() override;
    ScanCameraState CameraState() const override;
    std::shared_ptr<const Texture> CameraPicture() const override { return m_picture; }

private:
    platform::SdlImageCodec m_codec;
    recognition::RecognitionWorker m_worker;
    camera::CameraSource m_camera;
    bool m_scanning = false;
    bool m_missing = false;
    std::shared_ptr<Texture> m_picture;
    std::uint64_t m_shown = 0;
};

} // namespace zeko::app

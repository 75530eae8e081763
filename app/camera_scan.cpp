#include "app/camera_scan.h"

#include <vector>

#include "engine/log.h"

namespace zeko::app {

CameraScan::CameraScan(camera::CameraSetting setting) : m_worker(m_codec), m_camera(std::move(setting)) {
    m_camera.onFrame = [this](std::shared_ptr<const Texture> frame) { m_worker.Submit(std::move(frame)); };
}

void CameraScan::LearnMarkers(std::vector<ScanMarker> markers) {
    std::vector<recognition::MarkerFile> files;
    for (auto& m : markers) files.push_back({std::move(m.id), std::move(m.path)});
    m_worker.LearnMarkers(std::move(files));
}

void CameraScan::SetScanning(bool scanning) {
    m_scanning = scanning;
    m_picture.reset();
    m_hasPicture = false;
    if (!scanning) {
        m_camera.Stop();
        return;
    }
    auto started = m_camera.Start();
    m_missing = !started.ok();
    if (!started) {
        LogError("scan: " + started.error());
        return;
    }
    // A texture of its own each time, so the renderer never takes it for the last run's.
    m_picture = Texture::Create(0, 0, "camera");
}

std::vector<ScanSighting> CameraScan::Recognise() {
    if (std::string lost = m_camera.Poll(); !lost.empty()) {
        LogError("scan: the camera went away: " + lost);
        m_missing = true;
        m_picture.reset();
        m_hasPicture = false;
    }
    for (const auto& line : m_worker.TakeLog()) (line.level == LogLevel::Error ? LogError : Log)(line.text);
    // Opaque and in the renderer's own byte order, so it is drawn without blending or conversion.
    if (m_picture)
        if (auto part = m_camera.CollectShown(*m_picture)) {
            m_part = *part;
            m_hasPicture = true;
        }
    std::vector<ScanSighting> sightings;
    for (const auto& r : m_worker.TakeResults()) {
        ScanSighting s;
        if (r.detection && r.frameWidth > 0 && r.frameHeight > 0) {
            s.id = r.detection->id;
            for (int i = 0; i < 4; ++i)
                s.outline[i] = {r.detection->corners[i].x / float(r.frameWidth), r.detection->corners[i].y / float(r.frameHeight)};
        }
        sightings.push_back(s);
    }
    // Results of frames taken before the view was covered are of no use.
    if (!m_scanning) sightings.clear();
    return sightings;
}

ScanPicture CameraScan::CameraPicture() const {
    if (!m_hasPicture) return {};
    return {m_picture, m_part};
}

ScanCameraState CameraScan::CameraState() const {
    if (!m_scanning) return ScanCameraState::Off;
    if (m_missing || m_camera.state() == camera::CameraSource::State::Lost) return ScanCameraState::Missing;
    return m_camera.state() == camera::CameraSource::State::Running ? ScanCameraState::Running : ScanCameraState::Starting;
}

} // namespace zeko::app

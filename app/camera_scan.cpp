#include "app/camera_scan.h"

#include <cstdint>
#include <vector>

#include "engine/log.h"

namespace zeko::app {

namespace {

// RGBA to BGRA with full alpha, four bytes at a time.
void CopyAsOpaqueBgra(const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& bgra) {
    bgra.resize(rgba.size());
    const std::size_t n = rgba.size() / 4;
    const std::uint8_t* in = rgba.data();
    std::uint8_t* out = bgra.data();
    for (std::size_t i = 0; i < n; ++i, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 0xFF;
    }
}

} // namespace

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
    if (!scanning) {
        m_camera.Stop();
        m_picture.reset();
        return;
    }
    auto started = m_camera.Start();
    m_missing = !started.ok();
    if (!started) LogError("scan: " + started.error());
}

std::vector<ScanSighting> CameraScan::Recognise() {
    if (std::string lost = m_camera.Poll(); !lost.empty()) {
        LogError("scan: the camera went away: " + lost);
        m_missing = true;
        m_picture.reset();
    }
    for (const auto& line : m_worker.TakeLog()) (line.level == LogLevel::Error ? LogError : Log)(line.text);
    if (auto newest = m_camera.Newest(); newest && newest->version != m_shown) {
        m_shown = newest->version;
        if (!m_picture || m_picture->width != newest->width || m_picture->height != newest->height) {
            m_picture = Texture::Create(newest->width, newest->height, "camera");
            // A camera picture is opaque; in the renderer's own byte order it is drawn without
            // blending or conversion, which is most of a software frame's cost otherwise.
            m_picture->order = Texture::Order::Bgra;
            m_picture->opaque = true;
        }
        CopyAsOpaqueBgra(newest->rgba, m_picture->rgba);
        ++m_picture->version;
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

ScanCameraState CameraScan::CameraState() const {
    if (!m_scanning) return ScanCameraState::Off;
    if (m_missing || m_camera.state() == camera::CameraSource::State::Lost) return ScanCameraState::Missing;
    return m_camera.state() == camera::CameraSource::State::Running ? ScanCameraState::Running : ScanCameraState::Starting;
}

} // namespace zeko::app

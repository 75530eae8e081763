#include "platform/camera/camera_source.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zeko::camera {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConvert =
    "videoconvert ! videoscale ! video/x-raw,format=RGBA,width=640,pixel-aspect-ratio=1/1 ! "
    "appsink name=sink max-buffers=1 drop=true sync=true";

std::string FirstDevice() {
    for (int n = 0; n < 64; ++n) {
        const std::string path = "/dev/video" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(path, ec)) return path;
    }
    return {};
}

// The numbered pictures of a folder as a multifilesrc pattern ("DIR/%04d.jpg") and the first number.
Result<std::pair<std::string, int>> PicturePattern(const std::string& folder) {
    std::error_code ec;
    int first = -1, digits = 0;
    std::string extension;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string stem = entry.path().stem().string(), ext = entry.path().extension().string();
        if ((ext != ".jpg" && ext != ".png") || stem.empty() || !std::all_of(stem.begin(), stem.end(), ::isdigit)) continue;
        const int n = std::stoi(stem);
        if (first < 0 || n < first) first = n, digits = int(stem.size()), extension = ext;
    }
    if (ec) return Error{"cannot read the picture folder " + folder + ": " + ec.message()};
    if (first < 0) return Error{"the picture folder " + folder + " holds no numbered pictures (0000.jpg, 0001.jpg, ...)"};
    return std::pair{folder + "/%0" + std::to_string(digits) + "d" + extension, first};
}

} // namespace

Result<CameraSetting> ParseCameraSetting(const std::string& text) {
    if (text.empty() || text == "auto") return CameraSetting{CameraSetting::Kind::FirstDevice, ""};
    if (text == "none") return CameraSetting{CameraSetting::Kind::None, ""};
    if (text.rfind("film:", 0) == 0 && text.size() > 5) return CameraSetting{CameraSetting::Kind::Film, text.substr(5)};
    if (text.rfind("pictures:", 0) == 0 && text.size() > 9) return CameraSetting{CameraSetting::Kind::Pictures, text.substr(9)};
    if (text.rfind("/dev/", 0) == 0) return CameraSetting{CameraSetting::Kind::Device, text};
    return Error{"expected auto, none, /dev/videoN, film:PATH or pictures:FOLDER"};
}

CameraSource::CameraSource(CameraSetting setting) : m_setting(std::move(setting)) {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
}

CameraSource::~CameraSource() { Stop(); }

Result<void> CameraSource::Start() {
    if (m_pipeline) return {};
    std::string description;
    std::string location;
    int startIndex = 0;
    switch (m_setting.kind) {
        case CameraSetting::Kind::None: return Error{"no camera (the setting says none)"};
        case CameraSetting::Kind::FirstDevice:
        case CameraSetting::Kind::Device:
            location = m_setting.kind == CameraSetting::Kind::Device ? m_setting.path : FirstDevice();
            if (location.empty() || !fs::exists(location)) return Error{"no camera found" + (location.empty() ? "" : " at " + location)};
            description = std::string("v4l2src name=src ! ") + kConvert;
            break;
        case CameraSetting::Kind::Film:
            if (!fs::is_regular_file(m_setting.path)) return Error{"the camera film " + m_setting.path + " does not exist"};
            location = m_setting.path;
            description = std::string("filesrc name=src ! decodebin ! ") + kConvert;
            break;
        case CameraSetting::Kind::Pictures: {
            auto pattern = PicturePattern(m_setting.path);
            if (!pattern) return Error{pattern.error()};
            location = pattern->first;
            startIndex = pattern->second;
            const bool png = location.size() > 4 && location.compare(location.size() - 4, 4, ".png") == 0;
            description = std::string("multifilesrc name=src loop=true caps=") + (png ? "image/png" : "image/jpeg") +
                          ",framerate=10/1 ! " + (png ? "pngdec" : "jpegdec") + " ! " + kConvert;
            break;
        }
    }
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (!pipeline || error) {
        std::string why = error ? error->message : "unknown";
        if (error) g_error_free(error);
        if (pipeline) gst_object_unref(pipeline);
        return Error{"cannot build the camera pipeline: " + why};
    }
    // The location is set as a property, never spliced into the pipeline's text.
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    if (m_setting.kind == CameraSetting::Kind::Pictures) g_object_set(src, "location", location.c_str(), "index", startIndex, nullptr);
    else if (m_setting.kind == CameraSetting::Kind::Film) g_object_set(src, "location", location.c_str(), nullptr);
    else g_object_set(src, "device", location.c_str(), nullptr);
    gst_object_unref(src);

    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* s, gpointer self) -> GstFlowReturn {
        static_cast<CameraSource*>(self)->Deliver(s);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    gst_object_unref(sink);

    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        return Error{"the camera " + location + " does not start"};
    }
    m_pipeline = pipeline;
    m_state = State::Starting;
    return {};
}

void CameraSource::Stop() {
    if (m_pipeline) {
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    std::lock_guard lock(m_mutex);
    m_newest.reset();
    if (m_state != State::Lost) m_state = State::Off;
}

std::string CameraSource::Poll() {
    if (!m_pipeline) return {};
    if (m_state == State::Starting && m_frames.load() > 0) m_state = State::Running;
    GstBus* bus = gst_element_get_bus(m_pipeline);
    std::string lost;
    while (GstMessage* message = gst_bus_pop(bus)) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            lost = error ? error->message : "camera error";
            if (error) g_error_free(error);
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            if (m_setting.kind == CameraSetting::Kind::Film)
                gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
            else
                lost = "the camera's stream ended";
        }
        gst_message_unref(message);
        if (!lost.empty()) break;
    }
    gst_object_unref(bus);
    if (!lost.empty()) {
        m_state = State::Lost;
        Stop();
    }
    return lost;
}

std::shared_ptr<const Texture> CameraSource::Newest() const {
    std::lock_guard lock(m_mutex);
    return m_newest;
}

void CameraSource::Deliver(GstAppSink* sink) {
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int w = GST_VIDEO_INFO_WIDTH(&info), h = GST_VIDEO_INFO_HEIGHT(&info), stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
        if (w > 0 && h > 0 && stride >= w * 4 && map.size >= std::size_t(stride) * (h - 1) + std::size_t(w) * 4) {
            auto frame = Texture::Create(w, h, "camera");
            frame->rgba.resize(std::size_t(w) * h * 4);
            for (int y = 0; y < h; ++y) std::memcpy(frame->rgba.data() + std::size_t(y) * w * 4, map.data + std::size_t(y) * stride, std::size_t(w) * 4);
            frame->version = m_frames.fetch_add(1) + 1;
            std::shared_ptr<const Texture> shared = std::move(frame);
            {
                std::lock_guard lock(m_mutex);
                m_newest = shared;
            }
            if (onFrame) onFrame(shared);
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
}

} // namespace zeko::camera

#include "platform/camera/camera_source.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include "platform/media/sample_pixels.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zeko::camera {
namespace {

namespace fs = std::filesystem;

// The recogniser's frames, then the shown picture from the same frames, so both show the same.
// Each branch has its own thread behind a one-frame queue; the sinks keep time (a film or a picture
// folder plays at its rate) and drop what the frame loop or the recogniser has not taken. The shown
// branch's crop and size are set when its thread sees a new size (ApplyShownSize), and its
// capsfilter takes a new size in delayed mode, so a change never stops the stream.
constexpr const char* kBranches =
    "videoconvert ! videoscale ! video/x-raw,format=RGBA,width=640,pixel-aspect-ratio=1/1 ! tee name=split "
    "split. ! queue max-size-buffers=1 max-size-bytes=0 max-size-time=0 ! "
    "appsink name=sink max-buffers=1 drop=true sync=true "
    "split. ! queue max-size-buffers=1 max-size-bytes=0 max-size-time=0 ! "
    "videocrop name=crop ! videoconvertscale add-borders=false ! "
    "capsfilter name=size caps-change-mode=delayed caps=video/x-raw,format=BGRA,pixel-aspect-ratio=1/1 ! "
    "appsink name=shown caps=video/x-raw,format=BGRA max-buffers=1 drop=true sync=true enable-last-sample=false";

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

// The caps and accept-caps queries at the shown branch's crop: any RGBA picture, whatever it cuts
// now. Other queries go on as they are.
bool AnswerForTheCrop(GstQuery* query) {
    if (GST_QUERY_TYPE(query) != GST_QUERY_CAPS && GST_QUERY_TYPE(query) != GST_QUERY_ACCEPT_CAPS) return false;
    GstCaps* any = gst_caps_from_string("video/x-raw,format=RGBA");
    if (GST_QUERY_TYPE(query) == GST_QUERY_CAPS) {
        GstCaps* filter = nullptr;
        gst_query_parse_caps(query, &filter);
        GstCaps* result = filter ? gst_caps_intersect_full(filter, any, GST_CAPS_INTERSECT_FIRST) : gst_caps_ref(any);
        gst_query_set_caps_result(query, result);
        gst_caps_unref(result);
    } else {
        GstCaps* caps = nullptr;
        gst_query_parse_accept_caps(query, &caps);
        gst_query_set_accept_caps_result(query, caps && gst_caps_can_intersect(caps, any));
    }
    gst_caps_unref(any);
    return true;
}

} // namespace

Crop CentredCrop(int pictureWidth, int pictureHeight, int width, int height) {
    if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {};
    // Wider than the shape: the sides go; otherwise the top and the bottom.
    if (std::int64_t(pictureWidth) * height > std::int64_t(width) * pictureHeight) {
        const int keep = std::clamp(int(std::llround(double(pictureHeight) * width / height)), 1, pictureWidth);
        const int cut = pictureWidth - keep;
        return {cut / 2, cut - cut / 2, 0, 0};
    }
    const int keep = std::clamp(int(std::llround(double(pictureWidth) * height / width)), 1, pictureHeight);
    const int cut = pictureHeight - keep;
    return {0, 0, cut / 2, cut - cut / 2};
}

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
            description = std::string("v4l2src name=src ! ") + kBranches;
            break;
        case CameraSetting::Kind::Film:
            if (!fs::is_regular_file(m_setting.path)) return Error{"the camera film " + m_setting.path + " does not exist"};
            location = m_setting.path;
            description = std::string("filesrc name=src ! decodebin ! ") + kBranches;
            break;
        case CameraSetting::Kind::Pictures: {
            auto pattern = PicturePattern(m_setting.path);
            if (!pattern) return Error{pattern.error()};
            location = pattern->first;
            startIndex = pattern->second;
            const bool png = location.size() > 4 && location.compare(location.size() - 4, 4, ".png") == 0;
            description = std::string("multifilesrc name=src loop=true caps=") + (png ? "image/png" : "image/jpeg") +
                          ",framerate=10/1 ! " + (png ? "pngdec" : "jpegdec") + " ! " + kBranches;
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

    m_crop = gst_bin_get_by_name(GST_BIN(pipeline), "crop");
    m_shownSize = gst_bin_get_by_name(GST_BIN(pipeline), "size");
    m_shownSink = gst_bin_get_by_name(GST_BIN(pipeline), "shown");
    GstAppSinkCallbacks shown{};
    shown.new_sample = [](GstAppSink* s, gpointer self) -> GstFlowReturn {
        static_cast<CameraSource*>(self)->DeliverShown(s);
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(m_shownSink), &shown, this, nullptr);
    // Each buffer reaching the crop first takes a new size, so the crop, the size and the part a
    // frame is said to hold always belong together; new caps (a camera changing its picture's size)
    // take it before the crop sees them, so an old crop never meets a smaller picture. Asked what it
    // takes, the crop says any RGBA picture: its crop of the moment would otherwise bend the
    // recogniser's frame to a size it can cut (a taller one, stretched).
    GstPad* cropInput = gst_element_get_static_pad(m_crop, "sink");
    gst_pad_add_probe(cropInput,
                      GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM),
                      [](GstPad* pad, GstPadProbeInfo* info, gpointer self) -> GstPadProbeReturn {
                          auto* source = static_cast<CameraSource*>(self);
                          if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_QUERY_DOWNSTREAM)
                              return AnswerForTheCrop(GST_PAD_PROBE_INFO_QUERY(info)) ? GST_PAD_PROBE_HANDLED : GST_PAD_PROBE_OK;
                          if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
                              if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
                                  source->ApplyShownSize(caps);
                                  gst_caps_unref(caps);
                              }
                          } else if (GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info); GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
                              GstCaps* caps = nullptr;
                              gst_event_parse_caps(event, &caps);
                              if (caps) source->ApplyShownSize(caps);
                          }
                          return GST_PAD_PROBE_OK;
                      },
                      this, nullptr);
    // A new size is negotiated within the shown branch alone: asked upstream, it would make the
    // recogniser's branch negotiate again too, which stopped the stream with not-negotiated when it
    // met the flush of a film starting again.
    gst_pad_add_probe(cropInput, GST_PAD_PROBE_TYPE_EVENT_UPSTREAM,
                      [](GstPad*, GstPadProbeInfo* info, gpointer) -> GstPadProbeReturn {
                          return GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_RECONFIGURE ? GST_PAD_PROBE_DROP
                                                                                                          : GST_PAD_PROBE_OK;
                      },
                      nullptr, nullptr);
    gst_object_unref(cropInput);
    m_appliedWidth = m_appliedHeight = -1;
    m_appliedPart = {0, 0, 1, 1};

    m_pipeline = pipeline;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        Stop();
        return Error{"the camera " + location + " does not start"};
    }
    m_state = State::Starting;
    return {};
}

void CameraSource::Stop() {
    if (m_pipeline) {
        // Blocks until the streaming threads have stopped, so no callback runs after this.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        for (GstElement* e : {m_crop, m_shownSize, m_shownSink})
            if (e) gst_object_unref(e);
        m_crop = m_shownSize = m_shownSink = nullptr;
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }
    m_shown = std::make_unique<platform::FrameMailbox>();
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

void CameraSource::SetShownSize(int width, int height) {
    std::lock_guard lock(m_sizeMutex);
    m_wantedWidth = std::max(0, width);
    m_wantedHeight = std::max(0, height);
}

std::optional<Rect> CameraSource::CollectShown(Texture& texture) {
    auto frame = m_shown->Collect(texture);
    if (!frame) return std::nullopt;
    return frame->part;
}

void CameraSource::ApplyShownSize(GstCaps* input) {
    int width = 0, height = 0;
    {
        std::lock_guard lock(m_sizeMutex);
        width = m_wantedWidth;
        height = m_wantedHeight;
    }
    if (width <= 0 || height <= 0) width = height = 0;
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, input)) return;
    const int inputWidth = GST_VIDEO_INFO_WIDTH(&info), inputHeight = GST_VIDEO_INFO_HEIGHT(&info);
    if (width == m_appliedWidth && height == m_appliedHeight && inputWidth == m_appliedInputWidth &&
        inputHeight == m_appliedInputHeight)
        return;
    m_appliedWidth = width;
    m_appliedHeight = height;
    m_appliedInputWidth = inputWidth;
    m_appliedInputHeight = inputHeight;

    std::string text = "video/x-raw,format=BGRA,pixel-aspect-ratio=1/1";
    if (width > 0) text += ",width=" + std::to_string(width) + ",height=" + std::to_string(height);
    GstCaps* size = gst_caps_from_string(text.c_str());
    g_object_set(m_shownSize, "caps", size, nullptr);
    gst_caps_unref(size);
    const Crop crop = CentredCrop(inputWidth, inputHeight, width, height);
    g_object_set(m_crop, "left", crop.left, "right", crop.right, "top", crop.top, "bottom", crop.bottom, nullptr);
    const float w = float(inputWidth), h = float(inputHeight);
    m_appliedPart = {float(crop.left) / w, float(crop.top) / h, float(inputWidth - crop.left - crop.right) / w,
                     float(inputHeight - crop.top - crop.bottom) / h};
    // A new size with the same crop leaves the converter's input as it was: ask it to negotiate anew.
    if (GstPad* pad = gst_element_get_static_pad(m_shownSink, "sink")) {
        gst_pad_push_event(pad, gst_event_new_reconfigure());
        gst_object_unref(pad);
    }
}

void CameraSource::DeliverShown(GstAppSink* sink) {
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return;
    GstVideoInfo info;
    platform::FrameMailbox::Frame frame = m_shown->TakeSpare();
    // BGRA with an alpha of 255 everywhere: converted from the recogniser's opaque RGBA.
    if (platform::CopySamplePixels(sample, frame, info)) {
        frame.part = m_appliedPart;
        m_shown->Post(std::move(frame));
    }
    gst_sample_unref(sample);
}

} // namespace zeko::camera

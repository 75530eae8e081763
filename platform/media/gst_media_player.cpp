#include "platform/media/gst_media_player.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/log.h"
#include "platform/images/green_screen_key.h"
#include "platform/media/gst_init.h"
#include "platform/media/sample_pixels.h"

namespace zeko::platform {
namespace {

using SharedPtr = std::shared_ptr<GstMediaPlayer::Shared>;

// playbin's "flags": subtitles would be drawn into the frames; the films have none to show.
constexpr guint kPlayFlagText = 1u << 2;

void DeleteShared(gpointer data, GClosure*) { delete static_cast<SharedPtr*>(data); }
void DeleteSharedNotify(gpointer data) { delete static_cast<SharedPtr*>(data); }

// Streaming thread: copies the frame into a recycled buffer (keyed when asked) and posts it.
GstFlowReturn TakeSample(GstAppSink* sink, gpointer data, bool preroll) {
    GstMediaPlayer::Shared& shared = **static_cast<SharedPtr*>(data);
    GstSample* sample = preroll ? gst_app_sink_pull_preroll(sink) : gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_OK;
    GstVideoInfo info;
    FrameMailbox::Frame frame = shared.mailbox.TakeSpare();
    if (CopySamplePixels(sample, frame, info)) {
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        // The key reads green against the larger of red and blue, so it works on BGRA as on RGBA.
        frame.opaque = !shared.key;
        if (shared.key) KeyGreenScreen(frame.rgba);
        if (info.fps_n > 0 && info.fps_d > 0) {
            shared.fpsNum = info.fps_n;
            shared.fpsDen = info.fps_d;
            if (GST_BUFFER_PTS_IS_VALID(buffer))
                frame.number = std::int64_t(gst_util_uint64_scale(GST_BUFFER_PTS(buffer), guint64(info.fps_n),
                                                                  guint64(info.fps_d) * GST_SECOND));
        }
        shared.mailbox.Post(std::move(frame));
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstFlowReturn OnPreroll(GstAppSink* sink, gpointer data) { return TakeSample(sink, data, true); }
GstFlowReturn OnSample(GstAppSink* sink, gpointer data) { return TakeSample(sink, data, false); }

// The https source checks certificates against the app's CA file, as the HTTP client does.
void OnSourceSetup(GstElement*, GstElement* source, gpointer data) {
    const GstMediaPlayer::Shared& shared = **static_cast<SharedPtr*>(data);
    GObjectClass* type = G_OBJECT_GET_CLASS(source);
    if (!shared.caFile.empty() && g_object_class_find_property(type, "ssl-ca-file"))
        g_object_set(source, "ssl-ca-file", shared.caFile.c_str(), nullptr);
    if (g_object_class_find_property(type, "ssl-strict")) g_object_set(source, "ssl-strict", TRUE, nullptr);
    // No bytes for 30 s is a lost connection, as for downloads.
    if (g_object_class_find_property(type, "timeout")) g_object_set(source, "timeout", guint(30), nullptr);
}

// Colour conversion and scaling of a 1080p frame take one core tens of milliseconds: spread
// them, so the first frame and steady playback keep up.
constexpr guint kConverterThreads = 4;
// How much earlier than its stated length a file may end before it counts as cut short.
constexpr double kCutShortSeconds = 0.5;

void OnElementSetup(GstElement*, GstElement* element, gpointer) {
    GstElementFactory* factory = gst_element_get_factory(element);
    const gchar* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : nullptr;
    if (!name) return;
    const std::string_view kind = name;
    if ((kind == "videoconvert" || kind == "videoscale") && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "n-threads"))
        g_object_set(element, "n-threads", kConverterThreads, nullptr);
}

} // namespace

GstMediaPlayer::GstMediaPlayer(const GstMediaSettings& settings, std::shared_ptr<GstPlayerRegistry> registry)
    : m_settings(settings), m_registry(registry) {
    m_shared->caFile = settings.caFile;
    m_texture = std::make_shared<Texture>();
    if (registry) registry->players.push_back(this);
}

GstMediaPlayer::~GstMediaPlayer() {
    if (auto registry = m_registry.lock()) std::erase(registry->players, this);
    Teardown();
}

bool GstMediaPlayer::Build() {
    if (auto started = InitGstreamer(); !started) {
        Fail(started.error());
        return false;
    }
    m_pipeline = gst_element_factory_make("playbin", nullptr);
    m_appsink = gst_element_factory_make("appsink", nullptr);
    m_sizeFilter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* audio = m_settings.audio == AudioOutput::Silent ? gst_element_factory_make("fakesink", nullptr)
                                                                : gst_element_factory_make("autoaudiosink", nullptr);
    if (!m_pipeline || !m_appsink || !m_sizeFilter || !audio) {
        for (GstElement* e : {m_pipeline, m_appsink, m_sizeFilter, audio})
            if (e) gst_object_unref(e);
        m_pipeline = m_appsink = m_sizeFilter = nullptr;
        Fail("GStreamer lacks playbin, appsink, capsfilter or an audio sink (gstreamer1.0-plugins-base and -good)");
        return false;
    }
    // The video sink: the size filter, then the appsink, whose own caps never change.
    GstElement* videoSink = gst_bin_new(nullptr);
    gst_bin_add_many(GST_BIN(videoSink), m_sizeFilter, m_appsink, nullptr);
    gst_element_link(m_sizeFilter, m_appsink);
    GstPad* filterSink = gst_element_get_static_pad(m_sizeFilter, "sink");
    gst_element_add_pad(videoSink, gst_ghost_pad_new("sink", filterSink));
    gst_object_unref(filterSink);
    gst_util_set_object_arg(G_OBJECT(m_sizeFilter), "caps-change-mode", "delayed");
    GstCaps* bgra = gst_caps_from_string("video/x-raw,format=BGRA");
    g_object_set(m_appsink, "caps", bgra, nullptr);
    gst_caps_unref(bgra);
    // A silent sink still keeps the clock, so sounds take their real time to end.
    if (m_settings.audio == AudioOutput::Silent) g_object_set(audio, "sync", TRUE, nullptr);

    g_object_set(m_appsink, "max-buffers", guint(3), "drop", TRUE, "sync", TRUE, "qos", TRUE, "enable-last-sample", FALSE,
                 nullptr);
    ApplyCaps();
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = OnPreroll;
    callbacks.new_sample = OnSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(m_appsink), &callbacks, new SharedPtr(m_shared), DeleteSharedNotify);

    guint flags = 0;
    g_object_get(m_pipeline, "flags", &flags, nullptr);
    g_object_set(m_pipeline, "uri", m_uri.c_str(), "video-sink", videoSink, "audio-sink", audio, "flags",
                 flags & ~kPlayFlagText, nullptr);
    g_signal_connect_data(m_pipeline, "source-setup", G_CALLBACK(OnSourceSetup), new SharedPtr(m_shared), DeleteShared,
                          GConnectFlags(0));
    g_signal_connect(m_pipeline, "element-setup", G_CALLBACK(OnElementSetup), nullptr);
    m_bus = gst_element_get_bus(m_pipeline);
    return true;
}

void GstMediaPlayer::ApplyCaps() {
    if (!m_sizeFilter) return;
    // BGRA is the renderer's own layout; playbin's converter scales to the output size as it converts.
    std::string text = "video/x-raw,format=BGRA";
    const std::string w = std::to_string(m_outputWidth), h = std::to_string(m_outputHeight);
    if (m_outputWidth > 0 && m_outputHeight > 0 && m_outputFit == FrameSize::Exactly)
        text += ",width=" + w + ",height=" + h + ",pixel-aspect-ratio=1/1";
    else if (m_outputWidth > 0 && m_outputHeight > 0)
        text += ",width=[1," + w + "],height=[1," + h + "],pixel-aspect-ratio=1/1";
    GstCaps* caps = gst_caps_from_string(text.c_str());
    g_object_set(m_sizeFilter, "caps", caps, nullptr);
    gst_caps_unref(caps);
}

void GstMediaPlayer::SetOutputSize(int width, int height, FrameSize fit) {
    if (width < 0 || height < 0 || (width == m_outputWidth && height == m_outputHeight && fit == m_outputFit)) return;
    m_outputWidth = width;
    m_outputHeight = height;
    m_outputFit = fit;
    if (!m_appsink) return;
    ApplyCaps();
    // Asks the converter upstream to negotiate the new size.
    if (GstPad* pad = gst_element_get_static_pad(m_appsink, "sink")) {
        gst_pad_push_event(pad, gst_event_new_reconfigure());
        gst_object_unref(pad);
    }
}

void GstMediaPlayer::Teardown() {
    if (!m_pipeline) return;
    // Blocks until the streaming threads have stopped, so no callback runs after this.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_bus);
    gst_object_unref(m_pipeline);
    m_bus = nullptr;
    m_pipeline = m_appsink = m_sizeFilter = nullptr;
}

void GstMediaPlayer::SetSource(const std::string& location) {
    Teardown();
    m_location = location;
    m_uri = MediaUri(location, m_settings);
    m_error.clear();
    m_texture = std::make_shared<Texture>();
    m_texture->source = location;
    m_hasFrame = false;
    m_frameNumber = -1;
    m_prepared = m_preparing = m_wantPlaying = m_atEnd = m_failed = false;
    m_pendingSeek = -1;
    m_length = 0;
    // Each film starts at its own size; whoever draws it sets the size it is drawn at.
    m_outputWidth = m_outputHeight = 0;
    m_outputFit = FrameSize::Exactly;
    // The old pipeline's frames and frame rate stay with it.
    bool key = m_shared->key;
    m_shared = std::make_shared<Shared>();
    m_shared->caFile = m_settings.caFile;
    m_shared->key = key;
}

void GstMediaPlayer::Prepare() {
    if (m_failed || m_prepared || m_preparing) return;
    if (m_uri.empty()) {
        Fail("no film or sound to open");
        return;
    }
    if (!m_pipeline && !Build()) return;
    m_preparing = true;
    m_prepareStarted = std::chrono::steady_clock::now();
    gst_element_set_state(m_pipeline, m_wantPlaying ? GST_STATE_PLAYING : GST_STATE_PAUSED);
}

void GstMediaPlayer::Play() {
    if (m_failed) return;
    if (m_atEnd) {
        Seek(0);
        m_atEnd = false;
    }
    m_wantPlaying = true;
    if (!m_prepared && !m_preparing) {
        Prepare();
        return;
    }
    if (m_pipeline) gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
}

void GstMediaPlayer::Pause() {
    m_wantPlaying = false;
    if (m_pipeline && (m_prepared || m_preparing)) gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
}

void GstMediaPlayer::Stop() {
    if (m_pipeline) gst_element_set_state(m_pipeline, GST_STATE_NULL);
    m_prepared = m_preparing = m_wantPlaying = m_atEnd = false;
    m_pendingSeek = -1;
    m_frameNumber = -1;
}

double GstMediaPlayer::time() const {
    if (!m_pipeline || !m_prepared) return m_pendingSeek > 0 ? m_pendingSeek : 0;
    if (m_atEnd) return length();
    gint64 position = 0;
    if (!gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position) || position < 0) return 0;
    return double(position) / double(GST_SECOND);
}

double GstMediaPlayer::length() const {
    if (m_length > 0 || !m_pipeline || !m_prepared) return m_length;
    gint64 duration = 0;
    if (gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
        m_length = double(duration) / double(GST_SECOND);
    return m_length;
}

void GstMediaPlayer::SetTime(double seconds) {
    // The controls hand over what they compute (a jump before the start or past the end); the
    // player keeps within the media.
    if (m_uri.empty() || m_failed) return;
    seconds = std::max(0.0, seconds);
    if (double len = length(); len > 0) seconds = std::min(seconds, len);
    if (!m_prepared) {
        m_pendingSeek = seconds;
        return;
    }
    Seek(seconds);
}

void GstMediaPlayer::Seek(double seconds) {
    if (!m_pipeline) return;
    const double len = length();
    m_atEnd = len > 0 && seconds >= len;
    gst_element_seek_simple(m_pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            gint64(std::llround(seconds * double(GST_SECOND))));
}

double GstMediaPlayer::FramesPerSecond() const {
    const int num = m_shared->fpsNum, den = m_shared->fpsDen;
    return num > 0 && den > 0 ? double(num) / double(den) : 0;
}

std::int64_t GstMediaPlayer::frame() const {
    std::int64_t number = m_frameNumber >= 0 ? m_frameNumber : std::int64_t(time() * FramesPerSecond());
    // Time stamps rounded at the film's end can name one frame past the last.
    const std::uint64_t count = frameCount();
    return count > 0 ? std::min(number, std::int64_t(count) - 1) : number;
}

std::uint64_t GstMediaPlayer::frameCount() const {
    return std::uint64_t(std::llround(length() * FramesPerSecond()));
}

void GstMediaPlayer::SetFrame(std::int64_t frame) {
    if (double fps = FramesPerSecond(); fps > 0) SetTime(double(frame) / fps);
}

void GstMediaPlayer::Fail(const std::string& message) {
    if (m_failed) return;
    m_failed = true;
    m_error = message;
    m_prepared = m_preparing = m_wantPlaying = false;
    if (m_pipeline) gst_element_set_state(m_pipeline, GST_STATE_NULL);
    LogError("Media: cannot play " + (m_location.empty() ? std::string("(nothing)") : m_location) + ": " + message);
    // Last: a listener may destroy this player.
    errorReceived.Invoke(*this, m_error);
}

bool GstMediaPlayer::HandleMessage(GstMessage* message) {
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gchar* debug = nullptr;
        gst_message_parse_error(message, &error, &debug);
        std::string text = error ? error->message : "unknown error";
        if (debug) Log(std::string("Media: GStreamer's details: ") + debug);
        if (error) g_error_free(error);
        g_free(debug);
        std::weak_ptr<int> alive = m_alive;
        Fail(text);
        return !alive.expired();
    }
    case GST_MESSAGE_WARNING: {
        GError* error = nullptr;
        gst_message_parse_warning(message, &error, nullptr);
        if (error) {
            Log("Media: " + m_location + ": " + error->message);
            g_error_free(error);
        }
        return true;
    }
    case GST_MESSAGE_ASYNC_DONE:
        if (GST_MESSAGE_SRC(message) != GST_OBJECT(m_pipeline)) return true;
        m_preparing = false;
        if (!m_prepared) {
            m_prepared = true;
            if (m_pendingSeek >= 0) Seek(std::exchange(m_pendingSeek, -1));
        }
        return true;
    case GST_MESSAGE_DURATION_CHANGED:
        m_length = 0;
        return true;
    case GST_MESSAGE_EOS: {
        // A file cut short (a broken copy or download) ends well before the length its header
        // gives: that is a film or sound that cannot be played, not its end.
        gint64 position = 0;
        const double len = length();
        if (len > 0 && gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position) && position >= 0) {
            const double reached = double(position) / double(GST_SECOND);
            if (reached < len - kCutShortSeconds) {
                char text[160];
                std::snprintf(text, sizeof text, "the file ends at %.1f s of its %.1f s: it is cut short", reached, len);
                std::weak_ptr<int> alive = m_alive;
                Fail(text);
                return !alive.expired();
            }
        }
        m_atEnd = true;
        m_wantPlaying = false;
        gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
        std::weak_ptr<int> alive = m_alive;
        loopPointReached.Invoke(*this);
        return !alive.expired();
    }
    default:
        return true;
    }
}

bool GstMediaPlayer::Pump() {
    if (auto frame = m_shared->mailbox.Collect(*m_texture)) {
        m_hasFrame = true;
        m_frameNumber = frame->number;
    }
    while (m_bus) {
        GstMessage* message = gst_bus_pop(m_bus);
        if (!message) break;
        bool alive = HandleMessage(message);
        gst_message_unref(message);
        if (!alive) return false;
    }
    if (m_preparing && !m_prepared && std::chrono::steady_clock::now() - m_prepareStarted > m_settings.prepareTimeout) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_settings.prepareTimeout).count();
        std::weak_ptr<int> alive = m_alive;
        Fail("not ready to play after " + std::to_string(seconds) + " s");
        if (alive.expired()) return false;
    }
    // The first frame comes before the preparation's message: show them in the same frame.
    if (auto frame = m_shared->mailbox.Collect(*m_texture)) {
        m_hasFrame = true;
        m_frameNumber = frame->number;
    }
    return true;
}

} // namespace zeko::platform

/*
 * Runs GStreamer pipelines written as text and blocks until each one ends, fails or has taken 60
 * seconds. The film and sound makers turn a length into a whole number of buffers, since that
 * count is what makes the test source stop, and leave the running to RunPipeline.
 */
#include "platform/media/tests/test_media.h"

#include <gst/gst.h>

#include <cmath>

#include "platform/media/gst_init.h"

namespace zeko::platform::test {

Result<void> RunPipeline(const std::string& description) {
    if (auto started = InitGstreamer(); !started) return started;
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    // The parser can hand back a pipeline and an error together, so either sign of trouble counts
    // as failure and both are released.
    if (!pipeline || error) {
        std::string text = error ? error->message : "cannot build the pipeline";
        if (error) g_error_free(error);
        if (pipeline) gst_object_unref(pipeline);
        return Error{text + ": " + description};
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    std::string failure;
    if (!message) {
        failure = "no end within 60 s: " + description;
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        GError* e = nullptr;
        gst_message_parse_error(message, &e, nullptr);
        failure = std::string(e ? e->message : "error") + ": " + description;
        if (e) g_error_free(e);
    }
    if (message) gst_message_unref(message);
    // An element must be back in the NULL state before its last reference goes, also after an
    // error or a timeout.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
    if (!failure.empty()) return Error{failure};
    return {};
}

Result<void> MakeFilm(const std::string& path, const FilmSpec& spec) {
    // Rounded to the nearest frame: 0.5 s at 30 fps gives 15 buffers.
    const int frames = int(std::lround(spec.seconds * spec.fps));
    std::string source = "videotestsrc num-buffers=" + std::to_string(frames) + " pattern=" + spec.pattern;
    if (spec.pattern == "solid-color") source += " foreground-color=" + std::to_string(spec.colour);
    return RunPipeline(source + " ! video/x-raw,format=I420,width=" + std::to_string(spec.width) +
                       ",height=" + std::to_string(spec.height) + ",framerate=" + std::to_string(spec.fps) +
                       "/1 ! vp8enc deadline=1 ! webmmux ! filesink location=\"" + path + "\"");
}

Result<void> MakeMp3(const std::string& path, double seconds) {
    // 1152 samples a buffer is one MP3 frame at 44.1 kHz.
    const int buffers = int(std::ceil(seconds * 44100.0 / 1152.0));
    return RunPipeline("audiotestsrc num-buffers=" + std::to_string(buffers) +
                       " samplesperbuffer=1152 ! audio/x-raw,rate=44100,channels=1 ! lamemp3enc ! xingmux ! id3v2mux ! "
                       "filesink location=\"" + path + "\"");
}

} // namespace zeko::platform::test

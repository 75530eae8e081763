/*
 * Checks that GStreamer starts and has the elements the encoding pipelines rely on, then turns
 * jobs into files. InitGstreamer has to succeed before the first Encode, which starts nothing
 * itself. Encode builds the job's pipeline, pulls raw buffers from its next callback into "src",
 * signals the end of the stream and waits until "sink" has finished the file or an error arrives.
 */
#include "gst_pipeline.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace zeko::demo {

Result<void> InitGstreamer()
{
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        std::string text = error ? error->message : "unknown error";
        g_clear_error(&error);
        return Error{"GStreamer could not start: " + text};
    }
    for (const char* element : {"appsrc", "audioconvert", "lamemp3enc", "xingmux", "id3v2mux", "videoconvert", "vp8enc", "webmmux", "filesink"}) {
        GstElementFactory* factory = gst_element_factory_find(element);
        if (!factory)
            return Error{std::string("GStreamer element ") + element +
                         " is missing; install gstreamer1.0-plugins-base and gstreamer1.0-plugins-good"};
        // The find call returns a reference of its own, which has to be dropped.
        gst_object_unref(factory);
    }
    return {};
}

Result<void> Encode(const EncodeJob& job, const std::filesystem::path& output)
{
    std::error_code ec;
    std::filesystem::create_directories(output.parent_path(), ec);
    // Muxers draw random stream ids from GLib's generator; a fixed seed keeps the files identical
    // from build to build, as long as one pipeline runs at a time.
    g_random_set_seed(20260101);
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(job.pipeline.c_str(), &error);
    // The parser can return a partly built pipeline together with an error, so both are tested and
    // the pipeline is released if there is one.
    if (!pipeline || error) {
        std::string text = error ? error->message : "unknown error";
        g_clear_error(&error);
        if (pipeline)
            gst_object_unref(pipeline);
        return Error{"bad encoding pipeline '" + job.pipeline + "': " + text};
    }
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    g_object_set(sink, "location", output.c_str(), nullptr);
    GstCaps* caps = gst_caps_from_string(job.caps.c_str());
    // With block set, a push waits while 8 MiB are queued, so a fast producer cannot pile a whole
    // film up in memory. The cast matters because g_object_set takes variable arguments and reads
    // 64 bits here.
    g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, "block", TRUE, "max-bytes", static_cast<guint64>(8 << 20), nullptr);
    gst_caps_unref(caps);
    if (job.prepare)
        job.prepare(pipeline);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);

    std::vector<uint8_t> bytes;
    uint64_t pts = 0;
    while (job.next(bytes)) {
        GstBuffer* buffer = gst_buffer_new_memdup(bytes.data(), bytes.size());
        GST_BUFFER_PTS(buffer) = pts;
        GST_BUFFER_DURATION(buffer) = job.frameDuration;
        // Time stamps are running sums: at 40,000,000 ns a buffer, they are 0, 40 and 80 ms.
        pts += job.frameDuration;
        // The push takes over the buffer even when it fails, so nothing is released here.
        if (gst_app_src_push_buffer(GST_APP_SRC(src), buffer) != GST_FLOW_OK)
            break;
    }
    // Without this the muxer would not finish the file and no EOS message would reach the bus.
    gst_app_src_end_of_stream(GST_APP_SRC(src));

    std::string failure;
    GstBus* bus = gst_element_get_bus(pipeline);
    // The 60 seconds count from the last push, not from the start of the job.
    GstMessage* msg = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (!msg) {
        failure = "encoding did not finish within 60 s";
    } else if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_ERROR) {
        GError* err = nullptr;
        gst_message_parse_error(msg, &err, nullptr);
        failure = err ? err->message : "unknown error";
        g_clear_error(&err);
    }
    if (msg)
        gst_message_unref(msg);
    gst_object_unref(bus);
    // A pipeline has to be back in the NULL state before its last reference goes.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    if (!failure.empty())
        return Error{"cannot encode " + output.string() + ": " + failure};
    return {};
}

} // namespace zeko::demo

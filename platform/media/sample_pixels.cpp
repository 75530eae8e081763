/*
 * Copies one video sample out of GStreamer's memory into a frame that outlives it. The buffer is
 * mapped only for the copy, and a failure at any step before that leaves the frame untouched.
 */
#include "platform/media/sample_pixels.h"

#include <cstring>

namespace zeko::platform {

bool CopySamplePixels(GstSample* sample, FrameMailbox::Frame& frame, GstVideoInfo& info) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoFrame video;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) || !gst_video_frame_map(&video, &info, buffer, GST_MAP_READ))
        return false;
    const int width = GST_VIDEO_FRAME_WIDTH(&video), height = GST_VIDEO_FRAME_HEIGHT(&video);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&video, 0);
    const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&video, 0));
    const std::size_t row = std::size_t(width) * 4;
    frame.rgba.resize(row * std::size_t(height));
    // GStreamer may pad each row, so the single copy works only when the stride equals width × 4;
    // otherwise the padding is dropped row by row.
    if (std::size_t(stride) == row) {
        std::memcpy(frame.rgba.data(), pixels, row * std::size_t(height));
    } else {
        for (int y = 0; y < height; ++y) std::memcpy(frame.rgba.data() + row * std::size_t(y), pixels + std::size_t(stride) * y, row);
    }
    gst_video_frame_unmap(&video);
    frame.width = width;
    frame.height = height;
    return true;
}

} // namespace zeko::platform

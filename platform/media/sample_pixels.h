#pragma once
// The pixels of a decoded GStreamer sample (one plane: BGRA or RGBA) into a mailbox frame, rows
// packed, shared by the films' and the camera's appsinks.
#include <gst/gst.h>
#include <gst/video/video.h>

#include "platform/media/frame_mailbox.h"

namespace zeko::platform {

// Fills `frame`'s pixels, width and height from `sample` (its buffer reused as it is), and `info`
// from its caps; false when the sample has no video in it.
bool CopySamplePixels(GstSample* sample, FrameMailbox::Frame& frame, GstVideoInfo& info);

} // namespace zeko::platform

/*
 * Ties the player's frame to the bar in both directions. Update turns the frame over the frame
 * count into a fraction for the fill and the slider; a press or drag goes through TrySkip, which
 * finds the fraction under the pointer, to SkipToPercent, which sets the frame.
 */
#include "media/video_progress_bar_3d.h"

#include <algorithm>

#include "engine/element.h"
#include "engine/layout.h"
#include "engine/media_player.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"

namespace zeko {

void VideoProgressBar3D::Update() {
    if (!videoPlayer || videoPlayer->frameCount() == 0) return;
    const float f = float(videoPlayer->frame()) / float(videoPlayer->frameCount());
    if (VideoSlider3D) VideoSlider3D->SetValue(f);
    if (progress3D) {
        progress3D->fillAmount = f;
        if (VideoSlider3D) VideoSlider3D->SetValue(progress3D->fillAmount);
    }
}

void VideoProgressBar3D::TrySkip(const PointerEventData& pointer) {
    if (!progress3D) return;
    // The pointer in the bar's own rectangle.
    ElementLayout layout = LayoutOf(progress3D->element());
    auto inverse = layout.world.Inverse();
    if (!inverse) return;
    Vec3 local = inverse->Point({pointer.position.x, pointer.position.y, 0});
    Rect r = layout.Local();
    // With a left edge of -200 and a width of 400, local x 100 gives 300 / 400 = 0.75.
    float p = r.width == 0 ? 0 : (local.x - r.x) / r.width;
    SkipToPercent(std::clamp(p, 0.0f, 1.0f));
}

// p is a fraction, not 0 to 100: 0.25 of 1200 frames seeks to frame 300.
void VideoProgressBar3D::SkipToPercent(float p) {
    if (!videoPlayer) return;
    const float frame = float(videoPlayer->frameCount()) * p;
    videoPlayer->SetFrame(std::int64_t(frame));
}

} // namespace zeko

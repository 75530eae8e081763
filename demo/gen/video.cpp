/*
 * Builds a short WebM film from pictures computed in memory. WriteWebm checks the scene, paints
 * the pictures that the frames share once, and gives Encode a job whose next callback supplies one
 * frame per call. That callback draws a batch of frames when the previous batch is used up, one
 * thread per frame, and then hands them out in index order. Each thread runs Frame, which works
 * from the frame index and constant inputs and writes only its own buffer, so the number of
 * threads does not change the pixels.
 */
#include "video.h"

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "gst_pipeline.h"

namespace zeko::demo {

namespace {

// The caps text in WriteWebm spells out the same rate, so a change here has to be made there too.
constexpr int kFps = 25;

// Pixels lie row by row, w * h of them, with alpha in the top byte. At reads the right and lower
// neighbour as well, so it needs a picture of at least 2 by 2.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(float x, float y) const
    {
        // Bilinear sampling keeps the camera move smooth.
        x = std::clamp(x, 0.0f, w - 1.001f);
        // Stopping 1.001 short of the size keeps ix + 1 and iy + 1 inside the picture: with h =
        // 540, y ends at 538.999, so iy is 538 and the row below it is 539, the last one.
        y = std::clamp(y, 0.0f, h - 1.001f);
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        float fx = x - ix, fy = y - iy;
        uint32_t a = px[iy * w + ix], b = px[iy * w + ix + 1], c = px[(iy + 1) * w + ix], d = px[(iy + 1) * w + ix + 1];
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            float top = ((a >> shift) & 0xFF) * (1 - fx) + ((b >> shift) & 0xFF) * fx;
            float bottom = ((c >> shift) & 0xFF) * (1 - fx) + ((d >> shift) & 0xFF) * fx;
            out |= static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
        }
        return out;
    }
};

// Weights src by its own alpha byte times the extra alpha and returns an opaque pixel. With an
// opaque src and alpha 0.5, channel values 100 and 200 give 150.
uint32_t Over(uint32_t dst, uint32_t src, float alpha)
{
    float a = ((src >> 24) & 0xFF) / 255.0f * alpha;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        float v = ((dst >> shift) & 0xFF) * (1 - a) + ((src >> shift) & 0xFF) * a;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

// The factor must stay between 0 and 1: a larger one could push a channel past 255 and into the
// bits of its neighbour.
uint32_t Dim(uint32_t p, float f)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= static_cast<uint32_t>(std::lround(((p >> shift) & 0xFF) * f)) << shift;
    return out;
}

Result<Image> Render(Fonts& fonts, const PictureRecipe& picture, int w, int h)
{
    Canvas canvas(w, h, 1);
    if (auto painted = PaintMotif(canvas, fonts, picture); !painted)
        return Error{painted.error()};
    return Image{w, h, canvas.Resolve()};
}

// The "pan" scene writes by index, so frame must already hold width * height pixels; the other
// scenes replace the whole vector.
void Frame(const FilmRecipe& recipe, const Image& art, const Image& title, int index, std::vector<uint32_t>& frame)
{
    const int w = recipe.width, h = recipe.height;
    const float t = static_cast<float>(index) / kFps;
    const float u = t / recipe.seconds;
    // Rises over the first 0.6 seconds and falls over the last 0.6. In a film of 5 seconds frame 0
    // is black, frame 15 is at full brightness, and frame 124 at 4.96 seconds is down to about
    // 0.07.
    const float fade = std::clamp(std::min(t / 0.6f, (recipe.seconds - t) / 0.6f), 0.0f, 1.0f);
    if (recipe.scene == "pan") {
        // From the whole picture slowly towards its upper right part.
        float zoom = 1.0f - 0.28f * u;
        float vw = art.w * zoom, vh = art.h * zoom;
        // The offsets are shares of the margin that the zoom leaves free, so the view stays inside
        // the picture. For a 960 by 540 picture at u = 1 the view is about 691 by 389 and starts
        // near (215, 30).
        float x0 = (art.w - vw) * (0.2f + 0.6f * u), y0 = (art.h - vh) * (0.6f - 0.4f * u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame[y * w + x] = art.At(x0 + (x + 0.5f) * vw / w, y0 + (y + 0.5f) * vh / h);
        // The title appears from 0.5 to 1.5 seconds and is gone 0.8 seconds before the end. In a
        // very short film the two ramps overlap, and their product then peaks below 1.
        float titleAlpha = std::clamp((t - 0.5f) / 1.0f, 0.0f, 1.0f) * std::clamp((recipe.seconds - 0.8f - t) / 0.8f, 0.0f, 1.0f);
        if (titleAlpha > 0)
            for (int i = 0; i < w * h; ++i)
                frame[i] = Over(frame[i], title.px[i], titleAlpha);
    } else if (recipe.scene == "turntable") {
        Canvas c(w, h, 2);
        PaintTurningVessel(c, u * 2 * 3.14159265f, recipe.picture.seed);
        frame = c.Resolve();
    } else {
        // Greenscreen: a guide figure that waves, on pure chroma green.
        Canvas c(w, h, 1);
        c.Clear(Rgb(0x00B140));
        float bob = std::sin(t * 3.2f) * h * 0.008f;
        float fx = w * 0.5f, top = h * 0.16f + bob;
        const float fh = static_cast<float>(h);
        Color dress = Rgb(0x2F3E5C), apron = Rgb(0xE9E4D6), skin = Rgb(0xE3B996), hair = Rgb(0x5A3A22), hat = Rgb(0x3A2A1E);
        c.FillPolygon({{fx - w * 0.13f, fh}, {fx - w * 0.05f, top + h * 0.24f}, {fx + w * 0.05f, top + h * 0.24f}, {fx + w * 0.13f, fh}}, dress);
        c.FillPolygon({{fx - w * 0.05f, fh}, {fx - w * 0.03f, top + h * 0.42f}, {fx + w * 0.03f, top + h * 0.42f}, {fx + w * 0.05f, fh}}, apron);
        c.FillPolygon({{fx - w * 0.03f, top + h * 0.22f}, {fx, top + h * 0.28f}, {fx + w * 0.03f, top + h * 0.22f}}, apron);
        c.FillEllipse(fx, top + h * 0.12f, w * 0.036f, h * 0.085f, skin);
        c.FillEllipse(fx, top + h * 0.06f, w * 0.04f, h * 0.04f, hair);
        c.FillEllipse(fx, top + h * 0.035f, w * 0.075f, h * 0.018f, hat);
        c.FillEllipse(fx, top + h * 0.015f, w * 0.035f, h * 0.03f, hat);
        c.FillCircle(fx - w * 0.012f, top + h * 0.12f, w * 0.004f, hair);
        c.FillCircle(fx + w * 0.012f, top + h * 0.12f, w * 0.004f, hair);
        float wave = std::sin(t * 5.0f) * 0.5f;
        Point shoulder{fx + w * 0.045f, top + h * 0.27f};
        Point elbow{shoulder.x + w * 0.06f, shoulder.y - h * 0.06f};
        // The forearm swings up to 0.5 radians to either side of upright; at wave = 0 the hand is
        // straight above the elbow.
        Point hand{elbow.x + std::sin(wave) * w * 0.045f, elbow.y - std::cos(wave) * h * 0.13f};
        c.StrokePolyline({shoulder, elbow, hand}, w * 0.026f, dress);
        c.FillCircle(hand.x, hand.y, w * 0.016f, skin);
        c.StrokePolyline({{fx - w * 0.045f, top + h * 0.27f}, {fx - w * 0.07f, top + h * 0.45f}, {fx - w * 0.03f, top + h * 0.5f}}, w * 0.026f, dress);
        c.FillCircle(fx - w * 0.03f, top + h * 0.5f, w * 0.016f, skin);
        frame = c.Resolve();
        return; // Chroma green must stay pure, so no fade.
    }
    for (uint32_t& p : frame)
        p = Dim(p, fade);
}

} // namespace

Result<void> WriteWebm(const FilmRecipe& recipe, Fonts& fonts, const std::filesystem::path& path, int threads)
{
    // Frame treats every name other than "pan" and "turntable" as the green screen, so unknown
    // names have to be stopped here.
    if (recipe.scene != "pan" && recipe.scene != "turntable" && recipe.scene != "greenscreen")
        return Error{"unknown video scene \"" + recipe.scene + "\" (known: pan, turntable, greenscreen)"};
    const int w = recipe.width, h = recipe.height;
    Image art, title;
    if (recipe.scene == "pan") {
        // At the closest zoom 0.72 of the picture fills the frame, and 1.5 * 0.72 = 1.08, so the
        // camera move never enlarges the picture's pixels.
        auto rendered = Render(fonts, recipe.picture, static_cast<int>(w * 1.5f), static_cast<int>(h * 1.5f));
        if (!rendered)
            return Error{rendered.error()};
        art = std::move(rendered.value());
    }
    Canvas titleLayer(w, h, 1);
    if (!recipe.title.empty()) {
        titleLayer.Shade([&](float, float y) { return Color{0, 0, 0, y > h * 0.7f ? 0.55f * (y - h * 0.7f) / (h * 0.3f) : 0.0f}; });
        DrawText(titleLayer, fonts, recipe.title, w * 0.05f, h * 0.8f, {Face::SerifBold, h * 0.075f, {1, 1, 1, 1}, Align::Left, 0, true});
    }
    title = Image{w, h, titleLayer.Resolve()};

    // A fraction of a frame is dropped: 2.5 seconds give 62 frames.
    const int frames = static_cast<int>(recipe.seconds * kFps);
    // Frames are drawn a batch at a time on several threads and handed to the encoder in order.
    const int batch = std::max(1, threads);
    std::vector<std::vector<uint32_t>> ready(batch, std::vector<uint32_t>(static_cast<size_t>(w) * h));
    // Frames batchStart up to drawn are in ready, and handed is the next one to deliver. With 10
    // frames and a batch of 4 the batches start at 0, 4 and 8, and the last holds two.
    int batchStart = 0, drawn = 0, handed = 0;
    EncodeJob job;
    job.pipeline =
        "appsrc name=src ! videoconvert ! vp8enc deadline=1 threads=1 target-bitrate=300000 keyframe-max-dist=50 ! "
        "webmmux name=mux ! filesink name=sink";
    // On a little-endian machine a pixel word with alpha on top and blue at the bottom lies in
    // memory as B, G, R, A, so next can copy it unchanged.
    job.caps = "video/x-raw,format=BGRA,width=" + std::to_string(w) + ",height=" + std::to_string(h) + ",framerate=25/1";
    job.frameDuration = GST_SECOND / kFps;
    job.next = [&](std::vector<uint8_t>& bytes) {
        if (handed >= frames)
            return false;
        if (handed == drawn) {
            batchStart = drawn;
            int count = std::min(batch, frames - drawn);
            std::vector<std::thread> workers;
            // k is captured by value because the loop changes it while threads run. The other
            // captures are references, which stay valid because the threads are joined before the
            // callback goes on.
            for (int k = 0; k < count; ++k)
                workers.emplace_back([&, k] { Frame(recipe, art, title, batchStart + k, ready[k]); });
            for (std::thread& t : workers)
                t.join();
            drawn += count;
        }
        const std::vector<uint32_t>& frame = ready[handed - batchStart];
        bytes.resize(frame.size() * 4);
        std::memcpy(bytes.data(), frame.data(), bytes.size());
        ++handed;
        return true;
    };
    job.prepare = [](GstElement* pipeline) {
        GstElement* mux = gst_bin_get_by_name(GST_BIN(pipeline), "mux");
        // A fixed creation time keeps the clock of the generating machine out of the file.
        GDateTime* when = g_date_time_new_utc(2026, 1, 1, 0, 0, 0);
        g_object_set(mux, "creation-time", when, "writing-app", "zeko-demo-gen", nullptr);
        g_date_time_unref(when);
        gst_object_unref(mux);
    };
    return Encode(job, path);
}

} // namespace zeko::demo

/*
 * Composes a short piece from a recipe and encodes it as a tagged MP3. The seed and mood settle
 * key, scale and tempo, then bass, chord and melody notes are added bar by bar into one float
 * buffer, which is scaled to its peak, faded and turned into 16-bit samples. Those samples are
 * handed to the encoder in slices through a callback.
 */
#include "audio.h"

#include <gst/gst.h>

#include <algorithm>
#include <cmath>

#include "gst_pipeline.h"
#include "noise.h"

namespace zeko::demo {

namespace {

constexpr float kPi = 3.14159265f;

// Equal temperament: 12 semitones double the frequency, so 0 gives 440 Hz, 12 gives 880 and -12
// gives 220.
float NoteFrequency(int semitonesFromA4)
{
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// A plucked, slightly bell-like tone: a few decaying harmonics.
void AddTone(std::vector<float>& out, size_t start, float seconds, float freq, float gain, float decay)
{
    size_t n = static_cast<size_t>(seconds * kSampleRate);
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // A 12 ms rise here and a 50 ms fall below bring the note to zero at both ends, which
        // avoids clicks.
        float attack = std::min(1.0f, t / 0.012f);
        float env = attack * std::exp(-t * decay);
        float release = std::min(1.0f, (seconds - t) / 0.05f);
        float v = std::sin(2 * kPi * freq * t) + 0.45f * std::sin(4 * kPi * freq * t) * std::exp(-t * 2) +
                  0.2f * std::sin(6 * kPi * freq * t) * std::exp(-t * 4);
        out[start + i] += v * env * std::max(0.0f, release) * gain;
    }
}

} // namespace

std::vector<int16_t> SynthesiseMusic(const SoundRecipe& recipe)
{
    Rng rng(recipe.seed);
    const size_t total = static_cast<size_t>(recipe.seconds * kSampleRate);
    std::vector<float> mix(total, 0.0f);
    // Major for bright and calm pieces, minor for solemn ones; the key follows the seed.
    std::vector<int> scale = recipe.mood == "solemn" ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    int key = -12 + static_cast<int>(recipe.seed % 7);
    float bpm = recipe.mood == "bright" ? 112.0f : recipe.mood == "solemn" ? 72.0f : 88.0f;
    float beat = 60.0f / bpm;
    const int progression[] = {0, 5, 3, 4, 0, 3, 4, 0};
    // Turns a scale step into semitones from A4, for steps below 0 too. In major, step 7 gives key
    // + 12 and step -1 gives key + 11 - 12; the d - 6 makes the division round down.
    auto degree = [&](int d) { return key + scale[(d % 7 + 7) % 7] + 12 * ((d >= 0 ? d : d - 6) / 7); };

    int bar = 0;
    int melody = 2;
    // A bar starts only while more than one beat is left; AddTone cuts notes that run past the end
    // of the buffer.
    for (float t = 0; t < recipe.seconds - beat; t += beat * 4, ++bar) {
        int root = progression[bar % 8];
        size_t at = static_cast<size_t>(t * kSampleRate);
        // Bass and a soft chord on every bar.
        AddTone(mix, at, beat * 4, NoteFrequency(degree(root) - 12), 0.35f, 0.9f);
        for (int k : {0, 2, 4})
            AddTone(mix, at, beat * 4, NoteFrequency(degree(root + k)), 0.12f, 0.6f);
        // A melody that walks the scale near the chord tones.
        float pos = 0;
        while (pos < 4) {
            float len = rng.Range(0, 1) < 0.6f ? 1.0f : 0.5f;
            if (pos + len > 4)
                len = 4 - pos;
            int step = rng.Int(-2, 2);
            // The clamp pulls the melody along when the root changes, keeping it 0 to 9 scale
            // steps above it.
            melody = std::clamp(melody + step, root, root + 9);
            if (rng.Range(0, 1) > 0.12f)
                AddTone(mix, at + static_cast<size_t>(pos * beat * kSampleRate), len * beat * 1.4f,
                        NoteFrequency(degree(melody) + 12), 0.3f, 2.2f);
            pos += len;
        }
    }
    // Starting above zero keeps the division by peak defined for a silent mix.
    float peak = 1e-6f;
    for (float v : mix)
        peak = std::max(peak, std::abs(v));
    std::vector<int16_t> pcm(total);
    for (size_t i = 0; i < total; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        float fade = std::min({1.0f, t / 0.5f, (recipe.seconds - t) / 1.5f});
        pcm[i] = static_cast<int16_t>(std::lround(mix[i] / peak * 0.8f * std::max(0.0f, fade) * 32767));
    }
    return pcm;
}

Result<void> WriteMp3(const SoundRecipe& recipe, const std::filesystem::path& path)
{
    std::vector<int16_t> pcm = SynthesiseMusic(recipe);
    const size_t chunk = kSampleRate / 10;
    size_t offset = 0;
    EncodeJob job;
    job.pipeline =
        "appsrc name=src ! audioconvert ! lamemp3enc target=bitrate bitrate=48 cbr=true ! xingmux ! id3v2mux name=tags ! filesink name=sink";
    job.caps = "audio/x-raw,format=S16LE,rate=" + std::to_string(kSampleRate) + ",channels=1,layout=interleaved";
    job.frameDuration = GST_SECOND / 10;
    // Hands out 2205 samples at a time, a tenth of a second to match frameDuration, with a shorter
    // last slice if needed. It uses pcm and offset by reference, so it may run only while WriteMp3
    // has not returned.
    job.next = [&](std::vector<uint8_t>& bytes) {
        if (offset >= pcm.size())
            return false;
        size_t n = std::min(chunk, pcm.size() - offset);
        bytes.assign(reinterpret_cast<const uint8_t*>(pcm.data() + offset), reinterpret_cast<const uint8_t*>(pcm.data() + offset + n));
        offset += n;
        return true;
    };
    job.prepare = [&](GstElement* pipeline) {
        GstElement* tags = gst_bin_get_by_name(GST_BIN(pipeline), "tags");
        gst_tag_setter_add_tags(GST_TAG_SETTER(tags), GST_TAG_MERGE_REPLACE, GST_TAG_TITLE, recipe.title.c_str(),
                                GST_TAG_ARTIST, recipe.artist.c_str(), GST_TAG_ALBUM, recipe.album.c_str(), nullptr);
        // The lookup by name returned a new reference, which has to be released here.
        gst_object_unref(tags);
    };
    return Encode(job, path);
}

} // namespace zeko::demo

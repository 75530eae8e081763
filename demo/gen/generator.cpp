/*
 * Builds a content folder from media manifests and a tree of source files. Generate reads the
 * manifests, rejects clashing file names before writing anything, copies the sources into a
 * staging folder, and then has Make render each item there by the kind of job it holds. Drawn
 * items are shared out among painter threads while sounds and films run in sequence on one encoder
 * thread. The first failure reported is returned once the threads are done, and only a run without
 * one goes on to replace the output folder.
 */
#include "generator.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "gst_pipeline.h"
#include "icons.h"
#include "image_file.h"
#include "media_manifest.h"

namespace fs = std::filesystem;

namespace zeko::demo {

namespace {

// Tries the kinds of job in turn and renders the one the item holds. Errors get the item's origin
// and file in front, so the message names the item that failed.
Result<void> Make(const MediaItem& item, const fs::path& root, Fonts& fonts, int threads)
{
    const fs::path path = root / item.file;
    Result<void> made;
    if (const auto* picture = std::get_if<PictureJob>(&item.job)) {
        Canvas canvas(picture->width, picture->height, 2);
        made = PaintMotif(canvas, fonts, picture->recipe);
        if (made)
            made = path.extension() == ".png" ? SavePng(canvas, path) : SaveJpeg(canvas, path);
    } else if (const auto* icon = std::get_if<IconJob>(&item.job)) {
        Canvas canvas(icon->size, icon->size, 4);
        made = PaintIcon(canvas, icon->icon, Rgb(icon->color));
        if (made)
            made = SavePng(canvas, path);
    } else if (const auto* sound = std::get_if<SoundRecipe>(&item.job)) {
        made = WriteMp3(*sound, path);
    } else if (const auto* video = std::get_if<FilmRecipe>(&item.job)) {
        made = WriteWebm(*video, fonts, path, threads);
    } else if (const auto* pdf = std::get_if<DocumentRecipe>(&item.job)) {
        made = WritePdf(*pdf, path);
    }
    if (!made)
        return Error{item.origin + " (" + item.file.string() + "): " + made.error()};
    return {};
}

// Decides which thread gets the item: true sends it to the encoder, false to the painters.
bool IsEncoded(const MediaItem& item)
{
    return std::holds_alternative<SoundRecipe>(item.job) || std::holds_alternative<FilmRecipe>(item.job);
}

// Copies the editorial tree; the README beside the records describes them and is no content.
Result<int> CopySources(const fs::path& from, const fs::path& to)
{
    int copied = 0;
    std::error_code ec;
    // The loop stops on the first iteration error, which the check after it reports; copy errors
    // inside the body return at once with the path.
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), from);
        // rel is relative to the root, so only a README.md at the top is skipped; one in a
        // subfolder is copied.
        if (rel == "README.md")
            continue;
        if (it->is_directory()) {
            fs::create_directories(to / rel, ec);
        } else if (it->is_regular_file()) {
            fs::create_directories((to / rel).parent_path(), ec);
            fs::copy_file(it->path(), to / rel, fs::copy_options::overwrite_existing, ec);
            ++copied;
        }
        if (ec)
            return Error{"cannot copy " + it->path().string() + ": " + ec.message()};
    }
    if (ec)
        return Error{"cannot read " + from.string() + ": " + ec.message()};
    return copied;
}

} // namespace

Result<GenerateSummary> Generate(const GenerateOptions& options)
{
    std::vector<MediaItem> items;
    std::vector<fs::path> manifests;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(options.manifests, ec))
        if (entry.path().extension() == ".yaml")
            manifests.push_back(entry.path());
    if (ec)
        return Error{"cannot read the media manifests in " + options.manifests.string() + ": " + ec.message()};
    // Directory order is unspecified; sorting fixes the order of the manifests and so which item a
    // clash names as the first owner.
    std::sort(manifests.begin(), manifests.end());
    for (const fs::path& manifest : manifests) {
        auto loaded = LoadManifest(manifest);
        if (!loaded)
            return Error{loaded.error()};
        items.insert(items.end(), loaded->begin(), loaded->end());
    }
    std::map<fs::path, std::string> owners;
    for (const MediaItem& item : items) {
        auto [it, fresh] = owners.emplace(item.file, item.origin);
        if (!fresh)
            return Error{item.origin + ": " + item.file.string() + " is already made by " + it->second};
        if (fs::exists(options.sources / item.file))
            return Error{item.origin + ": " + item.file.string() + " is also an editorial source file"};
    }

    // Everything is made in a fresh folder that replaces the old one at the end, so an
    // interrupted run never leaves a half-made content folder behind.
    const fs::path staging = options.output.string() + ".tmp";
    // Clears what an interrupted run may have left, so that stale files do not end up in the new
    // folder.
    fs::remove_all(staging, ec);
    auto copied = CopySources(options.sources, staging);
    if (!copied)
        return Error{copied.error()};

    if (auto gst = InitGstreamer(); !gst)
        return Error{gst.error()};
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    Fonts fonts;
    if (auto opened = fonts.Open(); !opened)
        return Error{opened.error()};

    // The pointers refer into items, which must not grow or move from here until the threads are
    // joined.
    std::vector<const MediaItem*> drawn, encoded;
    for (const MediaItem& item : items)
        (IsEncoded(item) ? encoded : drawn).push_back(&item);

    std::mutex failureMutex;
    std::string failure;
    auto fail = [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(failureMutex);
        // Keeps the first message only; later failures are dropped and the other items still run.
        if (failure.empty())
            failure = text;
    };
    // Sounds and films run one after another on their own thread (their muxers share GLib's
    // random generator); pictures are drawn by the others.
    std::thread encoder([&] {
        for (const MediaItem* item : encoded)
            if (auto made = Make(*item, staging, fonts, options.threads); !made)
                fail(made.error());
    });
    std::atomic<size_t> next{0};
    std::vector<std::thread> painters;
    // One thread is set aside for the encoder, but at least one painter runs: 8 threads give 7
    // painters, 1 gives 1.
    for (int t = 0; t < std::max(1, options.threads - 1); ++t) {
        painters.emplace_back([&] {
            for (size_t i = next++; i < drawn.size(); i = next++)
                if (auto made = Make(*drawn[i], staging, fonts, 1); !made)
                    fail(made.error());
        });
    }
    for (std::thread& t : painters)
        t.join();
    // After both joins no thread can write failure any more, so it is read below without the lock.
    encoder.join();
    IMG_Quit();
    if (!failure.empty())
        return Error{failure};

    GenerateSummary summary{copied.value(), static_cast<int>(items.size()), 0};
    // Counts the whole staging tree, copied sources included, while the item count covers the
    // manifests alone.
    for (auto it = fs::recursive_directory_iterator(staging); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file())
            summary.bytes += it->file_size();
    fs::remove_all(options.output, ec);
    fs::rename(staging, options.output, ec);
    if (ec)
        return Error{"cannot move the new content folder into place at " + options.output.string() + ": " + ec.message()};
    return summary;
}

} // namespace zeko::demo

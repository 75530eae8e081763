// The per-target media tables and the target index, from one pass over the content records.
//
// The records are grouped by target in a single pass, so the rebuild grows with the number of
// records rather than with targets × records; within a target each kind keeps table order, so
// every entry is the one a scan per target would give.
//
// The entries of one target depend only on its row, its records and its folders, so large rooms
// fill them on a few worker threads, each over its own range of targets (and each freeing the
// previous entries of that range); most of the time goes into listing the feature folders, which
// the workers do while this thread groups the records. The tables are sized before and complete
// when the rebuild goes on, and nothing else touches them meanwhile.
#include <algorithm>
#include <functional>
#include <latch>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "common/address.h"
#include "common/confined_path.h"
#include "engine/log.h"
#include "screens/folder_listing.h"
#include "screens/modal_window.h"

namespace zeko {

namespace {

// Below this many targets per worker one thread does it all; starting threads would cost more.
constexpr std::size_t kTargetsPerWorker = 256;
constexpr std::size_t kMaxWorkers = 8;

struct TargetRecords {
    std::vector<const StringRow*> audio, video, videoPicture, videoText, videoTitle, picture;
};

enum class RecordKind { Other, Target, Audio, Video, VideoPicture, VideoText, VideoTitle, Picture };

RecordKind KindOf(std::string_view kind) {
    if (kind == "TARGET") return RecordKind::Target;
    if (kind == "AUDIO") return RecordKind::Audio;
    if (kind == "VIDEO") return RecordKind::Video;
    if (kind == "VIDEOPICTURE") return RecordKind::VideoPicture;
    if (kind == "VIDEOTEXT") return RecordKind::VideoText;
    if (kind == "VIDEOTITLE") return RecordKind::VideoTitle;
    if (kind == "PICTURE") return RecordKind::Picture;
    return RecordKind::Other;
}

// Runs work(begin, end, worker) over contiguous ranges of [0, n), on worker threads when n is
// large, and `meanwhile` on the calling thread while they run (before the work on one thread).
std::size_t ForRanges(std::size_t n, const std::function<void(std::size_t, std::size_t, std::size_t)>& work,
                      const std::function<void()>& meanwhile) {
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::clamp<std::size_t>(n / kTargetsPerWorker, 1, std::min(hardware, kMaxWorkers));
    if (workers == 1) {
        meanwhile();
        work(0, n, 0);
        return 1;
    }
    std::vector<std::thread> threads;
    const std::size_t step = (n + workers - 1) / workers;
    for (std::size_t w = 0; w < workers; ++w) {
        const std::size_t begin = std::min(n, w * step), end = std::min(n, begin + step);
        threads.emplace_back([&work, begin, end, w] { work(begin, end, w); });
    }
    meanwhile();
    for (std::thread& t : threads) t.join();
    return workers;
}

// The names in a target's feature folders that the tables need: the preview folder's, and the
// audio folder's when the audio picture is an uploaded one.
struct FolderNames {
    std::vector<std::string> preview, audio;
};

// "file://" + the first "*.jpg" of the feature folder when the upload column is on and there is
// one, otherwise the target's marker picture.
template <class MarkerPicture>
ImageLoaderPtr FeaturePicture(bool uploaded, const std::vector<std::string>& names, const std::string& folder,
                              const MarkerPicture& markerPicture) {
    if (uploaded)
        if (const std::vector<std::string> pictures = MatchingNames(names, "*.jpg"); !pictures.empty())
            return StartImageLoader("file://" + folder + pictures.front());
    return StartImageLoader(markerPicture());
}

// The media tables of a ModalWindow, filled target by target.
class MediaTableFiller {
public:
    explicit MediaTableFiller(ModalWindow& mw) : m(mw), m_none(StartImageLoader("0")) {}

    // Swaps the previous tables out and sizes the new ones.
    void Start(std::size_t n) {
        Swap();
        m.WWWPreviewImage.resize(n);
        m.WWWPreviewText.resize(n);
        m.WWWAudioImage.resize(n);
        m.WWWAudio.resize(n);
        m.WWWAudioSumDescriptionText.resize(n);
        m.WWWVideo.resize(n);
        m.WWWVideoThumbs.resize(n);
        m.WWWVideoText.resize(n);
        m.WWWVideoTextTITLE.resize(n);
        m.WWWPicturesSumDescription.resize(n);
        m.WWWGaleryImage.resize(n);
    }

    // Frees the previous entries of row i (on the worker that fills row i).
    void FreeOld(std::size_t i) {
        const auto free = [i](auto& table) {
            if (i < table.size()) table[i] = {};
        };
        free(m_old.WWWPreviewImage);
        free(m_old.WWWPreviewText);
        free(m_old.WWWAudioImage);
        free(m_old.WWWAudio);
        free(m_old.WWWAudioSumDescriptionText);
        free(m_old.WWWVideo);
        free(m_old.WWWVideoThumbs);
        free(m_old.WWWVideoText);
        free(m_old.WWWVideoTextTITLE);
        free(m_old.WWWPicturesSumDescription);
        free(m_old.WWWGaleryImage);
    }

    // Lists the folders of row i; needs no content record, so it runs while they are grouped.
    FolderNames List(std::size_t i) const;
    void Fill(std::size_t i, const TargetRecords& of, const FolderNames& names, std::vector<std::string>& errors) const;

private:
    struct Tables {
        std::vector<ImageLoaderPtr> WWWPreviewImage;
        std::vector<std::string> WWWPreviewText;
        std::vector<ImageLoaderPtr> WWWAudioImage;
        std::vector<std::vector<StringPair>> WWWAudio;
        std::vector<std::string> WWWAudioSumDescriptionText;
        std::vector<std::vector<StringTriple>> WWWVideo;
        std::vector<std::vector<LoaderPair>> WWWVideoThumbs;
        std::vector<std::vector<StringPair>> WWWVideoText;
        std::vector<std::vector<StringPair>> WWWVideoTextTITLE;
        std::vector<std::string> WWWPicturesSumDescription;
        std::vector<std::vector<LoaderPair>> WWWGaleryImage;
    };

    void Swap() {
        std::swap(m.WWWPreviewImage, m_old.WWWPreviewImage);
        std::swap(m.WWWPreviewText, m_old.WWWPreviewText);
        std::swap(m.WWWAudioImage, m_old.WWWAudioImage);
        std::swap(m.WWWAudio, m_old.WWWAudio);
        std::swap(m.WWWAudioSumDescriptionText, m_old.WWWAudioSumDescriptionText);
        std::swap(m.WWWVideo, m_old.WWWVideo);
        std::swap(m.WWWVideoThumbs, m_old.WWWVideoThumbs);
        std::swap(m.WWWVideoText, m_old.WWWVideoText);
        std::swap(m.WWWVideoTextTITLE, m_old.WWWVideoTextTITLE);
        std::swap(m.WWWPicturesSumDescription, m_old.WWWPicturesSumDescription);
        std::swap(m.WWWGaleryImage, m_old.WWWGaleryImage);
    }

    ModalWindow& m;
    // The loader for "0" that marks a picture without a second address; it never loads, so every
    // entry can hold the same one.
    ImageLoaderPtr m_none;
    Tables m_old;
};

// A file name from the server stays inside the target's folder; a refused one leaves its entry
// empty. The error is kept for the log, which the main thread writes.
bool Confined(const StringRow& record, std::vector<std::string>& errors) {
    auto checked = CheckRelativePath(Field(record, 2));
    if (!checked) errors.push_back("content record of " + Field(record, 0) + ": " + checked.error());
    return bool(checked);
}

FolderNames MediaTableFiller::List(std::size_t i) const {
    const StringRow& row = (*m.TargetsList)[i];
    const std::string& base = m.TargetsPathContent[i];
    FolderNames names;
    if (Field(row, m.intVisibilityPreview) == m.strActiv) names.preview = ListFolderFiles(base + "PreviewImage" + m._urlSeparator);
    if (Field(row, m.intVisibilityAudio) == m.strActiv && Field(row, m.intUploadAudioPicture) == m.strActiv)
        names.audio = ListFolderFiles(base + "audio" + m._urlSeparator);
    return names;
}

void MediaTableFiller::Fill(std::size_t i, const TargetRecords& of, const FolderNames& names, std::vector<std::string>& errors) const {
    const StringRow& row = (*m.TargetsList)[i];
    const std::string& id = Field(row, 0);
    const std::string& base = m.TargetsPathContent[i];
    const std::string& slash = m._urlSeparator;
    const auto on = [&](int column) { return Field(row, column) == m.strActiv; };
    const auto markerPicture = [&] { return "file://" + m.urlTargetPathRoot + id + ".jpg"; };

    if (on(m.intVisibilityPreview)) {
        const std::string folder = base + "PreviewImage" + slash;
        m.WWWPreviewImage[i] = FeaturePicture(on(m.intUploadPreviewPicture), names.preview, folder, markerPicture);
        if (const std::vector<std::string> texts = MatchingNames(names.preview, "*.dat"); !texts.empty())
            m.WWWPreviewText[i] = folder + texts.back();
    }

    if (on(m.intVisibilityAudio)) {
        const std::string folder = base + "audio" + slash;
        const bool uploaded = on(m.intUploadAudioPicture);
        m.WWWAudioImage[i] = FeaturePicture(uploaded, names.audio, folder, markerPicture);
        m.WWWAudioSumDescriptionText[i] = folder + "AudioSumDescription.dat";
        auto& audio = m.WWWAudio[i];
        audio.assign(of.audio.size(), StringPair{});
        for (std::size_t k = 0; k < of.audio.size(); ++k) {
            const StringRow& r = *of.audio[k];
            if (!Confined(r, errors)) continue;
            const std::string& file = Field(r, 2);
            const std::string& storage = Field(r, 4);
            if (storage == "0") audio[k] = {folder + file, "0"};
            else if (storage == "2") audio[k] = {AddressInFolder(m.urlServerSite, "targets/" + id + "/audio/" + file), folder + file};
        }
    }

    if (on(m.intVisibilityVideo)) {
        const std::string folder = base + "video" + slash;
        const std::size_t count = of.video.size();
        auto& video = m.WWWVideo[i];
        video.assign(count, StringTriple{});
        for (std::size_t k = 0; k < count; ++k) {
            const StringRow& r = *of.video[k];
            const std::string& storage = Field(r, 4);
            const std::string mode = Field(r, 9) == "30" ? std::string("30") : Field(r, 8);
            if (storage == "1") {
                video[k] = {Field(r, 5), "1", mode};
            } else if ((storage == "0" || storage == "2") && Confined(r, errors)) {
                const std::string& file = Field(r, 2);
                video[k] = {storage == "0" ? folder + file : AddressInFolder(m.urlServerSite, "targets/" + id + "/video/" + file), "0",
                            mode};
            }
        }
        // The n-th record of the other kinds fills entry n; records beyond the videos are ignored.
        auto& thumbs = m.WWWVideoThumbs[i];
        thumbs.assign(count, LoaderPair{});
        for (std::size_t k = 0; k < of.videoPicture.size() && k < count; ++k)
            if (Confined(*of.videoPicture[k], errors))
                thumbs[k] = {StartImageLoader("file://" + folder + Field(*of.videoPicture[k], 2)), m_none};
        const auto texts = [&](const std::vector<const StringRow*>& from, std::vector<StringPair>& into) {
            into.assign(count, StringPair{});
            for (std::size_t k = 0; k < from.size() && k < count; ++k) {
                const StringRow& r = *from[k];
                const std::string& storage = Field(r, 4);
                if (!Confined(r, errors)) continue;
                if (storage == "0" || storage == "2") into[k] = {folder + Field(r, 2), "0"};
                else if (storage == "1") into[k] = {folder + Field(r, 2), "1"};
            }
        };
        texts(of.videoText, m.WWWVideoText[i]);
        texts(of.videoTitle, m.WWWVideoTextTITLE[i]);
    }

    if (on(m.intVisibilityGallery)) {
        const std::string folder = base + "pictures" + slash;
        m.WWWPicturesSumDescription[i] = folder + "PicturesSumDescription.dat";
        auto& gallery = m.WWWGaleryImage[i];
        gallery.assign(of.picture.size(), LoaderPair{});
        for (std::size_t k = 0; k < of.picture.size(); ++k) {
            const StringRow& r = *of.picture[k];
            const std::string& storage = Field(r, 4);
            if ((storage != "0" && storage != "2") || !Confined(r, errors)) continue;
            const std::string local = "file://" + folder + Field(r, 2);
            if (storage == "0")
                gallery[k] = {StartImageLoader(local), m_none};
            else
                gallery[k] = {StartImageLoader(AddressInFolder(m.urlServerSite, "targets/" + id + "/pictures/" + Field(r, 2))),
                              StartImageLoader(local)};
        }
    }
}

}  // namespace

void ModalWindow::BuildMediaTablesAndTargetIndex() {
    const StringTable& targets = *TargetsList;
    const std::size_t n = targets.size();
    MediaTableFiller filler(*this);
    filler.Start(n);

    // The grouping: each target id's records by kind, in table order. Rows of the target table
    // that share an id share its records.
    std::unordered_map<std::string_view, std::size_t> groupOf;
    std::vector<std::size_t> groupOfRow(n);
    std::vector<TargetRecords> groups;
    std::size_t targetRecords = 0;
    std::vector<StringPair> demo;
    const auto group = [&] {
        groupOf.reserve(n);
        for (std::size_t i = 0; i < n; ++i) groupOfRow[i] = groupOf.emplace(Field(targets[i], 0), groupOf.size()).first->second;
        groups.resize(groupOf.size());
        TargetsListTargetsModal.clear();
        for (const StringRow& record : *ContentControlsModal) {
            const RecordKind kind = KindOf(Field(record, 6));
            if (kind == RecordKind::Other) continue;
            if (kind == RecordKind::Target) {
                ++targetRecords;
                TargetsListTargetsModal.push_back({Field(record, 0), Field(record, 7)});
                if (Field(record, 4) == "1") demo.push_back({Field(record, 0), Field(record, 7)});
                continue;
            }
            const auto found = groupOf.find(Field(record, 0));
            if (found == groupOf.end()) continue;
            TargetRecords& of = groups[found->second];
            switch (kind) {
                case RecordKind::Audio: of.audio.push_back(&record); break;
                case RecordKind::Video: of.video.push_back(&record); break;
                case RecordKind::VideoPicture: of.videoPicture.push_back(&record); break;
                case RecordKind::VideoText: of.videoText.push_back(&record); break;
                case RecordKind::VideoTitle: of.videoTitle.push_back(&record); break;
                case RecordKind::Picture: of.picture.push_back(&record); break;
                default: break;
            }
        }
    };

    // The workers list their targets' folders (and free the previous entries) while the records
    // are grouped here, then fill the entries.
    std::latch grouped(1);
    std::vector<std::vector<std::string>> errorsOf(kMaxWorkers);
    const std::size_t workers = ForRanges(
        n,
        [&](std::size_t begin, std::size_t end, std::size_t worker) {
            std::vector<FolderNames> names(end - begin);
            for (std::size_t i = begin; i < end; ++i) {
                filler.FreeOld(i);
                names[i - begin] = filler.List(i);
            }
            grouped.wait();
            for (std::size_t i = begin; i < end; ++i) filler.Fill(i, groups[groupOfRow[i]], names[i - begin], errorsOf[worker]);
        },
        [&] {
            group();
            grouped.count_down();
        });
    for (std::size_t w = 0; w < workers; ++w)
        for (const std::string& error : errorsOf[w]) LogError(error);

    // One slot per "TARGET" record, the demo targets packed from the start.
    TargetsListTargetsDemo.assign(targetRecords, StringPair{});
    std::copy(demo.begin(), demo.end(), TargetsListTargetsDemo.begin());
}

} // namespace zeko

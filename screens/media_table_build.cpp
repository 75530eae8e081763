#include "screens/media_table_build.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "common/address.h"
#include "common/confined_path.h"
#include "engine/log.h"
#include "screens/content_record_index.h"
#include "screens/folder_listing.h"
#include "screens/modal_window.h"

namespace zeko {

namespace {

// A thread (the calling one included) for every this many rows, at most kMaxThreads.
constexpr std::size_t kRowsPerThread = 256;
constexpr std::size_t kMaxThreads = 8;
constexpr std::size_t kRowsPerChunk = 32;

// The pieces joined into one string of the exact size: the paths are long, and joining them with
// `+` would allocate once per piece.
std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    std::string joined;
    joined.reserve(size);
    for (std::string_view piece : pieces) joined.append(piece);
    return joined;
}

// A file name from the server stays inside the target's folder; a refused one leaves its entry
// empty. The error is kept for the log, which the calling thread writes.
bool Confined(const StringRow& record, std::vector<std::string>& errors) {
    auto checked = CheckRelativePath(Field(record, 2));
    if (!checked) errors.push_back("content record of " + Field(record, 0) + ": " + checked.error());
    return bool(checked);
}

}  // namespace

// Fills the entries of one row at a time; rows are independent of each other.
class MediaTableFiller {
public:
    explicit MediaTableFiller(ModalWindow& window) : m(window), m_none(StartImageLoader("0")) {}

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

    // Frees the previous entries of row i (on the thread that fills row i). Moved out, not
    // assigned an empty value: an emptied string or vector would keep its memory.
    void FreeOld(std::size_t i) {
        const auto free = [i](auto& table) {
            if (i < table.size()) [[maybe_unused]] auto gone = std::move(table[i]);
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

    // The entries that come from the row and its folders: the preview and audio pictures (which
    // list the folders) and the description paths.
    void FillRecordless(std::size_t i) const;
    // The entries that come from the row's content records.
    void FillRecords(std::size_t i, const ContentRecordIndex& index, std::vector<std::string>& errors) const;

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

    bool On(const StringRow& row, int column) const { return Field(row, column) == m.strActiv; }
    // Target folder + feature sub-folder + separator + file.
    std::string Local(std::size_t i, std::string_view sub, std::string_view file) const {
        return Joined({m.TargetsPathContent[i], sub, m._urlSeparator, file});
    }
    std::string LocalAddress(std::size_t i, std::string_view sub, std::string_view file) const {
        return Joined({"file://", m.TargetsPathContent[i], sub, m._urlSeparator, file});
    }

    ModalWindow& m;
    // The loader for "0" that marks a picture without a second address; it never loads, so every
    // entry can hold the same one.
    ImageLoaderPtr m_none;
    Tables m_old;
};

void MediaTableFiller::FillRecordless(std::size_t i) const {
    const StringRow& row = (*m.TargetsList)[i];
    // "file://" + the first "*.jpg" of the feature folder when the upload column is on and there
    // is one, otherwise the target's marker picture.
    const auto picture = [&](bool uploaded, const std::vector<std::string>& names, std::string_view sub) {
        if (uploaded)
            if (const std::string* jpg = FirstMatchingName(names, "*.jpg")) return StartImageLoader(LocalAddress(i, sub, *jpg));
        return StartImageLoader(Joined({"file://", m.urlTargetPathRoot, Field(row, 0), ".jpg"}));
    };

    if (On(row, m.intVisibilityPreview)) {
        const std::vector<std::string> names = ListFolderFiles(Local(i, "PreviewImage", ""));
        m.WWWPreviewImage[i] = picture(On(row, m.intUploadPreviewPicture), names, "PreviewImage");
        if (const std::string* text = LastMatchingName(names, "*.dat")) m.WWWPreviewText[i] = Local(i, "PreviewImage", *text);
    }
    if (On(row, m.intVisibilityAudio)) {
        const bool uploaded = On(row, m.intUploadAudioPicture);
        const std::vector<std::string> names = uploaded ? ListFolderFiles(Local(i, "audio", "")) : std::vector<std::string>();
        m.WWWAudioImage[i] = picture(uploaded, names, "audio");
        m.WWWAudioSumDescriptionText[i] = Local(i, "audio", "AudioSumDescription.dat");
    }
    if (On(row, m.intVisibilityGallery)) m.WWWPicturesSumDescription[i] = Local(i, "pictures", "PicturesSumDescription.dat");
}

void MediaTableFiller::FillRecords(std::size_t i, const ContentRecordIndex& index, std::vector<std::string>& errors) const {
    const StringRow& row = (*m.TargetsList)[i];
    const std::string& id = Field(row, 0);
    // "room folder + targets/<id>/<sub>/<file>", encoded piece by piece: '/' and the fixed words
    // encode as themselves, so this is the address of the whole piece encoded at once.
    std::string encodedId;
    const auto server = [&](std::string_view sub, const std::string& file) {
        if (encodedId.empty()) encodedId = PercentEncodePath(id);
        return Joined({m.urlServerSite, "targets/", encodedId, "/", sub, "/", PercentEncodePath(file)});
    };

    if (On(row, m.intVisibilityAudio)) {
        const auto of = index.Media(i, MediaKind::Audio);
        auto& audio = m.WWWAudio[i];
        audio.assign(of.size(), StringPair{});
        for (std::size_t k = 0; k < of.size(); ++k) {
            const StringRow& r = *of[k];
            if (!Confined(r, errors)) continue;
            const std::string& file = Field(r, 2);
            const std::string& storage = Field(r, 4);
            if (storage == "0") audio[k] = {Local(i, "audio", file), "0"};
            else if (storage == "2") audio[k] = {server("audio", file), Local(i, "audio", file)};
        }
    }

    if (On(row, m.intVisibilityVideo)) {
        const auto of = index.Media(i, MediaKind::Video);
        const std::size_t count = of.size();
        auto& video = m.WWWVideo[i];
        video.assign(count, StringTriple{});
        for (std::size_t k = 0; k < count; ++k) {
            const StringRow& r = *of[k];
            const std::string& storage = Field(r, 4);
            const std::string& mode = Field(r, 9) == "30" ? Field(r, 9) : Field(r, 8);
            if (storage == "1") {
                video[k] = {Field(r, 5), "1", mode};
            } else if ((storage == "0" || storage == "2") && Confined(r, errors)) {
                const std::string& file = Field(r, 2);
                video[k] = {storage == "0" ? Local(i, "video", file) : server("video", file), "0", mode};
            }
        }
        // The n-th record of the other kinds fills entry n; records beyond the videos are ignored.
        const auto pictures = index.Media(i, MediaKind::VideoPicture);
        auto& thumbs = m.WWWVideoThumbs[i];
        thumbs.assign(count, LoaderPair{});
        for (std::size_t k = 0; k < pictures.size() && k < count; ++k)
            if (Confined(*pictures[k], errors)) thumbs[k] = {StartImageLoader(LocalAddress(i, "video", Field(*pictures[k], 2))), m_none};
        const auto texts = [&](MediaKind kind, std::vector<StringPair>& into) {
            const auto from = index.Media(i, kind);
            into.assign(count, StringPair{});
            for (std::size_t k = 0; k < from.size() && k < count; ++k) {
                const StringRow& r = *from[k];
                const std::string& storage = Field(r, 4);
                if (!Confined(r, errors)) continue;
                if (storage == "0" || storage == "2") into[k] = {Local(i, "video", Field(r, 2)), "0"};
                else if (storage == "1") into[k] = {Local(i, "video", Field(r, 2)), "1"};
            }
        };
        texts(MediaKind::VideoText, m.WWWVideoText[i]);
        texts(MediaKind::VideoTitle, m.WWWVideoTextTITLE[i]);
    }

    if (On(row, m.intVisibilityGallery)) {
        const auto of = index.Media(i, MediaKind::Picture);
        auto& gallery = m.WWWGaleryImage[i];
        gallery.assign(of.size(), LoaderPair{});
        for (std::size_t k = 0; k < of.size(); ++k) {
            const StringRow& r = *of[k];
            const std::string& storage = Field(r, 4);
            if ((storage != "0" && storage != "2") || !Confined(r, errors)) continue;
            const std::string& file = Field(r, 2);
            if (storage == "0")
                gallery[k] = {StartImageLoader(LocalAddress(i, "pictures", file)), m_none};
            else
                gallery[k] = {StartImageLoader(server("pictures", file)), StartImageLoader(LocalAddress(i, "pictures", file))};
        }
    }
}

MediaTableBuild::MediaTableBuild(ModalWindow& window)
    : m_filler(std::make_unique<MediaTableFiller>(window)), m_rows(window.TargetsList->size()) {
    m_filler->Start(m_rows);
    m_chunks = (m_rows + kRowsPerChunk - 1) / kRowsPerChunk;
    m_errors.resize(m_chunks);
    // Small rooms stay on the calling thread: starting threads would cost more than they save.
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::clamp<std::size_t>(m_rows / kRowsPerThread, 1, std::min(hardware, kMaxThreads));
    for (std::size_t w = 1; w < threads; ++w) {
        try {
            m_threads.emplace_back([this] {
                RunRecordless();
                m_recordsReady.wait();
                if (m_index) RunWithRecords();
            });
        } catch (const std::system_error& e) {
            // Fewer threads: the others and the calling thread take the chunks.
            LogError(std::string("media tables: no worker thread: ") + e.what());
            break;
        }
    }
}

MediaTableBuild::~MediaTableBuild() { Join(); }

void MediaTableBuild::RunRecordless() {
    for (std::size_t chunk; (chunk = m_nextRecordless.fetch_add(1, std::memory_order_relaxed)) < m_chunks;)
        for (std::size_t i = chunk * kRowsPerChunk; i < std::min(m_rows, (chunk + 1) * kRowsPerChunk); ++i) {
            m_filler->FreeOld(i);
            m_filler->FillRecordless(i);
        }
}

void MediaTableBuild::RunWithRecords() {
    for (std::size_t chunk; (chunk = m_nextWithRecords.fetch_add(1, std::memory_order_relaxed)) < m_chunks;)
        for (std::size_t i = chunk * kRowsPerChunk; i < std::min(m_rows, (chunk + 1) * kRowsPerChunk); ++i)
            m_filler->FillRecords(i, *m_index, m_errors[chunk]);
}

void MediaTableBuild::FillFromRecords(const ContentRecordIndex& index) {
    m_index = &index;
    m_recordsReady.count_down();
    RunRecordless();
    RunWithRecords();
    Join();
    for (const std::vector<std::string>& errors : m_errors)
        for (const std::string& error : errors) LogError(error);
}

void MediaTableBuild::Join() {
    if (m_joined) return;
    m_joined = true;
    // Left without the records (the rebuild stopped early), the workers end after the first phase.
    if (!m_index) m_recordsReady.count_down();
    for (std::thread& thread : m_threads) thread.join();
}

} // namespace zeko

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

// The pieces written into `into`, in the memory it already has when that is enough: a rebuild
// over the previous tables then allocates only where an entry grew.
void Put(std::string& into, std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    into.clear();
    into.reserve(size);
    for (std::string_view piece : pieces) into.append(piece);
}

template <std::size_t N>
void Clear(std::array<std::string, N>& entry) {
    for (std::string& field : entry) field.clear();
}

// A file name from the server stays inside the target's folder; a refused one leaves its entry
// empty. The error is kept for the log, which the calling thread writes.
bool Confined(const StringRow& record, std::vector<std::string>& errors) {
    auto checked = CheckRelativePath(Field(record, 2));
    if (!checked) errors.push_back("content record of " + Field(record, 0) + ": " + checked.error());
    return bool(checked);
}

}  // namespace

// Fills the entries of one row at a time; rows are independent of each other. Every entry of a
// row is written, the empty ones included, over whatever the previous rebuild left there.
class MediaTableFiller {
public:
    explicit MediaTableFiller(ModalWindow& window) : m(window), m_none(StartImageLoader("0")) {}

    // One entry per target in every table.
    void Start(std::size_t n) {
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

    // The entries that come from the row and its folders: the preview and audio pictures (which
    // list the folders) and the description paths.
    void FillRecordless(std::size_t i) const;
    // The entries that come from the row's content records.
    void FillRecords(std::size_t i, const ContentRecordIndex& index, std::vector<std::string>& errors) const;

private:
    bool On(const StringRow& row, int column) const { return Field(row, column) == m.strActiv; }
    // Target folder + feature sub-folder + separator + file.
    void PutLocal(std::string& into, std::size_t i, std::string_view sub, std::string_view file) const {
        Put(into, {m.TargetsPathContent[i], sub, m._urlSeparator, file});
    }
    ImageLoaderPtr LocalLoader(std::size_t i, std::string_view sub, std::string_view file) const {
        return StartImageLoader(Joined({"file://", m.TargetsPathContent[i], sub, m._urlSeparator, file}));
    }

    ModalWindow& m;
    // The loader for "0" that marks a picture without a second address; it never loads, so every
    // entry can hold the same one.
    ImageLoaderPtr m_none;
};

void MediaTableFiller::FillRecordless(std::size_t i) const {
    const StringRow& row = (*m.TargetsList)[i];
    // "file://" + the first "*.jpg" of the feature folder when the upload column is on and there
    // is one, otherwise the target's marker picture.
    const auto picture = [&](bool uploaded, const std::vector<std::string>& names, std::string_view sub) {
        if (uploaded)
            if (const std::string* jpg = FirstMatchingName(names, "*.jpg")) return LocalLoader(i, sub, *jpg);
        return StartImageLoader(Joined({"file://", m.urlTargetPathRoot, Field(row, 0), ".jpg"}));
    };
    const auto folder = [&](std::string_view sub) { return Joined({m.TargetsPathContent[i], sub, m._urlSeparator}); };

    m.WWWPreviewImage[i] = nullptr;
    m.WWWPreviewText[i].clear();
    if (On(row, m.intVisibilityPreview)) {
        const std::vector<std::string> names = ListFolderFiles(folder("PreviewImage"));
        m.WWWPreviewImage[i] = picture(On(row, m.intUploadPreviewPicture), names, "PreviewImage");
        if (const std::string* text = LastMatchingName(names, "*.dat")) PutLocal(m.WWWPreviewText[i], i, "PreviewImage", *text);
    }

    m.WWWAudioImage[i] = nullptr;
    m.WWWAudioSumDescriptionText[i].clear();
    if (On(row, m.intVisibilityAudio)) {
        const bool uploaded = On(row, m.intUploadAudioPicture);
        const std::vector<std::string> names = uploaded ? ListFolderFiles(folder("audio")) : std::vector<std::string>();
        m.WWWAudioImage[i] = picture(uploaded, names, "audio");
        PutLocal(m.WWWAudioSumDescriptionText[i], i, "audio", "AudioSumDescription.dat");
    }

    m.WWWPicturesSumDescription[i].clear();
    if (On(row, m.intVisibilityGallery)) PutLocal(m.WWWPicturesSumDescription[i], i, "pictures", "PicturesSumDescription.dat");
}

void MediaTableFiller::FillRecords(std::size_t i, const ContentRecordIndex& index, std::vector<std::string>& errors) const {
    const StringRow& row = (*m.TargetsList)[i];
    const std::string& id = Field(row, 0);
    // "room folder + targets/<id>/<sub>/<file>", encoded piece by piece: '/' and the fixed words
    // encode as themselves, so this is the address of the whole piece encoded at once.
    std::string encodedId;
    const auto putServer = [&](std::string& into, std::string_view sub, const std::string& file) {
        if (encodedId.empty()) encodedId = PercentEncodePath(id);
        Put(into, {m.urlServerSite, "targets/", encodedId, "/", sub, "/", PercentEncodePath(file)});
    };
    const auto serverLoader = [&](std::string_view sub, const std::string& file) {
        std::string address;
        putServer(address, sub, file);
        return StartImageLoader(std::move(address));
    };

    auto& audio = m.WWWAudio[i];
    if (On(row, m.intVisibilityAudio)) {
        const auto of = index.Media(i, MediaKind::Audio);
        audio.resize(of.size());
        for (std::size_t k = 0; k < of.size(); ++k) {
            const StringRow& r = *of[k];
            const std::string& file = Field(r, 2);
            const std::string& storage = Field(r, 4);
            if (!Confined(r, errors)) {
                Clear(audio[k]);
            } else if (storage == "0") {
                PutLocal(audio[k][0], i, "audio", file);
                audio[k][1] = "0";
            } else if (storage == "2") {
                putServer(audio[k][0], "audio", file);
                PutLocal(audio[k][1], i, "audio", file);
            } else {
                Clear(audio[k]);
            }
        }
    } else {
        audio.clear();
    }

    auto& video = m.WWWVideo[i];
    auto& thumbs = m.WWWVideoThumbs[i];
    auto& videoTexts = m.WWWVideoText[i];
    auto& videoTitles = m.WWWVideoTextTITLE[i];
    if (On(row, m.intVisibilityVideo)) {
        const auto of = index.Media(i, MediaKind::Video);
        const std::size_t count = of.size();
        video.resize(count);
        for (std::size_t k = 0; k < count; ++k) {
            const StringRow& r = *of[k];
            const std::string& storage = Field(r, 4);
            const std::string& mode = Field(r, 9) == "30" ? Field(r, 9) : Field(r, 8);
            if (storage == "1") {
                video[k][0] = Field(r, 5);
                video[k][1] = "1";
                video[k][2] = mode;
            } else if ((storage == "0" || storage == "2") && Confined(r, errors)) {
                if (storage == "0") PutLocal(video[k][0], i, "video", Field(r, 2));
                else putServer(video[k][0], "video", Field(r, 2));
                // The viewer's kind flag: 2 says the film streams from the content server.
                video[k][1] = storage;
                video[k][2] = mode;
            } else {
                Clear(video[k]);
            }
        }
        // The n-th record of the other kinds fills entry n; records beyond the videos are ignored.
        const auto pictures = index.Media(i, MediaKind::VideoPicture);
        thumbs.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            if (k < pictures.size() && Confined(*pictures[k], errors)) thumbs[k] = {LocalLoader(i, "video", Field(*pictures[k], 2)), m_none};
            else thumbs[k] = {};
        const auto texts = [&](MediaKind kind, std::vector<StringPair>& into) {
            const auto from = index.Media(i, kind);
            into.resize(count);
            for (std::size_t k = 0; k < count; ++k) {
                if (k < from.size() && Confined(*from[k], errors)) {
                    const std::string& storage = Field(*from[k], 4);
                    if (storage == "0" || storage == "1" || storage == "2") {
                        PutLocal(into[k][0], i, "video", Field(*from[k], 2));
                        into[k][1] = storage == "1" ? "1" : "0";
                        continue;
                    }
                }
                Clear(into[k]);
            }
        };
        texts(MediaKind::VideoText, videoTexts);
        texts(MediaKind::VideoTitle, videoTitles);
    } else {
        video.clear();
        thumbs.clear();
        videoTexts.clear();
        videoTitles.clear();
    }

    auto& gallery = m.WWWGaleryImage[i];
    if (On(row, m.intVisibilityGallery)) {
        const auto of = index.Media(i, MediaKind::Picture);
        gallery.resize(of.size());
        for (std::size_t k = 0; k < of.size(); ++k) {
            const StringRow& r = *of[k];
            const std::string& storage = Field(r, 4);
            if ((storage != "0" && storage != "2") || !Confined(r, errors)) gallery[k] = {};
            else if (storage == "0") gallery[k] = {LocalLoader(i, "pictures", Field(r, 2)), m_none};
            else gallery[k] = {serverLoader("pictures", Field(r, 2)), LocalLoader(i, "pictures", Field(r, 2))};
        }
    } else {
        gallery.clear();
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
        for (std::size_t i = chunk * kRowsPerChunk; i < std::min(m_rows, (chunk + 1) * kRowsPerChunk); ++i) m_filler->FillRecordless(i);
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

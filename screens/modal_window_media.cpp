// The per-target media tables and the target index, from one pass over the content records.
//
// The records are grouped by target id in a single pass, so the rebuild grows with the number of
// records rather than with targets × records; within a target each kind keeps table order, so
// every entry is the one a scan per target would give.
#include <string_view>
#include <unordered_map>

#include "common/address.h"
#include "common/confined_path.h"
#include "engine/log.h"
#include "screens/folder_listing.h"
#include "screens/modal_window.h"

namespace zeko {

namespace {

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

// A file name from the server stays inside the target's folder; a refused one leaves its entry empty.
bool Confined(const StringRow& record) {
    auto checked = CheckRelativePath(Field(record, 2));
    if (!checked) LogError("content record of " + Field(record, 0) + ": " + checked.error());
    return bool(checked);
}

// "file://" + the first "*.jpg" of the feature folder when the upload column is on and there is
// one, otherwise the target's marker picture.
ImageLoaderPtr FeaturePicture(bool uploaded, const std::vector<std::string>& names, const std::string& folder,
                              const std::string& markerPicture) {
    if (uploaded)
        if (const std::vector<std::string> pictures = MatchingNames(names, "*.jpg"); !pictures.empty())
            return StartImageLoader("file://" + folder + pictures.front());
    return StartImageLoader(markerPicture);
}

}  // namespace

void ModalWindow::BuildMediaTablesAndTargetIndex() {
    const StringTable& targets = *TargetsList;
    const StringTable& records = *ContentControlsModal;
    const std::size_t n = targets.size();

    WWWPreviewImage.assign(n, nullptr);
    WWWPreviewText.assign(n, std::string());
    WWWAudioImage.assign(n, nullptr);
    WWWAudio.assign(n, {});
    WWWAudioSumDescriptionText.assign(n, std::string());
    WWWVideo.assign(n, {});
    WWWVideoThumbs.assign(n, {});
    WWWVideoText.assign(n, {});
    WWWVideoTextTITLE.assign(n, {});
    WWWPicturesSumDescription.assign(n, std::string());
    WWWGaleryImage.assign(n, {});
    TargetsListTargetsModal.clear();

    std::unordered_map<std::string_view, TargetRecords> byTarget;
    byTarget.reserve(n * 2);
    std::size_t targetRecords = 0;
    std::vector<StringPair> demo;
    for (const StringRow& record : records) {
        const RecordKind kind = KindOf(Field(record, 6));
        if (kind == RecordKind::Other) continue;
        if (kind == RecordKind::Target) {
            ++targetRecords;
            TargetsListTargetsModal.push_back({Field(record, 0), Field(record, 7)});
            if (Field(record, 4) == "1") demo.push_back({Field(record, 0), Field(record, 7)});
            continue;
        }
        TargetRecords& of = byTarget[Field(record, 0)];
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
    // One slot per "TARGET" record, the demo targets packed from the start.
    TargetsListTargetsDemo.assign(targetRecords, StringPair{});
    std::copy(demo.begin(), demo.end(), TargetsListTargetsDemo.begin());

    static const TargetRecords kNone;
    for (std::size_t i = 0; i < n; ++i) {
        const StringRow& row = targets[i];
        const std::string& id = Field(row, 0);
        const auto found = byTarget.find(id);
        const TargetRecords& of = found == byTarget.end() ? kNone : found->second;
        const std::string& base = TargetsPathContent[i];
        const std::string markerPicture = "file://" + urlTargetPathRoot + id + ".jpg";

        if (Field(row, intVisibilityPreview) == strActiv) {
            const std::string folder = base + "PreviewImage" + _urlSeparator;
            const std::vector<std::string> names = ListFolderFiles(folder);
            WWWPreviewImage[i] = FeaturePicture(Field(row, intUploadPreviewPicture) == strActiv, names, folder, markerPicture);
            const std::vector<std::string> texts = MatchingNames(names, "*.dat");
            if (!texts.empty()) WWWPreviewText[i] = folder + texts.back();
        }

        if (Field(row, intVisibilityAudio) == strActiv) {
            const std::string folder = base + "audio" + _urlSeparator;
            const bool uploaded = Field(row, intUploadAudioPicture) == strActiv;
            WWWAudioImage[i] = FeaturePicture(uploaded, uploaded ? ListFolderFiles(folder) : std::vector<std::string>{}, folder,
                                              markerPicture);
            WWWAudioSumDescriptionText[i] = folder + "AudioSumDescription.dat";
            auto& audio = WWWAudio[i];
            audio.assign(of.audio.size(), StringPair{});
            for (std::size_t k = 0; k < of.audio.size(); ++k) {
                const StringRow& r = *of.audio[k];
                if (!Confined(r)) continue;
                const std::string& file = Field(r, 2);
                const std::string& storage = Field(r, 4);
                if (storage == "0") audio[k] = {folder + file, "0"};
                else if (storage == "2") audio[k] = {AddressInFolder(urlServerSite, "targets/" + id + "/audio/" + file), folder + file};
            }
        }

        if (Field(row, intVisibilityVideo) == strActiv) {
            const std::string folder = base + "video" + _urlSeparator;
            const std::size_t count = of.video.size();
            auto& video = WWWVideo[i];
            video.assign(count, StringTriple{});
            for (std::size_t k = 0; k < count; ++k) {
                const StringRow& r = *of.video[k];
                const std::string& storage = Field(r, 4);
                const std::string mode = Field(r, 9) == "30" ? std::string("30") : Field(r, 8);
                if (storage == "1") {
                    video[k] = {Field(r, 5), "1", mode};
                } else if (storage == "0" || storage == "2") {
                    if (!Confined(r)) continue;
                    const std::string& file = Field(r, 2);
                    video[k] = {storage == "0" ? folder + file : AddressInFolder(urlServerSite, "targets/" + id + "/video/" + file),
                                "0", mode};
                }
            }
            auto& thumbs = WWWVideoThumbs[i];
            thumbs.assign(count, LoaderPair{});
            for (std::size_t k = 0; k < of.videoPicture.size() && k < count; ++k)
                if (Confined(*of.videoPicture[k]))
                    thumbs[k] = {StartImageLoader("file://" + folder + Field(*of.videoPicture[k], 2)), StartImageLoader("0")};
            const auto texts = [&](const std::vector<const StringRow*>& from, std::vector<StringPair>& into) {
                into.assign(count, StringPair{});
                for (std::size_t k = 0; k < from.size() && k < count; ++k) {
                    const StringRow& r = *from[k];
                    const std::string& storage = Field(r, 4);
                    if (!Confined(r)) continue;
                    if (storage == "0" || storage == "2") into[k] = {folder + Field(r, 2), "0"};
                    else if (storage == "1") into[k] = {folder + Field(r, 2), "1"};
                }
            };
            texts(of.videoText, WWWVideoText[i]);
            texts(of.videoTitle, WWWVideoTextTITLE[i]);
        }

        if (Field(row, intVisibilityGallery) == strActiv) {
            const std::string folder = base + "pictures" + _urlSeparator;
            WWWPicturesSumDescription[i] = folder + "PicturesSumDescription.dat";
            auto& gallery = WWWGaleryImage[i];
            gallery.assign(of.picture.size(), LoaderPair{});
            for (std::size_t k = 0; k < of.picture.size(); ++k) {
                const StringRow& r = *of.picture[k];
                const std::string& storage = Field(r, 4);
                if ((storage != "0" && storage != "2") || !Confined(r)) continue;
                const std::string local = "file://" + folder + Field(r, 2);
                if (storage == "0") gallery[k] = {StartImageLoader(local), StartImageLoader("0")};
                else gallery[k] = {StartImageLoader(AddressInFolder(urlServerSite, "targets/" + id + "/pictures/" + Field(r, 2))),
                                   StartImageLoader(local)};
            }
        }
    }
}

} // namespace zeko

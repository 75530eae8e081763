// The full and changed file lists with their sequential downloads and progress text, the ready
// rule, closing the download panel, and the image fetch.
#include "common/address.h"
#include "common/confined_path.h"
#include "common/local_files.h"
#include "common/progress_text.h"
#include "common/store_names.h"
#include "common/text_records.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/ui_graphics.h"
#include "sync/prepare_target_features.h"
#include "sync/refusal_log.h"

namespace zeko {

void PrepareTargetFeatures::SendChangedFileRequest() {
    FormFields form = {{"TimeStampNEWUPDATE", strTimeStampNEWUPDATE}, {"roomID", ARroomID}};
    StartTask(FileListWWW(urlGetfromServerFilesUPDATE, std::move(form)));
}

Task<> PrepareTargetFeatures::FileListWWW(std::string address, FormFields form) {
    auto answer = co_await m_requests.Post(address, form);
    if (answer->error()) {
        LogFailure(boolFlagUPDATE ? "changed-file list" : "file list", *answer);
        NoInternetPanelFunc();
    } else {
        // A refused piece is skipped like a blank one, so it neither downloads nor counts. The
        // list is read twice instead of held, as a 64 MB answer of short pieces would take gigabytes
        // as addresses and paths: once to count and log what is refused, once to download.
        const std::string roomRoot = GetDownloadFolder() + urlsaveAndroid;
        const std::string body = AnswerText(*answer);
        const auto savePathOf = [&](std::string_view piece) {
            return JoinStorePath(StoreRoot::Room, roomRoot, piece, StoreUse::Write);
        };
        int files = 0;
        {
            RefusalLog refused("file list");
            for (std::size_t pos = 0; auto piece = NextNonBlankRecord(body, pos);) {
                if (auto savePath = savePathOf(*piece)) ++files;
                else refused.Refused(savePath.error());
            }
        }
        totalNumFiles = files;
        numPresentFiles = 0;
        Log("file list: " + std::to_string(totalNumFiles) + " files");
        if (totalNumFiles > 0) showDownloadPanel();
        else if (boolFlagUPDATE) SendDeletedFileRequest();
        // Entry k is set as download k starts, so the list of addresses grows with the downloads.
        UWRstrPathContentFromServer.clear();
        if (totalNumFiles == 0) {
            TargetsListObj = EmptyStringTable();
            const std::string webControl = urlTargetPathRootInfo + "WebControl.txt";
            if (!FileExists(webControl))
                if (auto written = WriteLineFile(webControl, "0"); !written) LogError(written.error());
        }
        for (std::size_t pos = 0; auto piece = NextNonBlankRecord(body, pos);) {
            auto savePath = savePathOf(*piece);
            if (!savePath) continue;
            UWRstrPathContentFromServer.push_back(AddressInFolder(urlGetfromServerFTP, *piece));
            co_await _downloadResourceAndSave(UWRstrPathContentFromServer.back(), std::move(*savePath));
        }
    }
    completed.fileList = true;
    SetReadyFilesFinished();
}

Task<> PrepareTargetFeatures::_downloadResourceAndSave(std::string address, std::string savePath) {
    auto download = co_await m_requests.Download(address, savePath);
    if (download->error() && !download->saveFailed()) {
        const std::string failure = DownloadFailureText(*download);
        LogError(failure + " (" + address + ")");
        if (IntroTextPresentFiles) IntroTextPresentFiles->text = failure;
    } else {
        // An answer that came but cannot be stored (a full disk, a folder in its place) leaves the
        // file simply missing: it counts as handled, and the content stamp stays where the next
        // run lists the file again.
        if (download->saveFailed()) {
            LogError("cannot store " + savePath + ": " + download->errorText());
            m_filesNotStored = true;
        }
        m_storeChanged = true;
        ++numPresentFiles;
        if (auto progress = ProgressPercentText(numPresentFiles, totalNumFiles); progress && IntroTextPresentFiles)
            IntroTextPresentFiles->text = *progress;
    }
    if (numPresentFiles >= totalNumFiles) {
        if (boolFlagUPDATE) {
            SendDeletedFileRequest();
        } else {
            m_lastFileSaved = true;
            SetReadyFilesIfFullRunComplete();
        }
    }
}

void PrepareTargetFeatures::SetReadyFilesIfFullRunComplete() {
    // A full run's store is complete only with its texts: an update run never asks for them again.
    if (!boolFlagUPDATE && m_lastFileSaved && m_roomTextsStored) ReadyFiles = true;
}

void PrepareTargetFeatures::SetReadyFilesFinished() {
    if (completed.All()) ReadyFiles = true;
}

Task<> PrepareTargetFeatures::CloseDownloadPanelWait() {
    co_await WaitForSeconds(2);
    CloseDownloadPanel();
}

TaskHandle PrepareTargetFeatures::GenericLoadImageFromWeb(std::string imageUrl, Image* target) {
    auto load = [](PrepareTargetFeatures* self, std::string url, Image* image) -> Task<> {
        (void)co_await self->GenericLoadImageFromWebWWW(std::move(url), image);
    };
    return StartTask(load(this, std::move(imageUrl), target));
}

Task<Result<void>> PrepareTargetFeatures::GenericLoadImageFromWebWWW(std::string imageUrl, Image* target) {
    auto answer = co_await m_requests.Get(imageUrl);
    if (answer->error()) {
        LogError("picture " + imageUrl + ": " + answer->errorText());
        co_return Error{answer->errorText()};
    }
    ImageCodec* codec = scene().services().images;
    if (!codec) co_return Error{"no picture decoder in this scene"};
    const std::string& body = answer->text();
    auto texture = codec->Decode(std::vector<std::uint8_t>(body.begin(), body.end()), imageUrl);
    if (!texture) {
        LogError("picture " + imageUrl + ": " + texture.error());
        co_return Error{texture.error()};
    }
    if (target) target->sprite = Sprite::FromTexture(*texture, imageUrl, Vec2{0, 0});
    co_return Result<void>{};
}

} // namespace zeko

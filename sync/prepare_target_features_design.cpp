// The design answers (full, update, group), their picture downloads, and DesignAppClient: the
// design application followed by the start of the content synchronisation.
#include "common/address.h"
#include "common/confined_path.h"
#include "common/local_files.h"
#include "common/store_names.h"
#include "common/text_records.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "multiroom/panel_multi_app.h"
#include "sync/prepare_target_features.h"
#include "sync/refusal_log.h"

namespace zeko {

namespace {

struct DesignPicture {
    std::string address;
    std::string savePath;
};

// Where a design list's pictures come from and go to. Group names are relative to the group
// root and so may not name its control files; room names lie in "DesignApp/" (`folderInRoot`),
// where only temporary names are the store's own.
struct DesignFolders {
    std::string address;
    std::string save;
    StoreRoot root;
    std::string_view folderInRoot;
};

// The picture of one non-blank piece of a design list, trimmed; a refused name gives none.
Result<DesignPicture> DesignPictureOf(std::string_view piece, const DesignFolders& folders) {
    const std::string_view name = Trim(piece);
    auto savePath = JoinConfined(folders.save, name);
    if (!savePath) return Error{savePath.error()};
    if (auto own = CheckNotStoreFile(folders.root, std::string(folders.folderInRoot) + std::string(name), StoreUse::Write); !own)
        return Error{own.error()};
    return DesignPicture{AddressInFolder(folders.address, name), std::move(*savePath)};
}

void WriteStampIfMissing(const std::string& root, const std::string& file, const std::string& stamp) {
    if (auto made = CreateFolders(root); !made) LogError(made.error());
    if (FileExists(file)) return;
    if (auto written = WriteLineFile(file, stamp); !written) LogError(written.error());
}

}  // namespace

void PrepareTargetFeatures::GoToServerDesignApp() { StartTask(DesignAppWWW()); }

Task<> PrepareTargetFeatures::DesignAppWWW() {
    const FormFields form = {{"goVelmorARKey02", ARroomID}};
    auto answer = co_await m_requests.Post(urlGetfromServerALLFilesDesignApp, form);
    if (answer->error()) {
        LogFailure("design", *answer);
        NoInternetPanelFunc();
        co_return;
    }
    const std::string body = AnswerText(*answer);
    const auto parts = SplitParts(body);
    if (parts.size() < 4) {
        LogError("design answer with " + std::to_string(parts.size()) + " parts; the start-up waits here");
        co_return;
    }
    strRouteAndPins = std::string(parts[3]);
    DesignApp design;
    if (!design.ReadJson(parts[1])) {
        LogError("design answer without a design record; the start-up waits here");
        co_return;
    }
    ControlDesignApp = std::move(design);
    const std::string stamp(parts[2]);
    co_await DownloadDesignPictures(std::string(parts[0]), false);
    // The room root ends in '/', so this path holds "//"; that is harmless. A picture that did not
    // come leaves the stamp unwritten, so that the next start asks for the whole design again.
    if (DesignPicturesStored("design"))
        WriteStampIfMissing(urlTargetPathRootInfo, urlTargetPathRootInfo + "/TimeStampInfoDesignApp.txt", stamp);
    if (DesignApptotalNumFiles == 0) DesignAppClient();
}

Task<> PrepareTargetFeatures::DesignAppUpdateWWW(std::string timeStamp) {
    const FormFields form = {{"TimeStampNEWUPDATE", timeStamp}, {"roomID", ARroomID}};
    auto answer = co_await m_requests.Post(urlGetfromServerFilesUPDATEDesignApp, form);
    if (answer->error()) {
        LogFailure("design update", *answer);
        NoInternetPanelFunc();
        co_return;
    }
    const std::string body = AnswerText(*answer);
    const auto parts = SplitParts(body);
    if (parts.size() < 6) {
        LogError("design update answer with " + std::to_string(parts.size()) + " parts; the start-up waits here");
        co_return;
    }
    strRouteAndPins = std::string(parts[5]);
    DesignApp design;
    if (!design.ReadJson(parts[1])) {
        LogError("design update answer without a design record; the start-up waits here");
        co_return;
    }
    ControlDesignApp = std::move(design);
    // The stored design stamp stays: an update run always asks from the last full design download.
    // A store without one was asked for the whole design: once all of it is stored, this answer's
    // stamp is the one a full run would have written (written with the content stamp, after the
    // store is made durable).
    m_pendingDesignStamp.reset();
    if (m_askedWholeDesign) m_pendingDesignStamp = std::string(parts[2]);
    co_await DownloadDesignPictures(std::string(parts[0]), false);
}

void PrepareTargetFeatures::GoToServerDesignMultiApp() {
    StartTask(DesignMultiAppWWW());
    SendGroupTexts();
}

Task<> PrepareTargetFeatures::DesignMultiAppWWW() {
    const FormFields form = {{"goVelmorARKey02", ARGrupeID}};
    auto answer = co_await m_requests.Post(urlGetfromServerALLFilesDesignMultiApp, form);
    if (answer->error()) {
        LogFailure("group design", *answer);
        NoInternetPanelFunc();
        co_return;
    }
    const std::string body = AnswerText(*answer);
    const auto parts = SplitParts(body);
    if (parts.size() < 4) {
        LogError("group design answer with " + std::to_string(parts.size()) + " parts; the start-up waits here");
        co_return;
    }
    ContentControlMultiAll = std::make_shared<const StringTable>(ParseSlotTable(parts[3]));
    DesignMultiApp design;
    if (!design.ReadJson(parts[1])) {
        LogError("group design answer without a design record; the start-up waits here");
        co_return;
    }
    ControlDesignMultiApp = std::move(design);
    const std::string stamp(parts[2]);
    co_await DownloadDesignPictures(std::string(parts[0]), true);
    if (DesignPicturesStored("group design"))
        WriteStampIfMissing(urlTargetPathRootInfoMultiRoom, urlTargetPathRootInfoMultiRoom + "TimeStampInfoDesignApp.txt", stamp);
    if (DesignApptotalNumFiles == 0 && m_with.panelMultiApp) {
        m_with.panelMultiApp->SetUrlGlobalforMultiAppDesign();
        m_with.panelMultiApp->DesignAndContentnMultiApp();
    }
}

Task<> PrepareTargetFeatures::DownloadDesignPictures(std::string list, bool multiApp) {
    const DesignFolders folders =
        multiApp ? DesignFolders{urlGetfromServerMultiRoomFTP, GetDownloadFolder() + urlsaveAndroidMultiRooms, StoreRoot::Group, ""}
                 : DesignFolders{urlGetfromServerFTP + "/DeviceImages/", DesignFolder(), StoreRoot::Room, "DesignApp/"};
    // Read twice instead of held, like the file list: once to count and log refused names, once
    // to download; a refused name is skipped like a blank one.
    int pictures = 0;
    {
        RefusalLog refused("design pictures");
        for (std::size_t pos = 0; auto piece = NextNonBlankRecord(list, pos);) {
            if (auto picture = DesignPictureOf(*piece, folders)) ++pictures;
            else refused.Refused(picture.error());
        }
    }
    m_designPicturesMissing = 0;
    DesignApptotalNumFiles = pictures;
    numPresentFilesDesignApp = 0;
    UWRstrPathContentFromServer.clear();
    Log("design pictures: " + std::to_string(DesignApptotalNumFiles));
    // An update answer without changed pictures applies the design before anything else.
    if (!multiApp && boolFlagUPDATE && pictures == 0) DesignAppClient();
    for (std::size_t pos = 0; auto piece = NextNonBlankRecord(list, pos);) {
        auto picture = DesignPictureOf(*piece, folders);
        if (!picture) continue;
        UWRstrPathContentFromServer.push_back(picture->address);
        if (multiApp) co_await _downloadDesignAppeAndSaveMultiApp(std::move(picture->address), std::move(picture->savePath));
        else co_await _downloadDesignAppeAndSave(std::move(picture->address), std::move(picture->savePath));
    }
}

Task<> PrepareTargetFeatures::_downloadDesignAppeAndSave(std::string address, std::string savePath) {
    auto download = co_await m_requests.Download(address, savePath);
    ++numPresentFilesDesignApp;
    // A picture that fails counts as done; its element keeps the built-in picture.
    if (download->error()) {
        LogFailure("design picture", *download);
        ++m_designPicturesMissing;
    } else {
        m_storeChanged = true;
    }
    if (numPresentFilesDesignApp >= DesignApptotalNumFiles) DesignAppClient();
}

Task<> PrepareTargetFeatures::_downloadDesignAppeAndSaveMultiApp(std::string address, std::string savePath) {
    auto download = co_await m_requests.Download(address, savePath);
    ++numPresentFilesDesignApp;
    if (download->error()) {
        LogFailure("group design picture", *download);
        ++m_designPicturesMissing;
    }
    if (numPresentFilesDesignApp < DesignApptotalNumFiles) co_return;
    if (MultiApp) {
        if (m_with.panelMultiApp) {
            m_with.panelMultiApp->SetUrlGlobalforMultiAppDesign();
            m_with.panelMultiApp->DesignAndContentnMultiApp();
        }
    } else {
        DesignAppClient();
    }
}

bool PrepareTargetFeatures::DesignPicturesStored(const char* design) const {
    if (m_designPicturesMissing == 0) return true;
    LogError(std::string(design) + ": " + std::to_string(m_designPicturesMissing) +
             " pictures missing, so the design stamp is not advanced");
    return false;
}

void PrepareTargetFeatures::DesignAppClient() {
    DesignAppClientUrl = "file://" + DesignFolder();
    Element& root = m_root ? *m_root : scene().root();
    m_designApplier.Apply(ControlDesignApp,
                          DesignContext{*this, root, m_with.modalWindow, m_with.panelMultiApp, m_with.personTargetPanel});

    if (boolFlagUPDATE) {
        const std::string stampFile = urlTargetPath + "TimeStampInfo.txt";
        auto stamp = FileExists(stampFile) ? ReadFirstLine(stampFile) : Result<std::string>(Error{"missing"});
        if (stamp) {
            strTimeStampNEWUPDATE = *stamp;
        } else {
            if (auto made = CreateFolders(urlTargetPath); !made) LogError(made.error());
            if (auto written = WriteLineFile(stampFile, "0"); !written) LogError(written.error());
            strTimeStampNEWUPDATE = "0";
        }
        SendChangedFileRequest();
    } else {
        GoToServerControlSingleApp();
    }
    SendGroupTexts();
}

} // namespace zeko

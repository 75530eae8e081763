// The room and group text lists: texts sent inline, stored as UTF-8 with a byte-order mark at the
// paths the server names.
#include "common/confined_path.h"
#include "common/html_entities.h"
#include "common/local_files.h"
#include "common/text_records.h"
#include "engine/log.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// Writes every text of a decoded list below root; returns how many were stored.
int StoreTexts(const std::string& body, const std::string& root, const char* list) {
    const std::string decoded = DecodeHtmlEntities(body);
    int stored = 0;
    for (std::string_view piece : SplitRecords(decoded)) {
        const StringRow fields = SplitFields(piece);
        if (fields.size() < 2) {
            LogError(std::string(list) + ": a record without a path is skipped");
            continue;
        }
        auto path = JoinConfined(root, fields[1]);
        if (!path) {
            LogError(std::string(list) + ": " + path.error());
            continue;
        }
        // A text that cannot be written is simply missing afterwards.
        if (auto written = WriteTextWithBom(*path, fields[0]); !written) LogError(written.error());
        else ++stored;
    }
    return stored;
}

}  // namespace

Task<> PrepareTargetFeatures::RoomTextsWWW() {
    const FormFields form = {{"goVelmorARKey02", ARroomID}};
    auto answer = co_await m_requests.Post(urlGetfromServerALLFilesOnlyTEXT, form);
    if (answer->error()) {
        LogFailure("room texts", *answer);
        NoInternetPanelFunc();
        co_return;
    }
    const int stored = StoreTexts(answer->text(), GetDownloadFolder() + urlsaveAndroid, "room texts");
    Log("room texts: " + std::to_string(stored) + " stored");
    m_roomTextsStored = true;
    SetReadyFilesIfFullRunComplete();
}

void PrepareTargetFeatures::SendGroupTexts() { StartTask(GroupTextsWWW()); }

Task<> PrepareTargetFeatures::GroupTextsWWW() {
    const FormFields form = {{"goVelmorARKey02", ARGrupeID}};
    auto answer = co_await m_requests.Post(urlGetfromServerALLFilesOnlyTEXTMultiApp, form);
    if (answer->error()) {
        LogFailure("group texts", *answer);
        NoInternetPanelFunc();
    } else {
        const int stored = StoreTexts(answer->text(), GetDownloadFolder() + urlsaveAndroidMultiRooms, "group texts");
        Log("group texts: " + std::to_string(stored) + " stored");
    }
    completed.groupTexts = true;
    SetReadyFilesFinished();
}

} // namespace zeko

// The room and group text lists: texts sent inline, stored as UTF-8 with a byte-order mark at the
// paths the server names.
#include "common/confined_path.h"
#include "common/html_entities.h"
#include "common/local_files.h"
#include "common/store_names.h"
#include "common/text_records.h"
#include "engine/log.h"
#include "sync/prepare_target_features.h"
#include "sync/refusal_log.h"

namespace zeko {

namespace {

struct StoredTexts {
    int stored = 0;
    int failed = 0;  // could not be written
};

// Writes every text of a decoded list below root.
StoredTexts StoreTexts(const std::string& body, const std::string& root, StoreRoot kind, const char* list) {
    const std::string decoded = DecodeHtmlEntities(body);
    StoredTexts result;
    RefusalLog refused(list);
    for (std::string_view piece : SplitRecords(decoded)) {
        const StringRow fields = SplitFields(piece);
        if (fields.size() < 2) {
            refused.Refused("a record without a path is skipped");
            continue;
        }
        auto path = JoinStorePath(kind, root, fields[1], StoreUse::Write);
        if (!path) {
            refused.Refused(path.error());
            continue;
        }
        // A text that cannot be written is simply missing afterwards.
        if (auto written = WriteTextWithBom(*path, fields[0]); !written) {
            LogError(std::string(list) + ": " + written.error());
            ++result.failed;
        } else {
            ++result.stored;
        }
    }
    return result;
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
    const StoredTexts texts = StoreTexts(AnswerText(*answer), GetDownloadFolder() + urlsaveAndroid, StoreRoot::Room, "room texts");
    Log("room texts: " + std::to_string(texts.stored) + " stored");
    // Only the changed-file list brings a room text again, so the content stamp must stay low.
    if (texts.failed > 0) m_filesNotStored = true;
    if (texts.stored > 0) m_storeChanged = true;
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
        const StoredTexts texts =
            StoreTexts(AnswerText(*answer), GetDownloadFolder() + urlsaveAndroidMultiRooms, StoreRoot::Group, "group texts");
        Log("group texts: " + std::to_string(texts.stored) + " stored");
    }
    completed.groupTexts = true;
    SetReadyFilesFinished();
}

} // namespace zeko

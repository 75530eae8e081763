// The target control records (per-target control lines, the content time stamp, the full run's
// version marker) and the content control table.
#include "common/confined_path.h"
#include "common/local_files.h"
#include "common/store_names.h"
#include "common/text_records.h"
#include "engine/log.h"
#include "sync/prepare_target_features.h"
#include "sync/refusal_log.h"

namespace zeko {

void PrepareTargetFeatures::GoToServerControlSingleApp() {
    StartTask(TargetControlWWW());
    StartTask(ContentControlWWW());
}

Task<> PrepareTargetFeatures::TargetControlWWW() {
    const FormFields form = {{"goVelmorARKey01", ARUserID}, {"goVelmorARKey02", ARroomID}};
    auto answer = co_await m_requests.Post(urlGetfromServerTargetControl, form);
    if (answer->error()) {
        LogFailure("target control", *answer);
        NoInternetPanelFunc();
    } else {
        if (auto made = CreateFolders(urlTargetPath); !made) LogError(made.error());
        // The answer's stamp advances an update run's store: what the run fetched goes to disk first.
        if (boolFlagUPDATE) co_await MakeStoreDurable();
        const std::string body = AnswerText(*answer);
        bool first = true;
        RefusalLog refused("target control");
        for (std::string_view piece : SplitRecords(body)) {
            const StringRow record = SplitFields(piece);
            if (record.size() < kTargetControlFields) {
                refused.Refused("a record with " + std::to_string(record.size()) + " fields skipped: " + std::string(piece));
                continue;
            }
            if (first) {
                WriteContentStamp(record[kTargetStampField]);
                first = false;
            }
            if (auto checked = CheckTargetId(record[0]); !checked) {
                refused.Refused(checked.error());
                continue;
            }
            const std::string lineFile = urlTargetPath + record[0] + ".txt";
            if (auto written = WriteFileAtomic(lineFile, TargetControlFileLine(record)); !written) LogError(written.error());
        }
        if (boolFlagUPDATE) {
            WritePendingDesignStamp();
            StartTask(ContentControlWWW());
        } else {
            // "0" marks a full run under way until the main screen has been built on the new store.
            const std::string versionFile = urlTargetPathRootInfo + "AppVersion.txt";
            if (auto written = WriteFileAtomic(versionFile, "0"); !written) LogError(written.error());
            StartTask(RoomTextsWWW());
            FormFields listForm = {{"goVelmorARKey02", ARroomID}};
            StartTask(FileListWWW(urlGetfromServerALLFiles, std::move(listForm)));
        }
    }
    completed.targetControl = true;
    SetReadyFilesFinished();
}

void PrepareTargetFeatures::WriteContentStamp(const std::string& stamp) {
    const std::string stampFile = urlTargetPath + "TimeStampInfo.txt";
    // A full run's stamp needs nothing yet: until the main screen writes the version, the next
    // start is a full run again, and the store is made durable before that (the per-frame step).
    // An update run advances the stamp of a store marked complete: what it fetched is on the disk
    // by now (TargetControlWWW), and a file it could not store keeps the old stamp, which lists
    // that file again.
    if (boolFlagUPDATE && m_filesNotStored) {
        LogError("content stamp kept at " + strTimeStampNEWUPDATE + ": files of this run could not be stored");
        return;
    }
    if (auto written = WriteLineFile(stampFile, stamp); !written) LogError(written.error());
}

Task<> PrepareTargetFeatures::ContentControlWWW() {
    const FormFields form = {{"goVelmorARKey02", ARroomID}};
    auto answer = co_await m_requests.Post(urlGetfromServerContentControlAll, form);
    if (answer->error()) {
        LogFailure("content control", *answer);
        NoInternetPanelFunc();
    } else {
        ContentControlTables tables = BuildContentControlTables(AnswerText(*answer));
        ContentControlAll = std::move(tables.all);
        ContentControlPerson = std::move(tables.person);
    }
    if (boolFlagUPDATE) m_closeDownloadPanel = StartTask(CloseDownloadPanelWait());
    completed.contentControl = true;
    SetReadyFilesFinished();
}

} // namespace zeko

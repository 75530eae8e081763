// The deleted-file list of an update run: removes the files and targets the server no longer has,
// then asks for the target control records again.
#include "common/confined_path.h"
#include "common/local_files.h"
#include "common/store_names.h"
#include "common/text_records.h"
#include "common/text_trim.h"
#include "engine/log.h"
#include "sync/prepare_target_features.h"
#include "sync/refusal_log.h"

namespace zeko {

namespace {

// A failed deletion is logged and the list goes on, so one stuck file does not keep the others
// from being removed.
void Remove(Result<void> removed) {
    if (!removed) LogError("deleted-file list: " + removed.error());
}

}  // namespace

void PrepareTargetFeatures::SendDeletedFileRequest() { StartTask(DeletedFilesWWW()); }

Task<> PrepareTargetFeatures::DeletedFilesWWW() {
    const FormFields form = {{"TimeStampNEWUPDATE", strTimeStampNEWUPDATE}, {"roomID", ARroomID}};
    auto answer = co_await m_requests.Post(urlGetfromServerFilesDELETE, form);
    if (answer->error()) {
        LogFailure("deleted-file list", *answer);
        // No target control request follows a failure, so the content control step that normally
        // closes the panel is not reached from here; the panel is closed after two seconds
        // instead.
        if (boolFlagUPDATE) {
            co_await WaitForSeconds(2);
            CloseDownloadPanel();
        }
    } else {
        const std::string roomRoot = GetDownloadFolder() + urlsaveAndroid;
        const std::string body = AnswerText(*answer);
        int removed = 0;
        RefusalLog refused("deleted-file list");
        for (std::string_view piece : SplitRecords(body)) {
            const StringRow fields = SplitFields(piece);
            if (fields.size() < 2) {
                refused.Refused("a record without a kind is skipped: " + std::string(piece));
                continue;
            }
            const std::string& name = fields[0];
            if (fields[1] == "targets") {
                // With an empty id the folder path below would be the target folder itself, and
                // every target would go with it.
                if (IsBlank(name)) continue;
                if (auto checked = CheckTargetId(name); !checked) {
                    refused.Refused(checked.error());
                    continue;
                }
                // Without its media folder a target keeps its picture and control line here; the
                // server lists those two as plain files as well.
                if (!FolderExists(urlTargetPath + name + "/")) continue;
                // The folder goes last: its presence is the condition above, so a run interrupted
                // between these deletions can still find the target and repeat them.
                Remove(DeleteFile(urlTargetPath + name + ".jpg"));
                Remove(DeleteFile(urlTargetPath + name + ".txt"));
                Remove(DeleteFolder(urlTargetPath + name + "/"));
                ++removed;
                continue;
            }
            auto path = JoinStorePath(StoreRoot::Room, roomRoot, name, StoreUse::Delete);
            if (!path) {
                refused.Refused(path.error());
                continue;
            }
            // A file that is already gone is no error and is not counted.
            if (FileExists(*path)) {
                Remove(DeleteFile(*path));
                ++removed;
            }
        }
        Log("deleted-file list: " + std::to_string(removed) + " removed");
        // Must be set before the target control task starts, since that task makes the store
        // durable ahead of the new content stamp.
        if (removed > 0) m_storeChanged = true;
        // The content stamp advances only in this follow-up, after the deletions; if the list
        // request fails, this task leaves the old stamp, so a later run can ask for the same
        // deletions again.
        if (boolFlagUPDATE) StartTask(TargetControlWWW());
    }
    completed.deletedFiles = true;
    SetReadyFilesFinished();
}

} // namespace zeko

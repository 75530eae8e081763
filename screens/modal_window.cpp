/*
 * Polls the sync controller on each update and, once its targets are ready, writes the app version
 * file and sets the flag that stops the step repeating.
 */
#include "screens/modal_window.h"

#include "common/local_files.h"
#include "engine/log.h"
#include "engine/state.h"
#include "sync/prepare_target_features.h"

namespace zeko {

void ModalWindow::Update() {
    if (m_sync && !ReadyFilesModalWindows && m_sync->ReadyTargets) RebuildAfterSync();
}

void ModalWindow::RebuildAfterSync() {
    const std::string versionFile = m_sync->GetDownloadFolder() + m_sync->GetPathWork().urlsaveAndroid + "AppVersion.txt";
    // A failed write is only logged; the flag is still set below, so no later frame retries it
    // while that flag holds.
    if (auto written = WriteFileAtomic(versionFile, m_sync->strAppVersion); !written) LogError(written.error());
    m_sync->StartAPP = false;
    ReadyFilesModalWindows = true;
}

void ModalWindow::DescribeState(StateWriter& out) const {
    out.Field("ReadyFilesModalWindows", ReadyFilesModalWindows);
    out.Field("tmpNavigationLabelsColorNoActivMW", tmpNavigationLabelsColorNoActivMW);
}

} // namespace zeko

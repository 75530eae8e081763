// The run's one sync of the store and the stamps that may follow it. Renamed files are not yet on
// the disk: a power loss could leave a store that claims to be complete, or a stamp past files
// that never reached the disk. So before the store is marked complete (a full run's ReadyTargets,
// after which the main screen writes the version) or an update run advances a stamp, the store's
// file system is synced once, which costs one flush instead of one per file (each download starts
// its write-back when it is complete, so little is left for that flush). A run that wrote nothing
// has nothing to make durable. The flush runs on a thread of its own (StoreFlush), so frames keep
// drawing; whatever it makes durable is marked only once it has ended.
#include <utility>

#include "common/local_files.h"
#include "engine/log.h"
#include "sync/prepare_target_features.h"

namespace zeko {

void PrepareTargetFeatures::ResetRunState() {
    m_lastFileSaved = false;
    m_roomTextsStored = false;
    m_filesNotStored = false;
    m_designPicturesMissing = 0;
    m_askedWholeDesign = false;
    m_pendingDesignStamp.reset();
    m_storeDurable = false;
    m_storeChanged = false;
    m_fullRunEnded = false;
}

bool PrepareTargetFeatures::StoreDurable() {
    // A flush under way, also one of a chain a retry has stopped, ends before the next starts.
    if (!m_flush.Finished()) return false;
    if (auto outcome = m_flush.Take()) {
        if (!outcome->result) LogError(outcome->result.error());
        else Log("store made durable in " + std::to_string(outcome->took.count()) + " ms");
    }
    if (m_storeDurable || !m_storeChanged) return true;
    m_storeDurable = true;
    m_flush.Start(urlTargetPathRootInfo);
    return StoreDurable();
}

Task<> PrepareTargetFeatures::MakeStoreDurable() {
    // Resumed in the pass that sees the flush end, as a finished transfer is, not a frame later.
    if (!StoreDurable()) co_await WaitCondition{[this] { return StoreDurable(); }, true};
}

void PrepareTargetFeatures::WritePendingDesignStamp() {
    if (!m_pendingDesignStamp) return;
    const std::string stamp = *std::exchange(m_pendingDesignStamp, std::nullopt);
    if (!DesignPicturesStored("design update")) return;
    const std::string stampFile = urlTargetPathRootInfo + "TimeStampInfoDesignApp.txt";
    if (FileExists(stampFile)) return;
    if (auto written = WriteLineFile(stampFile, stamp); !written) LogError(written.error());
}

bool PrepareTargetFeatures::CompleteFullRunStore() {
    if (!m_fullRunEnded && !boolFlagUPDATE && m_filesNotStored) {
        // The stamp of this run's target control lies past files that are not in the store; "0"
        // makes the next update run list every file again, those among them.
        LogError("files of this full run could not be stored; the next update run asks for every file");
        if (auto written = WriteLineFile(urlTargetPath + "TimeStampInfo.txt", "0"); !written) LogError(written.error());
    }
    m_fullRunEnded = true;
    return StoreDurable();
}

void PrepareTargetFeatures::FinishCompletedStore() {
    if (!ReadyFiles || ReadyTargets) return;
    // Started here when no frame has started it yet, and waited for.
    while (!CompleteFullRunStore()) m_flush.Wait();
    BuildTargetsListAndSetReady();
}

} // namespace zeko

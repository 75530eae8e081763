#pragma once
// ModalWindow, the main screen controller. Only what the synchronisation reaches into exists yet:
// its ready flag and the navigation label colour the design stores in it. Until the rebuild of its
// lists exists, its per-frame check does only the rebuild's last steps, so that a finished store
// is marked complete and the next start is an update run.
#include <string>

#include "engine/behaviour.h"

namespace zeko {

class PrepareTargetFeatures;

class ModalWindow final : public Behaviour {
public:
    // The lists and media tables are built for the current local store.
    bool ReadyFilesModalWindows = false;
    std::string tmpNavigationLabelsColorNoActivMW;

    void Connect(PrepareTargetFeatures* sync) { m_sync = sync; }

    void Update() override;
    const char* DescribeName() const override { return "ModalWindow"; }
    void DescribeState(StateWriter& out) const override;

private:
    // Rebuild after sync, its last steps: the version file, then the flag.
    void RebuildAfterSync();

    PrepareTargetFeatures* m_sync = nullptr;
};

} // namespace zeko

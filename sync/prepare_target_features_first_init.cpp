// The first-init request and the branch into single-room or multi-room operation, with the choice
// between a full run and an update run.
#include "common/local_files.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "multiroom/panel_multi_app.h"
#include "screens/modal_window.h"
#include "sync/first_init.h"
#include "sync/prepare_target_features.h"

namespace zeko {

// The first request of the chain. It runs as a task, so the callers (scene start, consent and the
// retry button) do not wait for the answer. ApplyFirstInit picks the single-room or the multi-room
// path from it, and that path sends the next request.
void PrepareTargetFeatures::GoToServerFirstInit() { StartTask(FirstInitWWW()); }

// A failed transfer ends the chain here and raises the offline panel, whose button starts it
// again.
Task<> PrepareTargetFeatures::FirstInitWWW() {
    const FormFields form = {{"goVelmorARKey02", ARGrupeID}};
    auto answer = co_await m_requests.Post(urlGetfromServerFirstInitMultiRoomsCount, form);
    if (answer->error()) {
        LogFailure("first init", *answer);
        NoInternetPanelFunc();
        co_return;
    }
    ApplyFirstInit(AnswerText(*answer));
}

// An answer that cannot be parsed is logged and ends the chain, with the counts of an earlier
// answer left as they were. The counts are stored before the branch, so both paths find them set.
void PrepareTargetFeatures::ApplyFirstInit(const std::string& body) {
    auto counts = ParseFirstInitCounts(body);
    if (!counts) {
        LogError(counts.error());
        return;
    }
    MultiAppTopNewsCount = counts->topNews;
    MultiAppRoomsCatrgorysCount = counts->roomCategories;
    MultiAppRoomsCount = counts->rooms;
    const FirstInitDecision decision = DecideFirstInit(*counts);
    Log("first init: " + std::to_string(counts->topNews) + " top news, " + std::to_string(counts->roomCategories) +
        " room categories, " + std::to_string(counts->rooms) + " rooms: " + (decision.multiApp ? "multi-room" : "single-room"));
    PanelMultiApp* panel = m_with.panelMultiApp;
    if (!decision.multiApp) {
        GoToServerSingleApp(ARUserID, ARroomID);
        if (panel && panel->CanvasMultiApp) panel->CanvasMultiApp->SetActive(false);
        return;
    }
    MultiApp = true;
    // Unchanged keeps the layout the scene was built with. In both other layouts the top news are
    // hidden: with CategoriesOnly the categories go to (0, 0) and the slider is hidden too,
    // otherwise the slider takes (0, 0) and the categories go to (0, -188).
    if (panel && decision.layout != MultiRoomLayout::Unchanged) {
        const float height = panel->CanvasMultiApp ? panel->CanvasMultiApp->rt.sizeDelta.y : 0.0f;
        if (panel->TopNewsMultiApp) panel->TopNewsMultiApp->SetActive(false);
        if (Element* categories = panel->CategoriesPanelMultiApp) {
            categories->rt.anchoredPosition =
                decision.layout == MultiRoomLayout::CategoriesOnly ? Vec2{0, 0} : Vec2{0, -188};
            categories->rt.sizeDelta = {0, height};
        }
        if (Element* slider = panel->CategorySliderViewportMultiApp) {
            if (decision.layout == MultiRoomLayout::CategoriesOnly) slider->SetActive(false);
            else slider->rt.anchoredPosition = {0, 0};
        }
    }
    GoToServerMultiApps();
}

// Paths come first, because the version and stamp files below are looked up in this room's folder,
// and the run flags are cleared before any request of the new run can set them. With a content
// source other than the local one, only this preparation is done.
void PrepareTargetFeatures::GoToServerSingleApp(const std::string& user, const std::string& room) {
    BuildRoomPaths(user, room);
    ResetRunState();
    if (m_with.modalWindow) m_with.modalWindow->ReadyFilesModalWindows = false;
    if (resources_files != kLocalFileSource) return;

    const std::string versionFile = urlTargetPathRootInfo + "AppVersion.txt";
    if (FileExists(versionFile)) {
        auto version = ReadFirstLine(versionFile);
        // Only an exact match allows an update run: with "1.4" in the file and "1.5" in the app,
        // or with a file that cannot be read, the room is fetched in full.
        if (version && *version == strAppVersion) {
            boolFlagUPDATE = true;
            const std::string stampFile = urlTargetPathRootInfo + "TimeStampInfoDesignApp.txt";
            auto stamp = ReadFirstLine(stampFile);
            // The server refuses an empty stamp; "0" asks for every design picture again, which is
            // what a store that lost its stamp needs.
            m_askedWholeDesign = !stamp || stamp->empty();
            strTimeStampNEWUPDATEDesignApp = m_askedWholeDesign ? "0" : *stamp;
            if (!stamp) LogError("update run without " + stampFile + "; asking for the whole design");
            Log("update run of " + urlTargetPathRootInfo);
            StartTask(DesignAppUpdateWWW(strTimeStampNEWUPDATEDesignApp));
            return;
        }
    }
    boolFlagUPDATE = false;
    Log("full run of " + urlTargetPathRootInfo);
    // The version file goes before the first download, so a full run that is cut short finds none
    // at the next start and runs in full again. All three deletions are done before the loop logs;
    // a failed one does not stop the run.
    for (auto removed : {DeleteFolder(urlTargetPath), DeleteFile(versionFile),
                         DeleteFile(urlTargetPathRootInfo + "TimeStampInfoDesignApp.txt")})
        if (!removed) LogError(removed.error());
    GoToServerDesignApp();
}

// Expects ARUserID and ARroomID to name the new room already. ReadyFiles has to fall with
// ReadyTargets: left true, it would make the next Update build the list and report the room as
// ready before its files are there.
void PrepareTargetFeatures::RefreshContent() {
    Log("entering room " + ARUserID + "_" + ARroomID);
    // Stays set until the target list is built, so a retry in between comes back to this method
    // and not to the first init.
    m_enteringRoom = true;
    ReadyFiles = false;
    ReadyTargets = false;
    // The five completion flags count for the room being entered: left from the last room (or the
    // group's texts), they would let the first handler of this chain mark a half-synchronised
    // store as ready.
    completed = {};
    // A delayed close left from the last run would hide the panel shown on the next line.
    StopTask(m_closeDownloadPanel);
    showDownloadPanel();
    GoToServerSingleApp(ARUserID, ARroomID);
}

// Uses the group paths built at scene start. Unlike a room, the group has no version comparison:
// its version and stamp files are deleted on every pass, and there is no update branch.
void PrepareTargetFeatures::GoToServerMultiApps() {
    if (m_with.modalWindow) m_with.modalWindow->ReadyFilesModalWindows = false;
    if (resources_files != kLocalFileSource) return;
    for (auto removed : {DeleteFile(urlTargetPathRootInfoMultiRoom + "AppVersion.txt"),
                         DeleteFile(urlTargetPathRootInfoMultiRoom + "TimeStampInfoDesignApp.txt")})
        if (!removed) LogError(removed.error());
    GoToServerDesignMultiApp();
}

} // namespace zeko

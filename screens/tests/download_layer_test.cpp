// The download layer after a full run: it goes with the rebuild whichever lists the design shows,
// so a room without themes and routes ends on its home screen.
#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using DownloadLayer = ScreenTest;

TEST_F(DownloadLayer, GoesWhenTheRebuildCompletesWhateverListsTheDesignSwitchesOn) {
    for (const auto& [themes, routes] : {std::pair{"0", "0"}, std::pair{"1", "0"}, std::pair{"0", "1"}, std::pair{"1", "1"}}) {
        sync->ControlDesignApp.Themen = themes;
        sync->ControlDesignApp.Routhe = routes;
        sync->boolRefresh = false;  // a full run, not a refresh
        E("DownloadPanelMultiApp").SetActive(true);
        modal->ReadyFilesModalWindows = false;
        Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Amphore", true)});
        EXPECT_TRUE(modal->ReadyFilesModalWindows);
        EXPECT_FALSE(E("DownloadPanelMultiApp").activeSelf()) << "Themen " << themes << " Routhe " << routes;
        EXPECT_TRUE(E("HomePanel").activeInHierarchy()) << "Themen " << themes << " Routhe " << routes;
    }
}

}  // namespace
}  // namespace zeko::screentest

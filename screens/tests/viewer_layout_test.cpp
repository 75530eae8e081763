// The feature panels on the app's own scene meet the top bar and their description panels without
// a gap: whatever lies behind the viewer (the camera picture under a green-screen film) would show
// through one as a line.
#include "screens/tests/viewer_test.h"

namespace zeko::viewertest {
namespace {

class ViewerLayout : public ViewerTest {};

struct PanelCase {
    const char* name;
    const char* flags;  // the target's columns 1 to 7
    const char* kind;   // the content record of its feature
    const char* file;
    const char* outer;
    const char* description;
};

TEST_F(ViewerLayout, EachFeaturePanelMeetsTheTopBarAndItsDescriptionPanel) {
    // Landscape and portrait pictures: the outer panel's height depends on the picture's shape.
    for (const char* size : {"800 600", "600 800"}) {
        for (const PanelCase& c : {PanelCase{"text", "3001000", "", "", "AllPreviewPanel", "TextPanel"},
                                   PanelCase{"audio", "2010000", "AUDIO", "gasse.mp3", "AllAudioPanel", "AudioDescriptionPanel"}}) {
            SCOPED_TRACE(std::string(c.name) + " " + size);
            PutRoomFile("targets/A.jpg", size);
            PutRoomFile("targets/A/PreviewImage/A.dat", "Beschreibung");
            PutRoomFile("targets/A/audio/gasse.mp3", "sound");
            PutRoomFile("targets/A/audio/AudioImage.jpg", size);
            StringTable content{Record("A", "TARGET", {{7, "Altstadt"}})};
            if (*c.kind) content.push_back(Record("A", c.kind, {{2, c.file}, {4, "0"}}));
            modal->ReadyFilesModalWindows = false;  // as a new synchronisation would, so the rebuild runs again
            Rebuild({TargetRow("A", c.flags)}, content);
            Open("A");
            Frames(1);
            ASSERT_TRUE(Active(c.outer));
            ASSERT_TRUE(Active(c.description));
            const Rect bar = E("TopPanelField").ScreenRect();
            const Rect outer = E(c.outer).ScreenRect();
            const Rect description = E(c.description).ScreenRect();
            EXPECT_NEAR(outer.y + outer.height, bar.y, 0.01f) << "between the top bar and the picture";
            EXPECT_NEAR(description.y + description.height, outer.y, 0.01f) << "between the picture and the description";
        }
    }
}

} // namespace
} // namespace zeko::viewertest

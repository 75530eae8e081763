// The number keypad on the app's own scene: the button gives way to the card while it is open,
// whichever way the card closes.
#include <functional>

#include "screens/scan_keypad.h"
#include "screens/tests/viewer_test.h"

namespace zeko::viewertest {
namespace {

// Public, so that the table's cases can reach the keypad.
class ScanKeypadTest : public ViewerTest {
public:
    ScanKeypadTest() : keypad(E("ARCamera").AddComponent<ScanKeypad>()) {
        keypad->objMW = modal;
        if (auto bound = keypad->Bind(scene->root()); !bound) ADD_FAILURE() << bound.error();
        Rebuild({TargetRow("SM01", "3001000")}, {Record("SM01", "TARGET", {{7, "Willkommen"}})});
        modal->CloseContentActivCamera();  // the armed scan view
        Frames(1);
    }
    ScanKeypad* keypad;
};

TEST_F(ScanKeypadTest, TheButtonGivesWayToTheCardAndComesBackWhenItCloses) {
    struct Case {
        const char* name;
        std::function<void(ScanKeypadTest&)> close;
    };
    const Case cases[] = {
        {"close key", [](ScanKeypadTest& t) { t.Tap("ScanKeypadClose"); }},
        {"a known number", [](ScanKeypadTest& t) {
             t.Tap("ScanKeypadDelete");
             t.Tap("ScanKeypadDelete");
             t.keypad->Press("SM01");
             t.Tap("ScanKeypadOpen");
         }},
        {"the view covered", [](ScanKeypadTest& t) { t.modal->OpenHomePanel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        modal->CloseContentActivCamera();
        Frames(1);
        Tap("ScanKeypadButton");
        EXPECT_TRUE(Active("ScanKeypadPanel"));
        EXPECT_FALSE(Active("ScanKeypadButton"));

        // An unknown number keeps the card open, with what was typed.
        keypad->Press("99");
        Tap("ScanKeypadOpen");
        EXPECT_EQ(C<Text>("ScanKeypadMessage").text, ScanKeypad::kUnknownNumber);
        EXPECT_FALSE(Active("ScanKeypadButton"));

        c.close(*this);
        Frames(1);
        EXPECT_FALSE(Active("ScanKeypadPanel"));
        EXPECT_TRUE(Active("ScanKeypadButton"));
    }
}

} // namespace
} // namespace zeko::viewertest

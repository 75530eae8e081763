// The hamburger and kebab menus and the menu entries.
#include <functional>

#include "screens/tests/screen_test.h"

namespace zeko::screentest {
namespace {

using Menus = ScreenTest;

// Reads the animator's own "open" parameter, which is not the same as activeSelf(): after a close
// the parameter is false at once while the panel object stays active for another half second.
bool OpenParameter(ScreenTest& t) { return t.E("HamburgerButtonPanel").GetComponent<Animator>()->GetBool("open"); }

TEST_F(Menus, HamburgerOpensTintedAndClosesWithItsPanelHiddenHalfASecondLater) {
    // Two different colours, so that the tint check can tell which field was used: the button
    // takes AppMenuColorActiv while the menu is open and HomeFormaColor once it is closed. The FF
    // at the end of the expected strings is full alpha.
    sync->ControlDesignApp.HomeFormaColor = "164C73";
    sync->ControlDesignApp.AppMenuColorActiv = "D80202";
    Tap("HamburgerButton");
    EXPECT_TRUE(modal->HamburgerPanelFlag);
    EXPECT_TRUE(E("HamburgerButtonPanel").activeSelf());
    EXPECT_TRUE(OpenParameter(*this));
    EXPECT_TRUE(E("ImageHamburgerActive").activeSelf());
    EXPECT_FALSE(E("ImageHamburger").activeSelf());
    EXPECT_EQ(E("HamburgerButton").GetComponent<Image>()->color.ToHex(), "#D80202FF");

    // The same toggle, called directly. Flag, animator parameter, icon and tint change within this
    // call; only the hiding of the panel is delayed.
    modal->ChangeStateHamburgerButton();
    EXPECT_FALSE(modal->HamburgerPanelFlag);
    EXPECT_FALSE(OpenParameter(*this));
    EXPECT_TRUE(E("ImageHamburger").activeSelf());
    EXPECT_EQ(E("HamburgerButton").GetComponent<Image>()->color.ToHex(), "#164C73FF");
    // The two waits bracket the delay: at 0.45 seconds the panel must still be active, at 0.55 it
    // must be gone.
    RunSeconds(0.45f);
    EXPECT_TRUE(E("HamburgerButtonPanel").activeSelf());
    RunSeconds(0.1f);
    EXPECT_FALSE(E("HamburgerButtonPanel").activeSelf());
}

TEST_F(Menus, PressingTwiceWithinHalfASecondOpensAgainAndTheFirstDelayStillHidesThePanel) {
    Tap("HamburgerButton");
    RunSeconds(1);
    Tap("HamburgerButton");  // closes
    RunSeconds(0.2f);
    Tap("HamburgerButton");  // opens again
    EXPECT_TRUE(modal->HamburgerPanelFlag);
    EXPECT_TRUE(E("HamburgerButtonPanel").activeSelf());
    EXPECT_TRUE(E("ImageHamburgerActive").activeSelf());
    // 0.2 + 0.35 = 0.55 seconds after the closing press, so the delay that press started has run
    // out. It hides the panel although the flag has been true again since the third press.
    RunSeconds(0.35f);
    EXPECT_FALSE(E("HamburgerButtonPanel").activeSelf());
    EXPECT_TRUE(modal->HamburgerPanelFlag);
}

TEST_F(Menus, ClosingTheViewerClosesAnOpenMenuAndLeavesAClosedOneAlone) {
    // Closed: the menu's panel neither shows nor takes taps at any moment of the close.
    modal->CloseContentNoActivCamera();
    EXPECT_FALSE(modal->HamburgerPanelFlag);
    EXPECT_FALSE(E("HamburgerButtonPanel").activeSelf());
    EXPECT_TRUE(E("ImageHamburger").activeSelf());

    // Open, whichever way the viewer closes (the about entry closes it too): it closes as its
    // button closes it, the panel gone half a second later, and one press opens it again.
    // Named closes instead of an initializer list of member pointers, which g++ 12's sanitizer
    // build called with a broken fixture pointer.
    const std::function<void()> closes[] = {[this] { modal->CloseContentActivCamera(); },
                                            [this] { modal->CloseContentNoActivCamera(); },
                                            [this] { modal->OpenAboutThisApp(); }};
    // Each pass needs a closed menu at its start, since the tap is a toggle and would close an
    // open one. The 0.6 seconds at the end of a pass also let the delayed hiding finish before the
    // next tap.
    for (const auto& close : closes) {
        Tap("HamburgerButton");
        RunSeconds(1);
        close();
        EXPECT_FALSE(modal->HamburgerPanelFlag);
        EXPECT_FALSE(OpenParameter(*this));
        EXPECT_TRUE(E("ImageHamburger").activeSelf());
        EXPECT_FALSE(E("ImageHamburgerActive").activeSelf());
        // Longer than the half-second delay, so the panel has to be inactive here.
        RunSeconds(0.6f);
        EXPECT_FALSE(E("HamburgerButtonPanel").activeSelf());
    }
    // One press is enough to open: had the last close left the flag true, this press would have
    // closed the menu instead.
    Tap("HamburgerButton");
    EXPECT_TRUE(modal->HamburgerPanelFlag);
    EXPECT_TRUE(E("HamburgerButtonPanel").activeSelf());
}

TEST_F(Menus, KebabTogglesItsPanelAndIcons) {
    // The viewer's bar, with the navigation bar hidden as the viewer hides it.
    E("ContentButtonsPanel").SetActive(true);
    E("NavigationPanel").SetActive(false);
    // Three presses give open, closed, open. The odd number matters: the loop ends with the panel
    // open, so ReadyForTargeting() below has something to close.
    for (bool open : {true, false, true}) {
        Tap("KebabButton");
        EXPECT_EQ(modal->KebabPanelFlag, open);
        EXPECT_EQ(E("KebabButtonPanel").activeSelf(), open);
        EXPECT_EQ(E("KebabIconActive").activeSelf(), open);
        // The two icons are complements; checking both catches a state in which they show together
        // or not at all.
        EXPECT_EQ(E("KebabIconInactive").activeSelf(), !open);
    }
    modal->ReadyForTargeting();
    EXPECT_FALSE(modal->KebabPanelFlag);
    EXPECT_FALSE(E("KebabButtonPanel").activeSelf());
    EXPECT_TRUE(E("KebabIconInactive").activeSelf());
}

TEST_F(Menus, RatingAndContactGoToTheAddressOpenerUnchanged) {
    sync->ControlDesignApp.HamburgerMenuAppBewerten03Google = "https://play.google.com/store/apps/details?id=zeko";
    sync->ControlDesignApp.HamburgerMenuKontaktWEB04Label = "mailto:info@museum.example";
    // Opens the menu first, so that the flag being false after OpenAppRate() shows that the entry
    // closed it.
    modal->ChangeStateHamburgerButton();
    modal->OpenAppRate();
    EXPECT_FALSE(modal->HamburgerPanelFlag);
    modal->OpenKontakt();
    // An empty label is not filtered out: the opener still gets a call, with an empty string, and
    // that is the third entry expected below.
    sync->ControlDesignApp.HamburgerMenuKontaktWEB04Label = "";
    modal->OpenKontakt();
    // Compares the whole record of calls, so a missing, extra or reordered one fails too. The mail
    // address goes through the same opener as the web address.
    EXPECT_EQ(m_urls.opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=zeko",
                                                        "mailto:info@museum.example", ""}));
}

TEST_F(Menus, ImprintAndDataProtectionShowOneAndCloseTheMenu) {
    modal->ChangeStateHamburgerButton();
    RunSeconds(0.3f);  // the menu has slid in
    Tap("ImprintButton");
    EXPECT_TRUE(E("ImprintPanel").activeSelf());
    EXPECT_FALSE(E("DataProtectionPanel").activeSelf());
    EXPECT_FALSE(modal->HamburgerPanelFlag);
    // The menu is opened again while the imprint is still showing, so the data protection entry
    // has to hide the imprint as well as show its own panel.
    modal->ChangeStateHamburgerButton();
    modal->OpenDataProtection();
    EXPECT_FALSE(E("ImprintPanel").activeSelf());
    EXPECT_TRUE(E("DataProtectionPanel").activeSelf());
    EXPECT_FALSE(modal->HamburgerPanelFlag);
    RunSeconds(0.6f);  // the menu panel is gone
    Tap("CloseDataProtectionButton");
    EXPECT_FALSE(E("DataProtectionPanel").activeSelf());
    // By now both text panels are closed, so the imprint opened next stands alone and its close
    // button can be tapped once the menu has gone.
    modal->ChangeStateHamburgerButton();
    modal->OpenImprint();
    RunSeconds(0.6f);
    Tap("CloseImprintButton");
    EXPECT_FALSE(E("ImprintPanel").activeSelf());
    EXPECT_TRUE(E("HomePanel").activeSelf());  // nothing else changes
}

TEST_F(Menus, AboutThisAppFromThePersonListReturnsToItWithItsFilter) {
    // T9 differs from T1 in the last argument, which is true; that is the record
    // OpenAboutThisApp() picks, as TargetNameFound shows below.
    Rebuild({TargetRow("T1"), TargetRow("T9")}, {TargetRecord("T1", "Eins"), TargetRecord("T9", "Über die App", false, true)});
    // The filter "K" is set only so that the return can be checked for it; neither record has to
    // match it.
    modal->OpenPersonTargetPanel("K");
    modal->ChangeStateHamburgerButton();
    modal->OpenAboutThisApp();
    // The back label records the panel that was on screen when the viewer opened, and the back
    // button later goes by it.
    EXPECT_EQ(modal->strFlagBackButton, "PersonalList");
    EXPECT_EQ(modal->TargetNameFound, "T9");
    EXPECT_FALSE(modal->Search_Target);
    EXPECT_TRUE(E("BackButton").activeSelf());
    EXPECT_FALSE(E("PersonTargetPanel").activeSelf());
    // Opening the viewer hides the list panel but leaves the navigation picture on Person.
    EXPECT_TRUE(E("PersonImageActive").activeSelf());

    Tap("BackButton");
    EXPECT_TRUE(E("PersonTargetPanel").activeSelf());
    EXPECT_EQ(modal->strOpenPersonTargetPanelFilter, "K");
    EXPECT_TRUE(E("NavigationPanel").activeSelf());
}

TEST_F(Menus, AboutThisAppWithoutADemoTargetOpensNothing) {
    // T1 lacks the last argument that marked T9 in the test before, so the lookup finds no target
    // and the viewer's bar stays hidden.
    Rebuild({TargetRow("T1")}, {TargetRecord("T1", "Eins")});
    modal->OpenAboutThisApp();
    EXPECT_EQ(modal->TargetNameFound, "");
    EXPECT_FALSE(E("ContentButtonsPanel").activeSelf());
    // The back label is written even though no target opens.
    EXPECT_EQ(modal->strFlagBackButton, "SliderHome");  // the home panel was on screen
}

} // namespace
} // namespace zeko::screentest

// The group screen's hamburger menu and its items, the imprint and data-protection panels, and
// the "Termine" tab.
#include "common/hex_color.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scenefile/binder.h"
#include "engine/services.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "multiroom/panel_multi_app.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

constexpr const char* kShareText = "Ich habe eine spannende App gefunden.\n\nDu kannst die App hier downloaden:\n";

// A null element is skipped, so callers can pass panels and icons that the scene does not have.
void Show(Element* e, bool shown) {
    if (e) e->SetActive(shown);
}
void Show(Component* c, bool shown) {
    // Switches the whole element that carries the component, children included, not just the
    // component itself.
    if (c) c->element().SetActive(shown);
}

// Null element, blank text or a malformed colour all leave the present tint in place, so a
// half-filled design keeps the template's look.
void TintIfSet(Element* e, const std::string& hex) {
    if (!e || IsBlank(hex)) return;
    if (auto colour = ParseHexColor(hex))
        if (auto* image = e->GetComponent<Image>()) image->color = *colour;
}

// An animator reads false and ignores writes while its element is hidden, so inverting a hidden
// menu's parameter changes nothing.
void InvertOpen(Element* panel) {
    // This flips the parameter instead of setting it, so the animator stays in step with
    // HamburgerPanelFlagMultiApp only if each flip goes with a change of the flag.
    if (!panel) return;
    if (auto* animator = panel->GetComponent<Animator>()) animator->SetBool("open", !animator->GetBool("open"));
}

// The platform's opener takes http, https and mailto addresses and logs and ignores any other.
void OpenAddress(Scene& scene, const std::string& address) {
    if (UrlOpener* urls = scene.services().urls) urls->Open(address);
    else Log("no address opener in this scene: " + address);
}

} // namespace

// Must run before ConnectMenu and ThemeMenu, which work on the pointers stored here.
Result<void> PanelMultiApp::BindMenu(Element& root) {
    Binder b(root);
    MultiAppMenuElements& m = menu;
    m.HamburgerButtonPanelMultiApp = b.Element("HamburgerButtonPanelMultiApp");
    // The order matters: ThemeMenu treats row 0 as the help item and pairs rows 1 to 5 with its
    // own table by position. A row moved here has to move there too.
    static constexpr const char* items[MultiAppMenuElements::kItems][2] = {
        {"AboutAppMultiApp", "AboutTextMultiApp"},     {"ShareAppMultiApp", "ShareAppTextMultiApp"},
        {"RateAppMultiApp", "RateAppTextMultiApp"},    {"KontaktMultiApp", "KontaktTextMultiApp"},
        {"ImprintMultiApp", "ImprintTextMultiApp"},    {"DatenschutzMultiApp", "DatenschutzTextMultiApp"}};
    for (int i = 0; i < MultiAppMenuElements::kItems; ++i) {
        // The button is looked up but not kept, since ConnectMenu finds it again by name to attach
        // its action.
        b.Button(items[i][0]);
        m.items[i] = {b.Element(items[i][0]), b.Text(items[i][1])};
    }
    m.ImprintPanelMultiApp = b.Element("ImprintPanelMultiApp");
    m.ImprintPanelTextMultiApp = b.Text("ImprintPanelTextMultiApp");
    m.DataProtectionMultiApp = b.Element("DataProtectionMultiApp");
    m.DataProtectionPanelTextMultiApp = b.Text("DataProtectionPanelTextMultiApp");
    b.Button("CloseImprintMultiAppBttn");
    b.Button("CloseDataProtectionMultiAppBttn");
    m.Multiapp_Navigationbar = b.Element("Multiapp_Navigationbar");
    m.Multiapp_Navigationbar_LayoutGroup = b.Element("Multiapp_Navigationbar_LayoutGroup");
    // Only the sprites are kept: ThemeNavigationBar puts number 0 on the bar when one tab is on
    // and number 1 when two are.
    for (int i = 0; i < 2; ++i)
        if (Image* picture = b.Image("NavBarContentImg" + std::to_string(i))) m.NavBarContentImg[i] = picture->sprite;
    return b.Finish("PanelMultiApp (menu and navigation bar)");
}

// Without the menu panel nothing is connected, not even the "Termine" tab. Call it once, as every
// call adds another listener, and two listeners on the hamburger button would open and close the
// menu in one tap.
void PanelMultiApp::ConnectMenu() {
    if (!menu.HamburgerButtonPanelMultiApp) return;
    // Names that are missing or carry no button are passed over silently. The listener holds a
    // plain pointer to this object, so it must not fire after the object is gone.
    const auto click = [this](std::string_view name, void (PanelMultiApp::*action)()) {
        if (Element* e = scene().Find(name))
            if (auto* button = e->GetComponent<Button>()) button->onClick.AddListener([this, action] { (this->*action)(); });
    };
    click("HamburgerButtonMultiApp", &PanelMultiApp::ChangeStateHamburgerButtonMultiApp);
    click("AboutAppMultiApp", &PanelMultiApp::OpenAboutAppMultiApp);
    click("ShareAppMultiApp", &PanelMultiApp::ClickShareMultiApp);
    click("RateAppMultiApp", &PanelMultiApp::OpenAppRateMultiApp);
    click("KontaktMultiApp", &PanelMultiApp::OpenKontaktMultiApp);
    click("ImprintMultiApp", &PanelMultiApp::OpenImprintMultiApp);
    click("CloseImprintMultiAppBttn", &PanelMultiApp::CloseImprintMultiApp);
    click("DatenschutzMultiApp", &PanelMultiApp::OpenDataProtectionMultiApp);
    click("CloseDataProtectionMultiAppBttn", &PanelMultiApp::CloseDataProtectionMultiApp);
    click("Multiapp_NavigationbarButton_Termine", &PanelMultiApp::OpenTestTerminePanel);
    // Starts the panel hidden to match HamburgerPanelFlagMultiApp, which is false at first.
    Show(menu.HamburgerButtonPanelMultiApp, false);
}

// The flag decides the direction: true means open, so the call closes the menu. The two branches
// differ in order, because the animator takes the flip only while the panel is active.
void PanelMultiApp::ChangeStateHamburgerButtonMultiApp() {
    const DesignMultiApp& d = Design();
    if (HamburgerPanelFlagMultiApp) {
        TintIfSet(HamburgerButtonMultiApp, d.GDFormaColor);
        // Flipped while the panel is still active; hiding follows half a second later, which
        // leaves the animator time to play the closing.
        InvertOpen(menu.HamburgerButtonPanelMultiApp);
        Show(ImageHamburgerMultiApp, true);
        Show(ImageHamburgerActiveMultiApp, false);
        HamburgerPanelFlagMultiApp = false;
        HideMenuPanelLater();
    } else {
        TintIfSet(HamburgerButtonMultiApp, d.GDAppMenuColorActiv);
        // Has to come before the flip below, which a hidden animator would ignore.
        Show(menu.HamburgerButtonPanelMultiApp, true);
        Show(ImageHamburgerMultiApp, false);
        Show(ImageHamburgerActiveMultiApp, true);
        InvertOpen(menu.HamburgerButtonPanelMultiApp);
        HamburgerPanelFlagMultiApp = true;
    }
}

void PanelMultiApp::HideMenuPanelLater() {
    // Hides the panel whatever the flag is by then, as a second tap within the half second finds it.
    auto wait = [](PanelMultiApp* self) -> Task<> {
        co_await WaitForSeconds(0.5f);
        Show(self->menu.HamburgerButtonPanelMultiApp, false);
    };
    // The object goes in as a parameter, which the coroutine keeps in its own frame. A captured
    // pointer would live in the local lambda, which is gone when this function returns, before the
    // wait ends.
    StartTask(wait(this));
}

// Each item leaves the menu the way its row of the menu's table says.
void PanelMultiApp::OpenAboutAppMultiApp() {
    // With the menu open this closes it and already starts one delayed hide; the second one below
    // repeats it harmlessly. Setting the flag to false keeps the state closed even if the toggle
    // had just opened the menu.
    ChangeStateHamburgerButtonMultiApp();
    HamburgerPanelFlagMultiApp = false;
    HideMenuPanelLater();
    Show(menu.ImprintPanelMultiApp, false);
    Show(menu.DataProtectionMultiApp, false);
}

void PanelMultiApp::ClickShareMultiApp() {
    // One frame after the tap the recommendation is composed; it goes only to the log, as the
    // app's share sheet lies on the main screen's layer, which is not drawn under this screen.
    auto share = [](PanelMultiApp* self) -> Task<> {
        co_await NextFrame();
        // Without a sync controller the address is empty and the text ends after its last line
        // break.
        const std::string address = self->m_sync ? self->m_sync->ControlDesignApp.HamburgerMenuAppTeilen02Google : std::string();
        self->textShareMultiApp = kShareText + address;
        Log("PanelMultiApp: share \"" + self->textShareMultiApp + "\"");
    };
    StartTask(share(this));
}

void PanelMultiApp::OpenAppRateMultiApp() {
    // Counts on the menu being open, since this is a toggle and the flag is not forced to false
    // afterwards as it is for the text panels.
    ChangeStateHamburgerButtonMultiApp();
    HideMenuPanelLater();
    OpenAddress(scene(), Design().GDHamburgerMenuAppBewerten03Google);
}

// Leaves the menu open, unlike the other items that open something. The address comes from the
// WEB04 field, while the item's caption comes from GDHamburgerMenuKontakt04Label.
void PanelMultiApp::OpenKontaktMultiApp() { OpenAddress(scene(), Design().GDHamburgerMenuKontaktWEB04Label); }

void PanelMultiApp::OpenImprintMultiApp() { OpenMenuTextPanel(menu.ImprintPanelMultiApp, menu.DataProtectionMultiApp); }

void PanelMultiApp::CloseImprintMultiApp() { Show(menu.ImprintPanelMultiApp, false); }

void PanelMultiApp::OpenDataProtectionMultiApp() { OpenMenuTextPanel(menu.DataProtectionMultiApp, menu.ImprintPanelMultiApp); }

void PanelMultiApp::CloseDataProtectionMultiApp() { Show(menu.DataProtectionMultiApp, false); }

// Hiding the other panel first means the imprint and the data protection are not shown together.
// The flag ends up false whichever way the toggle went.
void PanelMultiApp::OpenMenuTextPanel(Element* shown, Element* other) {
    ChangeStateHamburgerButtonMultiApp();
    Show(other, false);
    Show(shown, true);
    HamburgerPanelFlagMultiApp = false;
    HideMenuPanelLater();
}

// Works as a switch: a second tap while the tab is active closes it again.
void PanelMultiApp::OpenTestTerminePanel() {
    if (TestTermineTemp) {
        CloseTestTerminePanel();
        return;
    }
    CloseNotificationPanel();
    CloseSearchPanel();
    TestTermineTemp = true;
    // The flag is already set here, so the tab still switches on and off in a scene without the
    // icon.
    if (!ui.CalendarImg) return;
    const std::string& icon = Design().GDBottomNaviIconTermineActiv;
    // Sprite 0 is the active look and sprite 1 the inactive one, used when the design names no
    // picture.
    if (IsBlank(icon)) ui.CalendarImg->sprite = ui.CalendarImages[0];
    else LoadDesignPicture(icon, ui.CalendarImg);
}

void PanelMultiApp::CloseTestTerminePanel() {
    TestTermineTemp = false;
    if (!ui.CalendarImg) return;
    // The scene's one calendar icon stands for both of the tab's pictures.
    const std::string& icon = Design().GDBottomNaviIconTermineDeaActiv;
    if (IsBlank(icon)) ui.CalendarImg->sprite = ui.CalendarImages[1];
    else LoadDesignPicture(icon, ui.CalendarImg);
}

void PanelMultiApp::ThemeMenu(const DesignMultiApp& d) {
    // Only exactly "1" turns the menu on. Otherwise the button goes and everything below is
    // skipped, so the two text panels keep their template titles and texts as well.
    if (d.GDHamburgerMenu != "1") {
        Show(HamburgerButtonMultiApp, false);
        return;
    }
    LoadDesignPicture(d.AppIconGDHamburgerMenuDeaActiv, ImageHamburgerMultiApp);
    LoadDesignPicture(d.AppIconGDHamburgerMenuActiv, ImageHamburgerActiveMultiApp);
    // Parsed once for all items; without a valid colour the labels keep theirs.
    const auto textColour = IsBlank(d.GDAppMenuColorActivText) ? std::nullopt : ParseHexColor(d.GDAppMenuColorActivText);
    for (const MultiAppMenuItem& item : menu.items) {
        TintIfSet(item.item, d.GDAppMenuColorActiv);
        if (item.label && textColour) item.label->color = *textColour;
    }
    const auto label = [](const MultiAppMenuItem& item, const std::string& text) {
        if (item.label && !IsBlank(text)) item.label->text = text;
    };

    // The help item keeps its place at the top; the others follow it, or take its place.
    float h = 3;
    // h is the distance from the top at which the next shown item goes. It starts at 200 below the
    // help item, or at 3 when that item is hidden.
    if (d.GDHamburgerMenuHilfe01 == "1") {
        label(menu.items[0], d.GDHamburgerMenuHilfe01Label);
        h = 200;
    } else {
        Show(menu.items[0].item, false);
    }
    const std::pair<const std::string*, const std::string*> rest[] = {
        {&d.GDHamburgerMenuAppTeilen02, &d.GDHamburgerMenuAppTeilen02Label},
        {&d.GDHamburgerMenuAppBewerten03, &d.GDHamburgerMenuAppBewerten03Label},
        {&d.GDHamburgerMenuKontakt04, &d.GDHamburgerMenuKontakt04Label},
        {&d.GDHamburgerMenuImpressum05, &d.GDHamburgerMenuImpressum05Label},
        {&d.GDHamburgerMenuDatenschutz06, &d.GDHamburgerMenuDatenschutz06Label}};
    for (std::size_t i = 0; i < std::size(rest); ++i) {
        // Shifted by one because item 0, the help item, was dealt with above.
        const MultiAppMenuItem& item = menu.items[i + 1];
        if (*rest[i].first != "1") {
            Show(item.item, false);
            continue;
        }
        label(item, *rest[i].second);
        if (item.item) item.item->rt.anchoredPosition = {0, -h};
        // Only shown items add to h, so hidden ones leave no gap. With help and share on, rating
        // off and contact on, share sits at -200, contact at -397, and h ends at 594.
        h += 197;
    }

    const auto panelText = [this](Text* title, const std::string& titleText, const char* file, Text* body) {
        if (title && !IsBlank(titleText)) title->text = titleText;
        // Joined without a separator, so DesignAppClientUrlTXT must be set already and end in one.
        const std::string path = DesignAppClientUrlTXT + file;
        if (!body || !FileExists(path)) return;
        // A missing or empty file silently keeps the template text, while a failed read is logged
        // and keeps it too.
        auto text = ReadText(path);
        if (!text) LogError("PanelMultiApp: " + text.error());
        else if (!text->empty()) body->text = *text;
    };
    // Filled whether or not the matching menu item is shown, and the item's label doubles as the
    // panel's title.
    panelText(ImprintTitleMultiApp, d.GDHamburgerMenuImpressum05Label, "ImpressumTextarea.dat", menu.ImprintPanelTextMultiApp);
    panelText(DataProtectionTitleMultiApp, d.GDHamburgerMenuDatenschutz06Label, "DatenschutzTextarea.dat",
              menu.DataProtectionPanelTextMultiApp);
    // h is now where a further item would start, so the panel ends just below the last shown one:
    // 1185 with all six items, 988 without help.
    if (menu.HamburgerButtonPanelMultiApp) menu.HamburgerButtonPanelMultiApp->rt.sizeDelta = {-787.4f, h};
}

} // namespace zeko

// Theming the group's start screen from the group design and handing the screen over.
#include <optional>
#include <vector>

#include "common/confined_path.h"
#include "common/hex_color.h"
#include "common/local_files.h"
#include "common/text_trim.h"
#include "engine/element.h"
#include "engine/log.h"
#include "engine/ui_controls.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "multiroom/download_panel_design.h"
#include "multiroom/panel_multi_app.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

constexpr const char* kDownloadPanelDesignFile = "DownloadPanelDesign.txt";

void SetCanvasDrawn(Element* element, bool drawn) {
    if (!element) return;
    if (auto* canvas = element->GetComponent<Canvas>()) canvas->enabled = drawn;
}

Image* ImageOf(Element* e) { return e ? e->GetComponent<Image>() : nullptr; }
Image* ImageOf(Component* c) { return c ? c->element().GetComponent<Image>() : nullptr; }

void Tint(Image* image, std::optional<Color> color) {
    if (image && color) image->color = *color;
}
void Colour(Text* text, std::optional<Color> color) {
    if (text && color) text->color = *color;
}

// A design colour: blank or malformed gives none, and the element keeps its template look.
std::optional<Color> DesignColour(const std::string& hex) {
    if (IsBlank(hex)) return std::nullopt;
    return ParseHexColor(hex);
}

// "0", "1", ... as a number; anything else (blank too) gives none.
std::optional<int> DecimalFlag(const std::string& flag) {
    const std::string_view text = Trim(flag);
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void ShowElementOf(Image* image, bool shown) {
    if (image) image->element().SetActive(shown);
}

} // namespace

const DesignMultiApp& PanelMultiApp::Design() const {
    static const DesignMultiApp none;
    return m_sync ? m_sync->ControlDesignMultiApp : none;
}

void PanelMultiApp::LoadDesignPicture(const std::string& name, Image* target) {
    if (!m_sync || !target || IsBlank(name)) return;
    const std::string_view trimmed = Trim(name);
    if (auto checked = CheckRelativePath(trimmed); !checked) {
        LogError("PanelMultiApp: picture for " + target->element().Path() + " refused: " + checked.error());
        return;
    }
    m_sync->GenericLoadImageFromWeb(DesignAppClientUrl + std::string(trimmed), target);
}

void PanelMultiApp::DesignAndContentnMultiApp() {
    const DesignMultiApp& d = Design();

    // 1. The top bar in the main colour; white stands in for it where a colour is needed anyway.
    const std::optional<Color> formaColour = DesignColour(d.GDFormaColor);
    const Color working = formaColour.value_or(Color::White());
    if (formaColour) {
        for (Image* bar : {TopPanelMultiApp, TopPanelFieldMultiApp, SafeImageAndroidMultiApp, SafeImageIOSMultiApp})
            Tint(bar, working);
        Tint(ImageOf(HamburgerButtonMultiApp), working);
    }

    // 2-3. The download panel of this and the next start.
    if (m_sync) {
        if (const auto site = DesignColour(d.GDAppDownloadSiteColor)) {
            Tint(ImageOf(m_sync->SafeImageAndroidDownload), working);
            Tint(ImageOf(m_sync->SafeImageIOSDownload), working);
            Tint(ImageOf(m_sync->DownloadPanel), site);
            Tint(ImageOf(m_sync->ButtonPromptDownloadFilesPanel), site);
        }
        const auto textColour = DesignColour(d.GDAppDownloadTextColor);
        for (Text* text : {m_sync->ButtonPromptDownloadText, m_sync->IntroTextPresentFiles, m_sync->IntroText})
            Colour(text, textColour);

        // 4-5. The centre and bottom pictures, shown only with their flag on.
        const auto picture = [this](const std::string& flag, const std::string& name, Image* image) {
            if (flag != "1") {
                ShowElementOf(image, false);
                return;
            }
            if (IsBlank(name)) return;
            LoadDesignPicture(name, image);
            ShowElementOf(image, true);
        };
        picture(d.GDStratSitePhotoCenterFlag, d.GDStratSitePhotoCenter, m_sync->IntroCenterImage);
        picture(d.GDStratSitePhotoBottomFlag, d.GDStratSitePhotoBottom, m_sync->IntroFooterImage);
    }

    // 6. The design line for the download panel of the next start. Without it that start would
    // show a panel out of step with the group, so nothing more is set up when it cannot be written.
    textDownloadPanelDesign = DownloadPanelDesignLine(d);
    const std::string folder = m_sync ? m_sync->pathDownloadPanelDesign : std::string();
    if (folder.empty()) {
        LogError("PanelMultiApp: no folder for " + std::string(kDownloadPanelDesignFile) + "; the group screen stays hidden");
        return;
    }
    const std::string file = folder + kDownloadPanelDesignFile;
    Log("CALL CREATE DownloadPanelDesign.txt: " + file);
    if (auto written = WriteLineFile(file, textDownloadPanelDesign); !written) {
        LogError("PanelMultiApp: " + file + " not written: " + written.error());
        return;
    }

    // 7. The group's logo.
    if (d.GDFormaPictureFLAG == "1") LoadDesignPicture(d.GDFormaPicture, StartSiteLogoMultiApp);

    // 8. The titles.
    const auto titleColour = DesignColour(d.GDTopNewsTitleColor);
    if (TopNewsTitleMultiApp && !IsBlank(d.GDTopNewsTitle)) TopNewsTitleMultiApp->text = d.GDTopNewsTitle;
    for (Text* title : {TopNewsTitleMultiApp, ImprintTitleMultiApp, DataProtectionTitleMultiApp}) {
        if (!title) continue;
        if (!IsBlank(d.GDTopNewsTitleFontFamily)) title->font = std::string(Trim(d.GDTopNewsTitleFontFamily));
        Colour(title, titleColour);
    }

    // 9. The menu: its icons and colours, the items shown one below the other, its two panels.
    ThemeMenu(d);

    // 10. The news count for the bell.
    if (m_sync) m_sync->CountNotification();

    // 11. The group table, and the flag that starts the top-news pager.
    if (m_sync) {
        ContentControlsMultiAppPanel = m_sync->ContentControlMultiAll;
        m_sync->ReadyTargetsMultiApp = true;
    }

    // 12. Rooms by category, unless there are only rooms outside categories (at least two).
    const std::vector<int> counts = m_sync ? m_sync->Get_CountsOfMultiApp() : std::vector<int>{0, 0, 0};
    if (counts[1] != 0 || counts[2] < 2)
        CreateCategoryAppButtons();
    else
        CreateSOLOListRooms();

    // 13. This screen over the main screen.
    if (CanvasDownloadPanel) CanvasDownloadPanel->SetActive(false);
    if (CanvasMultiApp) CanvasMultiApp->SetActive(true);
    SetCanvasDrawn(CanvasMultiApp, true);
    SetCanvasDrawn(MainCanvasHUD, false);
    SetCanvasDrawn(MarkerCanvas, false);

    // 14-15. The navigation bar's tabs, labels and icons.
    ThemeNavigationBar(d);
}

void PanelMultiApp::ThemeNavigationBar(const DesignMultiApp& d) {
    const std::string* flags[3] = {&d.GDBottomNaviIconNeu, &d.GDBottomNaviIconSearch, &d.GDBottomNaviIconTermine};
    Element* tabs[3] = {ui.NavigationNewsNotificationButton ? &ui.NavigationNewsNotificationButton->element() : nullptr,
                        ui.NavigationSearchTextButton ? &ui.NavigationSearchTextButton->element() : nullptr,
                        ui.Multiapp_NavigationbarButton_Termine ? &ui.Multiapp_NavigationbarButton_Termine->element() : nullptr};
    // A flag that is blank or not a decimal number leaves the sum unknown, and the bar as laid out.
    std::optional<int> sum = 0;
    for (const std::string* flag : flags) {
        const auto value = DecimalFlag(*flag);
        if (!value && !IsBlank(*flag))
            LogError("PanelMultiApp: navigation flag \"" + *flag + "\" is not a number; the bar stays as laid out");
        sum = sum && value ? std::optional<int>(*sum + *value) : std::nullopt;
    }
    Element* bar = menu.Multiapp_Navigationbar;
    Element* group = menu.Multiapp_Navigationbar_LayoutGroup;
    if (sum && (*sum == 1 || *sum == 2)) {
        const bool one = *sum == 1;
        if (bar) {
            bar->SetActive(true);
            if (auto* image = bar->GetComponent<Image>(); image && menu.NavBarContentImg[one ? 0 : 1])
                image->sprite = menu.NavBarContentImg[one ? 0 : 1];
        }
        if (group) group->rt.sizeDelta = one ? Vec2{200, 400} : Vec2{450, 400};
    } else if (sum && *sum == 0) {
        if (bar) bar->SetActive(false);
    }
    for (int i = 0; i < 3; ++i)
        if (tabs[i] && *flags[i] == "0") tabs[i]->SetActive(false);
    // Without layout groups the shown tabs are centred here, side by side as the template sets them.
    std::vector<Element*> shown;
    for (Element* tab : tabs)
        if (tab && tab->activeSelf()) shown.push_back(tab);
    if (shown.size() < 3)
        for (std::size_t i = 0; i < shown.size(); ++i)
            shown[i]->rt.anchoredPosition.x = (float(i) - float(shown.size() - 1) / 2) * shown[i]->rt.sizeDelta.x;

    // Each tab has one label, which stands for both of its texts; the active one is bold.
    const auto label = [](Text* text, const std::string& value) {
        if (text && !IsBlank(value)) text->text = value;
    };
    label(ui.NewsNotificationText, d.GDBottomNavigationLabelNeu);
    label(ui.SearchText, d.GDBottomNavigationLabelSearch);
    if (tabs[2])
        if (Element* termine = tabs[2]->Find("Multiapp_NavigationbarText_Termine"))
            label(termine->GetComponent<Text>(), d.GDBottomNavigationLabelTermine);
    LoadDesignPicture(d.GDBottomNaviIconNeuDeaActiv, ui.Multiapp_NavigationbarImage_NeuDeActiv);
    LoadDesignPicture(d.GDBottomNaviIconSearchDeaActiv, ui.SearchImg);
    // The one calendar icon shows the inactive picture, as the tab starts inactive.
    LoadDesignPicture(d.GDBottomNaviIconTermineDeaActiv, ui.CalendarImg);
}

} // namespace zeko

// Theming the group's start screen from the group design and handing the screen over.
#include <optional>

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
    if (TopNewsTitleMultiApp) TopNewsTitleMultiApp->text = d.GDTopNewsTitle;
    for (Text* title : {TopNewsTitleMultiApp, ImprintTitleMultiApp, DataProtectionTitleMultiApp}) {
        if (!title) continue;
        if (!IsBlank(d.GDTopNewsTitleFontFamily)) title->font = std::string(Trim(d.GDTopNewsTitleFontFamily));
        Colour(title, titleColour);
    }

    // 9. The menu button; the menu's items come with the menu panel.
    if (d.GDHamburgerMenu != "1") {
        if (HamburgerButtonMultiApp) HamburgerButtonMultiApp->SetActive(false);
    } else {
        LoadDesignPicture(d.AppIconGDHamburgerMenuDeaActiv, ImageHamburgerMultiApp);
        LoadDesignPicture(d.AppIconGDHamburgerMenuActiv, ImageHamburgerActiveMultiApp);
    }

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
}

} // namespace zeko

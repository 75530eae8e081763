#include "multiroom/panel_multi_app.h"

#include "engine/element.h"
#include "engine/scenefile/binder.h"
#include "engine/state.h"
#include "engine/ui_misc.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

void SetCanvasDrawn(Element* element, bool drawn) {
    if (!element) return;
    if (auto* canvas = element->GetComponent<Canvas>()) canvas->enabled = drawn;
}

}  // namespace

Result<void> PanelMultiApp::Bind(Element& root) {
    Binder b(root);
    CanvasMultiApp = b.Element("CanvasMultiApp");
    CanvasDownloadPanel = b.Element("CanvasDownloadPanel");
    DownloadPanelMultiApp = b.Element("DownloadPanelMultiApp");
    WaitCanvas = root.Find("WaitCanvas");
    TopNewsMultiApp = root.Find("TopNewsMultiApp");
    CategoriesPanelMultiApp = root.Find("CategoriesPanelMultiApp");
    CategorySliderViewportMultiApp = root.Find("CategorySliderViewportMultiApp");
    MainCanvasHUD = root.Find("MainCanvasHUD");
    return b.Finish("PanelMultiApp");
}

void PanelMultiApp::HandleBellImages() {}

void PanelMultiApp::SetUrlGlobalforMultiAppDesign() {
    if (!m_sync) return;
    const PathRecord paths = m_sync->GetPathWork();
    urlsaveMultiRooms = paths.urlsaveMultiRooms;
    urlsaveAndroidMultiRooms = paths.urlsaveAndroidMultiRooms;
    DesignAppClientUrlTXT = m_sync->GetDownloadFolder() + urlsaveAndroidMultiRooms + "/DeviceImages/";
    DesignAppClientUrl = "file://" + DesignAppClientUrlTXT;
}

void PanelMultiApp::DesignAndContentnMultiApp() {
    if (m_sync) {
        ContentControlsMultiAppPanel = m_sync->ContentControlMultiAll;
        m_sync->ReadyTargetsMultiApp = true;
    }
    if (CanvasDownloadPanel) CanvasDownloadPanel->SetActive(false);
    if (CanvasMultiApp) CanvasMultiApp->SetActive(true);
    SetCanvasDrawn(CanvasMultiApp, true);
    SetCanvasDrawn(MainCanvasHUD, false);
}

bool PanelMultiApp::MultiAppScreenShown() const {
    const Canvas* canvas = CanvasMultiApp ? CanvasMultiApp->GetComponent<Canvas>() : nullptr;
    return CanvasMultiApp && CanvasMultiApp->activeInHierarchy() && (!canvas || canvas->enabled) &&
           !(CanvasDownloadPanel && CanvasDownloadPanel->activeInHierarchy());
}

void PanelMultiApp::DescribeState(StateWriter& out) const {
    out.Field("urlsaveAndroidMultiRooms", urlsaveAndroidMultiRooms);
    out.Field("DesignAppClientUrl", DesignAppClientUrl);
    out.TableLength("ContentControlsMultiAppPanel", ContentControlsMultiAppPanel->size());
}

} // namespace zeko

#pragma once
// PanelMultiApp, the multi-room start screen's controller. So far it holds what the
// synchronisation reaches into: its layers and panels, the design paths, and the hand-over once
// the group design is stored (which, until the screen's theming and room list exist, only takes
// the group table and uncovers the multi-room screen).
#include <string>

#include "common/string_table.h"
#include "engine/behaviour.h"
#include "engine/result.h"

namespace zeko {

class Element;
class PrepareTargetFeatures;

class PanelMultiApp final : public Behaviour {
public:
    // Layers (required).
    Element* CanvasMultiApp = nullptr;
    Element* CanvasDownloadPanel = nullptr;
    // The download layer that holds the sync controller's DownloadPanel.
    Element* DownloadPanelMultiApp = nullptr;
    // Panels of the multi-room screen; null while the scene does not have them yet.
    Element* WaitCanvas = nullptr;
    Element* TopNewsMultiApp = nullptr;
    Element* CategoriesPanelMultiApp = nullptr;
    Element* CategorySliderViewportMultiApp = nullptr;
    Element* MainCanvasHUD = nullptr;

    std::string urlsaveMultiRooms;
    std::string urlsaveAndroidMultiRooms;
    std::string DesignAppClientUrlTXT;
    std::string DesignAppClientUrl;
    SharedStringTable ContentControlsMultiAppPanel = EmptyStringTable();

    // Binds the layers (every missing one in one error) and whichever panels exist.
    Result<void> Bind(Element& root);
    void Connect(PrepareTargetFeatures* sync) { m_sync = sync; }

    // Shows the notification count on the bell; the bell comes with the notifications panel.
    void HandleBellImages();
    // The four design path fields, from the sync controller's path record.
    void SetUrlGlobalforMultiAppDesign();
    // Takes the group table, marks the multi-room screen ready and uncovers it.
    void DesignAndContentnMultiApp();
    // The multi-room screen is up: its layer drawn and the download layer gone.
    bool MultiAppScreenShown() const;

    const char* DescribeName() const override { return "PanelMultiApp"; }
    void DescribeState(StateWriter& out) const override;

private:
    PrepareTargetFeatures* m_sync = nullptr;
};

} // namespace zeko

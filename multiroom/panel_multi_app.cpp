/*
 * Connects the group screen to its scene elements and answers questions about its state. Bind
 * comes first, since MultiAppScreenShown reads the canvas and download elements it stores.
 * SetUrlGlobalforMultiAppDesign takes its folders from the synchronisation object and derives the
 * place of the design pictures. DescribeState writes out the paths, flags and result-list
 * positions.
 */
#include "multiroom/panel_multi_app.h"

#include "engine/element.h"
#include "engine/scenefile/binder.h"
#include "engine/state.h"
#include "engine/ui_graphics.h"
#include "engine/ui_misc.h"
#include "sync/prepare_target_features.h"

namespace zeko {

namespace {

// The synchronisation's own test scenes have only the layers, so the panels bind when present.
template <class T>
T* Optional(Element& root, std::string_view name) {
    // A missing element and an element without a T both give null, and neither counts as a binding
    // error.
    Element* e = root.Find(name);
    return e ? e->GetComponent<T>() : nullptr;
}

} // namespace

// Names looked up through the binder are required: if one of the three is missing, Finish returns
// the error. Those found through root.Find or Optional may be null afterwards, so code using them
// has to check.
Result<void> PanelMultiApp::Bind(Element& root) {
    Binder b(root);
    CanvasMultiApp = b.Element("CanvasMultiApp");
    CanvasDownloadPanel = b.Element("CanvasDownloadPanel");
    DownloadPanelMultiApp = b.Element("DownloadPanelMultiApp");
    WaitCanvas = root.Find("WaitCanvas");
    TopNewsMultiApp = root.Find("TopNewsMultiApp");
    CategoriesPanelMultiApp = root.Find("CategoriesPanelMultiApp");
    CategorySliderViewportMultiApp = root.Find("CategorySliderViewportMultiApp");
    CategoryContentMultiApp = root.Find("CategoryContentMultiApp");
    ContentMultiApp = root.Find("ContentMultiApp");
    MainCanvasHUD = root.Find("MainCanvasHUD");
    MarkerCanvas = root.Find("MarkerCanvas");
    TopPanelMultiApp = Optional<Image>(root, "TopPanelMultiApp");
    TopPanelFieldMultiApp = Optional<Image>(root, "TopPanelFieldMultiApp");
    SafeImageAndroidMultiApp = Optional<Image>(root, "SafeImageAndroidMultiApp");
    SafeImageIOSMultiApp = Optional<Image>(root, "SafeImageIOSMultiApp");
    StartSiteLogoMultiApp = Optional<Image>(root, "StartSiteLogoMultiApp");
    HamburgerButtonMultiApp = root.Find("HamburgerButtonMultiApp");
    ImageHamburgerMultiApp = Optional<Image>(root, "ImageHamburgerMultiApp");
    ImageHamburgerActiveMultiApp = Optional<Image>(root, "ImageHamburgerActiveMultiApp");
    TopNewsTitleMultiApp = Optional<Text>(root, "TopNewsTitleMultiApp");
    ImprintTitleMultiApp = Optional<Text>(root, "ImprintTitleMultiApp");
    DataProtectionTitleMultiApp = Optional<Text>(root, "DataProtectionTitleMultiApp");
    auto bound = b.Finish("PanelMultiApp");
    // The menu and the search and notification panels come as parts of the scene, each bound
    // whole when present.
    if (bound && root.Find("HamburgerButtonPanelMultiApp")) bound = BindMenu(root);
    // Reached with a good result only if the required names and the menu, when present, have
    // bound; an earlier error skips this step and is returned below.
    if (bound && root.Find("SearchPanel")) return BindSearch(root);
    return bound;
}

void PanelMultiApp::SetUrlGlobalforMultiAppDesign() {
    // Without a synchronisation object the paths keep their previous values.
    if (!m_sync) return;
    const PathRecord paths = m_sync->GetPathWork();
    urlsaveMultiRooms = paths.urlsaveMultiRooms;
    urlsaveAndroidMultiRooms = paths.urlsaveAndroidMultiRooms;
    // The parts are joined as they are, with no separator added between the first two: "/data" and
    // "/group" give "/data/group/DeviceImages/". This one is the plain path; DesignAppClientUrl is
    // the same place as a file address.
    DesignAppClientUrlTXT = m_sync->GetDownloadFolder() + urlsaveAndroidMultiRooms + "/DeviceImages/";
    DesignAppClientUrl = "file://" + DesignAppClientUrlTXT;
}

bool PanelMultiApp::MultiAppScreenShown() const {
    const Canvas* canvas = CanvasMultiApp ? CanvasMultiApp->GetComponent<Canvas>() : nullptr;
    // The download layer covers the screen while its panel shows; a room's rebuild hides only the
    // panel, and the way back leaves the empty layer up.
    const Element* download = DownloadPanelMultiApp ? DownloadPanelMultiApp : CanvasDownloadPanel;
    // The canvas must be active along with its parents, and its Canvas component enabled; an
    // element without that component counts as enabled. An active download panel makes the answer
    // false even then.
    return CanvasMultiApp && CanvasMultiApp->activeInHierarchy() && (!canvas || canvas->enabled) &&
           !(download && download->activeInHierarchy());
}

void PanelMultiApp::DescribeState(StateWriter& out) const {
    out.Field("urlsaveAndroidMultiRooms", urlsaveAndroidMultiRooms);
    out.Field("DesignAppClientUrl", DesignAppClientUrl);
    out.Field("textDownloadPanelDesign", textDownloadPanelDesign);
    out.Field("HamburgerPanelFlagMultiApp", HamburgerPanelFlagMultiApp);
    out.Field("TestTermineTemp", TestTermineTemp);
    // Only the table's length is written, not its rows. The pointer is used unchecked, so it must
    // hold a table, if only an empty one, before the state is described.
    out.TableLength("ContentControlsMultiAppPanel", ContentControlsMultiAppPanel->size());
    out.Field("intPanel", intPanel);
    // The order must match the indices of ResultLists, as p picks both the name and the slot: slot
    // 1 is written under keys such as "Search.intResultCount".
    static const char* const lists[3] = {"Notification", "Search", "Date"};
    for (int p = 0; p < 3; ++p) {
        const WindowedListSlot& s = ResultLists[p];
        const std::string prefix = std::string(lists[p]) + ".";
        out.Field(prefix + "intResultCount", s.intResultCount);
        out.Field(prefix + "intTopPosition", s.intTopPosition);
        out.Field(prefix + "intBootomPosition", s.intBootomPosition);
        out.Field(prefix + "OpenPanelFLag", s.OpenPanelFLag);
        out.Field(prefix + "Update_Panel", s.Update_Panel);
    }
}

} // namespace zeko

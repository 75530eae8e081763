#pragma once
// The single-room design application: DesignAppClient's theming steps 1 to 18 (download panel,
// main colour, home slider, titles and fonts, download panel pictures, themes and routes, logo,
// navigation buttons and bar layout, label colours, feature and more-menu buttons, map and scan
// switches, back-to-start button, place details, hamburger menu, person list buttons).
//
//   PrepareTargetFeatures::DesignAppClient() owns one applier (default-constructed with the
//   controller), sets DesignAppClientUrl (step 3) and calls
//       m_designApplier.Apply(ControlDesignApp, DesignContext{*this, root, ...});
//   then continues the synchronisation itself (steps 19 and 20).
//
// The elements are bound by name from the context's root on the first call; every missing one is
// logged once, with the others the design is applied all the same. Pictures are loaded with the
// sync controller's GenericLoadImageFromWeb from DesignAppClientUrl, so they arrive in later
// frames; the texts "ImpressumTextarea.dat" and "DatenschutzTextarea.dat" are read from the
// folder that address names.
#include <map>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "sync/design_context.h"
#include "sync/design_records.h"

namespace zeko {

class Image;
class Text;

class DesignAppClientApplier {
public:
    void Apply(const DesignApp& design, const DesignContext& context);

    // The applied main colour: HomeFormaColor, or white without one. The viewer's full-screen
    // modes give it back to the safe-area pictures (the sync controller's tmpHomeFormaColor).
    Color tmpHomeFormaColor = Color::White();

private:
    // Binds every element the steps use, once per root.
    void Bind(Element& root);
    Element* E(std::string_view name) const;
    Image* I(std::string_view name) const;
    Text* T(std::string_view name) const;

    void DownloadPanelColours(const DesignApp& d);
    void MainColour(const DesignApp& d);
    void HomeSlider(const DesignApp& d);
    void Titles(const DesignApp& d);
    void DownloadPanelPictures(const DesignApp& d, const DesignContext& c);
    void ShowDownloadPanel(const DesignContext& c);
    void ThemesAndRoutes(const DesignApp& d);
    void StartSiteLogo(const DesignApp& d, const DesignContext& c);
    void NavigationButtons(const DesignApp& d, const DesignContext& c);
    void NavigationBarLayout(const DesignContext& c);
    void NavigationLabelColours(const DesignApp& d, const DesignContext& c);
    void FeatureButtons(const DesignApp& d, const DesignContext& c);
    void MapAndScanSwitches(const DesignApp& d, const DesignContext& c);
    void BackToStartButton(const DesignApp& d, const DesignContext& c);
    void PlaceDetails(const DesignApp& d, const DesignContext& c);
    void HamburgerMenu(const DesignApp& d, const DesignContext& c);

    // Starts the image fetch of DesignAppClientUrl + the trimmed picture name, when it is set.
    void Load(const DesignContext& c, const std::string& picture, std::string_view imageName) const;
    // The built-in picture of that name.
    void SetBuiltIn(const DesignContext& c, std::string_view imageName, std::string_view sprite) const;

    Element* m_root = nullptr;
    std::map<std::string, Element*, std::less<>> m_elements;
    std::map<std::string, Image*, std::less<>> m_images;
    std::map<std::string, Text*, std::less<>> m_texts;
};

} // namespace zeko

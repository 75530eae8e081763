/*
 * Sets up a headless app scene and applies design records to it, with pictures served from a local
 * folder. The constructor loads the scene, attaches the sync component and writes a file for each
 * entry of the picture table; a test then calls Apply and, where pictures matter, Frames.
 * FullDesign chooses the picture names, PutDesignFile stores them and FileOnlyHttp reads them
 * back, so the names and the folder have to agree across all three. The lookup helpers record a
 * test failure and return a shared fallback object instead of a null pointer, which lets a test
 * run on after a wrong name.
 */
#include "sync/design_tests/design_scene.h"

#include <filesystem>

#include "engine/log.h"

namespace zeko::designtest {

namespace {

constexpr std::string_view kFileScheme = "file://";

using Field = std::string DesignApp::*;

// The picture fields the design application loads.
constexpr Field kPictureFields[] = {
    &DesignApp::HomeFormaPicture, &DesignApp::NavigationHomeIconActiv, &DesignApp::NavigationHomeIconDeaActiv,
    &DesignApp::NavigationKarteIconActiv, &DesignApp::NavigationKarteIconDeaActiv,
    &DesignApp::NavigationScanIconActiv, &DesignApp::NavigationScanIconDeaActiv,
    &DesignApp::NavigationPersonIconActiv, &DesignApp::NavigationPersonIconDeaActiv,
    &DesignApp::NavigationFavoriteIconActiv, &DesignApp::NavigationFavoriteIconDeaActiv, &DesignApp::ScanInfoPicture,
    &DesignApp::TargetIconVideoActiv, &DesignApp::TargetIconVideoDeaActiv, &DesignApp::TargetIconAudioActiv,
    &DesignApp::TargetIconAudioDeaActiv, &DesignApp::TargetIconTextActiv, &DesignApp::TargetIconTextDeaActiv,
    &DesignApp::TargetIconPictureActiv, &DesignApp::TargetIconPictureDeaActiv, &DesignApp::TargetIconZuruckDeaActiv,
    &DesignApp::TargetIconMehrActiv, &DesignApp::TargetIconMehrDeaActiv, &DesignApp::TargetIconWebDeaActiv,
    &DesignApp::TargetIconShopDeaActiv, &DesignApp::TargetIconMehrOrtDeaActiv,
    &DesignApp::TargetIconMehrFavoriteActiv, &DesignApp::TargetIconMehrFavoriteDeaActiv,
    &DesignApp::AppIconHamburgerMenuDeaActiv, &DesignApp::AppIconHamburgerMenuActiv,
    &DesignApp::AppIconBackToStartAppDeaActiv, &DesignApp::AppIconMapLocDeaActiv, &DesignApp::AppIconMapLocActiv,
    &DesignApp::AppIconSatelliteLayerDeaActiv, &DesignApp::AppIconSatelliteLayerActiv,
    &DesignApp::AppIconMapFilterDeaActiv, &DesignApp::AppIconMapFilterActiv,
    &DesignApp::AppIconGoToMapLocationDeaActiv, &DesignApp::AppIconGoToContentDeaActiv,
    &DesignApp::AppIconInfoScanDeaActiv, &DesignApp::AppIconInfoScanActiv, &DesignApp::StratSitePhotoCenter,
    &DesignApp::StratSitePhotoBottom,
};

} // namespace

// The transfer is already finished when it is returned, which is why Pump can be empty and
// InFlight can report 0. The address is recorded before any check, so refused and missing ones
// appear in asked too; Post and Download go straight to Fail and leave no entry.
HttpTransferPtr FileOnlyHttp::Get(const std::string& url) {
    asked.push_back(url);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test that does not scan the rest of the address.
    if (url.rfind(kFileScheme, 0) != 0) return Fail(url);
    auto transfer = std::make_shared<HttpTransfer>(url);
    const std::string path = url.substr(kFileScheme.size());
    // A directory counts as missing too: an empty picture name leaves an address ending in
    // "/DesignApp/", which gets the 404.
    if (!std::filesystem::is_regular_file(path)) {
        transfer->Finish({true, 404, "404 Not Found", "", 0});
        return transfer;
    }
    const std::string bytes = testing::FileBytes(path);
    transfer->Finish({false, 200, "", bytes, bytes.size()});
    return transfer;
}

// Status 0 means that no response came at all, which keeps a lost connection distinguishable from
// the 404 of a missing file.
HttpTransferPtr FileOnlyHttp::Fail(const std::string& url) {
    auto transfer = std::make_shared<HttpTransfer>(url);
    transfer->Finish({true, 0, "Could not connect to server", "", 0});
    return transfer;
}

// Returns a fresh record on each call, so a test can change single fields without affecting
// others. Switches are the strings "1" and "0", not booleans.
DesignApp FullDesign() {
    DesignApp d;
    d.Title = "Stadtmuseum";
    d.HomeFormaColor = "164C73";
    d.HomeFormaPictureFLAG = "1";
    d.HomeSlider = "1";
    d.HomeSliderTitle = "Highlights";
    d.HomeSliderTitleColor = "8C2F1E";
    d.HomeSliderTitleFontFamily = "DejaVu Serif";
    d.Themen = "1";
    d.ThemenTitle = "Themen";
    d.ThemenTitleColor = "FFFFFF";
    d.ThemenTitleColorNoActiv = "8C2F1E";
    d.ThemenTitleBCKColorActiv = "164C73";
    d.ThemenTitleBCKColorNoActiv = "F2EEE6";
    d.ThemenTitleFontFamily = "DejaVu Sans";
    d.Routhe = "1";
    d.RoutheTitle = "Rundgänge";
    d.RoutheTitleFontFamily = "Noto Sans";
    for (Field on : {&DesignApp::NavigationHome, &DesignApp::NavigationKarte, &DesignApp::NavigationScan,
                     &DesignApp::NavigationPerson, &DesignApp::NavigationFavorite})
        d.*on = "1";
    d.NavigationHomeLabel = "Start";
    d.NavigationKarteLabel = "Karte";
    d.NavigationScanLabel = "Scannen";
    d.NavigationPersonLabel = "Personen";
    d.NavigationFavoriteLabel = "Merkliste";
    d.NavigationLabelsColorActiv = "FFFFFF";
    d.NavigationLabelsColorNoActiv = "A9BCCB";
    d.TargetIconVideoLabel = "Video";
    d.TargetIconAudioLabel = "Audio";
    d.TargetIconTextLabel = "Text";
    d.TargetIconPictureLabel = "Bilder";
    d.TargetIconZuruckLabel = "Zurück";
    d.TargetIconMehrLabel = "Mehr";
    d.TargetIconWebLabel = "Mehr im Netz";
    d.TargetIconShopLabel = "Museumsshop";
    d.TargetIconMehrOrtLabel = "Zum Rundgang";
    d.TargetIconMehrFavoriteLabelActiv = "In den Favoriten";
    d.TargetIconMehrFavoriteLabelNoActiv = "Zu Favoriten";
    d.ContentLabelsColorActiv = "164C73";
    d.ContentLabelsColorNoActiv = "7C8A96";
    d.DetailPlaceRute01Label = "Rundgang";
    d.DetailPlacePerson02Label = "Person";
    d.DetailPlaceAddress03Label = "Adresse";
    d.GoToMapLocationLabel = "Auf der Karte zeigen";
    d.GoToContentLabel = "Zum Inhalt";
    for (Field on : {&DesignApp::HamburgerMenu, &DesignApp::MapLoc, &DesignApp::SatelliteLayer, &DesignApp::MapFilter,
                     &DesignApp::GoToMapLocation, &DesignApp::GoToContent, &DesignApp::InfoScan,
                     &DesignApp::DetailPlaceRute01, &DesignApp::DetailPlacePerson02, &DesignApp::DetailPlaceAddress03,
                     &DesignApp::HamburgerMenuHilfe01, &DesignApp::HamburgerMenuAppTeilen02,
                     &DesignApp::HamburgerMenuAppBewerten03, &DesignApp::HamburgerMenuKontakt04,
                     &DesignApp::HamburgerMenuImpressum05, &DesignApp::HamburgerMenuDatenschutz06,
                     &DesignApp::StratSitePhotoCenterFlag, &DesignApp::StratSitePhotoBottomFlag})
        d.*on = "1";
    d.AppMenuColorActiv = "0F3652";
    d.AppMenuColorActivText = "FFFFFF";
    d.AppDownloadSiteColor = "164C73";
    d.AppDownloadTextColor = "FFFFFF";
    d.HamburgerMenuHilfe01Label = "Über diese App";
    d.HamburgerMenuAppTeilen02Label = "App teilen";
    d.HamburgerMenuAppBewerten03Label = "App bewerten";
    d.HamburgerMenuKontakt04Label = "Kontakt";
    d.HamburgerMenuImpressum05Label = "Impressum";
    d.HamburgerMenuDatenschutz06Label = "Datenschutz";
    int k = 0;
    // Numbers follow the table order: HomeFormaPicture gets picture-0.png, NavigationHomeIconActiv
    // picture-1.png. As the names differ, a sprite's name tells which field it was loaded from.
    // Reordering the table renumbers the pictures.
    for (Field picture : kPictureFields) d.*picture = "picture-" + std::to_string(k++) + ".png";
    return d;
}

// The sink goes in before the scene loads, so errors logged during loading are collected as well.
DesignScene::DesignScene() {
    m_logSink = AddLogSink([this](LogLevel level, std::string_view line) {
        // The line is only a view, so it is copied into a string that outlives the call.
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    SetConsoleLog(false);
    auto loaded = testscene::LoadScene(scene, testscene::SceneSource::AppScene);
    // EXPECT rather than ASSERT, because ASSERT returns from the function and does not compile in
    // a constructor.
    EXPECT_TRUE(loaded.ok()) << loaded.error();

    SyncSettings settings;
    // Only a pointer is handed over. http is declared before scene, so it is destroyed after the
    // scene and its components.
    settings.http = &http;
    settings.dataFolder = data.path();
    sync = scene.Find("Systems")->AddComponent<PrepareTargetFeatures>(settings);
    // Only the picture loads it starts for the design run here, not its own start-up chain.
    sync->enabled = false;
    // The trailing slash is needed, since DesignUrl appends the picture name directly.
    sync->DesignAppClientUrl = "file://" + data.path() + "/DesignApp/";
    EXPECT_TRUE(panelMultiApp.Bind(scene.root()).ok());

    const DesignApp full = FullDesign();
    for (Field picture : kPictureFields) PutDesignFile(full.*picture, "picture");
}

// The sink captures this and writes to errors, which is declared after scene and so destroyed
// before it. Removing the sink here keeps messages logged during teardown from reaching a dead
// vector.
DesignScene::~DesignScene() {
    RemoveLogSink(m_logSink);
    SetConsoleLog(true);
}

// The context is rebuilt for each call and points at the fixture's own members, so repeated calls
// work on the same scene and build on what earlier ones changed.
void DesignScene::Apply(const DesignApp& design) {
    applier.Apply(design, DesignContext{*sync, scene.root(), &modalWindow, &panelMultiApp, &personTargetPanel});
}

// Each frame advances scene time by a sixtieth of a second, so 60 frames make one second without
// the loop itself waiting.
void DesignScene::Frames(int count) {
    for (int k = 0; k < count; ++k) scene.Frame(1.0f / 60);
}

// The fallback element is static and shared by the tests of the process, so changes made to it
// persist.
Element& DesignScene::E(std::string_view name) {
    Element* e = scene.Find(name);
    if (!e) {
        ADD_FAILURE() << "no element " << name;
        static Element missing("missing");
        return missing;
    }
    return *e;
}

// Looks the element up through E, so an unknown name is reported there first.
Image& DesignScene::I(std::string_view name) {
    Image* image = E(name).GetComponent<Image>();
    if (!image) {
        ADD_FAILURE() << name << " has no picture";
        static Image missing;
        return missing;
    }
    return *image;
}

Text& DesignScene::T(std::string_view name) {
    Text* t = E(name).GetComponent<Text>();
    if (!t) {
        ADD_FAILURE() << name << " has no text";
        static Text missing;
        return missing;
    }
    return *t;
}

// Returns a copy, so a name read before Apply can be compared with the one after it. An image
// without a sprite gives an empty string.
std::string DesignScene::SpriteOf(std::string_view imageName) {
    const Image& image = I(imageName);
    return image.sprite ? image.sprite->name : std::string();
}

void DesignScene::PutDesignFile(const std::string& name, const std::string& bytes) const {
    // Does nothing when the folder already exists, so the constructor can call this once per
    // picture.
    std::filesystem::create_directories(data.path() + "/DesignApp");
    testing::PutFile(data.path() + "/DesignApp/" + name, bytes);
}

} // namespace zeko::designtest

/*
 * Holds two fixed lists of field names and lends them out as read-only spans. The arrays are
 * private to this source file, so callers reach them only through the two accessor functions.
 * Everything is built at compile time and lives as long as the program, so the spans and the names
 * in them can be kept without copying and read from several threads without a lock.
 */
#include "DesignFields.h"

namespace zeko::server {

namespace {

// The spelling of each entry is its value, and comparing string_views is exact, so "Routhe",
// "StratSitePhotoCenter" or the mix of "FLAG" and "Flag" cannot be tidied here alone without
// changing what callers receive. Names should not be built from one another by swapping endings:
// "TargetIconVideoDeaActiv" has a partner "TargetIconVideoActiv", but "TargetIconZuruckDeaActiv"
// has none, and "ScanInfoPictureIconNoActiv" uses another ending. The list is not sorted, so a
// binary search over it would miss entries. Keep the comma after each name: without it the
// compiler joins two neighbouring literals into one long name and the list silently loses an
// entry.
constexpr std::string_view kDesignApp[] = {
    "Id", "Title", "Actual", "HomeForma", "HomeFormaColor", "HomeFormaPictureFLAG", "HomeFormaPicture",
    "HomeSlider", "HomeSliderTitlePicFLAG", "HomeSliderDescription", "HomeSliderTitle",
    "HomeSliderTitleColor", "HomeSliderTitleFontFamily", "Themen", "ThemenTitlePicFLAG", "ThemenTitle",
    "ThemenTitleColor", "ThemenTitleColorNoActiv", "ThemenTitleBCKColorActiv", "ThemenTitleBCKColorNoActiv",
    "ThemenTitleFontFamily", "Routhe", "RoutheTitlePicFLAG", "RoutheTitleColor", "RoutheTitleColorNoActiv",
    "RoutheTitleBCKColorActiv", "RoutheTitleBCKColorNoActiv", "RoutheTitle", "RoutheTitleFontFamily",
    "NavigationHome", "NavigationHomeIconActiv", "NavigationHomeIconDeaActiv", "NavigationHomeLabel",
    "NavigationKarte", "NavigationKarteIconActiv", "NavigationKarteIconDeaActiv", "NavigationKarteLabel",
    "playerName", "NavigationScan", "NavigationScanIconActiv", "NavigationScanIconDeaActiv",
    "NavigationScanLabel", "NavigationPerson", "NavigationPersonIconActiv", "NavigationPersonIconDeaActiv",
    "NavigationPersonLabel", "NavigationFavorite", "NavigationFavoriteIconActiv",
    "NavigationFavoriteIconDeaActiv", "NavigationFavoriteLabel", "NavigationLabelsColorActiv",
    "NavigationLabelsColorNoActiv", "ScanInfoPicture", "ScanInfoPictureIconActiv",
    "ScanInfoPictureIconNoActiv", "TargetIconVideoLabel", "TargetIconVideoActiv", "TargetIconVideoDeaActiv",
    "TargetIconAudioLabel", "TargetIconAudioActiv", "TargetIconAudioDeaActiv", "TargetIconTextLabel",
    "TargetIconTextActiv", "TargetIconTextDeaActiv", "TargetIconPictureLabel", "TargetIconPictureActiv",
    "TargetIconPictureDeaActiv", "TargetIconZuruckLabel", "TargetIconZuruckDeaActiv", "TargetIconMehrLabel",
    "TargetIconMehrActiv", "TargetIconMehrDeaActiv", "TargetIconWebLabel", "TargetIconWebDeaActiv",
    "TargetIconShopLabel", "TargetIconShopDeaActiv", "TargetIconMehrOrtLabel", "TargetIconMehrOrtDeaActiv",
    "TargetIconMehrFavoriteLabelActiv", "TargetIconMehrFavoriteLabelNoActiv", "TargetIconMehrFavoriteActiv",
    "TargetIconMehrFavoriteDeaActiv", "ContentLabelsColorActiv", "ContentLabelsColorNoActiv",
    "DetailPlaceRute01Label", "DetailPlacePerson02Label", "DetailPlaceAddress03Label",
    "GoToMapLocationLabel", "GoToContentLabel", "HamburgerMenu", "AppIconHamburgerMenuDeaActiv",
    "AppIconHamburgerMenuActiv", "BackToStartApp", "DeleteIcon", "AppIconBackToStartAppDeaActiv",
    "AppIconDeleteIconDeaActiv", "MapLoc", "AppIconMapLocDeaActiv", "AppIconMapLocActiv", "SatelliteLayer",
    "AppIconSatelliteLayerDeaActiv", "AppIconSatelliteLayerActiv", "MapFilter", "AppIconMapFilterDeaActiv",
    "AppIconMapFilterActiv", "GoToMapLocation", "AppIconGoToMapLocationDeaActiv", "GoToContent",
    "AppIconGoToContentDeaActiv", "InfoScan", "AppIconInfoScanDeaActiv", "AppIconInfoScanActiv",
    "DetailPlaceRute01", "DetailPlacePerson02", "DetailPlaceAddress03", "AppMenuColorActiv",
    "AppMenuColorActivText", "AppDownloadSiteColor", "AppDownloadTextColor", "HamburgerMenuHilfe01",
    "HamburgerMenuHilfe01Label", "HamburgerMenuAppTeilen02", "HamburgerMenuAppTeilen02Label",
    "HamburgerMenuAppTeilen02Google", "HamburgerMenuAppTeilen02Apple", "HamburgerMenuAppBewerten03Apple",
    "HamburgerMenuAppBewerten03", "HamburgerMenuAppBewerten03Label", "HamburgerMenuAppBewerten03Google",
    "HamburgerMenuKontakt04", "HamburgerMenuKontakt04Label", "HamburgerMenuKontaktWEB04Label",
    "HamburgerMenuImpressum05", "HamburgerMenuImpressum05Label", "HamburgerMenuDatenschutz06",
    "HamburgerMenuDatenschutz06Label", "StratSitePhotoCenterFlag", "StratSitePhotoCenter",
    "StratSitePhotoBottomFlag", "StratSitePhotoBottom", "ImpressumTextarea", "DatenschutzTextarea",
    "MapStartLatitude", "MapStartLongitude", "MapStartZoom", "timestampNewUpdateRoom",
};

// Only "Id" and "Actual" also occur in the list above. Many others resemble a name there with "GD"
// added, but the rule is not regular: "HamburgerMenuHilfe01" matches "GDHamburgerMenuHilfe01",
// while "AppIconHamburgerMenuActiv" matches "AppIconGDHamburgerMenuActiv", with the letters in the
// middle. The order differs too, for instance in where the "Teilen02" label stands, so a position
// in one list says nothing about the other. A field wanted in both has to be entered in each by
// hand.
constexpr std::string_view kDesignMultiApp[] = {
    "Id", "Fk_grupe", "Actual", "GDFormaColor", "GDFormaPictureFLAG", "GDFormaPicture", "GDTopNews",
    "GDTopNewsTitle", "GDTopNewsTitleColor", "GDTopNewsTitleFontFamily", "GDCategoryButtonBackgroundColor",
    "GDCategoryButtonTextColor", "GDCategoryButtonTextColorActiv", "GDCategoryButtonBackgroundColorActiv",
    "GDPanelBackgroundColor", "GDPanelTextColor", "GDHamburgerMenu", "AppIconGDHamburgerMenuDeaActiv",
    "AppIconGDHamburgerMenuActiv", "GDAppMenuColorActiv", "GDAppMenuColorActivText",
    "GDAppDownloadSiteColor", "GDAppDownloadTextColor", "GDHamburgerMenuHilfe01",
    "GDHamburgerMenuHilfe01Label", "GDHamburgerMenuAppTeilen02", "GDHamburgerMenuAppTeilen02Apple",
    "GDHamburgerMenuAppTeilen02Google", "GDHamburgerMenuAppTeilen02Label", "GDHamburgerMenuAppBewerten03",
    "GDHamburgerMenuAppBewerten03Apple", "GDHamburgerMenuAppBewerten03Google",
    "GDHamburgerMenuAppBewerten03Label", "GDHamburgerMenuKontakt04", "GDHamburgerMenuKontakt04Label",
    "GDHamburgerMenuKontaktWEB04Label", "GDHamburgerMenuImpressum05", "GDHamburgerMenuImpressum05Label",
    "GDHamburgerMenuDatenschutz06", "GDHamburgerMenuDatenschutz06Label", "GDImpressumTextarea",
    "GDDatenschutzTextarea", "GDStratSitePhotoCenterFlag", "GDStratSitePhotoCenter",
    "GDStratSitePhotoBottomFlag", "GDStratSitePhotoBottom", "GDtimestampNewUpdateRoom", "Int_Notification",
    "GDBottomNaviIconNeu", "GDBottomNaviIconSearch", "GDBottomNaviIconTermine", "GDBottomNaviIconNeuActiv",
    "GDBottomNaviIconNeuDeaActiv", "GDBottomNaviIconSearchActiv", "GDBottomNaviIconSearchDeaActiv",
    "GDBottomNaviIconTermineActiv", "GDBottomNaviIconTermineDeaActiv", "GDBottomNavigationLabelNeu",
    "GDBottomNavigationLabelSearch", "GDBottomNavigationLabelTermine",
};

} // namespace

// The span takes its length from the array, whose size comes from the initializer, so an added
// name is passed on with no count to update. Callers get the names in the order written above.
std::span<const std::string_view> DesignAppFields() { return kDesignApp; }
// Same lifetime and length rules as DesignAppFields, over the other array; the two spans differ in
// length, so they cannot be walked with one shared index.
std::span<const std::string_view> DesignMultiAppFields() { return kDesignMultiApp; }

} // namespace zeko::server

#include "multiroom/download_panel_design.h"

#include "common/text_trim.h"

namespace zeko {

namespace {

// A picture counts only when its flag is exactly "1"; the name may still be blank.
std::string PictureFields(const std::string& flag, const std::string& picture) {
    if (flag != "1") return "0;;";
    return "1;" + std::string(Trim(picture)) + ";";
}

} // namespace

std::string DownloadPanelDesignLine(const DesignMultiApp& d) {
    std::string line = std::string(Trim(d.GDFormaColor)) + ";";
    line += std::string(Trim(d.GDAppDownloadTextColor)) + ";";
    line += PictureFields(d.GDStratSitePhotoCenterFlag, d.GDStratSitePhotoCenter);
    line += PictureFields(d.GDStratSitePhotoBottomFlag, d.GDStratSitePhotoBottom);
    return line;
}

} // namespace zeko

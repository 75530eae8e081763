// Folder listings for the media tables.
#include <algorithm>

#include "screens/folder_listing.h"
#include "screens/modal_window.h"

namespace zeko {

namespace {

// Lists a folder's matching files for the media tables, either as path strings or as image loaders
// already started. Both listings filter names through MatchingNames and build each path with
// PathOf.
std::string PathOf(const std::string& prefix, const std::string& name, bool keepExtension) {
    if (keepExtension) return prefix + name;
    // Drops the last four characters, so "01.jpg" becomes "01"; a shorter name leaves just the
    // prefix, since the size check keeps the unsigned subtraction from wrapping.
    return prefix + name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
}

}  // namespace

std::vector<std::string> ModalWindow::GetFilesInFolder(const std::string& folder, const std::string& prefix,
                                                       const std::string& pattern, bool keepExtension) const {
    std::vector<std::string> paths;
    for (const std::string& name : MatchingNames(ListFolderFiles(folder), pattern))
        paths.push_back(PathOf(prefix, name, keepExtension));
    // Paths come back in reverse of the MatchingNames order, while GetFilesInFolderWWW keeps that
    // order.
    std::reverse(paths.begin(), paths.end());
    return paths;
}

std::vector<ImageLoaderPtr> ModalWindow::GetFilesInFolderWWW(const std::string& folder, const std::string& prefix,
                                                             const std::string& pattern, bool keepExtension) const {
    std::vector<ImageLoaderPtr> loaders;
    for (const std::string& name : MatchingNames(ListFolderFiles(folder), pattern))
        loaders.push_back(StartImageLoader(PathOf(prefix, name, keepExtension)));
    return loaders;
}

} // namespace zeko

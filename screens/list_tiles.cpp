/*
 * Connects the list tiles to the scene elements they show and react through. Each Bind searches
 * from the tile's own element, stores what it finds in the field spelled like the looked-up name,
 * and returns the outcome from Finish under the tile's type name.
 */
#include "screens/list_tiles.h"

#include "engine/element.h"
#include "engine/scenefile/binder.h"

namespace zeko {

// The quoted names must match the scene, so a rename there has to be made here too. Finish comes
// last because it reports on the lookups before it.
Result<void> CategoryTargetThumbnail::Bind() {
    Binder b(element());
    ARFCategoryTargetThumbnail = b.AspectRatioFitter("ARFCategoryTargetThumbnail");
    CategoryTargetThumbnailButton = b.Button("CategoryTargetThumbnailButton");
    CategoryTargetThumbnailTitle = b.Text("CategoryTargetThumbnailTitle");
    CategoryImage = b.Image("CategoryImage");
    return b.Finish("CategoryTargetThumbnail");
}

// Same four kinds of part as the category tile, but under Route names, so the two layouts are not
// interchangeable.
Result<void> RouteTargetThumbnail::Bind() {
    Binder b(element());
    ARFRouteTargetThumbnail = b.AspectRatioFitter("ARFRouteTargetThumbnail");
    RouteTargetThumbnailButton = b.Button("RouteTargetThumbnailButton");
    RouteTargetThumbnailTitle = b.Text("RouteTargetThumbnailTitle");
    RouteImage = b.Image("RouteImage");
    return b.Finish("RouteTargetThumbnail");
}

// Two names ending in ButtonImage are looked up as buttons, not images.
Result<void> FavouriteThumbnailPanel::Bind() {
    Binder b(element());
    ARFFavouriteThumbnailPanel = b.AspectRatioFitter("ARFFavouriteThumbnailPanel");
    ARFFavouriteImage = b.AspectRatioFitter("ARFFavouriteImage");
    FavouriteDeleteButtonImage = b.Button("FavouriteDeleteButtonImage");
    FavouriteThumbnailButtonImage = b.Button("FavouriteThumbnailButtonImage");
    FavouriteThumbnailTitle = b.Text("FavouriteThumbnailTitle");
    FavouriteThumbnailDescriptionText = b.Text("FavouriteThumbnailDescriptionText");
    FavouriteThumbnailTimestamp = b.Text("FavouriteThumbnailTimestamp");
    currentFavouriteImage = b.Image("currentFavouriteImage");
    TrashcanImage = b.Image("TrashcanImage");
    return b.Finish("FavouriteThumbnailPanel");
}

Result<void> PersonTargetThumbnail::Bind() {
    Binder b(element());
    ARFPerson = b.AspectRatioFitter("ARFPerson");
    CurrentPersonImage = b.Image("CurrentPersonImage");
    OpenPersonTargetButton = b.Button("OpenPersonTargetButton");
    PersonTargetTitle = b.Text("PersonTargetTitle");
    PersonTargetDescription = b.Text("PersonTargetDescription");
    PersonTargetDateTime = b.Text("PersonTargetDateTime");
    return b.Finish("PersonTargetThumbnail");
}

} // namespace zeko

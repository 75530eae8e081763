#pragma once
// The typed rows of the home lists, the favourites and the persons: components put on each copy of a tile or
// row template, binding the copy's child elements by name.
#include <string>

#include "engine/component.h"
#include "engine/result.h"

namespace zeko {

class AspectRatioFitter;
class Button;
class Image;
class Text;

class CategoryTargetThumbnail final : public Component {
public:
    AspectRatioFitter* ARFCategoryTargetThumbnail = nullptr;
    Button* CategoryTargetThumbnailButton = nullptr;
    Text* CategoryTargetThumbnailTitle = nullptr;
    Image* CategoryImage = nullptr;
    std::string strCategoryID;
    std::string strReplaceTagetNameWithOut;

    // Binds the tile's children; every missing name in one error.
    Result<void> Bind();
    const char* Kind() const override { return "categoryTargetThumbnail"; }
};

class RouteTargetThumbnail final : public Component {
public:
    AspectRatioFitter* ARFRouteTargetThumbnail = nullptr;
    Button* RouteTargetThumbnailButton = nullptr;
    Text* RouteTargetThumbnailTitle = nullptr;
    Image* RouteImage = nullptr;
    std::string strRouteID;

    Result<void> Bind();
    const char* Kind() const override { return "routeTargetThumbnail"; }
};

class FavouriteThumbnailPanel final : public Component {
public:
    AspectRatioFitter* ARFFavouriteThumbnailPanel = nullptr;
    AspectRatioFitter* ARFFavouriteImage = nullptr;
    Button* FavouriteDeleteButtonImage = nullptr;
    Button* FavouriteThumbnailButtonImage = nullptr;
    Text* FavouriteThumbnailTitle = nullptr;
    Text* FavouriteThumbnailDescriptionText = nullptr;
    Text* FavouriteThumbnailTimestamp = nullptr;
    Image* currentFavouriteImage = nullptr;
    std::string currentFavouriteUrl;
    Image* TrashcanImage = nullptr;

    Result<void> Bind();
    const char* Kind() const override { return "favouriteThumbnailPanel"; }
};

class PersonTargetThumbnail final : public Component {
public:
    AspectRatioFitter* ARFPerson = nullptr;
    Image* CurrentPersonImage = nullptr;
    Button* OpenPersonTargetButton = nullptr;
    Text* PersonTargetTitle = nullptr;
    Text* PersonTargetDescription = nullptr;
    Text* PersonTargetDateTime = nullptr;

    Result<void> Bind();
    const char* Kind() const override { return "personTargetThumbnail"; }
};

} // namespace zeko

#pragma once
// The typed parts of the group's start screen: components put on each copy of the category-button
// and room-card templates, binding the copy's child elements by name, and the marker component.
#include <string>

#include "engine/component.h"
#include "engine/result.h"

namespace zeko {

class AspectRatioFitter;
class Button;
class Element;
class Image;
class Text;

class RoomCategoryButton final : public Component {
public:
    Text* RoomCategoryText = nullptr;
    // The button's own rectangle: the copy's root element.
    Element* rtRoomCategoryButton = nullptr;
    Image* imgRoomCategoryBackground = nullptr;
    std::string CategoryRoomsID;
    Button* RoomCategoryBttn = nullptr;

    // Binds the copy's children; every missing name in one error.
    Result<void> Bind();
    const char* Kind() const override { return "roomCategoryButton"; }
};

class RoomThumbnailButton final : public Component {
public:
    Text* RoomThumbnailTitle = nullptr;
    Text* RoomThumbnailDescription = nullptr;
    Image* RoomThumbnailImage = nullptr;
    AspectRatioFitter* ARFRoomThumbnailImage = nullptr;
    Button* RoomThumbnailBttn = nullptr;
    Image* RoomThumbnailImgBox = nullptr;
    // Informative only: a tap uses the ids of its table row.
    std::string ARUserID;
    std::string ARroomID;

    Result<void> Bind();
    const char* Kind() const override { return "roomThumbnailButton"; }
};

// Marks the multi-room layer; it has no behaviour.
class MultiChanelPanel final : public Component {
public:
    const char* Kind() const override { return "multiChanelPanel"; }
};

} // namespace zeko

#pragma once
// The typed parts of a result list's elements (search hits and notifications): components put on
// each copy of the room and content templates, binding the copy's child elements by name.
#include <string>

#include "engine/component.h"
#include "engine/result.h"

namespace zeko {

class AspectRatioFitter;
class Button;
class Image;
class Text;

// A room hit.
class NewsNotificationRoomPrefab final : public Component {
public:
    Text* NewsNotificationPrefabTitle = nullptr;
    Text* NewsNotificationPrefabDescription = nullptr;
    Image* NewsNotificationPrefabImage = nullptr;
    AspectRatioFitter* ARFNewsNotificationPrefabImage = nullptr;
    Button* NewsNotificationPrefabBttn = nullptr;
    Image* NewsNotificationPrefabImgBox = nullptr;
    // Informative only: a tap uses the ids of its hit record.
    std::string ARUserID, ARroomID, strObjectID;

    Result<void> Bind();
    const char* Kind() const override { return "newsNotificationRoomPrefab"; }
};

// A content hit: its room, title, date, picture and the symbol and label of its kind.
class NewsNotificationContentPrefab final : public Component {
public:
    Text* NewsNotificationRoomTitle = nullptr;
    Text* NewsNotificationContentTitle = nullptr;
    Text* NewsNotificationContentDate = nullptr;
    Image* NewsNotificationContentImage = nullptr;
    AspectRatioFitter* ARFNewsNotificationContentImage = nullptr;
    Image* NewsContentSymbolImage = nullptr;
    Text* NewsContentMediumText = nullptr;
    Button* NewsNotificationContentBttn = nullptr;
    Image* NewsNotificationContentImgBox = nullptr;
    std::string ARroomID, ARUserID, strPrefabReplaceTagetNameWithOut, strObjectID;

    Result<void> Bind();
    const char* Kind() const override { return "newsNotificationContentPrefab"; }
};

} // namespace zeko

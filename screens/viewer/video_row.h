#pragma once
// A row of a target's video list: a copy of the VideoThumbnailPanelPrefab template with its
// thumbnail, title and button bound by name, and the video it opens.
#include <string>

#include "engine/component.h"
#include "engine/result.h"

namespace zeko {

class AspectRatioFitter;
class Button;
class Image;
class Text;

class VideoThumbnailPanel final : public Component {
public:
    AspectRatioFitter* ARFVideoThumbnailPanel = nullptr;
    AspectRatioFitter* ARFVideoThumbnailImage = nullptr;
    Button* VideoThumbnailButtonImage = nullptr;
    Text* VideoThumbnailTitle = nullptr;
    Image* currentVideoImage = nullptr;
    int currentVideoINT = 0;
    int currentVideoINTFLAG = 0;
    int currentVideoINT2D3D = 0;
    std::string currentVideoUrl;

    // Binds the row's children; every missing name in one error.
    Result<void> Bind();
    const char* Kind() const override { return "videoThumbnailPanel"; }
};

} // namespace zeko

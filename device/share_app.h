#pragma once
// ShareApp: offers the app itself through the share sheet, with the built-in picture "ZEKOApp"
// written as "shared img.png" into the cache folder, the subject "ZEKO App" and a short text.
#include <string>

#include "engine/behaviour.h"
#include "engine/share_sheet.h"
#include "engine/task.h"

namespace zeko {

class ShareApp final : public Behaviour {
public:
    static constexpr const char* kPicture = "ZEKOApp";
    static constexpr const char* kFileName = "shared img.png";
    static constexpr const char* kSubject = "ZEKO App";
    static constexpr const char* kText = "Check out this awesome app!";

    ShareSheet* sheet = nullptr;

    // The share button's action: the picture with this component's own text.
    void ClickShare();
    // The same with another text (the main menu's recommendation).
    void ShareWithText(std::string text);
    Task<> LoadImageAndShare(std::string text);

    // The file the picture is written to: the cache folder's "shared img.png".
    std::string SharedFilePath() const;
    const char* Kind() const override { return "shareApp"; }
};

} // namespace zeko

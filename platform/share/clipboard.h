#pragma once
// The desktop clipboard, as far as the share sheet needs it: putting a text on it.
#include <string>

#include "engine/result.h"

namespace zeko::platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual Result<void> SetText(const std::string& text) = 0;
};

// SDL's clipboard; it needs SDL's video to be started (a window, or the offscreen driver).
class SdlClipboard final : public Clipboard {
public:
    Result<void> SetText(const std::string& text) override;
};

} // namespace zeko::platform

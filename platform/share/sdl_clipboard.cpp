/*
 * Puts a text on SDL's clipboard, with an error when video is not started or SDL refuses it.
 */
#include <SDL.h>

#include "platform/share/clipboard.h"

namespace zeko::platform {

Result<void> SdlClipboard::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return Error{"there is no display, so no clipboard"};
    if (SDL_SetClipboardText(text.c_str()) != 0) return Error{std::string("clipboard: ") + SDL_GetError()};
    return {};
}

} // namespace zeko::platform

/*
 * Hands a text to SDL's clipboard and turns a refusal into a logged warning and a false result.
 */
#include "platform/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace eng {

bool setSystemClipboard(const std::string& text, Log& log) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log.warn(std::string("Window: the clipboard refused the shared text: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng

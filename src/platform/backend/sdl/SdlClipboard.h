#pragma once
#include <string>

namespace eng {

class Log;

// Puts a text on the desktop's clipboard (the share button's text, so a player can paste it into a
// message). Needs the window's video system; a refusal is logged and the game goes on.
bool setSystemClipboard(const std::string& text, Log& log);

}  // namespace eng

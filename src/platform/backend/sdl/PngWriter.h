#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Log;

// Writes RGBA pixels as a PNG file. GL reads pictures bottom row first: pass bottomUp so the file
// comes out the right way round. Alpha is written opaque (a screen has no see-through pixels).
// Writes to a temporary name and renames, so a failed write never leaves half a picture under the
// real name. False, with the reason in the log, when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp,
              Log& log);

}  // namespace eng

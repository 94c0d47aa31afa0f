/*
 * Scales the font by the rectangle's height on screen over its own height, then applies the phone
 * minimum; a zero or negative result is returned unraised.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace eng {

float Text::screenFontSize() const {
    const float scale = size.y > 0.0f ? screenRect().h / size.y : 1.0f;
    const float pixels = static_cast<float>(fontSize) * scale;
    const Application& app = engine().app();
    if (!app.phoneLayout() || !(pixels > 0.0f)) return pixels;
    return std::max(pixels, kPhoneLegibleCss * app.pixelsPerCssPixel());
}

}  // namespace eng

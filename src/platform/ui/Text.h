#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/ui/UIElement.h"

namespace eng {

// A line or block of text in the screen UI, centred in its rectangle.
class Text : public UIElement {
public:
    std::string text;
    int fontSize = 14;
    glm::vec4 color{0.196f, 0.196f, 0.196f, 1.0f};

    // The smallest letters a phone player reads at arm's length, in CSS pixels.
    static constexpr float kPhoneLegibleCss = 12.0f;
    // Its letters' height on the screen in pixels: the font size scaled as its rectangle is, and on
    // a phone's screen never under the legible size.
    float screenFontSize() const;
};

}  // namespace eng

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
};

}  // namespace eng

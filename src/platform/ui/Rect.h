#pragma once
#include <glm/vec2.hpp>

namespace eng {

// An axis-aligned rectangle in pixels. The immediate-mode GUI reads it with the origin at the top
// left and y down; UIElement::screenRect gives screen pixels with the origin at the bottom left.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    float xMax() const { return x + w; }
    float yMax() const { return y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // Left and top (or bottom) edges belong to the rectangle, right and far edges do not.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

}  // namespace eng

#pragma once
#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace eng {

// A rectangle of the screen UI. Its position is the transform's local position inside its parent:
// x right, y up, in reference pixels from the parent's centre; the local scale scales it and its
// children. The chain of parents ends at the nearest Canvas (an element outside any canvas is
// placed as if under a full-screen one).
class UIElement : public Component {
public:
    glm::vec2 size{100.0f, 100.0f};  // reference pixels

    // Screen pixels, origin bottom-left (the same as touch positions).
    Rect screenRect() const;
};

}  // namespace eng

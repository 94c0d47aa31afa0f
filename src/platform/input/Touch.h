#pragma once
#include <glm/vec2.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as the game sees it in this frame. Positions are screen pixels with the
// origin at the bottom left.
struct Touch {
    int fingerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame; zero when it began
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace eng

#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace eng {

// A backdrop, bar or shade along the canvas's edges that reaches on to the screen's own edges when
// the screen is taller (a tablet's 4:3) or wider (a phone's 19.5:9) than the 16:9 its layout is
// drawn for, so that no strip of the scene behind shows past it. Set the sides it reaches; on a
// 16:9 screen it stays as built. The screen UI fits it every frame, before taps are looked at.
class ScreenEdges : public Component {
public:
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;

    bool ticks() const override { return false; }

    // Grows the object's UI elements (and moves it) to reach the chosen edges of the screen of now.
    void fit();

private:
    // As built (or as another layout, a phone form, last set them), and as fitted.
    std::optional<glm::vec2> builtAt_, builtSize_;
    glm::vec2 fittedAt_{0.0f}, fittedSize_{0.0f};
};

}  // namespace eng

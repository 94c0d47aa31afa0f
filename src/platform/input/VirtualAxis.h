#pragma once
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace eng {

// A keyboard axis such as "Horizontal": glides towards -1, 0 or 1 while keys are held or released.
struct VirtualAxis {
    std::string name;
    std::vector<KeyCode> negative;
    std::vector<KeyCode> positive;
    float sensitivity = 3.0f;  // units per second towards a held direction
    float gravity = 3.0f;      // units per second back to rest
    bool snap = true;          // reversing jumps through 0 instead of gliding back first
    float value = 0.0f;

    // target is -1, 0 or 1; dt in unscaled seconds.
    void step(float target, float dt);
};

}  // namespace eng

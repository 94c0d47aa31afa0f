/*
 * Moves an axis value towards its target at a limited rate per second.
 */
#include "platform/input/VirtualAxis.h"

#include <algorithm>

namespace eng {

namespace {
float moveTowards(float from, float to, float maxDelta) {
    if (to > from) return std::min(from + maxDelta, to);
    return std::max(from - maxDelta, to);
}
}  // namespace

void VirtualAxis::step(float target, float dt) {
    if (dt <= 0.0f) return;
    if (target != 0.0f) {
        // At 0.6 with target -1 and dt 0.1, the value drops to 0, then reaches -0.3.
        if (snap && value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;
        value = moveTowards(value, target, sensitivity * dt);
    } else {
        value = moveTowards(value, 0.0f, gravity * dt);
    }
}

}  // namespace eng

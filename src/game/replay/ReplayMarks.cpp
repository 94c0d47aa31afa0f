/*
 * Tells whether one of the given clicks fell on the way-out button of a watched race; absent
 * marks, or a button that is missing or inactive, count as a miss.
 */
#include "game/replay/ReplayMarks.h"

#include "platform/ui/Image.h"

namespace game {

bool ReplayMarks::wayOutUnder(eng::Engine& engine, const std::vector<glm::vec2>& clicks) {
    if (clicks.empty()) return false;
    const auto* marks = engine.FindObjectOfType<ReplayMarks>();
    const eng::Image* button = marks ? marks->wayOut.get() : nullptr;
    if (!button || !button->isActiveAndEnabled()) return false;
    const eng::Rect r = button->screenRect();
    for (const glm::vec2& p : clicks)
        if (r.Contains(p)) return true;
    return false;
}

}  // namespace game

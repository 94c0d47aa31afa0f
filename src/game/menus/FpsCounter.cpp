/*
 * Averages Update calls over real time, starting afresh whenever it is enabled.
 */
#include "game/menus/FpsCounter.h"

#include <cmath>
#include <string>

#include "platform/ui/Text.h"

namespace game {

void FpsCounter::OnEnable() {
    frames_ = 0;
    periodStart_ = engine().time().realtimeSinceStartup();
}

void FpsCounter::Update() {
    ++frames_;
    const float now = engine().time().realtimeSinceStartup();
    const float elapsed = now - periodStart_;
    if (elapsed < kMeasurePeriod) return;
    // elapsed is at least 0.5 here, so it never divides by zero; 31 frames in 0.52 seconds give
    // 59.6, shown as 60.
    shown_ = static_cast<int>(std::lround(frames_ / elapsed));
    frames_ = 0;
    periodStart_ = now;
    if (auto* text = GetComponent<eng::Text>()) text->text = std::to_string(shown_) + " FPS";
}

}  // namespace game

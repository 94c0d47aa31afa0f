#pragma once
#include "platform/engine/Engine.h"

namespace game {

// Shows the measured frame rate in the UI text on its object as "{0} FPS", refreshed every half
// second of real time (a paused game still shows how fast it draws).
class FpsCounter : public eng::Component {
public:
    static constexpr float kMeasurePeriod = 0.5f;

    void OnEnable() override;
    void Update() override;

    int shownRate() const { return shown_; }

private:
    int frames_ = 0;
    float periodStart_ = 0.0f;
    int shown_ = 0;
};

}  // namespace game

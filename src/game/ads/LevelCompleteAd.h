#pragma once
#include "platform/engine/Engine.h"

namespace game {

// On the level-clear panel: 3 seconds after it opens, an interstitial (the AdMob one, else the
// Orvane default video).
class LevelCompleteAd : public eng::Component {
public:
    static constexpr float kDelay = 3.0f;

    void OnEnable() override;
    void invoker();
};

}  // namespace game

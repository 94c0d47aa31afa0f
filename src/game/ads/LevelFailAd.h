#pragma once
#include "platform/engine/Engine.h"

namespace game {

// On the game-over panel: the large banner while it is active, and the standard banner hidden
// meanwhile when destroybanner is set.
class LevelFailAd : public eng::Component {
public:
    bool destroybanner = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game

#pragma once
#include "platform/engine/Engine.h"

namespace game {

// On a panel that opens again and again (the pause panel): the large banner while it is active,
// and from its second opening on an interstitial each time (the Orvane default video first). The
// count starts again with every load of the scene; the panel must be built hidden, or its first
// opening is spent before the player sees it.
class LevelInter : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    int x = 0;
};

}  // namespace game

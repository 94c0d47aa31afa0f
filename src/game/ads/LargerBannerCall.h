#pragma once
#include "platform/engine/Engine.h"

namespace game {

// On a panel or screen: the large banner takes the standard banner's place while it is active.
// Leaving shows the standard banner whatever it was before.
class LargerBannerCall : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game

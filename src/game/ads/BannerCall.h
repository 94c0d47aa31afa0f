#pragma once
#include "platform/engine/Engine.h"

namespace game {

// On a panel or screen: the standard banner shows while it is active.
class BannerCall : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game

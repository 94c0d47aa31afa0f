#pragma once
#include "game/ads/AdsManager.h"
#include "platform/engine/Engine.h"

namespace game {

// Hangs its object (a group of on-screen content) in front of the main camera at the offsets of the
// ad manager's orientation setting.
class customizedPos : public eng::Component {
public:
    gameResolution positionSet = gameResolution::LandScape_Left;

    void Start() override;
    void setPosit();

    static const char* nameOf(gameResolution r);
};

}  // namespace game

#pragma once
#include "platform/engine/Engine.h"

namespace game {

// Asks for the frame rate a scene is tuned for: 20 in the menus, 30 in the race.
class TargetedFPS : public eng::Component {
public:
    static constexpr int kMenuRate = 20;
    static constexpr int kRaceRate = 30;

    // Set in the scene.
    bool mainmenu = false;
    bool gameplay = false;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game

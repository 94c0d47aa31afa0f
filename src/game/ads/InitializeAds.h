#pragma once
#include "platform/engine/Engine.h"

namespace game {

// The boot scene's component: starts the ad networks and opens the main menu.
class InitializeAds : public eng::Component {
public:
    static constexpr int kMainMenuScene = 1;

    void Awake() override;
    void Start() override;

    // Opens the main menu. The boot scene calls it when its splash has played; no code does.
    void LoadMainMenu();
};

}  // namespace game

#pragma once

namespace eng {
class Engine;
}

namespace game {

// The adverts a race begins with. Through the menus the splash has started both ad networks long
// before a race, so the pause's interstitial and the revive's video are there to show; a race's
// recording says so, and its replay starts them the same way before the race, or the advert that
// took the player's Escape in the race would be missing from the replay.
class RaceAdverts {
public:
    // The ad facade of the splash is there: the networks were started in this run.
    static bool started(eng::Engine& engine);
    // Starts them as the splash does and lets the loads they ask for end, as the menus' seconds did.
    static void start(eng::Engine& engine);
};

}  // namespace game

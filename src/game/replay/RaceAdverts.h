#pragma once
#include <string_view>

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
    // A full-screen advert is on the screen (one the race before brought, still up as a race begins).
    static bool onTheScreen(eng::Engine& engine);
    // Starts them as the splash does and lets the loads they ask for end, as the menus' seconds did.
    static void start(eng::Engine& engine);

    // Whether a run's full-screen adverts end by themselves: they wait for the player's close in a
    // window, unless the adverts' settings say "auto". A replay's follow its recording, not the
    // window it plays in, or the keys an advert held in the race would reach the race in its replay.
    static bool endByThemselves(bool window, std::string_view settings);
    static void setEndByThemselves(eng::Engine& engine, bool on);
};

}  // namespace game

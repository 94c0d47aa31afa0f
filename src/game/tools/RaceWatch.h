#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"

namespace game {

class SimpleGUI;

// How one race went, as the end-of-race line reports it.
struct RaceResult {
    int level = 0;
    std::string outcome;  // "levelclear", "gameover", or "unfinished" when a run stops mid-race
    int position = 0;
    int lastPos = 0;
    int coins = 0;   // gold coins collected in the race
    int boosts = 0;  // boosts ridden in the race
    int boostsTaken = 0;  // boost pickups collected in the race
    int lives = 0;        // life pickups collected in the race
    int frames = 0;  // engine frames from the scene's first frame to the end screen
    double seconds = 0.0;  // game time over the same span

    // One line of JSON, keys in the order above; seconds to the millisecond.
    std::string json() const;
};

// What the saved preferences hold of a player's progress, as the last line of an autopilot run
// through the menus reports it.
struct SavedProgress {
    int coins = 0;
    std::vector<int> levels;    // the open levels, 1 always among them
    std::vector<int> bicycles;  // the bicycles owned, 1 always among them

    static SavedProgress of(const eng::PrefsStore& prefs);
    // {"summary":true,"coins":N,"levels":[1,...],"bicycles":[1,...]}
    std::string json() const;
};

// Follows the races of a run from outside the game: a race begins with a load of "Gameplay" and
// ends on the frame its level-clear or game-over screen first shows. It only reads the scene and
// the class-wide fields.
class RaceWatch {
public:
    static constexpr const char* kRaceScene = "Gameplay";

    // Call after every engine frame; gives the result on the frame a race's end screen appears.
    std::optional<RaceResult> afterFrame(eng::Engine& engine);
    // The race under way when a run is cut short, with the outcome "unfinished".
    std::optional<RaceResult> unfinished(const eng::Engine& engine) const;

    bool racing() const { return racing_; }
    int racesEnded() const { return ended_; }

private:
    void begin(eng::Engine& engine);
    RaceResult sum(const eng::Engine& engine, const std::string& outcome) const;

    int seenLoads_ = 0;
    bool racing_ = false;
    int ended_ = 0;
    int level_ = 0;
    int firstFrame_ = 0;
    double startTime_ = 0.0;
    int boosts_ = 0;
    bool wasBoosting_ = false;
    // The stored counts of the last frame: a rise is a pickup taken.
    int boostsTaken_ = 0;
    int lives_ = 0;
    int lastBoostCount_ = 0;
    int lastLifeCount_ = 0;
    eng::Ref<SimpleGUI> race_;
};

}  // namespace game

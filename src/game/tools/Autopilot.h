#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/tools/FlowPilot.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSource.h"

namespace game {

class SimpleGUI;
class boostercollision;
class coinCounter;

// A built-in player: it gives the input a person would on the device the run stands for (the arrow
// keys and B on a desktop, touches on the push area and tilt on a phone), presses the boost and
// revive buttons, and steers round riders and hurdles ahead until the race is over. In the menus it
// hands over to its FlowPilot, which takes it from the splash to a level button; a race reached
// that way is left by the end screen's home button, back to the shop, which banks the coins.
// It reads the scene, the class-wide fields and the preferences to decide, and never writes any.
class Autopilot : public eng::InputSource {
public:
    // Object names of the race screen's buttons.
    static constexpr const char* kReviveButton = "ReviveButton";
    static constexpr const char* kVideoYesButton = "YesButton";
    static constexpr const char* kVideoNoButton = "NoButton";
    static constexpr const char* kBoostButton = "BoostButton";
    static constexpr const char* kNextLevelButton = "NextButton";
    static constexpr const char* kRestartButton = "RestartButton";
    static constexpr const char* kHomeButton = "HomeButton";

    // Where the rider may be steered to (inside its free band, with a little room).
    static constexpr float kLeftmost = -13.8f;
    static constexpr float kRightmost = -10.75f;
    // How far ahead riders and hurdles count: the seconds until the rider reaches them.
    static constexpr float kLookAheadSeconds = 2.0f;
    // Riders closing in from behind count while they are this near.
    static constexpr float kLookBehind = 6.0f;
    // Frames between seeing a button and pressing it, and between two presses.
    static constexpr int kReaction = 10;
    // Frames of a video offer before giving up on the video.
    static constexpr int kVideoPatience = 90;
    // Frames an end screen is looked at before riding on.
    static constexpr int kEndScreenPause = 45;
    static constexpr int kLastLevel = 10;

    // rideOn: after a race that did not come from the menus, take the next level (or the same again
    // after a loss, or after the last level) from the end screen, so that one run rides race after
    // race. Without it such a race ends on its end screen.
    explicit Autopilot(eng::Engine& engine, bool rideOn = false)
        : engine_(&engine), flow_(engine), rideOn_(rideOn) {}

    eng::InputSnapshot poll(int frame, eng::Log& log) override;

    // The lane it is heading for (world x), and every button it pressed, for tests.
    float targetX() const { return target_; }
    const std::vector<std::string>& pressed() const { return pressed_; }
    // The menu part.
    const FlowPilot& flow() const { return flow_; }

private:
    // Something not to ride into: a rider or a hurdle as it moves, or the place a vehicle is put
    // back to when it starts its run again (it can appear there at any moment).
    struct Obstacle {
        eng::Ref<eng::GameObject> object;
        bool fixed = false;
        glm::vec3 at{0.0f};  // where a fixed one is
        float halfWidth = 0.3f;
        float halfDepth = 0.8f;
        float lastZ = 0.0f;
        float speed = 0.0f;  // along the road, from its last two positions
        bool seen = false;
        bool hasStart = false;     // a vehicle whose start point comes next in the list
        double relaunchAt = 0.0;   // a start point: when its vehicle is next put back there
    };
    // Something worth riding through: a boost, a life, a coin.
    struct Pickup {
        eng::Ref<eng::GameObject> object;
        float worth;
    };

    void refresh();
    void pressButtons(int frame, eng::InputSnapshot& s);
    void press(eng::InputSnapshot& s, const char* name, int frame);
    // After a race: home when the menus led here, else the next race when riding on. True while an
    // end screen shows.
    bool leaveEndScreen(int frame, eng::InputSnapshot& s);
    float chooseLane(const glm::vec3& rider);
    void track(float dt);
    // What is near enough to matter this frame, relative to the rider.
    void gather(const glm::vec3& rider);
    float laneCost(float lane, const glm::vec3& rider) const;
    void steerKeys(eng::InputSnapshot& s, float x);
    void steerTilt(eng::InputSnapshot& s, float x);
    void holdPush(eng::InputSnapshot& s) const;

    eng::Engine* engine_;
    FlowPilot flow_;
    int seenLoads_ = -1;
    int refreshedAt_ = 0;
    double raceStart_ = 0.0;
    double boostSeen_ = 0.0;  // game time a boost was last seen running
    eng::Ref<SimpleGUI> race_;
    std::vector<Obstacle> obstacles_;
    std::vector<Pickup> pickups_;
    // Every booster and coin of the scene, shown or not, in creation order: found again only when
    // the engine's objects change, and sifted for the shown ones at each refresh.
    std::vector<boostercollision*> boosters_;
    std::vector<coinCounter*> coins_;
    uint64_t pickupsVersion_ = ~uint64_t{0};
    struct Near {
        float x, dz, halfWidth, halfDepth, closing;
        bool fixed;
        double relaunchAt;
    };
    struct NearPickup {
        float x, worth;
    };
    std::vector<Near> near_;
    std::vector<NearPickup> nearPickups_;
    float target_ = -12.0f;
    bool haveTarget_ = false;
    int lastPress_ = -1000;
    int offerSeen_ = -1;   // frame the revive offer was first seen
    int videoSeen_ = -1;   // frame the video offer was first seen
    int endSeen_ = -1;     // frame an end screen was first seen
    double endSeenTime_ = 0.0;  // and its game time
    bool rideOn_ = false;
    bool yesPressed_ = false;
    std::vector<std::string> pressed_;
};

}  // namespace game

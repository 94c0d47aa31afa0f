#pragma once
#include <array>
#include <memory>

#include "platform/engine/Engine.h"

namespace eng {
class AudioClip;
class Collider;
}  // namespace eng

namespace game {

// A pickup on the lanes: boost pickup, yellow life pickup, red item or coin set, told apart by the
// name of its object. Once the rider has passed it or taken it, it jumps ahead by its kind's carry
// distance onto a lane drawn at random, so a handful of pickups serve the whole race.
class boostercollision : public eng::Component {
public:
    // Lives carry over from race to race for the run of the app.
    static inline int LifeCount = 0;
    static inline int boostCount = 0;

    // Carry distances of the kinds.
    static constexpr float kBoostDistance = 170.0f;
    static constexpr float kLifeDistance = 350.0f;
    static constexpr float kRedDistance = 65.0f;
    static constexpr float kCoinSetDistance = 80.0f;

    std::array<float, 3> xAxisLanes{};            // lanes 0, 1, 2
    eng::Ref<eng::GameObject> player;              // the player's rider (scene reference)
    std::shared_ptr<eng::AudioClip> audioSound;   // pickup sound
    float distance = 0.0f;                         // this pickup's carry distance
    int xaxis = 0;                                 // the lane drawn last
    bool once = true;                              // can be taken; false while resting after a take

    void Start() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;

    // Carries a red item 1.0 s after its take, on the lane drawn at the take.
    void UpDated_Red();
    // Ends the rest after a take.
    void reset();

    // Name tests of the kinds (case-sensitive).
    static bool isBoost(const std::string& name);
    static bool isLife(const std::string& name);
    static bool isRed(const std::string& name);
    static bool isCoinSet(const std::string& name);

private:
    void drawLane();
    void carry();
    void carry(float by);
    bool lifeMovesOn() const;
    void playOn(eng::GameObject* object);
};

}  // namespace game

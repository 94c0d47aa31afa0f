#pragma once
#include <string>

#include "platform/anim/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

// A rival rider: paces itself on the player, rides along +z, sidesteps riders ahead (as far as the
// edge of its band) or beside it and stands still shortly after touching the finish.
class movement : public eng::Component {
public:
    // The rivals' lane band in world x: -13.5 < x <= -10.5.
    static constexpr float kBandLeft = -13.5f;
    static constexpr float kBandRight = -10.5f;

    float mySpeed = 0.0f;
    float finalSpeed = 0.0f;
    float playerSpeed = 0.0f;
    eng::Ref<eng::GameObject> player;      // the player's rider (set in the scene)
    eng::Ref<eng::GameObject> itself;      // own object, taken at setup
    eng::Ref<eng::Animation> anim;         // own animation player, taken at setup
    eng::Ref<eng::GameObject> frontPoint;  // origin of the probe rays (set in the scene)
    eng::RaycastHit hit{};
    bool isStop = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(eng::GameObject& other) override;

    void callAnim();
    void delay();

    static bool inBand(float x) { return x > kBandLeft && x <= kBandRight; }
    // The four rivals that pace on the smoothed table; the rest follow the jumping one.
    static bool isNamedRival(const std::string& name);

private:
    bool raceHeld() const;
    void pace(float dt);
    void probe();
    // True when a ray from origin finds a rider ("Player" or "cycle") first.
    bool probeHits(const glm::vec3& origin, const glm::vec3& dir, float length);
    void moveX(float dx);
    // Steps aside by dx, stopping at the edge of the band.
    void sidestepInBand(float dx);
    void moveZ(float dz);

    bool warnedPlayer_ = false;
    bool warnedFront_ = false;
};

}  // namespace game

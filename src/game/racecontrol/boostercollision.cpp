#include "game/racecontrol/boostercollision.h"

#include <string>

#include "game/state/Prefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float kPassedBy = -1.0f;
constexpr float kRedDelay = 1.0f;
constexpr float kRest = 2.0f;
// The life pickup moves on only from level 2 on; in level 1 it stays where the scene put it.
constexpr int kFirstLevelWithMovingLife = 2;

bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }
}  // namespace

bool boostercollision::isBoost(const std::string& name) { return has(name, "boost pickup"); }
bool boostercollision::isLife(const std::string& name) { return has(name, "PowerUpYellow"); }
bool boostercollision::isRed(const std::string& name) { return has(name, "Red") && !has(name, "Cons"); }
bool boostercollision::isCoinSet(const std::string& name) { return has(name, "CoinSet"); }

void boostercollision::Start() {
    once = true;
    xAxisLanes = {-13.0f, -12.0f, -11.0f};
    drawLane();
    const std::string& name = gameObject().name();
    if (isBoost(name)) carry(kBoostDistance);
    if (isRed(name)) carry(kRedDistance);
    if (isLife(name) && lifeMovesOn()) carry(kLifeDistance);
    if (isCoinSet(name)) carry(kCoinSetDistance);
}

void boostercollision::Update() {
    if (!player) return;
    if (transform().position().z - player->transform().position().z > kPassedBy) return;
    // A touched red item waits out its second where it was touched and then moves once, on the lane
    // drawn at the touch; riding past it meanwhile must not move it as well.
    if (IsInvoking(&boostercollision::UpDated_Red)) return;
    // Passed by the rider: on to the next place, taken or not.
    drawLane();
    const std::string& name = gameObject().name();
    if (isBoost(name)) carry();
    if (isLife(name)) carry();
    if (isRed(name)) carry();
    if (isCoinSet(name)) carry();
}

void boostercollision::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& rider = other.gameObject();
    if (!rider.CompareTag("Player") || !once) return;
    drawLane();
    const std::string& name = gameObject().name();
    if (isBoost(name)) {
        ++boostCount;
        carry();
        // The boost sound comes from the rider, and keeps quiet while the pause has its source off.
        if (soundOn(*this)) playOn(rider.GetComponent<eng::AudioSource>() ? &rider : player.get());
    }
    if (isLife(name)) {
        ++LifeCount;
        carry();
        if (soundOn(*this)) playOn(&gameObject());
    }
    if (isRed(name)) Invoke(&boostercollision::UpDated_Red, kRedDelay);
    if (has(name, "Set")) carry();
    Invoke(&boostercollision::reset, kRest);
    once = false;
}

void boostercollision::UpDated_Red() { carry(); }

void boostercollision::reset() { once = true; }

void boostercollision::drawLane() { xaxis = engine().random().Range(0, 3); }

void boostercollision::carry(float by) {
    distance = by;
    carry();
}

void boostercollision::carry() {
    const glm::vec3 at = transform().position();
    transform().setPosition(glm::vec3(xAxisLanes[static_cast<size_t>(xaxis)], at.y, at.z + distance));
}

bool boostercollision::lifeMovesOn() const { return prefs(*this).GetInt("EnvNumber") >= kFirstLevelWithMovingLife; }

void boostercollision::playOn(eng::GameObject* object) {
    if (!object || !audioSound) return;
    auto* source = object->GetComponent<eng::AudioSource>();
    if (source && source->enabled()) source->PlayOneShot(audioSound);
}

}  // namespace game

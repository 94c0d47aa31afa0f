#include "game/race/movement.h"

#include <algorithm>

#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"

namespace game {

namespace {
constexpr float kCatchUpGap = 5.0f;        // rival this far behind the player closes in
constexpr float kNamedLeadGap = 30.0f;     // named rival this far ahead eases off
constexpr float kOtherLeadGap = 25.0f;     // other rival this far ahead eases off
constexpr float kSlowRiderSpeed = 2.0f;    // at or below this the player counts as stopped
constexpr float kRestartPace = 4.0f;
constexpr float kSlowFactor = 1.5f;
constexpr float kCatchUpJump = 0.5f;
constexpr float kSidestep = 0.2f;
constexpr float kBandEdgeInside = 1e-4f;   // the band's left edge is not in it: stop just inside
constexpr float kAheadLength = 0.8f;
constexpr float kSideLength = 0.25f;
constexpr float kSideOffset = 0.12f;
// Close to the left edge of the rivals' band, so a player almost anywhere in that band counts as
// being on the right.
constexpr float kSideChoiceX = -13.437f;   // player's x that decides which way to dodge a rider ahead
constexpr float kFinishStopDelay = 2.5f;

// Clamping t keeps a frame longer than a second from overshooting b.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

bool isRider(const eng::GameObject& o) { return o.CompareTag("Player") || o.CompareTag("cycle"); }
}  // namespace

bool movement::isNamedRival(const std::string& name) {
    return name == "bicycle1" || name == "bicycle2" || name == "bicycle3" || name == "bicycle5";
}

void movement::Start() {
    isStop = false;
    mySpeed = kRestartPace;
    itself.reset(&gameObject());
    anim.reset(gameObject().GetComponent<eng::Animation>());
}

// Any one flag is enough to hold the rival. isStop belongs to this rival alone; the others hold
// all rivals together.
bool movement::raceHeld() const {
    return SimpleGUI::IsPause || SimpleGUI::isStop || SimpleGUI::isGameOver || SimpleGUI::isLevelclear ||
           SimpleGUI::isRevive || SimpleGUI::isWatchVideo || !MotorCamera::isGameStart || isStop;
}

void movement::Update() {
    if (raceHeld()) {
        if (anim) anim->Stop();
        return;
    }
    callAnim();
    pace(engine().time().deltaTime());
    probe();
}

void movement::callAnim() {
    if (anim) anim->Play();
}

// Latches the stop: from the next Update on raceHeld is true, until Start clears isStop again.
void movement::delay() { isStop = true; }

void movement::pace(float dt) {
    // Tested before the player reference, so this branch works without one. A pace above 2.5 gains
    // 0.01 per call; anything lower restarts at 4.
    if (playerControl::isBreak || playerControl::speed <= kSlowRiderSpeed) {
        // The player has stopped pushing: rivals pull away.
        mySpeed = mySpeed > 2.5f ? mySpeed + 0.01f : kRestartPace;
        moveZ(mySpeed * dt / kSlowFactor);
        return;
    }
    if (!player) {
        if (!warnedPlayer_) engine().log().warn("movement: rival '" + gameObject().name() + "' has no player");
        warnedPlayer_ = true;
        return;
    }
    playerSpeed = playerControl::speed;
    const float zp = player->transform().position().z;
    const float zr = transform().position().z;

    if (isNamedRival(gameObject().name())) {
        if (zp - zr >= kCatchUpGap) {
            finalSpeed = playerSpeed + 0.00001f;
            // Closes a dt-sized share of the difference each frame: from 4 towards 8 with dt 0.02
            // the pace becomes 4.08.
            mySpeed = lerp(mySpeed, finalSpeed, dt);
            moveZ(mySpeed * dt / kSlowFactor);
        } else if (zr - zp >= kNamedLeadGap) {
            finalSpeed = playerSpeed + 0.001f;
            mySpeed = lerp(mySpeed, finalSpeed, dt);
            moveZ(mySpeed * dt);
        } else {
            moveZ(mySpeed * dt);
        }
        return;
    }
    if (zp - zr >= kCatchUpGap) {
        mySpeed = playerSpeed + 0.00001f;
        // Comes on top of the ordinary step at the end: at speed 9 and dt 0.02 the rival moves 0.5
        // + 0.12 in this frame.
        moveZ(kCatchUpJump);
    } else if (zr - zp >= kOtherLeadGap) {
        mySpeed = playerSpeed + 0.01f;
    }
    moveZ(mySpeed * dt / kSlowFactor);
}

void movement::probe() {
    if (!frontPoint) {
        if (!warnedFront_) engine().log().warn("movement: rival '" + gameObject().name() + "' has no frontPoint");
        warnedFront_ = true;
        return;
    }
    const glm::vec3 side(kSideOffset, 0.0f, 0.0f);
    if (probeHits(frontPoint->transform().position(), glm::vec3(0, 0, 1), kAheadLength)) {
        // Which way to dodge follows the player's side of the road, whoever is ahead.
        const bool playerRight = player && player->transform().position().x > kSideChoiceX;
        sidestepInBand(playerRight ? -kSidestep : kSidestep);
    }
    if (probeHits(frontPoint->transform().position() - side, glm::vec3(-1, 0, 0), kSideLength) &&
        inBand(transform().position().x))
        moveX(kSidestep);
    if (probeHits(frontPoint->transform().position() + side, glm::vec3(1, 0, 0), kSideLength) &&
        inBand(transform().position().x))
        moveX(-kSidestep);
}

bool movement::probeHits(const glm::vec3& origin, const glm::vec3& dir, float length) {
    // Cleared first so that the result of an earlier ray is not carried over into this one.
    hit = eng::RaycastHit{};
    if (!eng::physics(engine()).Raycast(origin, dir, hit, length)) return false;
    // Only the object the ray reports counts: something untagged in front of a rider hides that
    // rider.
    return hit.gameObject && isRider(*hit.gameObject);
}

void movement::moveX(float dx) {
    glm::vec3 p = transform().position();
    p.x += dx;
    transform().setPosition(p);
}

void movement::sidestepInBand(float dx) {
    // Held behind a rider, a rival would step aside every frame: it goes no further than the band's
    // edge, and one already beyond it goes no further out.
    const float x = transform().position().x;
    float to = x + dx;
    if (dx < 0.0f) to = std::max(to, std::min(x, kBandLeft + kBandEdgeInside));
    else to = std::min(to, std::max(x, kBandRight));
    moveX(to - x);
}

void movement::moveZ(float dz) {
    glm::vec3 p = transform().position();
    p.z += dz;
    transform().setPosition(p);
}

// Moves away from the other rider; with equal x the rival goes left. The finish is matched by part
// of the name, and the rival rides on for 2.5 s before it stops.
void movement::OnCollisionEnter(eng::GameObject& other) {
    if (isRider(other) && inBand(transform().position().x))
        moveX(transform().position().x > other.transform().position().x ? kSidestep : -kSidestep);
    if (other.name().find("FinishLine") != std::string::npos) Invoke(&movement::delay, kFinishStopDelay);
}

}  // namespace game

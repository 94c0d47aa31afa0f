/*
 * Turns the rider's physics contacts into race state that other components poll. A hit from an
 * object tagged "cycle" uses up one unit of the static counter or, with none left, raises the stop
 * and revive flags on SimpleGUI; a hurdle cuts the speed, and the finish line sets isClear.
 * Delayed calls end the trail flash and follow the death clip, and updateHealth draws whatever
 * counter holds.
 */
#include "game/race/playerControl.h"

#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/Prefs.h"
#include "platform/physics/Collider.h"
#include "platform/render/TrailRenderer.h"

namespace game {

namespace {
constexpr float kTrailFlash = 0.2f;
constexpr float kDeathToRevivePose = 1.458f;
constexpr float kHurdleSpeed = 4.0f;
}  // namespace

// The switch-off is scheduled even when there is no trail; offemitting checks trail2 again when it
// runs.
void playerControl::flashTrail() {
    if (trail2)
        if (auto* trail = trail2->GetComponent<eng::TrailRenderer>()) trail->emitting = true;
    Invoke(&playerControl::offemitting, kTrailFlash);
}

void playerControl::OnCollisionEnter(eng::GameObject& other) {
    if (!other.CompareTag("cycle")) return;
    flashTrail();
    // With counter at 3, three hits bring it to 0 and the fourth falls through to the death blow,
    // so 0 still means riding.
    if (counter >= 1) {
        counter -= 1;
        if (soundOn(*this) && audio && hitSound) audio->PlayOneShot(hitSound);
        return;
    }
    // The death blow: the race stops and the revive offer opens.
    SimpleGUI::isStop = true;
    // SimpleGUI::pollReviveBar reads this flag and starts filling the bar of the offer.
    SimpleGUI::isRevive = true;
    if (anim) anim->wrapMode = eng::WrapMode::Once;
    if (soundOn(*this) && audio && deathSound) audio->PlayOneShot(deathSound);
    if (anim) anim->Play("death");
    Invoke(&playerControl::playIdle, kDeathToRevivePose);
}

void playerControl::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& obj = other.gameObject();
    auto& log = engine().log();
    if (obj.CompareTag("Hurdle")) {
        flashTrail();
        // Traffic knocks the speed down but not the health.
        if (soundOn(*this) && audio && hitSound) audio->PlayOneShot(hitSound);
        speed = kHurdleSpeed;
    }
    if (obj.name() == "FinishLine") {
        boostOff();
        log.debug("player position is " + numberText(playerPos::player_Pos));
        log.debug("last position is " + numberText(playerPos::lastPos));
        // Last place skips the celebration: with lastPos 5 and player_Pos 5 the block is passed
        // over, yet isClear and camCounter are set below in either case.
        if (playerPos::lastPos != playerPos::player_Pos) {
            // Not last: the rider stops on the line and celebrates; the rivals stop with it.
            MotorCamera::camCounter = 4;
            MotorCamera::isGameStart = false;
            if (anim) {
                anim->wrapMode = eng::WrapMode::PingPong;
                anim->Play("win_anim");
                log.debug("PingPong");
                log.debug(anim->gameObject().name());
            }
        }
        isClear = true;
        MotorCamera::camCounter = 4;
        log.debug(obj.name() + "detecting trigger");
        log.debug(numberText(engine().time().timeScale()));
    }
}

// A counter outside 0 to 3 leaves the texture shown before, and so does a texture that is not set.
void playerControl::updateHealth() {
    if (!healthRenderer) return;
    std::shared_ptr<eng::Texture> tex;
    switch (counter) {
        case 3: tex = healthTex3; break;
        case 2: tex = healthTex2; break;
        case 1: tex = healthTex1; break;
        case 0: tex = healthTex0; break;
        default: return;
    }
    // Its own copy of the material: the texture change shows on the health display only.
    if (tex) healthRenderer->ownMaterial().mainTexture = tex;
}

void playerControl::offemitting() {
    if (!trail2) return;
    if (auto* trail = trail2->GetComponent<eng::TrailRenderer>()) trail->emitting = false;
}

void playerControl::playIdle() {
    if (anim) anim->Play("reviveAnim");
}

void playerControl::gameOver() { SimpleGUI::isGameOver = true; }

void playerControl::LevelClear() { SimpleGUI::isLevelclear = true; }

void playerControl::resetTime() { engine().time().setTimeScale(1.0f); }

void playerControl::offtrail() {
    for (eng::GameObject* o : engine().FindGameObjectsWithTag("trail")) engine().Destroy(*o);
}

}  // namespace game

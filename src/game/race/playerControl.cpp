/*
 * Runs the player's rider: reads touches, tilt and keys, keeps the speed and rolls the rider along
 * +z. FixedUpdate turns fingers into Pushbool, isReduce and isBreak and steers across the band;
 * Update acts on those flags once a frame through Manage_Speed, Reduce_Speed and Boost_On, which
 * change the speed that the rivals also read. boost_Func only arms a boost, Boost_On carries it
 * from frame to frame and boostOff ends it. Awake and Start must run first, as they find the
 * references and reset the race state.
 */
#include "game/race/playerControl.h"

#include <glm/geometric.hpp>

#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/state/Prefs.h"
#include "platform/input/Input.h"
#include "platform/render/MotionBlur.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {

// The player's lane band: free steering inside, only back towards it outside.
constexpr float kBandLeft = -13.991f;
constexpr float kBandRight = -10.578f;
// The speed steps are amounts per call with no frame time in them: 60 frames of pushing add 3.0,
// 60 frames of Reduce_Speed take off 0.6.
constexpr float kPushStep = 0.05f;
constexpr float kSlowStep = 0.01f;
constexpr float kOffAreaStep = 0.06f;
// Coasting ends about where the rivals count the player as stopped (speed 2.0 or less) and pull
// away.
constexpr float kCoastFloor = 2.0f;
constexpr float kBoostCeiling = 16.0f;
constexpr float kBoostEndSpeed = 12.0f;
constexpr float kBoostOffDelay = 1.5f;

// Area sizes follow the artwork's aspect ratios.
eng::Rect pushArea(float w, float h, bool pressed) {
    // The height comes from the width, so the shape holds on any screen: a width of 1000 gives 140
    // by about 182 at rest and 160 by about 212 pressed. The pressed area reaches further left and
    // right, so a finger that drifts a little keeps its hold.
    return pressed ? eng::Rect{0.83f * w, 0.63f * h, 0.16f * w, 0.14f * w * 217.0f / 143.0f}
                   : eng::Rect{0.84f * w, 0.64f * h, 0.14f * w, 0.12f * w * 217.0f / 143.0f};
}
eng::Rect brakeArea(float w, float h, bool pressed) {
    return pressed ? eng::Rect{0.015f * w, 0.73f * h, 0.16f * w, 0.14f * w * 144.0f / 133.0f}
                   : eng::Rect{0.025f * w, 0.74f * h, 0.14f * w, 0.12f * w * 144.0f / 133.0f};
}
}  // namespace

bool playerControl::raceRunning() {
    // isClear is not among these flags, so the rider keeps rolling after it is set until one of
    // them changes.
    return MotorCamera::isGameStart && !SimpleGUI::IsPause && !SimpleGUI::isGameOver && !SimpleGUI::isLevelclear &&
           !SimpleGUI::isStop;
}

void playerControl::Awake() {
    instance = this;
    playOnce = true;
    isReduce = false;
    takeReferences();
}

void playerControl::takeReferences() {
    // Runs from both Awake and Start and fills only what is still empty, so a reference set in the
    // scene is kept and one not yet there in Awake gets a second chance.
    if (!audio) audio = GetComponent<eng::AudioSource>();
    if (!anim && Racer) anim = Racer->GetComponent<eng::Animation>();
    if (!healthRenderer && playerHealth) healthRenderer = playerHealth->GetComponent<eng::MeshRenderer>();
}

void playerControl::Start() {
    takeReferences();
    // The rider plays on without them, but a scene that lacks one is worth a line in the log.
    auto& log = engine().log();
    if (!anim) log.warn("playerControl: no animation player on Racer");
    if (!audio) log.warn("playerControl: no audio source on the rider");
    if (!healthRenderer) log.warn("playerControl: no renderer on playerHealth");

    isPicked = false;
    isClear = false;
    imageTotalDistance = 540.0f;
    setBoostBlur(false);
    isBreak = false;
    Pushbool = false;
    counter = 3;
    isClicked = false;
    speed = 5.0f;
    player = gameObject();
    setRideSpeed(1.0f);
    if (anim) anim->Play("idle");
    setNormalAreas();
    isBoost = false;
    doOnce = true;
}

void playerControl::setNormalAreas() {
    const auto w = static_cast<float>(engine().app().screenWidth());
    const auto h = static_cast<float>(engine().app().screenHeight());
    leftPushRect = pushArea(w, h, false);
    BreakRect = brakeArea(w, h, false);
}

void playerControl::setRideSpeed(float playbackSpeed) {
    if (!anim) return;
    if (auto* ride = anim->state("ride")) ride->speed = playbackSpeed;
}

// Every start of the riding sound goes through here: it respects the sound switch and never
// restarts a sound that is already playing, so a held push does not stutter it.
void playerControl::startRidingSound() {
    if (!audio || !soundOn(*this) || audio->isPlaying()) return;
    audio->Play();
}

void playerControl::stopRidingSound() {
    if (audio) audio->Stop();
}

void playerControl::setBoostBlur(bool on) {
    if (!boostEffect) return;
    if (auto* blur = boostEffect->GetComponent<eng::MotionBlur>()) blur->setEnabled(on);
}

void playerControl::setButtonAnimation(bool on) {
    if (!flashing_Button) return;
    if (auto* flash = flashing_Button->GetComponent<eng::Animation>()) flash->setEnabled(on);
}

void playerControl::Update() {
    // The end of the race is chosen even while the rider stands still on the line.
    if (isClear) Invoke(playerPos::playerAtLast ? &playerControl::gameOver : &playerControl::LevelClear, 2.0f);

    if (raceRunning()) {
        if (doOnce) {
            if (anim) anim->Play();
            startRidingSound();
            doOnce = false;
        }
        updateMarkersAndLives();

        if (player) {
            eng::Transform& t = player->transform();
            t.setPosition(t.position() + glm::vec3(0.0f, 0.0f, speed * engine().time().deltaTime()));
        }
        updateDistanceAndNeedle();
        updateProgressBar();
        updateHealth();

        // Push wins over coasting and braking. During a boost the first two branches are shut, but
        // the brake still takes its step.
        if (Pushbool && !isBoost) {
            Manage_Speed();
            // Reduce_Speed sets hitOnce at a standstill, where it also stops the sound; the first
            // push after that passes it on to playOnce, which restarts the sound at the end of
            // this same update.
            if (hitOnce) {
                playOnce = true;
                hitOnce = false;
            }
        } else if (isReduce && !isBoost && !isBreak) {
            if (speed > kCoastFloor) Reduce_Speed();
        } else if (isBreak) {
            isReduce = false;
            Reduce_Speed();
        }

        if (isBoost) Boost_On();
        updateBoostButton();

        // These keys are read after the speed step above, so a key press changes the speed from
        // the next frame. isBreak is overwritten each frame here, which replaces a brake set by
        // touch.
        if (engine().app().isDevelopmentRun() && !eng::ui(engine()).modalShown()) {
            auto& in = eng::input(engine());
            if (in.GetKey(eng::KeyCode::UpArrow) || in.GetKey(eng::KeyCode::PadA)) {
                Pushbool = true;
                startRidingSound();
            } else {
                Pushbool = false;
                if (speed >= 0.0f) {
                    speed -= kOffAreaStep;
                } else {
                    setRideSpeed(0.0f);
                    stopRidingSound();
                }
            }
            isBreak = in.GetKey(eng::KeyCode::B) || in.GetKey(eng::KeyCode::PadB);
            // The boost button's keys on a desktop: Space, or a pad's X.
            if (in.GetKeyDown(eng::KeyCode::Space) || in.GetKeyDown(eng::KeyCode::PadX)) boost_Func();
        }

        if (playOnce) {
            startRidingSound();
            playOnce = false;
        }
    } else {
        if (anim) anim->Stop("ride");
        stopRidingSound();
    }

    // Boost_On does not run from here while isStop holds, so the blur has to be switched off
    // separately.
    if (SimpleGUI::isStop) setBoostBlur(false);
}

void playerControl::Manage_Speed() {
    isClicked = true;
    // The test comes before the step, so speed can end up to 0.05 above maxSpeed. A higher speed
    // left by a boost is kept, not pulled down.
    if (speed <= maxSpeed) speed += kPushStep;
    // Pedalling cadence follows the speed; above 5 it keeps the last cadence.
    if (speed > 1.5f && speed <= 2.5f)
        setRideSpeed(1.0f);
    else if (speed <= 1.5f || (speed > 2.5f && speed <= 3.5f))
        setRideSpeed(1.5f);
    else if (speed > 3.5f && speed <= 5.0f)
        setRideSpeed(2.0f);
    if (anim) {
        // Puts back the looping that Reduce_Speed turned off at a standstill.
        anim->wrapMode = eng::WrapMode::Loop;
        anim->Play();
    }
}

void playerControl::Reduce_Speed() {
    isClicked = false;
    if (speed > 0.0f) {
        speed -= kSlowStep;
    } else {
        // Reached on the call after speed falls to zero or below: 0.005 becomes -0.005, and the
        // next call sets it to exactly 0. Only braking gets this far, since Update stops coasting
        // at kCoastFloor.
        if (anim) anim->wrapMode = eng::WrapMode::Once;
        setRideSpeed(0.0f);
        speed = 0.0f;
        stopRidingSound();
        hitOnce = true;
    }
}

void playerControl::FixedUpdate() {
    if (!raceRunning()) return;
    // Fingers and tilt on a full-screen advert are the advert's.
    if (eng::ui(engine()).modalShown()) return;
    auto& in = eng::input(engine());
    const auto w = static_cast<float>(engine().app().screenWidth());
    const auto h = static_cast<float>(engine().app().screenHeight());

    for (int i = 0; i < in.touchCount(); ++i) {
        const eng::Touch touch = in.GetTouch(i);
        // Lifting one finger ends both push and brake. Another finger still inside a resting area
        // sets its flag again when the loop reaches it, in this step or the next.
        if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) {
            Pushbool = false;
            isReduce = true;
            isBreak = false;
            leftPushRect = pushArea(w, h, false);
            BreakRect = brakeArea(w, h, false);
            continue;
        }
        // Touches count from the bottom left, the areas from the top left.
        const glm::vec2 p(touch.position.x, h - touch.position.y);
        if (leftPushRect.Contains(p)) {
            leftPushRect = pushArea(w, h, true);
            Pushbool = true;
            startRidingSound();
        } else {
            leftPushRect = pushArea(w, h, false);
            if (speed >= 0.0f) {
                // A finger on the brake is also outside the push area, so this comes on top of
                // Reduce_Speed's step.
                speed -= kOffAreaStep;
            } else {
                setRideSpeed(0.0f);
                stopRidingSound();
            }
        }
        if (BreakRect.Contains(p)) {
            BreakRect = brakeArea(w, h, true);
            isBreak = true;
        } else {
            BreakRect = brakeArea(w, h, false);
        }
    }

    const float tilt = engine().app().isDevelopmentRun() ? in.GetAxis("Horizontal") : in.acceleration().x;
    dir = glm::vec3(tilt, 0.0f, 0.0f);
    // The cap must come before the scaling by the step time, or it would not bite. Full tilt then
    // steers 4 units a second inside the band and 1 outside it.
    if (glm::length(dir) > 1.0f) dir = glm::normalize(dir);
    dir *= engine().time().fixedDeltaTime();

    const float x = transform().position().x;
    // The band is tested before the move, so one step may end just outside: from -10.60, a 0.08
    // step reaches -10.52, and from there only leftward tilt counts.
    if (x > kBandLeft && x <= kBandRight)
        transform().Translate(dir * 4.0f);
    else if (x <= kBandLeft && dir.x > 0.0f)
        transform().Translate(dir);
    else if (x > kBandRight && dir.x < 0.0f)
        transform().Translate(dir);
}

void playerControl::boost_Func() {
    if (boostercollision::boostCount < 1) return;
    boostercollision::boostCount -= 1;
    isBoost = true;
    isPicked = true;
    setButtonAnimation(false);
}

void playerControl::Boost_On() {
    if (mainCam) mainCam->transform().setLocalPosition(glm::vec3(0.0f, 1.1f, -2.79f));
    setBoostBlur(true);
    // Cleared each frame so that an earlier push does not outlive the boost; a finger still on the
    // area sets it again at a later fixed step.
    Pushbool = false;
    setRideSpeed(2.0f);
    if (anim) {
        anim->wrapMode = eng::WrapMode::Loop;
        anim->Play();
    }
    // The end is booked only once speed has passed 16, so a boost lasts for the climb plus 1.5
    // seconds.
    if (speed <= kBoostCeiling)
        speed += boost_speed;
    else
        Invoke(&playerControl::boostOff, kBoostOffDelay);
}

void playerControl::boostOff() {
    isPicked = false;
    setButtonAnimation(false);
    if (mainCam) mainCam->transform().setLocalPosition(glm::vec3(0.0f, 1.082f, -1.966f));
    setBoostBlur(false);
    isBoost = false;
    // Set outright, so the rider leaves the boost at 12 however far the speed climbed or was
    // braked.
    speed = kBoostEndSpeed;
}

}  // namespace game

/*
 * Sets up a race from the saved level and bicycle, then polls static race flags every frame and
 * turns them into panels, music, time scale and delayed calls. Components such as playerControl
 * raise flags, and the polls here answer them, with member latches keeping one-time work from
 * repeating. The phases feed each other: a revive bar that fills up raises isGameOver, while a
 * watched video, reported through the saved preferences, raises isRevived. Start has to run its
 * steps in order, because level and bicycle setup use values it reads first.
 */
#include "game/racecontrol/SimpleGUI.h"

#include <string>

#include "game/ads/AdsController.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/state/Prefs.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {
constexpr float kLampDelay2 = 2.5f;
constexpr float kLampDelay1 = 3.0f;
constexpr float kLampDelayStart = 3.5f;
constexpr float kGameOverScreenDelay = 3.0f;
constexpr float kLevelClearScreenDelay = 2.0f;
constexpr float kReviveLength = 2.0f;
constexpr int kLevels = 10;
constexpr int kFirstHotLevel = 6;
constexpr float kFinishX = -12.38903f;
constexpr float kFinishY = 0.25f;
constexpr int kRiderChildHiddenWhenHot = 6;
// Float frame times summed over a revive window must not need one frame too many.
constexpr float kFillEpsilon = 1e-4f;

}  // namespace

void SimpleGUI::Awake() { reset_coin_boost(); }

// Both counts are static and outlive the scene, so without this a race would begin with the boosts
// and coins of the one before.
void SimpleGUI::reset_coin_boost() {
    boostercollision::boostCount = 0;
    coinCounter::newcounter = 0;
}

void SimpleGUI::Start() {
    warnMissingReferences();

    Invoke(&SimpleGUI::enable2, kLampDelay2);
    Invoke(&SimpleGUI::enable1, kLampDelay1);
    Invoke(&SimpleGUI::enablestart, kLampDelayStart);

    sendLevelEvent("LevelStart");
    setActive(Fpstext, prefs(*this).GetInt("FPS") == 1);

    isWatchVideo = false;
    // Arms the music start in Update, which disarms it after the first play.
    doOnce = true;

    // Taken before setupBicycle, which paints through rd. Any of the three may be null, so later
    // uses check them.
    rd = playerBody ? playerBody->GetComponent<eng::MeshRenderer>() : nullptr;
    anim = Racer ? Racer->GetComponent<eng::Animation>() : nullptr;
    audio = BgMusic ? BgMusic->GetComponent<eng::AudioSource>() : nullptr;

    // The static flags from here on still hold the last race's values; a leftover isGameOver, for
    // instance, would open the fail bar in the first frame.
    reviveCount = 0;
    isRevive = false;
    setFill(0.0f);
    isStop = false;
    once = true;
    setActive(pausePanel, false);

    IsPause = false;
    isGameOver = false;
    isLevelclear = false;
    // The time scale belongs to the engine, not to this scene, and a pause sets it to 0; a race
    // must start at 1 whatever came before.
    engine().time().setTimeScale(1.0f);
    eng::audio(engine()).setListenerVolume(1.0f);

    // Must be read before setupLevel, which picks the scenery and the finish distance from it.
    lvlNumber = prefs(*this).GetInt("EnvNumber");
    engine().app().setSleepTimeout(eng::Application::kSleepNever);

    setupLevel();
    setupBicycle();

    setActive(statsPanel, false);
    hideBanner();
}

void SimpleGUI::setupLevel() {
    // Levels outside the table race in the cold scenery.
    const bool hot = lvlNumber >= kFirstHotLevel && lvlNumber <= kLevels;
    // Names the child to hide; the other keeps the state the scene gave it. Level 3 hides child 0
    // of each track, level 6 hides child 1.
    const int hiddenVariant = hot ? 1 : 0;
    setChildActive(track1, hiddenVariant, false);
    setChildActive(track2, hiddenVariant, false);
    setChildActive(track3, hiddenVariant, false);
    if (hot) setChildActive(player, kRiderChildHiddenWhenHot, false);
    eng::renderSettings(engine()).skybox = hot ? hotskybox : coldskybox;

    // Each level is 100 units longer: level 1 ends at z 500, level 10 at 1400. Other level numbers
    // keep the finish line where the scene put it. playerControl divides by this z to place the
    // progress markers.
    if (lvlNumber >= 1 && lvlNumber <= kLevels && finishLine)
        finishLine->transform().setPosition({kFinishX, kFinishY, 400.0f + 100.0f * static_cast<float>(lvlNumber)});
}

void SimpleGUI::setupBicycle() {
    float topSpeed = 0.0f, boost = 0.0f;
    std::shared_ptr<eng::Texture> paint;
    switch (prefs(*this).GetInt("CycleCount")) {
        case 1: topSpeed = 12.0f; boost = 1.0f; paint = newTexture1; break;
        case 2: topSpeed = 14.0f; boost = 1.5f; paint = newTexture2; break;
        case 3: topSpeed = 16.0f; boost = 2.0f; paint = newTexture3; break;
        default: return;  // no such bicycle: the previous race's settings stay
    }
    // The top speed is also the full scale of the speed needle: on bicycle 3, with 16, a speed of
    // 8 turns it half way, from 200 to 100 degrees.
    playerControl::maxSpeed = topSpeed;
    playerControl::boost_speed = boost;
    // The paint belongs to this rider only, not to every renderer sharing the material.
    if (rd) rd->ownMaterial().mainTexture = paint;
}

// The order lets one frame carry a change through: a bar that fills up raises isGameOver before
// pollGameOver is reached, and a watched video sets isRevived before the revive check.
void SimpleGUI::Update() {
    // The music starts with the release of the riders.
    if (MotorCamera::isGameStart && musicOn(*this) && doOnce) {
        // doOnce stays set while the music setting is off, so the start is still pending if the
        // setting is turned on during the race.
        if (audio) audio->Play();
        doOnce = false;
    }
    // While a video is being watched the bar is not polled, so the offer keeps its fill and cannot
    // run out.
    if (!isWatchVideo) pollReviveBar();
    pollBackKey();
    pollWatchedVideo();
    if (isRevived) {
        Revive_Func();
        Invoke(&SimpleGUI::resetBool, kReviveLength);
    }
    if (isGameOver) pollGameOver();
    if (isLevelclear) pollLevelClear();
    // While the player rides, the arrows steer and push: the keys move no focus between buttons.
    eng::ui(engine()).setNavigation(!playerControl::raceRunning());
}

// The offer is open while isRevive is set and the race is neither ended nor being revived. In
// every other state the bar is hidden and emptied, so the next offer starts from zero.
void SimpleGUI::pollReviveBar() {
    if (!isRevive || isGameOver || isLevelclear || isRevived) {
        setActive(lifeBar, false);
        setFill(0.0f);
        return;
    }
    setActive(lifeBar, true);
    if (reviveFill_ < 1.0f) {
        const float dt = engine().time().deltaTime();
        // With time at 5, a frame of 0.02 s adds 0.004, so the bar needs about 250 frames. A
        // window that is not positive fills at once, which also avoids dividing by zero.
        setFill(time > 0.0f ? reviveFill_ + dt / time : 1.0f);
    }
    // Rounding may leave the sum of those steps a hair under 1; the tolerance closes the offer on
    // the expected frame.
    if (reviveFill_ >= 1.0f - kFillEpsilon) {
        setActive(lifeBar, false);
        isGameOver = true;
    }
}

void SimpleGUI::pollBackKey() {
    if (isGameOver || isLevelclear) return;
    // A full-screen advert (the pause's, say) takes the key itself: the race stays as it is behind it.
    if (eng::ui(engine()).modalShown()) return;
    // A pad's Start or Back pauses and resumes; its B resumes too, but brakes while riding.
    const auto& in = eng::input(engine());
    const bool key = in.GetKeyDown(eng::KeyCode::Escape) || in.GetKeyDown(eng::KeyCode::PadStart) ||
                     in.GetKeyDown(eng::KeyCode::PadBack) || (IsPause && in.GetKeyDown(eng::KeyCode::PadB));
    if (!key) return;
    IsPause = !IsPause;
    if (IsPause) {
        setActive(pausePanel, true);
        setActive(idlePanel, false);
        // Stops game time but not this polling, which has to go on so that the next key press can
        // resume the race.
        engine().time().setTimeScale(0.0f);
        if (audio) audio->Stop();
    } else {
        setActive(pausePanel, false);
        setActive(idlePanel, true);
        engine().time().setTimeScale(1.0f);
        // A pause by the button switched the riding sound off; leaving it by the back key must not
        // leave the rider silent for the rest of the race.
        riderSoundOnAgain();
        // The setting is asked again here, so a race with music turned off resumes without it.
        if (audio && musicOn(*this)) audio->Play();
    }
}

// The preference works as a one-shot message: "True" is taken once and overwritten with "False",
// or every later frame would revive the rider again. Clearing isWatchVideo lets the bar be polled
// again, and isRevived then makes that poll hide it.
void SimpleGUI::pollWatchedVideo() {
    auto& store = prefs(*this);
    if (store.GetString("videoWatched") != "True") return;
    isRevived = true;
    isWatchVideo = false;
    setActive(VideoPanel, false);
    store.SetString("videoWatched", "False");
    store.Save();
}

// Called in each frame while isGameOver holds, so the two latches make the bar open once and the
// screen be scheduled once, 3 seconds after it.
void SimpleGUI::pollGameOver() {
    if (!isActiveFailBar) {
        if (audio) audio->Stop();
        setActive(FailBar, true);
        setActive(idlePanel, false);
        isActiveFailBar = true;
    }
    if (!isActiveFail) {
        Invoke(&SimpleGUI::isGameover, kGameOverScreenDelay);
        isActiveFail = true;
    }
}

// Follows the pattern of pollGameOver with a 2 second delay. The analytics event sits inside the
// first latch so that a cleared level is reported once.
void SimpleGUI::pollLevelClear() {
    if (!isActiveCompleteBar) {
        sendLevelEvent("LevelComplete");
        if (audio) audio->Stop();
        setActive(CompleteBar, true);
        setActive(idlePanel, false);
        isActiveCompleteBar = true;
    }
    if (!isActiveComplete) {
        Invoke(&SimpleGUI::isGamecomplete, kLevelClearScreenDelay);
        isActiveComplete = true;
    }
}

void SimpleGUI::hideBanner() {
    if (auto* ads = AdsController::Instance(engine())) ads->HideAdMobBanner();
}

void SimpleGUI::setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// An index past the last child is ignored, so a model with fewer children than the setup expects
// is left as it is. The index must not be negative.
void SimpleGUI::setChildActive(const eng::Ref<eng::GameObject>& object, int child, bool active) {
    if (object && child < object->transform().childCount()) object->child(child).SetActive(active);
}

// The three lamp calls switch on children 1, 2 and 3 in turn, half a second apart, and none of
// them switches an earlier lamp off.
void SimpleGUI::enable2() { setChildActive(trafficlight, 1, true); }
void SimpleGUI::enable1() { setChildActive(trafficlight, 2, true); }
void SimpleGUI::enablestart() { setChildActive(trafficlight, 3, true); }

// Reads the level from the preferences rather than lvlNumber, because Start sends "LevelStart"
// before lvlNumber is filled in.
void SimpleGUI::sendLevelEvent(const char* name) {
    eng::analytics(engine()).CustomEvent(name, {{"level", prefs(*this).GetInt("EnvNumber")}});
}

// Clamps to 0 through 1, so a last step to 1.003 is stored as 1. The value is kept even without an
// image, and the revive window therefore still runs out.
void SimpleGUI::setFill(float fill) {
    reviveFill_ = fill < 0.0f ? 0.0f : (fill > 1.0f ? 1.0f : fill);
    if (fillBarImg) fillBarImg->setFillAmount(reviveFill_);
}

// Only logs: the race goes on without the missing objects, since setActive and setChildActive pass
// over empty references.
void SimpleGUI::warnMissingReferences() {
    const std::pair<const char*, bool> refs[] = {
        {"pausePanel", bool(pausePanel)},     {"gmOvrpanel", bool(gmOvrpanel)},
        {"LvlClearPanel", bool(LvlClearPanel)}, {"idlePanel", bool(idlePanel)},
        {"VideoPanel", bool(VideoPanel)},     {"lifeBar", bool(lifeBar)},
        {"fillBarImg", bool(fillBarImg)},     {"statsPanel", bool(statsPanel)},
        {"FailBar", bool(FailBar)},           {"CompleteBar", bool(CompleteBar)},
        {"BgMusic", bool(BgMusic)},           {"trafficlight", bool(trafficlight)},
        {"finishLine", bool(finishLine)},     {"Racer", bool(Racer)},
        {"playerBody", bool(playerBody)},
    };
    for (const auto& [name, present] : refs)
        if (!present) engine().log().warn(std::string("SimpleGUI: no ") + name + " set in the scene");
    // Written as a negated comparison so that a NaN is reported too, along with zero and negative
    // values.
    if (!(time > 0.0f))
        engine().log().warn("SimpleGUI: the revive window time is not positive; the offer closes at once");
}

}  // namespace game

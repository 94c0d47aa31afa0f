// The race screens' buttons, the revive and the openers of the end screens.
#include <string>

#include "game/ads/AdsController.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/state/Prefs.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace game {

namespace {
constexpr float kFlashStep = 0.05f;
constexpr int kLastLevelWithNext = 9;
constexpr int kPaidAttempts = 2;  // attempts beyond the third end the race
}  // namespace

void SimpleGUI::pause_Func() {
    switchRiderSound(false, false);
    clickSound();
    if (audio) audio->Stop();
    setActive(pausePanel, true);
    setActive(idlePanel, false);
    IsPause = true;
    engine().time().setTimeScale(0.0f);
}

void SimpleGUI::resume_Func() {
    engine().time().setTimeScale(1.0f);
    IsPause = false;
    setActive(pausePanel, false);
    setActive(idlePanel, true);
    eng::audio(engine()).setListenerVolume(1.0f);
    clickSound();
    // The riding sound is a sound effect: it follows the sound switch like every other.
    switchRiderSound(true, soundOn(*this));
    if (audio && musicOn(*this)) audio->Play();
}

void SimpleGUI::restart_Func() {
    clickSound();
    bankCoins();
    engine().scenes().LoadScene("Gameplay");
}

void SimpleGUI::home() {
    clickSound();
    bankCoins();
    engine().scenes().LoadScene("Shop");
}

void SimpleGUI::loadNextLevel() {
    bankCoins();
    reset_coin_boost();
    clickSound();
    eng::audio(engine()).setListenerVolume(1.0f);
    auto& store = prefs(*this);
    const int level = store.GetInt("EnvNumber");
    if (level >= 1 && level <= kLastLevelWithNext && once) {
        store.SetInt("EnvNumber", level + 1);
        once = false;
        engine().scenes().LoadScene("Gameplay");
    } else {
        engine().scenes().LoadScene("Shop");
    }
}

void SimpleGUI::AutoReload() {
    engine().time().setTimeScale(1.0f);
    engine().scenes().LoadScene(engine().scenes().activeName());
}

void SimpleGUI::watch_video() {
    clickSound();
    // The bar is hidden while a revive is applied or the video is offered: only a second tap in the
    // same frame gets here, and it must not spend a life or an attempt.
    if (isRevived || isWatchVideo) return;
    if (firstTime) {
        isRevived = true;
        firstTime = false;
        return;
    }
    if (reviveCount > kPaidAttempts) {
        isGameOver = true;
        return;
    }
    ++reviveCount;
    if (boostercollision::LifeCount <= 0) {
        isWatchVideo = true;
        setActive(VideoPanel, true);
        setActive(lifeBar, false);
    } else {
        isRevived = true;
        --boostercollision::LifeCount;
    }
}

void SimpleGUI::close_Func() {
    setActive(lifeBar, false);
    isGameOver = true;
}

void SimpleGUI::yes_Func() {
    clickSound();
    // A finished video writes "videoWatched" = "True", which the next frame tick turns into a
    // revive; a skipped or failed one leaves the offer open.
    auto* ads = AdsController::Instance(engine());
    if (ads && ads->ShowReviveVideo()) return;
    engine().log().info("no video is ready");
    setActive(noVideoNotice, true);
}

void SimpleGUI::No_Func() {
    clickSound();
    setActive(VideoPanel, false);
    isGameOver = true;
}

void SimpleGUI::load4() { setActive(buttonPanel, true); }

void SimpleGUI::isGameover() {
    hideBoostEffect();
    setActive(FailBar, false);
    setActive(statsPanel, true);
    engine().time().setTimeScale(1.0f);
    setActive(gmOvrpanel, true);
    setActive(speedPanel, true);
    setActive(distPanel, true);
    setActive(posPanel, true);
    writeEndLines(gameOverHint, "");
    // Say what happened: crossing the line last, or falling with no revive taken.
    if (gameOverTip)
        gameOverTip->text = playerControl::isClear
                                ? "Tip: you crossed the line last. Push all the way and ride your boosts to pass the field."
                                : "Tip: four bumps fell you. Steer clear of the rivals, or revive to ride on.";
}

void SimpleGUI::isGamecomplete() {
    hideBoostEffect();
    setActive(CompleteBar, false);
    setActive(statsPanel, true);
    engine().time().setTimeScale(1.0f);
    setActive(LvlClearPanel, true);
    setActive(speedPanel, true);
    setActive(distPanel, true);
    setActive(posPanel, true);
    writeEndLines(levelClearHint, lvlNumber >= 10 ? " done: every level is yours" : " done: the next level is open");
    // Unlock the next level; saved at once so that quitting on this screen keeps it.
    auto& store = prefs(*this);
    const int next = addSaturated(store.GetInt("EnvNumber", 0), 1);
    store.SetString("EnvNumber" + std::to_string(next), "0");
    store.Save();
}

void SimpleGUI::resetBool() { isRevived = false; }

void SimpleGUI::Revive_Func() {
    playerControl::counter = 3;
    playerControl::doOnce = true;
    isRevive = false;
    isStop = false;
    setActive(lifeBar, false);
    if (anim) anim->Play("ride");
    StartCoroutine(flashPlayer());
}

eng::Sequence SimpleGUI::flashPlayer() {
    eng::Ref<eng::MeshRenderer> body;
    if (Racer)
        if (eng::Transform* t = Racer->transform().Find("Body"))
            body = t->gameObject().GetComponent<eng::MeshRenderer>();
    // off, on, off, on, off, each for one step, and always ends shown.
    for (int i = 0; i < 5; ++i) {
        if (body) body->setEnabled(i % 2 == 1);
        co_await eng::Wait{kFlashStep};
    }
    if (body) body->setEnabled(true);
}

// "LEVEL 3 done: the next level is open  -  12 coins won".
void SimpleGUI::writeEndLines(const eng::Ref<eng::Text>& line, const std::string& outcome) {
    if (!line) return;
    const int level = lvlNumber >= 1 && lvlNumber <= 10 ? lvlNumber : 1;
    const int coins = coinCounter::newcounter;
    line->text = "LEVEL " + std::to_string(level) + outcome + "  -  " + std::to_string(coins) +
                 (coins == 1 ? " coin won" : " coins won");
}

void SimpleGUI::clickSound() {
    if (audio && btnclickSound && soundOn(*this)) audio->PlayOneShot(btnclickSound);
}

void SimpleGUI::bankCoins() {
    if (coinsBanked_) return;
    coinsBanked_ = true;
    auto& store = prefs(*this);
    store.SetInt("coins", addSaturated(store.GetInt("coins"), coinCounter::newcounter));
    // Saved at once: a player who quits or loses power right after the race keeps the coins.
    store.Save();
}

void SimpleGUI::switchRiderSound(bool on, bool play) {
    playerControl* rider = playerControl::instance.get();
    if (!rider || !rider->audio) return;
    rider->audio->setEnabled(on);
    if (play) rider->audio->Play();
}

void SimpleGUI::riderSoundOnAgain() {
    playerControl* rider = playerControl::instance.get();
    if (rider && rider->audio && !rider->audio->enabled()) rider->audio->setEnabled(true);
}

void SimpleGUI::hideBoostEffect() {
    playerControl* rider = playerControl::instance.get();
    if (rider && rider->boostEffect) rider->boostEffect->SetActive(false);
}

}  // namespace game

#include "game/racecontrol/TiltHelp.h"

#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/replay/Watching.h"
#include "game/state/Prefs.h"

namespace game {

void TiltHelp::Start() {
    // The keyboard path has its keys panel instead. A watched race ignores the player's hands, so
    // it teaches them nothing, and leaves "TiltHelpSeen" as the race had it.
    due_ = !engine().app().isDevelopmentRun() && !Watching::playingIn(engine()) &&
           prefs(*this).GetString(kSeenKey) != "True";
    if (panel) panel->SetActive(false);
}

void TiltHelp::Update() {
    if (!due_) return;
    // From the countdown on, while the race is on the screen: not over the pause screen (it has the
    // same pictures), the revive offer or the end screens.
    const bool shown = !SimpleGUI::IsPause && !SimpleGUI::isGameOver && !SimpleGUI::isLevelclear && !SimpleGUI::isStop;
    if (panel) panel->SetActive(shown);
    if (!shown) return;
    place(MotorCamera::isGameStart ? ridingAt : countdownAt);
    // Only the riding counts: a player who waits at the lights has not tried it yet.
    if (!playerControl::raceRunning()) return;
    riddenFor_ += engine().time().deltaTime();
    if (riddenFor_ < kRiddenFor) return;
    if (panel) panel->SetActive(false);
    prefs(*this).SetString(kSeenKey, "True");
    due_ = false;
}

void TiltHelp::place(glm::vec2 at) {
    if (!panel) return;
    const glm::vec3 now = panel->transform().localPosition();
    if (now.x != at.x || now.y != at.y) panel->transform().setLocalPosition({at.x, at.y, now.z});
}

}  // namespace game

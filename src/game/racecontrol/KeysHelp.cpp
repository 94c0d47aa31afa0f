#include "game/racecontrol/KeysHelp.h"

#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/replay/Watching.h"
#include "game/state/Prefs.h"

namespace game {

namespace {
constexpr const char* kSeenKey = "KeysHelpSeen";
}

void KeysHelp::Start() {
    // A phone has no keys to tell of, nor a watched race, which takes none but the way out.
    due_ = engine().app().isDevelopmentRun() && !Watching::playingIn(engine()) &&
           prefs(*this).GetString(kSeenKey) != "True";
    if (panel) panel->SetActive(false);
}

void KeysHelp::Update() {
    if (!due_) return;
    // Only over the riding itself: the pause screen has the keys of its own, the end screens none.
    const bool riding = MotorCamera::isactivecontrols && playerControl::raceRunning();
    if (panel) panel->SetActive(riding);
    if (!riding) return;
    shownFor_ += engine().time().deltaTime();
    if (shownFor_ < kShownFor) return;
    if (panel) panel->SetActive(false);
    prefs(*this).SetString(kSeenKey, "True");
    due_ = false;
}

}  // namespace game

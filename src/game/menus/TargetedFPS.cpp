/*
 * Requests an application-wide frame rate on enabling; with both flags set, the race rate wins
 * because it is requested last.
 */
#include "game/menus/TargetedFPS.h"

namespace game {

void TargetedFPS::OnEnable() {
    if (mainmenu) engine().app().setTargetFrameRate(kMenuRate);
    if (gameplay) engine().app().setTargetFrameRate(kRaceRate);
}

void TargetedFPS::OnDisable() {
    gameplay = false;
    mainmenu = false;
    engine().app().setTargetFrameRate(kRaceRate);
}

}  // namespace game

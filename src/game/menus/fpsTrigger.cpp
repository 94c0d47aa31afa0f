/*
 * The switching tap resets index yet still reaches the increment, so it counts towards the next
 * three.
 */
#include "game/menus/fpsTrigger.h"

#include "game/menus/ShowHide.h"
#include "game/state/Prefs.h"

namespace game {

void fpsTrigger::OnClick() {
    if (index == kTapsPerSwitch) {
        prefs(*this).SetInt("FPS", reverse ? 0 : 1);
        setShown(Fpsmeter, !reverse);
        reverse = !reverse;
        index = 0;
    }
    ++index;
}

}  // namespace game

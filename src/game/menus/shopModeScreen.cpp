// The mode screen half of the shop: the level buttons and the ways into a race.
#include <algorithm>
#include <string>

#include "game/menus/ShowHide.h"
#include "game/menus/shop.h"
#include "game/replay/Watching.h"
#include "game/state/Prefs.h"
#include "platform/ui/Button.h"

namespace game {

void shop::BoolOff() {
    isShop = false;
    isModeScreen = true;
}

void shop::BoolOn() {
    isShop = true;
    isModeScreen = false;
}

// Level 1 has no key and is always open; level k opens once "EnvNumber"k exists.
void shop::GetStatus() {
    auto& store = prefs(*this);
    for (size_t j = 0; j < lockbutton.size(); ++j) {
        const bool unlocked = store.HasKey("EnvNumber" + std::to_string(j + 2));
        if (lockbutton[j]) lockbutton[j]->interactable = unlocked;
        if (j < LevelText.size()) setShown(LevelText[j], unlocked);
    }
    const auto* watching = engine().service<Watching>();
    setShown(WatchButton, watching && watching->has(std::clamp(store.GetInt("EnvNumber"), 1, 10)));
}

void shop::Watch_Func() {
    playSound();
    if (auto* watching = engine().service<Watching>()) watching->ask(std::clamp(prefs(*this).GetInt("EnvNumber"), 1, 10));
}

void shop::Levelindex(int Levelvalue) {
    prefs(*this).SetInt("EnvNumber", Levelvalue);
    next_Func();
}

void shop::next_Func() {
    playSound();
    if (isShop || isModeScreen) loadRace();
}

// Races the stored level: 1 after Play in the main menu unless a level was chosen since.
void shop::Knockout_Mode() { loadRace(); }

void shop::loadRace() {
    if (engine().scenes().sceneCount() <= kRaceScene)
        engine().log().warn("shop: the race scene is not in the build list");
    engine().scenes().LoadScene(kRaceScene);
}

}  // namespace game

// The mode screen half of the shop: the level buttons and the ways into a race.
#include <algorithm>
#include <string>

#include "game/menus/ShowHide.h"
#include "game/menus/shop.h"
#include "game/replay/Watching.h"
#include "game/state/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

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
    // The race just watched, else that of the stored level (the one knockout races), when kept.
    const auto* watching = engine().service<Watching>();
    const auto watched = watching ? watching->lastWatched() : std::nullopt;
    showWatchPicker(watched.value_or(std::clamp(store.GetInt("EnvNumber"), 1, 10)));
}

void shop::showWatchPicker(int wanted) {
    const auto* watching = engine().service<Watching>();
    kept_ = watching ? watching->kept() : std::vector<Watching::Kept>{};
    watchChoice_ = 0;
    // The wanted level, else the nearest kept one below it, else the first.
    for (size_t i = 0; i < kept_.size(); ++i)
        if (kept_[i].level <= wanted) watchChoice_ = i;
    setShown(WatchButton, !kept_.empty());
    if (WatchLevel) {
        WatchLevel->gameObject().SetActive(!kept_.empty());
        if (!kept_.empty()) WatchLevel->text = watchLine(kept_[watchChoice_]);
    }
    // Arrows only when there is a choice to make.
    setShown(WatchPrev, kept_.size() > 1);
    setShown(WatchNext, kept_.size() > 1);
}

std::string shop::watchLine(const Watching::Kept& race) {
    return "LEVEL " + std::to_string(race.level) + " - BEST " + race.secondsText() + " s";
}

int shop::watchLevel() const { return kept_.empty() ? 0 : kept_[watchChoice_].level; }

void shop::stepWatch(int by) {
    playSound();
    if (kept_.empty()) return;
    const auto n = static_cast<int>(kept_.size());
    watchChoice_ = static_cast<size_t>(((static_cast<int>(watchChoice_) + by) % n + n) % n);
    if (WatchLevel) WatchLevel->text = watchLine(kept_[watchChoice_]);
}

void shop::Watch_Prev() { stepWatch(-1); }
void shop::Watch_Next() { stepWatch(1); }

void shop::Watch_Func() {
    playSound();
    auto* watching = engine().service<Watching>();
    if (watching && watchLevel() > 0) watching->ask(watchLevel());
}

void shop::pollWatchFailure() {
    auto* watching = engine().service<Watching>();
    if (!watching) return;
    const auto failed = watching->takeFailure();
    if (!failed) return;
    // The race that could not be played drops out of the choice; the line says why it went.
    showWatchPicker(*failed);
    if (WatchLevel) {
        WatchLevel->gameObject().SetActive(true);
        WatchLevel->text = "CANNOT PLAY LEVEL " + std::to_string(*failed);
    }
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

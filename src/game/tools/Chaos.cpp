/*
 * Layers random mischief over another player's input. Each poll takes the wrapped player's
 * snapshot first, then adds to it or overrides it in a fixed order: lifting the last tap, presses,
 * a new tap, tilt, the back key, adverts. Taps and tilts carry over between polls in members,
 * while the rest is decided afresh. The draws share one generator, so adding or moving one shifts
 * the choices after it for the same seed.
 */
#include "game/tools/Chaos.h"

#include <algorithm>

#include "game/racecontrol/SimpleGUI.h"
#include "game/tools/Autopilot.h"
#include "game/tools/RaceWatch.h"
#include "platform/input/KeyCode.h"
#include "platform/services/AdOverlayPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

namespace game {

namespace {

constexpr size_t kMaxRemembered = 256;

// Called before each push_back, so the list holds at most kMaxRemembered names.
void forget(std::vector<std::string>& names) {
    if (names.size() >= kMaxRemembered) names.erase(names.begin());
}

}  // namespace

Chaos::Chaos(eng::Engine& engine) : Chaos(engine, std::make_unique<Autopilot>(engine)) {}

// A null player is replaced by a NullInputSource, so poll can use player_ unchecked.
Chaos::Chaos(eng::Engine& engine, std::unique_ptr<eng::InputSource> player)
    : engine_(&engine),
      player_(player ? std::move(player) : std::make_unique<eng::NullInputSource>()),
      rng_(engine.random().seed() ^ kSeedSalt) {}

// The name alone is not enough, since the video offer's button is also called YesButton; only one
// with quitPanel among its ancestors counts.
bool Chaos::endsTheRun(const eng::Button& button) {
    if (button.gameObject().name() != kQuitYes) return false;
    for (const eng::Transform* t = button.transform().parent(); t; t = t->parent())
        if (t->gameObject().name() == kQuitPanel) return true;
    return false;
}

eng::InputSnapshot Chaos::poll(int frame, eng::Log& log) {
    eng::InputSnapshot s = player_->poll(frame, log);
    // From the lights to the finish; a pause, the revive offer and the end screens are panels.
    const bool racing = engine_->scenes().activeName() == RaceWatch::kRaceScene && !SimpleGUI::IsPause &&
                        !SimpleGUI::isStop && !SimpleGUI::isGameOver && !SimpleGUI::isLevelclear;

    // A tap lasts one frame: the finger that went down last frame comes up now.
    const bool lifting = tapDown_;
    // Runs before tapSomewhere, which overwrites tapAt_ with the new place.
    liftTap(s);
    if (chance(racing ? kPressEveryInRace : kPressEvery)) pressSomething(s);
    // The same finger must not go up and down in one snapshot. The chance is drawn first, so a
    // number is used up even while lifting.
    if (chance(kTapEvery) && !lifting) tapSomewhere(s);
    if (chance(kTiltEvery)) {
        // The upper bound is exclusive, giving 1 to 40 frames; a new tilt replaces one still
        // running.
        tiltLeft_ = rng_.Range(1, kLongestTilt + 1);
        tiltBy_ = rng_.Range(-1.0f, 1.0f);
        ++tally_.tilts;
    }
    tilt(s);
    if (chance(racing ? kBackEveryInRace : kBackEvery)) {
        s.keysPressed.set(static_cast<size_t>(eng::KeyCode::Escape));
        ++tally_.backs;
    }
    if (chance(kAdEvery)) meddleWithAds();
    return s;
}

std::vector<eng::Button*> Chaos::reachableButtons() const {
    const std::vector<eng::Button*> all = eng::ui(*engine_).buttonsInSceneOrder();
    std::vector<eng::Button*> out;
    for (size_t i = 0; i < all.size(); ++i) {
        eng::Button* b = all[i];
        if (!b->usable() || endsTheRun(*b)) continue;
        // On top where a finger would press it: nothing usable later in scene order covers its centre.
        const glm::vec2 centre = b->screenRect().center();
        bool covered = false;
        for (size_t j = i + 1; j < all.size() && !covered; ++j)
            covered = all[j]->usable() && all[j]->screenRect().Contains(centre);
        if (!covered) out.push_back(b);
    }
    return out;
}

void Chaos::pressSomething(eng::InputSnapshot& s) {
    const std::vector<eng::Button*> buttons = reachableButtons();
    if (buttons.empty()) return;
    // Both presses draw from the same list, so they can hit the same button twice.
    const int presses = chance(kDoublePress) ? 2 : 1;
    for (int i = 0; i < presses; ++i) {
        const std::string& name = buttons[static_cast<size_t>(rng_.Range(0, static_cast<int>(buttons.size())))]
                                      ->gameObject()
                                      .name();
        s.buttonPresses.push_back(name);
        forget(pressed_);
        pressed_.push_back(name);
        ++tally_.presses;
    }
}

void Chaos::tapSomewhere(eng::InputSnapshot& s) {
    const glm::vec2 at{rng_.Range(0.0f, static_cast<float>(engine_->app().screenWidth() - 1)),
                       rng_.Range(0.0f, static_cast<float>(engine_->app().screenHeight() - 1))};
    // Checked after both coordinates are drawn; the tap is dropped with tapDown_ still false, so
    // no lift follows.
    if (const eng::Button* under = eng::ui(*engine_).buttonAt(at); under && endsTheRun(*under)) return;
    s.touches.push_back({kTapFinger, at, eng::RawTouch::State::Down});
    tapDown_ = true;
    tapAt_ = at;
    ++tally_.taps;
}

void Chaos::liftTap(eng::InputSnapshot& s) {
    if (!tapDown_) return;
    tapDown_ = false;
    // The quit dialog may have opened under the finger meanwhile: then it slides off instead.
    const eng::Button* under = eng::ui(*engine_).buttonAt(tapAt_);
    const bool away = under && endsTheRun(*under);
    s.touches.push_back({kTapFinger, tapAt_, away ? eng::RawTouch::State::Canceled : eng::RawTouch::State::Lifted});
}

void Chaos::tilt(eng::InputSnapshot& s) {
    if (tiltLeft_ <= 0) return;
    --tiltLeft_;
    if (engine_->app().isDevelopmentRun()) {
        // The keyboard stands for the tilt: the autopilot's steering gives way to a random key.
        s.keysHeld.reset(static_cast<size_t>(eng::KeyCode::LeftArrow));
        s.keysHeld.reset(static_cast<size_t>(eng::KeyCode::RightArrow));
        // Between -0.2 and 0.2 neither key is held: a draw of 0.1 rides straight on for the whole
        // tilt.
        if (tiltBy_ < -0.2f) s.keysHeld.set(static_cast<size_t>(eng::KeyCode::LeftArrow));
        if (tiltBy_ > 0.2f) s.keysHeld.set(static_cast<size_t>(eng::KeyCode::RightArrow));
    } else {
        s.acceleration = {tiltBy_, 0.0f, -1.0f};
    }
}

void Chaos::meddleWithAds() {
    const std::vector<eng::SimulatedAdNetwork*> networks = eng::engineAdNetworks(*engine_);
    if (networks.empty()) return;
    eng::SimulatedAdNetwork& n = *networks[static_cast<size_t>(rng_.Range(0, static_cast<int>(networks.size())))];

    // Half the time an advert on the screen is skipped or closed, if the player may.
    if (rng_.Range(0, 2) == 0) {
        for (const eng::AdOverlay& o : n.overlays()) {
            if (o.place != eng::AdOverlay::Place::FullScreen) continue;
            // Skipping is tried before closing. If no full-screen advert yields, control falls
            // through to changing a setting instead.
            if ((o.canSkip && n.skipOverlay(o.id)) || (o.canClose && n.closeOverlay(o.id))) {
                ++tally_.adSkips;
                return;
            }
        }
    }
    if (n.kinds().empty()) return;
    const std::string& kind = n.kinds()[static_cast<size_t>(rng_.Range(0, static_cast<int>(n.kinds().size())))];
    const int roll = rng_.Range(0, 10);
    // Of the ten rolls, 0 to 4 give ok, 5 to 7 a failure and 8 or 9 a play failure: 50, 30 and 20
    // percent.
    const char* how = roll < 5 ? "ok" : roll < 8 ? "fail:chaos" : "playfail";
    n.applySettings(n.networkName() + "." + kind + "=" + how);
    ++tally_.adSettings;
}

}  // namespace game

#include "game/tools/FlowPilot.h"

#include <string>
#include <utility>

#include "game/menus/shop.h"
#include "game/state/Prefs.h"
#include "platform/ui/Button.h"

namespace game {

namespace {

constexpr int kMaxRemembered = 256;
constexpr const char* kMainMenuScene = "MainMenu";
constexpr const char* kShopScene = "Shop";

using Panels = std::vector<std::pair<const char*, const char*>>;
// A notice or offer and the button that closes it.
const Panels kMenuDialogs{{"quitPanel", "NoButton"}, {"settingPanel", "CloseSettings"}};
// An offer of the video that it did not ask for (the one that comes with the "not enough coins"
// notice) is turned down.
const Panels kShopDialogs{{"VideoPanel", "VideoNo"}, {"InternetPanel", "InternetOk"}, {"nocash", "nocash"}};
constexpr const char* kVideoPanel = "VideoPanel";

// The go-on and buy buttons of each bicycle's details panel.
std::string goOnButton(int bicycle) { return bicycle == 1 ? "next_Btn" : "next_Btn" + std::to_string(bicycle); }
std::string buyButton(int bicycle) { return "buy_Btn" + std::to_string(bicycle); }

}  // namespace

void FlowPilot::poll(int frame, eng::InputSnapshot& s) {
    const auto& scenes = engine_->scenes();
    if (scenes.loadCount() != seenLoads_) {
        // A new screen is looked at before anything on it is pressed.
        seenLoads_ = scenes.loadCount();
        lastPress_ = frame;
    }
    const std::string& scene = scenes.activeName();
    // The splash and the loading screen move on by themselves.
    if (scene != kMainMenuScene && scene != kShopScene) return;
    leading_ = true;
    // A full-screen advert covers everything: watched to its end, closed once it offers that.
    if (shown(kAdScreen)) {
        if (video_ == Video::Watching) sawAdvert_ = true;
        advertSeen_ = frame;
        press(frame, s, kAdCloseButton);
        return;
    }
    // The screen beneath is looked at again before anything on it is pressed.
    if (frame - lastPress_ < kReaction || frame - advertSeen_ < kReaction) return;
    if (scene == kMainMenuScene)
        mainMenu(frame, s);
    else
        shop(frame, s);
}

void FlowPilot::mainMenu(int frame, eng::InputSnapshot& s) {
    if (dismiss(frame, s, kMenuDialogs)) return;
    press(frame, s, kPlayButton);
}

void FlowPilot::shop(int frame, eng::InputSnapshot& s) {
    if (followVideo(frame, s)) return;
    if (dismiss(frame, s, kShopDialogs)) return;
    if (shown("ModeScreenPanel")) {
        modeScreen(frame, s);
        return;
    }
    // The coins first: they may pay for a bicycle.
    if (askForCoins(frame, s)) return;
    const int buying = toBuy();
    const int wanted = buying ? buying : bestOwned();
    const int at = onDisplay();
    if (at == 0) return;  // nothing on display yet
    if (at != wanted) {
        // The arrows go round 1, 2, 3: the nearer way.
        press(frame, s, (wanted - at + kBicycles) % kBicycles == 1 ? kNextArrow : kPrevArrow);
        return;
    }
    press(frame, s, buying ? buyButton(buying) : goOnButton(wanted));
}

void FlowPilot::modeScreen(int frame, eng::InputSnapshot& s) {
    // Back to the bicycles when one is to be bought or the best is not the one chosen.
    if (toBuy() != 0 || prefs(*engine_).GetInt("CycleCount") != bestOwned()) {
        press(frame, s, kModeBackButton);
        return;
    }
    // The highest level whose button is open.
    for (int level = kLevels; level >= 1; --level)
        if (press(frame, s, kLevelButtonPrefix + std::to_string(level))) return;
}

bool FlowPilot::askForCoins(int frame, eng::InputSnapshot& s) {
    // Once a visit: a shop with no video ready now may have one on the next visit.
    if (video_ != Video::Wanted || askedOnVisit_ == seenLoads_) return false;
    if (!press(frame, s, kFreeCoinsButton)) return false;
    askedOnVisit_ = seenLoads_;
    video_ = Video::Asked;
    return true;
}

bool FlowPilot::followVideo(int frame, eng::InputSnapshot& s) {
    auto& store = prefs(*engine_);
    if (video_ == Video::Asked) {
        if (!shown(kVideoPanel)) {
            // The offer did not come up: not this visit.
            video_ = Video::Wanted;
            return false;
        }
        coinsBefore_ = store.GetInt("coins");
        sawAdvert_ = false;
        if (press(frame, s, kVideoYesButton)) video_ = Video::Watching;
        return true;
    }
    if (video_ != Video::Watching) return false;
    // Here the video has left the screen, or it never came (the notice says so instead).
    if (!sawAdvert_) {
        engine_->log().info("autopilot: no free-coins video to watch");
        video_ = Video::Wanted;
        return false;
    }
    engine_->log().info("autopilot: the free-coins video paid " + std::to_string(store.GetInt("coins") - coinsBefore_) +
                        " coins");
    video_ = Video::Done;
    return false;
}

bool FlowPilot::dismiss(int frame, eng::InputSnapshot& s, const Panels& panels) {
    for (const auto& [panel, button] : panels)
        if (shown(panel)) {
            press(frame, s, button);
            return true;
        }
    return false;
}

int FlowPilot::onDisplay() const {
    for (int bicycle = 1; bicycle <= kBicycles; ++bicycle)
        if (shown("Specspanel_" + std::to_string(bicycle))) return bicycle;
    return 0;
}

bool FlowPilot::owns(int bicycle) const {
    if (bicycle == 1) return true;
    return prefs(*engine_).GetString(bicycle == 2 ? "cycleA" : "cycleB") == "true";
}

int FlowPilot::bestOwned() const {
    for (int bicycle = kBicycles; bicycle > 1; --bicycle)
        if (owns(bicycle)) return bicycle;
    return 1;
}

int FlowPilot::toBuy() const {
    const int coins = prefs(*engine_).GetInt("coins");
    // The faster one first, when both are within reach.
    if (!owns(3) && coins >= shop::kPriceBike3) return 3;
    if (!owns(2) && coins >= shop::kPriceBike2) return 2;
    return 0;
}

bool FlowPilot::press(int frame, eng::InputSnapshot& s, const std::string& name) {
    if (frame - lastPress_ < kReaction || !usable(name)) return false;
    s.buttonPresses.push_back(name);
    if (pressed_.size() >= kMaxRemembered) pressed_.erase(pressed_.begin());
    pressed_.push_back(name);
    lastPress_ = frame;
    return true;
}

bool FlowPilot::usable(const std::string& name) const {
    for (const eng::Button* b : engine_->FindObjectsOfType<eng::Button>())
        if (b->gameObject().name() == name && b->usable()) return true;
    return false;
}

bool FlowPilot::shown(const std::string& name) const { return engine_->Find(name) != nullptr; }

}  // namespace game

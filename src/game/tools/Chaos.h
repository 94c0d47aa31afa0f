#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/input/InputSource.h"

namespace eng {
class Button;
}

namespace game {

// A careless player on top of the autopilot: while the autopilot rides, it presses random buttons
// of the screen it is on (any button a finger could reach there: pause, resume, restart, home,
// next level, camera, revive, the shop's arrows and buy buttons, the menu's switches, the adverts'
// close and skip), taps random places, tilts at random, presses the back key, and makes the
// simulated ad networks load, fail or fail to play at random and skips their adverts. It never
// confirms the quit dialog (that would end the run). Its draws come from a source of its own,
// seeded from the run's seed, so the race's own random draws are left alone.
class Chaos : public eng::InputSource {
public:
    // Average frames between two pieces of each kind of mischief. In a running race the presses
    // and the back key (which pause, and a pause mostly ends the race) come seldom enough that
    // races still reach their end; on menus and panels they come often.
    static constexpr int kPressEveryInRace = 1200;
    static constexpr int kPressEvery = 40;
    static constexpr int kTapEvery = 60;
    static constexpr int kTiltEvery = 120;
    static constexpr int kBackEveryInRace = 4000;
    static constexpr int kBackEvery = 400;
    static constexpr int kAdEvery = 150;
    // One press in this many comes with a second one in the same frame (two fingers).
    static constexpr int kDoublePress = 8;
    static constexpr int kLongestTilt = 40;
    static constexpr int kTapFinger = 7;
    static constexpr uint64_t kSeedSalt = 0xc4a05c4a05c4a05dull;
    // The quit dialog's confirmation, never pressed.
    static constexpr const char* kQuitPanel = "quitPanel";
    static constexpr const char* kQuitYes = "YesButton";

    // What it has done so far.
    struct Tally {
        int presses = 0;
        int taps = 0;
        int tilts = 0;
        int backs = 0;
        int adSettings = 0;
        int adSkips = 0;
    };

    // Plays on top of the autopilot.
    explicit Chaos(eng::Engine& engine);
    // Plays on top of another player (tests).
    Chaos(eng::Engine& engine, std::unique_ptr<eng::InputSource> player);

    eng::InputSnapshot poll(int frame, eng::Log& log) override;

    const Tally& tally() const { return tally_; }
    // The latest buttons it pressed by name, oldest first.
    const std::vector<std::string>& pressed() const { return pressed_; }

    // Whether pressing this button would end the run.
    static bool endsTheRun(const eng::Button& button);

private:
    bool chance(int every) { return rng_.Range(0, every) == 0; }
    void pressSomething(eng::InputSnapshot& s);
    void tapSomewhere(eng::InputSnapshot& s);
    void liftTap(eng::InputSnapshot& s);
    void tilt(eng::InputSnapshot& s);
    void meddleWithAds();
    // Buttons a finger could press on the screen now: usable and on top at their centre.
    std::vector<eng::Button*> reachableButtons() const;

    eng::Engine* engine_;
    std::unique_ptr<eng::InputSource> player_;
    eng::Random rng_;
    Tally tally_;
    std::vector<std::string> pressed_;
    bool tapDown_ = false;
    glm::vec2 tapAt_{0.0f};
    int tiltLeft_ = 0;
    float tiltBy_ = 0.0f;
};

}  // namespace game

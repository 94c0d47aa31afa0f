// The rivals stay on the road between the barriers in every frame of whole races: a rival held
// behind another rider sidesteps only as far as the edge of the rivals' band (a bump or a rider
// beside it may take it one sidestep further, no more).
#include <cmath>
#include <iostream>

#include "RaceRun.h"
#include "game/race/movement.h"
#include "scenes/GameplayParts.h"

namespace racetest {
namespace {

using scenes::gameplay::kRoadCentre;
using scenes::gameplay::kRoadWidth;

// Players who ride in the rivals' way: one who pushes straight down the middle, one who pushes and
// brakes by turns (so the field catches up behind), and the autopilot, who steers round them.
enum class Player { Straight, PushAndBrake, Idle, LeftEdge, RightEdge, Autopilot };

std::string pushAndBrake() {
    std::string s = "1 key down Up\n";
    for (int f = 150; f < kRaceFrameLimit; f += 120)
        s += std::to_string(f) + " key down B\n" + std::to_string(f + 40) + " key up B\n";
    return s;
}

TEST_F(RaceTest, NoRivalLeavesTheRoadInAnyFrameOfAnyLevel) {
    constexpr float kOneStep = 0.2f + 1e-4f;
    const float left = std::max(kRoadCentre - 0.5f * kRoadWidth, game::movement::kBandLeft - kOneStep);
    const float right = std::min(kRoadCentre + 0.5f * kRoadWidth, game::movement::kBandRight + kOneStep);
    const char* names[] = {"straight", "push and brake", "idle", "left edge", "right edge", "autopilot"};
    const std::string scripts[] = {"1 key down Up\n", pushAndBrake(), "", "1 key down Up\n1 key down Left\n",
                                   "1 key down Up\n1 key down Right\n"};
    for (int level = 1; level <= 10; ++level)
        for (Player who : {Player::Straight, Player::PushAndBrake, Player::Idle, Player::LeftEdge, Player::RightEdge,
                           Player::Autopilot}) {
            const std::string name = names[static_cast<int>(who)];
            SCOPED_TRACE("level " + std::to_string(level) + ", " + name);
            RaceRun run(dir / (std::to_string(level) + name), static_cast<uint64_t>(level));
            if (who == Player::Autopilot) run.autopilot();
            else run.script(scripts[static_cast<int>(who)], false);
            run.start(level);
            float lo = 0.0f, hi = -100.0f;
            bool ended = false;
            int outside = 0;
            // A player who never pushes never finishes: the field rides past and on to the line.
            const int frames = who == Player::Idle ? 3000 : kRaceFrameLimit;
            for (int f = 0; f < frames && !ended; ++f) {
                run.engine.step(kFrame);
                ended = run.watch.afterFrame(run.engine).has_value();
                for (game::movement* m : run.engine.FindObjectsOfType<game::movement>()) {
                    const float x = m->transform().position().x;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                    if ((x < left || x > right) && outside++ < 3)
                        ADD_FAILURE() << m->gameObject().name() << " at x " << x << " in frame " << f + 1;
                }
            }
            EXPECT_TRUE(ended || who == Player::Idle);
            EXPECT_EQ(outside, 0);
            std::cout << "level " << level << ", " << name << ": rivals' x from " << lo << " to " << hi << "\n";
        }
}

}  // namespace
}  // namespace racetest

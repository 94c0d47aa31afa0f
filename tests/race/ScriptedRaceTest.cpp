// Whole races on the real race scene, played by input scripts: a win, a last place, and a fall that
// nobody revives. Each checks the outcome, the class-wide fields and what was saved.
#include "RaceRun.h"

#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "platform/ui/UISystem.h"

namespace racetest {
namespace {

using game::MotorCamera;
using game::playerControl;
using game::playerPos;
using game::SimpleGUI;

std::string touch(int frame, const char* what, int finger, float x, float y) {
    return std::to_string(frame) + " touch " + what + " " + std::to_string(finger) + " " + std::to_string(x) + " " +
           std::to_string(y) + "\n";
}

bool shown(eng::Engine& e, const char* name) {
    eng::GameObject* o = e.Find(name);
    return o && o->activeInHierarchy();
}

// Holding the up arrow from the lights to the line beats every rival.
TEST_F(RaceTest, HoldingPushWinsTheRaceAndUnlocksTheNextLevel) {
    RaceRun run(dir);
    run.script("1 key down Up\n", false);
    run.start(1);
    const auto r = run.untilEnd();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, "levelclear");
    EXPECT_EQ(r->level, 1);
    EXPECT_LT(r->position, r->lastPos);
    EXPECT_EQ(r->lastPos, 9);
    EXPECT_TRUE(shown(run.engine, "LvlClearPanel"));
    EXPECT_TRUE(SimpleGUI::isLevelclear);
    EXPECT_FALSE(SimpleGUI::isGameOver);
    EXPECT_TRUE(playerControl::isClear);
    EXPECT_FALSE(playerPos::playerAtLast);
    // The rider stopped on the line with the rivals, and the camera turned to face it.
    EXPECT_FALSE(MotorCamera::isGameStart);
    EXPECT_EQ(MotorCamera::camCounter, 4);
    EXPECT_FLOAT_EQ(playerControl::maxSpeed, 12.0f);
    EXPECT_EQ(game::coinCounter::newcounter, r->coins);
    // The unlock is on disk by the time the level-clear screen shows.
    EXPECT_EQ(run.saved()->GetString("EnvNumber2"), "0");
    EXPECT_FALSE(run.saved()->HasKey("coins"));

    ASSERT_TRUE(eng::ui(run.engine).pressButton("NextButton"));
    run.frames(1);
    EXPECT_EQ(run.engine.scenes().activeName(), "Gameplay");
    EXPECT_EQ(run.engine.scenes().loadCount(), 2);
    EXPECT_EQ(run.prefs().GetInt("EnvNumber"), 2);
    // The race's gold coins are banked on the way out, and the next race starts with none.
    EXPECT_EQ(run.saved()->GetInt("coins"), r->coins);
    EXPECT_FALSE(SimpleGUI::isLevelclear);
    EXPECT_EQ(playerControl::counter, 3);
    EXPECT_EQ(game::boostercollision::boostCount, 0);
    EXPECT_EQ(game::coinCounter::newcounter, 0);
}

// A touch of the brake at the start and then no more input: the rider coasts down to a crawl and
// every rival gets by. Last over the line, the race is lost although the rider finished, and it
// rides on.
TEST_F(RaceTest, CrossingTheLineLastLosesTheRace) {
    RaceRun run(dir);
    const int brake = kReleaseFrame + 1;
    run.script(touch(brake, "begin", 1, kBrakeX, kBrakeY) + std::to_string(brake + 20) + " touch end 1\n", true);
    run.start(1);
    const auto r = run.untilEnd(9000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, "gameover");
    EXPECT_EQ(r->position, 9);
    EXPECT_EQ(r->lastPos, 9);
    EXPECT_TRUE(shown(run.engine, "gmOvrpanel"));
    EXPECT_TRUE(SimpleGUI::isGameOver);
    EXPECT_FALSE(SimpleGUI::isLevelclear);
    EXPECT_FALSE(SimpleGUI::isStop);
    EXPECT_TRUE(playerControl::isClear);
    EXPECT_TRUE(playerPos::playerAtLast);
    EXPECT_TRUE(MotorCamera::isGameStart);
    EXPECT_EQ(MotorCamera::camCounter, 4);
    EXPECT_GT(playerControl::instance->transform().position().z, 500.0f);
    EXPECT_FALSE(run.saved()->HasKey("EnvNumber2"));

    // The end-screen buttons come up with the stats; home banks the race's coins and leaves.
    EXPECT_FALSE(shown(run.engine, "buttonPanel"));
    run.frames(30);
    EXPECT_TRUE(shown(run.engine, "buttonPanel"));
    ASSERT_TRUE(eng::ui(run.engine).pressButton("HomeButton"));
    run.frames(1);
    EXPECT_EQ(run.engine.scenes().activeName(), "Shop");
    EXPECT_EQ(run.saved()->GetInt("coins"), r->coins);
}

// Steering into the left column of rivals: three bumps, then the fourth fells the rider. Nobody
// presses revive, so the bar runs out after five seconds and the game-over screen follows.
TEST_F(RaceTest, TheDeathBlowWithoutAReviveLosesWhenTheBarRunsOut) {
    RaceRun run(dir);
    run.script(std::to_string(kReleaseFrame) + " accel -0.5\n" + std::to_string(kReleaseFrame + 17) + " accel 0\n", true);
    run.start(1);
    int fell = 0;
    for (int i = 0; i < 2000 && !fell; ++i) {
        run.frames(1);
        if (SimpleGUI::isStop) fell = run.engine.time().frameCount();
    }
    ASSERT_GT(fell, 0);
    EXPECT_TRUE(SimpleGUI::isRevive);
    EXPECT_EQ(playerControl::counter, 0);
    EXPECT_TRUE(run.engine.Find("Racer")->GetComponent<eng::Animation>()->IsPlaying("death"));
    run.frames(2);
    EXPECT_TRUE(shown(run.engine, "lifeBar"));

    const auto r = run.untilEnd();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, "gameover");
    // Five seconds of the bar, then three to the screen, give or take the frame it all starts on.
    const int after = run.engine.time().frameCount() - fell;
    EXPECT_NEAR(after, 8 * 30, 3);
    EXPECT_TRUE(SimpleGUI::isGameOver);
    EXPECT_TRUE(SimpleGUI::isStop);
    EXPECT_FALSE(shown(run.engine, "lifeBar"));
    EXPECT_FALSE(playerControl::isClear);
    EXPECT_FALSE(playerPos::playerAtLast);
    EXPECT_EQ(SimpleGUI::reviveCount, 0);
    EXPECT_TRUE(SimpleGUI::firstTime);
    // The rider lies where it fell, well short of the line.
    EXPECT_LT(playerControl::instance->transform().position().z, 200.0f);
    EXPECT_FALSE(run.saved()->HasKey("EnvNumber2"));

    // Restart banks what was collected and races the level again, with a whole rider.
    run.frames(30);
    ASSERT_TRUE(eng::ui(run.engine).pressButton("RestartButton"));
    run.frames(1);
    EXPECT_EQ(run.engine.scenes().loadCount(), 2);
    EXPECT_EQ(run.saved()->GetInt("coins"), r->coins);
    EXPECT_EQ(run.prefs().GetInt("EnvNumber"), 1);
    EXPECT_FALSE(SimpleGUI::isStop);
    EXPECT_FALSE(SimpleGUI::isGameOver);
    EXPECT_EQ(playerControl::counter, 3);
}

}  // namespace
}  // namespace racetest

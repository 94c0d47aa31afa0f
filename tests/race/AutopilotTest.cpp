// The built-in player on the real race scene: it clears every level, makes the same race of the
// same seed, steers round what is in its lane, and takes the boost, revive and video buttons.
#include "RaceRun.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "platform/physics/BoxCollider.h"

namespace racetest {
namespace {

using game::playerControl;
using game::SimpleGUI;

// The presses that answered the revive and video offers, in order.
std::vector<std::string> offers(const game::Autopilot& pilot) {
    std::vector<std::string> out;
    for (const auto& name : pilot.pressed())
        if (name != game::Autopilot::kBoostButton) out.push_back(name);
    return out;
}

std::optional<game::RaceResult> autopilotRace(const std::filesystem::path& dir, int level, bool phone = false) {
    RaceRun run(dir);
    run.autopilot(phone);
    run.start(level);
    return run.untilEnd();
}

// What the ten races of bicycle 1 at seed 1 come to (printed for the record).
TEST_F(RaceTest, AutopilotClearsEveryLevelWithTheFirstBicycle) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto r = autopilotRace(dir, level);
        ASSERT_TRUE(r);
        std::cout << r->json() << "\n";
        EXPECT_EQ(r->outcome, "levelclear");
        EXPECT_EQ(r->level, level);
        EXPECT_LT(r->position, r->lastPos);
        // Every level's road offers coins, boosts and a life to a rider who goes for them.
        EXPECT_GT(r->coins, 0);
        EXPECT_GT(r->boostsTaken, 0);
        EXPECT_GT(r->lives, 0);
        // Pushing all the way: the line at 400 + 100 x level comes at about 12 units a second.
        EXPECT_LT(r->seconds, 4.0 + (400.0 + 100.0 * level) / 10.0 + 5.0);
        // It rode round the rivals rather than through them.
        EXPECT_EQ(playerControl::counter, 3);
    }
}

TEST_F(RaceTest, AutopilotOnAPhoneTouchesAndTiltsToTheSameEnd) {
    const auto r = autopilotRace(dir, 3, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->outcome, "levelclear");
    EXPECT_EQ(playerControl::counter, 3);
}

TEST_F(RaceTest, TheSameSeedGivesTheSameRaceInProcessAndFromTheCommandLine) {
    const auto first = autopilotRace(dir / "a", 1);
    const auto second = autopilotRace(dir / "b", 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->json(), second->json());

    const char* bin = std::getenv("BIKERACE_BIN");
    if (!bin) GTEST_SKIP() << "BIKERACE_BIN not set";
    const std::string command = std::string(bin) + " --headless --quiet --autopilot --scene Gameplay --level 1 --bike 1 --seed 1 --data-dir " +
                                (dir / "cli").string();
    for (int i = 0; i < 2; ++i) {
        std::FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buf[512];
        while (std::fgets(buf, sizeof buf, out)) text += buf;
        EXPECT_EQ(pclose(out), 0);
        EXPECT_EQ(text, first->json() + "\n");
    }
}

// Told to ride on, it takes the next level from the level-clear screen, which banks the coins.
TEST_F(RaceTest, AutopilotRidesOnToTheNextLevel) {
    RaceRun run(dir);
    run.autopilot(false, true);
    run.start(9);
    const auto first = run.untilEnd();
    const auto second = run.untilEnd();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->level, 9);
    EXPECT_EQ(first->outcome, "levelclear");
    EXPECT_EQ(second->level, 10);
    EXPECT_EQ(run.saved()->GetInt("coins"), first->coins);
    EXPECT_EQ(run.saved()->GetString("EnvNumber10"), "0");
}

// A rival riding in the rider's lane and a hurdle further on: it goes round both, untouched and
// never slowed by the hurdle.
TEST_F(RaceTest, AutopilotSteersRoundARiderAndAHurdleInItsLane) {
    RaceRun run(dir);
    game::Autopilot& pilot = run.autopilot();
    run.start(1);
    run.frames(1);
    const float lane = playerControl::instance->transform().position().x;
    eng::GameObject* rival = run.engine.Find("bicycle1");
    ASSERT_TRUE(rival);
    rival->transform().setPosition({lane, 0.0f, 30.0f});
    auto& hurdle = run.engine.CreateObject("RoadWorks");
    hurdle.setTag("Hurdle");
    hurdle.transform().setPosition({lane, 0.0f, 140.0f});
    auto& box = hurdle.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.center = {0.0f, 0.5f, 0.0f};
    box.size = {1.2f, 1.0f, 0.6f};

    float slowest = 100.0f;
    float besideRival = 0.0f, besideHurdle = 0.0f;
    for (int i = 0; i < 900 && playerControl::instance->transform().position().z < 150.0f; ++i) {
        run.frames(1);
        const glm::vec3 at = playerControl::instance->transform().position();
        if (std::abs(at.z - rival->transform().position().z) < 1.0f) besideRival = std::abs(at.x - rival->transform().position().x);
        if (std::abs(at.z - 140.0f) < 1.0f) besideHurdle = std::abs(at.x - lane);
        if (at.z > 20.0f) slowest = std::min(slowest, playerControl::speed);
    }
    EXPECT_GT(playerControl::instance->transform().position().z, 150.0f);
    EXPECT_EQ(playerControl::counter, 3);
    EXPECT_GE(besideRival, 0.6f);
    EXPECT_GE(besideHurdle, 0.9f);
    EXPECT_GT(slowest, 4.5f);
    EXPECT_NEAR(pilot.targetX(), playerControl::instance->transform().position().x, 1.0f);
}

// The buttons a player takes: a boost whenever one is stored, the free revive after a fall, and
// with no revive left the video offer, given up on when no video comes.
TEST_F(RaceTest, AutopilotTakesBoostsAndRevivesAndGivesUpOnAMissingVideo) {
    {
        RaceRun run(dir / "boost");
        game::Autopilot& pilot = run.autopilot();
        run.start(1);
        run.frames(200);
        game::boostercollision::boostCount += 2;
        const auto r = run.untilEnd();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->outcome, "levelclear");
        // Every press started a boost that was ridden.
        EXPECT_GE(r->boosts, 2);
        EXPECT_EQ(std::count(pilot.pressed().begin(), pilot.pressed().end(), "BoostButton"), r->boosts);
    }
    {
        RaceRun run(dir / "revive");
        game::Autopilot& pilot = run.autopilot();
        run.start(1);
        run.frames(300);
        // The fourth bump, as the rider's contact leaves it.
        SimpleGUI::isStop = SimpleGUI::isRevive = true;
        const auto r = run.untilEnd();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->outcome, "levelclear");
        EXPECT_FALSE(SimpleGUI::firstTime);
        EXPECT_EQ(offers(pilot), std::vector<std::string>{game::Autopilot::kReviveButton});
    }
    {
        RaceRun run(dir / "video");
        game::Autopilot& pilot = run.autopilot();
        run.start(1);
        run.frames(300);
        SimpleGUI::firstTime = false;  // the free revive of this run is gone, and no lives are stored
        SimpleGUI::isStop = SimpleGUI::isRevive = true;
        const auto r = run.untilEnd();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->outcome, "gameover");
        EXPECT_EQ(SimpleGUI::reviveCount, 1);
        const std::vector<std::string> expected{game::Autopilot::kReviveButton, game::Autopilot::kVideoYesButton,
                                                game::Autopilot::kVideoNoButton};
        EXPECT_EQ(offers(pilot), expected);
    }
}

}  // namespace
}  // namespace racetest

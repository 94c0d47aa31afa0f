#include <gtest/gtest.h>

#include <vector>

#include "RaceFixture.h"
#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/state/Prefs.h"
#include "platform/ui/Text.h"

namespace rivals_test {
namespace {

using game::playerPos;

class RankingTest : public RaceFixture {
protected:
    eng::GameObject* rider = nullptr;
    playerPos* ranking = nullptr;
    std::vector<eng::GameObject*> rivals;
    eng::Text* text = nullptr;
    eng::Text* text1 = nullptr;

    // The rider with its ranking and two position texts, and rivals standing at the given z.
    void race(int level, const std::vector<float>& rivalZ) {
        game::prefs(engine).SetInt("EnvNumber", level);
        for (size_t i = 0; i < rivalZ.size(); ++i)
            rivals.push_back(&object("bicycle" + std::to_string(i + 1), {-12.0f, 0.0f, rivalZ[i]}, "cycle"));
        rider = &object("Player", {-12.0f, 0.0f, 0.0f}, "Player");
        ranking = &rider->AddComponent<playerPos>();
        text = &object("posText", {0, 0, 0}).AddComponent<eng::Text>();
        text1 = &object("posText1", {0, 0, 0}).AddComponent<eng::Text>();
        ranking->playerPosText = text;
        ranking->playerPosText1 = text1;
        frames(1);
    }
    int activeRivals() const {
        int n = 0;
        for (auto* r : rivals) n += r->activeSelf();
        return n;
    }
    void riderAt(float z) {
        rider->transform().setPosition({-12.0f, 0.0f, z});
        frames(1);
    }
};

const std::vector<float> kEight{10, 20, 30, 40, 50, 60, 70, 80};

// The field size of every level, with eight rivals in the scene; the first ones found leave.
TEST_F(RankingTest, LevelTable) {
    struct Case {
        int level;
        int racing;
        int lastPos;  // 42: left as the previous race left it
    };
    const Case cases[] = {{1, 8, 9}, {2, 7, 8}, {3, 6, 7},  {4, 5, 6},  {5, 4, 5},  {6, 3, 4},
                          {7, 2, 3}, {8, 2, 3}, {9, 7, 8},  {10, 6, 7}, {0, 8, 42}, {11, 8, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        game::resetClassWideFields();
        playerPos::lastPos = 42;
        playerPos::playerAtLast = true;
        eng::Engine fresh(7);
        fresh.log().setEcho(false);
        game::prefs(fresh).SetInt("EnvNumber", c.level);
        std::vector<eng::GameObject*> found;
        for (float z : kEight) {
            eng::GameObject& o = fresh.CreateObject("rival");
            o.setTag("cycle");
            o.transform().setPosition({-12.0f, 0.0f, z});
            found.push_back(&o);
        }
        fresh.CreateObject("Player").AddComponent<playerPos>();
        fresh.step(kFrame);
        int racing = 0;
        for (auto* o : found) racing += o->activeSelf();
        EXPECT_EQ(racing, c.racing);
        for (int i = 0; i < 8 - c.racing; ++i) EXPECT_FALSE(found[static_cast<size_t>(i)]->activeSelf());
        EXPECT_EQ(playerPos::lastPos, c.lastPos);
        EXPECT_FALSE(playerPos::playerAtLast);
        EXPECT_EQ(playerPos::player_Pos, 9) << "all eight, on or off, are ahead";
    }
}

// A level keeping at least as many rivals as the scene holds switches none off and leaves lastPos.
TEST_F(RankingTest, SmallFieldKeepsLastPos) {
    playerPos::lastPos = 5;
    race(7, {10, 20});
    EXPECT_EQ(activeRivals(), 2);
    EXPECT_EQ(playerPos::lastPos, 5);
}

// Switched-off rivals keep counting where they stand; a rival level with the rider counts ahead.
TEST_F(RankingTest, PositionCountsEveryRivalFound) {
    race(3, {10, 10, 5, 15, 25, 35, 45, 55});
    ASSERT_EQ(activeRivals(), 6);
    struct Case {
        float riderZ;
        int position;
    };
    const Case cases[] = {{0.0f, 9}, {5.0f, 9}, {5.5f, 8}, {10.0f, 8}, {12.0f, 6}, {40.0f, 3}, {60.0f, 1}};
    for (const Case& c : cases) {
        riderAt(c.riderZ);
        EXPECT_EQ(playerPos::player_Pos, c.position) << "rider at " << c.riderZ;
        EXPECT_EQ(text->text, std::to_string(c.position));
        EXPECT_EQ(text1->text, std::to_string(c.position));
    }
}

// The rider's own frame decides behind and ahead.
TEST_F(RankingTest, BehindIsInTheRidersFrame) {
    race(1, {10, 20});
    ASSERT_EQ(playerPos::player_Pos, 3);
    rider->transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    frames(1);
    EXPECT_EQ(playerPos::player_Pos, 1);
}

TEST_F(RankingTest, FreezesAndLastPlaceDetection) {
    race(7, {10, 20, 30, 40, 50, 60, 70, 80});  // two race, the last is 3
    ASSERT_EQ(playerPos::lastPos, 3);
    riderAt(75.0f);  // between the two racing rivals
    ASSERT_EQ(playerPos::player_Pos, 2);

    // Pause, game over and level clear hold the position; a death stop does not.
    bool* holds[] = {&game::SimpleGUI::IsPause, &game::SimpleGUI::isGameOver, &game::SimpleGUI::isLevelclear};
    for (bool* hold : holds) {
        *hold = true;
        riderAt(0.0f);
        EXPECT_EQ(playerPos::player_Pos, 2);
        EXPECT_EQ(text->text, "2");
        *hold = false;
        riderAt(75.0f);
    }
    game::SimpleGUI::isStop = true;
    riderAt(90.0f);
    EXPECT_EQ(playerPos::player_Pos, 1);
    game::SimpleGUI::isStop = false;

    // Finishing first: not last, and the shown position stays.
    game::playerControl::isClear = true;
    riderAt(0.0f);
    EXPECT_EQ(playerPos::player_Pos, 1);
    EXPECT_EQ(text->text, "1");
    EXPECT_FALSE(playerPos::playerAtLast);

    // Finishing last.
    game::playerControl::isClear = false;
    riderAt(65.0f);
    ASSERT_EQ(playerPos::player_Pos, 3);
    EXPECT_FALSE(playerPos::playerAtLast) << "only after the finish";
    game::playerControl::isClear = true;
    frames(1);
    EXPECT_TRUE(playerPos::playerAtLast);
}

// Stands for the rider's frame tick: made before the ranking, it still must see this frame's position.
struct PositionReader : eng::Component {
    int seen = -1;
    void Update() override { seen = playerPos::player_Pos; }
};

TEST_F(RankingTest, RanksBeforeOtherFrameTicks) {
    auto& reader = object("reader", {0, 0, 0}).AddComponent<PositionReader>();
    race(1, {10, 20});
    EXPECT_EQ(reader.seen, 3);
    riderAt(15.0f);
    EXPECT_EQ(reader.seen, 2);
}

}  // namespace
}  // namespace rivals_test

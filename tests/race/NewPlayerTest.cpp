// What tells a new player what is going on in a race: the keys (shown in the first race and on the
// pause screen of a desktop run), the boost and view keys, the health bars and the flash of a bump,
// and the end screens' lines.
#include "RaceRun.h"
#include "game/race/BumpFeedback.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace racetest {
namespace {

bool shown(eng::Engine& e, const std::string& name) {
    const eng::GameObject* o = e.Find(name);
    return o && o->activeInHierarchy();
}

// Also inside a hidden panel.
bool exists(eng::Engine& e, const std::string& name) {
    for (const auto& o : e.objects())
        if (o->name() == name && !o->destroyPending()) return true;
    return false;
}

std::string textOf(eng::Engine& e, const std::string& name) {
    eng::GameObject* o = e.Find(name);
    eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "";
}

// Space and V are the boost button and the view button of a desktop; a phone has neither.
TEST_F(RaceTest, SpaceBoostsAndVChangesTheViewOnADesktop) {
    for (bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "desktop");
        RaceRun run(dir);
        const int at = kReleaseFrame + 10;
        run.script(std::to_string(at) + " key down Space\n" + std::to_string(at + 1) + " key up Space\n" +
                       std::to_string(at + 5) + " key down V\n" + std::to_string(at + 6) + " key up V\n",
                   phone);
        run.start(1);
        run.frames(at - 1);
        game::boostercollision::boostCount = 1;
        auto* camera = run.engine.FindObjectOfType<game::MotorCamera>();
        ASSERT_NE(camera, nullptr);
        const int view = game::MotorCamera::camCounter;
        run.frames(8);
        EXPECT_EQ(game::boostercollision::boostCount, phone ? 1 : 0);
        EXPECT_EQ(game::playerControl::instance->isPicked, !phone);
        // Two draws from 1..3 can both land on the old view; this seed's do not.
        EXPECT_EQ(game::MotorCamera::camCounter != view, !phone);
    }
}

TEST_F(RaceTest, TheKeysShowInTheFirstRaceOnlyAndOnThePauseScreen) {
    RaceRun run(dir);
    run.script("", false);
    run.start(1);
    run.frames(100);
    EXPECT_FALSE(shown(run.engine, "KeysHelpPanel")) << "not before the riding";
    run.frames(kReleaseFrame + 5 - 100);
    EXPECT_TRUE(shown(run.engine, "KeysHelpPanel"));
    EXPECT_NE(textOf(run.engine, "KeysHelpText").find("Space: boost"), std::string::npos);
    // Not over the pause screen, and the pause does not count.
    auto* race = run.engine.FindObjectOfType<game::SimpleGUI>();
    race->pause_Func();
    run.frames(300);
    EXPECT_FALSE(shown(run.engine, "KeysHelpPanel"));
    race->resume_Func();
    run.frames(1);
    EXPECT_TRUE(shown(run.engine, "KeysHelpPanel"));
    run.frames(180);
    EXPECT_FALSE(shown(run.engine, "KeysHelpPanel"));
    EXPECT_EQ(run.prefs().GetString("KeysHelpSeen"), "True");

    run.start(2);  // the next race
    run.frames(150);
    EXPECT_FALSE(shown(run.engine, "KeysHelpPanel"));
    EXPECT_TRUE(exists(run.engine, "PauseKeys")) << "the pause screen keeps them";

    RaceRun phone(dir / "phone");
    phone.script("", true);
    phone.start(1);
    phone.frames(150);
    EXPECT_FALSE(exists(phone.engine, "KeysHelpPanel"));
    EXPECT_FALSE(exists(phone.engine, "PauseKeys"));
}

// The HUD's health loses a bar at every bump and the screen flashes red; the fall flashes too.
TEST_F(RaceTest, ABumpFlashesAndTakesAHealthBar) {
    RaceRun run(dir);
    run.script("", false);
    run.start(1);
    run.frames(kReleaseFrame + 5);
    auto* feedback = run.engine.FindObjectOfType<game::BumpFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_EQ(feedback->healthBars.size(), 4u);
    auto lit = [&] {
        int n = 0;
        for (auto& bar : feedback->healthBars) n += bar->color.w > 0.5f ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 4);
    EXPECT_FALSE(feedback->flash->enabled());

    for (int hitsLeft : {2, 1, 0}) {
        SCOPED_TRACE(hitsLeft);
        game::playerControl::counter = hitsLeft;  // as a bump by a rival leaves it
        run.frames(1);
        EXPECT_TRUE(feedback->flash->enabled());
        EXPECT_EQ(lit(), hitsLeft + 1);
        run.frames(15);
        EXPECT_FALSE(feedback->flash->enabled()) << "the flash is short";
    }
    game::SimpleGUI::isRevive = true;  // the fourth bump: the fall
    game::SimpleGUI::isStop = true;
    run.frames(1);
    EXPECT_TRUE(feedback->flash->enabled());
    EXPECT_EQ(lit(), 0);
}

// The end screens say what happened and what the race won.
TEST_F(RaceTest, EndScreensSayWhatHappenedAndTheCoinsWon) {
    struct Case {
        bool cleared;
        bool crossedTheLine;
        int coins;
        const char* line;
        const char* tip;  // game over only
    } cases[] = {
        {false, true, 12, "LEVEL 3  -  12 coins won", "crossed the line last"},
        {false, false, 1, "LEVEL 3  -  1 coin won", "four bumps fell you"},
        {true, true, 40, "LEVEL 3 done: the next level is open  -  40 coins won", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RaceRun run(dir);
        run.script("", false);
        run.start(3);
        run.frames(5);
        auto* race = run.engine.FindObjectOfType<game::SimpleGUI>();
        ASSERT_NE(race, nullptr);
        game::playerControl::isClear = c.crossedTheLine;
        game::coinCounter::newcounter = c.coins;
        if (c.cleared) {
            race->isGamecomplete();
            EXPECT_EQ(textOf(run.engine, "LevelClearHint"), c.line);
        } else {
            race->isGameover();
            EXPECT_EQ(textOf(run.engine, "GameOverHint"), c.line);
            EXPECT_NE(textOf(run.engine, "GameOverTip").find(c.tip), std::string::npos) << textOf(run.engine, "GameOverTip");
        }
    }
}

}  // namespace
}  // namespace racetest

// What tells a new player what is going on in a race: the keys (shown in the first race and on the
// pause screen of a desktop run), how to ride with a phone (the same on a phone), the boost and view keys, the health bars and the flash of a bump,
// and the end screens' lines.
#include <filesystem>
#include <vector>

#include "RaceRun.h"
#include "game/race/BumpFeedback.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/TiltHelp.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/replay/Watching.h"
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

glm::vec2 placeOf(eng::Engine& e, const std::string& name) {
    const eng::GameObject* o = e.Find(name);
    return o ? glm::vec2(o->transform().localPosition()) : glm::vec2(-1e9f);
}

// Every text inside an object, hidden ones too.
void textsIn(const eng::GameObject& o, std::vector<const eng::Text*>& into) {
    if (const auto* t = o.GetComponent<eng::Text>()) into.push_back(t);
    for (int i = 0; i < o.transform().childCount(); ++i) textsIn(o.child(i), into);
}

// A phone's first race: the pictures from the countdown, under the lights, then up over the horizon
// while the riders go, for a few seconds of riding (a pause does not count), then never again.
TEST_F(RaceTest, APhonesFirstRaceShowsHowToRideFromTheCountdownIntoTheRiding) {
    RaceRun run(dir);
    run.script("", true);
    run.start(1);
    run.frames(60);
    ASSERT_TRUE(shown(run.engine, "TiltHelpPanel")) << "with the countdown";
    auto* help = run.engine.FindObjectOfType<game::TiltHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(placeOf(run.engine, "TiltHelpPanel"), help->countdownAt);
    run.frames(kReleaseFrame + 5 - 60);
    EXPECT_TRUE(shown(run.engine, "TiltHelpPanel"));
    EXPECT_EQ(placeOf(run.engine, "TiltHelpPanel"), help->ridingAt) << "clear of the road once the riders go";

    auto* race = run.engine.FindObjectOfType<game::SimpleGUI>();
    race->pause_Func();
    run.frames(300);
    EXPECT_FALSE(shown(run.engine, "TiltHelpPanel")) << "the pause screen has its own";
    EXPECT_TRUE(shown(run.engine, "PauseRideHelp"));
    race->resume_Func();
    run.frames(1);
    EXPECT_TRUE(shown(run.engine, "TiltHelpPanel")) << "the pause does not count";
    run.frames(static_cast<int>(game::TiltHelp::kRiddenFor * 30.0f) + 10);
    EXPECT_FALSE(shown(run.engine, "TiltHelpPanel"));
    EXPECT_EQ(run.prefs().GetString("TiltHelpSeen"), "True");
    EXPECT_EQ(run.prefs().GetString("KeysHelpSeen"), "") << "the keys are another lesson";

    run.start(2);
    run.frames(kReleaseFrame + 30);
    EXPECT_FALSE(shown(run.engine, "TiltHelpPanel"));
    EXPECT_TRUE(exists(run.engine, "PauseRideHelp")) << "the pause screen keeps it";
}

// Who is shown it: phone players who have not ridden through it, whatever the keyboard taught them.
TEST_F(RaceTest, HowToRideIsForPhonePlayersWhoHaveNotRiddenThroughIt) {
    struct Case {
        const char* name;
        bool phone;
        const char* keysSeen;
        const char* tiltSeen;
        int riddenFrames;  // a first race left this early
        bool taught;
    } cases[] = {
        {"desktop", false, "", "", 0, false},
        {"phone, new", true, "", "", 0, true},
        {"phone, after the desktop's keys", true, "True", "", 0, true},
        {"phone, seen", true, "", "True", 0, false},
        {"phone, first race left after a second", true, "", "", 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "case");
        RaceRun run(dir / "case");
        run.script("", c.phone);
        run.prefs().SetString("KeysHelpSeen", c.keysSeen);
        run.prefs().SetString("TiltHelpSeen", c.tiltSeen);
        if (c.riddenFrames > 0) {
            run.start(1);
            run.frames(kReleaseFrame + c.riddenFrames);
        }
        run.start(1);
        run.frames(kReleaseFrame + 5);
        EXPECT_EQ(shown(run.engine, "TiltHelpPanel"), c.taught);
        EXPECT_EQ(exists(run.engine, "PauseRideHelp"), c.phone);
        EXPECT_EQ(exists(run.engine, "PauseKeys"), !c.phone);
    }
}

// A kept race watched from the mode screen plays without the player's hands: a new player's first
// race teaches them nothing over it, and what the race remembers of its lessons stays as it was.
TEST_F(RaceTest, AWatchedRaceTeachesNoControls) {
    struct Case {
        const char* name;
        bool phone;
        const char* panel;
        const char* seenKey;
    } cases[] = {
        {"phone", true, "TiltHelpPanel", "TiltHelpSeen"},
        {"desktop", false, "KeysHelpPanel", "KeysHelpSeen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir / "case");
        RaceRun run(dir / "case");
        run.script("", c.phone);
        auto& watching = run.engine.addService(std::make_unique<game::Watching>(dir / "case" / "replays", run.engine.log()));
        watching.started({1, 48.6});
        run.start(1);
        bool everShown = false;
        // The countdown, then longer than either lesson lasts.
        for (int i = 0; i < kReleaseFrame + 300; ++i) {
            run.frames(1);
            everShown = everShown || shown(run.engine, c.panel);
        }
        EXPECT_FALSE(everShown);
        EXPECT_EQ(run.prefs().GetString(c.seenKey), "");

        // Back from watching, the player's own first race still has its lesson.
        watching.stopped();
        run.start(1);
        run.frames(kReleaseFrame + 5);
        EXPECT_TRUE(shown(run.engine, c.panel));
    }
}

// Readable on a phone: at 844x390 (and 568x320) the race's 1280x720 layout shows at 390/720 (and
// 320/720) of its size, and a text a player must read needs 12 CSS px there.
TEST_F(RaceTest, HowToRideReadsOnAPhonesScreen) {
    RaceRun run(dir);
    run.script("", true);
    run.start(1);
    run.frames(5);
    for (const char* panel : {"TiltHelpPanel", "PauseRideHelp"}) {
        SCOPED_TRACE(panel);
        const eng::GameObject* o = nullptr;
        for (const auto& candidate : run.engine.objects())
            if (candidate->name() == panel) o = candidate.get();
        ASSERT_NE(o, nullptr);
        std::vector<const eng::Text*> texts;
        textsIn(*o, texts);
        EXPECT_GE(texts.size(), 3u);
        for (const eng::Text* t : texts) EXPECT_GE(t->fontSize * 320.0f / 720.0f, 12.0f) << t->text;
    }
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

/*
 * Runs whole races in the fixture's engine, one simulated frame at a time, and checks what the
 * race controller does to panels, sound, saved preferences and scenes. Preferences are written
 * before startRace, because setting up the race reads them; the tests then step frames, press a
 * button by calling its handler, and look at the result. Much of the race state is static and
 * outlives a scene, so a test can plant values before a race and rely on setup to clear some and
 * keep others. Flags and saved values are checked right after a press, but a scene change needs
 * another engine step.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "racecontrol/RaceFixture.h"

using game::SimpleGUI;
using racetest::kFrame;
using racetest::RaceFixture;

namespace {

// One row of the level table: the stored level and what setup must make of it. The hot flag
// selects the skybox and decides which of two alternative children is active on the three track
// objects.
struct LevelCase {
    int level;  // 0: "EnvNumber" absent
    float finishZ;  // < 0: the finish line stays where the scene put it
    bool hot;
};

TEST_F(RaceFixture, SetupByLevelPlacesFinishAndPicksScenery) {
    // Levels 1 to 10 move the finish by 100 per level from 500, so level 5 gives 900 and level 10
    // gives 1400. The rows sit on the edges: 5 and 6 straddle the change to hot scenery, while 0,
    // 11 and -3 fall outside the range and must leave the finish alone and stay cold.
    const LevelCase cases[] = {{0, -1, false}, {1, 500, false}, {5, 900, false}, {6, 1000, true},
                               {10, 1400, true}, {11, -1, false}, {-3, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Without this, the level stored by the previous row would still be there when a row needs
        // the key to be absent.
        prefs().DeleteAll();
        startRace(c.level);
        const glm::vec3 finish = gui->finishLine->transform().position();
        if (c.finishZ < 0) {
            EXPECT_EQ(finish, racetest::kSceneFinish);
        } else {
            EXPECT_FLOAT_EQ(finish.x, -12.38903f);
            EXPECT_FLOAT_EQ(finish.y, 0.25f);
            EXPECT_FLOAT_EQ(finish.z, c.finishZ);
        }
        EXPECT_EQ(eng::renderSettings(engine).skybox, c.hot ? hot : cold);
        for (auto* track : {&gui->track1, &gui->track2, &gui->track3}) {
            EXPECT_EQ(trackChild(*track, 0).activeSelf(), c.hot);
            EXPECT_EQ(trackChild(*track, 1).activeSelf(), !c.hot);
        }
        // The rider's child 6 goes with the cold scenery, so it is switched the opposite way to
        // child 0 of the tracks.
        EXPECT_EQ(riderObject->child(6).activeSelf(), !c.hot);
        EXPECT_EQ(gui->lvlNumber, c.level);
    }
}

struct BikeCase {
    int cycle;
    float maxSpeed, boost;
    int paint;  // 1..3, 0: the scene's material is left as it is
};

// The order of the rows matters. The third race expects 14 and 1.5 because bicycle 2 raced just
// before it, and the fifth expects 16 and 2 left by bicycle 3. Paint does not carry over in this
// way: each of those races expects no texture at all.
TEST_F(RaceFixture, SetupByBicycleKeepsPreviousValuesForUnknownBicycle) {
    // Races one after another in one run of the app: an unknown bicycle keeps the last race's values.
    const BikeCase races[] = {{0, 12.0f, 0.0f, 0}, {2, 14.0f, 1.5f, 2}, {0, 14.0f, 1.5f, 0},
                              {3, 16.0f, 2.0f, 3}, {4, 16.0f, 2.0f, 0}, {1, 12.0f, 1.0f, 1}};
    for (const auto& r : races) {
        SCOPED_TRACE(r.cycle);
        prefs().SetInt("CycleCount", r.cycle);
        startRace(1, 0);
        EXPECT_FLOAT_EQ(game::playerControl::maxSpeed, r.maxSpeed);
        EXPECT_FLOAT_EQ(game::playerControl::boost_speed, r.boost);
        auto* renderer = gui->playerBody->GetComponent<eng::MeshRenderer>();
        // Paint numbers start at 1 and the array at 0, so bicycle 2 is compared with paint[1]; 0
        // means that no texture was set.
        EXPECT_EQ(renderer->material->mainTexture, r.paint ? paint[r.paint - 1] : nullptr);
        // Only the rider is painted, not every renderer sharing its material.
        EXPECT_EQ(bikeMaterial->mainTexture, nullptr);
    }
}

// Everything setup touches is first given the opposite of its expected value, so a reset that was
// left out shows up. The free revive flag and the life count are planted too, but those two must
// come through unchanged.
TEST_F(RaceFixture, SetupStartsEveryRaceFromAClearState) {
    SimpleGUI::IsPause = SimpleGUI::isGameOver = SimpleGUI::isLevelclear = true;
    SimpleGUI::isStop = SimpleGUI::isRevive = SimpleGUI::isWatchVideo = true;
    SimpleGUI::reviveCount = 3;
    SimpleGUI::firstTime = false;
    game::boostercollision::boostCount = 4;
    game::boostercollision::LifeCount = 2;
    game::coinCounter::newcounter = 7;
    engine.time().setTimeScale(0.0f);
    eng::audio(engine).setListenerVolume(0.0f);
    prefs().SetInt("FPS", 1);

    // The scene is loaded here without startRace so that the test can look between the creation of
    // the controller and the first frame. The two counters must already be zero at this point; the
    // remaining checks wait for the step below.
    engine.loadNow(engine.scenes().indexOf("Gameplay"));
    // The counters are zeroed when the controller is created, before any setup of the race.
    EXPECT_EQ(game::boostercollision::boostCount, 0);
    EXPECT_EQ(game::coinCounter::newcounter, 0);
    engine.step(kFrame);

    EXPECT_FALSE(SimpleGUI::IsPause || SimpleGUI::isGameOver || SimpleGUI::isLevelclear);
    EXPECT_FALSE(SimpleGUI::isStop || SimpleGUI::isRevive || SimpleGUI::isWatchVideo);
    EXPECT_EQ(SimpleGUI::reviveCount, 0);
    EXPECT_FALSE(SimpleGUI::firstTime) << "one free revive per run of the app";
    EXPECT_EQ(game::boostercollision::LifeCount, 2) << "lives carry over";
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(eng::audio(engine).listenerVolume(), 1.0f);
    EXPECT_EQ(engine.app().sleepTimeout(), eng::Application::kSleepNever);
    EXPECT_FALSE(shown(gui->pausePanel));
    EXPECT_FALSE(shown(gui->statsPanel));
    EXPECT_FALSE(shown(gui->lifeBar));
    EXPECT_TRUE(shown(gui->Fpstext));

    // The frame rate text is shown for 1 and hidden for 2; the second race proves that the choice
    // is read again at each setup.
    prefs().SetInt("FPS", 2);
    startRace(1);
    EXPECT_FALSE(shown(gui->Fpstext));
}

// Lamp 2 comes on between about 2.6 and 3.1 seconds of game time and lamp 3 about half a second
// later. The five seconds spent paused would light both if the countdown ran on real time, so the
// short waits after the second press also prove that it resumes where it stopped.
TEST_F(RaceFixture, BackKeyInCountdownHoldsTheStartLights) {
    startRace(1);
    seconds(2.6);
    EXPECT_TRUE(lampOn(1));
    EXPECT_FALSE(lampOn(2));

    backKey();
    EXPECT_TRUE(SimpleGUI::IsPause);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(shown(gui->pausePanel));
    EXPECT_FALSE(shown(gui->idlePanel));
    seconds(5.0);
    EXPECT_FALSE(lampOn(2)) << "the lights wait while paused";

    backKey();
    EXPECT_FALSE(SimpleGUI::IsPause);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown(gui->pausePanel));
    EXPECT_TRUE(shown(gui->idlePanel));
    seconds(0.5);
    EXPECT_TRUE(lampOn(2));
    EXPECT_FALSE(lampOn(3));
    seconds(0.5);
    EXPECT_TRUE(lampOn(3));
}

TEST_F(RaceFixture, BackKeyDoesNothingOnceTheRaceHasEnded) {
    // The flags are static, so the second round depends on startRace clearing the one set in the
    // first; otherwise it would pass because of the wrong flag.
    for (bool* ended : {&SimpleGUI::isGameOver, &SimpleGUI::isLevelclear}) {
        startRace(1);
        *ended = true;
        backKey();
        EXPECT_FALSE(SimpleGUI::IsPause);
        EXPECT_FALSE(shown(gui->pausePanel));
    }
}

TEST_F(RaceFixture, MusicStartsWithTheReleaseAndFollowsTheSwitchOnUnpause) {
    for (const char* music : {"True", "False"}) {
        SCOPED_TRACE(music);
        prefs().SetString("MusicOn", music);
        // Play counts add up across races, so they are cleared for the second setting to start
        // from zero.
        heard->clear();
        startRace(1);
        frames(3);
        EXPECT_FALSE(musicPlaying());
        game::MotorCamera::isGameStart = true;
        frames(1);
        EXPECT_EQ(musicPlaying(), std::string(music) == "True");
        // Extra frames with the start flag still set would raise the count above one if the music
        // were started on each frame instead of on the change.
        frames(5);
        EXPECT_EQ(heard->playCount("music"), std::string(music) == "True" ? 1 : 0) << "started once";

        backKey();
        EXPECT_FALSE(musicPlaying());
        backKey();
        EXPECT_EQ(musicPlaying(), std::string(music) == "True");
    }
}

// Three frame rates show that the bar counts seconds and not frames. If its time were 5 seconds,
// the loss would have to come on frame 150, 100 and 300 in turn, and not one frame earlier.
TEST_F(RaceFixture, ReviveBarFillsInGameTimeThenTheRaceIsLost) {
    for (double fps : {30.0, 20.0, 60.0}) {
        SCOPED_TRACE(fps);
        startRace(1);
        game::MotorCamera::isGameStart = true;
        frames(2);
        deathBlow();
        // Rounding to the nearest whole number keeps a product that lands a hair below it from
        // losing a frame. From here on this local count hides the frames() helper, so the loop has
        // to step the engine directly.
        const int frames = static_cast<int>(std::lround(gui->time * fps));
        for (int i = 0; i < frames - 1; ++i) engine.step(1.0 / fps);
        EXPECT_TRUE(shown(gui->lifeBar));
        EXPECT_FALSE(SimpleGUI::isGameOver);
        engine.step(1.0 / fps);
        EXPECT_TRUE(SimpleGUI::isGameOver);
        EXPECT_FALSE(shown(gui->lifeBar));
        EXPECT_TRUE(shown(gui->FailBar));
        EXPECT_FALSE(shown(gui->idlePanel));
        EXPECT_FALSE(musicPlaying());
        // The loss and the game over screen are separate stages: at this moment only the fail bar
        // may be up.
        EXPECT_FALSE(shown(gui->gmOvrpanel));
    }
}

TEST_F(RaceFixture, ReviveBarHoldsWhilePaused) {
    startRace(1);
    deathBlow();
    frames(30);
    backKey();
    const float fill = gui->fillBarImg->fillAmount();
    // The fill is elapsed time divided by the full time. One frame more than the 30 above has
    // passed at 30 frames a second, which makes 31/30 of a second.
    EXPECT_NEAR(fill, 31.0f / 30.0f / gui->time, 1e-4f);
    // Ten real seconds go by in large steps; with the time scale at zero, none of them may reach
    // the bar.
    for (int i = 0; i < 10; ++i) engine.step(1.0);
    EXPECT_FLOAT_EQ(gui->fillBarImg->fillAmount(), fill);
    EXPECT_TRUE(shown(gui->lifeBar));
    EXPECT_FALSE(SimpleGUI::isGameOver);
    backKey();
    frames(1);
    EXPECT_GT(gui->fillBarImg->fillAmount(), fill);
}

// Closing the revive bar and declining the video lead to the same loss, so both handlers run
// through one set of checks. The waits bracket the delay: one frame plus 2.9 seconds is about
// 2.93, still too early, and another 0.2 brings it to about 3.13.
TEST_F(RaceFixture, GameOverScreenOpensThreeSecondsAfterTheLoss) {
    struct Loss {
        const char* name;
        void (SimpleGUI::*press)();
    };
    const Loss losses[] = {{"close", &SimpleGUI::close_Func}, {"no", &SimpleGUI::No_Func}};
    for (const auto& l : losses) {
        SCOPED_TRACE(l.name);
        startRace(1);
        deathBlow();
        frames(2);
        std::invoke(l.press, gui);
        EXPECT_TRUE(SimpleGUI::isGameOver);
        frames(1);
        EXPECT_FALSE(shown(gui->lifeBar));
        EXPECT_FALSE(shown(gui->VideoPanel));
        seconds(2.9);
        EXPECT_FALSE(shown(gui->gmOvrpanel));
        seconds(0.2);
        EXPECT_TRUE(shown(gui->gmOvrpanel));
        EXPECT_FALSE(shown(gui->FailBar));
        for (auto* p : {&gui->statsPanel, &gui->speedPanel, &gui->distPanel, &gui->posPanel}) EXPECT_TRUE(shown(*p));
        EXPECT_FALSE(boostEffect->activeSelf());
    }
}

// What one press of the revive button must leave behind. The revive count and the lives are totals
// after the press, not changes made by it.
struct RevivePress {
    const char* what;
    bool revived, videoOffer, gameOver;
    int reviveCount, lives;
};

TEST_F(RaceFixture, ReviveButtonFreeOnceThenLivesThenVideoThenGameOver) {
    game::boostercollision::LifeCount = 2;
    startRace(1);
    game::MotorCamera::isGameStart = true;
    // The rows run in a single race and build on each other. The free revive leaves the count at
    // 0, the two lives take it to 2, and the video offer takes it to 3 with nothing left to pay.
    // At 3 the next press ends the race and changes neither total.
    const RevivePress presses[] = {
        {"free revive of the run", true, false, false, 0, 2},
        {"paid with a life", true, false, false, 1, 1},
        {"paid with the last life", true, false, false, 2, 0},
        {"no life: video offer", false, true, false, 3, 0},
        {"fourth attempt", false, false, true, 3, 0},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        frames(3);
        deathBlow();
        frames(3);
        EXPECT_TRUE(shown(gui->lifeBar));
        gui->watch_video();
        EXPECT_EQ(SimpleGUI::isRevived, p.revived);
        EXPECT_EQ(SimpleGUI::isWatchVideo, p.videoOffer);
        EXPECT_EQ(SimpleGUI::isGameOver, p.gameOver);
        EXPECT_EQ(SimpleGUI::reviveCount, p.reviveCount);
        EXPECT_EQ(game::boostercollision::LifeCount, p.lives);
        EXPECT_FALSE(SimpleGUI::firstTime);
        if (p.videoOffer) {
            EXPECT_TRUE(shown(gui->VideoPanel));
            EXPECT_FALSE(shown(gui->lifeBar));
            // This is longer than the bar needs to fill, so a bar still running behind the offer
            // would end the race here.
            seconds(gui->time + 1.0f);
            EXPECT_FALSE(SimpleGUI::isGameOver) << "the bar stops while the video is offered";
            EXPECT_FALSE(shown(gui->lifeBar));
            // A finished video leaves its mark in the store; the next frame turns it into a revive.
            prefs().SetString("videoWatched", "True");
            frames(1);
            EXPECT_TRUE(SimpleGUI::isRevived);
            EXPECT_FALSE(SimpleGUI::isWatchVideo);
            EXPECT_FALSE(shown(gui->VideoPanel));
            EXPECT_EQ(reopened()->GetString("videoWatched"), "False");
        }
        // The live flag is tested instead of the row's expectation because the video row is
        // revived only after its press. The wait outlasts the two-second revive, so the next row's
        // blow meets a rider who is back in the race.
        if (SimpleGUI::isRevived) {
            seconds(2.2);
            EXPECT_FALSE(SimpleGUI::isRevived);
            EXPECT_FALSE(SimpleGUI::isStop);
        }
    }
}

// The two values at the end tell the outcomes apart. A free revive would leave the count at 0 and
// the life unspent, and a count still at the planted 3 would end the race; 1 and 0 mean that the
// count was cleared and the life was paid.
TEST_F(RaceFixture, ANewRaceHasNoFreeReviveLeftButFreshAttempts) {
    startRace(1);
    deathBlow();
    frames(1);
    gui->watch_video();
    EXPECT_TRUE(SimpleGUI::isRevived);
    seconds(2.2);

    game::boostercollision::LifeCount = 1;
    SimpleGUI::reviveCount = 3;
    startRace(1);
    deathBlow();
    frames(1);
    gui->watch_video();
    EXPECT_TRUE(SimpleGUI::isRevived);
    EXPECT_EQ(SimpleGUI::reviveCount, 1);
    EXPECT_EQ(game::boostercollision::LifeCount, 0);
}

TEST_F(RaceFixture, ReviveRestoresTheRiderAndFlickersItsBody) {
    startRace(1);
    game::MotorCamera::isGameStart = true;
    frames(2);
    deathBlow();
    // The hits are emptied by hand, so the 3 found after the revive must have been put there by
    // it.
    game::playerControl::counter = 0;
    frames(2);
    gui->watch_video();
    // A second tap in the same frame spends nothing.
    game::boostercollision::LifeCount = 1;
    // The life granted just above gives this second press something to spend; if the press were
    // accepted, the life would be gone and the count would rise to 1.
    gui->watch_video();
    EXPECT_EQ(game::boostercollision::LifeCount, 1);
    EXPECT_EQ(SimpleGUI::reviveCount, 0);

    auto* body = bodyObject->GetComponent<eng::MeshRenderer>();
    int hiddenFrames = 0;
    for (int i = 0; i < 60; ++i) {  // the 2 s of the revive
        engine.step(kFrame);
        if (!body->enabled()) ++hiddenFrames;
        // The value 1 is written again after each step, including the last, so the 3 expected
        // below also shows that the refill comes at the end of the revive and overwrites hits
        // taken during it.
        game::playerControl::counter = 1;  // a hit during the revive costs nothing
        ASSERT_FALSE(SimpleGUI::isStop);
    }
    EXPECT_GT(hiddenFrames, 0);
    // Sixty frames make up the two seconds exactly; one more lets the revive finish. The isRevived
    // flag is checked only after a further half second, together with the end of the flicker.
    engine.step(kFrame);
    EXPECT_EQ(game::playerControl::counter, 3);
    EXPECT_TRUE(game::playerControl::doOnce);
    EXPECT_FALSE(SimpleGUI::isRevive);
    EXPECT_TRUE(gui->anim->IsPlaying("ride"));
    seconds(0.5);
    EXPECT_FALSE(SimpleGUI::isRevived);
    EXPECT_TRUE(body->enabled()) << "the flicker always ends with the body shown";
}

// The body's visibility is recorded as a string that grows only when the state changes, so the
// length of each phase does not matter. Steps of 10 ms are used because whole phases could fall
// between two frames of the usual length.
TEST_F(RaceFixture, OneFlickerHidesTheBodyThreeTimesAndEndsShown) {
    startRace(1);
    auto* body = bodyObject->GetComponent<eng::MeshRenderer>();
    gui->Revive_Func();
    // The first character is taken before any step: the body is already hidden when the call
    // returns, which is why the expected string begins with 0.
    std::string seen(1, body->enabled() ? '1' : '0');
    for (int i = 0; i < 40; ++i) {
        engine.step(0.01);
        const char now = body->enabled() ? '1' : '0';
        if (now != seen.back()) seen += now;
    }
    EXPECT_EQ(seen, "010101");
}

// The clear panel and the unlock arrive together about two seconds after the flag is set: neither
// may exist at about 1.93 seconds and both must at about 2.13. Clearing level 3 writes the key for
// level 4, with the text \"0\" as its value.
TEST_F(RaceFixture, LevelClearUnlocksTheNextLevelAndSavesIt) {
    startRace(3);
    game::MotorCamera::isGameStart = true;
    frames(3);
    SimpleGUI::isLevelclear = true;
    frames(1);
    EXPECT_TRUE(shown(gui->CompleteBar));
    EXPECT_FALSE(shown(gui->idlePanel));
    EXPECT_FALSE(musicPlaying());
    seconds(1.9);
    EXPECT_FALSE(shown(gui->LvlClearPanel));
    EXPECT_FALSE(prefs().HasKey("EnvNumber4"));
    seconds(0.2);
    EXPECT_TRUE(shown(gui->LvlClearPanel));
    EXPECT_FALSE(shown(gui->CompleteBar));
    EXPECT_TRUE(shown(gui->statsPanel));
    EXPECT_EQ(reopened()->GetString("EnvNumber4"), "0") << "the unlock is saved at once";

    // These two stop the test on failure, because the checks below index the first two events and
    // would read past the end of a shorter list.
    ASSERT_EQ(events->count("LevelStart"), 1);
    ASSERT_EQ(events->count("LevelComplete"), 1);
    const eng::AnalyticsParams level3{{"level", 3}};
    EXPECT_EQ(events->events()[0].name, "LevelStart");
    EXPECT_EQ(events->events()[0].params, level3);
    EXPECT_EQ(events->events()[1].params, level3);
}

struct ExitCase {
    const char* name;
    void (SimpleGUI::*press)();
    int level;
    const char* scene;
    int levelAfter;
};

TEST_F(RaceFixture, LeavingTheRaceBanksTheCoinsAndSavesThem) {
    // Going on from level 3 stores 4 and races again, while level 10 is the last: its number stays
    // as it is and the player lands in the shop. Each exit banks the same 7 coins on top of 100.
    const ExitCase exits[] = {
        {"restart", &SimpleGUI::restart_Func, 3, "Gameplay", 3},
        {"home", &SimpleGUI::home, 3, "Shop", 3},
        {"next level", &SimpleGUI::loadNextLevel, 3, "Gameplay", 4},
        {"next after the last level", &SimpleGUI::loadNextLevel, 10, "Shop", 10},
    };
    for (const auto& x : exits) {
        SCOPED_TRACE(x.name);
        prefs().SetInt("coins", 100);
        startRace(x.level);
        game::coinCounter::newcounter = 7;
        game::boostercollision::boostCount = 2;
        std::invoke(x.press, gui);
        EXPECT_EQ(prefs().GetInt("coins"), 107);
        EXPECT_EQ(reopened()->GetInt("coins"), 107) << "the coins are saved at once";
        EXPECT_EQ(prefs().GetInt("EnvNumber"), x.levelAfter);
        // The saved values are checked before this step, while the old race is still loaded, so
        // banking cannot depend on the scene change.
        engine.step(kFrame);
        EXPECT_EQ(engine.scenes().activeName(), x.scene);
        // Only the exits that build a new race are checked for cleared counters, since it is the
        // creation of the race controller that zeroes them.
        if (std::string(x.scene) == "Gameplay") {
            EXPECT_EQ(game::coinCounter::newcounter, 0);
            EXPECT_EQ(game::boostercollision::boostCount, 0);
        }
    }
}

// Banking and unlocking stop at the top of the saved range instead of wrapping to a negative value.
TEST_F(RaceFixture, BankingAndUnlockingStopAtTheLargestValue) {
    constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
    // The first two sums would pass the top, by 4 and by 1, and must stop there. The third reaches
    // it exactly and the last, -5 + 7 = 2, is ordinary addition from a negative balance, so
    // neither may be altered by the limit.
    struct Case {
        int32_t coins;
        int won;
        int32_t coinsAfter;
    } cases[] = {{kTop - 3, 7, kTop}, {kTop, 1, kTop}, {kTop - 7, 7, kTop}, {-5, 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        prefs().SetInt("coins", c.coins);
        startRace(1);
        game::coinCounter::newcounter = c.won;
        gui->home();
        EXPECT_EQ(reopened()->GetInt("coins"), c.coinsAfter);
        engine.step(kFrame);
    }

    startRace(1);
    // The number is changed after setup, so the race itself was built for level 1 and the unlock
    // has to come from the stored value. Adding one to it would wrap to the smallest integer,
    // which is the key that must not appear.
    prefs().SetInt("EnvNumber", kTop);
    gui->isGamecomplete();
    EXPECT_TRUE(prefs().HasKey("EnvNumber" + std::to_string(kTop)));
    EXPECT_FALSE(prefs().HasKey("EnvNumber" + std::to_string(std::numeric_limits<int32_t>::min())));
}

// The scene changes only on the next step, so a second press still reaches the old controller with
// its 7 coins in hand. Banking them again would give 114.
TEST_F(RaceFixture, TwoTapsInOneFrameBankTheCoinsOnce) {
    for (auto press : {&SimpleGUI::restart_Func, &SimpleGUI::home}) {
        prefs().SetInt("coins", 100);
        startRace(1);
        game::coinCounter::newcounter = 7;
        std::invoke(press, gui);
        std::invoke(press, gui);
        EXPECT_EQ(prefs().GetInt("coins"), 107);
    }
}

// The second press must not skip a level: the number stays at 3, and only the destination changes,
// from another race to the shop.
TEST_F(RaceFixture, NextLevelTwiceInOneRaceGoesToTheShop) {
    startRace(2);
    gui->loadNextLevel();
    EXPECT_EQ(prefs().GetInt("EnvNumber"), 3);
    gui->loadNextLevel();
    EXPECT_EQ(prefs().GetInt("EnvNumber"), 3);
    engine.step(kFrame);
    EXPECT_EQ(engine.scenes().activeName(), "Shop");
}

TEST_F(RaceFixture, AutoReloadRestartsWithoutBankingCoins) {
    prefs().SetInt("coins", 100);
    startRace(2);
    game::coinCounter::newcounter = 7;
    // Pausing first leaves the time scale at 0, so the reload has to set it back to 1 itself, and
    // does so before the new scene is built.
    backKey();
    const int builds = buildCount;
    gui->AutoReload();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    engine.step(kFrame);
    EXPECT_EQ(buildCount, builds + 1);
    EXPECT_EQ(prefs().GetInt("coins"), 100);
    EXPECT_EQ(events->count("LevelStart"), 2);
}

struct SwitchCase {
    const char* sound;
    const char* music;
};

// The click and riding sounds depend on one switch and the music on the other; the mixed row
// catches code that reads the wrong one. The clicks add up over the round: one for pausing, two
// after resuming and four after the last two buttons.
TEST_F(RaceFixture, PauseAndResumeButtonsFollowTheSwitches) {
    const SwitchCase cases[] = {{"True", "True"}, {"False", "False"}, {"True", "False"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + "/" + c.music);
        prefs().SetString("SoundOn", c.sound);
        prefs().SetString("MusicOn", c.music);
        heard->clear();
        startRace(1);
        game::MotorCamera::isGameStart = true;
        frames(2);
        const bool sound = std::string(c.sound) == "True";
        const bool music = std::string(c.music) == "True";
        auto* riding = riderObject->GetComponent<eng::AudioSource>();

        gui->pause_Func();
        EXPECT_EQ(clicks(), sound ? 1 : 0);
        EXPECT_FALSE(riding->enabled());
        EXPECT_TRUE(SimpleGUI::IsPause);
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        EXPECT_TRUE(shown(gui->pausePanel));
        EXPECT_FALSE(shown(gui->idlePanel));
        frames(1);
        EXPECT_FALSE(musicPlaying());

        // A volume other than 1 is planted during the pause, so the full volume found afterwards
        // must come from resuming.
        eng::audio(engine).setListenerVolume(0.3f);
        gui->resume_Func();
        frames(1);
        EXPECT_EQ(clicks(), sound ? 2 : 0);
        EXPECT_TRUE(riding->enabled());
        // The riding source is enabled again in every row, but it plays only when sound is on;
        // being enabled does not mean being heard.
        EXPECT_EQ(heard->playCount("ride"), sound ? 1 : 0) << "the riding sound follows the sound switch";
        EXPECT_EQ(musicPlaying(), music);
        EXPECT_FALSE(SimpleGUI::IsPause);
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
        EXPECT_EQ(eng::audio(engine).listenerVolume(), 1.0f);
        EXPECT_FALSE(shown(gui->pausePanel));
        EXPECT_TRUE(shown(gui->idlePanel));

        gui->yes_Func();
        gui->No_Func();
        EXPECT_EQ(clicks(), sound ? 4 : 0);
    }
}

// Here the pause and its release take different paths: the button switches the riding source off,
// and the back key has to switch it on again although it was not what paused the race.
TEST_F(RaceFixture, BackKeyAfterThePauseButtonGivesTheRiderItsSoundBack) {
    startRace(1);
    game::MotorCamera::isGameStart = true;
    frames(2);
    gui->pause_Func();
    auto* riding = riderObject->GetComponent<eng::AudioSource>();
    EXPECT_FALSE(riding->enabled());
    backKey();
    EXPECT_FALSE(SimpleGUI::IsPause);
    EXPECT_TRUE(riding->enabled());
}

}  // namespace

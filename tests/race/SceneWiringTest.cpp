// The race scene as data: every reference its components look for is set, every button does what
// its screen says, and the level and bicycle pick the scenery, sky, field and paint they should.
#include "RaceRun.h"

#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/GameplayParts.h"
#include "platform/ui/UISystem.h"

namespace racetest {
namespace {

using game::playerControl;
using game::SimpleGUI;

// A race waiting for input that never comes.
struct QuietRace {
    // The empty script goes in before the scene is loaded, so the race starts as a desktop run
    // with no keys pressed. The single frame lets the requested load happen and the components
    // start, so a test can look at the built scene straight away.
    explicit QuietRace(const std::filesystem::path& dir, int level = 1, int bike = 1) : run(dir) {
        run.script("", false);
        run.start(level, bike);
        run.frames(1);
    }
    // Asks for the state with all parents counted, so a panel inside a hidden one reads as hidden.
    // A name that is not found also gives false.
    bool shown(const char* name) {
        eng::GameObject* o = run.engine.Find(name);
        return o && o->activeInHierarchy();
    }
    // A failed ASSERT in a helper leaves just the helper: the failure is recorded, the frame is
    // skipped and the calling test goes on. The frame after the press gives the game time to act
    // on it, such as loading a scene that the button asked for.
    void press(const char* name) {
        ASSERT_TRUE(eng::ui(run.engine).pressButton(name)) << name;
        run.frames(1);
    }
    RaceRun run;
};

// Rides 30 frames past the release, so that the start of the scene and the release itself have
// both run before the log is searched for complaints.
TEST_F(RaceTest, TheRaceSceneGivesItsComponentsEverythingTheyLookFor) {
    QuietRace race(dir);
    race.run.frames(kReleaseFrame + 30);
    for (const std::string& line : race.run.engine.log().lines()) {
        // Searching backwards from position 0 can match just at the start of the line, so a
        // message that merely contains the word further on does not fail the test.
        EXPECT_EQ(line.rfind("warning: ", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;
    }
    // Every button but the shades that keep taps off what lies behind a dialog does something.
    for (eng::Button* b : eng::ui(race.run.engine).buttonsInSceneOrder()) {
        const std::string& name = b->gameObject().name();
        // The length is tested first because size() is unsigned: for a name of three letters,
        // size() - 5 would wrap to a huge position and compare would throw.
        if (name.size() >= 5 && name.compare(name.size() - 5, 5, "Shade") == 0) continue;
        EXPECT_GT(b->bindingCount(), 0) << name;
    }
    EXPECT_TRUE(race.shown("idlePanel"));
    EXPECT_TRUE(game::MotorCamera::isGameStart);
}

// Goes through the race's buttons in one run, so each step starts from the state the last one
// left: the camera and the boost are tried after the pause has been lifted.
TEST_F(RaceTest, TheRaceButtonsPauseResumeTurnTheCameraAndBoost) {
    QuietRace race(dir);
    race.run.frames(kReleaseFrame + 10);
    race.press("PauseButton");
    EXPECT_TRUE(SimpleGUI::IsPause);
    EXPECT_TRUE(race.shown("pausePanel"));
    EXPECT_FALSE(race.shown("idlePanel"));
    // Frames still step while the time scale is 0, which is why the resume button can be pressed
    // during a pause.
    EXPECT_EQ(race.run.engine.time().timeScale(), 0.0f);
    race.press("ResumeButton");
    EXPECT_FALSE(SimpleGUI::IsPause);
    EXPECT_TRUE(race.shown("idlePanel"));
    EXPECT_EQ(race.run.engine.time().timeScale(), 1.0f);

    race.press("CameraButton");
    EXPECT_EQ(race.run.engine.FindObjectOfType<game::MotorCamera>()->prev, 1);
    // The view is drawn at random from 1 to 3 and may land on the old one, so the range is checked
    // and not a change.
    EXPECT_GE(game::MotorCamera::camCounter, 1);
    EXPECT_LE(game::MotorCamera::camCounter, 3);

    // Nobody rides for a booster here, so one is put in the rider's hands; the press must spend
    // it, from 1 to 0.
    game::boostercollision::boostCount = 1;
    race.press("BoostButton");
    EXPECT_TRUE(playerControl::isBoost);
    EXPECT_EQ(game::boostercollision::boostCount, 0);

    // Restarting from the pause starts the race over and leaves its coins behind.
    race.press("PauseButton");
    race.press("ReloadButton");
    // The first load came from QuietRace's constructor, so 2 means the button loaded the race
    // exactly once more.
    EXPECT_EQ(race.run.engine.scenes().loadCount(), 2);
    EXPECT_EQ(race.run.engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(race.run.prefs().HasKey("coins"));
}

// The screen pictures are painted once a run: a restart builds the scene again on the same pictures,
// while a picture asked for under a known name with other colours or sizes is painted anew.
TEST_F(RaceTest, ARestartReusesTheScreenPicturesAndOtherRecipesGetTheirOwn) {
    QuietRace race(dir);
    auto sprite = [&](const std::string& name) -> std::shared_ptr<eng::Texture> {
        for (eng::Image* img : race.run.engine.FindObjectsOfType<eng::Image>(true))
            if (img->gameObject().name() == name) return img->sprite;
        ADD_FAILURE() << "no picture " << name;
        return nullptr;
    };
    // Holding shared pointers keeps the old textures alive across the reload. An equal pointer
    // afterwards therefore means the same picture, not a new one that happens to reuse a freed
    // address.
    const auto pause = sprite("PauseButton"), dial = sprite("DialFace");
    race.run.frames(kReleaseFrame + 10);
    race.press("PauseButton");
    race.press("ReloadButton");
    ASSERT_EQ(race.run.engine.scenes().loadCount(), 2);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(sprite("PauseButton"), pause);
    EXPECT_EQ(sprite("DialFace"), dial);

    namespace art = scenes::gameplay::art;
    eng::Engine& e = race.run.engine;
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const auto redButton = art::button(e, "PauseButton", {100, 50}, red);
    EXPECT_EQ(art::button(e, "PauseButton", {100, 50}, red), redButton);
    // Each of these keeps the name but changes something else: the colour, the width from 100 to
    // 120, the extra 4.0f argument, or a panel instead of a button. A lookup by name alone would
    // hand back the red button for them.
    for (const auto& other : {art::button(e, "PauseButton", {100, 50}, blue), art::button(e, "PauseButton", {120, 50}, red),
                              art::button(e, "PauseButton", {100, 50}, red, 4.0f), art::panel(e, "PauseButton", {100, 50}, red, red)})
        EXPECT_NE(other, redButton);
    EXPECT_NE(art::button(e, "PauseButton", {100, 50}, blue)->pixels(), redButton->pixels());
}

// Three separate races, each with its own save folder and its own scope, so neither saved keys nor
// a live engine carry over: a free revive, a closed bar, and a second revive that is offered for a
// video.
TEST_F(RaceTest, TheReviveBarAndTheVideoOfferButtons) {
    {
        QuietRace race(dir / "free");
        race.run.frames(kReleaseFrame + 10);
        // The two flags a fall sets are written by hand, which spares the test from steering into
        // rivals four times. The frames that follow let the controller notice them and bring up
        // the bar.
        SimpleGUI::isStop = SimpleGUI::isRevive = true;
        race.run.frames(2);
        EXPECT_TRUE(race.shown("lifeBar"));
        race.press("ReviveButton");
        EXPECT_FALSE(SimpleGUI::firstTime);
        race.run.frames(1);
        EXPECT_FALSE(SimpleGUI::isStop);
        EXPECT_FALSE(race.shown("lifeBar"));
    }
    {
        QuietRace race(dir / "close");
        race.run.frames(kReleaseFrame + 10);
        SimpleGUI::isStop = SimpleGUI::isRevive = true;
        race.run.frames(2);
        race.press("CloseButton");
        EXPECT_TRUE(SimpleGUI::isGameOver);
        EXPECT_FALSE(race.shown("lifeBar"));
    }
    {
        QuietRace race(dir / "video");
        race.run.frames(kReleaseFrame + 10);
        // This has to come after the race is built, because RaceRun's constructor resets the
        // class-wide fields. With the free revive marked as used, the same button opens the video
        // offer instead of reviving.
        SimpleGUI::firstTime = false;
        SimpleGUI::isStop = SimpleGUI::isRevive = true;
        race.run.frames(2);
        race.press("ReviveButton");
        EXPECT_TRUE(race.shown("VideoPanel"));
        race.press("YesButton");
        // Yes leaves the offer open here, so No can still be pressed on the same panel to turn it
        // down and end the race.
        EXPECT_TRUE(race.shown("VideoPanel"));
        race.press("NoButton");
        EXPECT_FALSE(race.shown("VideoPanel"));
        EXPECT_TRUE(SimpleGUI::isGameOver);
    }
}

// The shown scenery variant matches the sky, the rider's scarf goes in the heat, the field size and
// the finish follow the level, and the paint follows the bicycle.
TEST_F(RaceTest, LevelAndBicyclePickSceneryFieldFinishAndPaint) {
    struct Case {
        int level, bike;
        const char* variant;
        const char* sky;
        bool scarf;
        int rivals;
        float finishZ;
        const char* paint;
    };
    // Levels 5 and 6 sit on either side of the change from cold to hot. In these rows the finish
    // lies at 400 plus 100 per level, so level 6 gives 1000, and the paint carries the number of
    // the bicycle.
    const Case cases[] = {
        {1, 1, "Cold", "ColdSky", true, 8, 500.0f, "Paint1"},
        {5, 2, "Cold", "ColdSky", true, 4, 900.0f, "Paint2"},
        {6, 3, "Hot", "HotSky", false, 3, 1000.0f, "Paint3"},
        {10, 1, "Hot", "HotSky", false, 6, 1400.0f, "Paint1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        QuietRace race(dir / std::to_string(c.level), c.level, c.bike);
        for (const char* name : {"track1", "track2", "track3"}) {
            eng::GameObject* track = race.run.engine.Find(name);
            ASSERT_TRUE(track);
            // Counts the children that are switched on themselves, whatever their parents' state.
            // Exactly one must be on: two would overlap, and none would leave the track bare.
            int shown = 0;
            for (eng::Transform* child : track->transform().children())
                if (child->gameObject().activeSelf()) {
                    ++shown;
                    EXPECT_EQ(child->gameObject().name(), c.variant);
                }
            EXPECT_EQ(shown, 1);
        }
        EXPECT_EQ(eng::renderSettings(race.run.engine).skybox->name, c.sky);
        eng::GameObject& rider = *race.run.engine.FindWithTag("Player");
        // The scarf is reached by its index, so its name is checked as well: a part inserted
        // before it would shift the index to something else.
        EXPECT_EQ(rider.child(6).name(), "WinterScarf");
        EXPECT_EQ(rider.child(6).activeSelf(), c.scarf);
        // The rider does not carry this tag: level 1 counts 8 here, while its last position is 9.
        EXPECT_EQ(static_cast<int>(race.run.engine.FindGameObjectsWithTag("cycle").size()), c.rivals);
        EXPECT_FLOAT_EQ(race.run.engine.Find("FinishLine")->transform().position().z, c.finishZ);
        auto* controller = race.run.engine.FindObjectOfType<SimpleGUI>();
        ASSERT_TRUE(controller && controller->playerBody);
        auto* body = controller->playerBody->GetComponent<eng::MeshRenderer>();
        ASSERT_TRUE(body && body->material && body->material->mainTexture);
        EXPECT_EQ(body->material->mainTexture->name, c.paint);
    }
}

}  // namespace
}  // namespace racetest

/*
 * Builds a race in code around a real SimpleGUI and gives tests handles to watch and drive it.
 * SetUp prepares the engine, a save folder, an input source, silent audio and recorded analytics,
 * and registers the scenes. startRace then writes the level and bicycle keys and loads the race,
 * which runs buildRace and fills the scene pointers; until then they are null. After that a test
 * steps time with frames, seconds or backKey and reads the outcome from the helpers, the
 * class-wide fields or the saved file.
 */
#pragma once
// A small race scene for the race controller: the panels, bars, tracks, lights, rider parts and
// music it drives. The rider's controller sits on an inactive object (its own behaviour is tested
// elsewhere): the race controller only reaches the rider's sound and boost effect through it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Image.h"

namespace racetest {

// Presses the back key in the next frame when asked.
class BackKeySource : public eng::InputSource {
public:
    // Good for one press: poll clears it once it has reported the key.
    bool pressNext = false;
    // A fresh press counts as both pressed and held in its frame. The next snapshot is empty
    // again, which amounts to letting go, so a second request is a new press and not a long hold.
    eng::InputSnapshot poll(int, eng::Log&) override {
        eng::InputSnapshot s;
        if (pressNext) {
            s.keysPressed.set(static_cast<size_t>(eng::KeyCode::Escape));
            s.keysHeld.set(static_cast<size_t>(eng::KeyCode::Escape));
            pressNext = false;
        }
        return s;
    }
};

// RaceRun.h defines the same name in the same namespace, so one source file cannot include both
// headers.
inline constexpr double kFrame = 1.0 / 30.0;
// Where the finish line stands when the scene is built, which lets a test tell whether the
// controller has moved it.
inline const glm::vec3 kSceneFinish{-12.0f, 0.0f, 77.0f};

class RaceFixture : public ::testing::Test {
protected:
    eng::Engine engine{1};
    // Not owned: the engine's input holds the source, and this pointer is kept so that backKey can
    // reach it.
    BackKeySource* keys = nullptr;
    eng::RecordingAnalytics* events = nullptr;
    eng::NullAudioBackend* heard = nullptr;

    // The scene of the last load.
    game::SimpleGUI* gui = nullptr;
    // These point into the current scene and are overwritten at each build. A copy a test took
    // before a restart still refers to the objects of the earlier race.
    game::playerControl* rider = nullptr;
    eng::GameObject* riderObject = nullptr;
    eng::GameObject* boostEffect = nullptr;
    eng::GameObject* bodyObject = nullptr;
    // Made once in SetUp and shared by all loads of a test, so they can be compared by pointer
    // even after a restart. The bicycle's material is the exception: each build makes a new one.
    std::shared_ptr<eng::Texture> paint[3];
    std::shared_ptr<eng::Material> cold, hot, bikeMaterial;
    std::shared_ptr<eng::AudioClip> click, music, ride;
    // Goes up with each build of the race scene, so 2 means that it was loaded a second time.
    int buildCount = 0;
    std::filesystem::path saveDir;

    // The class-wide fields outlive an engine, so they are reset before anything else. The store
    // must be added before the sound keys are written at the end, since prefs() looks it up in the
    // engine.
    void SetUp() override {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        // A store on disk, so that a test can read back what a player would find after a restart.
        saveDir = std::filesystem::temp_directory_path() /
                  ("racecontrol-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name is made of the process and the test, so a repeat in the same process meets the
        // same folder; clearing it keeps old keys out.
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        engine.addService(std::make_unique<eng::PrefsStore>(saveDir / "prefs.json", engine.log()));
        auto source = std::make_unique<BackKeySource>();
        // Taken before the move, after which the unique pointer is empty.
        keys = source.get();
        eng::input(engine).setSource(std::move(source));
        heard = eng::audio(engine).backendAs<eng::NullAudioBackend>();
        events = eng::recordingAnalytics(engine);
        for (int i = 0; i < 3; ++i) paint[i] = texture("bike" + std::to_string(i + 1));
        cold = material("cold");
        hot = material("hot");
        click = eng::AudioClip::tone("click", 880.0f, 0.1f);
        music = eng::AudioClip::tone("music", 220.0f, 30.0f);
        ride = eng::AudioClip::tone("ride", 110.0f, 2.0f);
        // The builder is kept and run again at each load, so a restart asked for by the controller
        // also refreshes this fixture's pointers.
        engine.scenes().addScene("Gameplay", [this](eng::Engine& e) { buildRace(e); });
        // One object is enough here: a test that leaves the race just needs a scene to arrive in.
        engine.scenes().addScene("Shop", [](eng::Engine& e) { e.CreateObject("ShopRoot"); });
        prefs().SetString("SoundOn", "True");
        prefs().SetString("MusicOn", "True");
    }

    void TearDown() override {
        // With an error code the removal reports trouble instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    eng::PrefsStore& prefs() { return game::prefs(engine); }
    // What the store holds on disk now: what the next run of the app would read.
    std::unique_ptr<eng::PrefsStore> reopened() {
        // A second store on the same file, because prefs() would also show values that were set
        // but not yet written.
        return std::make_unique<eng::PrefsStore>(saveDir / "prefs.json", engine.log());
    }

    static std::shared_ptr<eng::Texture> texture(const std::string& name) {
        auto t = std::make_shared<eng::Texture>();
        t->name = name;
        return t;
    }
    static std::shared_ptr<eng::Material> material(const std::string& name) {
        auto m = std::make_shared<eng::Material>();
        m->name = name;
        return m;
    }

    // Loads the race for a level and a bicycle (0: key absent) and runs its first frame.
    void startRace(int level, int cycle = 1) {
        // Zero leaves the key as it is, so it is absent only if nothing in the test has set it
        // before. The keys are written ahead of the load so that the controller finds them when it
        // starts.
        if (level != 0) prefs().SetInt("EnvNumber", level);
        if (cycle != 0) prefs().SetInt("CycleCount", cycle);
        engine.loadNow(engine.scenes().indexOf("Gameplay"));
        engine.step(kFrame);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    // Adding a half rounds to the nearest frame: 5 seconds give 150.5, cut to 150. Without it, a
    // quotient a hair below 150 would lose a frame.
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    void backKey() {
        keys->pressNext = true;
        engine.step(kFrame);
    }
    // The rider's death blow, as its contact with a rival writes it.
    void deathBlow() {
        // Sets the flags without stepping, so the controller reacts in the next frame the test
        // runs. The rider's bump counter stays as it was.
        game::SimpleGUI::isStop = true;
        game::SimpleGUI::isRevive = true;
    }

    // Looks at the object's own switch, not its parents', so the fill bar counts as shown even
    // inside a hidden life bar. A reference that is not set gives false.
    bool shown(const eng::Ref<eng::GameObject>& o) const { return o && o->activeSelf(); }
    // Lamps are numbered 0 to 3 in the order buildRace creates them.
    bool lampOn(int lamp) const { return gui->trafficlight->child(lamp).activeSelf(); }
    eng::GameObject& trackChild(const eng::Ref<eng::GameObject>& track, int i) const { return track->child(i); }
    int clicks() const { return heard->oneShotCount("click"); }
    // The music is looked up by the name of its object, while clicks are counted by the name of
    // their clip; renaming either in the setup means changing it here too.
    bool musicPlaying() const { return heard->isPlaying("BgMusic"); }

private:
    eng::GameObject& panel(eng::Engine& e, const char* name, bool active, eng::GameObject* parent = nullptr) {
        auto& o = e.CreateObject(name, parent);
        o.SetActive(active);
        return o;
    }

    void buildRace(eng::Engine& e) {
        ++buildCount;
        auto& root = e.CreateObject("RaceController");
        // The controller is added before the things it drives exist. Its references are filled in
        // below and must be complete before startRace steps the first frame.
        auto& g = root.AddComponent<game::SimpleGUI>();
        gui = &g;

        // The panels the controller must hide start out visible, so finding them hidden proves
        // that it acted.
        g.pausePanel = panel(e, "pausePanel", true);  // the setup hides it
        g.gmOvrpanel = panel(e, "gmOvrpanel", false);
        g.LvlClearPanel = panel(e, "LvlClearPanel", false);
        g.idlePanel = panel(e, "idlePanel", true);
        g.VideoPanel = panel(e, "VideoPanel", false);
        g.lifeBar = panel(e, "lifeBar", true);  // the first poll hides it
        // The life bar has to be assigned first, as it is the parent of this image.
        g.fillBarImg = panel(e, "fillBar", true, g.lifeBar.get()).AddComponent<eng::Image>();
        g.speedPanel = panel(e, "speedPanel", false);
        g.distPanel = panel(e, "distPanel", false);
        g.posPanel = panel(e, "posPanel", false);
        g.statsPanel = panel(e, "statsPanel", true);  // the setup hides it
        g.buttonPanel = panel(e, "buttonPanel", false);
        g.CompleteBar = panel(e, "CompleteBar", false);
        g.FailBar = panel(e, "FailBar", false);
        g.Fpstext = panel(e, "Fpstext", true);

        auto& bg = e.CreateObject("BgMusic");
        auto& musicSource = bg.AddComponent<eng::AudioSource>();
        musicSource.clip = music;
        musicSource.loop = true;
        g.BgMusic = bg;
        g.btnclickSound = click;

        // Pointers to the controller's three separate track fields, so that one loop can fill
        // them.
        eng::Ref<eng::GameObject>* tracks[] = {&g.track1, &g.track2, &g.track3};
        for (int i = 0; i < 3; ++i) {
            auto& t = e.CreateObject("track" + std::to_string(i + 1));
            // The order of creation fixes the indexes that trackChild uses: variant0 is child 0
            // and variant1 is child 1.
            e.CreateObject("variant0", &t);
            e.CreateObject("variant1", &t);
            *tracks[i] = t;
        }
        g.coldskybox = cold;
        g.hotskybox = hot;

        auto& lights = e.CreateObject("trafficlight");
        for (int i = 0; i < 4; ++i) panel(e, ("lamp" + std::to_string(i)).c_str(), false, &lights);
        g.trafficlight = lights;

        auto& finish = e.CreateObject("finishLine");
        finish.transform().setPosition(kSceneFinish);
        g.finishLine = finish;

        // The rider: its controller stays off so only the race controller acts here.
        auto& riderObj = e.CreateObject("Player");
        riderObject = &riderObj;
        // These seven come before the rider's other children and so take indexes 0 to 6. In the
        // real scene index 6 is the scarf, so a child created ahead of them would shift the part
        // that stands in its place.
        for (int i = 0; i < 7; ++i) e.CreateObject("part" + std::to_string(i), &riderObj);
        auto& riding = riderObj.AddComponent<eng::AudioSource>();
        riding.clip = ride;
        auto& blur = e.CreateObject("boostEffect", &riderObj);
        boostEffect = &blur;
        auto& control = panel(e, "RiderControl", false, &riderObj);
        auto& pc = control.AddComponent<game::playerControl>();
        pc.audio = riding;
        pc.boostEffect = blur;
        rider = &pc;
        // Set again at each build, so that the class-wide pointer refers to the rider of this
        // scene and not to that of the race before.
        game::playerControl::instance = pc;
        g.player = riderObj;

        auto& racer = e.CreateObject("Racer", &riderObj);
        auto& animation = racer.AddComponent<eng::Animation>();
        animation.AddClip({"ride", 1.0f, nullptr});
        animation.AddClip({"idle", 1.0f, nullptr});
        // Starting from idle makes a later change to the ride clip visible.
        animation.setDefaultClip("idle");
        g.Racer = racer;
        auto& body = e.CreateObject("Body", &racer);
        body.AddComponent<eng::MeshRenderer>();
        bodyObject = &body;

        auto& bike = e.CreateObject("playerBody", &riderObj);
        // A new material for each load, so paint put on in one race cannot pass for paint put on
        // in the next.
        bikeMaterial = material("bike");
        bike.AddComponent<eng::MeshRenderer>().material = bikeMaterial;
        g.playerBody = bike;
        // The array counts from 0 and the bicycles from 1, so bicycle 2 has paint[1].
        g.newTexture1 = paint[0];
        g.newTexture2 = paint[1];
        g.newTexture3 = paint[2];
    }
};

}  // namespace racetest

/*
 * Builds a whole race in code and steps it by hand. SetUp registers the services and a scene whose
 * builder is build, then loads it; build creates the objects and wires them to the fields of the
 * rider component. A test edits the HandInput snapshot through touch, lift, key or its
 * acceleration, and run steps the frames in which that snapshot is polled. Speed, pause and start
 * flags are class-wide and outlive an engine, so SetUp, restart and TearDown reset them. A test
 * calls release before it expects the rider to move.
 */
#pragma once
// A small race for the rider: the rider object with its model, camera, effects and HUD, eight rivals
// and a finish line, driven frame by frame with touches, keys and tilt given by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/race/playerControl.h"
#include "game/race/playerPos.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Canvas.h"

namespace ridertest {

// Input the test sets directly: the snapshot is what the device reports at every poll.
class HandInput : public eng::InputSource {
public:
    // Stays as it is from poll to poll: a finger or key put here remains held until the test takes
    // it out again.
    eng::InputSnapshot now;
    eng::InputSnapshot poll(int, eng::Log&) override { return now; }
};

// Frame time and, through SetUp, physics tick: 30 frames are one second, so a speed of 5 moves the
// rider 5/30 of a unit per frame.
constexpr float kFrame = 1.0f / 30.0f;
constexpr float kW = 1280.0f;
constexpr float kH = 720.0f;

// Screen points (origin bottom-left, as touches report them) inside the rider's normal areas.
inline glm::vec2 pushPoint() { return {0.91f * kW, kH - (0.64f * kH + 0.06f * kW * 217.0f / 143.0f)}; }
// The inner sum is measured from the top of the screen, so it is taken from kH to get a touch
// point: 720 - (532.8 + 83.2) gives about (121.6, 104).
inline glm::vec2 brakePoint() { return {0.095f * kW, kH - (0.74f * kH + 0.06f * kW * 144.0f / 133.0f)}; }
// The screen centre, (640, 360), lies in neither the push nor the brake area.
inline glm::vec2 offPoint() { return {kW * 0.5f, kH * 0.5f}; }

class RiderTest : public ::testing::Test {
protected:
    // Declared first, so it is destroyed last among the members; the raw pointers below refer to
    // things that live inside it.
    eng::Engine e{7};
    // Not owned: the Input service holds the source, and this pointer lets the test change what it
    // reports.
    HandInput* hand = nullptr;
    eng::NullAudioBackend* heard = nullptr;
    game::playerControl* rider = nullptr;
    // Filled by build and set anew whenever the scene loads again, so a copy taken before restart
    // does not belong to the new race.
    eng::GameObject* rivals[8] = {};
    eng::GameObject* finish = nullptr;
    std::shared_ptr<eng::Texture> tex[4];
    std::shared_ptr<eng::AudioClip> hit = eng::AudioClip::tone("hit", 600.0f, 0.2f);
    std::shared_ptr<eng::AudioClip> death = eng::AudioClip::tone("death", 200.0f, 0.5f);

    // The order counts: the class-wide fields are cleared before anything reads them, the services
    // and screen size are in place before the scene loads, and the textures exist before build
    // hands them to the rider.
    void SetUp() override {
        game::resetClassWideFields();
        auto src = std::make_unique<HandInput>();
        // Taken before the move below, which leaves src empty.
        hand = src.get();
        e.addService(std::make_unique<eng::Input>(e, std::move(src)));
        heard = eng::audio(e).backendAs<eng::NullAudioBackend>();
        eng::gui(e);
        eng::physics(e);
        e.log().setEcho(false);
        e.app().setDevelopmentRun(false);
        e.app().setScreenSize(static_cast<int>(kW), static_cast<int>(kH));
        // One physics tick per frame keeps the per-tick arithmetic of the checks plain.
        e.time().setFixedDeltaTime(kFrame);
        for (int i = 0; i < 4; ++i) tex[i] = eng::Texture::solid("health" + std::to_string(i), glm::vec4(1.0f));
        // Registers build as the scene's content, so loading index 0 again in restart produces a
        // fresh race from the same code.
        e.scenes().addScene("RiderFixture", [this](eng::Engine& en) { build(en); });
        e.loadNow(0);
        game::prefs(e).SetString("SoundOn", "True");
    }

    // A new race on the same engine, as a reload of the scene gives it: for tables of cases.
    void restart() {
        // Drops fingers, keys and tilt together, so no input of the last case reaches the next
        // one.
        hand->now = {};
        run(1);  // lets the lifted fingers go before anything listens
        game::resetClassWideFields();
        e.app().setDevelopmentRun(false);
        game::prefs(e).SetString("SoundOn", "True");
        // Runs build again, which points rider, rivals and finish at the new objects.
        e.loadNow(0);
        // Sets the play counts back, so ridingStarts counts from zero in every case of a table.
        heard->clear();
    }
    // The class-wide fields would otherwise carry this test's speed, boosts or pause into the next
    // test of the same process.
    void TearDown() override { game::resetClassWideFields(); }

    void build(eng::Engine& en) {
        auto& player = en.CreateObject("Player");
        player.setTag("Player");
        // x = -12 is inside the band where tilt steers freely, and z = 0 makes the rider's z the
        // distance ridden.
        player.transform().setPosition({-12.0f, 0.0f, 0.0f});
        auto& src = player.AddComponent<eng::AudioSource>();
        src.clip = eng::AudioClip::tone("ride_loop", 300.0f, 1.0f);
        src.loop = true;
        auto& box = player.AddComponent<eng::BoxCollider>();
        box.size = {0.6f, 1.5f, 1.6f};
        player.AddComponent<eng::Rigidbody>();
        auto& pc = player.AddComponent<game::playerControl>();
        rider = &pc;

        auto& model = en.CreateObject("Racer", &player);
        auto& anim = model.AddComponent<eng::Animation>();
        anim.AddClip({"ride", 1.0f, nullptr, eng::WrapMode::Loop});
        anim.AddClip({"idle", 1.0f, nullptr, eng::WrapMode::Loop});
        anim.AddClip({"death", 2.0f, nullptr});
        anim.AddClip({"reviveAnim", 1.0f, nullptr});
        anim.AddClip({"win_anim", 1.0f, nullptr});
        anim.setDefaultClip("ride");
        // The clip that plays is then the one the rider's own code asks for, which lets tests tell
        // "idle" before the start from "ride" after it.
        anim.playAutomatically = false;
        pc.Racer = model;

        auto& cam = en.CreateObject("Main Camera", &player);
        // The same offset the camera must return to when a boost ends; the boost test compares
        // against these numbers.
        cam.transform().setLocalPosition({0.0f, 1.082f, -1.966f});
        pc.mainCam = cam;
        auto& blur = en.CreateObject("BoostEffect", &cam);
        blur.AddComponent<eng::MotionBlur>();
        pc.boostEffect = blur;
        auto& trail = en.CreateObject("Trail", &player);
        trail.AddComponent<eng::TrailRenderer>().emitting = false;
        pc.trail2 = trail;
        auto& health = en.CreateObject("Health", &player);
        // Gets a material of its own, because healthShown reads the health texture back from its
        // mainTexture.
        health.AddComponent<eng::MeshRenderer>().material = std::make_shared<eng::Material>();
        pc.playerHealth = health;
        pc.healthTex3 = tex[3];
        pc.healthTex2 = tex[2];
        pc.healthTex1 = tex[1];
        pc.healthTex0 = tex[0];
        pc.hitSound = hit;
        pc.deathSound = death;

        auto& canvas = en.CreateObject("Canvas");
        canvas.AddComponent<eng::Canvas>();
        auto text = [&](const char* name) { return eng::Ref<eng::Text>(&en.CreateObject(name, &canvas).AddComponent<eng::Text>()); };
        // x is the place along the progress bar; the markers start at -280, its left end.
        auto image = [&](const std::string& name, float x) {
            auto& o = en.CreateObject(name, &canvas);
            o.transform().setLocalPosition({x, 300.0f, 0.0f});
            return eng::Ref<eng::Image>(&o.AddComponent<eng::Image>());
        };
        pc.needle = image("Needle", 0.0f);
        pc.distanceText = text("DistanceText");
        pc.lifes = text("Lifes");
        pc.boostText = text("BoostText");
        pc.coinsCount = text("CoinsCount");
        pc.distText = text("DistText");
        pc.speedText = text("SpeedText");
        pc.posText = text("PosText");
        pc.carImage = image("CarImage", -280.0f);
        auto& button = en.CreateObject("BoostButton", &canvas);
        button.AddComponent<eng::Image>();
        auto& flash = button.AddComponent<eng::Animation>();
        flash.AddClip({"flash", 0.5f, nullptr, eng::WrapMode::Loop});
        flash.setDefaultClip("flash");
        pc.flashing_Button = button;

        // The rider has eight separately named fields for rivals and eight for markers. These
        // arrays of pointers let one loop fill them, with index i standing for rival i + 1.
        eng::Ref<eng::GameObject>* enemy[8] = {&pc.enemy_1, &pc.enemy_2, &pc.enemy_3, &pc.enemy_4,
                                               &pc.enemy_5, &pc.enemy_6, &pc.enemy_7, &pc.enemy_8};
        eng::Ref<eng::Image>* marker[8] = {&pc.enemyImg1, &pc.enemyImg2, &pc.enemyImg3, &pc.enemyImg4,
                                           &pc.enemyImg5, &pc.enemyImg6, &pc.enemyImg7, &pc.enemyImg8};
        for (int i = 0; i < 8; ++i) {
            // Rivals wait well to the side of the rider, so nothing touches unless a test says so.
            auto& r = en.CreateObject("Rival" + std::to_string(i + 1));
            r.setTag("cycle");
            r.transform().setPosition({-40.0f - 3.0f * i, 0.0f, 0.0f});
            rivals[i] = &r;
            *enemy[i] = r;
            *marker[i] = image("RivalMarker" + std::to_string(i + 1), -280.0f);
        }

        auto& line = en.CreateObject("FinishLine");
        // At z = 500 it makes the level 500 long, the length the progress bar checks divide by.
        line.transform().setPosition({-12.0f, 0.0f, 500.0f});
        auto& trigger = line.AddComponent<eng::BoxCollider>();
        // A trigger reports the contact without blocking, so the rider can pass through the line.
        trigger.isTrigger = true;
        // 20 wide around x = -12 covers -22 to -2, well beyond the places the steering checks use.
        trigger.size = {20.0f, 4.0f, 0.5f};
        finish = &line;
        pc.finishLine = line;
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) e.step(kFrame);
    }
    // The start lights are done: the riders are released and the controls drawn.
    void release() {
        game::MotorCamera::isGameStart = true;
        game::MotorCamera::isactivecontrols = true;
    }

    // Moves a finger that is already down and otherwise adds it, so a finger id appears once in
    // the snapshot and a slide keeps its id.
    void touch(int finger, glm::vec2 at) {
        for (auto& t : hand->now.touches)
            if (t.fingerId == finger) {
                t.position = at;
                return;
            }
        hand->now.touches.push_back({finger, at, eng::RawTouch::State::Down});
    }
    void lift(int finger) {
        // A finger ends by being absent from the next poll, so run a frame before putting the same
        // id down elsewhere; otherwise the two look like one slide.
        std::erase_if(hand->now.touches, [&](const eng::RawTouch& t) { return t.fingerId == finger; });
    }
    void key(eng::KeyCode k, bool held) { hand->now.keysHeld.set(static_cast<size_t>(k), held); }

    // Looked up on each call, so it still fits after restart has replaced the rider.
    eng::Animation& anim() { return *rider->Racer->GetComponent<eng::Animation>(); }
    float rideSpeed() { return anim().state("ride")->speed; }
    eng::Transform& body() { return rider->transform(); }
    eng::AudioSource& ridingSound() { return *rider->GetComponent<eng::AudioSource>(); }
    // Counts starts, not whether the loop sounds now; a restart of a playing loop would show here
    // and not in isPlaying.
    int ridingStarts() { return heard->playCount("ride_loop"); }
    bool blurOn() { return rider->boostEffect->GetComponent<eng::MotionBlur>()->enabled(); }
    std::shared_ptr<eng::Texture> healthShown() {
        return rider->playerHealth->GetComponent<eng::MeshRenderer>()->material->mainTexture;
    }
    // The setting is stored as the text "True" or "False", not as a bool.
    void setSound(bool on) { game::prefs(e).SetString("SoundOn", on ? "True" : "False"); }
};

}  // namespace ridertest

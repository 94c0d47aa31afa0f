#pragma once
// A small road for the world's components: a stand-in rider (tagged "Player", with a body, a box and
// the audio source the pickups play on) that the test moves by hand, and whatever objects the test
// adds, built as one scene named "Gameplay" so that creation and setup run as in a race.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/race/playerControl.h"
#include "game/racecontrol/SimpleGUI.h"
#include "game/racecontrol/boostercollision.h"
#include "game/racecontrol/coinCounter.h"
#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace worldtest {

constexpr float kFrame = 1.0f / 30.0f;

class WorldTest : public ::testing::Test {
protected:
    eng::Engine e{11};
    eng::NullAudioBackend* heard = nullptr;
    eng::GameObject* rider = nullptr;
    // What the test puts on the road, built inside the scene after the rider.
    std::function<void(eng::Engine&)> content;
    std::string sceneName = "Gameplay";

    void SetUp() override {
        game::resetClassWideFields();
        heard = eng::audio(e).backendAs<eng::NullAudioBackend>();
        eng::physics(e);
        e.log().setEcho(false);
        // One physics tick per frame keeps the arithmetic of the checks plain.
        e.time().setFixedDeltaTime(kFrame);
        game::prefs(e).SetString("SoundOn", "True");
    }
    void TearDown() override { game::resetClassWideFields(); }

    // Builds the scene now; the setups run in the first frame.
    void build() {
        e.scenes().addScene(sceneName, [this](eng::Engine& en) {
            auto& r = en.CreateObject("Player");
            r.setTag("Player");
            r.transform().setPosition({-12.0f, 0.0f, 0.0f});
            r.AddComponent<eng::BoxCollider>().size = {0.6f, 1.5f, 1.6f};
            r.AddComponent<eng::Rigidbody>();
            r.AddComponent<eng::AudioSource>();
            rider = &r;
            if (content) content(en);
        });
        e.loadNow(e.scenes().indexOf(sceneName));
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) e.step(kFrame);
    }
    void runFor(float seconds) { run(static_cast<int>(seconds / kFrame + 0.5f)); }

    glm::vec3 riderAt() const { return rider->transform().position(); }
    void putRider(float x, float z) { rider->transform().setPosition({x, 0.0f, z}); }
    void putRider(float z) { putRider(riderAt().x, z); }

    // A trigger volume on the road, as the scene gives pickups and traffic.
    static eng::BoxCollider& trigger(eng::GameObject& o, glm::vec3 size = {0.8f, 2.0f, 0.8f}) {
        auto& box = o.AddComponent<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        box.center = {0.0f, 1.0f, 0.0f};
        return box;
    }
    void setSound(bool on) { game::prefs(e).SetString("SoundOn", on ? "True" : "False"); }
    void setLevel(int level) { game::prefs(e).SetInt("EnvNumber", level); }
};

}  // namespace worldtest

// Build index 3, "Gameplay": the race. The world, the riders, the camera rig and the screens come
// from the parts in GameplayParts.h; this file puts the race controller on top and wires it.
#include "scenes/GameplayScene.h"

#include "game/menus/TargetedFPS.h"
#include "game/race/playerControl.h"
#include "game/racecontrol/MotorCamera.h"
#include "game/racecontrol/SimpleGUI.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"
#include "platform/render/Texture.h"
#include "scenes/GameplayParts.h"
#include "scenes/GameplayRoadWorld.h"
#include "scenes/Models.h"
#include "scenes/SceneKit.h"
#include "scenes/SoundBank.h"

namespace scenes {

namespace gameplay {

// The rig follows the rider; its lens sits where the rider's boost pulls it from and back to.
CameraRig buildCamera(eng::Engine& engine, eng::GameObject& player) {
    CameraRig c;
    c.rig = &engine.CreateObject("CameraRig");
    c.rig->transform().setPosition(player.transform().position() + glm::vec3(0.0f, 1.0f, -3.0f));
    c.motor = &c.rig->AddComponent<game::MotorCamera>();
    c.motor->target = player;
    c.motor->lineOfSightMask = 1u << kSceneryLayer;

    c.camera = &engine.CreateObject("Main Camera", c.rig);
    c.camera->setTag("MainCamera");
    c.camera->transform().setLocalPosition({0.0f, 1.082f, -1.966f});
    c.camera->transform().setLocalEulerAngles({8.0f, 0.0f, 0.0f});
    auto& lens = c.camera->AddComponent<eng::Camera>();
    lens.fov = 60.0f;
    lens.far = 700.0f;
    lens.clearFlags = eng::Camera::ClearFlags::Skybox;
    lens.clearColor = kit::colour::kSky;
    c.camera->AddComponent<eng::MotionBlur>().setEnabled(false);
    return c;
}

}  // namespace gameplay

void buildGameplay(eng::Engine& engine) {
    using namespace gameplay;
    const World world = buildWorld(engine);
    Riders riders = buildRiders(engine, world);
    CameraRig camera = buildCamera(engine, *riders.player);
    riders.control->mainCam = *camera.camera;
    // The boost's blur is a camera effect: it lives on the lens.
    riders.control->boostEffect = *camera.camera;

    auto& controller = engine.CreateObject("RaceController");
    controller.AddComponent<game::TargetedFPS>().gameplay = true;
    auto& race = controller.AddComponent<game::SimpleGUI>();
    race.BgMusic = *world.music;
    race.btnclickSound = sound(engine, "click");
    race.track1 = *world.tracks[0];
    race.track2 = *world.tracks[1];
    race.track3 = *world.tracks[2];
    race.coldskybox = world.coldSky;
    race.hotskybox = world.hotSky;
    race.player = *riders.player;
    race.finishLine = *world.finishLine;
    race.Racer = *riders.racer;
    race.playerBody = *riders.body;
    // The three bicycles' paints, as the shop shows them.
    race.newTexture1 = eng::Texture::solid("Paint1", models::bicyclePaint(1));
    race.newTexture2 = eng::Texture::solid("Paint2", models::bicyclePaint(2));
    race.newTexture3 = eng::Texture::solid("Paint3", models::bicyclePaint(3));
    race.time = 5.0f;

    buildScreens(engine, riders, camera, race);
    buildGhost(engine, riders, race);
    linkStartLights(world, *race.trafficlight);
    buildGameplayWorld(engine, {riders.player, riders.racer, camera.camera});
}

}  // namespace scenes

#pragma once
// The parts of the race scene, built one after the other by buildGameplay: the world (road, scenery,
// start and finish), the riders with their models and clips, the camera rig, and the screen UI with
// the buttons bound to the race controller.
#include <array>
#include <initializer_list>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Engine.h"

namespace eng {
struct Material;
struct Mesh;
}  // namespace eng

namespace game {
class MotorCamera;
class SimpleGUI;
class playerControl;
class playerPos;
}  // namespace game

namespace scenes::gameplay {

// The player's lane at the start and the rivals' two columns beside it.
inline constexpr float kStartLane = -12.0f;
inline constexpr float kLeftColumn = -13.0f;
inline constexpr float kRightColumn = -11.0f;
// Where the race controller puts the finish line; the scene places it for level 1.
inline constexpr glm::vec3 kFinishPlace{-12.38903f, 0.25f, 500.0f};
// Scenery that hides the rider from the camera.
inline constexpr int kSceneryLayer = 8;
inline constexpr int kRivals = 8;

struct World {
    eng::GameObject* finishLine = nullptr;
    std::array<eng::GameObject*, 3> tracks{};
    std::shared_ptr<eng::Material> coldSky;
    std::shared_ptr<eng::Material> hotSky;
    eng::GameObject* music = nullptr;
};

struct Riders {
    eng::GameObject* player = nullptr;
    eng::GameObject* racer = nullptr;
    eng::GameObject* body = nullptr;
    game::playerControl* control = nullptr;
    game::playerPos* ranking = nullptr;
    // In the order the ranking switches them off (the first ones leave first in short fields).
    std::array<eng::GameObject*, kRivals> rivals{};
    std::array<glm::vec4, kRivals> jerseys{};
};

struct CameraRig {
    eng::GameObject* rig = nullptr;     // placed by the race camera
    eng::GameObject* camera = nullptr;  // the lens, pulled back during a boost
    game::MotorCamera* motor = nullptr;
};

World buildWorld(eng::Engine& engine);
Riders buildRiders(eng::Engine& engine, const World& world);
CameraRig buildCamera(eng::Engine& engine, eng::GameObject& player);
// The canvas with the HUD, the start lights, the revive bar, the pause and end screens, and every
// button bound to its operation; fills in the race controller's and the rider's UI references.
void buildScreens(eng::Engine& engine, Riders& riders, CameraRig& camera, game::SimpleGUI& race);

// Meshes made of boxes: one mesh from several boxes, each placed and turned in the mesh's frame.
struct BoxPart {
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::vec3 euler{0.0f};  // degrees
};
std::shared_ptr<eng::Mesh> boxes(const std::string& name, std::initializer_list<BoxPart> parts);
std::shared_ptr<eng::Material> colour(const std::string& name, const glm::vec4& c);
// An object drawing a mesh with a material.
eng::GameObject& prop(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                      std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material);

}  // namespace scenes::gameplay

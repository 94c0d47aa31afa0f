#pragma once
// The parts of the race scene, built one after the other by buildGameplay: the world (road, scenery,
// start and finish), the riders with their models and clips, the camera rig, and the screen UI with
// the buttons bound to the race controller.
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Engine.h"
#include "platform/ui/GUIStyle.h"

namespace eng {
struct Material;
struct Mesh;
struct Texture;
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
// The road: its middle and width (the rider's band and the three lanes, with room beside them).
inline constexpr float kRoadCentre = -12.0f;
inline constexpr float kRoadWidth = 4.8f;
// Scenery that hides the rider from the camera.
inline constexpr int kSceneryLayer = 8;
inline constexpr int kRivals = 8;

struct World {
    eng::GameObject* startGate = nullptr;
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
// The start gate's lamps follow the start lights on the screen (the object whose children 1 to 3
// are the lamps).
void linkStartLights(const World& world, eng::GameObject& screenLights);
Riders buildRiders(eng::Engine& engine, const World& world);
CameraRig buildCamera(eng::Engine& engine, eng::GameObject& player);
// The canvas with the HUD, the start lights, the revive bar, the pause and end screens, and every
// button bound to its operation; fills in the race controller's and the rider's UI references.
void buildScreens(eng::Engine& engine, Riders& riders, CameraRig& camera, game::SimpleGUI& race);
// The ghost of the level's best race, when one is kept and wanted, with its line on the end screens.
void buildGhost(eng::Engine& engine, const Riders& riders, game::SimpleGUI& race);

// A lighter pair of wheels for the rivals' and the prop riders' models (the kit's look, fewer
// triangles), put on in place of the kit's tyres and spokes.
struct LightWheel {
    std::shared_ptr<eng::Mesh> tyre, spokes;
};
LightWheel lightWheel();
void useLightWheels(eng::GameObject& racer, const LightWheel& wheels);
// A ring around the x axis: `segments` around, `sides` round its tube.
std::shared_ptr<eng::Mesh> ring(const std::string& name, float radius, float tube, int segments, int sides);

// The push and brake pads the rider draws with the immediate-mode GUI: at rest and held.
eng::GUIStyle pedalStyle(eng::Engine& engine, bool push);
// How to ride with a phone: the tilting phone and the two pads, each with what it does. `row`: side
// by side, as over the race; otherwise the tilt over the pads, as beside the pause box.
eng::GameObject& rideHelp(eng::Engine& engine, eng::GameObject& parent, const std::string& name, glm::vec2 at, bool row);

// Pictures of the screen UI, painted in code (GameplayArt.cpp). Sizes are reference pixels of the
// element that shows them, so that they stay sharp when the canvas scales up. Each picture is painted
// once a run and shared by every build of the race scene: do not change its pixels.
namespace art {
enum class Icon { Pause, Coin, Heart, Bolt, Camera, Flag, Pin, Star };
std::shared_ptr<eng::Texture> panel(eng::Engine& engine, const std::string& name, glm::vec2 size, const glm::vec4& fill, const glm::vec4& edge,
                                    float radius = 14.0f);
std::shared_ptr<eng::Texture> button(eng::Engine& engine, const std::string& name, glm::vec2 size, const glm::vec4& fill, float radius = 16.0f);
std::shared_ptr<eng::Texture> disc(eng::Engine& engine, const std::string& name, int size, const glm::vec4& fill, const glm::vec4& edge,
                                   float edgeShare = 0.1f);
std::shared_ptr<eng::Texture> icon(eng::Engine& engine, const std::string& name, Icon kind, int size = 64);
// A rival's round marker, or the player's pin, for the progress bar.
std::shared_ptr<eng::Texture> marker(eng::Engine& engine, const std::string& name, const glm::vec4& colour, bool player);
std::shared_ptr<eng::Texture> progressTrack(eng::Engine& engine, const std::string& name, glm::vec2 size);
// The speedometer's scale from startDeg (standstill) to endDeg (top speed), counter-clockwise angles.
std::shared_ptr<eng::Texture> dialFace(eng::Engine& engine, const std::string& name, int size, float startDeg, float endDeg);
std::shared_ptr<eng::Texture> needle(eng::Engine& engine, const std::string& name);
std::shared_ptr<eng::Texture> lampHousing(eng::Engine& engine, const std::string& name, glm::vec2 size, int lamps, float spacing, float lampSize);
std::shared_ptr<eng::Texture> lamp(eng::Engine& engine, const std::string& name, const glm::vec4& colour, int size = 64);
// A full-screen background: top to bottom colours, with rays of light from behind the title.
std::shared_ptr<eng::Texture> backdrop(eng::Engine& engine, const std::string& name, const glm::vec4& top, const glm::vec4& bottom, bool rays);
// A phone held sideways, and the bow with two heads that says "tilt it" over it.
std::shared_ptr<eng::Texture> phone(eng::Engine& engine, const std::string& name, glm::vec2 size);
std::shared_ptr<eng::Texture> tiltArrow(eng::Engine& engine, const std::string& name, glm::vec2 size);
}  // namespace art

// Meshes made of boxes: one mesh from several boxes, each placed and turned in the mesh's frame.
struct BoxPart {
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::vec3 euler{0.0f};  // degrees
};
std::shared_ptr<eng::Mesh> boxes(const std::string& name, std::initializer_list<BoxPart> parts);
std::shared_ptr<eng::Material> colour(const std::string& name, const glm::vec4& c);
// Many copies of a model as a few objects to draw: its meshes gathered per material (`harvest`
// builds nothing new and removes the model it read), then merged at each place (`scatter`).
struct ModelPiece {
    std::shared_ptr<eng::Mesh> mesh;
    std::shared_ptr<eng::Material> material;
    glm::mat4 local{1.0f};  // in the model's frame
};
struct Placement {
    glm::vec3 at{0.0f};
    float yaw = 0.0f;  // degrees
    glm::vec3 scale{1.0f};
};
std::vector<ModelPiece> harvest(eng::Engine& engine, eng::GameObject& model);
std::shared_ptr<eng::Mesh> merge(const std::string& name, const eng::Mesh& one, const std::vector<Placement>& at,
                                 const glm::mat4& local = glm::mat4(1.0f));
void scatter(eng::Engine& engine, eng::GameObject* parent, const std::string& name, const std::vector<ModelPiece>& pieces,
             const std::vector<Placement>& at);
// An object drawing a mesh with a material.
eng::GameObject& prop(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                      std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material);

}  // namespace scenes::gameplay

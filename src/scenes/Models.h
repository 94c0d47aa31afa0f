#pragma once
// The game's low-poly models, made in code from boxes, cylinders, cones, spheres and rings: the
// rider on a bicycle with its clips, the traffic, the road furniture, coins, pickups and a little
// scenery. Every builder returns its parts so that a scene can put components on them.
//
// Frame of every model: it stands on y = 0 and faces +z (its front), x is its right. Meshes and
// materials are shared through the engine's Resources (names starting "model:"), so nine riders or
// forty cars cost one set of meshes.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Engine.h"

namespace eng {
class Animation;
struct Material;
struct Mesh;
struct Texture;
}  // namespace eng

namespace scenes::models {

// ---------------------------------------------------------------------------------------------
// Looks

struct RiderLook {
    glm::vec4 paint{0.86f, 0.16f, 0.14f, 1.0f};  // the bicycle's frame
    glm::vec4 jersey{0.15f, 0.40f, 0.85f, 1.0f};
    glm::vec4 helmet{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 shorts{0.10f, 0.11f, 0.14f, 1.0f};
    glm::vec4 skin{0.93f, 0.74f, 0.58f, 1.0f};
};

inline constexpr int kBicycles = 3;
inline constexpr int kRivalLooks = 8;

// The paint of bicycle 1, 2 or 3 (any other number gets bicycle 1's).
glm::vec4 bicyclePaint(int bicycle);
// The paint as the picture a frame wears: the shop and the race swap these on the "Body" part.
std::shared_ptr<eng::Texture> paintTexture(eng::Engine& engine, int bicycle);
std::shared_ptr<eng::Texture> paintTexture(eng::Engine& engine, const glm::vec4& colour);
// The player on bicycle 1..3, and the rivals, each in its own colours (the index wraps).
RiderLook playerLook(int bicycle);
RiderLook rivalLook(int index);

// ---------------------------------------------------------------------------------------------
// The rider on a bicycle
//
// "Racer" (root: put the Animation here; the clips set its local roll and lift)
//   Body (the painted frame and fork; wears the paint texture), Saddle, Handlebar (steers about y),
//   Cranks (turn about x), FrontWheel / BackWheel (tyre; turn about x) each with Spokes,
//   Rider (pelvis)
//     Torso > Head > Helmet, Glasses;  Torso > LeftArm > LeftHand, RightArm > RightHand
//     LeftThigh > LeftShin > LeftShoe,  RightThigh > RightShin > RightShoe
// The wheels' centres are 0.34 above the ground and 0.55 in front of / behind the root; the whole
// model stands in a box about 0.55 wide, 1.65 high and 1.8 long. The clips leave the root's scale
// alone, so a scene may draw the model a size up or down.
struct RiderParts {
    eng::GameObject* root = nullptr;
    eng::GameObject* body = nullptr;
    eng::GameObject* saddle = nullptr;
    eng::GameObject* handlebar = nullptr;
    eng::GameObject* cranks = nullptr;
    eng::GameObject* frontWheel = nullptr;
    eng::GameObject* backWheel = nullptr;
    eng::GameObject* rider = nullptr;
    eng::GameObject* torso = nullptr;
    eng::GameObject* head = nullptr;
    eng::GameObject* helmet = nullptr;
    eng::GameObject* leftArm = nullptr;
    eng::GameObject* rightArm = nullptr;
    eng::GameObject* leftThigh = nullptr;
    eng::GameObject* leftShin = nullptr;
    eng::GameObject* rightThigh = nullptr;
    eng::GameObject* rightShin = nullptr;
};

RiderParts riderOnBicycle(eng::Engine& engine, eng::GameObject* parent, const RiderLook& look,
                          const std::string& name = "Racer");

// The rider's clips, by the names the game plays them by.
namespace clip {
inline constexpr const char* kRide = "ride";                 // pedalling, wheels turning; loops, 1 s
inline constexpr const char* kIdle = "idle";                 // waiting with a foot down, swaying; loops
inline constexpr const char* kDeath = "death";               // falls over to its right; once, 1.5 s
inline constexpr const char* kRevive = "reviveAnim";         // back up and on the pedals; once
inline constexpr const char* kWin = "win_anim";              // a cheer with both arms up; once
inline constexpr const char* kMenuRide = "Race_Animation_03";  // out of the saddle; loops, 2 s
}  // namespace clip

// All six clips; each one sets every part, so no clip leaves another's pose behind.
std::vector<eng::AnimationClip> riderClips();
// An animation player on the model's root with all the clips.
eng::Animation& animateRider(const RiderParts& parts, const std::string& defaultClip = clip::kRide,
                             bool playAutomatically = false);
// Poses the model (the root given to the clips) as the named clip shows it at time t; for scenes
// that make clips of their own from these. False if there is no such clip or the model lacks parts.
bool poseRider(eng::GameObject& root, std::string_view clipName, float t);
// The same, for a clip of a scene's own that poses a rider every frame: the poser keeps the parts it
// found and looks them up again only when one is gone or it is given another rider.
std::function<bool(eng::GameObject& root, float t)> keptRiderPose(std::string_view clipName);

// ---------------------------------------------------------------------------------------------
// Traffic

enum class VehicleKind { Car, Van, Bus };

struct VehicleParts {
    eng::GameObject* root = nullptr;  // the painted body
    eng::GameObject* windows = nullptr;
    eng::GameObject* frontAxle = nullptr;  // turn about x; each carries its left and right wheel
    eng::GameObject* rearAxle = nullptr;
    std::array<eng::GameObject*, 4> wheels{};  // front left, front right, rear left, rear right
};

// Overall size (width, height, length) and wheel radius of each kind.
glm::vec3 vehicleSize(VehicleKind kind);
float vehicleWheelRadius(VehicleKind kind);
// Parts: the root (named `name`) is the body; "Windows", "Lights", "TailLights", "Trim", a
// "Stripe" on vans and buses, "FrontAxle" and "RearAxle", the wheels "LeftWheel" / "RightWheel" on
// each axle with a "Hub".
VehicleParts vehicle(eng::Engine& engine, eng::GameObject* parent, VehicleKind kind, const glm::vec4& paint,
                     const std::string& name);

// ---------------------------------------------------------------------------------------------
// Road furniture, coins and pickups

// A striped road barrier across `width`: "Legs" and "Board".
eng::GameObject& hurdle(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float width = 1.2f);

// A sign on a post: "Post", "Board" and its "Words" (a 3D text read from -z, the riders' side).
struct SignParts {
    eng::GameObject* root = nullptr;
    eng::GameObject* board = nullptr;
    eng::GameObject* words = nullptr;
};
SignParts sign(eng::Engine& engine, eng::GameObject* parent, const std::string& name, const std::string& words,
               const glm::vec4& colour = {0.10f, 0.45f, 0.22f, 1.0f});

// Start lights on a post, facing -z: "Housing" and three lamps, top to bottom red, amber, green.
// A lamp shows dark until lit; setLampLit switches its "Glow".
struct StartLightParts {
    eng::GameObject* root = nullptr;
    std::array<eng::GameObject*, 3> lamps{};  // "Lamp1", "Lamp2", "Lamp3"
};
StartLightParts startLights(eng::Engine& engine, eng::GameObject* parent, const std::string& name);
void setLampLit(eng::GameObject& lamp, bool lit);

// A banner over the road between two posts `width` apart: "LeftPost", "RightPost", "Banner" with
// its chequered edges and "Words" (read from -z).
struct BannerParts {
    eng::GameObject* root = nullptr;
    eng::GameObject* leftPost = nullptr;
    eng::GameObject* rightPost = nullptr;
    eng::GameObject* banner = nullptr;
    eng::GameObject* words = nullptr;
};
BannerParts finishBanner(eng::Engine& engine, eng::GameObject* parent, const std::string& name,
                         const std::string& words = "FINISH", float width = 5.6f);

// A gold coin standing upright, its faces towards -z and +z, centred on its origin; "Rim" inside.
// Whoever places it spins it.
eng::GameObject& coin(eng::Engine& engine, eng::GameObject* parent, const std::string& name);

// A pickup: the root on the ground, its "Look" floating at `height` (the part to spin), and a
// "Ring" on the ground. Each kind has its own shape as well as its colour: a double arrow up for a
// boost (blue), a heart for a life (yellow), a spiked ball for the red item.
enum class PickupKind { Boost, Life, RedItem };
struct PickupParts {
    eng::GameObject* root = nullptr;
    eng::GameObject* look = nullptr;
    eng::GameObject* ring = nullptr;
};
PickupParts pickup(eng::Engine& engine, eng::GameObject* parent, PickupKind kind, const std::string& name,
                   float height = 0.9f);
glm::vec4 pickupColour(PickupKind kind);

// ---------------------------------------------------------------------------------------------
// Scenery

// A round-topped tree about 4 * scale high: "Trunk" and "Leaves".
eng::GameObject& tree(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float scale = 1.0f,
                      bool pine = false);
// A puffy cloud about 6 * scale wide.
eng::GameObject& cloud(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float scale = 1.0f);
// A low green hill, `radius` wide at its foot.
eng::GameObject& hill(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float radius,
                      float height, const glm::vec4& colour);

// ---------------------------------------------------------------------------------------------
// Shared pieces, for scenes that make props of their own in the same style.

// A plain coloured material, shared by colour.
std::shared_ptr<eng::Material> colourMaterial(eng::Engine& engine, const glm::vec4& colour);
// An object drawing a mesh with a material.
eng::GameObject& part(eng::Engine& engine, eng::GameObject* parent, const std::string& name, const glm::vec3& at,
                      std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material);

}  // namespace scenes::models

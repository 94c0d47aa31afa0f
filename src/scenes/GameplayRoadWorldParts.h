#pragma once
// The pieces of the road world (GameplayRoadWorld.h), one builder per kind, and the small mesh kit
// they share.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Engine.h"
#include "scenes/GameplayRoadWorld.h"

namespace eng {
struct Material;
struct Mesh;
}  // namespace eng

namespace scenes::roadworld {

// The pickups' lanes and the player's free band between them.
inline constexpr float kLanes[3] = {-13.0f, -12.0f, -11.0f};
// Beside the road: the signs' side and the prop bicycles' path on the other side.
inline constexpr float kSignX = -8.7f;
inline constexpr float kPropPathX = -16.8f;
// The race runs to z = 1400 at most (level 10); things are spread a little beyond it.
inline constexpr float kLongestRace = 1400.0f;

// One mesh made of several, each placed and turned (degrees) in the new mesh's frame.
struct MeshPart {
    std::shared_ptr<eng::Mesh> mesh;
    glm::vec3 offset{0.0f};
    glm::vec3 euler{0.0f};
};
std::shared_ptr<eng::Mesh> merged(const std::string& name, const std::vector<MeshPart>& parts);
std::shared_ptr<eng::Material> paint(const std::string& name, const glm::vec4& colour);
// An object drawing a mesh in one colour.
eng::GameObject& shape(eng::Engine& engine, eng::GameObject* parent, const std::string& name, glm::vec3 at,
                       std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material);
// A trigger volume standing on the object's ground: centred size.y / 2 above it.
void triggerVolume(eng::GameObject& object, glm::vec3 size);
// A looping turn about the object's own vertical axis (pickups and coins), one turn a period.
void spin(eng::GameObject& object, float period, glm::vec3 tilt = glm::vec3(0.0f));

void buildRoadSegments(eng::Engine& engine, eng::GameObject& rider);
void buildPickups(eng::Engine& engine, eng::GameObject& rider);
void buildTraffic(eng::Engine& engine, eng::GameObject& rider);
void buildRoadside(eng::Engine& engine, eng::GameObject& rider);

}  // namespace scenes::roadworld

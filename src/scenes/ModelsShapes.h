#pragma once
// The model kit's mesh generators and its sharing through Resources (see Models.h), also for scenes
// that make props of their own in the same style (the menus' road and showroom).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Engine.h"

namespace eng {
struct Material;
struct Mesh;
}  // namespace eng

namespace scenes::models::shapes {

// A mesh placed inside a bigger one: scaled, then turned, then moved.
struct Piece {
    std::shared_ptr<eng::Mesh> mesh;
    glm::vec3 at{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

glm::quat euler(const glm::vec3& degrees);
// One mesh of several pieces.
std::shared_ptr<eng::Mesh> merge(const std::string& name, const std::vector<Piece>& pieces);

// Generators. All are closed and wound outwards.
// A box piece, optionally turned (degrees).
Piece box(const glm::vec3& size, const glm::vec3& at = glm::vec3(0.0f), const glm::vec3& degrees = glm::vec3(0.0f));
// A square bar from a to b.
Piece strut(const glm::vec3& a, const glm::vec3& b, float thickness);
// A cylinder piece whose axis runs along x, y or z (0, 1, 2).
Piece disc(float radius, float thickness, int axis, const glm::vec3& at = glm::vec3(0.0f), int segments = 16);
// A cone on y = 0 with its tip at y = height.
std::shared_ptr<eng::Mesh> cone(float radius, float height, int segments = 10);
// A ball centred on the origin, and its top half on a flat bottom at y = 0.
std::shared_ptr<eng::Mesh> sphere(float radius, int rings = 6, int segments = 10);
std::shared_ptr<eng::Mesh> dome(float radius, int rings = 4, int segments = 10);
// A ring (a torus) around the x axis: `radius` to the middle of its tube.
std::shared_ptr<eng::Mesh> ring(float radius, float tube, int segments = 20, int sides = 6);
// A convex outline in the (z, y) plane made `width` thick along x (a car's side view, a wedge).
std::shared_ptr<eng::Mesh> prism(const std::vector<glm::vec2>& outlineZY, float width);

// `full` drawn as `light` beyond `beyond` metres (see eng::Mesh::lod); returns `full`.
std::shared_ptr<eng::Mesh> lighter(std::shared_ptr<eng::Mesh> full, std::shared_ptr<eng::Mesh> light, float beyond);
// A stand-in with nothing in it: the part is not drawn that far away.
std::shared_ptr<eng::Mesh> nothing();

// Turns every triangle so that it faces the way its vertex normals do.
void orient(eng::Mesh& mesh);

// A mesh shared under `name` in the engine's Resources, made on first use.
std::shared_ptr<eng::Mesh> shared(eng::Engine& engine, const std::string& name,
                                  const std::function<std::shared_ptr<eng::Mesh>()>& make);
// A white material wearing the paint texture of that colour (its texture is what paint swaps change).
std::shared_ptr<eng::Material> paintMaterial(eng::Engine& engine, const glm::vec4& colour);
// A colour as a short key: "r,g,b,a" to three decimals (bright lamps go above 1).
std::string key(const glm::vec4& colour);

}  // namespace scenes::models::shapes

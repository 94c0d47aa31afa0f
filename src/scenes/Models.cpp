// The model kit's shared pieces: generators, sharing through Resources, the looks, and scenery.
// The rider is in ModelsRider.cpp, traffic and road furniture in ModelsProps.cpp.
#include "scenes/Models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Resources.h"
#include "platform/render/Texture.h"
#include "scenes/ModelsShapes.h"

namespace scenes::models {

namespace shapes {

namespace {

// A full turn in radians; the generators step around their circles in fractions of it.
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The name is provisional: shared() overwrites it with the resource key, and merge() copies
// geometry without names.
std::shared_ptr<eng::Mesh> fresh(const char* name) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = name;
    return m;
}

// The index the next pushed vertex will get. Read it before pushing, since it moves with every
// vertex.
uint32_t next(const eng::Mesh& m) { return static_cast<uint32_t>(m.vertices.size()); }

// Call this last, when all vertices and indices are in: orient compares triangles with their
// normals, and the bounds are taken from the final positions.
void finish(eng::Mesh& m) {
    orient(m);
    m.recalculateBounds();
}

}  // namespace

glm::quat euler(const glm::vec3& degrees) { return eng::Transform::quatFromEuler(degrees); }

// Bakes each piece's scale, turn and position into one vertex list. Pieces without a mesh are
// skipped, and an empty list yields a mesh without triangles. The sources are left unchanged,
// because each vertex is copied before it is transformed.
std::shared_ptr<eng::Mesh> merge(const std::string& name, const std::vector<Piece>& pieces) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = name;
    for (const Piece& p : pieces) {
        if (!p.mesh) continue;
        const uint32_t base = next(*mesh);
        // Under uneven scaling normals need the inverse scale to stay perpendicular to the
        // surface: stretching x by 2 halves the normal's x before it is normalised again. The
        // floor of 1e-6 prevents a division by zero for a flattened piece.
        const glm::vec3 inverseScale = 1.0f / glm::max(glm::abs(p.scale), glm::vec3(1e-6f));
        for (eng::Vertex v : p.mesh->vertices) {
            // The order is scale, turn, move. With scale 2, a quarter turn about z and a position
            // of (0, 5, 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (0, 7, 0).
            v.position = p.turn * (v.position * p.scale) + p.at;
            v.normal = glm::normalize(p.turn * (v.normal * inverseScale));
            mesh->vertices.push_back(v);
        }
        // Each piece counts its vertices from 0, so its indices are shifted by those already
        // merged: index 3 of a piece starting at 10 becomes 13.
        for (uint32_t i : p.mesh->indices) mesh->indices.push_back(base + i);
    }
    finish(*mesh);
    return mesh;
}

Piece box(const glm::vec3& size, const glm::vec3& at, const glm::vec3& degrees) {
    return {eng::Mesh::box("piece", size), at, euler(degrees)};
}

// A square bar between two points. The box is built along z, turned onto the direction from a to b
// and centred halfway: from the origin to (0, 3, 4) it is 5 long with its centre at (0, 1.5, 2).
// When the points nearly coincide there is no direction to normalise, so the turn is left out.
Piece strut(const glm::vec3& a, const glm::vec3& b, float thickness) {
    const glm::vec3 d = b - a;
    const float length = glm::length(d);
    const glm::quat turn = length > 1e-6f ? glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), d / length) : glm::quat(1, 0, 0, 0);
    return {eng::Mesh::box("piece", {thickness, thickness, length}), (a + b) * 0.5f, turn};
}

// The axis is 0 for x and 2 for z; any other value leaves the cylinder upright. The position is
// its centre, so a trunk 1.6 tall placed at y 0.8 stands on the ground.
Piece disc(float radius, float thickness, int axis, const glm::vec3& at, int segments) {
    // The generator's cylinder stands on y; x and z axes are a quarter turn away.
    const glm::vec3 turn = axis == 0 ? glm::vec3(0, 0, 90) : axis == 2 ? glm::vec3(90, 0, 0) : glm::vec3(0);
    return {eng::Mesh::cylinder("piece", radius, thickness, segments), at, euler(turn)};
}

// The base lies at y 0 and the tip at y height. Side and base have separate vertices, because they
// need different normals along the same rim.
std::shared_ptr<eng::Mesh> cone(float radius, float height, int segments) {
    auto m = fresh("cone");
    segments = std::clamp(segments, 3, 64);
    const float step = kTau / segments;
    // The slope's normal leans outwards by height and upwards by radius. For radius 3 and height 4
    // that is 0.8 outwards and 0.6 up, perpendicular to a side running 3 in and 4 up.
    auto side = [&](float a) { return glm::normalize(glm::vec3(std::cos(a) * height, radius, std::sin(a) * height)); };
    // Each facet has its own tip vertex, with the normal of the facet's middle angle. A single
    // shared tip could hold only one direction and would shade the sides wrongly.
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * i, a1 = step * (i + 1);
        const uint32_t b = next(*m);
        m->vertices.push_back({{radius * std::cos(a0), 0, radius * std::sin(a0)}, side(a0), {0, 0}});
        m->vertices.push_back({{0, height, 0}, side(0.5f * (a0 + a1)), {0.5f, 1}});
        m->vertices.push_back({{radius * std::cos(a1), 0, radius * std::sin(a1)}, side(a1), {1, 0}});
        m->indices.insert(m->indices.end(), {b, b + 1, b + 2});
    }
    const uint32_t centre = next(*m);
    m->vertices.push_back({{0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f}});
    for (int i = 0; i < segments; ++i) {
        const float a = step * i;
        m->vertices.push_back({{radius * std::cos(a), 0, radius * std::sin(a)}, {0, -1, 0}, {0.5f, 0.5f}});
    }
    // The modulo closes the fan by joining the last rim vertex to the first.
    for (int i = 0; i < segments; ++i)
        m->indices.insert(m->indices.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % segments});
    finish(*m);
    return m;
}

namespace {

// Rows of a ball from its top (latitude 90 degrees) down to `lowest` degrees.
void ballRows(eng::Mesh& m, float radius, int rings, int segments, float lowest) {
    // Rows are appended to whatever the mesh already holds, so the indices below start from here.
    const uint32_t first = next(m);
    const float top = 90.0f;
    // One more row than rings, and one more column than segments: the last column repeats the
    // first position so that the texture coordinate can reach 1 at the seam. With 4 rings down to
    // -90 the latitudes are 90, 45, 0, -45 and -90.
    for (int r = 0; r <= rings; ++r) {
        const float lat = glm::radians(top + (lowest - top) * static_cast<float>(r) / rings);
        for (int s = 0; s <= segments; ++s) {
            const float lon = kTau * static_cast<float>(s) / segments;
            const glm::vec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            m.vertices.push_back({n * radius, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings}});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The corners of one quad: a and b on the upper row, c and d beneath them. With 8
            // segments a row has 9 vertices, so r 1 and s 2 give a 11, b 12, c 20 and d 21,
            // counted from first.
            const uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

}  // namespace

// At least 2 rings are needed: with 1, both rows would be poles and enclose nothing.
std::shared_ptr<eng::Mesh> sphere(float radius, int rings, int segments) {
    auto m = fresh("sphere");
    ballRows(*m, radius, std::clamp(rings, 2, 64), std::clamp(segments, 3, 64), -90.0f);
    finish(*m);
    return m;
}

// The upper half of a ball, closed by a flat base at y 0. One ring is enough, since its lower row
// is the equator. The segments are clamped before use because the ball rows and the base must have
// the same number. The base repeats the rim with normals pointing down.
std::shared_ptr<eng::Mesh> dome(float radius, int rings, int segments) {
    auto m = fresh("dome");
    segments = std::clamp(segments, 3, 64);
    ballRows(*m, radius, std::clamp(rings, 1, 64), segments, 0.0f);
    const uint32_t centre = next(*m);
    m->vertices.push_back({{0, 0, 0}, {0, -1, 0}, {0.5f, 0.5f}});
    for (int s = 0; s < segments; ++s) {
        const float lon = kTau * static_cast<float>(s) / segments;
        m->vertices.push_back({{radius * std::cos(lon), 0, radius * std::sin(lon)}, {0, -1, 0}, {0.5f, 0.5f}});
    }
    for (int s = 0; s < segments; ++s)
        m->indices.insert(m->indices.end(), {centre, centre + 1 + s, centre + 1 + (s + 1) % segments});
    finish(*m);
    return m;
}

// A tube bent round the x axis, like a tyre on an axle along x. The radius runs to the tube's
// centre, so the outer edge is at radius plus tube.
std::shared_ptr<eng::Mesh> ring(float radius, float tube, int segments, int sides) {
    auto m = fresh("ring");
    segments = std::clamp(segments, 3, 128);
    sides = std::clamp(sides, 3, 32);
    for (int i = 0; i <= segments; ++i) {
        const float u = kTau * static_cast<float>(i) / segments;
        const glm::vec3 out(0.0f, std::cos(u), std::sin(u));
        for (int j = 0; j <= sides; ++j) {
            const float v = kTau * static_cast<float>(j) / sides;
            // At v 0 the normal points straight out from the ring's centre, and a quarter turn
            // later towards positive x. The same vector places the vertex on the tube.
            const glm::vec3 n = out * std::cos(v) + glm::vec3(std::sin(v), 0.0f, 0.0f);
            m->vertices.push_back({out * radius + n * tube, n, {static_cast<float>(i) / segments, static_cast<float>(j) / sides}});
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    finish(*m);
    return m;
}

// Extrudes an outline across x, half the width to each side. Points are given as (z, y), in either
// direction round. The outline should be convex, because the end faces are fans from its first
// point. Fewer than 3 points return a mesh without vertices.
std::shared_ptr<eng::Mesh> prism(const std::vector<glm::vec2>& outline, float width) {
    auto m = fresh("prism");
    const size_t n = outline.size();
    if (n < 3) return m;
    // The average of the points serves as an inside point for deciding which way each edge faces.
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : outline) centre += p;
    centre /= static_cast<float>(n);
    const float h = 0.5f * std::abs(width);
    auto at = [](float x, glm::vec2 zy) { return glm::vec3(x, zy.y, zy.x); };
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        const glm::vec2 e = b - a;
        glm::vec2 out(-e.y, e.x);  // (z, y) perpendicular to the edge
        // For the unit square the edge from (0, 0) to (1, 0) first gets (0, 1). Its middle lies at
        // (0, -0.5) from the centre, so the dot product is negative and the normal flips to (0,
        // -1), facing down.
        if (glm::dot(out, 0.5f * (a + b) - centre) < 0.0f) out = -out;
        const float len = glm::length(out);
        // Repeated points give an edge without length, whose normal would need a division by zero.
        if (len < 1e-7f) continue;
        const glm::vec3 normal(0.0f, out.y / len, out.x / len);
        const uint32_t base = next(*m);
        m->vertices.push_back({at(-h, a), normal, {0, 0}});
        m->vertices.push_back({at(h, a), normal, {1, 0}});
        m->vertices.push_back({at(h, b), normal, {1, 1}});
        m->vertices.push_back({at(-h, b), normal, {0, 1}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The two end faces repeat the outline with normals along x, which keeps the rim edges sharp.
    for (float side : {-1.0f, 1.0f}) {
        const uint32_t base = next(*m);
        for (const glm::vec2& p : outline) m->vertices.push_back({at(side * h, p), {side, 0, 0}, {p.x, p.y}});
        for (uint32_t i = 1; i + 1 < n; ++i) m->indices.insert(m->indices.end(), {base, base + i, base + i + 1});
    }
    finish(*m);
    return m;
}

// The light mesh may itself come from this function, which chains further steps, as the pine's
// crown does.
std::shared_ptr<eng::Mesh> lighter(std::shared_ptr<eng::Mesh> full, std::shared_ptr<eng::Mesh> light, float beyond) {
    return eng::Mesh::withLod(std::move(full), std::move(light), beyond);
}

// A real but empty mesh. It isn't null, so part() still gives the object a renderer.
std::shared_ptr<eng::Mesh> nothing() { return fresh("nothing"); }

// Makes each triangle's winding agree with its normals by swapping two corners where the face
// points against them. The generators can therefore list corners in any order, but their normals
// must point outwards. Triangles without area give a dot product of 0 and stay as they are.
void orient(eng::Mesh& mesh) {
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const eng::Vertex& a = mesh.vertices[mesh.indices[t]];
        const eng::Vertex& b = mesh.vertices[mesh.indices[t + 1]];
        const eng::Vertex& c = mesh.vertices[mesh.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    }
}

// Runs make only when the key isn't stored yet. A name must therefore stand for one shape: a
// second caller with the same name gets the first mesh and its own make is ignored. Since make's
// result is used directly, it must not be null.
std::shared_ptr<eng::Mesh> shared(eng::Engine& engine, const std::string& name,
                                  const std::function<std::shared_ptr<eng::Mesh>()>& make) {
    auto& res = eng::resources(engine);
    const std::string k = "model:" + name;
    if (res.hasMesh(k)) return res.mesh(k);
    auto mesh = make();
    mesh->name = k;
    res.addMesh(mesh);
    return mesh;
}

// Three decimals decide what counts as the same colour: 0.2801 and 0.2804 both become 0.280 and
// share one entry.
std::string key(const glm::vec4& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f,%.3f", c.x, c.y, c.z, c.w);
    return buf;
}

// The colour sits in the texture and the material's own colour keeps its default, unlike
// colourMaterial. Texture and material use the same key string but are looked up separately.
std::shared_ptr<eng::Material> paintMaterial(eng::Engine& engine, const glm::vec4& colour) {
    auto& res = eng::resources(engine);
    const std::string k = "model:paint:" + key(colour);
    if (res.hasMaterial(k)) return res.material(k);
    auto m = std::make_shared<eng::Material>();
    m->name = k;
    m->mainTexture = paintTexture(engine, colour);
    res.addMaterial(m);
    return m;
}

}  // namespace shapes

// ---------------------------------------------------------------------------------------------

std::shared_ptr<eng::Material> colourMaterial(eng::Engine& engine, const glm::vec4& colour) {
    // The material is shared by every part of the same colour, so editing a returned one recolours
    // them all.
    auto& res = eng::resources(engine);
    const std::string k = "model:colour:" + shapes::key(colour);
    if (res.hasMaterial(k)) return res.material(k);
    auto m = std::make_shared<eng::Material>();
    m->name = k;
    m->color = colour;
    res.addMaterial(m);
    return m;
}

// The position is relative to the parent, or to the scene when the parent is null. Without a mesh
// or a material the object is still created but has no renderer, so it can serve as a plain joint
// or group.
eng::GameObject& part(eng::Engine& engine, eng::GameObject* parent, const std::string& name, const glm::vec3& at,
                      std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    auto& o = engine.CreateObject(name, parent);
    o.transform().setLocalPosition(at);
    if (mesh && material) o.AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// ---------------------------------------------------------------------------------------------
// Looks

namespace {

const glm::vec4 kPaints[kBicycles] = {
    {0.86f, 0.14f, 0.12f, 1.0f},  // bicycle 1: racing red
    {0.36f, 0.78f, 0.16f, 1.0f},  // bicycle 2: lime green
    {0.98f, 0.72f, 0.08f, 1.0f},  // bicycle 3: gold
};

// Rivals: jersey, frame and helmet, all different from one another and from the player's blue.
struct RivalColours {
    glm::vec4 jersey, paint, helmet;
};
const RivalColours kRivals[kRivalLooks] = {
    {{0.95f, 0.50f, 0.10f, 1.0f}, {0.20f, 0.20f, 0.22f, 1.0f}, {0.98f, 0.98f, 0.98f, 1.0f}},  // orange
    {{0.82f, 0.16f, 0.18f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.82f, 0.16f, 0.18f, 1.0f}},  // red
    {{0.55f, 0.28f, 0.78f, 1.0f}, {0.98f, 0.80f, 0.15f, 1.0f}, {0.20f, 0.20f, 0.22f, 1.0f}},  // purple
    {{0.18f, 0.68f, 0.30f, 1.0f}, {0.10f, 0.30f, 0.16f, 1.0f}, {0.98f, 0.98f, 0.98f, 1.0f}},  // green
    {{0.96f, 0.55f, 0.70f, 1.0f}, {0.25f, 0.55f, 0.90f, 1.0f}, {0.96f, 0.55f, 0.70f, 1.0f}},  // pink
    {{0.10f, 0.70f, 0.78f, 1.0f}, {0.85f, 0.20f, 0.15f, 1.0f}, {0.10f, 0.12f, 0.15f, 1.0f}},  // teal
    {{0.28f, 0.28f, 0.32f, 1.0f}, {0.90f, 0.45f, 0.10f, 1.0f}, {0.95f, 0.78f, 0.10f, 1.0f}},  // charcoal
    {{0.98f, 0.84f, 0.16f, 1.0f}, {0.12f, 0.12f, 0.14f, 1.0f}, {0.12f, 0.12f, 0.14f, 1.0f}},  // yellow
};

}  // namespace

// Bicycles are numbered from 1, the table from 0. Numbers outside the range fall back to the first
// paint, so 0 gives racing red.
glm::vec4 bicyclePaint(int bicycle) { return kPaints[bicycle >= 1 && bicycle <= kBicycles ? bicycle - 1 : 0]; }

std::shared_ptr<eng::Texture> paintTexture(eng::Engine& engine, int bicycle) {
    return paintTexture(engine, bicyclePaint(bicycle));
}

std::shared_ptr<eng::Texture> paintTexture(eng::Engine& engine, const glm::vec4& colour) {
    auto& res = eng::resources(engine);
    const std::string k = "model:paint:" + shapes::key(colour);
    if (res.hasTexture(k)) return res.texture(k);
    auto t = eng::Texture::solid(k, colour);
    res.addTexture(t);
    return t;
}

// Jersey and helmet are fixed, so the player stays recognisable whichever bicycle is ridden.
RiderLook playerLook(int bicycle) {
    RiderLook look;
    look.paint = bicyclePaint(bicycle);
    look.jersey = {0.15f, 0.40f, 0.85f, 1.0f};
    look.helmet = {0.97f, 0.97f, 0.97f, 1.0f};
    return look;
}

RiderLook rivalLook(int index) {
    // The remainder of a negative number is negative in C++, hence the second step: with eight
    // looks, -1 becomes 7 and 8 becomes 0.
    const int i = ((index % kRivalLooks) + kRivalLooks) % kRivalLooks;
    RiderLook look;
    look.jersey = kRivals[i].jersey;
    look.paint = kRivals[i].paint;
    look.helmet = kRivals[i].helmet;
    return look;
}

// ---------------------------------------------------------------------------------------------
// Scenery

eng::GameObject& tree(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float scale, bool pine) {
    using namespace shapes;
    // Past a few dozen metres a tree is a handful of pixels: fewer sides.
    constexpr float kFarTree = 40.0f;
    // Both versions have the same size and differ only in sides, 8 near and 5 far, so the change
    // of detail keeps the trunk's shape.
    auto trunk = shared(engine, "TreeTrunk", [] {
        return lighter(merge("TreeTrunk", {disc(0.16f, 1.6f, 1, {0, 0.8f, 0}, 8)}),
                       merge("TreeTrunk", {disc(0.16f, 1.6f, 1, {0, 0.8f, 0}, 5)}), kFarTree);
    });
    auto leaves = pine ? shared(engine, "PineLeaves",
                                [] {
                                    // Three cones with bases at 1.0, 1.8 and 2.6, each starting at
                                    // or below the tip of the one beneath, so no gap shows. The
                                    // crown has 9 sides close by, 6 from 40 and 4 from 80.
                                    auto crown = [](int segments) {
                                        return merge("PineLeaves", {{cone(1.2f, 1.6f, segments), {0, 1.0f, 0}},
                                                                    {cone(0.95f, 1.4f, segments), {0, 1.8f, 0}},
                                                                    {cone(0.65f, 1.2f, segments), {0, 2.6f, 0}}});
                                    };
                                    // A cone keeps its outline with few sides.
                                    return lighter(crown(9), lighter(crown(6), crown(4), 2.0f * kFarTree), kFarTree);
                                })
                       : shared(engine, "TreeLeaves", [] {
                             // Four overlapping balls off the centre line give an uneven outline.
                             // The lowest reaches down to y 1.2, so the trunk's top at 1.6 is
                             // hidden among them.
                             auto crown = [](int rings, int segments) {
                                 return merge("TreeLeaves", {{sphere(1.1f, rings, segments), {0, 2.4f, 0}},
                                                             {sphere(0.8f, rings, segments), {0.55f, 2.0f, 0.3f}},
                                                             {sphere(0.75f, rings, segments), {-0.5f, 2.1f, -0.25f}},
                                                             {sphere(0.7f, rings, segments), {0.1f, 3.1f, 0.0f}}});
                             };
                             return lighter(crown(5, 9), crown(3, 6), kFarTree);
                         });
    auto& root = engine.CreateObject(name, parent);
    // The size is set on the root, which leaves the shared meshes untouched and scales trunk and
    // leaves together.
    root.transform().setLocalScale(glm::vec3(scale));
    part(engine, &root, "Trunk", {}, trunk, colourMaterial(engine, {0.45f, 0.30f, 0.18f, 1.0f}));
    const glm::vec4 green = pine ? glm::vec4(0.13f, 0.42f, 0.26f, 1.0f) : glm::vec4(0.28f, 0.62f, 0.25f, 1.0f);
    part(engine, &root, "Leaves", {}, leaves, colourMaterial(engine, green));
    return root;
}

eng::GameObject& cloud(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float scale) {
    using namespace shapes;
    auto puff = shared(engine, "Cloud", [] {
        return merge("Cloud", {{sphere(1.4f, 5, 10), {0, 0.3f, 0}},
                               {sphere(1.1f, 5, 10), {-1.5f, 0.0f, 0.2f}},
                               {sphere(1.0f, 5, 10), {1.5f, -0.05f, -0.1f}},
                               {sphere(0.8f, 5, 10), {2.6f, -0.3f, 0.1f}},
                               {sphere(0.8f, 5, 10), {-2.5f, -0.3f, 0.0f}}});
    });
    // A little brighter than white, so that its shaded side stays white too.
    auto& root = part(engine, parent, name, {}, puff, colourMaterial(engine, {1.3f, 1.3f, 1.34f, 1.0f}));
    // Flattened to four fifths of its height, which turns the round puffs into a wider, lower
    // shape.
    root.transform().setLocalScale(glm::vec3(scale, scale * 0.8f, scale));
    return root;
}

eng::GameObject& hill(eng::Engine& engine, eng::GameObject* parent, const std::string& name, float radius,
                      float height, const glm::vec4& colour) {
    // One dome of radius 1 serves all hills. Scaling it by radius sideways and by height upwards
    // sets the two independently, and its flat base stays at the object's own level.
    auto mesh = shapes::shared(engine, "Hill", [] { return shapes::dome(1.0f, 5, 16); });
    auto& root = part(engine, parent, name, {}, mesh, colourMaterial(engine, colour));
    root.transform().setLocalScale({radius, height, radius});
    return root;
}

}  // namespace scenes::models

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// Triangles in the object's own space, three indices a triangle, wound so that (b - a) x (c - a)
// points out of the front face (the window's renderer turns that into its own front-face rule when
// it converts coordinates). Made in code by the generators below: the game has no model files.
struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Bounds bounds;
    // A lighter stand-in drawn where the whole mesh is further away than `lodDistance` metres, as
    // seen in a 720-row picture with a 60-degree view (a sharper or narrower view moves it out). A
    // stand-in may have a lighter one of its own; one without triangles hides the mesh out there.
    // Only the picture changes: nothing reads it for collisions or placing.
    std::shared_ptr<Mesh> lod;
    float lodDistance = 0.0f;

    void recalculateBounds();
    // Every index names a vertex and the count is a whole number of triangles.
    bool valid() const;
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Leaves out the triangles that face away from every one of `eyes` (points in the mesh's own
    // frame, e.g. the corners of the box a camera stays in): the plane of such a triangle has the
    // whole hull of the eyes behind it, so with back faces culled it is never drawn from there. A
    // triangle whose plane passes within `margin` of an eye stays, for the driver's rounding. The
    // vertices all stay, so the mesh keeps its box: what the renderer decides from it (in view, in
    // the haze, which stand-in) does not change. Returns how many triangles were left out.
    int dropFacesTurnedFrom(const std::vector<glm::vec3>& eyes, float margin = 0.01f);
    // The eight corners of a box, for the above.
    static std::vector<glm::vec3> corners(const Bounds& box);

    // A box centred on the origin.
    static std::shared_ptr<Mesh> box(std::string name, const glm::vec3& size = glm::vec3(1.0f));
    // A closed cylinder around the y axis, centred on the origin (wheels turn it onto x).
    static std::shared_ptr<Mesh> cylinder(std::string name, float radius = 0.5f, float height = 1.0f,
                                          int segments = 16);
    // What to draw of `mesh` seen from `distance` metres (in the picture lodDistance speaks of):
    // the mesh itself or the lightest of its stand-ins that is meant for that far.
    static const std::shared_ptr<Mesh>& levelFor(const std::shared_ptr<Mesh>& mesh, float distance);
    // Gives `mesh` the stand-in `light` beyond `distance` metres (see lod) and returns it.
    static std::shared_ptr<Mesh> withLod(std::shared_ptr<Mesh> mesh, std::shared_ptr<Mesh> light, float distance);
    // A flat rectangle in the xz plane facing +y (roads, ground), centred on the origin.
    static std::shared_ptr<Mesh> plane(std::string name, float width = 1.0f, float depth = 1.0f,
                                       int subdivisions = 1);
};

}  // namespace eng

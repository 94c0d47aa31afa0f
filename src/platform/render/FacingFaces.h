#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

struct Mesh;

// A mesh's triangles with the plane of each, to send a camera only those it may see from the
// front: with back faces culled the others draw nothing, yet the driver would still carry each
// one through its vertex work before finding that out.
class FacingFaces {
public:
    // A triangle whose plane passes within this of an eye (in the mesh's own units) is sent, for
    // the driver's rounding of nearly edge-on ones.
    static constexpr float kMargin = 0.01f;

    FacingFaces() = default;
    // The mesh's triangles as they stand; a mesh with an index past its vertices has none here.
    explicit FacingFaces(const Mesh& mesh);

    int triangleCount() const { return static_cast<int>(planes_.size()); }
    // Appends to `out` the triangles (three indices each, in the mesh's order) that face at least
    // one of `eyes` (points in the mesh's own frame) or lie within kMargin of it. Of those without
    // area, one with two corners in one place is never sent, a sliver always. Returns how many
    // triangles it appended.
    int appendSeenFrom(const std::vector<glm::vec3>& eyes, std::vector<uint32_t>& out) const;

private:
    std::vector<uint32_t> indices_;
    // Unit normal and offset: dot(xyz, p) + w is how far p is in front of the triangle.
    std::vector<glm::vec4> planes_;
};

}  // namespace eng

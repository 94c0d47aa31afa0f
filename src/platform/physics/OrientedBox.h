#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace eng {

// A box in world space: the exact shape behind a box collider, used for the overlap and ray tests
// (the broadphase only narrows down the candidates).
struct OrientedBox {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};  // columns: the box's own x, y, z in world space
    glm::vec3 half{0.5f};

    // The collider's box (centre and size in the object's frame) placed by a world pose and scale.
    static OrientedBox place(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                             const glm::vec3& localCenter, const glm::vec3& localSize);

    // Half size of the axis-aligned bounds.
    glm::vec3 extent() const;
    // Touching counts as overlapping.
    bool overlaps(const OrientedBox& other) const;
    bool contains(const glm::vec3& point) const;
    // Distance along a unit direction at which a ray from outside enters the box, if within maxDistance.
    // A ray that starts inside (or on the surface) never hits this box.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, float& distance) const;
};

}  // namespace eng

/*
 * Places a collider's box in world space and answers point, overlap and ray queries on it. place()
 * supplies the perpendicular unit axes and non-negative half sizes the queries rely on. Each query
 * projects an offset from the centre onto box axes, which turns it into comparisons of plain
 * numbers.
 */
#include "platform/physics/OrientedBox.h"

#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace eng {

OrientedBox OrientedBox::place(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale,
                               const glm::vec3& localCenter, const glm::vec3& localSize) {
    OrientedBox b;
    b.axes = glm::mat3_cast(rotation);
    b.center = position + b.axes * (localCenter * scale);
    // A negative scale must not give a negative half size: size 2 at scale -3 gives 3.
    b.half = glm::abs(localSize * scale) * 0.5f;
    return b;
}

glm::vec3 OrientedBox::extent() const {
    // A box with half sizes of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    return glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
}

bool OrientedBox::contains(const glm::vec3& point) const {
    const glm::vec3 d = point - center;
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::dot(d, axes[i])) > half[i]) return false;
    return true;
}

bool OrientedBox::overlaps(const OrientedBox& o) const {
    // Separating axes: the 3 + 3 face normals and the 9 edge cross products. The small epsilon keeps
    // near-parallel edges from producing a false separation.
    constexpr float kEps = 1e-6f;
    const glm::vec3& ea = half;
    const glm::vec3& eb = o.half;
    float R[3][3], A[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The other box's axes in this box's frame; the tests below need only these numbers
            // and t.
            R[i][j] = glm::dot(axes[i], o.axes[j]);
            A[i][j] = std::abs(R[i][j]) + kEps;
        }
    const glm::vec3 d = o.center - center;
    const float t[3] = {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};

    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ea[i] + eb[0] * A[i][0] + eb[1] * A[i][1] + eb[2] * A[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * A[0][j] + ea[1] * A[1][j] + ea[2] * A[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is perpendicular to axes[i] and o.axes[j], so those two half sizes add
            // nothing to the radii.
            const float ra = ea[i1] * A[i2][j] + ea[i2] * A[i1][j];
            const float rb = eb[j1] * A[i][j2] + eb[j2] * A[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool OrientedBox::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          float& distance) const {
    const glm::vec3 rel = origin - center;
    float o[3], dir[3];
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        o[i] = glm::dot(rel, axes[i]);
        dir[i] = glm::dot(direction, axes[i]);
        if (std::abs(o[i]) > half[i]) inside = false;
    }
    if (inside) return false;
    float enter = 0.0f, leave = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the ray either misses or is
        // not limited by them.
        if (std::abs(dir[i]) < 1e-12f) {
            if (std::abs(o[i]) > half[i]) return false;
            continue;
        }
        // With half 1, origin -3 and direction 1, the ray is between the faces from 2 to 4. A
        // maxDistance of 1.5 leaves enter above leave: a miss.
        float t1 = (-half[i] - o[i]) / dir[i];
        float t2 = (half[i] - o[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) enter = t1;
        if (t2 < leave) leave = t2;
        if (enter > leave) return false;
    }
    distance = enter;
    return true;
}

}  // namespace eng

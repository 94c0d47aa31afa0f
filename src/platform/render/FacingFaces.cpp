#include "platform/render/FacingFaces.h"

#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"

namespace eng {

FacingFaces::FacingFaces(const Mesh& mesh) {
    if (!mesh.valid()) return;
    indices_ = mesh.indices;
    planes_.reserve(indices_.size() / 3);
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[indices_[t]].position, b = mesh.vertices[indices_[t + 1]].position,
                        c = mesh.vertices[indices_[t + 2]].position;
        // Two corners in one place (a sphere's pole): it stays a line wherever it is drawn, and is
        // never sent.
        if (a == b || b == c || c == a) {
            planes_.emplace_back(0.0f, 0.0f, 0.0f, -1.0f);
            continue;
        }
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // Too thin for a plane here, yet the driver's rounding might still give it one: sent always.
        if (!(length > 0.0f)) {
            planes_.emplace_back(0.0f, 0.0f, 0.0f, 1.0f);
            continue;
        }
        const glm::vec3 unit = n / length;
        planes_.emplace_back(unit, -glm::dot(unit, a));
    }
}

int FacingFaces::appendSeenFrom(const std::vector<glm::vec3>& eyes, std::vector<uint32_t>& out) const {
    int appended = 0;
    for (size_t t = 0; t < planes_.size(); ++t) {
        const glm::vec4& p = planes_[t];
        bool seen = false;
        for (const glm::vec3& e : eyes)
            if (p.x * e.x + p.y * e.y + p.z * e.z + p.w > -kMargin) {
                seen = true;
                break;
            }
        if (!seen) continue;
        out.insert(out.end(), indices_.begin() + static_cast<long>(3 * t), indices_.begin() + static_cast<long>(3 * t + 3));
        ++appended;
    }
    return appended;
}

}  // namespace eng

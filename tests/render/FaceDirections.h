#pragma once
#include <cmath>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/Mesh.h"

namespace rendertest {

// The outward directions of the triangles `indices` name in `m`, as whole numbers (a box's are
// axes): which of a box's faces a list of triangles holds.
inline std::set<std::vector<int>> faceDirections(const eng::Mesh& m, const std::vector<uint32_t>& indices) {
    std::set<std::vector<int>> out;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[indices[t]].position;
        const glm::vec3 n =
            glm::normalize(glm::cross(m.vertices[indices[t + 1]].position - a, m.vertices[indices[t + 2]].position - a));
        out.insert({static_cast<int>(std::lround(n.x)), static_cast<int>(std::lround(n.y)), static_cast<int>(std::lround(n.z))});
    }
    return out;
}

}  // namespace rendertest
